#include "core/debugger/remote_debugger.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/debugger/breakpoint_state.h"
#include "core/debugger/remote_debugger_peer.h"
#include "core/input/input.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/math/expression.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"
#include "core/object/script_server.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int REMOTE_DEBUGGER_VALUE_LIMIT = 1 << 20;
constexpr uint64_t REMOTE_DEBUGGER_IDLE_USEC = 10000;

uint64_t remote_debugger_ticks_usec() {
	if (OS::get_singleton() != nullptr) {
		return OS::get_singleton()->get_ticks_usec();
	}
	return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
			std::chrono::steady_clock::now().time_since_epoch())
					.count());
}

int32_t remote_debugger_limit(const char *p_name, int32_t p_default) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(p_name)) {
		return p_default;
	}
	return int32_t(int64_t(settings->get_setting_with_override(p_name)));
}

void remote_debugger_fill_time(OutputError &r_error) {
	const uint64_t ms = remote_debugger_ticks_usec() / 1000;
	r_error.hour = int32_t(ms / 3600000);
	r_error.minute = int32_t((ms / 60000) % 60);
	r_error.second = int32_t((ms / 1000) % 60);
	r_error.millisecond = int32_t(ms % 1000);
}

String remote_debugger_type_name(const Variant &p_value) {
	if (p_value.get_type() != Variant::OBJECT) {
		return String();
	}
	Object *object = p_value;
	if (object == nullptr) {
		return String();
	}
	const Ref<Script> script = object->get_script();
	if (script.is_valid()) {
		const String global_name = script->get_global_name();
		if (!global_name.is_empty()) {
			return global_name;
		}
	}
	return object->get_class();
}

String remote_debugger_utf8(const char *p_text) {
	String text;
	if (p_text != nullptr) {
		text.append_utf8(p_text);
	}
	return text;
}

void remote_debugger_step(int32_t p_depth, int32_t p_lines_left) {
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	script_debugger->set_depth(p_depth);
	script_debugger->set_lines_left(p_lines_left);
}

} // namespace

// Performance profiler.

void RemoteDebugger::PerformanceProfiler::toggle(bool p_enable, const Array &p_opts) {
	(void)p_enable;
	(void)p_opts;
}

void RemoteDebugger::PerformanceProfiler::add(const Array &p_data) {
	(void)p_data;
}

void RemoteDebugger::PerformanceProfiler::tick(double p_frame_time, double p_process_time, double p_physics_time,
		double p_physics_frame_time) {
	(void)p_frame_time;
	(void)p_process_time;
	(void)p_physics_time;
	(void)p_physics_frame_time;
	tick_at(remote_debugger_ticks_usec() / 1000);
}

void RemoteDebugger::PerformanceProfiler::tick_at(uint64_t p_now_msec) {
	if (performance == nullptr) {
		return;
	}
	if (p_now_msec - last_tick_msec < 1000) {
		return;
	}
	last_tick_msec = p_now_msec;
	Callable::CallError call_error;
	const Array names = performance->callp("get_custom_monitor_names", nullptr, 0, call_error);
	const Array types = performance->callp("get_custom_monitor_types", nullptr, 0, call_error);
	const uint64_t modified = uint64_t(int64_t(performance->callp("get_monitor_modification_time", nullptr, 0,
			call_error)));
	EngineDebugger *debugger = EngineDebugger::get_singleton();
	if (modified > last_names_time) {
		last_names_time = modified;
		Array names_message;
		names_message.push_back(names);
		names_message.push_back(types);
		if (debugger != nullptr) {
			debugger->send_message("performance:profile_names", names_message);
		}
	}
	const int64_t count = std::max(int64_t(performance->get("MONITOR_MAX")), int64_t(0));
	Array frame;
	frame.resize(count + names.size());
	for (int64_t i = 0; i < count; i++) {
		const Variant index = i;
		const Variant *args[1] = { &index };
		frame[i] = performance->callp("get_monitor", args, 1, call_error);
	}
	for (int64_t j = 0; j < names.size(); j++) {
		const Variant name = names[j];
		const Variant *args[1] = { &name };
		const Variant value = performance->callp("get_custom_monitor", args, 1, call_error);
		if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT) {
			REPORT_ERROR(vformat("Value of custom monitor '%s' is not a number.", String(name)));
			continue;
		}
		frame[count + j] = value;
	}
	if (debugger != nullptr) {
		debugger->send_message("performance:profile_frame", frame);
	}
}

