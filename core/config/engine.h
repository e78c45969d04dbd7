#pragma once

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <atomic>
#include <cstdint>

class Array;
class Dictionary;
class Object;
template <class T>
class TypedArray;

// The engine's run-time state, one object per process reached through get_singleton: the physics
// tick rate and step limit, the time scale, frame pacing, the frame counters the main loop advances,
// the flags start-up derives from settings and the command line, the registry of named singletons
// that scripts and extensions reach by name, and the build's version, credits and licence data. It is
// a plain class: scripts see it only through the wrapper registered as "Engine".
//
// The three effective timing values are derived from their inputs and always agree with them; the
// main loop reads the effective ones. The main thread writes everything; other threads (the rendering
// device reads the frames drawn) read the counters, which are therefore relaxed atomics.
class Engine {
public:
	// One named entry of the singleton registry. The registry records the pointer only: it never
	// owns, frees or counts references of the object.
	struct Singleton {
		StringName name; // The global name scripts and extensions use.
		Object *object = nullptr; // Not owned.
		StringName class_name; // Optional; most entries leave it empty.
		bool user_created = false; // Added by a script through the script-facing registration.
		bool editor_only = false; // Never set here: there is no editor.

		Singleton(const StringName &p_name = StringName(), Object *p_object = nullptr,
				const StringName &p_class_name = StringName());
	};

private:
	static inline Engine *singleton = nullptr;

	std::atomic<uint64_t> frames_drawn{ 0 }; // Frames the rendering server drew.
	uint32_t frame_delay = 0; // Milliseconds slept after every frame, to simulate load.
	std::atomic<uint64_t> frame_ticks{ 0 }; // OS ticks (microseconds) at the start of this iteration.
	double process_step = 0.0; // Process delta of this iteration, in seconds.
	int32_t physics_ticks_per_second = 60;
	int32_t effective_physics_ticks_per_second = 60;
	double physics_jitter_fix = 0.5; // Handed to the main-loop timer; never negative.
	double frames_per_second = 1.0; // Iterations counted over the last whole second.
	int32_t max_fps = 0; // 0: no cap.
	int32_t audio_output_latency = 0; // Milliseconds; 1 or more once set.
	double effective_time_scale = 1.0;
	double time_scale = 1.0;
	double speed_multiplier = 1.0; // Scales the tick rate, the step limit and the time scale together.
	std::atomic<uint64_t> physics_frames{ 0 };
	int32_t max_physics_steps_per_frame = 8;
	int32_t effective_max_physics_steps_per_frame = 8;
	double physics_interpolation_fraction = 0.0; // Part of a physics tick elapsed since the last one.
	bool abort_on_gpu_errors = false;
	bool use_validation_layers = false;
	bool generate_spirv_debug_info = false;
	bool extra_gpu_memory_tracking = false;
	int32_t gpu_index = -1; // -1: the driver chooses.
	std::atomic<uint64_t> process_frames{ 0 };
	bool in_physics_frame = false;

	List<Singleton> singletons; // Registration order.
	HashMap<StringName, Object *> singleton_ptrs; // Holds a name exactly when `singletons` does.

	bool embedded_in_editor = false; // The game window sits inside a host window.
	bool print_header_enabled = true;
	String write_movie_path; // Empty: no movie is written.
	String shader_cache_path; // Empty: the renderer's own folder.
	bool freeze_time_scale = false; // While set, the time scale reads as 0.

public:
	static Engine *get_singleton() { return singleton; }

	Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;

	// Values below 1 are reported and change nothing.
	virtual void set_physics_ticks_per_second(int32_t p_ips);
	virtual int32_t get_physics_ticks_per_second() const { return physics_ticks_per_second; }
	virtual int32_t get_effective_physics_ticks_per_second() const { return effective_physics_ticks_per_second; }
	// Values below 1 are reported and change nothing.
	virtual void set_max_physics_steps_per_frame(int32_t p_max_physics_steps);
	virtual int32_t get_max_physics_steps_per_frame() const { return max_physics_steps_per_frame; }
	virtual int32_t get_effective_max_physics_steps_per_frame() const {
		return effective_max_physics_steps_per_frame;
	}
	// Values below 1 store 0 (no cap).
	virtual void set_max_fps(int32_t p_fps);
	virtual int32_t get_max_fps() const { return max_fps; }
	// Values below 1 store 1.
	virtual void set_audio_output_latency(int32_t p_msec);
	virtual int32_t get_audio_output_latency() const { return audio_output_latency; }
	virtual double get_frames_per_second() const { return frames_per_second; }
	virtual ~Engine();

	// Negative values store 0.
	void set_physics_jitter_fix(double p_threshold);
	double get_physics_jitter_fix() const { return physics_jitter_fix; }
	void set_time_scale(double p_scale);
	// 0.0 while the time scale is frozen.
	double get_time_scale() const;
	double get_effective_time_scale() const;
	void set_speed_multiplier(double p_multiplier);
	double get_speed_multiplier() const { return speed_multiplier; }
	// The scene tree freezes time while it is suspended.
	void set_freeze_time_scale(bool p_frozen) { freeze_time_scale = p_frozen; }
	// Rewrites the three effective values from their inputs. The tick rate follows the multiplier
	// down to one tick per second; the step limit never drops below the configured one.
	void recompute_scaled_timing();

