#include "servers/display/display_server.h"

#include "core/debugger/remote_debugger.h"
#include "core/input/input.h"
#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "servers/display/native_menu.h"
#include "servers/display/texture_2d.h"

#include <algorithm>
#include <cmath>

// The texts of the unsupported getters name the returned expression with this name.
typedef Vector2i Point2i;

namespace {

// The rendering pieces the display server consults before they exist.
// Stand-in: no rendering server and no rendering device exist yet, so the default clear colour and
// the device are never there; both are asked of their singletons once those land.
bool display_server_default_clear_color(Color &r_color) {
	return false;
}
bool display_server_rendering_device_exists() {
	return false;
}

// An image's size as the cursor checks compare it.
struct DisplayServerCursorSize {
	float width = 0.0f;
	float height = 0.0f;
};

// A probe's answer, kept for the life of the process.
enum DisplayServerProbeState : uint8_t {
	DISPLAY_SERVER_PROBE_UNKNOWN,
	DISPLAY_SERVER_PROBE_USABLE,
	DISPLAY_SERVER_PROBE_UNUSABLE,
};

DisplayServerProbeState display_server_support_probe = DISPLAY_SERVER_PROBE_UNKNOWN;
DisplayServerProbeState display_server_creation_probe = DISPLAY_SERVER_PROBE_UNKNOWN;

// Runs the engine's own executable with the arguments; true when it ran and exited with 0.
bool display_server_run_probe(const List<String> &p_arguments) {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		return false;
	}
	int32_t exit_code = -1;
	const Error err = os->execute(os->get_executable_path(), p_arguments, nullptr, &exit_code);
	return err == OK && exit_code == 0;
}

// The pointer hooks installed into Input. They outlive the display server, so each checks that one
// still exists and otherwise answers like a server without a mouse.
void display_server_hook_set_mouse_mode(Input::MouseMode p_mode) {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->mouse_set_mode(DisplayServerEnums::MouseMode(p_mode));
	}
}
Input::MouseMode display_server_hook_get_mouse_mode() {
	const DisplayServer *display = DisplayServer::get_singleton();
	return display ? Input::MouseMode(display->mouse_get_mode()) : Input::MOUSE_MODE_VISIBLE;
}
void display_server_hook_set_mouse_override(Input::MouseMode p_mode) {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->mouse_set_mode_override(DisplayServerEnums::MouseMode(p_mode));
	}
}
Input::MouseMode display_server_hook_get_mouse_override() {
	const DisplayServer *display = DisplayServer::get_singleton();
	return display ? Input::MouseMode(display->mouse_get_mode_override()) : Input::MOUSE_MODE_VISIBLE;
}
void display_server_hook_set_mouse_override_enabled(bool p_enabled) {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->mouse_set_mode_override_enabled(p_enabled);
	}
}
bool display_server_hook_is_mouse_override_enabled() {
	const DisplayServer *display = DisplayServer::get_singleton();
	return display ? display->mouse_is_mode_override_enabled() : false;
}
void display_server_hook_warp_mouse(const Vector2 &p_position) {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->warp_mouse(Vector2i(Math::float_to_int<int32_t>(p_position.x), Math::float_to_int<int32_t>(p_position.y)));
	}
}
Input::CursorShape display_server_hook_get_cursor_shape() {
	const DisplayServer *display = DisplayServer::get_singleton();
	return display ? Input::CursorShape(display->cursor_get_shape()) : Input::CURSOR_ARROW;
}
void display_server_hook_set_custom_cursor(const Ref<Resource> &p_cursor, Input::CursorShape p_shape,
		const Vector2 &p_hotspot) {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->cursor_set_custom_image(p_cursor, DisplayServerEnums::CursorShape(p_shape), p_hotspot);
	}
}

void display_server_hook_drop_events() {
	if (DisplayServer *display = DisplayServer::get_singleton()) {
		display->force_process_and_drop_events();
	}
}

} // namespace

DisplayServer::DisplayServer() {
	singleton = this;
	Input::mouse_mode_setter = display_server_hook_set_mouse_mode;
	Input::mouse_mode_getter = display_server_hook_get_mouse_mode;
	Input::mouse_override_setter = display_server_hook_set_mouse_override;
	Input::mouse_override_getter = display_server_hook_get_mouse_override;
	Input::mouse_override_enabled_setter = display_server_hook_set_mouse_override_enabled;
	Input::mouse_override_enabled_getter = display_server_hook_is_mouse_override_enabled;
	Input::mouse_warper = display_server_hook_warp_mouse;
	Input::cursor_shape_getter = display_server_hook_get_cursor_shape;
	Input::custom_cursor_setter = display_server_hook_set_custom_cursor;
	RemoteDebugger::display_events_dropper = display_server_hook_drop_events;
}

