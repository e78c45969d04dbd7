#pragma once

#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/os/memory.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <string>
#include <vector>

struct EngineDebuggerTestAccess {
	// Makes the debugger the instance, with a fresh script debugger beside it, as initialize does.
	static void install(EngineDebugger *p_debugger) {
		EngineDebugger::singleton = p_debugger;
		EngineDebugger::script_debugger = memnew(ScriptDebugger);
	}
	static uint32_t poll_counter(const EngineDebugger &p_debugger) { return p_debugger.poll_every; }
	static void set_poll_counter(EngineDebugger &p_debugger, uint32_t p_value) { p_debugger.poll_every = p_value; }
	static double frame_time(const EngineDebugger &p_debugger) { return p_debugger.frame_time; }
	static double physics_frame_time(const EngineDebugger &p_debugger) { return p_debugger.physics_frame_time; }
};

// An engine debugger that records what it is handed: breaks and errors with what the script debugger
// showed on the calling thread during the call, messages, and polls (in a shared event list when one
// is given, so that tests can check the order against profiler calls).
class RecordingEngineDebugger : public EngineDebugger {
public:
	struct BreakRecord {
		bool can_continue = false;
		bool is_error_breakpoint = false;
		ScriptLanguage *break_language = nullptr;
	};
	struct ErrorRecord {
		String function;
		String file;
		int32_t line = 0;
		String error;
		String description;
		bool editor_notify = false;
		ErrorKind kind = ERROR_TYPE_ERROR;
		Vector<ScriptDebugger::StackInfo> error_stack;
	};

	Vector<BreakRecord> breaks;
	Vector<ErrorRecord> errors;
	std::vector<std::string> messages;
	std::vector<bool> polls; // The idle flag of each poll.
	std::vector<std::string> *events = nullptr;

	void poll_events(bool p_is_idle) override {
		polls.push_back(p_is_idle);
		if (events != nullptr) {
			events->push_back(p_is_idle ? "poll idle" : "poll");
		}
	}
	void send_message(const String &p_msg, const Array &p_data) override {
		(void)p_data;
		messages.push_back(p_msg.to_utf8_bytes().get_data());
	}
	void send_error(const String &p_func, const String &p_file, int p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type) override {
		ErrorRecord record;
		record.function = p_func;
		record.file = p_file;
		record.line = p_line;
		record.error = p_err;
		record.description = p_descr;
		record.editor_notify = p_editor_notify;
		record.kind = p_type;
		record.error_stack = get_script_debugger()->get_error_stack_info();
		errors.push_back(record);
	}
	void debug(bool p_can_continue, bool p_is_error_breakpoint) override {
		BreakRecord record;
		record.can_continue = p_can_continue;
		record.is_error_breakpoint = p_is_error_breakpoint;
		record.break_language = get_script_debugger()->get_break_language();
		breaks.push_back(record);
	}
};
