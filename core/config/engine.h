#pragma once

#include <cstdint>

// The engine's run settings: physics timing, time scale and frame pacing. One object per process,
// reachable through get_singleton. The three scaled timing values are derived from their inputs and
// always agree with them; the per-frame loop reads the scaled ones.
class Engine {
	static inline Engine *singleton = nullptr;

	int32_t physics_ticks_per_second = 60;
	int32_t max_physics_steps_per_frame = 8;
	double time_scale = 1.0;
	double speed_factor = 1.0;
	double combined_time_scale = 1.0;
	int32_t scaled_physics_ticks_per_second = 60;
	int32_t scaled_max_physics_steps_per_frame = 8;

	uint32_t frame_delay = 0; // Milliseconds slept after every frame.
	int32_t max_fps = 0; // 0 or less: no limit.

public:
	static Engine *get_singleton() { return singleton; }

	Engine();
	~Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;

	// Values of 0 or less are reported and change nothing.
	void set_physics_ticks_per_second(int32_t p_ips);
	int32_t get_physics_ticks_per_second() const { return physics_ticks_per_second; }
	void set_max_physics_steps_per_frame(int32_t p_max_physics_steps);
	int32_t get_max_physics_steps_per_frame() const { return max_physics_steps_per_frame; }
	void set_time_scale(double p_scale);
	double get_time_scale() const { return time_scale; }
	// A further multiplier of the time scale, the tick rate and the step limit.
	void set_speed_factor(double p_factor);
	double get_speed_factor() const { return speed_factor; }

	double get_combined_time_scale() const { return combined_time_scale; }
	int32_t get_scaled_physics_ticks_per_second() const { return scaled_physics_ticks_per_second; }
	int32_t get_scaled_max_physics_steps_per_frame() const { return scaled_max_physics_steps_per_frame; }

	// Rewrites the three scaled values from the inputs. The tick rate follows the speed factor down
	// to one tick per second; the step limit never drops below the configured one.
	void recompute_scaled_timing();

	void set_frame_delay(uint32_t p_msec) { frame_delay = p_msec; }
	uint32_t get_frame_delay() const { return frame_delay; }
	void set_max_fps(int32_t p_fps) { max_fps = p_fps; }
	int32_t get_max_fps() const { return max_fps; }
};