DisplayServer::~DisplayServer() {
	singleton = nullptr;
}

// Identity, icons and the event pump.

void DisplayServer::set_native_icon(const String &p_filename) {
	REPORT_WARNING("Native icon not supported by this display server.");
}

void DisplayServer::set_icon(const Ref<Image> &p_icon) {
	REPORT_WARNING("Icon not supported by this display server.");
}

void DisplayServer::force_process_and_drop_events() {
}

void DisplayServer::release_rendering_thread() {
	REPORT_WARNING("Rendering thread not supported by this display server.");
}

void DisplayServer::swap_buffers() {
	REPORT_WARNING("Swap buffers not supported by this display server.");
}

void DisplayServer::beep() const {
}

void DisplayServer::help_set_search_callbacks(const Callable &p_search_callback, const Callable &p_action_callback) {
	REPORT_WARNING("Native help is not supported by this display server.");
}

// Text to speech.

#define DISPLAY_SERVER_NO_TTS_ REPORT_WARNING("TTS is not supported by this display server.")

bool DisplayServer::tts_is_speaking() const {
	DISPLAY_SERVER_NO_TTS_;
	return false;
}

bool DisplayServer::tts_is_paused() const {
	DISPLAY_SERVER_NO_TTS_;
	return false;
}

TypedArray<Dictionary> DisplayServer::tts_get_voices() const {
	DISPLAY_SERVER_NO_TTS_;
	return TypedArray<Dictionary>();
}

Vector<String> DisplayServer::tts_get_voices_for_language(const String &p_language) const {
	Vector<String> ids;
	const TypedArray<Dictionary> voices = tts_get_voices();
	for (int64_t i = 0; i < voices.size(); i++) {
		const Dictionary voice = voices[i];
		if (voice.has("id") && voice.has("language") && String(voice["language"]).begins_with(p_language)) {
			ids.push_back(voice["id"]);
		}
	}
	return ids;
}

void DisplayServer::tts_speak(const String &p_text, const String &p_voice, int32_t p_volume, float p_pitch,
		float p_rate, int64_t p_utterance_id, bool p_interrupt) {
	DISPLAY_SERVER_NO_TTS_;
}

void DisplayServer::tts_pause() {
	DISPLAY_SERVER_NO_TTS_;
}

void DisplayServer::tts_resume() {
	DISPLAY_SERVER_NO_TTS_;
}

void DisplayServer::tts_stop() {
	DISPLAY_SERVER_NO_TTS_;
}

void DisplayServer::tts_set_utterance_callback(TTSUtteranceEvent p_event, const Callable &p_callable) {
	FAIL_INDEX(p_event, DisplayServerEnums::TTS_UTTERANCE_MAX);
	utterance_callbacks[p_event] = p_callable;
}

void DisplayServer::tts_post_utterance_event(TTSUtteranceEvent p_event, int64_t p_utterance_id, int32_t p_pos) {
	FAIL_INDEX(p_event, DisplayServerEnums::TTS_UTTERANCE_MAX);
	const Callable &callable = utterance_callbacks[p_event];
	if (!callable.is_valid()) {
		return;
	}
	const Variant utterance_id = p_utterance_id;
	if (p_event == DisplayServerEnums::TTS_UTTERANCE_BOUNDARY) {
		const Variant position = int64_t(p_pos);
		const Variant *arguments[2] = { &position, &utterance_id };
		callable.call_deferred(arguments, 2);
	} else {
		const Variant *arguments[1] = { &utterance_id };
		callable.call_deferred(arguments, 1);
	}
}

// System theme and hardware keyboard.

bool DisplayServer::is_dark_mode_supported() const {
	return false;
}

bool DisplayServer::is_dark_mode() const {
	return false;
}

Color DisplayServer::get_accent_color() const {
	return Color(0, 0, 0, 0);
}

Color DisplayServer::get_base_color() const {
	return Color(0, 0, 0, 0);
}

void DisplayServer::set_system_theme_change_callback(const Callable &p_callable) {
}