// Construction and the outgoing side.

RemoteDebugger::RemoteDebugger(const Ref<RemoteDebuggerPeer> &p_peer) :
		peer(p_peer) {
	max_chars_per_second = remote_debugger_limit("network/limits/debugger/max_chars_per_second", 32768);
	max_errors_per_second = remote_debugger_limit("network/limits/debugger/max_errors_per_second", 400);
	max_warnings_per_second = remote_debugger_limit("network/limits/debugger/max_warnings_per_second", 400);

	Engine *engine = Engine::get_singleton();
	if (engine != nullptr && engine->has_singleton("Performance")) {
		performance_profiler = Ref<PerformanceProfiler>(memnew(PerformanceProfiler(engine->get_singleton_object("Performance"))));
		performance_profiler->bind("performance");
		profiler_enable("performance", true);
	}

	register_message_capture("core", Capture(this, &RemoteDebugger::_core_capture));
	register_message_capture("profiler", Capture(this, &RemoteDebugger::_profiler_capture));

	print_handler.callback = &RemoteDebugger::_on_print;
	print_handler.user_data = this;
	add_print_handler(&print_handler);
	error_handler.callback = &RemoteDebugger::_on_error;
	error_handler.user_data = this;
	register_error_handler(&error_handler);

	messages.insert(Thread::MAIN_ID, List<ThreadMessage>());
}

RemoteDebugger::~RemoteDebugger() {
	remove_print_handler(&print_handler);
	unregister_error_handler(&error_handler);
	// The registries outlive this debugger when it is destroyed outside the hub's shut-down.
	if (has_capture("core")) {
		unregister_message_capture("core");
	}
	if (has_capture("profiler")) {
		unregister_message_capture("profiler");
	}
	breaking_threads.clear();
	messages.clear();
	reload_paths.clear();
	errors = List<OutputError>();
	output_lines = List<OutputLine>();
	peer.unref();
	performance_profiler.unref();
}

uint64_t RemoteDebugger::_now_msec() {
	return remote_debugger_ticks_usec() / 1000;
}

bool RemoteDebugger::is_peer_connected() {
	return peer.is_valid() && peer->is_peer_connected();
}

bool RemoteDebugger::is_flushing_on_this_thread() const {
	return flushing.load() && flushing_thread.load() == Thread::get_caller_id();
}

Error RemoteDebugger::_post_message(const String &p_msg, const Array &p_data) {
	Array msg;
	msg.push_back(p_msg);
	msg.push_back(int64_t(Thread::get_caller_id()));
	msg.push_back(p_data);
	const Error err = peer->put_message(msg);
	if (err != OK) {
		dropped_message_count++;
	}
	return err;
}

void RemoteDebugger::send_message(const String &p_msg, const Array &p_data) {
	MutexGuard<Mutex> guard(mutex);
	if (is_peer_connected()) {
		_post_message(p_msg, p_data);
	}
}

