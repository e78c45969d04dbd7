#include "core/debugger/scripts_profiler.h"

#include "core/math/math_funcs.h"
#include "core/object/script_server.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/templates/sort_array.h"

namespace {

uint64_t scripts_profiler_now_usec() {
	return OS::get_singleton() != nullptr ? OS::get_singleton()->get_ticks_usec() : 0;
}

// The share of the base as a truncated whole percentage. A zero base has no finite share and gives
// what the engine's float-to-integer conversion gives for it.
String scripts_profiler_percent(double p_part, double p_base) {
	return String::num_int64(Math::float_to_int<int64_t>(p_part * 100.0 / p_base));
}

struct ScriptsProfilerLargestTotalFirst {
	bool operator()(const ScriptLanguage::ProfilingInfo &p_a, const ScriptLanguage::ProfilingInfo &p_b) const {
		return p_a.total_time > p_b.total_time;
	}
};

} // namespace

ScriptsProfiler::ScriptsProfiler() :
		last_print_usec(scripts_profiler_now_usec()) {}

void ScriptsProfiler::toggle(bool p_enable, const Array &p_opts) {
	(void)p_opts;
	if (p_enable) {
		for (int i = 0; i < ScriptServer::get_language_count(); i++) {
			ScriptServer::get_language(i)->profiling_start();
		}
		print_text_line("BEGIN PROFILING");
		info.resize(MAX_ROWS);
	} else {
		print_frame_data(true);
		for (int i = 0; i < ScriptServer::get_language_count(); i++) {
			ScriptServer::get_language(i)->profiling_stop();
		}
	}
}

void ScriptsProfiler::tick(double p_frame_time, double p_process_time, double p_physics_time,
		double p_physics_frame_time) {
	(void)p_process_time;
	(void)p_physics_time;
	(void)p_physics_frame_time;
	last_frame_time = p_frame_time;
	print_frame_data(false);
}

int64_t ScriptsProfiler::gather_rows(bool p_accumulated) {
	int64_t count = 0;
	ScriptLanguage::ProfilingInfo *rows = info.ptrw();
	for (int i = 0; i < ScriptServer::get_language_count() && count < info.size(); i++) {
		ScriptLanguage *language = ScriptServer::get_language(i);
		const int room = int(info.size() - count);
		const int written = p_accumulated ? language->profiling_get_accumulated_data(rows + count, room)
										  : language->profiling_get_frame_data(rows + count, room);
		count += Math::clamp(written, 0, room);
	}
	return count;
}

void ScriptsProfiler::print_frame_data(bool p_accumulated) {
	const uint64_t now = scripts_profiler_now_usec();
	if (!p_accumulated && now - last_print_usec < PRINT_INTERVAL_USEC) {
		return;
	}
	last_print_usec = scripts_profiler_now_usec();

	const int64_t count = gather_rows(p_accumulated);
	SortArray<ScriptLanguage::ProfilingInfo, ScriptsProfilerLargestTotalFirst> sorter;
	sorter.sort(info.ptrw(), count);

	uint64_t self_sum = 0;
	for (int64_t i = 0; i < count; i++) {
		self_sum += info[i].self_time;
	}
	const double script_time = double(self_sum) / 1000000.0;
	if (p_accumulated) {
		print_text_line("ACCUMULATED: total: " + String::num(script_time));
	} else {
		print_text_line("FRAME: total: " + String::num(last_frame_time) + " script: " + String::num(script_time) + "/" +
				scripts_profiler_percent(script_time, last_frame_time) + " %");
	}

	const double base = p_accumulated ? script_time : last_frame_time;
	for (int64_t i = 0; i < count; i++) {
		const ScriptLanguage::ProfilingInfo &row = info[i];
		const double total = double(row.total_time) / 1000000.0;
		const double self = double(row.self_time) / 1000000.0;
		print_text_line(String::num_int64(i) + ":" + String(row.signature));
		print_text_line("\ttotal: " + String::num(total) + "/" + scripts_profiler_percent(total, base) + " % \tself: " +
				String::num(self) + "/" + scripts_profiler_percent(self, base) +
				" % tcalls: " + String::num_uint64(row.call_count));
	}
}
