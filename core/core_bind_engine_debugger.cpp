#include "core/core_bind_engine_debugger.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

namespace {

// The registry's capture function for a script's callable: (message, data) → handled.
Error core_bind_engine_debugger_call_capture(void *p_user, const String &p_cmd, const Array &p_data,
		bool &r_captured) {
	const Callable &capture = *static_cast<const Callable *>(p_user);
	if (!capture.is_valid()) {
		return FAILED;
	}
	const Variant cmd = p_cmd;
	const Variant data = p_data;
	const Variant *args[2] = { &cmd, &data };
	Variant retval;
	Callable::CallError err;
	capture.callp(args, 2, retval, err);
	FAIL_COND_V_MSG(err.error != Callable::CallError::CALL_OK, FAILED,
			vformat("Error calling 'capture' to callable: %s.", Variant::describe_callable_error(capture, args, 2, err)));
	FAIL_COND_V_MSG(retval.get_type() != Variant::BOOL, FAILED,
			vformat("Error calling 'capture' to callable: '%s'. Return type is not bool.", String(capture)));
	r_captured = retval;
	return OK;
}

} // namespace

namespace CoreBind {

EngineDebugger::EngineDebugger() {
	singleton = this;
}

EngineDebugger::~EngineDebugger() {
	for (const KeyValue<StringName, Callable> &capture : captures) {
		::EngineDebugger::unregister_message_capture(capture.key);
	}
	captures.clear();
	profilers.clear();
	if (singleton == this) {
		singleton = nullptr;
	}
}

bool EngineDebugger::is_active() {
	return ::EngineDebugger::is_active();
}

void EngineDebugger::register_profiler(const StringName &p_name, const Ref<EngineProfiler> &p_profiler) {
	FAIL_COND(p_profiler.is_null());
	FAIL_COND_MSG(p_profiler->is_bound(), "Profiler already registered.");
	FAIL_COND_MSG(profilers.has(p_name) || has_profiler(p_name), vformat("Profiler name already in use: '%s'.", p_name));
	const Error err = p_profiler->bind(p_name);
	FAIL_COND_MSG(err != OK, vformat("Profiler failed to register with error: %d.", int(err)));
	profilers.insert(p_name, p_profiler);
}

void EngineDebugger::unregister_profiler(const StringName &p_name) {
	FAIL_COND_MSG(!profilers.has(p_name), vformat("Profiler not registered: '%s'.", p_name));
	profilers[p_name]->unbind();
	profilers.erase(p_name);
}

bool EngineDebugger::is_profiling(const StringName &p_name) {
	return ::EngineDebugger::is_profiling(p_name);
}

bool EngineDebugger::has_profiler(const StringName &p_name) {
	return ::EngineDebugger::has_profiler(p_name);
}

void EngineDebugger::profiler_add_frame_data(const StringName &p_name, const Array &p_data) {
	::EngineDebugger::profiler_add_frame_data(p_name, p_data);
}

void EngineDebugger::profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_opts) {
	if (::EngineDebugger::get_singleton() != nullptr) {
		::EngineDebugger::get_singleton()->profiler_enable(p_name, p_enabled, p_opts);
	}
}

void EngineDebugger::register_message_capture(const StringName &p_name, const Callable &p_callable) {
	FAIL_COND_MSG(captures.has(p_name) || has_capture(p_name), vformat("Capture already registered: '%s'.", p_name));
	Callable *stored = &captures.insert(p_name, p_callable)->value;
	::EngineDebugger::register_message_capture(p_name,
			::EngineDebugger::Capture(stored, &core_bind_engine_debugger_call_capture));
}

void EngineDebugger::unregister_message_capture(const StringName &p_name) {
	FAIL_COND_MSG(!captures.has(p_name), vformat("Capture not registered: '%s'.", p_name));
	::EngineDebugger::unregister_message_capture(p_name);
	captures.erase(p_name);
}

bool EngineDebugger::has_capture(const StringName &p_name) {
	return ::EngineDebugger::has_capture(p_name);
}

void EngineDebugger::line_poll() {
	FAIL_COND_MSG(!::EngineDebugger::is_active(), "Can't poll. No active debugger");
	::EngineDebugger::get_singleton()->line_poll();
}

void EngineDebugger::send_message(const String &p_msg, const Array &p_data) {
	FAIL_COND_MSG(!::EngineDebugger::is_active(), "Can't send message. No active debugger");
	::EngineDebugger::get_singleton()->send_message(p_msg, p_data);
}

void EngineDebugger::debug(bool p_can_continue, bool p_is_error_breakpoint) {
	FAIL_COND_MSG(!::EngineDebugger::is_active(), "Can't send debug. No active debugger");
	::EngineDebugger::get_singleton()->debug(p_can_continue, p_is_error_breakpoint);
}