void RemoteDebugger::_on_print(void *p_this, const String &p_string, bool p_error, bool p_rich) {
	RemoteDebugger *rd = static_cast<RemoteDebugger *>(p_this);
	if (rd->is_flushing_on_this_thread()) {
		return;
	}
	const int64_t length = p_string.length();
	const int64_t allowed = std::min(std::max(int64_t(rd->max_chars_per_second) - rd->char_count.load(), int64_t(0)), length);
	if (allowed == 0 && length != 0) {
		return;
	}
	String text = allowed < length ? p_string.substr(0, allowed) : p_string;

	MutexGuard<Mutex> guard(rd->mutex);
	rd->char_count.fetch_add(int32_t(allowed));
	const bool overflowed = rd->char_count.load() >= rd->max_chars_per_second;
	if (!rd->is_peer_connected()) {
		return;
	}
	if (overflowed) {
		text += "[...]";
	}
	OutputLine line;
	line.text = text;
	line.type = p_error ? OUTPUT_TYPE_ERROR : (p_rich ? OUTPUT_TYPE_RICH : OUTPUT_TYPE_LOG);
	rd->output_lines.push_back(line);
	if (overflowed) {
		OutputLine notice;
		notice.text = "[output overflow, print less text!]";
		notice.type = OUTPUT_TYPE_ERROR;
		rd->output_lines.push_back(notice);
	}
}

void RemoteDebugger::_on_error(void *p_this, const char *p_func, const char *p_file, int p_line, const char *p_err,
		const char *p_descr, bool p_editor_notify, ErrorKind p_type) {
	RemoteDebugger *rd = static_cast<RemoteDebugger *>(p_this);
	if (rd->is_flushing_on_this_thread()) {
		return;
	}
	Vector<ScriptLanguage::StackInfo> stack;
	for (int i = 0; i < ScriptServer::get_language_count(); i++) {
		stack = ScriptServer::get_language(i)->debug_get_current_stack_info();
		if (!stack.is_empty()) {
			break;
		}
	}
	const String func = remote_debugger_utf8(p_func);
	const String file = remote_debugger_utf8(p_file);
	const String err = remote_debugger_utf8(p_err);
	const String descr = remote_debugger_utf8(p_descr);
	ScriptDebugger *script_debugger = get_script_debugger();
	if (script_debugger != nullptr && get_singleton() == rd) {
		script_debugger->send_error(func, file, p_line, err, descr, p_editor_notify, p_type, stack);
	} else {
		rd->send_error(func, file, p_line, err, descr, p_editor_notify, p_type);
	}
}

OutputError RemoteDebugger::_make_overflow_error(const String &p_err, const String &p_descr) {
	OutputError oe;
	remote_debugger_fill_time(oe);
	oe.source_line = -1;
	oe.error = p_err;
	oe.error_description = p_descr;
	oe.warning = false;
	return oe;
}

void RemoteDebugger::send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
		const String &p_descr, bool p_editor_notify, ErrorKind p_type) {
	(void)p_editor_notify;
	OutputError oe;
	remote_debugger_fill_time(oe);
	oe.source_file = p_file;
	oe.source_function = p_func;
	oe.source_line = p_line;
	oe.error = p_err;
	oe.error_description = p_descr;
	oe.warning = p_type == ERROR_TYPE_WARNING;
	ScriptDebugger *script_debugger = get_script_debugger();
	if (script_debugger != nullptr) {
		oe.callstack = script_debugger->get_error_stack_info();
	}
	if (is_flushing_on_this_thread()) {
		return;
	}

	MutexGuard<Mutex> guard(mutex);
	if (oe.warning) {
		warning_count++;
	} else {
		error_count++;
	}
	if (!is_peer_connected()) {
		return;
	}
	if (oe.warning) {
		if (warning_count <= max_warnings_per_second) {
			errors.push_back(oe);
		} else if (dropped_warning_count++ == 0) {
			errors.push_back(_make_overflow_error("TOO_MANY_WARNINGS",
					"Too many warnings! Ignoring warnings for up to 1 second."));
		}
	} else {
		if (error_count <= max_errors_per_second) {
			errors.push_back(oe);
		} else if (dropped_error_count++ == 0) {
			errors.push_back(_make_overflow_error("TOO_MANY_ERRORS",
					"Too many errors! Ignoring errors for up to 1 second."));
		}
	}
}

