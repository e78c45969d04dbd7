#include "servers/rendering/dependency.h"

#include "servers/rendering/dependency_tracker.h"

void Dependency::changed_notify(uint32_t p_notification) {
	for (const KeyValue<DependencyTracker *, uint32_t> &entry : instances) {
		if (entry.key->changed_callback != nullptr) {
			entry.key->changed_callback(p_notification, entry.key);
		}
	}
}

void Dependency::deleted_notify(const RID &p_rid) {
	for (const KeyValue<DependencyTracker *, uint32_t> &entry : instances) {
		if (entry.key->deleted_callback != nullptr) {
			entry.key->deleted_callback(p_rid, entry.key);
		}
	}
	for (const KeyValue<DependencyTracker *, uint32_t> &entry : instances) {
		entry.key->dependencies.erase(this);
	}
	instances.clear();
}
