// The display server as scripts see it: every bound operation with its argument types, defaults,
// result and const flag, the operations left unbound, the calls that fill defaults or append the
// arguments of older signatures, the constants and the signal.

#include "servers/display/display_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"

#include "tests/servers/display/bound_method_description.h"
#include "tests/servers/display/display_test_servers.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bound operations in binding order, written from the script interface's lists: name, argument
// types with "=default" on defaulted ones, "-> result" and "const". Enumerations read
// "DisplayServer.Enum"; int64 is an int for scripts, and double a float.
const char *const display_binding_expected[] = {
	"has_feature(DisplayServer.Feature) -> bool const",
	"get_name() -> String const",
	"help_set_search_callbacks(Callable, Callable)",
	"global_menu_set_popup_callbacks(String, Callable, Callable)",
	"global_menu_add_submenu_item(String, String, String, int=-1) -> int",
	"global_menu_add_item(String, String, Callable=Callable(), Callable=Callable(), Variant=null, Key=0, int=-1) -> "
	"int",
	"global_menu_add_check_item(String, String, Callable=Callable(), Callable=Callable(), Variant=null, Key=0, int=-1) "
	"-> int",
	"global_menu_add_icon_item(String, Texture2D, String, Callable=Callable(), Callable=Callable(), Variant=null, "
	"Key=0, int=-1) -> int",
	"global_menu_add_icon_check_item(String, Texture2D, String, Callable=Callable(), Callable=Callable(), "
	"Variant=null, Key=0, int=-1) -> int",
	"global_menu_add_radio_check_item(String, String, Callable=Callable(), Callable=Callable(), Variant=null, Key=0, "
	"int=-1) -> int",
	"global_menu_add_icon_radio_check_item(String, Texture2D, String, Callable=Callable(), Callable=Callable(), "
	"Variant=null, Key=0, int=-1) -> int",
	"global_menu_add_multistate_item(String, String, int, int, Callable=Callable(), Callable=Callable(), Variant=null, "
	"Key=0, int=-1) -> int",
	"global_menu_add_separator(String, int=-1) -> int",
	"global_menu_get_item_index_from_text(String, String) -> int const",
	"global_menu_get_item_index_from_tag(String, Variant) -> int const",
	"global_menu_is_item_checked(String, int) -> bool const",
	"global_menu_is_item_checkable(String, int) -> bool const",
	"global_menu_is_item_radio_checkable(String, int) -> bool const",
	"global_menu_get_item_callback(String, int) -> Callable const",
	"global_menu_get_item_key_callback(String, int) -> Callable const",
	"global_menu_get_item_tag(String, int) -> Variant const",
	"global_menu_get_item_text(String, int) -> String const",
	"global_menu_get_item_submenu(String, int) -> String const",
	"global_menu_get_item_accelerator(String, int) -> Key const",
	"global_menu_is_item_disabled(String, int) -> bool const",
	"global_menu_is_item_hidden(String, int) -> bool const",
	"global_menu_get_item_tooltip(String, int) -> String const",
	"global_menu_get_item_state(String, int) -> int const",
	"global_menu_get_item_max_states(String, int) -> int const",
	"global_menu_get_item_icon(String, int) -> Texture2D const",
	"global_menu_get_item_indentation_level(String, int) -> int const",
	"global_menu_set_item_checked(String, int, bool)",
	"global_menu_set_item_checkable(String, int, bool)",
	"global_menu_set_item_radio_checkable(String, int, bool)",
	"global_menu_set_item_callback(String, int, Callable)",
	"global_menu_set_item_hover_callbacks(String, int, Callable)",
	"global_menu_set_item_key_callback(String, int, Callable)",
	"global_menu_set_item_tag(String, int, Variant)",
	"global_menu_set_item_text(String, int, String)",
	"global_menu_set_item_submenu(String, int, String)",
	"global_menu_set_item_accelerator(String, int, Key)",
	"global_menu_set_item_disabled(String, int, bool)",
	"global_menu_set_item_hidden(String, int, bool)",
	"global_menu_set_item_tooltip(String, int, String)",
	"global_menu_set_item_state(String, int, int)",
	"global_menu_set_item_max_states(String, int, int)",
	"global_menu_set_item_icon(String, int, Texture2D)",
	"global_menu_set_item_indentation_level(String, int, int)",
	"global_menu_get_item_count(String) -> int const",
	"global_menu_remove_item(String, int)",
	"global_menu_clear(String)",
	"global_menu_get_system_menu_roots() -> Dictionary const",
	"tts_is_speaking() -> bool const",
	"tts_is_paused() -> bool const",
	"tts_get_voices() -> Array[Dictionary] const",
	"tts_get_voices_for_language(String) -> PackedStringArray const",
	"tts_speak(String, String, int=50, float=1.0, float=1.0, int=0, bool=false)",
	"tts_pause()",
	"tts_resume()",
	"tts_stop()",
	"tts_set_utterance_callback(DisplayServer.TTSUtteranceEvent, Callable)",
	"_tts_post_utterance_event(DisplayServer.TTSUtteranceEvent, int, int)",
	"is_dark_mode_supported() -> bool const",
	"is_dark_mode() -> bool const",
	"get_accent_color() -> Color const",
	"get_base_color() -> Color const",
	"set_system_theme_change_callback(Callable)",
	"mouse_set_mode(DisplayServer.MouseMode)",
	"mouse_get_mode() -> DisplayServer.MouseMode const",
	"warp_mouse(Vector2i)",
	"mouse_get_position() -> Vector2i const",
	"mouse_get_button_state() -> BitField<MouseButtonMask> const",
	"clipboard_set(String)",
	"clipboard_get() -> String const",
	"clipboard_get_image() -> Image const",
	"clipboard_has() -> bool const",
	"clipboard_has_image() -> bool const",
	"clipboard_set_primary(String)",
	"clipboard_get_primary() -> String const",
	"get_display_cutouts() -> Array[Rect2] const",
	"get_display_safe_area() -> Rect2i const",
	"get_screen_count() -> int const",
	"get_primary_screen() -> int const",
	"get_keyboard_focus_screen() -> int const",
	"get_screen_from_rect(Rect2) -> int const",
	"screen_get_position(int=-1) -> Vector2i const",
	"screen_get_size(int=-1) -> Vector2i const",
	"screen_get_usable_rect(int=-1) -> Rect2i const",
	"screen_get_dpi(int=-1) -> int const",
	"screen_get_scale(int=-1) -> float const",
	"is_touchscreen_available() -> bool const",
	"screen_get_max_scale() -> float const",
	"screen_get_refresh_rate(int=-1) -> float const",
	"screen_get_pixel(Vector2i) -> Color const",
	"screen_get_image(int=-1) -> Image const",
	"screen_get_image_rect(Rect2i) -> Image const",
	"screen_set_orientation(DisplayServer.ScreenOrientation, int=-1)",
	"screen_get_orientation(int=-1) -> DisplayServer.ScreenOrientation const",
	"screen_set_keep_on(bool)",
	"screen_is_kept_on() -> bool const",
	"get_window_list() -> PackedInt32Array const",
	"get_window_at_screen_position(Vector2i) -> int const",
	"window_get_native_handle(DisplayServer.HandleType, int=0) -> int const",
	"window_get_active_popup() -> int const",
	"window_set_popup_safe_rect(int, Rect2i)",
	"window_get_popup_safe_rect(int) -> Rect2i const",
	"window_set_title(String, int=0)",
	"window_get_title_size(String, int=0) -> Vector2i const",
	"window_set_mouse_passthrough(PackedVector2Array, int=0)",
	"window_get_current_screen(int=0) -> int const",
	"window_set_current_screen(int, int=0)",
	"window_get_position(int=0) -> Vector2i const",
	"window_get_position_with_decorations(int=0) -> Vector2i const",
	"window_set_position(Vector2i, int=0)",
	"window_get_size(int=0) -> Vector2i const",
	"window_set_size(Vector2i, int=0)",
	"window_set_rect_changed_callback(Callable, int=0)",
	"window_set_window_event_callback(Callable, int=0)",
	"window_set_input_event_callback(Callable, int=0)",
	"window_set_input_text_callback(Callable, int=0)",
	"window_set_drop_files_callback(Callable, int=0)",
	"window_get_attached_instance_id(int=0) -> ObjectID const",
	"window_get_max_size(int=0) -> Vector2i const",
	"window_set_max_size(Vector2i, int=0)",
	"window_get_min_size(int=0) -> Vector2i const",
	"window_set_min_size(Vector2i, int=0)",
	"window_get_size_with_decorations(int=0) -> Vector2i const",
	"window_get_mode(int=0) -> DisplayServer.WindowMode const",
	"window_set_mode(DisplayServer.WindowMode, int=0)",
	"window_set_flag(DisplayServer.WindowFlags, bool, int=0)",
	"window_get_flag(DisplayServer.WindowFlags, int=0) -> bool const",
	"window_set_icon(Image, int=0)",
	"window_set_window_buttons_offset(Vector2i, int=0)",
	"window_get_safe_title_margins(int=0) -> Vector3i const",
	"window_request_attention(int=0)",
	"window_set_taskbar_progress_value(float, int=0)",
	"window_set_taskbar_progress_state(DisplayServer.ProgressState, int=0)",
	"window_move_to_foreground(int=0)",
	"window_is_focused(int=0) -> bool const",
	"window_can_draw(int=0) -> bool const",
	"window_set_transient(int, int)",
	"window_set_exclusive(int, bool)",
	"window_set_ime_active(bool, int=0)",
	"window_set_ime_position(Vector2i, int=0)",
	"window_set_vsync_mode(DisplayServer.VSyncMode, int=0)",
	"window_get_vsync_mode(int=0) -> DisplayServer.VSyncMode const",
	"window_is_hdr_output_supported(int=0) -> bool const",
	"window_request_hdr_output(bool, int=0)",
	"window_is_hdr_output_requested(int=0) -> bool const",
	"window_is_hdr_output_enabled(int=0) -> bool const",
	"window_set_hdr_output_reference_luminance(float, int=0)",
	"window_get_hdr_output_reference_luminance(int=0) -> float const",
	"window_get_hdr_output_current_reference_luminance(int=0) -> float const",
	"window_set_hdr_output_max_luminance(float, int=0)",
	"window_get_hdr_output_max_luminance(int=0) -> float const",
	"window_get_hdr_output_current_max_luminance(int=0) -> float const",
	"window_get_output_max_linear_value(int=0) -> float const",
	"window_is_maximize_allowed(int=0) -> bool const",
	"window_maximize_on_title_dbl_click() -> bool const",
	"window_minimize_on_title_dbl_click() -> bool const",
	"window_start_drag(int=0)",
	"window_start_resize(DisplayServer.WindowResizeEdge, int=0)",
	"window_set_color(Color)",
	"accessibility_should_increase_contrast() -> int const",
	"accessibility_should_reduce_animation() -> int const",
	"accessibility_should_reduce_transparency() -> int const",
	"accessibility_screen_reader_active() -> int const",
	"accessibility_create_element(int, DisplayServer.AccessibilityRole) -> RID",
	"accessibility_create_sub_element(RID, DisplayServer.AccessibilityRole, int=-1) -> RID",
	"accessibility_create_sub_text_edit_elements(RID, RID, float, int=-1, bool=false) -> RID",
	"accessibility_has_element(RID) -> bool const",
	"accessibility_free_element(RID)",
	"accessibility_element_set_meta(RID, Variant)",
	"accessibility_element_get_meta(RID) -> Variant const",
	"_accessibility_update_if_active(Callable)",
	"accessibility_set_window_rect(int, Rect2, Rect2)",
	"accessibility_set_window_focused(int, bool)",
	"accessibility_update_set_focus(RID)",
	"accessibility_get_window_root(int) -> RID const",
	"accessibility_update_set_role(RID, DisplayServer.AccessibilityRole)",
	"accessibility_update_set_name(RID, String)",
	"accessibility_update_set_extra_info(RID, String)",
	"accessibility_update_set_description(RID, String)",
	"accessibility_update_set_value(RID, String)",
	"accessibility_update_set_tooltip(RID, String)",
	"accessibility_update_set_bounds(RID, Rect2)",
	"accessibility_update_set_transform(RID, Transform2D)",
	"accessibility_update_add_child(RID, RID)",
	"accessibility_update_add_related_controls(RID, RID)",
	"accessibility_update_add_related_details(RID, RID)",
	"accessibility_update_add_related_described_by(RID, RID)",
	"accessibility_update_add_related_flow_to(RID, RID)",
	"accessibility_update_add_related_labeled_by(RID, RID)",
	"accessibility_update_add_related_radio_group(RID, RID)",
	"accessibility_update_set_active_descendant(RID, RID)",
	"accessibility_update_set_next_on_line(RID, RID)",
	"accessibility_update_set_previous_on_line(RID, RID)",
	"accessibility_update_set_member_of(RID, RID)",
	"accessibility_update_set_in_page_link_target(RID, RID)",
	"accessibility_update_set_error_message(RID, RID)",
	"accessibility_update_set_live(RID, DisplayServer.AccessibilityLiveMode)",
	"accessibility_update_add_action(RID, DisplayServer.AccessibilityAction, Callable)",
	"accessibility_update_add_custom_action(RID, int, String)",
	"accessibility_update_set_table_row_count(RID, int)",
	"accessibility_update_set_table_column_count(RID, int)",
	"accessibility_update_set_table_row_index(RID, int)",
	"accessibility_update_set_table_column_index(RID, int)",
	"accessibility_update_set_table_cell_position(RID, int, int)",
	"accessibility_update_set_table_cell_span(RID, int, int)",
	"accessibility_update_set_list_item_count(RID, int)",
	"accessibility_update_set_list_item_index(RID, int)",
	"accessibility_update_set_list_item_level(RID, int)",
	"accessibility_update_set_list_item_selected(RID, bool)",
	"accessibility_update_set_list_item_expanded(RID, bool)",
	"accessibility_update_set_popup_type(RID, DisplayServer.AccessibilityPopupType)",
	"accessibility_update_set_checked(RID, bool)",
	"accessibility_update_set_num_value(RID, float)",
	"accessibility_update_set_num_range(RID, float, float)",
	"accessibility_update_set_num_step(RID, float)",
	"accessibility_update_set_num_jump(RID, float)",
	"accessibility_update_set_scroll_x(RID, float)",
	"accessibility_update_set_scroll_x_range(RID, float, float)",
	"accessibility_update_set_scroll_y(RID, float)",
	"accessibility_update_set_scroll_y_range(RID, float, float)",
	"accessibility_update_set_text_decorations(RID, bool, bool, bool)",
	"accessibility_update_set_text_align(RID, HorizontalAlignment)",
	"accessibility_update_set_text_selection(RID, RID, int, RID, int)",
	"accessibility_update_set_flag(RID, DisplayServer.AccessibilityFlags, bool)",
	"accessibility_update_set_classname(RID, String)",
	"accessibility_update_set_placeholder(RID, String)",
	"accessibility_update_set_language(RID, String)",
	"accessibility_update_set_text_orientation(RID, bool)",
	"accessibility_update_set_list_orientation(RID, bool)",
	"accessibility_update_set_shortcut(RID, String)",
	"accessibility_update_set_url(RID, String)",
	"accessibility_update_set_role_description(RID, String)",
	"accessibility_update_set_state_description(RID, String)",
	"accessibility_update_set_color_value(RID, Color)",
	"accessibility_update_set_background_color(RID, Color)",
	"accessibility_update_set_foreground_color(RID, Color)",
	"ime_get_selection() -> Vector2i const",
	"ime_get_text() -> String const",
	"virtual_keyboard_show(String, Rect2=Rect2(), DisplayServer.VirtualKeyboardType=0, int=-1, int=-1, int=-1)",
	"virtual_keyboard_hide()",
	"virtual_keyboard_get_height() -> int const",
	"has_hardware_keyboard() -> bool const",
	"set_hardware_keyboard_connection_change_callback(Callable)",
	"cursor_set_shape(DisplayServer.CursorShape)",
	"cursor_get_shape() -> DisplayServer.CursorShape const",
	"cursor_set_custom_image(Resource, DisplayServer.CursorShape=0, Vector2=Vector2())",
	"get_swap_cancel_ok() -> bool",
	"enable_for_stealing_focus(int)",
	"dialog_show(String, String, PackedStringArray, Callable) -> Error",
	"dialog_input_text(String, String, String, Callable) -> Error",
	"file_dialog_show(String, String, String, bool, DisplayServer.FileDialogMode, PackedStringArray, Callable, int=0) "
	"-> Error",
	"file_dialog_with_options_show(String, String, String, String, bool, DisplayServer.FileDialogMode, "
	"PackedStringArray, Array[Dictionary], Callable, int=0) -> Error",
	"beep() const",
	"keyboard_get_layout_count() -> int const",
	"keyboard_get_current_layout() -> int const",
	"keyboard_set_current_layout(int)",
	"keyboard_get_layout_language(int) -> String const",
	"keyboard_get_layout_name(int) -> String const",
	"keyboard_get_keycode_from_physical(Key) -> Key const",
	"keyboard_get_label_from_physical(Key) -> Key const",
	"show_emoji_and_symbol_picker() const",
	"color_picker(Callable) -> bool",
	"process_events()",
	"force_process_and_drop_events()",
	"set_native_icon(String)",
	"set_icon(Image)",
	"create_status_indicator(Texture2D, String, Callable) -> int",
	"status_indicator_set_icon(int, Texture2D)",
	"status_indicator_set_tooltip(int, String)",
	"status_indicator_set_menu(int, RID)",
	"status_indicator_set_callback(int, Callable)",
	"status_indicator_get_rect(int) -> Rect2 const",
	"delete_status_indicator(int)",
	"tablet_get_driver_count() -> int const",
	"tablet_get_driver_name(int) -> String const",
	"tablet_get_current_driver() -> String const",
	"tablet_set_current_driver(String)",
	"is_window_transparency_available() -> bool const",
	"register_additional_output(Object)",
	"unregister_additional_output(Object)",
	"has_additional_outputs() -> bool const",
	"is_in_pip_mode(int=0) -> bool",
	"pip_mode_enter(int=0)",
	"pip_mode_set_aspect_ratio(int, int, int=0)",
	"pip_mode_set_auto_enter_on_background(bool, int=0)",
};

