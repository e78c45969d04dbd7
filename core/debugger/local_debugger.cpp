#include "core/debugger/local_debugger.h"

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/scripts_profiler.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/os/main_loop.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "core/variant/variant.h"

namespace {

constexpr int64_t LOCAL_DEBUGGER_STDIN_BUFFER = 1024;

void local_debugger_toggle_scripts(void *p_user, bool p_enable, const Array &p_opts) {
	static_cast<ScriptsProfiler *>(p_user)->toggle(p_enable, p_opts);
}

void local_debugger_tick_scripts(void *p_user, double p_frame_time, double p_process_time, double p_physics_time,
		double p_physics_frame_time) {
	static_cast<ScriptsProfiler *>(p_user)->tick(p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
}

void local_debugger_step(int32_t p_depth) {
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	script_debugger->set_depth(p_depth);
	script_debugger->set_lines_left(1);
}

} // namespace

LocalDebugger::LocalDebugger() {
	options.insert("variable_prefix", String());
	scripts_profiler = memnew(ScriptsProfiler);
	register_profiler("scripts", Profiler(scripts_profiler, &local_debugger_toggle_scripts, nullptr,
										 &local_debugger_tick_scripts));
}

LocalDebugger::~LocalDebugger() {
	// Switches the profiler off first when it is on, which prints its accumulated table.
	unregister_profiler("scripts");
	memdelete(scripts_profiler);
}

void LocalDebugger::send_message(const String &p_msg, const Array &p_data) {
	(void)p_msg;
	(void)p_data;
}

void LocalDebugger::send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
		const String &p_descr, bool p_editor_notify, ErrorKind p_type) {
	const NarrowString function = p_func.to_utf8_bytes();
	const NarrowString file = p_file.to_utf8_bytes();
	report_error(function.get_data(), file.get_data(), p_line, p_err, p_descr, p_editor_notify, p_type);
}

String LocalDebugger::frame_line(const ScriptLanguage *p_language, int p_frame, const char *p_mark) {
	return String(p_mark) + "Frame " + String::num_int64(p_frame) + " - " + p_language->debug_get_stack_level_source(p_frame) + ":" +
			String::num_int64(p_language->debug_get_stack_level_line(p_frame)) + " in function '" +
			p_language->debug_get_stack_level_function(p_frame) + "'";
}

void LocalDebugger::print_header(const BreakState &p_break) {
	print_text_line("\nDebugger Break, Reason: '" + p_break.language->debug_get_error() + "'");
	print_text_line(frame_line(p_break.language, p_break.current_frame, "*"));
	print_text_line("Enter \"help\" for assistance.");
}

void LocalDebugger::print_variables(const List<String> &p_names, const List<Variant> &p_values,
		const String &p_prefix) {
	const List<String>::Element *name = p_names.front();
	const List<Variant>::Element *value = p_values.front();
	for (; name != nullptr && value != nullptr; name = name->next(), value = value->next()) {
		const String text = value->get();
		if (p_prefix.is_empty()) {
			print_text_line(name->get() + ": " + text);
			continue;
		}
		print_text_line(name->get() + ":");
		const Vector<String> pieces = text.split("\n");
		for (int64_t i = 0; i < pieces.size(); i++) {
			print_text_line(p_prefix + pieces[i]);
		}
	}
}

String LocalDebugger::parse_breakpoint(const String &p_line, int32_t &r_line) {
	const String breakpoint = p_line.get_slicec(' ', 1);
	// The last colon, so that a source such as "res://a.ov" keeps its own.
	const int64_t colon = breakpoint.rfind_character(':');
	if (colon == -1) {
		print_text_line("Error: Invalid breakpoint format. Expected [source:line]");
		r_line = 0;
		return String();
	}
	r_line = int32_t(breakpoint.substr(colon + 1).strip_edges().to_int());
	return EngineDebugger::get_script_debugger()->breakpoint_find_source(breakpoint.substr(0, colon).strip_edges());
}