void DisplayServer::set_hardware_keyboard_connection_change_callback(const Callable &p_callable) {
}

// Mouse and cursor.

void DisplayServer::mouse_set_mode(MouseMode p_mode) {
	REPORT_WARNING("Mouse is not supported by this display server.");
}

DisplayServer::MouseMode DisplayServer::mouse_get_mode() const {
	return DisplayServerEnums::MOUSE_MODE_VISIBLE;
}

void DisplayServer::mouse_set_mode_override(MouseMode p_mode) {
	REPORT_WARNING("Mouse is not supported by this display server.");
}

DisplayServer::MouseMode DisplayServer::mouse_get_mode_override() const {
	return DisplayServerEnums::MOUSE_MODE_VISIBLE;
}

void DisplayServer::mouse_set_mode_override_enabled(bool p_override_enabled) {
	REPORT_WARNING("Mouse is not supported by this display server.");
}

bool DisplayServer::mouse_is_mode_override_enabled() const {
	return false;
}

void DisplayServer::warp_mouse(const Vector2i &p_position) {
}

Vector2i DisplayServer::mouse_get_position() const {
	FAIL_FUNC_V_MSG(Point2i(), "Mouse is not supported by this display server.");
}

BitField<MouseButtonMask> DisplayServer::mouse_get_button_state() const {
	FAIL_FUNC_V_MSG(MouseButtonMask::NONE, "Mouse is not supported by this display server.");
}

void DisplayServer::cursor_set_shape(CursorShape p_shape) {
	REPORT_WARNING("Cursor shape not supported by this display server.");
}

DisplayServer::CursorShape DisplayServer::cursor_get_shape() const {
	return DisplayServerEnums::CURSOR_ARROW;
}

void DisplayServer::cursor_set_custom_image(const Ref<Resource> &p_cursor, CursorShape p_shape,
		const Vector2 &p_hotspot) {
	REPORT_WARNING("Custom cursor shape not supported by this display server.");
}

// Input method, virtual keyboard and keyboard layouts.

Vector2i DisplayServer::ime_get_selection() const {
	FAIL_FUNC_V_MSG(Point2i(), "IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.");
}

String DisplayServer::ime_get_text() const {
	FAIL_FUNC_V_MSG(String(), "IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.");
}

void DisplayServer::virtual_keyboard_show(const String &p_existing_text, const Rect2 &p_screen_rect,
		VirtualKeyboardType p_type, int32_t p_max_length, int32_t p_cursor_start, int32_t p_cursor_end) {
	REPORT_WARNING("Virtual keyboard not supported by this display server.");
}

void DisplayServer::virtual_keyboard_hide() {
	REPORT_WARNING("Virtual keyboard not supported by this display server.");
}

int32_t DisplayServer::virtual_keyboard_get_height() const {
	REPORT_WARNING("Virtual keyboard not supported by this display server.");
	return 0;
}

bool DisplayServer::has_hardware_keyboard() const {
	return true;
}

int32_t DisplayServer::keyboard_get_layout_count() const {
	return 0;
}

int32_t DisplayServer::keyboard_get_current_layout() const {
	return -1;
}

void DisplayServer::keyboard_set_current_layout(int32_t p_index) {
}

String DisplayServer::keyboard_get_layout_language(int32_t p_index) const {
	return String();
}

String DisplayServer::keyboard_get_layout_name(int32_t p_index) const {
	return "Not supported";
}

Key DisplayServer::keyboard_get_keycode_from_physical(Key p_keycode) const {
	FAIL_FUNC_V_MSG(p_keycode, "Not supported by this display server.");
}

Key DisplayServer::keyboard_get_label_from_physical(Key p_keycode) const {
	FAIL_FUNC_V_MSG(p_keycode, "Not supported by this display server.");
}

// Tablet drivers.

int32_t DisplayServer::tablet_get_driver_count() const {
	return 1;
}

String DisplayServer::tablet_get_driver_name(int32_t p_driver) const {
	return "default";
}

String DisplayServer::tablet_get_current_driver() const {
	return "default";
}

void DisplayServer::tablet_set_current_driver(const String &p_driver) {
}

// Clipboard.

void DisplayServer::clipboard_set(const String &p_text) {
	REPORT_WARNING("Clipboard is not supported by this display server.");
}

String DisplayServer::clipboard_get() const {
	FAIL_FUNC_V_MSG(String(), "Clipboard is not supported by this display server.");
}

