#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/debugger/engine_debugger.h"
#include "core/input/input_map.h"
#include "core/io/pack_registry.h"
#include "core/io/zip_archive.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/thread_node_access.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/atomic_flag.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/os/time.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/translation_server.h"
#include "core/variant/variant_type_tables.h"
#include "core/version.h"
#include "main/main_state.h"
#include "main/performance.h"
#include "servers/audio/audio_driver.h"
#include "servers/audio/audio_driver_manager.h"
#include "servers/display/display_server.h"
#include "servers/xr/xr_server.h"

#include <algorithm>

namespace main_state {

Engine *engine = nullptr;
InputMap *input_map = nullptr;
ProjectSettings *project_settings = nullptr;
TranslationServer *translation_server = nullptr;
Performance *performance = nullptr;
PackRegistry *packed_data = nullptr;
ZipArchive *zip_packed_data = nullptr;
MessageQueue *message_queue = nullptr;

bool show_help = false;
int32_t audio_output_latency = 0;
bool init_fullscreen = false;
bool init_maximized = false;
bool init_windowed = false;
bool init_always_on_top = false;
bool single_window = false;
int32_t accessibility_mode = 0;
bool accessibility_mode_set = false;
bool custom_resolution_set = false;
bool custom_screen_set = false;
Vector2 custom_window_position;
bool custom_window_position_set = false;
bool profiling_enabled = false;
int64_t quit_after = 0;
int32_t frame_delay = 0;
int64_t editor_pid = 0;
bool disable_render_loop = false;
bool disable_vsync = false;
bool print_fps = false;
bool print_gpu_profile = false;
int64_t window_id = 0;
String display_driver;
String tablet_driver;
String text_driver;
String accessibility_driver;
String locale;
String log_file;

int32_t window_width = 1152;
int32_t window_height = 648;
int32_t init_screen = -2;
int32_t max_fps = -1;
int32_t fixed_fps = -1;
int32_t audio_driver_index = -1;
int32_t vsync_mode = 1;

int32_t window_mode = 0;
uint32_t window_flags = 0;
int32_t window_orientation = 0;

String audio_driver;
String rendering_driver;
String rendering_method;
String debug_uri;
Vector<String> breakpoints;
bool skip_breakpoints = false;
bool ignore_error_breaks = false;
bool quiet_stdout = false;
int32_t separate_thread_render = -1;
bool delta_smoothing_override = false;
List<String> main_args;
List<String> user_args;

const String headless_display_driver_name = "headless";
const String embedded_display_driver_name = "embedded";
const String dummy_audio_driver_name = "Dummy";

} // namespace main_state

using namespace main_state;

namespace {

// The project's web address, shown in the engine header.
constexpr const char *MAIN_PROJECT_ADDRESS = "https://orvelengine.org";
// Options are padded to this width in the help text.
constexpr int64_t MAIN_HELP_OPTION_WIDTH = 32;
// The availability marker of this build: release export template.
constexpr int32_t MAIN_AVAILABLE_RELEASE = 2;

const char *const MAIN_PATH_OVERRIDE_HINT =
		" was specified on the command line, but this Orvel binary was compiled without support for path "
		"overrides. Aborting.\nTo be able to use it, use the `disable_path_overrides=no` SCons option when "
		"compiling Orvel.\n";
const char *const MAIN_DEBUG_ONLY_HINT =
		" was specified on the command line, but this Orvel binary was compiled without debug. Aborting.\nTo be "
		"able to use it, use the `target=template_debug` SCons option when compiling Orvel.\n";

NarrowString main_utf8(const String &p_text) {
	return p_text.to_utf8_bytes();
}

void main_print(const String &p_text) {
	OS::get_singleton()->print("%s", main_utf8(p_text).get_data());
}

Vector<String> main_audio_driver_names() {
	Vector<String> names;
	for (int i = 0; i < AudioDriverManager::get_driver_count(); i++) {
		names.push_back(String(AudioDriverManager::get_driver(i)->get_name()));
	}
	return names;
}

Vector<String> main_display_driver_names() {
	Vector<String> names;
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		names.push_back(String(DisplayServer::get_create_function_name(i)));
	}
	return names;
}

// 'a', 'b' and 'c'.
String main_join_names(const Vector<String> &p_names) {
	String text;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			text += i == p_names.size() - 1 ? " and " : ", ";
		}
		text += "'" + p_names[i] + "'";
	}
	return text;
}

// "a", "b", "c"
String main_quote_names(const Vector<String> &p_names) {
	String text;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += "\"" + p_names[i] + "\"";
	}
	return text;
}

// Stand-ins for the core's registration steps, until the core registration exists. Each is named
// for the step it holds the place of; the classes stage one makes register themselves here.
WorkerThreadPool *main_worker_pool = nullptr;