// Records what the bound calls under test deliver to the operations.
class BindingTestDisplayServer : public ScreenTestDisplayServer {
public:
	mutable std::vector<std::string> calls;
	mutable Array last_args;

	void record(const char *p_name, const Array &p_args) const {
		calls.push_back(p_name);
		last_args = p_args;
	}

	Vector2i window_get_position(WindowID p_window) const override {
		record("window_get_position", Array({ p_window }));
		return Vector2i(3, 4);
	}
	int32_t screen_get_dpi(int32_t p_screen) const override {
		record("screen_get_dpi", Array({ p_screen }));
		return 96;
	}
	int32_t global_menu_add_item(const String &p_menu_root, const String &p_label, const Callable &p_callback,
			const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) override {
		record("global_menu_add_item",
				Array({ p_menu_root, p_label, p_callback, p_key_callback, p_tag, int64_t(p_accel), p_index }));
		return 2;
	}
	void tts_speak(const String &p_text, const String &p_voice, int32_t p_volume, float p_pitch, float p_rate,
			int64_t p_utterance_id, bool p_interrupt) override {
		record("tts_speak", Array({ p_text, p_voice, p_volume, p_pitch, p_rate, p_utterance_id, p_interrupt }));
	}
	void tts_post_utterance_event(TTSUtteranceEvent p_event, int64_t p_utterance_id, int32_t p_pos) override {
		record("tts_post_utterance_event", Array({ int64_t(p_event), p_utterance_id, p_pos }));
	}
	void virtual_keyboard_show(const String &p_existing_text, const Rect2 &p_screen_rect, VirtualKeyboardType p_type,
			int32_t p_max_length, int32_t p_cursor_start, int32_t p_cursor_end) override {
		record("virtual_keyboard_show",
				Array({ p_existing_text, p_screen_rect, int64_t(p_type), p_max_length, p_cursor_start, p_cursor_end }));
	}
	void cursor_set_custom_image(
			const Ref<Resource> &p_cursor, CursorShape p_shape, const Vector2 &p_hotspot) override {
		record("cursor_set_custom_image", Array({ p_cursor.is_null(), int64_t(p_shape), p_hotspot }));
	}
	Error file_dialog_show(const String &p_title, const String &p_current_directory, const String &p_filename,
			bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters, const Callable &p_callback,
			WindowID p_window_id) override {
		record("file_dialog_show", Array({ p_title, p_window_id }));
		return ERR_UNAVAILABLE;
	}
	Error file_dialog_with_options_show(const String &p_title, const String &p_current_directory, const String &p_root,
			const String &p_filename, bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters,
			const TypedArray<Dictionary> &p_options, const Callable &p_callback, WindowID p_window_id) override {
		record("file_dialog_with_options_show", Array({ p_title, p_root, p_window_id }));
		return ERR_UNAVAILABLE;
	}
	RID accessibility_create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text,
			float p_min_height, int32_t p_insert_pos, bool p_is_last_line) override {
		record("accessibility_create_sub_text_edit_elements",
				Array({ p_parent_rid, p_shaped_text, p_min_height, p_insert_pos, p_is_last_line }));
		return RID::from_uint64(77);
	}
};

