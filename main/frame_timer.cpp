#include "main/frame_timer.h"

#include "core/config/engine.h"
#include "core/os/os.h"
#include "servers/display/display_server.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The engine's jitter fix, in ticks; its default when no engine exists (tests of the timer alone).
double frame_timer_jitter_fix() {
	const Engine *engine = Engine::get_singleton();
	return engine != nullptr ? engine->get_physics_jitter_fix() : 0.5;
}

// A tick count from a floored number of ticks. Measured times may be of any size, so the count
// saturates instead of taking the float conversion's out-of-range value.
int64_t frame_timer_ticks(double p_ticks) {
	constexpr double LIMIT = double(std::numeric_limits<int32_t>::max());
	if (!(p_ticks > -LIMIT)) {
		return -int64_t(std::numeric_limits<int32_t>::max());
	}
	if (p_ticks > LIMIT) {
		return std::numeric_limits<int32_t>::max();
	}
	return int64_t(std::floor(p_ticks));
}

int32_t frame_timer_clamp_count(int64_t p_count) {
	return int32_t(std::clamp<int64_t>(p_count, 0, std::numeric_limits<int32_t>::max()));
}

// The lower bound wins: a value below it is raised, otherwise one above the upper bound is lowered.
void frame_timer_clamp(double &r_value, double p_lo, double p_hi) {
	if (r_value < p_lo) {
		r_value = p_lo;
	} else if (r_value > p_hi) {
		r_value = p_hi;
	}
}

constexpr int32_t SMOOTHER_READING_FRAMES = 60;
constexpr int64_t SMOOTHER_MEASUREMENT_FRAMES = 64;
constexpr int32_t SMOOTHER_LOCK_HITS = 20;
constexpr int32_t SMOOTHER_MIN_FPS = 50;

} // namespace

// Refresh smoothing.

void FrameDeltaSmoother::reset_estimate_votes() {
	hits_at_estimate = 0;
	hits_above_estimate = 0;
	hits_below_estimate = 0;
	hits_one_above_estimate = 0;
	hits_one_below_estimate = 0;
	estimate_complete = false;
}

void FrameDeltaSmoother::estimate_refresh_rate(int64_t p_delta_usec) {
	if (estimate_locked) {
		return;
	}
	estimator_total_usec += p_delta_usec;
	estimator_readings++;
	if (estimator_readings < SMOOTHER_READING_FRAMES) {
		return;
	}
	const int64_t average = estimator_total_usec / SMOOTHER_READING_FRAMES;
	estimator_total_usec = 0;
	estimator_readings = 0;
	if (average <= 0) {
		return; // Only frames of a millisecond or more come through smooth(); nothing to vote for.
	}
	const int32_t fps = int32_t(std::lround(1000000.0 / double(average)));

	if (estimated_fps == 0) {
		if (fps < SMOOTHER_MIN_FPS) {
			return;
		}
		estimated_fps = fps;
	}

	if (fps == estimated_fps) {
		const int32_t previous = hits_at_estimate++;
		if (hits_at_estimate == SMOOTHER_LOCK_HITS && estimate_complete) {
			estimate_locked = true;
		} else if (!estimate_complete && previous >= 2) {
			estimate_complete = true;
			vsync_delta_usec = 1000000 / fps;
		}
	} else if (fps == estimated_fps - 1) {
		const int32_t previous = hits_one_below_estimate++;
		if (previous >= 2 && previous >= hits_at_estimate) {
			estimated_fps = fps;
			reset_estimate_votes();
		}
	} else if (fps < estimated_fps - 1) {
		const int32_t previous = hits_below_estimate++;
		if ((estimate_complete && hits_at_estimate >= 11) || previous < 2 || hits_below_estimate / 8 <= hits_at_estimate) {
			return;
		}
		estimated_fps--;
		reset_estimate_votes();
	} else if (fps == estimated_fps + 1) {
		const int32_t previous = hits_one_above_estimate++;
		if (previous >= 1 && previous >= hits_at_estimate) {
			estimated_fps = fps;
			reset_estimate_votes();
		}
	} else {
		const int32_t previous = hits_above_estimate++;
		if (previous >= 1 && previous >= hits_at_estimate) {
			estimated_fps += std::max(1, (fps - estimated_fps) / 2);
			reset_estimate_votes();
		}
	}
}

