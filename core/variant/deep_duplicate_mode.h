#pragma once

#include <cstdint>

// Stand-in until resources duplicate themselves: which resources nested in a deeply duplicated value
// are duplicated too. Containers only pass it on.
enum DeepDuplicateMode : int32_t {
	DEEP_DUPLICATE_NONE = 0,
	DEEP_DUPLICATE_INTERNAL = 1,
	DEEP_DUPLICATE_ALL = 2,
	RESOURCE_DEEP_DUPLICATE_MAX = 3,
};