void LocalDebugger::frame_command(const String &p_line, BreakState &r_break) const {
	if (p_line.contains(" ")) {
		const int64_t frame = p_line.get_slicec(' ', 1).to_int();
		if (frame < 0 || frame >= r_break.frame_count) {
			print_text_line("Error: Invalid frame.");
			return;
		}
		r_break.current_frame = int(frame);
	}
	print_text_line(frame_line(r_break.language, r_break.current_frame, "*"));
}

void LocalDebugger::option_command(const String &p_line) {
	if (!p_line.contains(" ")) {
		for (const KeyValue<String, String> &option : options) {
			print_text_line("\t" + option.key + "=" + option.value);
		}
		return;
	}
	const String setting = p_line.get_slicec(' ', 1);
	const int64_t equals = setting.find("=");
	if (equals == -1) {
		print_text_line("Error: Invalid set format. Use: set key=value");
		return;
	}
	const String name = setting.substr(0, equals);
	if (!options.has(name)) {
		print_text_line("Error: Unknown option " + name);
		return;
	}
	options[name] = setting.substr(equals + 1).replace("\\t", "\t");
}

LocalDebugger::CommandResult LocalDebugger::finish_command(const BreakState &p_break) {
	const String current = p_break.language->debug_get_stack_level_function(0);
	for (int i = 0; i < p_break.frame_count; i++) {
		finish_target = p_break.language->debug_get_stack_level_function(i);
		if (finish_target != current) {
			local_debugger_step(0);
			return CommandResult::RESUME;
		}
	}
	print_text_line("Error: Reached last frame.");
	finish_target = String();
	return CommandResult::STAY;
}

void LocalDebugger::breakpoint_command(const String &p_line) {
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	if (!p_line.contains(" ")) {
		const ScriptDebugger::BreakpointTable breakpoints = script_debugger->get_breakpoints();
		if (breakpoints.is_empty()) {
			print_text_line("No Breakpoints.");
			return;
		}
		print_text_line("Breakpoint(s): " + String::num_int64(breakpoints.size()));
		for (const KeyValue<int32_t, HashSet<StringName>> &line : breakpoints) {
			print_text_line("\t" + String(*line.value.begin()) + ":" + String::num_int64(line.key));
		}
		return;
	}
	int32_t line = 0;
	const String source = parse_breakpoint(p_line, line);
	if (source.is_empty()) {
		return;
	}
	script_debugger->insert_breakpoint(line, source);
	print_text_line("Added breakpoint at " + source + ":" + String::num_int64(line));
}

void LocalDebugger::delete_command(const String &p_line) {
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	if (!p_line.contains(" ")) {
		script_debugger->clear_breakpoints();
		return;
	}
	int32_t line = 0;
	const String source = parse_breakpoint(p_line, line);
	if (source.is_empty()) {
		return;
	}
	script_debugger->remove_breakpoint(line, source);
	print_text_line("Removed breakpoint at " + source + ":" + String::num_int64(line));
}

void LocalDebugger::quit() {
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	script_debugger->clear_breakpoints();
	script_debugger->set_depth(-1);
	script_debugger->set_lines_left(-1);
	MainLoop *main_loop = OS::get_singleton() != nullptr ? OS::get_singleton()->get_main_loop() : nullptr;
	if (main_loop != nullptr && main_loop->get_class() == "SceneTree") {
		Callable::CallError error;
		main_loop->callp("quit", nullptr, 0, error);
	}
}

void LocalDebugger::print_help() {
	static const char *const help_lines[] = {
		"Built-In Debugger command list:\n",
		"\tc,continue\t\t Continue execution.",
		"\tbt,backtrace\t\t Show stack trace (frames).",
		"\tfr,frame <frame>:\t Change current frame.",
		"\tlv,locals\t\t Show local variables for current frame.",
		"\tmv,members\t\t Show member variables for \"this\" in frame.",
		"\tgv,globals\t\t Show global variables.",
		"\tp,print <expr>\t\t Execute and print variable in expression.",
		"\ts,step\t\t\t Step to next line.",
		"\tn,next\t\t\t Next line.",
		"\tfin,finish\t\t Step out of current frame.",
		"\tbr,break [source:line]\t List all breakpoints or place a breakpoint.",
		"\tdelete [source:line]:\t Delete one/all breakpoints.",
		"\tset [key=value]:\t List all options, or set one.",
		"\tq,quit\t\t\t Quit application.",
	};
	for (const char *line : help_lines) {
		print_text_line(line);
	}
}

