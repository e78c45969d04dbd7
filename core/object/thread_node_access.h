#pragma once

// The calling thread's permission to touch scene nodes that are inside a tree. False on every new
// thread; start-up grants it to the main thread, and worker-pool tasks always run without it.
bool get_thread_node_access_flag();
void set_thread_node_access_flag(bool p_allowed);