void RemoteDebugger::flush_pending() {
	MutexGuard<Mutex> guard(mutex);
	flushing_thread.store(Thread::get_caller_id());
	flushing.store(true);
	if (!is_peer_connected()) {
		flushing.store(false);
		return;
	}

	if (dropped_message_count > 0) {
		const OutputError oe = _make_overflow_error("TOO_MANY_MESSAGES",
				"Too many messages! " + String::num_int64(dropped_message_count) +
						" messages were dropped. Profiling might misbheave, try raising "
						"'network/limits/debugger/max_queued_messages' in project setting.");
		if (_post_message("error", oe.serialize()) == OK) {
			dropped_message_count = 0;
		}
	}

	if (!output_lines.is_empty()) {
		PackedStringArray texts;
		PackedInt32Array types;
		Vector<String> pending;
		const auto flush_plain = [&]() {
			if (!pending.is_empty()) {
				texts.push_back(String("\n").join(pending));
				types.push_back(OUTPUT_TYPE_LOG);
				pending.resize(0);
			}
		};
		for (const List<OutputLine>::Element *e = output_lines.front(); e != nullptr; e = e->next()) {
			const OutputLine &line = e->get();
			if (line.type == OUTPUT_TYPE_LOG) {
				pending.push_back(line.text);
				continue;
			}
			flush_plain();
			texts.push_back(line.text);
			types.push_back(line.type);
		}
		flush_plain();
		Array data;
		data.push_back(texts);
		data.push_back(types);
		_post_message("output", data);
		output_lines = List<OutputLine>();
	}

	while (!errors.is_empty()) {
		_post_message("error", errors.front()->get().serialize());
		errors.erase(errors.front());
	}

	const uint64_t now = _now_msec();
	if (now - last_reset_msec > 1000) {
		last_reset_msec = now;
		dropped_error_count = 0;
		dropped_warning_count = 0;
		char_count.store(0);
		error_count = 0;
		warning_count = 0;
	}
	flushing.store(false);
}

// The incoming side.

void RemoteDebugger::_poll_messages() {
	// Malformed messages are reported outside the lock: the peer's I/O thread reports under the global
	// error lock and then reaches this debugger's error handler, which takes this lock.
	List<Array> received;
	{
		MutexGuard<Mutex> guard(mutex);
		peer->poll();
		while (peer->has_message()) {
			received.push_back(peer->get_message());
		}
	}
	for (const List<Array>::Element *e = received.front(); e != nullptr; e = e->next()) {
		const Array &cmd = e->get();
		CONTINUE_COND(cmd.size() != 3);
		CONTINUE_COND(cmd[0].get_type() != Variant::STRING);
		CONTINUE_COND(cmd[1].get_type() != Variant::INT);
		CONTINUE_COND(cmd[2].get_type() != Variant::ARRAY);
		MutexGuard<Mutex> guard(mutex);
		List<ThreadMessage> *list = messages.getptr(Thread::ID(int64_t(cmd[1])));
		if (list == nullptr) {
			continue; // No thread of that identity is listening.
		}
		ThreadMessage msg;
		msg.message = cmd[0];
		msg.data = cmd[2];
		list->push_back(msg);
	}
}

bool RemoteDebugger::_has_message() {
	MutexGuard<Mutex> guard(mutex);
	const List<ThreadMessage> *list = messages.getptr(Thread::get_caller_id());
	return list != nullptr && !list->is_empty();
}

Array RemoteDebugger::_get_message() {
	MutexGuard<Mutex> guard(mutex);
	FAIL_COND_V(!messages.has(Thread::get_caller_id()), Array());
	List<ThreadMessage> &message_list = messages[Thread::get_caller_id()];
	FAIL_COND_V(message_list.is_empty(), Array());
	Array msg;
	msg.push_back(message_list.front()->get().message);
	msg.push_back(message_list.front()->get().data);
	message_list.erase(message_list.front());
	return msg;
}

Error RemoteDebugger::_try_capture(const String &p_msg, const Array &p_data, bool &r_captured) {
	r_captured = false;
	const int64_t idx = p_msg.find(":");
	if (idx < 0) {
		return OK; // Not a capture message.
	}
	const String cap = p_msg.substr(0, idx);
	if (!has_capture(cap)) {
		return ERR_UNAVAILABLE;
	}
	return capture_parse(cap, p_msg.substr(idx + 1), p_data, r_captured);
}

