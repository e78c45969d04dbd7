#pragma once

#include "core/reporting/error_list.h"

#include <cstdint>

class String;
template <typename T>
class List;

// The engine's start-up and the run that follows. The program's entry calls setup once with the
// command line, then start, the frame iterations and cleanup. Stage one (setup) turns the command
// line and the project's settings into the start-up state of main/main_state.h; a request for help
// or the version, and every failure, ends it early with nothing it created left behind.
class Main {
	static Error run_argument_loop(const List<String> &p_args);
	static Error setup_failed(Error p_error, const char *p_execpath);

public:
	// Stage one. `p_argv` holds the `p_argc` program arguments after the executable name, as UTF-8.
	// ERR_HELP after a help or version request, ERR_INVALID_PARAMETER for a refused command line or
	// missing game data, otherwise OK or stage two's result when `p_second_phase` asks for it.
	static Error setup(const char *p_execpath, int32_t p_argc, char *p_argv[], bool p_second_phase = true);
	static Error setup2(bool p_show_boot_logo = true);
	static bool start();
	static void cleanup();

	// The argument loop of stage one over cleaned arguments, on fresh start-up state; the engine
	// singleton must exist. The fuzz target and the tests run it alone.
	static Error parse_command_line(const List<String> &p_args);
	// Puts every start-up variable back to its initial value.
	static void reset_startup_state();

	// "4.7.2.stable.custom_build", then "." and the first 9 digits of the revision hash if any.
	static String get_full_version_string();
	// The one-line engine header, printed through the engine (silent when headers are off).
	static void print_engine_header(bool p_rich);
	static void print_help(const char *p_execpath);

	// Lets an attached editor's window take focus; the debugger calls it before a break.
	static void allow_editor_focus();
};
