#pragma once

#include "servers/display/display_server.h"

class InputEvent;
class NativeMenu;

// The display server with no window system: one minimised window of size zero on no screen, no input
// device and no dialog, rendering with the dummy renderer. It lets the engine run its frames and
// handle events handed to `Input` when nothing can be shown. It is the registry's built-in entry
// "headless".
class DisplayServerHeadless : public DisplayServer {
	OVCLASS(DisplayServerHeadless, DisplayServer);

	// A plain native menu, so that the NativeMenu singleton exists while this server does.
	NativeMenu *native_menu = nullptr;
	// Receives every input event; empty until one is stored.
	Callable input_event_callback;

	static void _deliver_input_events(const Ref<InputEvent> &p_event);
	void _deliver_input_event(const Ref<InputEvent> &p_event);

public:
	// The registry's functions: the server (after making the dummy renderer current) and its one
	// rendering driver, "dummy".
	static DisplayServer *create_func(const String &p_rendering_driver, WindowMode p_mode, VSyncMode p_vsync_mode,
			uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution, int32_t p_screen,
			int32_t p_context, int64_t p_parent_window, Error &r_error);
	static Vector<String> get_rendering_drivers_func();

	String get_name() const override { return "headless"; }
	void set_native_icon(const String &p_filename) override {}
	void set_icon(const Ref<Image> &p_icon) override {}
	bool has_feature(Feature p_feature) const override { return false; }
	// Flushes the events buffered in `Input`, which come back through the dispatch function.
	void process_events() override;
	void release_rendering_thread() override {}
	void swap_buffers() override {}
	void help_set_search_callbacks(const Callable &p_search_callback, const Callable &p_action_callback) override {}

	bool tts_is_speaking() const override { return false; }
	bool tts_is_paused() const override { return false; }
	TypedArray<Dictionary> tts_get_voices() const override { return TypedArray<Dictionary>(); }
	void tts_speak(const String &p_text, const String &p_voice, int32_t p_volume, float p_pitch, float p_rate,
			int64_t p_utterance_id, bool p_interrupt) override {}
	void tts_pause() override {}
	void tts_resume() override {}
	void tts_stop() override {}

	void mouse_set_mode(MouseMode p_mode) override {}
	void mouse_set_mode_override(MouseMode p_mode) override {}
	void mouse_set_mode_override_enabled(bool p_override_enabled) override {}
	Vector2i mouse_get_position() const override { return Vector2i(); }
	void cursor_set_shape(CursorShape p_shape) override {}
	void cursor_set_custom_image(const Ref<Resource> &p_cursor, CursorShape p_shape,
			const Vector2 &p_hotspot) override {}

	void virtual_keyboard_show(const String &p_existing_text, const Rect2 &p_screen_rect, VirtualKeyboardType p_type,
			int32_t p_max_length, int32_t p_cursor_start, int32_t p_cursor_end) override {}
	void virtual_keyboard_hide() override {}

	void clipboard_set(const String &p_text) override {}
	void clipboard_set_primary(const String &p_text) override {}

	int32_t get_screen_count() const override { return 0; }
	int32_t get_primary_screen() const override { return 0; }
	Vector2i screen_get_position(int32_t p_screen) const override { return Vector2i(); }
	Vector2i screen_get_size(int32_t p_screen) const override { return Vector2i(); }
	Rect2i screen_get_usable_rect(int32_t p_screen) const override { return Rect2i(); }
	int32_t screen_get_dpi(int32_t p_screen) const override { return 96; }
	float screen_get_scale(int32_t p_screen) const override { return 1.0f; }
	float screen_get_max_scale() const override { return 1.0f; }
	float screen_get_refresh_rate(int32_t p_screen) const override { return refresh_rate_fallback; }
	void screen_set_orientation(ScreenOrientation p_orientation, int32_t p_screen) override {}
	void screen_set_keep_on(bool p_enable) override {}

