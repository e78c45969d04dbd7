#pragma once

#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"

#include <cstdint>

class RemoteDebuggerPeer;
class ScriptDebugger;
template <class T>
class Ref;

// The process-wide hub of debugging. Three registries live from process start whether or not a
// debugger runs: profilers by name, message captures by name and peer factories by URI scheme.
// Start-up calls initialize with a debug URI; "local://" makes the console debugger, "scheme://..."
// the remote debugger over a peer of that scheme. The debugger made becomes the one instance of this
// abstract class, and a ScriptDebugger with the breakpoints and stepping state is made beside it.
// The host calls iteration once per frame and script runtimes call line_poll for every line; shut-down
// calls deinitialize. Nothing here takes a lock: the registries and the instance are driven from the
// main thread.
class EngineDebugger {
	friend struct EngineDebuggerTestAccess;

public:
	typedef void (*ProfilingToggle)(void *p_user, bool p_enable, const Array &p_opts);
	typedef void (*ProfilingAdd)(void *p_user, const Array &p_data);
	typedef void (*ProfilingTick)(void *p_user, double p_frame_time, double p_process_time, double p_physics_time,
			double p_physics_frame_time);
	typedef Error (*CaptureFunc)(void *p_user, const String &p_msg, const Array &p_data, bool &r_captured);
	// A null reference means that no peer was made.
	typedef Ref<RemoteDebuggerPeer> (*CreatePeerFunc)(const String &p_uri);

	// What a subsystem registers to be switched, fed frame data and ticked; any function may be null.
	struct Profiler {
		ProfilingToggle toggle = nullptr;
		ProfilingAdd add = nullptr;
		ProfilingTick tick = nullptr;
		void *data = nullptr; // Handed back as the first argument of the three functions.
		bool active = false;

		Profiler() = default;
		Profiler(void *p_data, ProfilingToggle p_toggle, ProfilingAdd p_add, ProfilingTick p_tick) :
				toggle(p_toggle), add(p_add), tick(p_tick), data(p_data) {}
	};

	// What a subsystem registers to handle the debugger messages sent to its name.
	struct Capture {
		CaptureFunc capture = nullptr;
		void *data = nullptr; // Handed back as the first argument.

		Capture() = default;
		Capture(void *p_data, CaptureFunc p_capture) :
				capture(p_capture), data(p_data) {}
	};

private:
	static inline EngineDebugger *singleton = nullptr;
	static inline ScriptDebugger *script_debugger = nullptr;
	// Called by the remote debugger's break loop, when set, before it announces a break.
	static inline void (*allow_focus_steal_fn)() = nullptr;

	// The registries, iterated in insertion order; an entry keeps its address until erased.
	static HashMap<StringName, Profiler> &profiler_registry();
	static HashMap<StringName, Capture> &capture_registry();
	static HashMap<String, CreatePeerFunc> &protocol_registry(); // Keyed by the scheme with its "://".

protected:
	double frame_time = 0.0; // Seconds, written by iteration.
	double process_time = 0.0;
	double physics_time = 0.0;
	double physics_frame_time = 0.0;
	uint32_t poll_every = 0; // Counts line_poll calls; wraps.

public:
	static EngineDebugger *get_singleton() { return singleton; }
	static ScriptDebugger *get_script_debugger() { return script_debugger; }
	static bool is_active() { return singleton != nullptr && script_debugger != nullptr; }
	static void (*get_allow_focus_steal_fn())() { return allow_focus_steal_fn; }

	static void register_profiler(const StringName &p_name, const Profiler &p_profiler);
	// An active profiler is switched off (toggled with an empty array) before it goes.
	static void unregister_profiler(const StringName &p_name);
	static bool is_profiling(const StringName &p_name);
	static bool has_profiler(const StringName &p_name);
	// Reaches the profiler's add whether it is active or not.
	static void profiler_add_frame_data(const StringName &p_name, const Array &p_data);

	static void register_message_capture(const StringName &p_name, Capture p_func);
	static void unregister_message_capture(const StringName &p_name);
	static bool has_capture(const StringName &p_name);

	static void register_uri_handler(const String &p_protocol, CreatePeerFunc p_func);

	// Chooses and makes the debugger for the URI ("local://", "scheme://rest", or empty for none), then
	// applies the flags, the "file:line" breakpoints and the focus callback to it.
	static void initialize(const String &p_uri, bool p_skip_breakpoints, bool p_ignore_error_breaks,
			const Vector<String> &p_breakpoints, void (*p_allow_focus_steal_fn)());
	// Switches the active profilers off, flushes and destroys the instance, and empties the registries.
	static void deinitialize();

	// Touch only the registries, though called on the instance.
	void profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_opts = Array());
	// `r_captured` is false unless the capture says it handled the message.
	Error capture_parse(const StringName &p_name, const String &p_msg, const Array &p_args, bool &r_captured);

	// Once per frame: records the timings (ticks in microseconds), ticks the active profilers and polls.
	void iteration(uint64_t p_frame_ticks, uint64_t p_process_ticks, uint64_t p_physics_ticks,
			double p_physics_frame_time);

	// For every executed script line: polls on the first call and on every 2048th after it.
	void line_poll() {
		if ((poll_every & 2047u) == 0) {
			poll_events(false);
		}
		poll_every++;
	}

	// Services pending debugger traffic; `p_is_idle` is true once per frame.
	virtual void poll_events(bool p_is_idle) { (void)p_is_idle; }
	virtual void send_message(const String &p_msg, const Array &p_data) = 0;
	virtual void send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type) = 0;
	// Enters the debugger's break loop on the calling thread.
	virtual void debug(bool p_can_continue = true, bool p_is_error_breakpoint = false) = 0;

	EngineDebugger() = default;
	// Destroys the script debugger and clears both process-wide pointers.
	virtual ~EngineDebugger();
	EngineDebugger(const EngineDebugger &) = delete;
	EngineDebugger &operator=(const EngineDebugger &) = delete;
};
