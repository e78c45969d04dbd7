#pragma once

#include <cstdint>

// What one frame gets from the frame timer.
struct FrameTimeAdvance {
	double process_step = 0.0; // Seconds by which processing advances this frame.
	int32_t physics_steps = 0; // Fixed physics ticks to run this frame; never negative.
	double interpolation_fraction = 0.0; // Where between two ticks the frame ends, as a fraction of a tick.
};

// Snaps measured frame times onto whole refresh intervals of the monitor while vertical sync and
// delta smoothing are on. The refresh rate is estimated from 60-frame readings that vote for, above or
// below the current estimate; snapping starts once three readings agree and stops while a 64-frame
// measurement strays more than 5% from the estimate. After 20 agreeing readings the estimate is final.
class FrameDeltaSmoother {
	int64_t vsync_delta_usec = 16666; // Estimated refresh period.
	int64_t leftover_usec = 0; // Measured time not yet handed out in whole periods; may be negative.
	int64_t measurement_time_usec = 0; // Sum of every frame time seen.
	int64_t measurement_frame_count = 0;
	int64_t measurement_end_frame = 64; // Frame count at which the current measurement ends.
	int64_t measurement_start_usec = 0; // measurement_time_usec when the measurement began.
	bool measurement_allows_smoothing = true; // Verdict of the last measurement.
	int32_t estimated_fps = 0; // 0 while there is no estimate.
	int32_t hits_at_estimate = 0;
	int32_t hits_above_estimate = 0; // More than one frame per second above.
	int32_t hits_below_estimate = 0; // More than one below.
	int32_t hits_one_above_estimate = 0;
	int32_t hits_one_below_estimate = 0;
	bool estimate_complete = false; // The estimate is used for snapping.
	bool estimate_locked = false; // The estimate no longer changes.
	int64_t estimator_total_usec = 0; // Sum of the current reading's frame times.
	int32_t estimator_readings = 0; // Frame times in the current reading.

	void reset_estimate_votes();

public:
	// Counts one frame time into the current reading, and when 60 are in, lets the reading vote.
	void estimate_refresh_rate(int64_t p_delta_usec);
	// The frame time to use: the measured one, or whole refresh periods with the rest carried on.
	int64_t smooth(int64_t p_delta_usec);
};

// Turns the clock into each frame's process step and physics tick count. It remembers how many ticks
// recent frames ran and keeps each frame's count inside what that history allows, bending the process
// step by at most the physics jitter fix (a fraction of a tick) to do so; the time it bent is carried
// to the next frame. One static instance drives the main loop, on the main thread only.
class FrameTimer {
public:
	static constexpr int STEP_HISTORY = 12;

	// The range of ticks per frame that the typical history allows.
	struct StepsInterval {
		int32_t consistent = 0; // How many leading history entries agree.
		double lo = 0.0; // Ticks per frame.
		double hi = 0.0;
	};

private:
	FrameDeltaSmoother smoother;
	uint64_t last_cpu_ticks_usec = 0; // Tick count the previous advance consumed.
	uint64_t current_cpu_ticks_usec = 0; // Tick count of the current frame.
	double accumulated_time = 0.0; // Seconds not yet covered by ticks; between 0 and one tick.
	double carried_deficit = 0.0; // Process time owed from the previous frame's clamping.
	// Entry i: ticks run in the last i + 1 frames.
	int32_t recent_step_totals[STEP_HISTORY] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
	// Entry i: the typical number of ticks in i + 1 frames; a window may take that or one more.
	int32_t typical_step_totals[STEP_HISTORY] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
	int32_t fixed_fps = -1; // Frames per second the process step is fixed to; below 1 means none.

public:
	// Seeds both tick counts; called once at start-up.
	void init(uint64_t p_cpu_ticks_usec);
	// The tick count of the frame about to be advanced.
	void set_cpu_ticks(uint64_t p_cpu_ticks_usec) { current_cpu_ticks_usec = p_cpu_ticks_usec; }
	void set_fixed_fps(int32_t p_fixed_fps) { fixed_fps = p_fixed_fps; }

	// One frame from the clock: the time since the last advance, smoothed, then clamped.
	FrameTimeAdvance advance(double p_physics_step, int32_t p_physics_ticks_per_second);
	// One frame of the given process step, held steady against the tick history and the jitter fix.
	FrameTimeAdvance advance_clamped(double p_physics_step, int32_t p_physics_ticks_per_second, double p_process_step);
	// Counts the ticks of a frame and updates the history, without bending the process step.
	FrameTimeAdvance advance_raw(double p_physics_step, int32_t p_physics_ticks_per_second, double p_process_step);
	// The range of ticks per frame the typical history allows, and over how many entries it holds.
	StepsInterval average_steps_interval() const;
};
