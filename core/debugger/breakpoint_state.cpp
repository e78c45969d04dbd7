#include "core/debugger/breakpoint_state.h"

#include "core/debugger/engine_debugger.h"
#include "core/os/thread.h"

thread_local int32_t ScriptDebugger::lines_left = -1;
thread_local int32_t ScriptDebugger::depth = -1;
thread_local ScriptLanguage *ScriptDebugger::break_language = nullptr;
thread_local Vector<ScriptDebugger::StackInfo> ScriptDebugger::error_stack;

void ScriptDebugger::count_line_in_group(int32_t p_line, int p_change) {
	const uint32_t group = line_group(p_line);
	line_group_counts[group] = uint32_t(int64_t(line_group_counts[group]) + p_change);
	const uint64_t bit = uint64_t(1) << (group % 64);
	if (line_group_counts[group] == 0) {
		line_group_bits[group / 64].fetch_and(~bit, std::memory_order_release);
	} else {
		line_group_bits[group / 64].fetch_or(bit, std::memory_order_release);
	}
}

void ScriptDebugger::insert_breakpoint(int32_t p_line, const StringName &p_source) {
	breakpoints_lock.lock_write();
	HashSet<StringName> *sources = breakpoints.getptr(p_line);
	if (sources == nullptr) {
		sources = &breakpoints.insert(p_line, HashSet<StringName>())->value;
		count_line_in_group(p_line, 1);
	}
	sources->insert(p_source);
	breakpoints_lock.unlock_write();
}

void ScriptDebugger::remove_breakpoint(int32_t p_line, const StringName &p_source) {
	breakpoints_lock.lock_write();
	HashSet<StringName> *sources = breakpoints.getptr(p_line);
	if (sources != nullptr) {
		sources->erase(p_source);
		if (sources->is_empty()) {
			breakpoints.erase(p_line);
			count_line_in_group(p_line, -1);
		}
	}
	breakpoints_lock.unlock_write();
}

bool ScriptDebugger::is_breakpoint(int32_t p_line, const StringName &p_source) const {
	const uint32_t group = line_group(p_line);
	if ((line_group_bits[group / 64].load(std::memory_order_acquire) & (uint64_t(1) << (group % 64))) == 0) {
		return false;
	}
	breakpoints_lock.lock_read();
	const HashSet<StringName> *sources = breakpoints.getptr(p_line);
	const bool found = sources != nullptr && sources->has(p_source);
	breakpoints_lock.unlock_read();
	return found;
}

void ScriptDebugger::clear_breakpoints() {
	breakpoints_lock.lock_write();
	breakpoints.clear();
	for (std::atomic<uint64_t> &bits : line_group_bits) {
		bits.store(0, std::memory_order_release);
	}
	for (uint32_t &count : line_group_counts) {
		count = 0;
	}
	breakpoints_lock.unlock_write();
}

ScriptDebugger::BreakpointTable ScriptDebugger::get_breakpoints() const {
	breakpoints_lock.lock_read();
	BreakpointTable copy = breakpoints;
	breakpoints_lock.unlock_read();
	return copy;
}

bool ScriptDebugger::take_step_request() {
	if (!Thread::is_main_thread() || !step_requested.exchange(false)) {
		return false;
	}
	set_depth(-1);
	set_lines_left(1);
	return true;
}

void ScriptDebugger::debug(ScriptLanguage *p_language, bool p_can_continue, bool p_is_error_breakpoint) {
	ScriptLanguage *previous = break_language;
	break_language = p_language;
	EngineDebugger::get_singleton()->debug(p_can_continue, p_is_error_breakpoint);
	break_language = previous;
}

void ScriptDebugger::send_error(const String &p_func, const String &p_file, int32_t p_line, const String &p_err,
		const String &p_descr, bool p_editor_notify, ErrorKind p_type, const Vector<StackInfo> &p_stack) {
	for (int64_t i = 0; i < p_stack.size(); i++) {
		error_stack.push_back(p_stack[i]);
	}
	EngineDebugger::get_singleton()->send_error(p_func, p_file, p_line, p_err, p_descr, p_editor_notify, p_type);
	error_stack = Vector<StackInfo>(); // Also releases the storage.
}
