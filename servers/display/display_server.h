#pragma once

#include "core/input/input_enums.h"
#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/keyboard.h"
#include "core/templates/hash_map.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "core/variant/bit_field.h"
#include "core/variant/typed_array.h"
#include "servers/display/display_server_enums.h"

#include <cstdint>

class Image;
class NativeMenu;
class Resource;
class Texture2D;

// The interface between the engine and the platform's window system: windows and screens, the mouse
// and cursors, keyboards and input methods, the clipboard, dialogs, status indicators, text to
// speech and native menus. Exactly one display server exists while the engine runs; start-up creates
// it through the registry of back ends, and everything else reaches it through get_singleton.
//
// The base class is mostly defaults: an operation a back end does not override does nothing, returns
// a neutral value, or reports that the running display server does not support it. A few operations
// are shared by every back end: global menus by root name, the text-to-speech callbacks, the screen
// queries computed from others, custom cursor image preparation, additional outputs, the early
// window clear colour, and the pointer hooks through which `Input` reaches the display server.
class DisplayServer : public Object {
	OVCLASS(DisplayServer, Object);

	static inline DisplayServer *singleton = nullptr;

	// Custom global-menu root names and the native menu created for each, in first-use order. Queries
	// create menus too, so const operations change it.
	mutable HashMap<String, RID> menu_names;
	// One per utterance event; an empty callable means none.
	Callable utterance_callbacks[DisplayServerEnums::TTS_UTTERANCE_MAX];

	static inline bool window_clear_override_enabled = false;
	static inline Color window_clear_override_color = Color(0, 0, 0, 0);

	// The system menu of a reserved root name, else the custom menu of the name, created on first use.
	RID get_menu_rid_from_root(NativeMenu *p_nmenu, const String &p_menu_root) const;

protected:
	// What back ends report when a screen's refresh rate cannot be found.
	const float refresh_rate_fallback = -1.0f;
	// Instance ids of the objects drawing to outputs of their own (the XR interface); no duplicates.
	LocalVector<ObjectID> additional_outputs;

	static void _bind_methods();
	static void _bind_compatibility_methods();

	// The older signatures scripts may still call: the window or the last-line flag appended.
	Error _file_dialog_show_bind_compat(const String &p_title, const String &p_current_directory,
			const String &p_filename, bool p_show_hidden, DisplayServerEnums::FileDialogMode p_mode,
			const Vector<String> &p_filters, const Callable &p_callback);
	Error _file_dialog_with_options_show_bind_compat(const String &p_title, const String &p_current_directory,
			const String &p_root, const String &p_filename, bool p_show_hidden,
			DisplayServerEnums::FileDialogMode p_mode, const Vector<String> &p_filters,
			const TypedArray<Dictionary> &p_options, const Callable &p_callback);
	RID _accessibility_create_sub_text_edit_elements_bind_compat(
			const RID &p_parent_rid, const RID &p_shaped_text, float p_min_height, int32_t p_insert_pos);

public:
	typedef DisplayServerEnums::WindowID WindowID;
	typedef DisplayServerEnums::IndicatorID IndicatorID;
	typedef DisplayServerEnums::Feature Feature;
	typedef DisplayServerEnums::MouseMode MouseMode;
	typedef DisplayServerEnums::ScreenOrientation ScreenOrientation;
	typedef DisplayServerEnums::VirtualKeyboardType VirtualKeyboardType;
	typedef DisplayServerEnums::CursorShape CursorShape;
	typedef DisplayServerEnums::FileDialogMode FileDialogMode;
	typedef DisplayServerEnums::WindowMode WindowMode;
	typedef DisplayServerEnums::ProgressState ProgressState;
	typedef DisplayServerEnums::WindowFlags WindowFlags;
	typedef DisplayServerEnums::WindowResizeEdge WindowResizeEdge;
	typedef DisplayServerEnums::VSyncMode VSyncMode;
	typedef DisplayServerEnums::HandleType HandleType;
	typedef DisplayServerEnums::TTSUtteranceEvent TTSUtteranceEvent;