void register_core_types() {
	StringName::setup();
	register_variant_type_tables();
	if (WorkerThreadPool::get_singleton() == nullptr) {
		main_worker_pool = memnew(WorkerThreadPool(true));
	}
}
void unregister_core_types() {
	if (main_worker_pool != nullptr) {
		memdelete(main_worker_pool);
		main_worker_pool = nullptr;
	}
	unregister_variant_type_tables();
	ClassDB::cleanup();
	StringName::teardown();
}
void register_core_driver_types() {}
void unregister_core_driver_types() {}
void register_core_settings() {}
void register_early_core_singletons() {}
void register_core_extensions() {}
void unregister_core_extensions() {}

void main_define_setting(const String &p_name, const Variant &p_default, bool p_restart) {
	if (!project_settings->has_setting(p_name)) {
		project_settings->set_setting(p_name, p_default);
	}
	project_settings->set_initial_value(p_name, p_default);
	project_settings->set_restart_if_changed(p_name, p_restart);
}

Variant main_setting(const String &p_name, const Variant &p_default) {
	return project_settings->has_setting(p_name) ? project_settings->get_setting_with_override(p_name) : p_default;
}

void main_print_help_title(const char *p_title) {
	OS::get_singleton()->print("\n\033[1;93m%s:\033[0m\n", p_title);
}

void main_print_help_notice(const char *p_notice) {
	OS::get_singleton()->print("\033[90m%s\033[0m\n", p_notice);
}

String main_format_help_option(const char *p_option) {
	String option(p_option);
	while (option.length() < MAIN_HELP_OPTION_WIDTH) {
		option += " ";
	}
	return option.replace("[", "\033[96m[").replace("]", "]\033[0m").replace("<", "\033[95m<").replace(">", ">\033[0m");
}

const char *main_availability_marker(int32_t p_availability) {
	static const char *const markers[] = { "\033[1;91mE", "\033[1;94mD", "\033[1;92mR", "\033[1;93mX", " " };
	return p_availability >= 0 && p_availability < 5 ? markers[p_availability] : "";
}

void main_print_help_option(const char *p_option, const String &p_description,
		int32_t p_availability = MAIN_AVAILABLE_RELEASE) {
	OS *os = OS::get_singleton();
	if (p_option[0] != '\0') {
		os->print("  \033[92m%s  %s\033[0m  %s", main_utf8(main_format_help_option(p_option)).get_data(),
				main_availability_marker(p_availability), main_utf8(p_description).get_data());
	} else {
		os->print("  \033[92m%s   \033[0m  \033[90m%s", main_utf8(main_format_help_option("")).get_data(),
				main_utf8(p_description).get_data());
	}
}

String main_display_driver_help_list() {
	String text;
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += "\"" + String(DisplayServer::get_create_function_name(i)) + "\" (" +
				main_quote_names(DisplayServer::get_create_function_rendering_drivers(i)) + ")";
	}
	return text;
}

// What the command line asks of the OS layer; Main hands it over after the loop.
bool os_verbose_requested = false;
bool os_debug_requested = false;
bool os_movie_requested = false;

// What one pass of the argument loop decided.
enum MainArgumentOutcome {
	MAIN_ARGUMENT_NEXT,
	MAIN_ARGUMENT_HELP,
	MAIN_ARGUMENT_INVALID,
};

void main_refuse(const String &p_message) {
	report_error("setup", __FILE__, __LINE__, main_utf8(p_message).get_data());
}

// The options that take a value, with their messages for a missing one.
const char *main_missing_value_message(const String &p_option) {
	static const struct {
		const char *option;
		const char *message;
	} table[] = {
		{ "--quit-after", "Missing number of iterations, aborting.\n" },
		{ "-l", "Missing language argument, aborting.\n" },
		{ "--language", "Missing language argument, aborting.\n" },
		{ "--render-thread", "Missing render thread mode argument, aborting.\n" },
		{ "--audio-driver", "Missing audio driver argument, aborting.\n" },
		{ "--display-driver", "Missing display driver argument, aborting.\n" },
		{ "--audio-output-latency", "Missing audio output latency argument, aborting.\n" },
		{ "--rendering-method", "Missing renderer name argument, aborting.\n" },
		{ "--rendering-driver", "Missing rendering driver argument, aborting.\n" },
		{ "--gpu-index", "Missing GPU index argument, aborting.\n" },
		{ "--text-driver", "Missing text driver argument, aborting.\n" },
		{ "--tablet-driver", "Missing tablet driver argument, aborting.\n" },
		{ "--log-file", "Missing log file path argument, aborting.\n" },
		{ "--write-movie", "Missing write-movie argument, aborting.\n" },
		{ "--resolution", "Missing resolution argument, aborting.\n" },
		{ "--position", "Missing position argument, aborting.\n" },
		{ "--screen", "Missing screen argument, aborting.\n" },
		{ "--xr-mode", "Missing --xr-mode argument, aborting.\n" },
		{ "--wid", "Missing <window_id> argument for --wid <window_id>.\n" },
		{ "--accessibility", "Missing accessibility mode argument, aborting.\n" },
		{ "--accessibility-driver", "Missing accessibility driver argument, aborting.\n" },
		{ "-b", "Missing list of breakpoints, aborting.\n" },
		{ "--breakpoints", "Missing list of breakpoints, aborting.\n" },
		{ "--max-fps", "Missing maximum FPS argument, aborting.\n" },
		{ "--frame-delay", "Missing frame delay argument, aborting.\n" },
		{ "--time-scale", "Missing time scale argument, aborting.\n" },
		{ "--fixed-fps", "Missing fixed-fps argument, aborting.\n" },
		{ "--delta-smoothing", "Missing delta-smoothing argument, aborting.\n" },
		{ "--editor-pid", "Missing editor PID argument, aborting.\n" },
		{ "--benchmark-file", "Missing <path> argument for --benchmark-file <path>.\n" },
	};
	for (const auto &entry : table) {
		if (p_option == entry.option) {
			return entry.message;
		}
	}
	return nullptr;
}