	void set_frame_delay(uint32_t p_msec) { frame_delay = p_msec; }
	uint32_t get_frame_delay() const { return frame_delay; }

	// Counters and per-frame timing, written by the main loop.
	uint64_t get_frames_drawn() const { return frames_drawn.load(std::memory_order_relaxed); }
	void increment_frames_drawn() { frames_drawn.fetch_add(1, std::memory_order_relaxed); }
	uint64_t get_physics_frames() const { return physics_frames.load(std::memory_order_relaxed); }
	uint64_t get_process_frames() const { return process_frames.load(std::memory_order_relaxed); }
	uint64_t get_frame_ticks() const { return frame_ticks.load(std::memory_order_relaxed); }
	double get_process_step() const { return process_step; }
	double get_physics_interpolation_fraction() const { return physics_interpolation_fraction; }
	bool is_in_physics_frame() const { return in_physics_frame; }
	// The start of an iteration: the OS tick count, then the main-loop timer's step and fraction.
	void begin_iteration(uint64_t p_ticks_usec, double p_process_step, double p_interpolation_fraction);
	// Around each physics tick: the count grows as the tick begins.
	void begin_physics_frame();
	void end_physics_frame() { in_physics_frame = false; }
	// After processing and drawing.
	void increment_process_frames() { process_frames.fetch_add(1, std::memory_order_relaxed); }
	// Once a whole second has been counted.
	void set_frames_per_second(double p_fps) { frames_per_second = p_fps; }

	// Always false: there is no editor.
	bool is_editor_hint() const { return false; }
	void set_embedded_in_editor(bool p_enabled) { embedded_in_editor = p_enabled; }
	bool is_embedded_in_editor() const { return embedded_in_editor; }

	// Header lines (the start-up banner, the graphics API and device lines) print only while this is on.
	void set_print_header(bool p_enabled) { print_header_enabled = p_enabled; }
	bool is_printing_header() const { return print_header_enabled; }
	void print_header(const String &p_string) const;
	// The same, with the colour and style tags turned into terminal escapes.
	void print_header_rich(const String &p_string) const;
	// The core printing switches: normal output and error messages.
	void set_print_to_stdout(bool p_enabled);
	bool is_printing_to_stdout() const;
	void set_print_error_messages(bool p_enabled);
	bool is_printing_error_messages() const;

	// Graphics-driver switches from the command line.
	bool is_abort_on_gpu_errors_enabled() const { return abort_on_gpu_errors; }
	void set_use_validation_layers(bool p_enabled) { use_validation_layers = p_enabled; }
	bool is_validation_layers_enabled() const { return use_validation_layers; }
	void set_generate_spirv_debug_info(bool p_enabled) { generate_spirv_debug_info = p_enabled; }
	bool is_generate_spirv_debug_info_enabled() const { return generate_spirv_debug_info; }
	bool is_extra_gpu_memory_tracking_enabled() const { return extra_gpu_memory_tracking; }
	void set_gpu_index(int32_t p_index) { gpu_index = p_index; }
	int32_t get_gpu_index() const { return gpu_index; }

	void set_write_movie_path(const String &p_path) { write_movie_path = p_path; }
	String get_write_movie_path() const { return write_movie_path; }
	void set_shader_cache_path(const String &p_path) { shader_cache_path = p_path; }
	String get_shader_cache_path() const { return shader_cache_path; }

	// The named singletons. The first registration of a name wins; later ones are refused with a report.
	void add_singleton(const Singleton &p_singleton);
	// Null, with a report, when the name is not registered.
	Object *get_singleton_object(const StringName &p_name) const;
	// Never reports.
	bool has_singleton(const StringName &p_name) const;
	// False, with a report, when the name is not registered.
	bool is_singleton_user_created(const StringName &p_name) const;
	bool is_singleton_editor_only(const StringName &p_name) const;
	// Forgets the entry; the object itself is left alone.
	void remove_singleton(const StringName &p_name);
	// Appends a copy of every entry, in registration order.
	void get_singletons(List<Singleton> *p_singletons) const;

	// The build's version, credits and licences, as new containers on every call.
	Dictionary get_version_info() const;
	// "lead_developers", "project_managers", "founders", "developers": arrays of names.
	Dictionary get_author_info() const;
	// "patrons", the sponsor tiers and the member tiers: arrays of names.
	Dictionary get_donor_info() const;
	// One dictionary per component, the engine first: "name" and "parts", each part with "files",
	// "copyright" and "license".
	TypedArray<Dictionary> get_copyright_info() const;
	// Licence identifier to full text.
	Dictionary get_license_info() const;
	String get_license_text() const;

	// The architecture extension libraries are picked for.
	String get_architecture_name() const { return String("x86_64"); }
};
