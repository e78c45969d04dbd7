#include "core/config/engine.h"

#include "core/math/math_funcs.h"
#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <algorithm>

Engine::Singleton::Singleton(const StringName &p_name, Object *p_object, const StringName &p_class_name) :
		name(p_name), object(p_object), class_name(p_class_name) {}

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

void Engine::set_max_fps(int32_t p_fps) {
	max_fps = p_fps > 0 ? p_fps : 0;
	// Stand-in: the rendering device, once it exists, also takes the cap for its swap chains. Until
	// then there is never a device, so the value is only stored.
}

void Engine::set_audio_output_latency(int32_t p_msec) {
	audio_output_latency = p_msec > 1 ? p_msec : 1;
}

void Engine::set_physics_jitter_fix(double p_threshold) {
	physics_jitter_fix = p_threshold < 0 ? 0.0 : p_threshold;
}

void Engine::set_time_scale(double p_scale) {
	time_scale = p_scale;
	recompute_scaled_timing();
}

double Engine::get_time_scale() const {
	return freeze_time_scale ? 0.0 : time_scale;
}

double Engine::get_effective_time_scale() const {
	return freeze_time_scale ? 0.0 : effective_time_scale;
}

void Engine::set_speed_multiplier(double p_multiplier) {
	speed_multiplier = p_multiplier;
	recompute_scaled_timing();
}

void Engine::recompute_scaled_timing() {
	effective_time_scale = time_scale * speed_multiplier;
	const double ticks = double(physics_ticks_per_second) * speed_multiplier;
	effective_physics_ticks_per_second = Math::float_to_int<int32_t>(std::max(1.0, ticks));
	const double steps = double(max_physics_steps_per_frame) * speed_multiplier;
	effective_max_physics_steps_per_frame =
			Math::float_to_int<int32_t>(std::max(double(max_physics_steps_per_frame), steps));
}

void Engine::begin_iteration(uint64_t p_ticks_usec, double p_process_step, double p_interpolation_fraction) {
	frame_ticks.store(p_ticks_usec, std::memory_order_relaxed);
	process_step = p_process_step;
	physics_interpolation_fraction = p_interpolation_fraction;
}

void Engine::begin_physics_frame() {
	in_physics_frame = true;
	physics_frames.fetch_add(1, std::memory_order_relaxed);
}

void Engine::print_header(const String &p_string) const {
	if (print_header_enabled) {
		print_text_line(p_string);
	}
}

void Engine::print_header_rich(const String &p_string) const {
	if (print_header_enabled) {
		print_rich_text_line(p_string);
	}
}

void Engine::set_print_to_stdout(bool p_enabled) {
	if (p_enabled) {
		print_to_stdout_enabled.set();
	} else {
		print_to_stdout_enabled.clear();
	}
}

bool Engine::is_printing_to_stdout() const {
	return print_to_stdout_enabled.is_set();
}

void Engine::set_print_error_messages(bool p_enabled) {
	if (p_enabled) {
		print_error_messages_enabled.set();
	} else {
		print_error_messages_enabled.clear();
	}
}

bool Engine::is_printing_error_messages() const {
	return print_error_messages_enabled.is_set();
}

void Engine::add_singleton(const Singleton &p_singleton) {
	FAIL_COND_MSG(singleton_ptrs.has(p_singleton.name),
			vformat("Can't register singleton '%s' because it already exists.", p_singleton.name));
	singletons.push_back(p_singleton);
	singleton_ptrs[p_singleton.name] = p_singleton.object;
}

Object *Engine::get_singleton_object(const StringName &p_name) const {
	Object *const *E = singleton_ptrs.getptr(p_name);
	FAIL_COND_V_MSG(!E, nullptr, vformat("Failed to retrieve non-existent singleton '%s'.", p_name));
	return *E;
}

bool Engine::has_singleton(const StringName &p_name) const {
	return singleton_ptrs.has(p_name);
}

bool Engine::is_singleton_user_created(const StringName &p_name) const {
	FAIL_COND_V(!singleton_ptrs.has(p_name), false);
	for (const List<Singleton>::Element *E = singletons.front(); E != nullptr; E = E->next()) {
		if (E->get().name == p_name && E->get().user_created) {
			return true;
		}
	}
	return false;
}

bool Engine::is_singleton_editor_only(const StringName &p_name) const {
	FAIL_COND_V(!singleton_ptrs.has(p_name), false);
	for (const List<Singleton>::Element *E = singletons.front(); E != nullptr; E = E->next()) {
		if (E->get().name == p_name && E->get().editor_only) {
			return true;
		}
	}
	return false;
}

void Engine::remove_singleton(const StringName &p_name) {
	FAIL_COND(!singleton_ptrs.has(p_name));
	for (List<Singleton>::Element *E = singletons.front(); E != nullptr; E = E->next()) {
		if (E->get().name == p_name) {
			// The map first: the caller's name may be the record's own.
			singleton_ptrs.erase(p_name);
			singletons.erase(E);
			return;
		}
	}
}

void Engine::get_singletons(List<Singleton> *p_singletons) const {
	for (const List<Singleton>::Element *E = singletons.front(); E != nullptr; E = E->next()) {
		p_singletons->push_back(E->get());
	}
}