// Options that take no value; true when the option was one of them.
bool main_apply_flag(const String &p_option, OS *p_os) {
	if (p_option == "-v" || p_option == "--verbose") {
		os_verbose_requested = true;
	} else if (p_option == "-q" || p_option == "--quiet") {
		quiet_stdout = true;
	} else if (p_option == "--no-header") {
		Engine::get_singleton()->set_print_header(false);
	} else if (p_option == "--quit") {
		quit_after = 1;
	} else if (p_option == "--headless") {
		audio_driver = dummy_audio_driver_name;
		display_driver = headless_display_driver_name;
	} else if (p_option == "-f" || p_option == "--fullscreen") {
		init_fullscreen = true;
		window_mode = 3;
	} else if (p_option == "-m" || p_option == "--maximized") {
		init_maximized = true;
		window_mode = 2;
	} else if (p_option == "-w" || p_option == "--windowed") {
		init_windowed = true;
	} else if (p_option == "-t" || p_option == "--always-on-top") {
		init_always_on_top = true;
	} else if (p_option == "--single-window") {
		single_window = true;
	} else if (p_option == "-d" || p_option == "--debug") {
		debug_uri = "local://";
		os_debug_requested = true;
	} else if (p_option == "--ignore-error-breaks") {
		ignore_error_breaks = true;
	} else if (p_option == "--skip-breakpoints") {
		skip_breakpoints = true;
	} else if (p_option == "--profiling") {
		profiling_enabled = true;
	} else if (p_option == "--gpu-profile") {
		print_gpu_profile = true;
	} else if (p_option == "--gpu-validation") {
		Engine::get_singleton()->set_use_validation_layers(true);
	} else if (p_option == "--generate-spirv-debug-info") {
		Engine::get_singleton()->set_generate_spirv_debug_info(true);
	} else if (p_option == "--disable-vsync") {
		disable_vsync = true;
	} else if (p_option == "--disable-render-loop") {
		disable_render_loop = true;
	} else if (p_option == "--disable-crash-handler") {
		p_os->disable_crash_handler();
	} else if (p_option == "--print-fps") {
		print_fps = true;
	} else if (p_option == "--benchmark") {
		p_os->set_benchmarking(true);
	} else {
		return false;
	}
	return true;
}

int32_t main_to_int32(const String &p_text) {
	const int64_t value = p_text.to_int();
	return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : int32_t(value));
}

MainArgumentOutcome main_parse_resolution(const String &p_value) {
	const int64_t x = p_value.find("x");
	if (x < 0) {
		main_print("Invalid resolution '" + p_value + "', it should be e.g. '1280x720'.\n");
		return MAIN_ARGUMENT_INVALID;
	}
	const int64_t second_x = p_value.find("x", x + 1);
	const int32_t width = main_to_int32(p_value.substr(0, x));
	const int32_t height = main_to_int32(p_value.substr(x + 1, second_x < 0 ? -1 : second_x - x - 1));
	if (width <= 0 || height <= 0) {
		main_print("Invalid resolution '" + p_value + "', width and height must be above 0.\n");
		return MAIN_ARGUMENT_INVALID;
	}
	window_width = width;
	window_height = height;
	custom_resolution_set = true;
	return MAIN_ARGUMENT_NEXT;
}

MainArgumentOutcome main_parse_position(const String &p_value) {
	const int64_t comma = p_value.find(",");
	if (comma < 0) {
		main_print("Invalid position '" + p_value + "', it should be e.g. '80,128'.\n");
		return MAIN_ARGUMENT_INVALID;
	}
	const int64_t second_comma = p_value.find(",", comma + 1);
	const int32_t x = main_to_int32(p_value.substr(0, comma));
	const int32_t y = main_to_int32(p_value.substr(comma + 1, second_comma < 0 ? -1 : second_comma - comma - 1));
	custom_window_position = Vector2(float(x), float(y));
	custom_window_position_set = true;
	return MAIN_ARGUMENT_NEXT;
}

