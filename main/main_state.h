#pragma once

#include "core/math/vector2.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include <cstdint>

class Engine;
class InputMap;
class MessageQueue;
class PackRegistry;
class Performance;
class ProjectSettings;
class TranslationServer;
class ZipArchive;

// The state Main's stages share: stage one fills it from the command line and the project's
// settings; stage two, start, the frame iterations and cleanup read it. Touched on the main thread
// only, so nothing locks it.
namespace main_state {

// Objects stage one creates, in creation order; cleanup or stage one's failure path deletes them.
extern Engine *engine;
extern InputMap *input_map;
extern ProjectSettings *project_settings;
extern TranslationServer *translation_server;
extern Performance *performance;
extern PackRegistry *packed_data;
extern ZipArchive *zip_packed_data; // Owned by packed_data once registered with it.
extern MessageQueue *message_queue; // The last thing stage one creates.

// Set from the command line.
extern bool show_help;
extern int32_t audio_output_latency; // Milliseconds; replaces the project's when above 0.
extern bool init_fullscreen;
extern bool init_maximized;
extern bool init_windowed;
extern bool init_always_on_top;
extern bool single_window;
extern int32_t accessibility_mode; // 0 auto, 1 always, 2 disabled.
extern bool accessibility_mode_set;
extern bool custom_resolution_set;
extern bool custom_screen_set;
extern Vector2 custom_window_position;
extern bool custom_window_position_set;
extern bool profiling_enabled;
extern int64_t quit_after; // Frames after which the run quits; 0 never.
extern int32_t frame_delay; // Milliseconds.
extern int64_t editor_pid;
extern bool disable_render_loop;
extern bool disable_vsync;
extern bool print_fps;
extern bool print_gpu_profile;
extern int64_t window_id; // The parent window to embed in; never 0 when given.
extern String display_driver;
extern String tablet_driver;
extern String text_driver;
extern String accessibility_driver;
extern String locale;
extern String log_file;

// Values with an initial value other than zero.
extern int32_t window_width; // 1152 until the command line or the settings say otherwise.
extern int32_t window_height; // 648 likewise.
extern int32_t init_screen; // -2 primary, -3 keyboard focus, -4 mouse focus, 0 and above an index.
extern int32_t max_fps; // -1 unset.
extern int32_t fixed_fps; // -1 unset.
extern int32_t audio_driver_index; // -1 unset.
extern int32_t vsync_mode; // 1 enabled.

// Taken from the project's settings.
extern int32_t window_mode; // The project's mode; the command line's choice is in the init_* flags.
extern uint32_t window_flags;
extern int32_t window_orientation;

// What stage one keeps for its own later steps.
extern String audio_driver;
extern String rendering_driver;
extern String rendering_method;
extern String debug_uri;
extern Vector<String> breakpoints;
extern bool skip_breakpoints;
extern bool ignore_error_breaks;
extern bool quiet_stdout;
extern int32_t separate_thread_render; // -1 unset, 0 safe, 1 separate.
extern bool delta_smoothing_override; // The command line chose delta smoothing.
extern List<String> main_args; // Words that match no option, for start.
extern List<String> user_args; // Everything after "--" or "++", for the game.

extern const String headless_display_driver_name; // "headless"
extern const String embedded_display_driver_name; // "embedded"
extern const String dummy_audio_driver_name; // "Dummy"

} // namespace main_state