// The command table, tested in order; "prefix" rows match any line that begins with the word.
LocalDebugger::CommandResult LocalDebugger::run_command(const String &p_line, bool p_input_ended,
		BreakState &r_break) {
	const String prefix = options["variable_prefix"];
	ScriptLanguage *language = r_break.language;
	if (p_line.is_empty() && !p_input_ended) {
		print_header(r_break);
	} else if (p_line == "c" || p_line == "continue") {
		return CommandResult::RESUME;
	} else if (p_line == "bt" || p_line == "breakpoint") {
		for (int i = 0; i < r_break.frame_count; i++) {
			print_text_line(frame_line(language, i, i == r_break.current_frame ? "*" : " "));
		}
	} else if (p_line.begins_with("fr")) {
		frame_command(p_line, r_break);
	} else if (p_line.begins_with("set")) {
		option_command(p_line);
	} else if (p_line == "lv" || p_line == "locals") {
		List<String> names;
		List<Variant> values;
		language->debug_get_stack_level_locals(r_break.current_frame, &names, &values, -1, -1);
		print_variables(names, values, prefix);
	} else if (p_line == "gv" || p_line == "globals") {
		List<String> names;
		List<Variant> values;
		language->debug_get_globals(&names, &values, -1, -1);
		print_variables(names, values, prefix);
	} else if (p_line == "mv" || p_line == "members") {
		List<String> names;
		List<Variant> values;
		language->debug_get_stack_level_members(r_break.current_frame, &names, &values, -1, -1);
		print_variables(names, values, prefix);
	} else if (p_line.begins_with("p")) {
		const int64_t space = p_line.find(" ");
		if (space == -1) {
			print_text_line("Usage: print <expression>");
		} else {
			print_text_line(language->debug_parse_stack_level_expression(r_break.current_frame,
					p_line.substr(space + 1), -1, -1));
		}
	} else if (p_line == "s" || p_line == "step") {
		local_debugger_step(-1);
		return CommandResult::RESUME;
	} else if (p_line == "n" || p_line == "next") {
		local_debugger_step(0);
		return CommandResult::RESUME;
	} else if (p_line == "o" || p_line == "out") {
		local_debugger_step(1);
		return CommandResult::RESUME;
	} else if (p_line == "fin" || p_line == "finish") {
		return finish_command(r_break);
	} else if (p_line.begins_with("br")) {
		breakpoint_command(p_line);
	} else if (p_line == "q" || p_line == "quit" || p_line.is_empty()) {
		quit();
		return CommandResult::RESUME;
	} else if (p_line.begins_with("delete")) {
		delete_command(p_line);
	} else if (p_line == "h" || p_line == "help") {
		print_help();
	} else {
		print_text_line("Error: Invalid command, enter \"help\" for assistance.");
	}
	return CommandResult::STAY;
}

void LocalDebugger::debug(bool p_can_continue, bool p_is_error_breakpoint) {
	(void)p_can_continue;
	ScriptDebugger *script_debugger = get_script_debugger();
	FAIL_NULL(script_debugger);
	if (p_is_error_breakpoint && script_debugger->is_ignoring_error_breaks()) {
		return;
	}
	BreakState state;
	state.language = script_debugger->get_break_language();
	// Without a language there is no stack to show: a break asked for outside any script.
	FAIL_NULL(state.language);

	if (!finish_target.is_empty()) {
		if (state.language->debug_get_stack_level_function(0) != finish_target) {
			local_debugger_step(0);
			return;
		}
		finish_target = String();
	}

	print_header(state);
	state.frame_count = state.language->debug_get_stack_level_count();
	OS *os = OS::get_singleton();
	while (true) {
		bool input_ended = true;
		String line;
		if (os != nullptr) {
			os->print("debug> ");
			line = os->get_stdin_string(LOCAL_DEBUGGER_STDIN_BUFFER).strip_edges();
			input_ended = os->has_stdin_ended();
		}
		if (run_command(line, input_ended, state) == CommandResult::RESUME) {
			return;
		}
	}
}