MainArgumentOutcome main_parse_render_thread(const String &p_value) {
	if (p_value == "safe") {
		separate_thread_render = 0;
	} else if (p_value == "unsafe") {
		OS::get_singleton()->print("The --render-thread unsafe option is unsupported in Orvel 4 and will be removed.\n");
		separate_thread_render = 0;
	} else if (p_value == "separate") {
		separate_thread_render = 1;
	} else {
		OS::get_singleton()->print("Unknown render thread mode, aborting.\nValid options are 'unsafe', 'safe' and 'separate'.\n");
		return MAIN_ARGUMENT_INVALID;
	}
	return MAIN_ARGUMENT_NEXT;
}

MainArgumentOutcome main_parse_xr_mode(const String &p_value) {
	const String mode = p_value.to_lower();
	if (mode == "default") {
		XRServer::set_xr_mode(XRServer::XRMODE_DEFAULT);
	} else if (mode == "off") {
		XRServer::set_xr_mode(XRServer::XRMODE_OFF);
	} else if (mode == "on") {
		XRServer::set_xr_mode(XRServer::XRMODE_ON);
	} else {
		main_print("Unknown --xr-mode argument \"" + mode + "\", aborting.\n");
		return MAIN_ARGUMENT_INVALID;
	}
	return MAIN_ARGUMENT_NEXT;
}

bool main_names_contain(const Vector<String> &p_names, const String &p_name) {
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (p_names[i] == p_name) {
			return true;
		}
	}
	return false;
}

MainArgumentOutcome main_parse_driver(const String &p_kind, const String &p_value, const Vector<String> &p_names,
		String &r_driver) {
	if (!main_names_contain(p_names, p_value)) {
		main_print("Unknown " + p_kind + " driver '" + p_value + "', aborting.\nValid options are " +
				main_join_names(p_names) + ".\n");
		return MAIN_ARGUMENT_INVALID;
	}
	r_driver = p_value;
	return MAIN_ARGUMENT_NEXT;
}

// Options that take a value; the caller has made sure there is one.
MainArgumentOutcome main_apply_valued(const String &p_option, const String &p_value, OS *p_os) {
	if (p_option == "--quit-after") {
		quit_after = p_value.to_int();
	} else if (p_option == "-l" || p_option == "--language") {
		locale = p_value;
	} else if (p_option == "--render-thread") {
		return main_parse_render_thread(p_value);
	} else if (p_option == "--audio-driver") {
		return main_parse_driver("audio", p_value, main_audio_driver_names(), audio_driver);
	} else if (p_option == "--display-driver") {
		return main_parse_driver("display", p_value, main_display_driver_names(), display_driver);
	} else if (p_option == "--audio-output-latency") {
		audio_output_latency = main_to_int32(p_value);
	} else if (p_option == "--rendering-method") {
		rendering_method = p_value;
	} else if (p_option == "--rendering-driver") {
		rendering_driver = p_value;
	} else if (p_option == "--gpu-index") {
		Engine::get_singleton()->set_gpu_index(main_to_int32(p_value));
	} else if (p_option == "--text-driver") {
		text_driver = p_value;
	} else if (p_option == "--tablet-driver") {
		tablet_driver = p_value;
	} else if (p_option == "--log-file") {
		log_file = p_value;
	} else if (p_option == "--write-movie") {
		Engine::get_singleton()->set_write_movie_path(p_value);
		if (fixed_fps == -1) {
			fixed_fps = 60;
		}
		os_movie_requested = true;
	} else if (p_option == "--resolution") {
		return main_parse_resolution(p_value);
	} else if (p_option == "--position") {
		return main_parse_position(p_value);
	} else if (p_option == "--screen") {
		init_screen = main_to_int32(p_value);
		custom_screen_set = true;
	} else if (p_option == "--xr-mode") {
		return main_parse_xr_mode(p_value);
	} else if (p_option == "--wid") {
		window_id = p_value.to_int();
		if (window_id == 0) {
			p_os->print("<window_id> argument for --wid <window_id> must be different then 0.\n");
			return MAIN_ARGUMENT_INVALID;
		}
		Engine::get_singleton()->set_embedded_in_editor(true);
	} else if (p_option == "--accessibility") {
		static const char *const modes[] = { "auto", "always", "disabled" };
		for (int32_t i = 0; i < 3; i++) {
			if (p_value == modes[i]) {
				accessibility_mode = i;
				accessibility_mode_set = true;
				return MAIN_ARGUMENT_NEXT;
			}
		}
		p_os->print("Accessibility mode argument not recognized, aborting.\n");
		return MAIN_ARGUMENT_INVALID;
	} else if (p_option == "--accessibility-driver") {
		accessibility_driver = p_value;
	} else if (p_option == "-b" || p_option == "--breakpoints") {
		breakpoints.append_array(p_value.split(",", true));
	} else if (p_option == "--max-fps") {
		max_fps = main_to_int32(p_value);
	} else if (p_option == "--frame-delay") {
		// A negative delay would reach the engine's unsigned delay as a huge one.
		frame_delay = std::max(0, main_to_int32(p_value));
	} else if (p_option == "--time-scale") {
		Engine::get_singleton()->set_time_scale(p_value.to_float());
	} else if (p_option == "--fixed-fps") {
		// Below 1 the frame timer would divide by zero: no fixed rate then.
		const int32_t fps = main_to_int32(p_value);
		fixed_fps = fps < 1 ? -1 : fps;
	} else if (p_option == "--delta-smoothing") {
		if (p_value != "enable" && p_value != "disable") {
			p_os->print("Delta-smoothing argument not recognized, aborting.\n");
			return MAIN_ARGUMENT_INVALID;
		}
		p_os->set_delta_smoothing(p_value == "enable");
		delta_smoothing_override = true;
	} else if (p_option == "--editor-pid") {
		editor_pid = p_value.to_int();
	} else if (p_option == "--benchmark-file") {
		p_os->set_benchmarking(true);
		p_os->set_benchmark_file(p_value);
	}
	return MAIN_ARGUMENT_NEXT;
}

