#pragma once

#include "core/reporting/error_list.h"

#include <cstdint>

class String;

// Runs code on a new operating-system thread, and owns thread identity: every thread that touches
// engine code has a 64-bit caller id, and at most one thread at a time holds the main-thread role.
//
// A Thread object is controlled from one thread (its owner); it holds no lock of its own.
class Thread {
public:
	typedef uint64_t ID;

	// The id of an object that holds no started thread.
	static constexpr ID UNASSIGNED_ID = 0;
	// The caller id of the thread that holds the main-thread role.
	static constexpr ID MAIN_ID = 1;

	enum Priority : int32_t {
		PRIORITY_LOW,
		PRIORITY_NORMAL,
		PRIORITY_HIGH,
	};

	struct Settings {
		Priority priority; // Applied by the platform's set_priority hook, if any.

		Settings() :
				priority(PRIORITY_NORMAL) {}
	};

	typedef void (*Callback)(void *p_userdata);

	// What the OS layer plugs in; every hook is optional and runs on the thread it concerns.
	struct PlatformFunctions {
		Error (*set_name)(const String &p_name) = nullptr; // Names the calling thread.
		void (*set_priority)(Priority p_priority) = nullptr; // Applies a priority to the calling thread.
		void (*init)() = nullptr; // Per-thread set-up, before the body.
		void (*wrapper)(Callback p_callback, void *p_userdata) = nullptr; // Runs the body itself.
		void (*term)() = nullptr; // Per-thread tear-down, after the body.
	};

private:
	// What a new thread needs to run; made by the starter, owned and freed by the new thread.
	struct StartRecord;

	ID id = UNASSIGNED_ID;
	// The pthread_t of the started thread; meaningful only while `id` is assigned.
	uint64_t native_handle = 0;

	static void *os_start_routine(void *p_record);
	static void entry_point(ID p_id, const Settings &p_settings, Callback p_callback, void *p_userdata);

public:
	// Starts a thread running `p_callback(p_userdata)`. Returns its id, or UNASSIGNED_ID when this object
	// already holds a thread or the system refused to create one.
	ID start(Callback p_callback, void *p_userdata, const Settings &p_settings = Settings());
	// Blocks until the thread has ended, then returns the object to idle so that it may start again.
	void wait_to_finish();

	bool is_started() const { return id != UNASSIGNED_ID; }
	// UNASSIGNED_ID while idle.
	ID get_id() const { return id; }

	// The calling thread's id, issued on first request.
	static ID get_caller_id();
	static bool is_main_thread();

	// Calls the platform's set_name hook for the calling thread; ERR_UNAVAILABLE without one.
	static Error set_name(const String &p_name);

	// Claims the main-thread role for the calling thread; a no-op for the holder, fatal for anyone else
	// while it is held.
	static void make_main_thread();
	// Gives up the role; the calling thread gets a fresh caller id. Fatal unless it holds the role.
	static void release_main_thread();

	// Installs all five hooks at once; done at start-up, before any thread is started.
	static void set_platform_functions(const PlatformFunctions &p_functions);

	Thread() = default;
	// A thread nobody waited for is detached: it runs on to its end and can no longer be waited for.
	~Thread();
	Thread(const Thread &) = delete;
	Thread &operator=(const Thread &) = delete;
};