	Vector<WindowID> get_window_list() const override { return Vector<WindowID>(); }
	WindowID create_sub_window(WindowMode p_mode, VSyncMode p_vsync_mode, uint32_t p_flags, const Rect2i &p_rect,
			bool p_exclusive, WindowID p_transient_parent) override {
		return DisplayServerEnums::MAIN_WINDOW_ID;
	}
	void show_window(WindowID p_id) override {}
	void delete_sub_window(WindowID p_id) override {}
	int64_t window_get_native_handle(HandleType p_handle_type, WindowID p_window) const override { return 0; }
	WindowID get_window_at_screen_position(const Vector2i &p_position) const override {
		return DisplayServerEnums::MAIN_WINDOW_ID;
	}
	void window_attach_instance_id(ObjectID p_instance, WindowID p_window) override {}
	ObjectID window_get_attached_instance_id(WindowID p_window) const override { return ObjectID(); }
	void window_set_rect_changed_callback(const Callable &p_callable, WindowID p_window) override {}
	void window_set_window_event_callback(const Callable &p_callable, WindowID p_window) override {}
	// One callback for every window: storing one for any window replaces the last.
	void window_set_input_event_callback(const Callable &p_callable, WindowID p_window) override {
		input_event_callback = p_callable;
	}
	void window_set_input_text_callback(const Callable &p_callable, WindowID p_window) override {}
	void window_set_drop_files_callback(const Callable &p_callable, WindowID p_window) override {}
	void window_set_title(const String &p_title, WindowID p_window) override {}
	void window_set_mouse_passthrough(const Vector<Vector2> &p_region, WindowID p_window) override {}
	int32_t window_get_current_screen(WindowID p_window) const override { return DisplayServerEnums::INVALID_SCREEN; }
	void window_set_current_screen(int32_t p_screen, WindowID p_window) override {}
	Vector2i window_get_position(WindowID p_window) const override { return Vector2i(); }
	Vector2i window_get_position_with_decorations(WindowID p_window) const override { return Vector2i(); }
	void window_set_position(const Vector2i &p_position, WindowID p_window) override {}
	void window_set_transient(WindowID p_window, WindowID p_parent) override {}
	void window_set_max_size(const Vector2i p_size, WindowID p_window) override {}
	Vector2i window_get_max_size(WindowID p_window) const override { return Vector2i(); }
	void window_set_min_size(const Vector2i p_size, WindowID p_window) override {}
	Vector2i window_get_min_size(WindowID p_window) const override { return Vector2i(); }
	void window_set_size(const Vector2i p_size, WindowID p_window) override {}
	Vector2i window_get_size(WindowID p_window) const override { return Vector2i(); }
	Vector2i window_get_size_with_decorations(WindowID p_window) const override { return Vector2i(); }
	void window_set_mode(WindowMode p_mode, WindowID p_window) override {}
	WindowMode window_get_mode(WindowID p_window) const override { return DisplayServerEnums::WINDOW_MODE_MINIMIZED; }
	void window_set_vsync_mode(VSyncMode p_vsync_mode, WindowID p_window) override {}
	VSyncMode window_get_vsync_mode(WindowID p_window) const override { return DisplayServerEnums::VSYNC_ENABLED; }
	bool window_is_maximize_allowed(WindowID p_window) const override { return false; }
	void window_set_flag(WindowFlags p_flag, bool p_enabled, WindowID p_window) override {}
	bool window_get_flag(WindowFlags p_flag, WindowID p_window) const override { return false; }
	void window_request_attention(WindowID p_window) override {}
	void window_set_taskbar_progress_value(float p_value, WindowID p_window) override {}
	void window_set_taskbar_progress_state(ProgressState p_state, WindowID p_window) override {}
	void window_move_to_foreground(WindowID p_window) override {}
	bool window_is_focused(WindowID p_window) const override { return true; }
	bool window_can_draw(WindowID p_window) const override { return false; }
	bool is_any_window_drawable() const override { return false; }
	void window_set_ime_active(const bool p_active, WindowID p_window) override {}
	void window_set_ime_position(const Vector2i &p_pos, WindowID p_window) override {}

	Error dialog_show(String p_title, String p_description, Vector<String> p_buttons,
			const Callable &p_callback) override {
		return ERR_UNAVAILABLE;
	}
	Error dialog_input_text(String p_title, String p_description, String p_partial,
			const Callable &p_callback) override {
		return ERR_UNAVAILABLE;
	}
	Error file_dialog_show(const String &p_title, const String &p_current_directory, const String &p_filename,
			bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters, const Callable &p_callback,
			WindowID p_window_id) override {
		return ERR_UNAVAILABLE;
	}
	Error file_dialog_with_options_show(const String &p_title, const String &p_current_directory,
			const String &p_root, const String &p_filename, bool p_show_hidden, FileDialogMode p_mode,
			const Vector<String> &p_filters, const TypedArray<Dictionary> &p_options, const Callable &p_callback,
			WindowID p_window_id) override {
		return ERR_UNAVAILABLE;
	}

	IndicatorID create_status_indicator(const Ref<Texture2D> &p_icon, const String &p_tooltip,
			const Callable &p_callback) override {
		return DisplayServerEnums::INVALID_INDICATOR_ID;
	}
	void status_indicator_set_icon(IndicatorID p_id, const Ref<Texture2D> &p_icon) override {}
	void status_indicator_set_tooltip(IndicatorID p_id, const String &p_tooltip) override {}
	void status_indicator_set_callback(IndicatorID p_id, const Callable &p_callback) override {}
	void delete_status_indicator(IndicatorID p_id) override {}

	DisplayServerHeadless();
	~DisplayServerHeadless() override;
};