// Options this build refuses: the project and its packs are never named on the command line, and a
// release build has no remote debugging.
bool main_refuse_option(const String &p_option) {
	if (p_option == "--remote-fs" || p_option == "--remote-fs-password" || p_option == "--remote-debug") {
		main_refuse("`" + p_option + "`" + MAIN_DEBUG_ONLY_HINT);
	} else if (p_option == "--path" || p_option == "--main-pack") {
		main_refuse("`" + p_option + "`" + MAIN_PATH_OVERRIDE_HINT);
	} else if (p_option.ends_with("project.orvel")) {
		main_refuse(String("`project.orvel` path") + MAIN_PATH_OVERRIDE_HINT);
	} else if (p_option == "--embedded") {
		OS::get_singleton()->print("--embedded is only supported on macOS, aborting.\n");
	} else {
		return false;
	}
	return true;
}

void main_free_argument_lists() {
	main_args.clear();
	user_args.clear();
}

// Step 17's settings checks, display, audio and XR choices come with the settings start-up reads;
// until then only what the command line already decided is applied.
void main_apply_startup_settings_stand_in() {
	// Stand-in: the project's window mode always replaces the command line's; the command line's
	// choice survives in the init_* flags.
	window_mode = int32_t(main_setting("display/window/size/mode", 0).operator int64_t());
	vsync_mode = int32_t(main_setting("display/window/vsync/vsync_mode", 1).operator int64_t());
	if (disable_vsync) {
		vsync_mode = 0;
	}
	if (quiet_stdout) {
		OS::get_singleton()->set_stdout_enabled(false);
	}
	if (OS::get_singleton()->has_feature("dedicated_server")) {
		audio_driver = dummy_audio_driver_name;
		display_driver = headless_display_driver_name;
	}
}

} // namespace

// Ends stage one early: everything it created goes, in the reverse of its making.
Error Main::setup_failed(Error p_error, const char *p_execpath) {
	text_driver = String();
	display_driver = String();
	audio_driver = String();
	tablet_driver = String();
	if (engine != nullptr) {
		engine->set_write_movie_path(String());
	}
	main_free_argument_lists();

	if (show_help) {
		print_help(p_execpath);
	}

	EngineDebugger::deinitialize();

	if (performance != nullptr) {
		memdelete(performance);
		performance = nullptr;
	}
	if (input_map != nullptr) {
		memdelete(input_map);
		input_map = nullptr;
	}
	if (translation_server != nullptr) {
		memdelete(translation_server);
		translation_server = nullptr;
	}
	if (project_settings != nullptr) {
		memdelete(project_settings);
		project_settings = nullptr;
	}
	if (packed_data != nullptr) {
		memdelete(packed_data);
		packed_data = nullptr;
		zip_packed_data = nullptr;
	}

	unregister_core_driver_types();
	unregister_core_extensions();
	if (engine != nullptr) {
		memdelete(engine);
		engine = nullptr;
	}
	unregister_core_types();

	OS *os = OS::get_singleton();
	os->cmdline_args.clear();
	os->cmdline_user_args.clear();
	if (message_queue != nullptr) {
		memdelete(message_queue);
		message_queue = nullptr;
	}

	os->benchmark_end_measure("Startup", "Main::Setup");
	os->finalize_core();
	locale = String();
	Thread::release_main_thread();
	return p_error;
}

String Main::get_full_version_string() {
	return get_full_version_text();
}