void EngineDebugger::script_debug(ScriptLanguage *p_lang, bool p_can_continue, bool p_is_error_breakpoint) {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't send debug. No active debugger");
	::EngineDebugger::get_script_debugger()->debug(p_lang, p_can_continue, p_is_error_breakpoint);
}

void EngineDebugger::set_lines_left(int p_lines) {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't set lines left. No active debugger");
	::EngineDebugger::get_script_debugger()->set_lines_left(p_lines);
}

int EngineDebugger::get_lines_left() const {
	FAIL_COND_V_MSG(!::EngineDebugger::get_script_debugger(), 0, "Can't get lines left. No active debugger");
	return ::EngineDebugger::get_script_debugger()->get_lines_left();
}

void EngineDebugger::set_depth(int p_depth) {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't set depth. No active debugger");
	::EngineDebugger::get_script_debugger()->set_depth(p_depth);
}

int EngineDebugger::get_depth() const {
	FAIL_COND_V_MSG(!::EngineDebugger::get_script_debugger(), 0, "Can't get depth. No active debugger");
	return ::EngineDebugger::get_script_debugger()->get_depth();
}

bool EngineDebugger::is_breakpoint(int p_line, const StringName &p_source) const {
	FAIL_COND_V_MSG(!::EngineDebugger::get_script_debugger(), false, "Can't check breakpoint. No active debugger");
	return ::EngineDebugger::get_script_debugger()->is_breakpoint(p_line, p_source);
}

bool EngineDebugger::is_skipping_breakpoints() const {
	FAIL_COND_V_MSG(!::EngineDebugger::get_script_debugger(), false,
			"Can't check skipping breakpoint. No active debugger");
	return ::EngineDebugger::get_script_debugger()->is_skipping_breakpoints();
}

void EngineDebugger::insert_breakpoint(int p_line, const StringName &p_source) {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't insert breakpoint. No active debugger");
	::EngineDebugger::get_script_debugger()->insert_breakpoint(p_line, p_source);
}

void EngineDebugger::remove_breakpoint(int p_line, const StringName &p_source) {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't remove breakpoint. No active debugger");
	::EngineDebugger::get_script_debugger()->remove_breakpoint(p_line, p_source);
}

void EngineDebugger::clear_breakpoints() {
	FAIL_COND_MSG(!::EngineDebugger::get_script_debugger(), "Can't clear breakpoints. No active debugger");
	::EngineDebugger::get_script_debugger()->clear_breakpoints();
}

void EngineDebugger::_bind_methods() {
	ClassDB::bind_method("is_active", &EngineDebugger::is_active);
	ClassDB::bind_method("register_profiler", &EngineDebugger::register_profiler);
	ClassDB::bind_method("unregister_profiler", &EngineDebugger::unregister_profiler);
	ClassDB::bind_method("is_profiling", &EngineDebugger::is_profiling);
	ClassDB::bind_method("has_profiler", &EngineDebugger::has_profiler);
	ClassDB::bind_method("profiler_add_frame_data", &EngineDebugger::profiler_add_frame_data);
	ClassDB::bind_method("profiler_enable", &EngineDebugger::profiler_enable, Array());
	ClassDB::bind_method("register_message_capture", &EngineDebugger::register_message_capture);
	ClassDB::bind_method("unregister_message_capture", &EngineDebugger::unregister_message_capture);
	ClassDB::bind_method("has_capture", &EngineDebugger::has_capture);
	ClassDB::bind_method("line_poll", &EngineDebugger::line_poll);
	ClassDB::bind_method("send_message", &EngineDebugger::send_message);
	ClassDB::bind_method("debug", &EngineDebugger::debug, true, false);
	ClassDB::bind_method("script_debug", &EngineDebugger::script_debug, true, false);
	ClassDB::bind_method("set_lines_left", &EngineDebugger::set_lines_left);
	ClassDB::bind_method("get_lines_left", &EngineDebugger::get_lines_left);
	ClassDB::bind_method("set_depth", &EngineDebugger::set_depth);
	ClassDB::bind_method("get_depth", &EngineDebugger::get_depth);
	ClassDB::bind_method("is_breakpoint", &EngineDebugger::is_breakpoint);
	ClassDB::bind_method("is_skipping_breakpoints", &EngineDebugger::is_skipping_breakpoints);
	ClassDB::bind_method("insert_breakpoint", &EngineDebugger::insert_breakpoint);
	ClassDB::bind_method("remove_breakpoint", &EngineDebugger::remove_breakpoint);
	ClassDB::bind_method("clear_breakpoints", &EngineDebugger::clear_breakpoints);
}

} // namespace CoreBind
