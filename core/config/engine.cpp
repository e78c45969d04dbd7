#include "core/config/engine.h"

#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"

#include <algorithm>

Engine::Engine() {
	singleton = this;
}

Engine::~Engine() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void Engine::set_physics_ticks_per_second(int32_t p_ips) {
	FAIL_COND_MSG(p_ips <= 0, "Engine iterations per second must be greater than 0.");
	physics_ticks_per_second = p_ips;
	recompute_scaled_timing();
}

void Engine::set_max_physics_steps_per_frame(int32_t p_max_physics_steps) {
	FAIL_COND_MSG(p_max_physics_steps <= 0, "Maximum number of physics steps per frame must be greater than 0.");
	max_physics_steps_per_frame = p_max_physics_steps;
	recompute_scaled_timing();
}

void Engine::set_time_scale(double p_scale) {
	time_scale = p_scale;
	recompute_scaled_timing();
}

void Engine::set_speed_factor(double p_factor) {
	speed_factor = p_factor;
	recompute_scaled_timing();
}

void Engine::recompute_scaled_timing() {
	combined_time_scale = time_scale * speed_factor;
	const double ticks = double(physics_ticks_per_second) * speed_factor;
	scaled_physics_ticks_per_second = Math::float_to_int<int32_t>(std::max(1.0, ticks));
	const double steps = double(max_physics_steps_per_frame) * speed_factor;
	scaled_max_physics_steps_per_frame =
			Math::float_to_int<int32_t>(std::max(double(max_physics_steps_per_frame), steps));
}