void Main::print_engine_header(bool p_rich) {
	Engine *current = Engine::get_singleton();
	if (current == nullptr) {
		return;
	}
	String header = p_rich ? "\033[38;5;39mOrvel Engine\033[0m v" : "Orvel Engine v";
	header += get_full_version_string();
	if (ORVEL_VERSION_TIMESTAMP != 0 && Time::get_singleton() != nullptr) {
		header += " (" + Time::get_singleton()->get_datetime_string_from_unix_time(int64_t(ORVEL_VERSION_TIMESTAMP), true) +
				" UTC)";
	}
	header += p_rich ? " - \033[4m" : " - ";
	header += MAIN_PROJECT_ADDRESS;
	if (p_rich) {
		current->print_header_rich(header);
	} else {
		current->print_header(header);
	}
}

void Main::print_help(const char *p_execpath) {
	OS *os = OS::get_singleton();
	print_engine_header(true);
	main_print_help_notice("Orvel runs the project it finds beside its executable.");
	main_print_help_notice("Arguments after \"--\" or \"++\" are handed to the project untouched.");
	main_print_help_title("Usage");
	os->print("  %s \033[96m[options] [path to \"project.orvel\" file]\033[0m\n", p_execpath);
	main_print_help_title("Option legend (this build = release export template)");
	os->print("  \033[1;92mR\033[0m  Available in editor builds, debug export templates and release export templates.\n");

	main_print_help_title("General options");
	main_print_help_option("-h, --help", "Display this help message.\n");
	main_print_help_option("--version", "Display the version string.\n");
	main_print_help_option("-v, --verbose", "Use verbose stdout mode.\n");
	main_print_help_option("--quiet", "Quiet mode, silences stdout messages. Errors are still displayed.\n");
	main_print_help_option("--no-header", "Do not print engine version and rendering driver/method header on startup.\n");

	main_print_help_title("Run options");
	main_print_help_option("--, ++", "Separator for user-provided arguments. Following arguments are not used by the engine, but can be read from `OS.get_cmdline_user_args()`.\n");
	main_print_help_option("--quit", "Quit after the first iteration.\n");
	main_print_help_option("--quit-after <int>", "Quit after the given number of iterations. Set to 0 to disable.\n");
	main_print_help_option("-l, --language <locale>", "Use a specific locale (<locale> being a two-letter code).\n");
	main_print_help_option("--render-thread <mode>", "Render thread mode (\"unsafe\" [deprecated], \"safe\", \"separate\").\n");
	main_print_help_option("--audio-driver <driver>", "Audio driver [" + main_quote_names(main_audio_driver_names()) + "].\n");
	main_print_help_option("--display-driver <driver>", "Display driver (and rendering driver) [" + main_display_driver_help_list() + "].\n");
	main_print_help_option("--audio-output-latency <ms>", "Override audio output latency in milliseconds (default is 15 ms).\n");
	main_print_help_option("", "Lower values make sound playback more reactive but increase CPU usage, and may result in audio cracking if the CPU can't keep up.\n");
	main_print_help_option("--rendering-method <renderer>", "Renderer name. Requires driver support.\n");
	main_print_help_option("--rendering-driver <driver>", "Rendering driver (depends on display driver).\n");
	main_print_help_option("--gpu-index <device_index>", "Use a specific GPU (only available on the Forward+/Mobile renderers; run with --verbose to get a list of available devices).\n");
	main_print_help_option("--text-driver <driver>", "Text driver (used for font rendering, bidirectional support and shaping).\n");
	main_print_help_option("--tablet-driver <driver>", "Pen tablet input driver.\n");
	main_print_help_option("--headless", "Enable headless mode (--display-driver headless --audio-driver Dummy). Useful for servers and with --script.\n");
	main_print_help_option("--log-file <file>", "Write output/error log to the specified path instead of the default location defined by the project.\n");
	main_print_help_option("", "<file> path should be absolute or relative to the project directory.\n");
	main_print_help_option("--write-movie <file>", "Write a video to the specified path (usually with .avi or .png extension).\n");
	main_print_help_option("", "--fixed-fps is forced when enabled, but it can be used to change movie FPS.\n");
	main_print_help_option("", "--disable-vsync can speed up movie writing but makes interaction more difficult.\n");
	main_print_help_option("", "--quit-after can be used to specify the number of frames to write.\n");

	main_print_help_title("Display options");
	main_print_help_option("-f, --fullscreen", "Request fullscreen mode.\n");
	main_print_help_option("-m, --maximized", "Request a maximized window.\n");
	main_print_help_option("-w, --windowed", "Request windowed mode.\n");
	main_print_help_option("-t, --always-on-top", "Request an always-on-top window.\n");
	main_print_help_option("--resolution <W>x<H>", "Request window resolution.\n");
	main_print_help_option("--position <X>,<Y>", "Request window position.\n");
	main_print_help_option("--screen <N>", "Request window screen.\n");
	main_print_help_option("--single-window", "Use a single window (no separate subwindows).\n");
	main_print_help_option("--xr-mode <mode>", "Select XR (Extended Reality) mode [\"default\", \"off\", \"on\"].\n");
	main_print_help_option("--wid <window_id>", "Request parented to window.\n");
	main_print_help_option("--accessibility <mode>", "Select accessibility mode ['auto' (when screen reader is running, default), 'always', 'disabled'].\n");
	main_print_help_option("--accessibility-driver <driver>", "Select accessibility driver ['accesskit', 'dummy'].\n");

	main_print_help_title("Debug options");
	main_print_help_option("-d, --debug", "Debug (local stdout debugger).\n");
	main_print_help_option("-b, --breakpoints", "Breakpoint list as source::line comma-separated pairs, no spaces (use %20 instead).\n");
	main_print_help_option("--ignore-error-breaks", "If debugger is connected, prevents sending error breakpoints.\n");
	main_print_help_option("--profiling", "Enable profiling in the script debugger.\n");
	main_print_help_option("--gpu-profile", "Show a GPU profile of the tasks that took the most time during frame rendering.\n");
	main_print_help_option("--gpu-validation", "Enable graphics API validation layers for debugging.\n");
	main_print_help_option("--generate-spirv-debug-info", "Generate SPIR-V debug information (Vulkan only). This allows source-level shader debugging with RenderDoc.\n");
	main_print_help_option("--single-threaded-scene", "Force scene tree to run in single-threaded mode. Sub-thread groups are disabled and run on the main thread.\n");
	main_print_help_option("--max-fps <fps>", "Set a maximum number of frames per second rendered (can be used to limit power usage). A value of 0 results in unlimited framerate.\n");
	main_print_help_option("--frame-delay <ms>", "Simulate high CPU load (delay each frame by <ms> milliseconds). Do not use as a FPS limiter; use --max-fps instead.\n");
	main_print_help_option("--time-scale <scale>", "Force time scale (higher values are faster, 1.0 is normal speed).\n");
	main_print_help_option("--disable-vsync", "Forces disabling of vertical synchronization, even if enabled in the project settings. Does not override driver-level V-Sync enforcement.\n");
	main_print_help_option("--disable-render-loop", "Disable render loop so rendering only occurs when called explicitly from script.\n");
	main_print_help_option("--disable-crash-handler", "Disable crash handler when supported by the platform code.\n");
	main_print_help_option("--fixed-fps <fps>", "Force a fixed number of frames per second. This setting disables real-time synchronization.\n");
	main_print_help_option("--delta-smoothing <enable>", "Enable or disable frame delta smoothing [\"enable\", \"disable\"].\n");
	main_print_help_option("--print-fps", "Print the frames per second to the stdout.\n");
	os->print("\n");
}

