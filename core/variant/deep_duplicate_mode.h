#pragma once

#include <cstdint>

// Which resources nested in a deeply duplicated value are duplicated too. Containers pass it on to
// the resources they meet; Resource names it as Resource::DeepDuplicateMode.
enum DeepDuplicateMode : int32_t {
	DEEP_DUPLICATE_NONE = 0, // No sub-resource.
	DEEP_DUPLICATE_INTERNAL = 1, // Built-in sub-resources only.
	DEEP_DUPLICATE_ALL = 2, // Every sub-resource but scripts.
	RESOURCE_DEEP_DUPLICATE_MAX = 3, // No mode: local-to-scene duplication.
};