void RemoteDebugger::poll_events(bool p_is_idle) {
	if (peer.is_null()) {
		return;
	}
	{
		MutexGuard<Mutex> guard(mutex);
		if (breaking_threads.has(Thread::get_caller_id())) {
			return; // Its break loop polls for itself.
		}
	}

	flush_pending();
	_poll_messages();
	while (_has_message()) {
		const Array arr = _get_message();
		CONTINUE_COND(arr.size() != 2);
		CONTINUE_COND(arr[0].get_type() != Variant::STRING);
		CONTINUE_COND(arr[1].get_type() != Variant::ARRAY);
		const String cmd = arr[0];
		const int64_t idx = cmd.find(":");
		bool parsed = false;
		if (idx < 0) {
			capture_parse("core", cmd, arr[1], parsed);
			continue;
		}
		const String cap = cmd.substr(0, idx);
		if (!has_capture(cap)) {
			continue; // No capture of that name: ignored.
		}
		capture_parse(cap, cmd.substr(idx + 1), arr[1], parsed);
	}

	if (!p_is_idle) {
		return;
	}
	_reload_requested_scripts();
}

void RemoteDebugger::_reload_requested_scripts() {
	if (reload_all_requested) {
		for (int i = 0; i < ScriptServer::get_language_count(); i++) {
			ScriptServer::get_language(i)->reload_all_scripts();
		}
		reload_all_requested = false;
	} else if (!reload_paths.is_empty()) {
		Array scripts;
		for (int64_t i = 0; i < reload_paths.size(); i++) {
			const String path = reload_paths[i];
			Ref<Script> script = ResourceCache::get_ref(path);
			if (script.is_null()) {
				if (!path.begins_with("res://") || path.contains("::")) {
					continue; // Only the project's own resources are loaded for a reload.
				}
				Error err = OK;
				script = ResourceLoader::load(path, "", ResourceLoaderConstants::CACHE_MODE_REUSE, &err);
				CONTINUE_COND_MSG(err != OK, vformat("Could not reload script '%s': %s", path, String(err >= 0 && err < ERR_MAX ? error_descriptions[err] : "")));
				CONTINUE_COND_MSG(script.is_null(), vformat("Could not reload script '%s': Not a script!", path));
			}
			scripts.push_back(script);
		}
		for (int i = 0; i < ScriptServer::get_language_count(); i++) {
			ScriptServer::get_language(i)->reload_scripts(scripts, true);
		}
	}
	reload_paths.clear();
}

Error RemoteDebugger::_core_capture(void *p_user, const String &p_cmd, const Array &p_data, bool &r_captured) {
	RemoteDebugger *rd = static_cast<RemoteDebugger *>(p_user);
	ScriptDebugger *script_debugger = get_script_debugger();
	r_captured = true;
	if (p_cmd == "reload_scripts") {
		rd->reload_paths = p_data;
	} else if (p_cmd == "reload_all_scripts") {
		rd->reload_all_requested = true;
	} else if (p_cmd == "breakpoint") {
		FAIL_COND_V(p_data.size() < 3, ERR_INVALID_DATA);
		const bool set = p_data[2];
		if (script_debugger == nullptr) {
			return OK;
		}
		if (set) {
			script_debugger->insert_breakpoint(int32_t(int64_t(p_data[1])), StringName(String(p_data[0])));
		} else {
			script_debugger->remove_breakpoint(int32_t(int64_t(p_data[1])), StringName(String(p_data[0])));
		}
	} else if (p_cmd == "set_skip_breakpoints") {
		FAIL_COND_V(p_data.is_empty(), ERR_INVALID_DATA);
		if (script_debugger != nullptr) {
			script_debugger->set_skip_breakpoints(p_data[0]);
		}
	} else if (p_cmd == "set_ignore_error_breaks") {
		FAIL_COND_V(p_data.is_empty(), ERR_INVALID_DATA);
		if (script_debugger != nullptr) {
			script_debugger->set_ignore_error_breaks(p_data[0]);
		}
	} else if (p_cmd == "break") {
		if (script_debugger != nullptr) {
			script_debugger->debug(script_debugger->get_break_language(), true, false);
		}
	} else {
		r_captured = false;
	}
	return OK;
}

