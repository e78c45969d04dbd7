#pragma once

#include <cstdint>

// Stand-in for the display server until it exists: only the singleton, the event pump the OS layer's
// run loop calls and the vertical-sync query the frame timer asks every frame. A test (or, later, a
// platform's server) derives from it to answer the query; the base server cannot change the mode and
// answers VSYNC_ENABLED.
class DisplayServer {
	static inline DisplayServer *singleton = nullptr;

public:
	typedef int32_t WindowID;
	static constexpr WindowID MAIN_WINDOW_ID = 0;

	enum VSyncMode : int32_t {
		VSYNC_DISABLED,
		VSYNC_ENABLED,
		VSYNC_ADAPTIVE,
		VSYNC_MAILBOX,
	};

	// Null while no display server exists.
	static DisplayServer *get_singleton() { return singleton; }

	DisplayServer() { singleton = this; }
	virtual ~DisplayServer() {
		if (singleton == this) {
			singleton = nullptr;
		}
	}
	DisplayServer(const DisplayServer &) = delete;
	DisplayServer &operator=(const DisplayServer &) = delete;

	// Reads the pending window and input events and hands them on; the base server has none.
	virtual void process_events() {}

	virtual VSyncMode window_get_vsync_mode(WindowID p_window) const { return VSYNC_ENABLED; }
};
