#include "core/object/thread_node_access.h"

static thread_local bool node_access_allowed = false;

bool get_thread_node_access_flag() {
	return node_access_allowed;
}

void set_thread_node_access_flag(bool p_allowed) {
	node_access_allowed = p_allowed;
}
