#include "core/debugger/engine_debugger.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/local_debugger.h"
#include "core/debugger/remote_debugger.h"
#include "core/debugger/remote_debugger_peer.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/vformat.h"

HashMap<StringName, EngineDebugger::Profiler> &EngineDebugger::profiler_registry() {
	static HashMap<StringName, Profiler> profilers;
	return profilers;
}

HashMap<StringName, EngineDebugger::Capture> &EngineDebugger::capture_registry() {
	static HashMap<StringName, Capture> captures;
	return captures;
}

HashMap<String, EngineDebugger::CreatePeerFunc> &EngineDebugger::protocol_registry() {
	static HashMap<String, CreatePeerFunc> protocols;
	return protocols;
}

void EngineDebugger::register_profiler(const StringName &p_name, const Profiler &p_profiler) {
	HashMap<StringName, Profiler> &profilers = profiler_registry();
	FAIL_COND_MSG(profilers.has(p_name), vformat("Profiler already registered: '%s'.", p_name));
	profilers.insert(p_name, p_profiler);
}

void EngineDebugger::unregister_profiler(const StringName &p_name) {
	HashMap<StringName, Profiler> &profilers = profiler_registry();
	FAIL_COND_MSG(!profilers.has(p_name), vformat("Profiler not registered: '%s'.", p_name));
	Profiler &profiler = profilers[p_name];
	if (profiler.active && profiler.toggle != nullptr) {
		profiler.toggle(profiler.data, false, Array());
		profiler.active = false;
	}
	profilers.erase(p_name);
}

bool EngineDebugger::is_profiling(const StringName &p_name) {
	const Profiler *profiler = profiler_registry().getptr(p_name);
	return profiler != nullptr && profiler->active;
}

bool EngineDebugger::has_profiler(const StringName &p_name) {
	return profiler_registry().has(p_name);
}

void EngineDebugger::profiler_add_frame_data(const StringName &p_name, const Array &p_data) {
	HashMap<StringName, Profiler> &profilers = profiler_registry();
	FAIL_COND_MSG(!profilers.has(p_name), vformat("Can't add frame data, no profiler: '%s'.", p_name));
	const Profiler &profiler = profilers[p_name];
	if (profiler.add != nullptr) {
		profiler.add(profiler.data, p_data);
	}
}

void EngineDebugger::profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_opts) {
	HashMap<StringName, Profiler> &profilers = profiler_registry();
	FAIL_COND_MSG(!profilers.has(p_name), vformat("Can't change profiler state, no profiler: '%s'.", p_name));
	Profiler &profiler = profilers[p_name];
	if (profiler.toggle != nullptr) {
		profiler.toggle(profiler.data, p_enabled, p_opts);
	}
	profiler.active = p_enabled;
}

void EngineDebugger::register_message_capture(const StringName &p_name, Capture p_func) {
	HashMap<StringName, Capture> &captures = capture_registry();
	FAIL_COND_MSG(captures.has(p_name), vformat("Capture already registered: '%s'.", p_name));
	captures.insert(p_name, p_func);
}

void EngineDebugger::unregister_message_capture(const StringName &p_name) {
	HashMap<StringName, Capture> &captures = capture_registry();
	FAIL_COND_MSG(!captures.has(p_name), vformat("Capture not registered: '%s'.", p_name));
	captures.erase(p_name);
}

bool EngineDebugger::has_capture(const StringName &p_name) {
	return capture_registry().has(p_name);
}

Error EngineDebugger::capture_parse(const StringName &p_name, const String &p_msg, const Array &p_args,
		bool &r_captured) {
	r_captured = false;
	HashMap<StringName, Capture> &captures = capture_registry();
	FAIL_COND_V_MSG(!captures.has(p_name), ERR_UNCONFIGURED, vformat("Capture not registered: '%s'.", p_name));
	const Capture &capture = captures[p_name];
	return capture.capture(capture.data, p_msg, p_args, r_captured);
}

