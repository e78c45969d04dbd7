#pragma once

#include "core/debugger/engine_debugger.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

class ScriptLanguage;
class ScriptsProfiler;
class Variant;

// The debugger of "-d": it runs in the game's own console. When a script stops (a breakpoint, an
// error break, the end of a step) it prints where execution stands and reads commands from standard
// input on the stopped thread until one lets execution go on: list the stack, pick a frame, print
// variables, evaluate, step, set and delete breakpoints, set console options or quit. Messages meant
// for a remote debugger are dropped, and errors go to the engine's error report. It also owns the
// console script profiler, registered as "scripts".
class LocalDebugger : public EngineDebugger {
	HashMap<String, String> options; // Console options in insertion order; only "variable_prefix".
	String finish_target; // The function a pending "finish" waits for; empty when none.
	ScriptsProfiler *scripts_profiler = nullptr; // Owned.

	// What one break works on.
	struct BreakState {
		ScriptLanguage *language = nullptr;
		int current_frame = 0;
		int frame_count = 0;
	};
	enum class CommandResult {
		STAY,
		RESUME,
	};

	static String frame_line(const ScriptLanguage *p_language, int p_frame, const char *p_mark);
	static void print_header(const BreakState &p_break);
	static void print_variables(const List<String> &p_names, const List<Variant> &p_values, const String &p_prefix);
	// The source and line of "command source:line"; an empty source when the line has none.
	static String parse_breakpoint(const String &p_line, int32_t &r_line);

	CommandResult run_command(const String &p_line, bool p_input_ended, BreakState &r_break);
	void frame_command(const String &p_line, BreakState &r_break) const;
	void option_command(const String &p_line);
	CommandResult finish_command(const BreakState &p_break);
	static void breakpoint_command(const String &p_line);
	static void delete_command(const String &p_line);
	static void quit();
	static void print_help();

public:
	LocalDebugger();
	~LocalDebugger() override;

	void send_message(const String &p_msg, const Array &p_data) override;
	void send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type) override;
	// The break loop on the calling thread; `p_can_continue` is not used.
	void debug(bool p_can_continue = true, bool p_is_error_breakpoint = false) override;
};
