#pragma once

#include "tests/core/object/script_test_stubs.h"

#include <string>
#include <vector>

// A script language stopped at a fixed call stack: its frames (innermost first), an error text,
// locals per frame, members, and expressions answered as "= " and the expression. Its profiler hands
// out the rows it is given and counts starts and stops.
class DebuggerLanguageStub : public ScriptLanguageStub {
public:
	String error_text = "Boom";
	std::vector<List<String>> frame_local_names;
	std::vector<List<Variant>> frame_local_values;
	Vector<ProfilingInfo> frame_rows;
	Vector<ProfilingInfo> accumulated_rows;
	int profiling_starts = 0;
	int profiling_stops = 0;
	std::vector<int> profiling_room; // The room each getter call was given.

	void add_frame(const String &p_function, const String &p_file, int p_line) {
		push_frame(p_function, p_file, p_line);
		frame_local_names.emplace_back();
		frame_local_values.emplace_back();
	}

	String debug_get_error() const override { return error_text; }
	int debug_get_stack_level_line(int p_level) const override { return stack[p_level].line; }
	String debug_get_stack_level_function(int p_level) const override {
		return p_level < stack.size() ? stack[p_level].function : String();
	}
	String debug_get_stack_level_source(int p_level) const override { return stack[p_level].file; }
	void debug_get_stack_level_locals(int p_level, List<String> *p_locals, List<Variant> *p_values, int,
			int) override {
		for (const List<String>::Element *e = frame_local_names[p_level].front(); e; e = e->next()) {
			p_locals->push_back(e->get());
		}
		for (const List<Variant>::Element *e = frame_local_values[p_level].front(); e; e = e->next()) {
			p_values->push_back(e->get());
		}
	}
	String debug_parse_stack_level_expression(int p_level, const String &p_expression, int, int) override {
		return "= " + p_expression + " @" + String::num_int64(p_level);
	}

	void profiling_start() override { profiling_starts++; }
	void profiling_stop() override { profiling_stops++; }
	int profiling_get_accumulated_data(ProfilingInfo *p_info, int p_max) override {
		return hand_out(accumulated_rows, p_info, p_max);
	}
	int profiling_get_frame_data(ProfilingInfo *p_info, int p_max) override {
		return hand_out(frame_rows, p_info, p_max);
	}

private:
	int hand_out(const Vector<ProfilingInfo> &p_rows, ProfilingInfo *p_info, int p_max) {
		profiling_room.push_back(p_max);
		int count = 0;
		for (; count < p_max && count < p_rows.size(); count++) {
			p_info[count] = p_rows[count];
		}
		return count;
	}
};

inline ScriptLanguage::ProfilingInfo debugger_profiling_row(const char *p_signature, uint64_t p_calls,
		uint64_t p_total_usec, uint64_t p_self_usec) {
	ScriptLanguage::ProfilingInfo row;
	row.signature = StringName(p_signature);
	row.call_count = p_calls;
	row.total_time = p_total_usec;
	row.self_time = p_self_usec;
	return row;
}