void Main::allow_editor_focus() {
	// Nothing to do: a release build is never started by an editor that waits for focus.
}

void Main::reset_startup_state() {
	show_help = false;
	audio_output_latency = 0;
	init_fullscreen = init_maximized = init_windowed = init_always_on_top = single_window = false;
	accessibility_mode = 0;
	accessibility_mode_set = custom_resolution_set = custom_screen_set = false;
	custom_window_position = Vector2();
	custom_window_position_set = profiling_enabled = false;
	quit_after = 0;
	frame_delay = 0;
	editor_pid = 0;
	disable_render_loop = disable_vsync = print_fps = print_gpu_profile = false;
	window_id = 0;
	display_driver = tablet_driver = text_driver = accessibility_driver = locale = log_file = String();
	window_width = 1152;
	window_height = 648;
	init_screen = -2;
	max_fps = fixed_fps = audio_driver_index = -1;
	vsync_mode = 1;
	window_mode = 0;
	window_flags = 0;
	window_orientation = 0;
	audio_driver = rendering_driver = rendering_method = debug_uri = String();
	breakpoints = Vector<String>();
	skip_breakpoints = ignore_error_breaks = quiet_stdout = delta_smoothing_override = false;
	separate_thread_render = -1;
	os_verbose_requested = os_debug_requested = os_movie_requested = false;
	main_free_argument_lists();
}

Error Main::parse_command_line(const List<String> &p_args) {
	reset_startup_state();
	const Error error = run_argument_loop(p_args);
	OS *os = OS::get_singleton();
	os->stdout_verbose = os->stdout_verbose || os_verbose_requested;
	os->stdout_debug = os->stdout_debug || os_debug_requested;
	os->writing_movie = os->writing_movie || os_movie_requested;
	return error;
}

Error Main::run_argument_loop(const List<String> &p_args) {
	OS *os = OS::get_singleton();
	bool user_args_started = false;
	for (const List<String>::Element *element = p_args.front(); element != nullptr; element = element->next()) {
		const String &option = element->get();
		if (user_args_started) {
			user_args.push_back(option);
			continue;
		}
		if (option == "--" || option == "++") {
			user_args_started = true;
			continue;
		}
		if (option == "-h" || option == "--help" || option == "/?") {
			show_help = true;
			return ERR_HELP;
		}
		if (option == "--version") {
			os->print("%s\n", main_utf8(get_full_version_string()).get_data());
			return ERR_HELP;
		}
		if (main_apply_flag(option, os)) {
			continue;
		}
		if (main_refuse_option(option)) {
			return ERR_INVALID_PARAMETER;
		}
		const char *missing_message = main_missing_value_message(option);
		if (missing_message == nullptr) {
			main_args.push_back(option);
			continue;
		}
		if (element->next() == nullptr) {
			os->print("%s", missing_message);
			return ERR_INVALID_PARAMETER;
		}
		element = element->next();
		if (main_apply_valued(option, element->get(), os) == MAIN_ARGUMENT_INVALID) {
			return ERR_INVALID_PARAMETER;
		}
	}
	return OK;
}