Error RemoteDebugger::_profiler_capture(void *p_user, const String &p_cmd, const Array &p_data, bool &r_captured) {
	RemoteDebugger *rd = static_cast<RemoteDebugger *>(p_user);
	r_captured = false;
	FAIL_COND_V(p_data.is_empty(), ERR_INVALID_DATA);
	FAIL_COND_V(p_data[0].get_type() != Variant::BOOL, ERR_INVALID_DATA);
	FAIL_COND_V(!has_profiler(p_cmd), ERR_UNAVAILABLE);
	Array opts;
	if (p_data.size() > 1) {
		FAIL_COND_V(p_data[1].get_type() != Variant::ARRAY, ERR_INVALID_DATA);
		opts = p_data[1];
	}
	r_captured = true;
	rd->profiler_enable(p_cmd, p_data[0], opts);
	return OK;
}

// The break loop.

void RemoteDebugger::_send_frame_variables(const List<String> &p_names, const List<Variant> &p_values, int p_scope) {
	const List<String>::Element *name = p_names.front();
	const List<Variant>::Element *value = p_values.front();
	for (; name != nullptr && value != nullptr; name = name->next(), value = value->next()) {
		ScriptStackVariable stvar;
		stvar.name = name->get();
		stvar.value = value->get();
		stvar.scope = p_scope;
		stvar.type_name = remote_debugger_type_name(stvar.value);
		send_message("stack_frame_var", stvar.serialize(REMOTE_DEBUGGER_VALUE_LIMIT));
	}
}

void RemoteDebugger::_send_stack_frame_vars(ScriptLanguage *p_language, const Array &p_data) {
	if (p_data.size() != 1) {
		REPORT_ERROR("Condition \"data.size() != 1\" is true.");
		return;
	}
	if (p_language == nullptr) {
		Array count;
		count.push_back(0);
		send_message("stack_frame_vars", count);
		return;
	}
	const int lv = int(int64_t(p_data[0]));

	List<String> members;
	List<Variant> member_vals;
	ScriptInstance *inst = p_language->debug_get_stack_level_instance(lv);
	if (inst != nullptr) {
		members.push_back("self");
		member_vals.push_back(inst->get_owner());
	}
	p_language->debug_get_stack_level_members(lv, &members, &member_vals, -1, -1);
	if (members.size() != member_vals.size()) {
		REPORT_ERROR("Condition \"members.size() != member_vals.size()\" is true.");
		return;
	}
	List<String> locals;
	List<Variant> local_vals;
	p_language->debug_get_stack_level_locals(lv, &locals, &local_vals, -1, -1);
	if (locals.size() != local_vals.size()) {
		REPORT_ERROR("Condition \"locals.size() != local_vals.size()\" is true.");
		return;
	}
	List<String> globals;
	List<Variant> globals_vals;
	p_language->debug_get_globals(&globals, &globals_vals, -1, -1);
	if (globals.size() != globals_vals.size()) {
		REPORT_ERROR("Condition \"globals.size() != globals_vals.size()\" is true.");
		return;
	}

	Array count;
	count.push_back(int64_t(locals.size()) + members.size() + globals.size());
	send_message("stack_frame_vars", count);
	_send_frame_variables(locals, local_vals, 0);
	_send_frame_variables(members, member_vals, 1);
	_send_frame_variables(globals, globals_vals, 2);
}