int64_t FrameDeltaSmoother::smooth(int64_t p_delta_usec) {
	const OS *os = OS::get_singleton();
	if (os == nullptr || !os->is_delta_smoothing_enabled()) {
		return p_delta_usec;
	}
	const DisplayServer *display = DisplayServer::get_singleton();
	if (p_delta_usec > 1000000 || display == nullptr ||
			display->window_get_vsync_mode(DisplayServerEnums::MAIN_WINDOW_ID) != DisplayServerEnums::VSYNC_ENABLED) {
		return p_delta_usec;
	}

	measurement_time_usec += p_delta_usec;
	measurement_frame_count++;
	if (measurement_frame_count == measurement_end_frame) {
		if (estimate_complete && estimated_fps > 0) {
			const int64_t average = (measurement_time_usec - measurement_start_usec) / SMOOTHER_MEASUREMENT_FRAMES;
			if (average != 0) {
				const double ratio = (1000000.0 / double(average)) / double(estimated_fps);
				measurement_allows_smoothing = ratio > 0.95 && ratio < 1.05;
			}
		}
		measurement_start_usec = measurement_time_usec;
		measurement_end_frame += SMOOTHER_MEASUREMENT_FRAMES;
	}

	if (p_delta_usec < 1000 || !measurement_allows_smoothing) {
		return p_delta_usec;
	}
	estimate_refresh_rate(p_delta_usec);
	if (!estimate_complete) {
		return p_delta_usec;
	}

	const int64_t total = p_delta_usec + leftover_usec;
	const int64_t periods = std::max<int64_t>(total / vsync_delta_usec, 1);
	const int64_t result = periods * vsync_delta_usec;
	leftover_usec = total - result;
	return result;
}

// Frame timing.

void FrameTimer::init(uint64_t p_cpu_ticks_usec) {
	last_cpu_ticks_usec = p_cpu_ticks_usec;
	current_cpu_ticks_usec = p_cpu_ticks_usec;
}

FrameTimeAdvance FrameTimer::advance(double p_physics_step, int32_t p_physics_ticks_per_second) {
	const uint64_t measured_usec = current_cpu_ticks_usec - last_cpu_ticks_usec;
	last_cpu_ticks_usec = current_cpu_ticks_usec;
	const int64_t delta_usec = smoother.smooth(int64_t(measured_usec));
	const double process_step = double(uint64_t(delta_usec)) / 1000000.0;
	return advance_clamped(p_physics_step, p_physics_ticks_per_second, process_step);
}

FrameTimeAdvance FrameTimer::advance_clamped(double p_physics_step, int32_t p_physics_ticks_per_second,
		double p_process_step) {
	double process_step = p_process_step;
	if (fixed_fps >= 1) {
		process_step = 1.0 / fixed_fps;
	}
	float min_output_step = float(process_step / 8);
	if (!(min_output_step > 1e-6f)) {
		min_output_step = 1e-6f;
	}
	process_step += carried_deficit;

	FrameTimeAdvance ret = advance_raw(p_physics_step, p_physics_ticks_per_second, process_step);
	const double process_minus_accum = ret.process_step - accumulated_time;

	// Keep the tick count steady with what recent frames ran.
	const StepsInterval interval = average_steps_interval();
	if (interval.consistent > 3) {
		frame_timer_clamp(ret.process_step, interval.lo * p_physics_step, interval.hi * p_physics_step);
	}
	// Never stray further from the clock than the jitter fix allows.
	const double deviation = frame_timer_jitter_fix() * p_physics_step;
	frame_timer_clamp(ret.process_step, process_step - deviation, process_step + deviation);
	// Keep the accumulator within one tick.
	frame_timer_clamp(ret.process_step, process_minus_accum, process_minus_accum + p_physics_step);
	if (ret.process_step < double(min_output_step)) {
		ret.process_step = double(min_output_step);
	}

	accumulated_time = ret.process_step - process_minus_accum;
	if (accumulated_time > p_physics_step) {
		const int64_t extra = frame_timer_ticks(accumulated_time * p_physics_ticks_per_second);
		accumulated_time -= double(extra) * p_physics_step;
		ret.physics_steps = frame_timer_clamp_count(int64_t(ret.physics_steps) + extra);
	}

	carried_deficit = process_step - ret.process_step;
	ret.interpolation_fraction = accumulated_time / p_physics_step;
	return ret;
}