Ref<Image> DisplayServer::clipboard_get_image() const {
	FAIL_FUNC_V_MSG(Ref<Image>(), "Clipboard is not supported by this display server.");
}

bool DisplayServer::clipboard_has() const {
	return !clipboard_get().is_empty();
}

bool DisplayServer::clipboard_has_image() const {
	return clipboard_get_image().is_valid();
}

void DisplayServer::clipboard_set_primary(const String &p_text) {
	REPORT_WARNING("Primary clipboard is not supported by this display server.");
}

String DisplayServer::clipboard_get_primary() const {
	FAIL_FUNC_V_MSG(String(), "Primary clipboard is not supported by this display server.");
}

// Screens.

TypedArray<Rect2> DisplayServer::get_display_cutouts() const {
	return TypedArray<Rect2>();
}

Rect2i DisplayServer::get_display_safe_area() const {
	return screen_get_usable_rect(DisplayServerEnums::SCREEN_OF_MAIN_WINDOW);
}

int32_t DisplayServer::get_keyboard_focus_screen() const {
	return get_primary_screen();
}

int32_t DisplayServer::get_screen_from_rect(const Rect2 &p_rect) const {
	if (get_screen_count() < 1) {
		return -1;
	}
	// Script rectangles may hold anything: the conversion is defined for NaN and huge values.
	const Rect2i rect(Math::float_to_int<int32_t>(p_rect.position.x), Math::float_to_int<int32_t>(p_rect.position.y),
			Math::float_to_int<int32_t>(p_rect.size.x), Math::float_to_int<int32_t>(p_rect.size.y));
	int32_t best = -1;
	int64_t best_area = 0;
	for (int32_t i = 0; i < get_screen_count(); i++) {
		const Rect2i screen(screen_get_position(i), screen_get_size(i));
		// Computed in 64 bits so that far-off rectangles cannot overflow.
		const int64_t left = std::max(int64_t(rect.position.x), int64_t(screen.position.x));
		const int64_t top = std::max(int64_t(rect.position.y), int64_t(screen.position.y));
		const int64_t right = std::min(int64_t(rect.position.x) + rect.size.x, int64_t(screen.position.x) + screen.size.x);
		const int64_t bottom = std::min(int64_t(rect.position.y) + rect.size.y, int64_t(screen.position.y) + screen.size.y);
		if (right <= left || bottom <= top) {
			continue;
		}
		const int64_t area = Math::float_to_int<int64_t>(float(right - left) * float(bottom - top));
		if (area > best_area) {
			best = i;
			best_area = area;
		}
	}
	return best;
}

float DisplayServer::screen_get_scale(int32_t p_screen) const {
	return 1.0f;
}

float DisplayServer::screen_get_max_scale() const {
	float scale = 1.0f;
	const int32_t count = get_screen_count();
	for (int32_t i = 0; i < count; i++) {
		const float screen_scale = screen_get_scale(i);
		if (!std::isnan(screen_scale)) {
			scale = std::max(scale, screen_scale);
		}
	}
	return scale;
}

Color DisplayServer::screen_get_pixel(const Vector2i &p_position) const {
	return Color(0, 0, 0, 1);
}

Ref<Image> DisplayServer::screen_get_image(int32_t p_screen) const {
	return Ref<Image>();
}

Ref<Image> DisplayServer::screen_get_image_rect(const Rect2i &p_rect) const {
	return Ref<Image>();
}

bool DisplayServer::is_touchscreen_available() const {
	const Input *input = Input::get_singleton();
	return input != nullptr && input->is_emulating_touch_from_mouse();
}

void DisplayServer::screen_set_orientation(ScreenOrientation p_orientation, int32_t p_screen) {
	REPORT_WARNING("Orientation not supported by this display server.");
}

DisplayServer::ScreenOrientation DisplayServer::screen_get_orientation(int32_t p_screen) const {
	return DisplayServerEnums::SCREEN_LANDSCAPE;
}

void DisplayServer::screen_set_keep_on(bool p_enable) {
	REPORT_WARNING("Keeping screen on not supported by this display server.");
}

bool DisplayServer::screen_is_kept_on() const {
	return false;
}

// Windows.

DisplayServer::WindowID DisplayServer::create_sub_window(WindowMode p_mode, VSyncMode p_vsync_mode, uint32_t p_flags,
		const Rect2i &p_rect, bool p_exclusive, WindowID p_transient_parent) {
	FAIL_FUNC_V_MSG(DisplayServerEnums::INVALID_WINDOW_ID, "Sub-windows not supported by this display server.");
}

