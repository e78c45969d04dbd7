#pragma once

#include "core/object/script_language.h"
#include "core/templates/vector.h"

#include <cstdint>

class Array;

// The console script profiler that the console debugger registers as "scripts". Switched on, every
// script language starts profiling; each engine frame then prints the latest frame's function
// timings, at most once a second; switched off, it prints the timings accumulated since the start and
// the languages stop. The row table is allocated at the first switch-on and reused.
class ScriptsProfiler {
	static constexpr int64_t MAX_ROWS = 32768;
	static constexpr uint64_t PRINT_INTERVAL_USEC = 1000000;

	double last_frame_time = 0.0; // Seconds, from the latest tick.
	uint64_t last_print_usec = 0; // Tick clock at the latest print of either table.
	Vector<ScriptLanguage::ProfilingInfo> info;

	// Asks every language for its rows, in registration order, while room is left.
	int64_t gather_rows(bool p_accumulated);

public:
	ScriptsProfiler();

	// The options are not used.
	void toggle(bool p_enable, const Array &p_opts);
	// Only the frame time is used.
	void tick(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time);
	// The frame table is skipped within a second of the previous print; the accumulated one never is.
	void print_frame_data(bool p_accumulated);
};