	// Creates a back end, or returns null with r_error set. Arguments: rendering driver, main window
	// mode, v-sync mode, window flags (bit 1 << f per WindowFlags f), position (null: the back end
	// chooses), size, screen, context code, native parent window (0 for none).
	typedef DisplayServer *(*CreateFunction)(const String &p_rendering_driver, WindowMode p_mode,
			VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution,
			int32_t p_screen, int32_t p_context, int64_t p_parent_window, Error &r_error);
	typedef Vector<String> (*GetRenderingDriversFunction)();

private:
	// One back end of the registry; the name is a static string, kept by pointer.
	struct DisplayServerCreate {
		const char *name = nullptr;
		CreateFunction create_function = nullptr;
		GetRenderingDriversFunction get_rendering_drivers_function = nullptr;
	};
	static DisplayServerCreate server_create_functions[];
	static int32_t server_create_count;

public:

	// The capacity of the back-end registry, the headless entry included.
	static constexpr int32_t MAX_SERVERS = 64;

	// Null while no display server exists.
	static DisplayServer *get_singleton() { return singleton; }

	// Identity, icons and the event pump.
	virtual String get_name() const = 0;
	virtual void set_native_icon(const String &p_filename);
	virtual void set_icon(const Ref<Image> &p_icon);
	virtual bool has_feature(Feature p_feature) const = 0;
	// Pumps the platform's events; the run loop calls it before every engine iteration.
	virtual void process_events() = 0;
	virtual void force_process_and_drop_events();
	virtual void release_rendering_thread();
	virtual void swap_buffers();
	virtual void beep() const;
	virtual void help_set_search_callbacks(const Callable &p_search_callback = Callable(),
			const Callable &p_action_callback = Callable());