// Calls the compatibility bind of a name: the one older signature each of these names has.
Variant display_binding_call_compat(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args) {
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("DisplayServer", p_method);
	EXPECT_EQ(hashes.size(), 1) << p_method;
	if (hashes.size() != 1) {
		return Variant();
	}
	MethodBind *compat = ClassDB::get_method_with_compatibility("DisplayServer", p_method, hashes[0]);
	EXPECT_NE(compat, nullptr) << p_method;
	EXPECT_NE(compat, ClassDB::get_method("DisplayServer", p_method)) << p_method;
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Callable::CallError error;
	const Variant result = compat->call(p_object, pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
	return result;
}

class DisplayServerBindingTest : public testing::Test {
protected:
	void SetUp() override { ensure_display_types_registered(); }
};

TEST_F(DisplayServerBindingTest, EveryOperationIsBoundWithItsTypesDefaultsAndConstness) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("DisplayServer", &methods, true);
	std::vector<std::string> described;
	for (const List<MethodInfo>::Element *method = methods.front(); method; method = method->next()) {
		MethodBind *bind = ClassDB::get_method("DisplayServer", method->get().name);
		ASSERT_NE(bind, nullptr);
		EXPECT_EQ(bind->get_instance_class(), StringName("DisplayServer"))
				<< bound_method_text(String(bind->get_name()));
		EXPECT_EQ(bind->get_hint_flags() & ~uint32_t(METHOD_FLAG_CONST), uint32_t(METHOD_FLAGS_DEFAULT))
				<< bound_method_text(String(bind->get_name()));
		described.push_back(describe_bound_method(bind));
	}
	const std::vector<std::string> expected(std::begin(display_binding_expected), std::end(display_binding_expected));
	ASSERT_EQ(expected.size(), 289u);
	for (size_t i = 0; i < std::min(expected.size(), described.size()); i++) {
		EXPECT_EQ(described[i], expected[i]) << "bind " << i;
	}
	EXPECT_EQ(described.size(), expected.size());
}