bool RemoteDebugger::_evaluate(ScriptLanguage *p_language, const Array &p_data) {
	if (p_data.size() < 2) {
		return true;
	}
	const int lv = int(int64_t(p_data[1]));
	ScriptInstance *breaked_instance = p_language != nullptr ? p_language->debug_get_stack_level_instance(lv) : nullptr;
	if (breaked_instance == nullptr) {
		return false;
	}

	PackedStringArray input_names;
	Array input_vals;

	List<String> locals;
	List<Variant> local_vals;
	p_language->debug_get_stack_level_locals(lv, &locals, &local_vals, -1, -1);
	if (locals.size() != local_vals.size()) {
		REPORT_ERROR("Condition \"locals.size() != local_vals.size()\" is true.");
		return true;
	}
	List<String> globals;
	List<Variant> globals_vals;
	p_language->debug_get_globals(&globals, &globals_vals, -1, -1);
	if (globals.size() != globals_vals.size()) {
		REPORT_ERROR("Condition \"globals.size() != globals_vals.size()\" is true.");
		return true;
	}
	for (const List<String>::Element *e = locals.front(); e != nullptr; e = e->next()) {
		input_names.push_back(e->get());
	}
	for (const List<Variant>::Element *e = local_vals.front(); e != nullptr; e = e->next()) {
		input_vals.push_back(e->get());
	}
	for (const List<String>::Element *e = globals.front(); e != nullptr; e = e->next()) {
		input_names.push_back(e->get());
	}
	for (const List<Variant>::Element *e = globals_vals.front(); e != nullptr; e = e->next()) {
		input_vals.push_back(e->get());
	}

	Engine *engine = Engine::get_singleton();
	if (engine != nullptr) {
		LocalVector<StringName> classes;
		ClassDB::get_class_list(classes);
		for (const StringName &class_name : classes) {
			if (ClassDB::is_class_exposed(class_name) && engine->has_singleton(class_name) &&
					!engine->is_singleton_editor_only(class_name)) {
				input_names.push_back(class_name);
				input_vals.push_back(engine->get_singleton_object(class_name));
			}
		}
	}
	LocalVector<StringName> global_classes;
	ScriptServer::get_global_class_list(global_classes);
	for (const StringName &class_name : global_classes) {
		const String path = ScriptServer::get_global_class_path(class_name);
		const Ref<Script> scr = ResourceLoader::load(path, "Script", ResourceLoaderConstants::CACHE_MODE_REUSE);
		CONTINUE_COND_MSG(scr.is_null(), vformat("Could not load the global class %s from resource path: \"%s\".",
												 class_name, path));
		input_names.push_back(class_name);
		input_vals.push_back(scr);
	}

	const String expression_text = p_data[0];
	Ref<Expression> expression;
	expression.instantiate();
	expression->parse(expression_text, input_names);
	const Variant return_val = expression->execute(input_vals, breaked_instance->get_owner(), true, false);

	ScriptStackVariable stvar;
	stvar.name = expression_text;
	stvar.value = return_val;
	stvar.scope = 3;
	send_message("evaluation_return", stvar.serialize(REMOTE_DEBUGGER_VALUE_LIMIT));
	return true;
}

