#pragma once

#include "core/object/script_language.h"
#include "core/os/rw_lock.h"
#include "core/reporting/error_macros.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cstdint>

// The script side of the engine debugger: the breakpoint table, the two flags that let the debugger
// pass over breaks, the per-thread step state the script runtime reads before every line, and the
// hand-offs to the engine debugger (which language is breaking, and the script stack of an error
// being reported). One exists exactly while the engine debugger does.
//
// Scripts on any thread test the table before every line while debuggers and scripts change it, so
// the table sits behind a read-write lock. In front of it an atomic bit per group of lines (line
// modulo 4096) tells whether any line of the group has a breakpoint, so that the common answer, no
// breakpoint here, takes neither the lock nor a lookup. The flags are atomic. The step state, the
// break language and the error stack are per thread and need no lock.
class ScriptDebugger {
public:
	typedef ScriptLanguage::StackInfo StackInfo;
	typedef HashMap<int32_t, HashSet<StringName>> BreakpointTable;

private:
	std::atomic<bool> skip_breakpoints{ false }; // Non-error breaks return at once (remote debugger).
	std::atomic<bool> ignore_error_breaks{ false }; // Error breaks return at once.
	static constexpr uint32_t LINE_GROUPS = 4096;

	BreakpointTable breakpoints; // Line to sources; a line exists while it holds a source.
	mutable RWLock breakpoints_lock;
	// Bit g: some line of group g is in the table. Written under the write lock, read without it.
	std::atomic<uint64_t> line_group_bits[LINE_GROUPS / 64] = {};
	uint32_t line_group_counts[LINE_GROUPS] = {}; // Lines of each group in the table; under the write lock.

	static uint32_t line_group(int32_t p_line) { return uint32_t(p_line) % LINE_GROUPS; }
	void count_line_in_group(int32_t p_line, int p_change);

	std::atomic<bool> step_requested{ false }; // A step posted from another thread; see request_step.

	static thread_local int32_t lines_left; // Lines to run on this thread before a stepping break.
	static thread_local int32_t depth; // Holds the countdown of lines_left while above 0.
	static thread_local ScriptLanguage *break_language; // Not owned.
	static thread_local Vector<StackInfo> error_stack; // Only while this thread delivers an error.

public:
	void insert_breakpoint(int32_t p_line, const StringName &p_source);
	// Erases the line with its last source; absent lines and sources are left alone.
	void remove_breakpoint(int32_t p_line, const StringName &p_source);
	bool is_breakpoint(int32_t p_line, const StringName &p_source) const;
	void clear_breakpoints();
	// A copy of the table, lines in the order they were first inserted.
	BreakpointTable get_breakpoints() const;
	// The source part of a breakpoint typed at the console, as the table names it.
	String breakpoint_find_source(const String &p_source) const { return p_source; }

	void set_skip_breakpoints(bool p_skip) { skip_breakpoints.store(p_skip); }
	bool is_skipping_breakpoints() const { return skip_breakpoints.load(); }
	void set_ignore_error_breaks(bool p_ignore) { ignore_error_breaks.store(p_ignore); }
	bool is_ignoring_error_breaks() const { return ignore_error_breaks.load(); }

	// The calling thread's step state; -1 in both ends stepping.
	void set_lines_left(int32_t p_left) { lines_left = p_left; }
	int32_t get_lines_left() const { return lines_left; }
	void set_depth(int32_t p_depth) { depth = p_depth; }
	int32_t get_depth() const { return depth; }

	// Asks the main thread to break at its next line. Safe from any thread (the console's Ctrl+C
	// arrives on a thread of its own), since the step state itself belongs to each thread.
	void request_step() { step_requested.store(true); }
	// Called by the script runtime before each line: on the main thread a posted request becomes its
	// step state (depth -1, one line left) and the answer is true; elsewhere nothing happens.
	bool take_step_request();

	// The language breaking on the calling thread, or the one last recorded for it.
	void set_break_language(ScriptLanguage *p_language) { break_language = p_language; }
	ScriptLanguage *get_break_language() const { return break_language; }

	// The script stack of the error the calling thread is delivering; empty at other times.
	Vector<StackInfo> get_error_stack_info() const { return error_stack; }

	// Breaks on the calling thread with p_language as its break language, restored afterwards.
	void debug(ScriptLanguage *p_language, bool p_can_continue = true, bool p_is_error_breakpoint = false);
	// Delivers an error to the engine debugger, which reads p_stack through get_error_stack_info on
	// this thread during the call.
	void send_error(const String &p_func, const String &p_file, int32_t p_line, const String &p_err,
			const String &p_descr, bool p_editor_notify, ErrorKind p_type, const Vector<StackInfo> &p_stack);
};