TEST_F(DisplayServerBindingTest, OperationsOfTheEnginesOwnUseStayUnbound) {
	const char *const unbound[] = { "create_sub_window", "show_window", "delete_sub_window",
		"window_attach_instance_id", "mouse_set_mode_override", "mouse_set_mode_override_enabled",
		"mouse_get_mode_override", "mouse_is_mode_override_enabled", "swap_buffers", "release_rendering_thread",
		"embed_process", "request_close_embedded_process", "remove_embedded_process", "get_focused_process_id",
		"tts_post_utterance_event", "accessibility_update_if_active", "accessibility_update_set_braille_label",
		"window_get_scale", "gl_make_window_current", "is_any_window_drawable" };
	for (const char *name : unbound) {
		EXPECT_FALSE(ClassDB::has_method("DisplayServer", name)) << name;
	}
	EXPECT_TRUE(ClassDB::is_abstract("DisplayServer"));
	EXPECT_FALSE(ClassDB::can_instantiate("DisplayServer"));
}

TEST_F(DisplayServerBindingTest, MissingArgumentsTakeTheDefaults) {
	BindingTestDisplayServer *display = memnew(BindingTestDisplayServer);

	EXPECT_EQ(call_bound(display, "DisplayServer", "window_get_position", {}), Variant(Vector2i(3, 4)));
	EXPECT_EQ(display->last_args, Array({ 0 })) << "the main window";
	EXPECT_EQ(call_bound(display, "DisplayServer", "screen_get_dpi", {}), Variant(96));
	EXPECT_EQ(display->last_args, Array({ -1 })) << "the screen of the main window";

	EXPECT_EQ(call_bound(display, "DisplayServer", "global_menu_add_item", { "_main", "Quit" }), Variant(2));
	EXPECT_EQ(display->last_args, Array({ "_main", "Quit", Callable(), Callable(), Variant(), 0, -1 }));

	call_bound(display, "DisplayServer", "tts_speak", { "hello", "voice" });
	EXPECT_EQ(display->last_args, Array({ "hello", "voice", 50, 1.0, 1.0, 0, false }));

	call_bound(display, "DisplayServer", "virtual_keyboard_show", { "text" });
	EXPECT_EQ(display->last_args,
			Array({ "text", Rect2(), int64_t(DisplayServerEnums::KEYBOARD_TYPE_DEFAULT), -1, -1, -1 }));

	call_bound(display, "DisplayServer", "cursor_set_custom_image", { Variant() });
	EXPECT_EQ(display->last_args, Array({ true, int64_t(DisplayServerEnums::CURSOR_ARROW), Vector2() }));

	call_bound(display, "DisplayServer", "_tts_post_utterance_event",
			{ int64_t(DisplayServerEnums::TTS_UTTERANCE_ENDED), int64_t(9), 4 });
	EXPECT_EQ(display->calls.back(), "tts_post_utterance_event");
	EXPECT_EQ(display->last_args, Array({ int64_t(DisplayServerEnums::TTS_UTTERANCE_ENDED), 9, 4 }));

	// Too few arguments for a parameter without a default: refused, the operation not reached.
	const size_t calls = display->calls.size();
	MethodBind *bind = ClassDB::get_method("DisplayServer", "tts_speak");
	const Variant only_text = "hello";
	const Variant *args[] = { &only_text };
	Callable::CallError error;
	bind->call(display, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(display->calls.size(), calls);
	memdelete(display);
}

TEST_F(DisplayServerBindingTest, OlderSignaturesAppendTheMissingArgument) {
	BindingTestDisplayServer *display = memnew(BindingTestDisplayServer);
	const Vector<String> filters;
	const Variant result = display_binding_call_compat(display, "file_dialog_show",
			{ "Open", "/", "a.txt", false, int64_t(DisplayServerEnums::FILE_DIALOG_MODE_OPEN_FILE), filters,
					Callable() });
	EXPECT_EQ(int64_t(result), int64_t(ERR_UNAVAILABLE));
	EXPECT_EQ(display->calls.back(), "file_dialog_show");
	EXPECT_EQ(display->last_args, Array({ "Open", 0 }));

	display_binding_call_compat(display, "file_dialog_with_options_show",
			{ "Save", "/", "/root", "b.txt", true, int64_t(DisplayServerEnums::FILE_DIALOG_MODE_SAVE_FILE), filters,
					TypedArray<Dictionary>(), Callable() });
	EXPECT_EQ(display->calls.back(), "file_dialog_with_options_show");
	EXPECT_EQ(display->last_args, Array({ "Save", "/root", 0 }));

	const Variant element = display_binding_call_compat(display, "accessibility_create_sub_text_edit_elements",
			{ RID::from_uint64(5), RID::from_uint64(6), 12.5, 3 });
	EXPECT_EQ(element, Variant(RID::from_uint64(77)));
	EXPECT_EQ(display->last_args, Array({ RID::from_uint64(5), RID::from_uint64(6), 12.5, 3, false }));

	MethodBind *compat =
			ClassDB::get_method_with_compatibility("DisplayServer", "accessibility_create_sub_text_edit_elements",
					ClassDB::get_method_compatibility_hashes(
							"DisplayServer", "accessibility_create_sub_text_edit_elements")[0]);
	ASSERT_NE(compat, nullptr);
	EXPECT_EQ(describe_bound_method(compat),
			"accessibility_create_sub_text_edit_elements(RID, RID, float, int=-1) -> RID");
	memdelete(display);
}

TEST_F(DisplayServerBindingTest, ConstantsCarryTheirEnumerationsAndValues) {
	List<String> constants;
	ClassDB::get_integer_constant_list("DisplayServer", &constants, true);
	EXPECT_EQ(constants.size(), 243);
	EXPECT_EQ(constants.front()->get(), "FEATURE_GLOBAL_MENU");
	EXPECT_EQ(constants.back()->get(), "TTS_UTTERANCE_BOUNDARY");

	EXPECT_EQ(ClassDB::get_integer_constant("DisplayServer", "FEATURE_CLIPBOARD_PRIMARY"), 18);
	List<StringName> features;
	ClassDB::get_enum_constants("DisplayServer", "Feature", &features, true);
	EXPECT_EQ(features.size(), 36);
	for (const List<StringName>::Element *feature = features.front(); feature; feature = feature->next()) {
		EXPECT_NE(ClassDB::get_integer_constant("DisplayServer", feature->get()), 17)
				<< bound_method_text(String(feature->get()));
	}

	const struct {
		const char *name;
		int64_t value;
		const char *enumeration;
	} cases[] = {
		{ "FEATURE_PIP_MODE", 36, "Feature" },
		{ "ROLE_TEXT_RUN", 47, "AccessibilityRole" },
		{ "SCROLL_HINT_RIGHT_EDGE", 5, "AccessibilityScrollHint" },
		{ "MOUSE_MODE_MAX", 5, "MouseMode" },
		{ "CURSOR_MAX", 17, "CursorShape" },
		{ "WINDOW_FLAG_MAX", 13, "WindowFlags" },
		{ "WINDOW_FLAG_MAXIMIZE_DISABLED", 12, "WindowFlags" },
		{ "WINDOW_EDGE_MAX", 8, "WindowResizeEdge" },
		{ "SCREEN_WITH_MOUSE_FOCUS", -4, "" },
		{ "INVALID_SCREEN", -1, "" },
		{ "SCREEN_OF_MAIN_WINDOW", -1, "" },
		{ "MAIN_WINDOW_ID", 0, "" },
		{ "INVALID_INDICATOR_ID", -1, "" },
		{ "GLX_FBCONFIG", 7, "HandleType" },
		{ "TTS_UTTERANCE_BOUNDARY", 3, "TTSUtteranceEvent" },
	};
	for (const auto &c : cases) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("DisplayServer", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("DisplayServer", c.name, true), StringName(c.enumeration))
				<< c.name;
	}
	EXPECT_FALSE(ClassDB::has_integer_constant("DisplayServer", "FILE_DIALOG_MODE_SAVE_MAX"));
	EXPECT_FALSE(ClassDB::has_integer_constant("DisplayServer", "TTS_UTTERANCE_MAX"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("DisplayServer", "WindowFlags"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("DisplayServer", "AccessibilityFlags"));

	List<StringName> enums;
	ClassDB::get_enum_list("DisplayServer", &enums, true);
	std::vector<std::string> enum_names;
	for (const List<StringName>::Element *e = enums.front(); e; e = e->next()) {
		enum_names.push_back(bound_method_text(String(e->get())));
	}
	EXPECT_EQ(enum_names,
			(std::vector<std::string>{ "Feature", "AccessibilityRole", "AccessibilityPopupType", "AccessibilityFlags",
					"AccessibilityAction", "AccessibilityLiveMode", "AccessibilityScrollUnit",
					"AccessibilityScrollHint", "MouseMode", "ScreenOrientation", "VirtualKeyboardType", "CursorShape",
					"FileDialogMode", "WindowMode", "ProgressState", "WindowFlags", "WindowEvent", "WindowResizeEdge",
					"VSyncMode", "HandleType", "TTSUtteranceEvent" }));
}

TEST_F(DisplayServerBindingTest, TheOrientationSignalCarriesOneInteger) {
	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("DisplayServer", "orientation_changed", &signal));
	ASSERT_EQ(signal.arguments.size(), 1u);
	EXPECT_EQ(signal.arguments[0].name, "orientation");
	EXPECT_EQ(signal.arguments[0].type, Variant::INT);
	EXPECT_EQ(signal.arguments[0].hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(signal.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	List<MethodInfo> signals;
	ClassDB::get_signal_list("DisplayServer", &signals, true);
	EXPECT_EQ(signals.size(), 1);
}

} // namespace