void DisplayServer::show_window(WindowID p_id) {
	FAIL_FUNC_MSG("Sub-windows not supported by this display server.");
}

void DisplayServer::delete_sub_window(WindowID p_id) {
	FAIL_FUNC_MSG("Sub-windows not supported by this display server.");
}

DisplayServer::WindowID DisplayServer::window_get_active_popup() const {
	return DisplayServerEnums::INVALID_WINDOW_ID;
}

void DisplayServer::window_set_popup_safe_rect(WindowID p_window, const Rect2i &p_rect) {
}

Rect2i DisplayServer::window_get_popup_safe_rect(WindowID p_window) const {
	return Rect2i();
}

int64_t DisplayServer::window_get_native_handle(HandleType p_handle_type, WindowID p_window) const {
	REPORT_WARNING("Native handle not supported by this display server.");
	return 0;
}

Vector2i DisplayServer::window_get_title_size(const String &p_title, WindowID p_window) const {
	return Vector2i();
}

void DisplayServer::window_set_mouse_passthrough(const Vector<Vector2> &p_region, WindowID p_window) {
	FAIL_FUNC_MSG("Mouse passthrough not supported by this display server.");
}

void DisplayServer::window_set_exclusive(WindowID p_window, bool p_exclusive) {
}

float DisplayServer::window_get_scale(WindowID p_window) const {
	return screen_get_scale(window_get_current_screen(p_window));
}

void DisplayServer::window_set_vsync_mode(VSyncMode p_vsync_mode, WindowID p_window) {
	REPORT_WARNING("Changing the V-Sync mode is not supported by this display server.");
}

DisplayServer::VSyncMode DisplayServer::window_get_vsync_mode(WindowID p_window) const {
	REPORT_WARNING("Changing the V-Sync mode is not supported by this display server.");
	return DisplayServerEnums::VSYNC_ENABLED;
}

bool DisplayServer::window_is_hdr_output_supported(WindowID p_window) const {
	return false;
}

void DisplayServer::window_request_hdr_output(const bool p_enable, WindowID p_window) {
	if (p_enable) {
		REPORT_WARNING("HDR output requested, but it is not supported by this display server.");
	}
}

bool DisplayServer::window_is_hdr_output_requested(WindowID p_window) const {
	return false;
}

bool DisplayServer::window_is_hdr_output_enabled(WindowID p_window) const {
	return false;
}

void DisplayServer::window_set_hdr_output_reference_luminance(const float p_reference_luminance, WindowID p_window) {
	REPORT_WARNING("Attempting to set reference luminance, but HDR output is not supported by this display server.");
}

float DisplayServer::window_get_hdr_output_reference_luminance(WindowID p_window) const {
	return -1.0f;
}

float DisplayServer::window_get_hdr_output_current_reference_luminance(WindowID p_window) const {
	return 0.0f;
}

void DisplayServer::window_set_hdr_output_max_luminance(const float p_max_luminance, WindowID p_window) {
	REPORT_WARNING("Attempting to set max luminance, but HDR output is not supported by this display server.");
}

float DisplayServer::window_get_hdr_output_max_luminance(WindowID p_window) const {
	return -1.0f;
}

float DisplayServer::window_get_hdr_output_current_max_luminance(WindowID p_window) const {
	return 0.0f;
}

void DisplayServer::window_set_icon(const Ref<Image> &p_icon, WindowID p_window) {
}

float DisplayServer::window_get_output_max_linear_value(WindowID p_window) const {
	return 1.0f;
}

void DisplayServer::window_set_taskbar_progress_value(float p_value, WindowID p_window) {
}

void DisplayServer::window_set_taskbar_progress_state(ProgressState p_state, WindowID p_window) {
}

DisplayServer::WindowID DisplayServer::get_focused_window_id() const {
	return DisplayServerEnums::MAIN_WINDOW_ID;
}

void DisplayServer::window_set_window_buttons_offset(const Vector2i &p_offset, WindowID p_window) {
}

Vector3i DisplayServer::window_get_safe_title_margins(WindowID p_window) const {
	return Vector3i();
}

void DisplayServer::window_set_ime_active(const bool p_active, WindowID p_window) {
	REPORT_WARNING("IME not supported by this display server.");
}

