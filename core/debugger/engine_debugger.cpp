#include "core/debugger/engine_debugger.h"

#include "core/os/memory.h"

EngineDebugger::EngineDebugger() {
	singleton = this;
	script_debugger = memnew(ScriptDebugger);
}

EngineDebugger::~EngineDebugger() {
	memdelete(script_debugger);
	script_debugger = nullptr;
	if (singleton == this) {
		singleton = nullptr;
	}
}

void EngineDebugger::debug(bool p_can_continue, bool p_is_error_breakpoint) {
	BreakRecord record;
	record.can_continue = p_can_continue;
	record.is_error_breakpoint = p_is_error_breakpoint;
	record.break_language = script_debugger->get_break_language();
	breaks.push_back(record);
}

void EngineDebugger::send_error(const String &p_func, const String &p_file, int32_t p_line, const String &p_err,
		const String &p_descr, bool p_editor_notify, ErrorKind p_type) {
	ErrorRecord record;
	record.function = p_func;
	record.file = p_file;
	record.line = p_line;
	record.error = p_err;
	record.description = p_descr;
	record.editor_notify = p_editor_notify;
	record.kind = p_type;
	record.error_stack = script_debugger->get_error_stack_info();
	errors.push_back(record);
}
