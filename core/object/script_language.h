#pragma once

// The registry of script languages. Until languages can be registered there is nobody to tell about
// threads, so the per-thread notifications do nothing.
class ScriptServer {
public:
	// Called on every new engine thread before its body runs.
	static void thread_enter();
	// Called on every new engine thread after its body has returned.
	static void thread_exit();
};
