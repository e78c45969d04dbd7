#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include "tests/core/debugger/debugger_language_stub.h"
#include "tests/core/os/test_os.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Lines typed at the console debugger, split at line breaks, into a break on a language stopped in
// three frames. Any text must be answered without a crash, and the break must end once the input
// does, whatever state the commands left.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static TestOS os;
	static const bool ready = [] {
		Thread::make_main_thread();
		StringName::setup();
		Object::initialize_class();
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	if (p_size == 0) {
		return 0;
	}

	os.stdin_lines.clear();
	os.stdin_next = 0;
	os.stdin_ended = false;
	std::string line;
	for (size_t i = 0; i < p_size; i++) {
		if (p_data[i] == '\n') {
			os.stdin_lines.push_back(line);
			line.clear();
		} else if (line.size() < 1024) {
			line.push_back(char(p_data[i]));
		}
	}
	os.stdin_lines.push_back(line);

	DebuggerLanguageStub language;
	language.add_frame("inner", "res://a.ov", 3);
	language.add_frame("helper", "res://b.ov", 5);
	language.add_frame("main", "res://main.ov", 9);
	language.global_names.push_back("g");
	language.global_values.push_back(String("a\nb"));

	EngineDebugger::initialize("local://", false, false, Vector<String>(), nullptr);
	ScriptDebugger *script_debugger = EngineDebugger::get_script_debugger();
	// Stops until the input is used up; a pending finish or a step passes stops without reading.
	for (int stop = 0; stop < 64 && !os.stdin_ended; stop++) {
		script_debugger->debug(&language, true, (p_data[0] & 1) != 0);
	}
	script_debugger->set_depth(-1);
	script_debugger->set_lines_left(-1);
	EngineDebugger::deinitialize();
	return 0;
}