FrameTimeAdvance FrameTimer::advance_raw(double p_physics_step, int32_t p_physics_ticks_per_second,
		double p_process_step) {
	FrameTimeAdvance ret;
	ret.process_step = p_process_step;
	accumulated_time += p_process_step;
	const double ticks = accumulated_time * p_physics_ticks_per_second;
	int64_t steps = frame_timer_ticks(ticks);

	// The counts this frame may take so that every window of recent frames stays typical.
	int64_t min_steps = typical_step_totals[0];
	int64_t max_steps = min_steps + 1;
	bool update = false;
	for (int i = 0; i < STEP_HISTORY - 1; i++) {
		const int64_t left = int64_t(typical_step_totals[i + 1]) - recent_step_totals[i];
		if (left > max_steps || left + 1 < min_steps) {
			update = true;
			break;
		}
		min_steps = std::max(min_steps, left);
		max_steps = std::min(max_steps, left + 1);
	}

	const double jitter_fix = frame_timer_jitter_fix();
	if (steps < min_steps) {
		const int64_t possible = frame_timer_ticks(ticks + jitter_fix);
		if (possible < min_steps) {
			steps = possible;
			update = true;
		} else {
			steps = min_steps;
		}
	} else if (steps > max_steps) {
		const int64_t possible = frame_timer_ticks(ticks - jitter_fix);
		if (possible > max_steps) {
			steps = possible;
			update = true;
		} else {
			steps = max_steps;
		}
	}

	ret.physics_steps = frame_timer_clamp_count(steps);
	accumulated_time -= double(ret.physics_steps) * p_physics_step;

	for (int i = STEP_HISTORY - 2; i >= 0; i--) {
		recent_step_totals[i + 1] = frame_timer_clamp_count(int64_t(recent_step_totals[i]) + ret.physics_steps);
	}
	recent_step_totals[0] = ret.physics_steps;

	if (update) {
		for (int i = STEP_HISTORY - 1; i >= 0; i--) {
			if (typical_step_totals[i] > recent_step_totals[i]) {
				typical_step_totals[i] = recent_step_totals[i];
			} else if (typical_step_totals[i] < recent_step_totals[i] - 1) {
				typical_step_totals[i] = recent_step_totals[i] - 1;
			}
		}
	}
	return ret;
}

FrameTimer::StepsInterval FrameTimer::average_steps_interval() const {
	StepsInterval interval;
	interval.lo = typical_step_totals[0];
	interval.hi = interval.lo + 1;
	for (int i = 1; i < STEP_HISTORY; i++) {
		const double cmin = double(typical_step_totals[i]) / (i + 1);
		if (cmin > interval.hi) {
			interval.consistent = i;
			return interval;
		}
		if (cmin > interval.lo) {
			interval.lo = cmin;
		}
		const double cmax = (double(typical_step_totals[i]) + 1) / (i + 1);
		if (cmax < interval.lo) {
			interval.consistent = i;
			return interval;
		}
		if (cmax < interval.hi) {
			interval.hi = cmax;
		}
	}
	interval.consistent = STEP_HISTORY;
	return interval;
}
