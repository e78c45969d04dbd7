#pragma once

#include "core/debugger/breakpoint_state.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

// Stand-in for the engine debugger until the console and network debuggers exist: the singleton with
// its script debugger, and break and error hand-offs that only record what they were given together
// with what the script debugger showed on the calling thread during the call.
class EngineDebugger {
	static inline EngineDebugger *singleton = nullptr;
	static inline ScriptDebugger *script_debugger = nullptr;

public:
	// One break handed over.
	struct BreakRecord {
		bool can_continue = false;
		bool is_error_breakpoint = false;
		ScriptLanguage *break_language = nullptr; // As the script debugger gave it during the break.
	};
	// One error handed over.
	struct ErrorRecord {
		String function;
		String file;
		int32_t line = 0;
		String error;
		String description;
		bool editor_notify = false;
		ErrorKind kind = ERROR_TYPE_ERROR;
		Vector<ScriptDebugger::StackInfo> error_stack; // As the script debugger gave it during the call.
	};

	Vector<BreakRecord> breaks;
	Vector<ErrorRecord> errors;

	static EngineDebugger *get_singleton() { return singleton; }
	// Null while no engine debugger exists.
	static ScriptDebugger *get_script_debugger() { return script_debugger; }
	static bool is_active() { return singleton != nullptr && script_debugger != nullptr; }

	// Makes itself the singleton, then its script debugger.
	EngineDebugger();
	// Destroys the script debugger, then clears both singletons.
	virtual ~EngineDebugger();
	EngineDebugger(const EngineDebugger &) = delete;
	EngineDebugger &operator=(const EngineDebugger &) = delete;

	virtual void debug(bool p_can_continue = true, bool p_is_error_breakpoint = false);
	virtual void send_error(const String &p_func, const String &p_file, int32_t p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type);
};