void DisplayServer::window_set_ime_position(const Vector2i &p_pos, WindowID p_window) {
	REPORT_WARNING("IME not supported by this display server.");
}

bool DisplayServer::window_maximize_on_title_dbl_click() const {
	return false;
}

bool DisplayServer::window_minimize_on_title_dbl_click() const {
	return false;
}

void DisplayServer::window_start_drag(WindowID p_window) {
}

void DisplayServer::window_set_color(const Color &p_color) {
}

void DisplayServer::window_start_resize(WindowResizeEdge p_edge, WindowID p_window) {
}

void DisplayServer::gl_make_window_current(WindowID p_window_id) {
}

bool DisplayServer::is_window_transparency_available() const {
	return false;
}

// Embedded processes, dialogs and pickers.

void DisplayServer::enable_for_stealing_focus(int64_t p_pid) {
}

Error DisplayServer::embed_process(WindowID p_window, int64_t p_pid, const Rect2i &p_rect, bool p_visible,
		bool p_grab_focus) {
	REPORT_WARNING("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::request_close_embedded_process(int64_t p_pid) {
	REPORT_WARNING("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::remove_embedded_process(int64_t p_pid) {
	REPORT_WARNING("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

int64_t DisplayServer::get_focused_process_id() {
	REPORT_WARNING("Embedded process not supported by this display server.");
	return 0;
}

bool DisplayServer::get_swap_cancel_ok() {
	return false;
}

Error DisplayServer::dialog_show(String p_title, String p_description, Vector<String> p_buttons,
		const Callable &p_callback) {
	REPORT_WARNING("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::dialog_input_text(String p_title, String p_description, String p_partial,
		const Callable &p_callback) {
	REPORT_WARNING("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::file_dialog_show(const String &p_title, const String &p_current_directory,
		const String &p_filename, bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters,
		const Callable &p_callback, WindowID p_window_id) {
	REPORT_WARNING("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::file_dialog_with_options_show(const String &p_title, const String &p_current_directory,
		const String &p_root, const String &p_filename, bool p_show_hidden, FileDialogMode p_mode,
		const Vector<String> &p_filters, const TypedArray<Dictionary> &p_options, const Callable &p_callback,
		WindowID p_window_id) {
	REPORT_WARNING("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

void DisplayServer::show_emoji_and_symbol_picker() const {
}

bool DisplayServer::color_picker(const Callable &p_callback) {
	return false;
}

// Status indicators.

#define DISPLAY_SERVER_NO_INDICATOR_ REPORT_WARNING("Status indicator not supported by this display server.")

DisplayServer::IndicatorID DisplayServer::create_status_indicator(const Ref<Texture2D> &p_icon,
		const String &p_tooltip, const Callable &p_callback) {
	DISPLAY_SERVER_NO_INDICATOR_;
	return DisplayServerEnums::INVALID_INDICATOR_ID;
}

void DisplayServer::status_indicator_set_icon(IndicatorID p_id, const Ref<Texture2D> &p_icon) {
	DISPLAY_SERVER_NO_INDICATOR_;
}

void DisplayServer::status_indicator_set_tooltip(IndicatorID p_id, const String &p_tooltip) {
	DISPLAY_SERVER_NO_INDICATOR_;
}

void DisplayServer::status_indicator_set_menu(IndicatorID p_id, const RID &p_menu_rid) {
	DISPLAY_SERVER_NO_INDICATOR_;
}

void DisplayServer::status_indicator_set_callback(IndicatorID p_id, const Callable &p_callback) {
	DISPLAY_SERVER_NO_INDICATOR_;
}

Rect2 DisplayServer::status_indicator_get_rect(IndicatorID p_id) const {
	DISPLAY_SERVER_NO_INDICATOR_;
	return Rect2();
}

void DisplayServer::delete_status_indicator(IndicatorID p_id) {
	DISPLAY_SERVER_NO_INDICATOR_;
}

// Picture-in-picture.

bool DisplayServer::is_in_pip_mode(WindowID p_window) {
	return false;
}

void DisplayServer::pip_mode_enter(WindowID p_window) {
}

void DisplayServer::pip_mode_set_aspect_ratio(int32_t p_numerator, int32_t p_denominator, WindowID p_window) {
}

void DisplayServer::pip_mode_set_auto_enter_on_background(bool p_auto_enter_on_background, WindowID p_window) {
}

// Accessibility preferences.

int32_t DisplayServer::accessibility_should_increase_contrast() const {
	return -1;
}

int32_t DisplayServer::accessibility_should_reduce_animation() const {
	return -1;
}

int32_t DisplayServer::accessibility_should_reduce_transparency() const {
	return -1;
}

int32_t DisplayServer::accessibility_screen_reader_active() const {
	return -1;
}

// Additional outputs.

void DisplayServer::register_additional_output(Object *p_output) {
	FAIL_NULL(p_output);
	const ObjectID id = p_output->get_instance_id();
	if (additional_outputs.find(id) < 0) {
		additional_outputs.push_back(id);
	}
}

void DisplayServer::unregister_additional_output(Object *p_output) {
	FAIL_NULL(p_output);
	const int64_t index = additional_outputs.find(p_output->get_instance_id());
	if (index >= 0) {
		additional_outputs.remove_at(uint32_t(index)); // Keeps the others in order.
	}
}

// Cursor images.

Ref<Image> DisplayServer::_get_cursor_image_from_resource(const Ref<Resource> &p_cursor, const Vector2 &p_hotspot) {
	Ref<Image> image;
	FAIL_COND_V_MSG(p_hotspot.x < 0 || p_hotspot.y < 0, image, "Hotspot outside cursor image.");

	const Ref<Texture2D> texture = p_cursor;
	if (texture.is_valid()) {
		image = texture->get_image();
	} else {
		image = p_cursor;
	}
	FAIL_COND_V(image.is_null(), image);

	// These two checks fail with an image in hand; the caller still gets none.
	const DisplayServerCursorSize image_size = { float(image->get_width()), float(image->get_height()) };
	if (p_hotspot.x > image_size.width || p_hotspot.y > image_size.height) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_hotspot.x > image_size.width || p_hotspot.y > image_size.height\" is true. Returning: image",
				"Hotspot outside cursor image.");
		return Ref<Image>();
	}
	if (image_size.width > 256 || image_size.height > 256) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"image_size.width > 256 || image_size.height > 256\" is true. Returning: image",
				"Cursor image too big. Max supported size is 256x256.");
		return Ref<Image>();
	}

	if (image->is_compressed()) {
		// The caller's image stays compressed: decompress a copy.
		image = image->duplicate(true);
		const Error err = image->decompress();
		FAIL_COND_V_MSG(err != OK, Ref<Image>(),
				"Couldn't decompress VRAM-compressed custom mouse cursor image. Switch to a lossless compression mode in the Import dock.");
	}
	return image;
}

// The early window clear colour.

void DisplayServer::set_window_clear_override(bool p_enabled, const Color &p_color) {
	window_clear_override_enabled = p_enabled;
	window_clear_override_color = p_color;
}

bool DisplayServer::get_window_clear_override(Color &r_color) {
	if (window_clear_override_enabled) {
		r_color = window_clear_override_color;
		return true;
	}
	return display_server_default_clear_color(r_color);
}

// Rendering-device probes.

bool DisplayServer::probe_rendering_device_support() {
	if (display_server_rendering_device_exists()) {
		return true;
	}
	if (display_server_support_probe != DISPLAY_SERVER_PROBE_UNKNOWN) {
		return display_server_support_probe == DISPLAY_SERVER_PROBE_USABLE;
	}
	List<String> arguments;
	arguments.push_back("--test-rd-support");
	if (singleton != nullptr) {
		arguments.push_back("--display-driver");
		arguments.push_back(singleton->get_name());
	}
	const bool usable = display_server_run_probe(arguments);
	display_server_support_probe = usable ? DISPLAY_SERVER_PROBE_USABLE : DISPLAY_SERVER_PROBE_UNUSABLE;
	return usable;
}

bool DisplayServer::probe_rendering_device_creation() {
	if (singleton != nullptr && singleton->get_name() == "headless") {
		return false;
	}
	if (display_server_rendering_device_exists()) {
		return true;
	}
	if (display_server_creation_probe != DISPLAY_SERVER_PROBE_UNKNOWN) {
		return display_server_creation_probe == DISPLAY_SERVER_PROBE_USABLE;
	}
	List<String> arguments;
	arguments.push_back("--test-rd-creation");
	const bool usable = display_server_run_probe(arguments);
	display_server_creation_probe = usable ? DISPLAY_SERVER_PROBE_USABLE : DISPLAY_SERVER_PROBE_UNUSABLE;
	return usable;
}
