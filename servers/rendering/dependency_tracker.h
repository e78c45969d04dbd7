#pragma once

#include "core/templates/hash_set.h"
#include "servers/rendering/dependency.h"

#include <cstdint>

class RID;

// A scene instance's registration with the Dependency records of the stored objects it uses.
class DependencyTracker {
public:
	using ChangedCallback = void (*)(uint32_t p_notification,
			DependencyTracker *p_tracker);
	using DeletedCallback = void (*)(const RID &p_dependency, DependencyTracker *p_tracker);

	// Hears about changes of any object it depends on; may be null.
	ChangedCallback changed_callback = nullptr;
	// Hears that an object it depends on is about to be freed; may be null.
	DeletedCallback deleted_callback = nullptr;
	// The objects this tracker is registered with.
	HashSet<Dependency *> dependencies;
};