	// Global menus, addressed by root name and forwarded to the NativeMenu singleton. "_main",
	// "_apple", "_window", "_help" and "_dock" are the system menus; any other name is a custom menu,
	// created on first use.
	virtual void global_menu_set_popup_callbacks(const String &p_menu_root, const Callable &p_open_callback = Callable(),
			const Callable &p_close_callback = Callable());
	virtual int32_t global_menu_add_submenu_item(const String &p_menu_root, const String &p_label,
			const String &p_submenu, int32_t p_index = -1);
	virtual int32_t global_menu_add_item(const String &p_menu_root, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_check_item(const String &p_menu_root, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_icon_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
			const String &p_label, const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_icon_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
			const String &p_label, const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_radio_check_item(const String &p_menu_root, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_icon_radio_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
			const String &p_label, const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t global_menu_add_multistate_item(const String &p_menu_root, const String &p_label,
			int32_t p_max_states, int32_t p_default_state, const Callable &p_callback = Callable(),
			const Callable &p_key_callback = Callable(), const Variant &p_tag = Variant(), Key p_accel = KEY_NONE,
			int32_t p_index = -1);
	virtual int32_t global_menu_add_separator(const String &p_menu_root, int32_t p_index = -1);
	virtual int32_t global_menu_get_item_index_from_text(const String &p_menu_root, const String &p_text) const;
	virtual int32_t global_menu_get_item_index_from_tag(const String &p_menu_root, const Variant &p_tag) const;
	virtual bool global_menu_is_item_checked(const String &p_menu_root, int32_t p_idx) const;
	virtual bool global_menu_is_item_checkable(const String &p_menu_root, int32_t p_idx) const;
	virtual bool global_menu_is_item_radio_checkable(const String &p_menu_root, int32_t p_idx) const;
	virtual Callable global_menu_get_item_callback(const String &p_menu_root, int32_t p_idx) const;
	virtual Callable global_menu_get_item_key_callback(const String &p_menu_root, int32_t p_idx) const;
	virtual Variant global_menu_get_item_tag(const String &p_menu_root, int32_t p_idx) const;
	virtual String global_menu_get_item_text(const String &p_menu_root, int32_t p_idx) const;
	// The submenu's root name; empty for a system submenu or none.
	virtual String global_menu_get_item_submenu(const String &p_menu_root, int32_t p_idx) const;
	virtual Key global_menu_get_item_accelerator(const String &p_menu_root, int32_t p_idx) const;
	virtual bool global_menu_is_item_disabled(const String &p_menu_root, int32_t p_idx) const;
	virtual bool global_menu_is_item_hidden(const String &p_menu_root, int32_t p_idx) const;
	virtual String global_menu_get_item_tooltip(const String &p_menu_root, int32_t p_idx) const;
	virtual int32_t global_menu_get_item_state(const String &p_menu_root, int32_t p_idx) const;
	virtual int32_t global_menu_get_item_max_states(const String &p_menu_root, int32_t p_idx) const;
	virtual Ref<Texture2D> global_menu_get_item_icon(const String &p_menu_root, int32_t p_idx) const;
	virtual int32_t global_menu_get_item_indentation_level(const String &p_menu_root, int32_t p_idx) const;
	virtual void global_menu_set_item_checked(const String &p_menu_root, int32_t p_idx, bool p_checked);
	virtual void global_menu_set_item_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable);
	virtual void global_menu_set_item_radio_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable);
	virtual void global_menu_set_item_callback(const String &p_menu_root, int32_t p_idx, const Callable &p_callback);
	virtual void global_menu_set_item_key_callback(const String &p_menu_root, int32_t p_idx,
			const Callable &p_key_callback);
	virtual void global_menu_set_item_hover_callbacks(const String &p_menu_root, int32_t p_idx,
			const Callable &p_callback);
	virtual void global_menu_set_item_tag(const String &p_menu_root, int32_t p_idx, const Variant &p_tag);
	virtual void global_menu_set_item_text(const String &p_menu_root, int32_t p_idx, const String &p_text);
	virtual void global_menu_set_item_submenu(const String &p_menu_root, int32_t p_idx, const String &p_submenu);
	virtual void global_menu_set_item_accelerator(const String &p_menu_root, int32_t p_idx, Key p_keycode);
	virtual void global_menu_set_item_disabled(const String &p_menu_root, int32_t p_idx, bool p_disabled);
	virtual void global_menu_set_item_hidden(const String &p_menu_root, int32_t p_idx, bool p_hidden);
	virtual void global_menu_set_item_tooltip(const String &p_menu_root, int32_t p_idx, const String &p_tooltip);
	virtual void global_menu_set_item_state(const String &p_menu_root, int32_t p_idx, int32_t p_state);
	virtual void global_menu_set_item_max_states(const String &p_menu_root, int32_t p_idx, int32_t p_max_states);
	virtual void global_menu_set_item_icon(const String &p_menu_root, int32_t p_idx, const Ref<Texture2D> &p_icon);
	virtual void global_menu_set_item_indentation_level(const String &p_menu_root, int32_t p_idx, int32_t p_level);
	virtual int32_t global_menu_get_item_count(const String &p_menu_root) const;
	virtual void global_menu_remove_item(const String &p_menu_root, int32_t p_idx);
	// Empties the menu; a custom menu is also freed and its name forgotten.
	virtual void global_menu_clear(const String &p_menu_root);
	// Root name to display name of the system menus the platform has ("_main" is never listed).
	virtual Dictionary global_menu_get_system_menu_roots() const;

	// Text to speech.
	virtual bool tts_is_speaking() const;
	virtual bool tts_is_paused() const;
	virtual TypedArray<Dictionary> tts_get_voices() const;
	// The ids of the voices whose "language" starts with the given text.
	virtual Vector<String> tts_get_voices_for_language(const String &p_language) const;
	virtual void tts_speak(const String &p_text, const String &p_voice, int32_t p_volume = 50, float p_pitch = 1.0f,
			float p_rate = 1.0f, int64_t p_utterance_id = 0, bool p_interrupt = false);
	virtual void tts_pause();
	virtual void tts_resume();
	virtual void tts_stop();
	// An empty callable removes the event's callback.
	virtual void tts_set_utterance_callback(TTSUtteranceEvent p_event, const Callable &p_callable);
	// Queues the event's callback as a deferred call: (char position, utterance id) for a boundary,
	// (utterance id) otherwise. The callback never runs inside this call.
	virtual void tts_post_utterance_event(TTSUtteranceEvent p_event, int64_t p_utterance_id, int32_t p_pos = 0);

	// System theme and hardware keyboard.
	virtual bool is_dark_mode_supported() const;
	virtual bool is_dark_mode() const;
	virtual Color get_accent_color() const;
	virtual Color get_base_color() const;
	virtual void set_system_theme_change_callback(const Callable &p_callable);
	virtual void set_hardware_keyboard_connection_change_callback(const Callable &p_callable);

	// Mouse and cursor. A back end that supports the mouse keeps the requested mode, the override
	// mode and the override flag; the mode in force is the override while the flag is set.
	virtual void mouse_set_mode(MouseMode p_mode);
	virtual MouseMode mouse_get_mode() const;
	virtual void mouse_set_mode_override(MouseMode p_mode);
	virtual MouseMode mouse_get_mode_override() const;
	virtual void mouse_set_mode_override_enabled(bool p_override_enabled);
	virtual bool mouse_is_mode_override_enabled() const;
	virtual void warp_mouse(const Vector2i &p_position);
	virtual Vector2i mouse_get_position() const;
	virtual BitField<MouseButtonMask> mouse_get_button_state() const;
	virtual void cursor_set_shape(CursorShape p_shape);
	virtual CursorShape cursor_get_shape() const;
	virtual void cursor_set_custom_image(const Ref<Resource> &p_cursor,
			CursorShape p_shape = DisplayServerEnums::CURSOR_ARROW, const Vector2 &p_hotspot = Vector2());

	// Input method, virtual keyboard and keyboard layouts.
	virtual Vector2i ime_get_selection() const;
	virtual String ime_get_text() const;
	virtual void virtual_keyboard_show(const String &p_existing_text, const Rect2 &p_screen_rect = Rect2(),
			VirtualKeyboardType p_type = DisplayServerEnums::KEYBOARD_TYPE_DEFAULT, int32_t p_max_length = -1,
			int32_t p_cursor_start = -1, int32_t p_cursor_end = -1);
	virtual void virtual_keyboard_hide();
	virtual int32_t virtual_keyboard_get_height() const;
	virtual bool has_hardware_keyboard() const;
	virtual int32_t keyboard_get_layout_count() const;
	virtual int32_t keyboard_get_current_layout() const;
	virtual void keyboard_set_current_layout(int32_t p_index);
	virtual String keyboard_get_layout_language(int32_t p_index) const;
	virtual String keyboard_get_layout_name(int32_t p_index) const;
	virtual Key keyboard_get_keycode_from_physical(Key p_keycode) const;
	virtual Key keyboard_get_label_from_physical(Key p_keycode) const;

	// Tablet drivers.
	virtual int32_t tablet_get_driver_count() const;
	virtual String tablet_get_driver_name(int32_t p_driver) const;
	virtual String tablet_get_current_driver() const;
	virtual void tablet_set_current_driver(const String &p_driver);

	// Clipboard. The two tests go through the virtual getters, so a back end gets them for free.
	virtual void clipboard_set(const String &p_text);
	virtual String clipboard_get() const;
	virtual Ref<Image> clipboard_get_image() const;
	virtual bool clipboard_has() const;
	virtual bool clipboard_has_image() const;
	virtual void clipboard_set_primary(const String &p_text);
	virtual String clipboard_get_primary() const;

	// Screens: an index, or one of the negative screen constants the back end resolves.
	virtual TypedArray<Rect2> get_display_cutouts() const;
	virtual Rect2i get_display_safe_area() const;
	virtual int32_t get_screen_count() const = 0;
	virtual int32_t get_primary_screen() const = 0;
	virtual int32_t get_keyboard_focus_screen() const;
	// The screen with the largest overlap; -1 when none overlaps (ties keep the lower index).
	virtual int32_t get_screen_from_rect(const Rect2 &p_rect) const;
	virtual Vector2i screen_get_position(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const = 0;
	virtual Vector2i screen_get_size(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const = 0;
	virtual Rect2i screen_get_usable_rect(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const = 0;
	virtual int32_t screen_get_dpi(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const = 0;
	virtual float screen_get_scale(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const;
	// The largest screen scale, never below 1.0.
	virtual float screen_get_max_scale() const;
	virtual float screen_get_refresh_rate(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const = 0;
	virtual Color screen_get_pixel(const Vector2i &p_position) const;
	virtual Ref<Image> screen_get_image(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const;
	virtual Ref<Image> screen_get_image_rect(const Rect2i &p_rect) const;
	virtual bool is_touchscreen_available() const;
	virtual void screen_set_orientation(ScreenOrientation p_orientation,
			int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW);
	virtual ScreenOrientation screen_get_orientation(int32_t p_screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW) const;
	virtual void screen_set_keep_on(bool p_enable);
	virtual bool screen_is_kept_on() const;

	// Windows.
	virtual Vector<WindowID> get_window_list() const = 0;
	virtual WindowID create_sub_window(WindowMode p_mode, VSyncMode p_vsync_mode, uint32_t p_flags,
			const Rect2i &p_rect = Rect2i(), bool p_exclusive = false,
			WindowID p_transient_parent = DisplayServerEnums::INVALID_WINDOW_ID);
	virtual void show_window(WindowID p_id);
	virtual void delete_sub_window(WindowID p_id);
	virtual WindowID window_get_active_popup() const;
	virtual void window_set_popup_safe_rect(WindowID p_window, const Rect2i &p_rect);
	virtual Rect2i window_get_popup_safe_rect(WindowID p_window) const;
	virtual int64_t window_get_native_handle(HandleType p_handle_type,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual WindowID get_window_at_screen_position(const Vector2i &p_position) const = 0;
	virtual void window_attach_instance_id(ObjectID p_instance, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual ObjectID window_get_attached_instance_id(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_rect_changed_callback(const Callable &p_callable,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_window_event_callback(const Callable &p_callable,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_input_event_callback(const Callable &p_callable,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_input_text_callback(const Callable &p_callable,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_drop_files_callback(const Callable &p_callable,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_title(const String &p_title, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual Vector2i window_get_title_size(const String &p_title,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_set_mouse_passthrough(const Vector<Vector2> &p_region,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual int32_t window_get_current_screen(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_current_screen(int32_t p_screen, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual Vector2i window_get_position(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual Vector2i window_get_position_with_decorations(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_position(const Vector2i &p_position, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_transient(WindowID p_window, WindowID p_parent) = 0;
	virtual void window_set_exclusive(WindowID p_window, bool p_exclusive);
	virtual void window_set_max_size(const Vector2i p_size, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual Vector2i window_get_max_size(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_min_size(const Vector2i p_size, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual Vector2i window_get_min_size(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_size(const Vector2i p_size, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual Vector2i window_get_size(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual Vector2i window_get_size_with_decorations(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual float window_get_scale(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_set_mode(WindowMode p_mode, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual WindowMode window_get_mode(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_vsync_mode(VSyncMode p_vsync_mode, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual VSyncMode window_get_vsync_mode(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual bool window_is_hdr_output_supported(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_request_hdr_output(const bool p_enable, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual bool window_is_hdr_output_requested(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual bool window_is_hdr_output_enabled(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_set_hdr_output_reference_luminance(const float p_reference_luminance,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual float window_get_hdr_output_reference_luminance(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual float window_get_hdr_output_current_reference_luminance(
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_set_hdr_output_max_luminance(const float p_max_luminance,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual float window_get_hdr_output_max_luminance(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual float window_get_hdr_output_current_max_luminance(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual void window_set_icon(const Ref<Image> &p_icon, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual float window_get_output_max_linear_value(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual bool window_is_maximize_allowed(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_set_flag(WindowFlags p_flag, bool p_enabled, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual bool window_get_flag(WindowFlags p_flag, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual void window_request_attention(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual void window_set_taskbar_progress_value(float p_value, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void window_set_taskbar_progress_state(ProgressState p_state,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void window_move_to_foreground(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) = 0;
	virtual bool window_is_focused(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	virtual WindowID get_focused_window_id() const;
	virtual void window_set_window_buttons_offset(const Vector2i &p_offset,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual Vector3i window_get_safe_title_margins(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const;
	virtual bool window_can_draw(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID) const = 0;
	// Whether at least one window can be drawn; the frame loop draws only then (or for additional outputs).
	virtual bool is_any_window_drawable() const = 0;
	virtual void window_set_ime_active(const bool p_active, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void window_set_ime_position(const Vector2i &p_pos, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual bool window_maximize_on_title_dbl_click() const;
	virtual bool window_minimize_on_title_dbl_click() const;
	virtual void window_start_drag(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void window_set_color(const Color &p_color);
	virtual void window_start_resize(WindowResizeEdge p_edge, WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void gl_make_window_current(WindowID p_window_id);
	virtual bool is_window_transparency_available() const;

	// Embedded processes, dialogs and pickers.
	virtual void enable_for_stealing_focus(int64_t p_pid);
	virtual Error embed_process(WindowID p_window, int64_t p_pid, const Rect2i &p_rect, bool p_visible,
			bool p_grab_focus);
	virtual Error request_close_embedded_process(int64_t p_pid);
	virtual Error remove_embedded_process(int64_t p_pid);
	virtual int64_t get_focused_process_id();
	virtual bool get_swap_cancel_ok();
	virtual Error dialog_show(String p_title, String p_description, Vector<String> p_buttons,
			const Callable &p_callback);
	virtual Error dialog_input_text(String p_title, String p_description, String p_partial,
			const Callable &p_callback);
	virtual Error file_dialog_show(const String &p_title, const String &p_current_directory,
			const String &p_filename, bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters,
			const Callable &p_callback, WindowID p_window_id = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual Error file_dialog_with_options_show(const String &p_title, const String &p_current_directory,
			const String &p_root, const String &p_filename, bool p_show_hidden, FileDialogMode p_mode,
			const Vector<String> &p_filters, const TypedArray<Dictionary> &p_options, const Callable &p_callback,
			WindowID p_window_id = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void show_emoji_and_symbol_picker() const;
	virtual bool color_picker(const Callable &p_callback);

	// Status indicators.
	virtual IndicatorID create_status_indicator(const Ref<Texture2D> &p_icon, const String &p_tooltip,
			const Callable &p_callback);
	virtual void status_indicator_set_icon(IndicatorID p_id, const Ref<Texture2D> &p_icon);
	virtual void status_indicator_set_tooltip(IndicatorID p_id, const String &p_tooltip);
	virtual void status_indicator_set_menu(IndicatorID p_id, const RID &p_menu_rid);
	virtual void status_indicator_set_callback(IndicatorID p_id, const Callable &p_callback);
	virtual Rect2 status_indicator_get_rect(IndicatorID p_id) const;
	virtual void delete_status_indicator(IndicatorID p_id);

	// Picture-in-picture.
	virtual bool is_in_pip_mode(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void pip_mode_enter(WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void pip_mode_set_aspect_ratio(int32_t p_numerator, int32_t p_denominator,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);
	virtual void pip_mode_set_auto_enter_on_background(bool p_auto_enter_on_background,
			WindowID p_window = DisplayServerEnums::MAIN_WINDOW_ID);

	// Accessibility preferences: -1 when the platform gives no answer.
	virtual int32_t accessibility_should_increase_contrast() const;
	virtual int32_t accessibility_should_reduce_animation() const;
	virtual int32_t accessibility_should_reduce_transparency() const;
	virtual int32_t accessibility_screen_reader_active() const;

	// Accessibility elements, forwarded to the accessibility server under the same names without
	// "accessibility_". Without an accessibility server each call does nothing and returns the empty
	// value. The decorations forward passes opaque black as the decoration colour.
	virtual RID accessibility_create_element(
			DisplayServerEnums::WindowID p_window_id, DisplayServerEnums::AccessibilityRole p_role);
	virtual RID accessibility_create_sub_element(
			const RID &p_parent_rid, DisplayServerEnums::AccessibilityRole p_role, int32_t p_insert_pos = -1);
	virtual RID accessibility_create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text,
			float p_min_height, int32_t p_insert_pos = -1, bool p_is_last_line = false);
	virtual bool accessibility_has_element(const RID &p_id) const;
	virtual void accessibility_free_element(const RID &p_id);
	virtual void accessibility_element_set_meta(const RID &p_id, const Variant &p_meta);
	virtual Variant accessibility_element_get_meta(const RID &p_id) const;
	virtual void accessibility_update_if_active(const Callable &p_callable);
	virtual RID accessibility_get_window_root(DisplayServerEnums::WindowID p_window_id) const;
	virtual void accessibility_update_set_focus(const RID &p_id);
	virtual void accessibility_set_window_rect(
			DisplayServerEnums::WindowID p_window_id, const Rect2 &p_rect_out, const Rect2 &p_rect_in);
	virtual void accessibility_set_window_focused(DisplayServerEnums::WindowID p_window_id, bool p_focused);
	virtual void accessibility_update_set_role(const RID &p_id, DisplayServerEnums::AccessibilityRole p_role);
	virtual void accessibility_update_set_name(const RID &p_id, const String &p_name);
	virtual void accessibility_update_set_extra_info(const RID &p_id, const String &p_extra_info);
	virtual void accessibility_update_set_description(const RID &p_id, const String &p_description);
	virtual void accessibility_update_set_value(const RID &p_id, const String &p_value);
	virtual void accessibility_update_set_tooltip(const RID &p_id, const String &p_tooltip);
	virtual void accessibility_update_set_bounds(const RID &p_id, const Rect2 &p_rect);
	virtual void accessibility_update_set_transform(const RID &p_id, const Transform2D &p_transform);
	virtual void accessibility_update_add_child(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_controls(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_details(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_described_by(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_flow_to(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_labeled_by(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_add_related_radio_group(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_active_descendant(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_next_on_line(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_previous_on_line(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_member_of(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_in_page_link_target(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_error_message(const RID &p_id, const RID &p_other_id);
	virtual void accessibility_update_set_live(const RID &p_id, DisplayServerEnums::AccessibilityLiveMode p_live);
	virtual void accessibility_update_add_action(
			const RID &p_id, DisplayServerEnums::AccessibilityAction p_action, const Callable &p_callable);
	virtual void accessibility_update_add_custom_action(
			const RID &p_id, int32_t p_action_id, const String &p_action_description);
	virtual void accessibility_update_set_table_row_count(const RID &p_id, int32_t p_row_count);
	virtual void accessibility_update_set_table_column_count(const RID &p_id, int32_t p_column_count);
	virtual void accessibility_update_set_table_row_index(const RID &p_id, int32_t p_row_index);
	virtual void accessibility_update_set_table_column_index(const RID &p_id, int32_t p_column_index);
	virtual void accessibility_update_set_table_cell_position(const RID &p_id, int32_t p_row, int32_t p_column);
	virtual void accessibility_update_set_table_cell_span(const RID &p_id, int32_t p_row, int32_t p_column);
	virtual void accessibility_update_set_list_item_count(const RID &p_id, int32_t p_count);
	virtual void accessibility_update_set_list_item_index(const RID &p_id, int32_t p_index);
	virtual void accessibility_update_set_list_item_level(const RID &p_id, int32_t p_level);
	virtual void accessibility_update_set_list_item_selected(const RID &p_id, bool p_selected);
	virtual void accessibility_update_set_list_item_expanded(const RID &p_id, bool p_expanded);
	virtual void accessibility_update_set_popup_type(
			const RID &p_id, DisplayServerEnums::AccessibilityPopupType p_popup);
	virtual void accessibility_update_set_checked(const RID &p_id, bool p_checked);
	virtual void accessibility_update_set_num_value(const RID &p_id, double p_position);
	virtual void accessibility_update_set_num_range(const RID &p_id, double p_min, double p_max);
	virtual void accessibility_update_set_num_step(const RID &p_id, double p_step);
	virtual void accessibility_update_set_num_jump(const RID &p_id, double p_jump);
	virtual void accessibility_update_set_scroll_x(const RID &p_id, double p_position);
	virtual void accessibility_update_set_scroll_x_range(const RID &p_id, double p_min, double p_max);
	virtual void accessibility_update_set_scroll_y(const RID &p_id, double p_position);
	virtual void accessibility_update_set_scroll_y_range(const RID &p_id, double p_min, double p_max);
	virtual void accessibility_update_set_text_decorations(
			const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline);
	virtual void accessibility_update_set_text_align(const RID &p_id, HorizontalAlignment p_align);
	virtual void accessibility_update_set_text_selection(const RID &p_id, const RID &p_text_start_id,
			int32_t p_start_char, const RID &p_text_end_id, int32_t p_end_char);
	virtual void accessibility_update_set_flag(
			const RID &p_id, DisplayServerEnums::AccessibilityFlags p_flag, bool p_value);
	virtual void accessibility_update_set_classname(const RID &p_id, const String &p_classname);
	virtual void accessibility_update_set_placeholder(const RID &p_id, const String &p_placeholder);
	virtual void accessibility_update_set_language(const RID &p_id, const String &p_language);
	virtual void accessibility_update_set_text_orientation(const RID &p_id, bool p_vertical);
	virtual void accessibility_update_set_list_orientation(const RID &p_id, bool p_vertical);
	virtual void accessibility_update_set_shortcut(const RID &p_id, const String &p_shortcut);
	virtual void accessibility_update_set_url(const RID &p_id, const String &p_url);
	virtual void accessibility_update_set_role_description(const RID &p_id, const String &p_role_description);
	virtual void accessibility_update_set_state_description(const RID &p_id, const String &p_state_description);
	virtual void accessibility_update_set_color_value(const RID &p_id, const Color &p_color);
	virtual void accessibility_update_set_background_color(const RID &p_id, const Color &p_color);
	virtual void accessibility_update_set_foreground_color(const RID &p_id, const Color &p_color);

	// Additional outputs keep the frame loop drawing while no window can be drawn.
	void register_additional_output(Object *p_output);
	void unregister_additional_output(Object *p_output);
	bool has_additional_outputs() const { return !additional_outputs.is_empty(); }

	// The image of a texture or image resource, checked and decompressed for use as a cursor; null
	// after a report when it cannot be one. The caller's resource is never changed.
	static Ref<Image> _get_cursor_image_from_resource(const Ref<Resource> &p_cursor, const Vector2 &p_hotspot);

	// The colour windows paint before the first frame: the override while it is enabled, else the
	// rendering server's default clear colour. False, with r_color untouched, when there is neither.
	static void set_window_clear_override(bool p_enabled, const Color &p_color);
	static bool get_window_clear_override(Color &r_color);

	// Whether a rendering device can be used, asked of a child run of the engine's own executable
	// and remembered for the life of the process.
	static bool probe_rendering_device_support();
	static bool probe_rendering_device_creation();

	// The registry of back ends. "headless" is preset and always stays the last entry.
	static void register_create_function(const char *p_name, CreateFunction p_function,
			GetRenderingDriversFunction p_get_drivers);
	static int32_t get_create_function_count();
	// Null after an index error.
	static const char *get_create_function_name(int32_t p_index);
	static Vector<String> get_create_function_rendering_drivers(int32_t p_index);
	// Null after an index error, with r_error untouched.
	static DisplayServer *create(int32_t p_index, const String &p_rendering_driver, WindowMode p_mode,
			VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution,
			int32_t p_screen, int32_t p_context, int64_t p_parent_window, Error &r_error);

	DisplayServer();
	~DisplayServer() override;
};
