#pragma once

#include "core/templates/hash_map.h"

#include <cstdint>

class DependencyTracker;
class RID;

// Change notifications of one stored renderer object (a mesh, material, light ...). Scene instances
// that use the object register a DependencyTracker here; the owning storage calls changed_notify
// when the object changes and deleted_notify before it frees it. No lock: the storage serializes
// every call.
//
// Callbacks run while `instances` is walked. A callback must not register or unregister trackers
// with the same Dependency: the walk would then see a table that changes under it.
class Dependency {
public:
	// The trackers registered with this object, in registration order; the value is theirs.
	HashMap<DependencyTracker *, uint32_t> instances;

	// Calls every tracker's changed callback that is set, in order.
	void changed_notify(uint32_t p_notification);
	// Calls every tracker's deleted callback that is set, then unlinks every tracker from this object
	// and empties `instances` (keeping its capacity).
	void deleted_notify(const RID &p_rid);
};