void EngineDebugger::register_uri_handler(const String &p_protocol, CreatePeerFunc p_func) {
	HashMap<String, CreatePeerFunc> &protocols = protocol_registry();
	FAIL_COND_MSG(protocols.has(p_protocol), vformat("Protocol handler already registered: '%s'.", p_protocol));
	protocols.insert(p_protocol, p_func);
}

void EngineDebugger::iteration(uint64_t p_frame_ticks, uint64_t p_process_ticks, uint64_t p_physics_ticks,
		double p_physics_frame_time) {
	frame_time = double(p_frame_ticks) / 1000000.0;
	process_time = double(p_process_ticks) / 1000000.0;
	physics_time = double(p_physics_ticks) / 1000000.0;
	physics_frame_time = p_physics_frame_time;
	for (KeyValue<StringName, Profiler> &entry : profiler_registry()) {
		const Profiler &profiler = entry.value;
		if (profiler.active && profiler.tick != nullptr) {
			profiler.tick(profiler.data, frame_time, process_time, physics_time, physics_frame_time);
		}
	}
	poll_events(true);
}

void EngineDebugger::initialize(const String &p_uri, bool p_skip_breakpoints, bool p_ignore_error_breaks,
		const Vector<String> &p_breakpoints, void (*p_allow_focus_steal_fn)()) {
	register_uri_handler("tcp://", &RemoteDebuggerPeerTCP::create_tcp);
	if (p_uri.is_empty()) {
		return;
	}
	if (p_uri == "local://") {
		singleton = memnew(LocalDebugger);
		script_debugger = memnew(ScriptDebugger);
		if (OS::get_singleton() != nullptr) {
			OS::get_singleton()->initialize_debug_break_handler();
		}
	} else if (p_uri.contains("://")) {
		const String scheme = p_uri.substr(0, p_uri.find("://") + 3);
		const CreatePeerFunc *found = protocol_registry().getptr(scheme);
		const CreatePeerFunc create_fn = found != nullptr ? *found : nullptr;
		FAIL_NULL_MSG(create_fn, vformat("Invalid protocol: %s.", scheme));
		Ref<RemoteDebuggerPeer> peer = create_fn(p_uri);
		if (peer.is_null()) {
			return; // The peer reported its own failure.
		}
		singleton = memnew(RemoteDebugger(peer));
		script_debugger = memnew(ScriptDebugger);
		Array pid;
		pid.push_back(OS::get_singleton() != nullptr ? OS::get_singleton()->get_process_id() : -1);
		singleton->send_message("set_pid", pid);
	}
	if (singleton == nullptr) {
		return;
	}
	script_debugger->set_skip_breakpoints(p_skip_breakpoints);
	script_debugger->set_ignore_error_breaks(p_ignore_error_breaks);
	for (int64_t i = 0; i < p_breakpoints.size(); i++) {
		const String &breakpoint = p_breakpoints[i];
		// The last colon, so that a source such as "res://a.ov" keeps its own.
		const int64_t sp = breakpoint.rfind_character(':');
		CONTINUE_COND_MSG(sp == -1,
				vformat("Invalid breakpoint: '%s', expected file:line format.", breakpoint));
		script_debugger->insert_breakpoint(int32_t(breakpoint.substr(sp + 1).to_int()),
				StringName(breakpoint.substr(0, sp)));
	}
	allow_focus_steal_fn = p_allow_focus_steal_fn;
}

void EngineDebugger::deinitialize() {
	if (singleton != nullptr) {
		for (KeyValue<StringName, Profiler> &entry : profiler_registry()) {
			if (entry.value.active) {
				singleton->profiler_enable(entry.key, false);
			}
		}
		singleton->poll_events(false);
		memdelete(singleton);
		singleton = nullptr;
	}
	profiler_registry().clear();
	capture_registry().clear();
	protocol_registry().clear();
}

EngineDebugger::~EngineDebugger() {
	if (script_debugger != nullptr) {
		memdelete(script_debugger);
	}
	script_debugger = nullptr;
	singleton = nullptr;
}