Error Main::setup(const char *p_execpath, int32_t p_argc, char *p_argv[], bool p_second_phase) {
	Thread::make_main_thread();
	set_thread_node_access_flag(true);

	OS *os = OS::get_singleton();
	os->initialize();
	output_ready.set();

	// Only the message for missing game data names the folder the program was started in.
	const String startup_cwd = os->get_cwd();
	const String exec_dir = os->get_executable_path().get_base_dir();
	if (!exec_dir.is_empty()) {
		os->set_cwd(exec_dir);
	}

	os->benchmark_begin_measure("Startup", "Main::Setup");

	engine = memnew(Engine);
	register_core_types();
	register_core_driver_types();

	input_map = memnew(InputMap);
	project_settings = memnew(ProjectSettings);
	register_core_settings();

	translation_server = memnew(TranslationServer);
	performance = memnew(Performance);
	ClassDB::register_class<Performance>();
	engine->add_singleton(Engine::Singleton{ "Performance", performance });

	main_define_setting("application/run/flush_stdout_on_print", false, true);
	main_define_setting("application/run/flush_stdout_on_print.debug", true, true);

	List<String> args;
	for (int32_t i = 0; i < p_argc; i++) {
		String arg;
		arg.append_utf8(p_argv[i]);
		args.push_back(arg);
	}
	const List<String> platform_args = os->get_platform_args();
	for (const List<String>::Element *arg = platform_args.front(); arg != nullptr; arg = arg->next()) {
		args.push_back(arg->get());
	}
	for (List<String>::Element *arg = args.front(); arg != nullptr; arg = arg->next()) {
		arg->get() = arg->get().strip_edges().replace("%20", " ");
	}

	// A registry made before start-up already holds the zip source; registering it twice would
	// delete it twice.
	if (PackRegistry::get_singleton() != nullptr) {
		packed_data = PackRegistry::get_singleton();
		zip_packed_data = ZipArchive::get_singleton();
	} else {
		packed_data = memnew(PackRegistry);
		zip_packed_data = ZipArchive::get_singleton();
		packed_data->register_source(zip_packed_data);
	}

	Error error = parse_command_line(args);
	if (error != OK) {
		return setup_failed(error, p_execpath);
	}

	if (project_settings->setup(".", "", false) != OK) {
		// Stand-in: the message for missing game data, naming startup_cwd, comes with finding the game.
		os->print("Couldn't load project data at path \"%s\". Is the .pck file missing?\n",
				main_utf8(startup_cwd).get_data());
		return setup_failed(ERR_INVALID_PARAMETER, p_execpath);
	}

	WorkerThreadPool::get_singleton()->init(
			int32_t(main_setting("threading/worker_pool/max_threads", -1).operator int64_t()),
			float(main_setting("threading/worker_pool/low_priority_thread_ratio", 0.3).operator double()));

	os->set_cmdline(p_execpath, main_args, user_args);

	// Stand-in: the timing and stdout settings, module initialisation and the autoload paths come
	// with the start-up settings; the core singletons are registered early here.
	os->ensure_user_data_dir();
	register_early_core_singletons();
	register_core_extensions();

	main_apply_startup_settings_stand_in();

	EngineDebugger::initialize(debug_uri, skip_breakpoints, ignore_error_breaks, breakpoints, &Main::allow_editor_focus);
	input_map->load_from_project_settings();

	engine->set_frame_delay(uint32_t(frame_delay));
	message_queue = memnew(MessageQueue);

	os->benchmark_end_measure("Startup", "Main::Setup");

	if (p_second_phase) {
		error = setup2();
		if (error != OK) {
			return setup_failed(error, p_execpath);
		}
	}
	return OK;
}

// Stand-in: stage two (servers, the display and the window) comes with its own issue; until then
// it has nothing to start.
Error Main::setup2(bool p_show_boot_logo) {
	return OK;
}

// Stand-in: choosing and making the main loop comes with the scene tree; until then there is
// nothing to run.
bool Main::start() {
	return true;
}

// Stand-in: the full shutdown comes with its own issue; until then it takes down what stage one
// made, as stage one's own failure path does.
void Main::cleanup() {
	if (WorkerThreadPool::get_singleton() != nullptr) {
		WorkerThreadPool::get_singleton()->finish();
	}
	OS::get_singleton()->delete_main_loop();
	OS::get_singleton()->finalize();
	setup_failed(OK, "");
}