void RemoteDebugger::debug(bool p_can_continue, bool p_is_error_breakpoint) {
	ScriptDebugger *script_debugger = get_script_debugger();
	FAIL_NULL(script_debugger);
	const Thread::ID thread_id = Thread::get_caller_id();
	{
		MutexGuard<Mutex> guard(mutex);
		if (!p_is_error_breakpoint && script_debugger->is_skipping_breakpoints()) {
			return;
		}
		if (p_is_error_breakpoint && script_debugger->is_ignoring_error_breaks()) {
			return;
		}
		FAIL_COND_MSG(!is_peer_connected(), "Script Debugger failed to connect, but being used anyway.");
		if (!peer->supports_blocking()) {
			return;
		}
		breaking_threads.insert(thread_id);
	}

	ScriptLanguage *script_lang = script_debugger->get_break_language();
	Array msg;
	msg.push_back(p_can_continue);
	msg.push_back(script_lang != nullptr ? script_lang->debug_get_error() : String());
	msg.push_back(script_lang != nullptr && script_lang->debug_get_stack_level_count() > 0);
	msg.push_back(int64_t(thread_id));
	if (get_allow_focus_steal_fn() != nullptr) {
		get_allow_focus_steal_fn()();
	}
	send_message("debug_enter", msg);

	const bool is_main_thread = Thread::is_main_thread();
	bool mouse_mode_saved = false;
	Input::MouseMode mouse_mode = Input::MOUSE_MODE_VISIBLE;
	if (is_main_thread) {
		if (Input::mouse_mode_getter != nullptr && Input::mouse_mode_setter != nullptr) {
			mouse_mode = Input::mouse_mode_getter();
			if (mouse_mode != Input::MOUSE_MODE_VISIBLE) {
				mouse_mode_saved = true;
				Input::mouse_mode_setter(Input::MOUSE_MODE_VISIBLE);
			}
		}
	} else {
		MutexGuard<Mutex> guard(mutex);
		messages[thread_id] = List<ThreadMessage>();
	}

	while (is_peer_connected()) {
		flush_pending();
		_poll_messages();
		if (!_has_message()) {
			std::this_thread::sleep_for(std::chrono::microseconds(REMOTE_DEBUGGER_IDLE_USEC));
			if (is_main_thread && display_events_dropper != nullptr) {
				display_events_dropper();
			}
			continue;
		}

		const Array cmd = _get_message();
		CONTINUE_COND(cmd.size() != 2);
		CONTINUE_COND(cmd[0].get_type() != Variant::STRING);
		CONTINUE_COND(cmd[1].get_type() != Variant::ARRAY);
		const String command = cmd[0];
		const Array data = cmd[1];

		if (command == "step") {
			remote_debugger_step(-1, 1);
			break;
		} else if (command == "next") {
			remote_debugger_step(0, 1);
			break;
		} else if (command == "out") {
			remote_debugger_step(1, 1);
			break;
		} else if (command == "continue") {
			remote_debugger_step(-1, -1);
			break;
		} else if (command == "break") {
			REPORT_ERROR("Got break when already broke!");
			break;
		} else if (command == "get_stack_dump") {
			ScriptStackDump dump;
			const int slc = script_lang != nullptr ? script_lang->debug_get_stack_level_count() : 0;
			for (int i = 0; i < slc; i++) {
				ScriptLanguage::StackInfo frame;
				frame.file = script_lang->debug_get_stack_level_source(i);
				frame.line = script_lang->debug_get_stack_level_line(i);
				frame.function = script_lang->debug_get_stack_level_function(i);
				dump.frames.push_back(frame);
			}
			send_message("stack_dump", dump.serialize());
		} else if (command == "get_stack_frame_vars") {
			_send_stack_frame_vars(script_lang, data);
		} else if (command == "reload_scripts") {
			MutexGuard<Mutex> guard(mutex);
			reload_paths = data;
		} else if (command == "reload_all_scripts") {
			MutexGuard<Mutex> guard(mutex);
			reload_all_requested = true;
		} else if (command == "breakpoint") {
			if (data.size() < 3) {
				REPORT_ERROR("Condition \"data.size() < 3\" is true.");
				continue;
			}
			bool captured = false;
			_core_capture(this, command, data, captured);
		} else if (command == "set_skip_breakpoints" || command == "set_ignore_error_breaks") {
			if (data.is_empty()) {
				REPORT_ERROR("Condition \"data.is_empty()\" is true.");
				continue;
			}
			bool captured = false;
			_core_capture(this, command, data, captured);
		} else if (command == "evaluate") {
			if (!_evaluate(script_lang, data)) {
				break;
			}
		} else {
			bool captured = false;
			CONTINUE_COND(_try_capture(command, data, captured) != OK);
			if (!captured) {
				REPORT_WARNING(vformat("Unknown message received from debugger: %s.", command));
			}
		}
	}

	send_message("debug_exit", Array());

	if (mouse_mode_saved) {
		Input::mouse_mode_setter(mouse_mode);
	}

	MutexGuard<Mutex> guard(mutex);
	if (!is_main_thread) {
		messages.erase(thread_id);
	}
	breaking_threads.erase(thread_id);
}
