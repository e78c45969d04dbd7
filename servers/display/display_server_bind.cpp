// The display server's script interface: the signal, the bound operations with their defaults, the
// enumerations and constants, and the older signatures kept for scripts written against them.

#include "servers/display/display_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "servers/display/display_bound_enum_names.h"
#include "servers/display/texture_2d.h"

namespace {

// The constants are declared scoped ("DisplayServerEnums::FEATURE_GLOBAL_MENU"); scripts see the part
// after "::" and the enumeration under the name its arguments carry ("DisplayServer.Feature" files
// the constant under Feature).
StringName display_server_constant_name(const char *p_scoped_name) {
	return StringName(String(p_scoped_name).get_slice("::", 1));
}

template <class E>
void display_server_bind_enum_constant(const StringName &p_class, const char *p_scoped_name, E p_value) {
	const StringName enum_name = enum_class_info_name(BoundEnumName<E>::qualified()).get_slice(".", 1);
	ClassDB::bind_integer_constant(p_class, enum_name, display_server_constant_name(p_scoped_name), int64_t(p_value));
}

void display_server_bind_plain_constant(const StringName &p_class, const char *p_scoped_name, int64_t p_value) {
	ClassDB::bind_integer_constant(p_class, StringName(), display_server_constant_name(p_scoped_name), p_value);
}

} // namespace

#define DISPLAY_SERVER_BIND_ENUM_CONSTANT(m_constant)                                                                  \
	display_server_bind_enum_constant(name, "DisplayServerEnums::" #m_constant, DisplayServerEnums::m_constant)
#define DISPLAY_SERVER_BIND_CONSTANT(m_constant)                                                                       \
	display_server_bind_plain_constant(name, "DisplayServerEnums::" #m_constant, DisplayServerEnums::m_constant)

// Creating sub-windows, embedding processes, the mouse-mode override, buffer swaps and the other
// operations of the engine's own use are left out on purpose: scripts reach windows through nodes.
void DisplayServer::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::add_signal(name, MethodInfo("orientation_changed", PropertyInfo(Variant::INT, "orientation")));

	// Defaults are stored as Variants: 64-bit integers, floats, empty callables and the null Variant.
	const int64_t main_window = DisplayServerEnums::MAIN_WINDOW_ID;
	const int64_t screen_of_main_window = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW;
	const int64_t at_end = -1;
	const int64_t no_key = KEY_NONE;
	const Callable no_callback;
	const Variant no_tag;

	ClassDB::bind_method("has_feature", &DisplayServer::has_feature);
	ClassDB::bind_method("get_name", &DisplayServer::get_name);
	ClassDB::bind_method("help_set_search_callbacks", &DisplayServer::help_set_search_callbacks);
	ClassDB::bind_method("global_menu_set_popup_callbacks", &DisplayServer::global_menu_set_popup_callbacks);
	ClassDB::bind_method("global_menu_add_submenu_item", &DisplayServer::global_menu_add_submenu_item, at_end);
	ClassDB::bind_method("global_menu_add_item", &DisplayServer::global_menu_add_item, no_callback, no_callback, no_tag,
			no_key, at_end);
	ClassDB::bind_method("global_menu_add_check_item", &DisplayServer::global_menu_add_check_item, no_callback,
			no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_icon_item", &DisplayServer::global_menu_add_icon_item, no_callback,
			no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_icon_check_item", &DisplayServer::global_menu_add_icon_check_item,
			no_callback, no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_radio_check_item", &DisplayServer::global_menu_add_radio_check_item,
			no_callback, no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_icon_radio_check_item", &DisplayServer::global_menu_add_icon_radio_check_item,
			no_callback, no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_multistate_item", &DisplayServer::global_menu_add_multistate_item,
			no_callback, no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("global_menu_add_separator", &DisplayServer::global_menu_add_separator, at_end);
	ClassDB::bind_method("global_menu_get_item_index_from_text", &DisplayServer::global_menu_get_item_index_from_text);
	ClassDB::bind_method("global_menu_get_item_index_from_tag", &DisplayServer::global_menu_get_item_index_from_tag);
	ClassDB::bind_method("global_menu_is_item_checked", &DisplayServer::global_menu_is_item_checked);
	ClassDB::bind_method("global_menu_is_item_checkable", &DisplayServer::global_menu_is_item_checkable);
	ClassDB::bind_method("global_menu_is_item_radio_checkable", &DisplayServer::global_menu_is_item_radio_checkable);
	ClassDB::bind_method("global_menu_get_item_callback", &DisplayServer::global_menu_get_item_callback);
	ClassDB::bind_method("global_menu_get_item_key_callback", &DisplayServer::global_menu_get_item_key_callback);
	ClassDB::bind_method("global_menu_get_item_tag", &DisplayServer::global_menu_get_item_tag);
	ClassDB::bind_method("global_menu_get_item_text", &DisplayServer::global_menu_get_item_text);
	ClassDB::bind_method("global_menu_get_item_submenu", &DisplayServer::global_menu_get_item_submenu);
	ClassDB::bind_method("global_menu_get_item_accelerator", &DisplayServer::global_menu_get_item_accelerator);
	ClassDB::bind_method("global_menu_is_item_disabled", &DisplayServer::global_menu_is_item_disabled);
	ClassDB::bind_method("global_menu_is_item_hidden", &DisplayServer::global_menu_is_item_hidden);
	ClassDB::bind_method("global_menu_get_item_tooltip", &DisplayServer::global_menu_get_item_tooltip);
	ClassDB::bind_method("global_menu_get_item_state", &DisplayServer::global_menu_get_item_state);
	ClassDB::bind_method("global_menu_get_item_max_states", &DisplayServer::global_menu_get_item_max_states);
	ClassDB::bind_method("global_menu_get_item_icon", &DisplayServer::global_menu_get_item_icon);
	ClassDB::bind_method(
			"global_menu_get_item_indentation_level", &DisplayServer::global_menu_get_item_indentation_level);
	ClassDB::bind_method("global_menu_set_item_checked", &DisplayServer::global_menu_set_item_checked);
	ClassDB::bind_method("global_menu_set_item_checkable", &DisplayServer::global_menu_set_item_checkable);
	ClassDB::bind_method("global_menu_set_item_radio_checkable", &DisplayServer::global_menu_set_item_radio_checkable);
	ClassDB::bind_method("global_menu_set_item_callback", &DisplayServer::global_menu_set_item_callback);
	ClassDB::bind_method("global_menu_set_item_hover_callbacks", &DisplayServer::global_menu_set_item_hover_callbacks);
	ClassDB::bind_method("global_menu_set_item_key_callback", &DisplayServer::global_menu_set_item_key_callback);
	ClassDB::bind_method("global_menu_set_item_tag", &DisplayServer::global_menu_set_item_tag);
	ClassDB::bind_method("global_menu_set_item_text", &DisplayServer::global_menu_set_item_text);
	ClassDB::bind_method("global_menu_set_item_submenu", &DisplayServer::global_menu_set_item_submenu);
	ClassDB::bind_method("global_menu_set_item_accelerator", &DisplayServer::global_menu_set_item_accelerator);
	ClassDB::bind_method("global_menu_set_item_disabled", &DisplayServer::global_menu_set_item_disabled);
	ClassDB::bind_method("global_menu_set_item_hidden", &DisplayServer::global_menu_set_item_hidden);
	ClassDB::bind_method("global_menu_set_item_tooltip", &DisplayServer::global_menu_set_item_tooltip);
	ClassDB::bind_method("global_menu_set_item_state", &DisplayServer::global_menu_set_item_state);
	ClassDB::bind_method("global_menu_set_item_max_states", &DisplayServer::global_menu_set_item_max_states);
	ClassDB::bind_method("global_menu_set_item_icon", &DisplayServer::global_menu_set_item_icon);
	ClassDB::bind_method(
			"global_menu_set_item_indentation_level", &DisplayServer::global_menu_set_item_indentation_level);
	ClassDB::bind_method("global_menu_get_item_count", &DisplayServer::global_menu_get_item_count);
	ClassDB::bind_method("global_menu_remove_item", &DisplayServer::global_menu_remove_item);
	ClassDB::bind_method("global_menu_clear", &DisplayServer::global_menu_clear);
	ClassDB::bind_method("global_menu_get_system_menu_roots", &DisplayServer::global_menu_get_system_menu_roots);
	ClassDB::bind_method("tts_is_speaking", &DisplayServer::tts_is_speaking);
	ClassDB::bind_method("tts_is_paused", &DisplayServer::tts_is_paused);
	ClassDB::bind_method("tts_get_voices", &DisplayServer::tts_get_voices);
	ClassDB::bind_method("tts_get_voices_for_language", &DisplayServer::tts_get_voices_for_language);
	ClassDB::bind_method("tts_speak", &DisplayServer::tts_speak, int64_t(50), 1.0, 1.0, int64_t(0), false);
	ClassDB::bind_method("tts_pause", &DisplayServer::tts_pause);
	ClassDB::bind_method("tts_resume", &DisplayServer::tts_resume);
	ClassDB::bind_method("tts_stop", &DisplayServer::tts_stop);
	ClassDB::bind_method("tts_set_utterance_callback", &DisplayServer::tts_set_utterance_callback);
	ClassDB::bind_method("_tts_post_utterance_event", &DisplayServer::tts_post_utterance_event);
	ClassDB::bind_method("is_dark_mode_supported", &DisplayServer::is_dark_mode_supported);
	ClassDB::bind_method("is_dark_mode", &DisplayServer::is_dark_mode);
	ClassDB::bind_method("get_accent_color", &DisplayServer::get_accent_color);
	ClassDB::bind_method("get_base_color", &DisplayServer::get_base_color);
	ClassDB::bind_method("set_system_theme_change_callback", &DisplayServer::set_system_theme_change_callback);
	ClassDB::bind_method("mouse_set_mode", &DisplayServer::mouse_set_mode);
	ClassDB::bind_method("mouse_get_mode", &DisplayServer::mouse_get_mode);
	ClassDB::bind_method("warp_mouse", &DisplayServer::warp_mouse);
	ClassDB::bind_method("mouse_get_position", &DisplayServer::mouse_get_position);
	ClassDB::bind_method("mouse_get_button_state", &DisplayServer::mouse_get_button_state);
	ClassDB::bind_method("clipboard_set", &DisplayServer::clipboard_set);
	ClassDB::bind_method("clipboard_get", &DisplayServer::clipboard_get);
	ClassDB::bind_method("clipboard_get_image", &DisplayServer::clipboard_get_image);
	ClassDB::bind_method("clipboard_has", &DisplayServer::clipboard_has);
	ClassDB::bind_method("clipboard_has_image", &DisplayServer::clipboard_has_image);
	ClassDB::bind_method("clipboard_set_primary", &DisplayServer::clipboard_set_primary);
	ClassDB::bind_method("clipboard_get_primary", &DisplayServer::clipboard_get_primary);
	ClassDB::bind_method("get_display_cutouts", &DisplayServer::get_display_cutouts);
	ClassDB::bind_method("get_display_safe_area", &DisplayServer::get_display_safe_area);
	ClassDB::bind_method("get_screen_count", &DisplayServer::get_screen_count);
	ClassDB::bind_method("get_primary_screen", &DisplayServer::get_primary_screen);
	ClassDB::bind_method("get_keyboard_focus_screen", &DisplayServer::get_keyboard_focus_screen);
	ClassDB::bind_method("get_screen_from_rect", &DisplayServer::get_screen_from_rect);
	ClassDB::bind_method("screen_get_position", &DisplayServer::screen_get_position, screen_of_main_window);
	ClassDB::bind_method("screen_get_size", &DisplayServer::screen_get_size, screen_of_main_window);
	ClassDB::bind_method("screen_get_usable_rect", &DisplayServer::screen_get_usable_rect, screen_of_main_window);
	ClassDB::bind_method("screen_get_dpi", &DisplayServer::screen_get_dpi, screen_of_main_window);
	ClassDB::bind_method("screen_get_scale", &DisplayServer::screen_get_scale, screen_of_main_window);
	ClassDB::bind_method("is_touchscreen_available", &DisplayServer::is_touchscreen_available);
	ClassDB::bind_method("screen_get_max_scale", &DisplayServer::screen_get_max_scale);
	ClassDB::bind_method("screen_get_refresh_rate", &DisplayServer::screen_get_refresh_rate, screen_of_main_window);
	ClassDB::bind_method("screen_get_pixel", &DisplayServer::screen_get_pixel);
	ClassDB::bind_method("screen_get_image", &DisplayServer::screen_get_image, screen_of_main_window);
	ClassDB::bind_method("screen_get_image_rect", &DisplayServer::screen_get_image_rect);
	ClassDB::bind_method("screen_set_orientation", &DisplayServer::screen_set_orientation, screen_of_main_window);
	ClassDB::bind_method("screen_get_orientation", &DisplayServer::screen_get_orientation, screen_of_main_window);
	ClassDB::bind_method("screen_set_keep_on", &DisplayServer::screen_set_keep_on);
	ClassDB::bind_method("screen_is_kept_on", &DisplayServer::screen_is_kept_on);
	ClassDB::bind_method("get_window_list", &DisplayServer::get_window_list);
	ClassDB::bind_method("get_window_at_screen_position", &DisplayServer::get_window_at_screen_position);
	ClassDB::bind_method("window_get_native_handle", &DisplayServer::window_get_native_handle, main_window);
	ClassDB::bind_method("window_get_active_popup", &DisplayServer::window_get_active_popup);
	ClassDB::bind_method("window_set_popup_safe_rect", &DisplayServer::window_set_popup_safe_rect);
	ClassDB::bind_method("window_get_popup_safe_rect", &DisplayServer::window_get_popup_safe_rect);
	ClassDB::bind_method("window_set_title", &DisplayServer::window_set_title, main_window);
	ClassDB::bind_method("window_get_title_size", &DisplayServer::window_get_title_size, main_window);
	ClassDB::bind_method("window_set_mouse_passthrough", &DisplayServer::window_set_mouse_passthrough, main_window);
	ClassDB::bind_method("window_get_current_screen", &DisplayServer::window_get_current_screen, main_window);
	ClassDB::bind_method("window_set_current_screen", &DisplayServer::window_set_current_screen, main_window);
	ClassDB::bind_method("window_get_position", &DisplayServer::window_get_position, main_window);
	ClassDB::bind_method(
			"window_get_position_with_decorations", &DisplayServer::window_get_position_with_decorations, main_window);
	ClassDB::bind_method("window_set_position", &DisplayServer::window_set_position, main_window);
	ClassDB::bind_method("window_get_size", &DisplayServer::window_get_size, main_window);
	ClassDB::bind_method("window_set_size", &DisplayServer::window_set_size, main_window);
	ClassDB::bind_method(
			"window_set_rect_changed_callback", &DisplayServer::window_set_rect_changed_callback, main_window);
	ClassDB::bind_method(
			"window_set_window_event_callback", &DisplayServer::window_set_window_event_callback, main_window);
	ClassDB::bind_method(
			"window_set_input_event_callback", &DisplayServer::window_set_input_event_callback, main_window);
	ClassDB::bind_method("window_set_input_text_callback", &DisplayServer::window_set_input_text_callback, main_window);
	ClassDB::bind_method("window_set_drop_files_callback", &DisplayServer::window_set_drop_files_callback, main_window);
	ClassDB::bind_method(
			"window_get_attached_instance_id", &DisplayServer::window_get_attached_instance_id, main_window);
	ClassDB::bind_method("window_get_max_size", &DisplayServer::window_get_max_size, main_window);
	ClassDB::bind_method("window_set_max_size", &DisplayServer::window_set_max_size, main_window);
	ClassDB::bind_method("window_get_min_size", &DisplayServer::window_get_min_size, main_window);
	ClassDB::bind_method("window_set_min_size", &DisplayServer::window_set_min_size, main_window);
	ClassDB::bind_method(
			"window_get_size_with_decorations", &DisplayServer::window_get_size_with_decorations, main_window);
	ClassDB::bind_method("window_get_mode", &DisplayServer::window_get_mode, main_window);
	ClassDB::bind_method("window_set_mode", &DisplayServer::window_set_mode, main_window);
	ClassDB::bind_method("window_set_flag", &DisplayServer::window_set_flag, main_window);
	ClassDB::bind_method("window_get_flag", &DisplayServer::window_get_flag, main_window);
	ClassDB::bind_method("window_set_icon", &DisplayServer::window_set_icon, main_window);
	ClassDB::bind_method(
			"window_set_window_buttons_offset", &DisplayServer::window_set_window_buttons_offset, main_window);
	ClassDB::bind_method("window_get_safe_title_margins", &DisplayServer::window_get_safe_title_margins, main_window);
	ClassDB::bind_method("window_request_attention", &DisplayServer::window_request_attention, main_window);
	ClassDB::bind_method(
			"window_set_taskbar_progress_value", &DisplayServer::window_set_taskbar_progress_value, main_window);
	ClassDB::bind_method(
			"window_set_taskbar_progress_state", &DisplayServer::window_set_taskbar_progress_state, main_window);
	ClassDB::bind_method("window_move_to_foreground", &DisplayServer::window_move_to_foreground, main_window);
	ClassDB::bind_method("window_is_focused", &DisplayServer::window_is_focused, main_window);
	ClassDB::bind_method("window_can_draw", &DisplayServer::window_can_draw, main_window);
	ClassDB::bind_method("window_set_transient", &DisplayServer::window_set_transient);
	ClassDB::bind_method("window_set_exclusive", &DisplayServer::window_set_exclusive);
	ClassDB::bind_method("window_set_ime_active", &DisplayServer::window_set_ime_active, main_window);
	ClassDB::bind_method("window_set_ime_position", &DisplayServer::window_set_ime_position, main_window);
	ClassDB::bind_method("window_set_vsync_mode", &DisplayServer::window_set_vsync_mode, main_window);
	ClassDB::bind_method("window_get_vsync_mode", &DisplayServer::window_get_vsync_mode, main_window);
	ClassDB::bind_method("window_is_hdr_output_supported", &DisplayServer::window_is_hdr_output_supported, main_window);
	ClassDB::bind_method("window_request_hdr_output", &DisplayServer::window_request_hdr_output, main_window);
	ClassDB::bind_method("window_is_hdr_output_requested", &DisplayServer::window_is_hdr_output_requested, main_window);
	ClassDB::bind_method("window_is_hdr_output_enabled", &DisplayServer::window_is_hdr_output_enabled, main_window);
	ClassDB::bind_method("window_set_hdr_output_reference_luminance",
			&DisplayServer::window_set_hdr_output_reference_luminance, main_window);
	ClassDB::bind_method("window_get_hdr_output_reference_luminance",
			&DisplayServer::window_get_hdr_output_reference_luminance, main_window);
	ClassDB::bind_method("window_get_hdr_output_current_reference_luminance",
			&DisplayServer::window_get_hdr_output_current_reference_luminance, main_window);
	ClassDB::bind_method(
			"window_set_hdr_output_max_luminance", &DisplayServer::window_set_hdr_output_max_luminance, main_window);
	ClassDB::bind_method(
			"window_get_hdr_output_max_luminance", &DisplayServer::window_get_hdr_output_max_luminance, main_window);
	ClassDB::bind_method("window_get_hdr_output_current_max_luminance",
			&DisplayServer::window_get_hdr_output_current_max_luminance, main_window);
	ClassDB::bind_method(
			"window_get_output_max_linear_value", &DisplayServer::window_get_output_max_linear_value, main_window);
	ClassDB::bind_method("window_is_maximize_allowed", &DisplayServer::window_is_maximize_allowed, main_window);
	ClassDB::bind_method("window_maximize_on_title_dbl_click", &DisplayServer::window_maximize_on_title_dbl_click);
	ClassDB::bind_method("window_minimize_on_title_dbl_click", &DisplayServer::window_minimize_on_title_dbl_click);
	ClassDB::bind_method("window_start_drag", &DisplayServer::window_start_drag, main_window);
	ClassDB::bind_method("window_start_resize", &DisplayServer::window_start_resize, main_window);
	ClassDB::bind_method("window_set_color", &DisplayServer::window_set_color);
	ClassDB::bind_method(
			"accessibility_should_increase_contrast", &DisplayServer::accessibility_should_increase_contrast);
	ClassDB::bind_method(
			"accessibility_should_reduce_animation", &DisplayServer::accessibility_should_reduce_animation);
	ClassDB::bind_method(
			"accessibility_should_reduce_transparency", &DisplayServer::accessibility_should_reduce_transparency);
	ClassDB::bind_method("accessibility_screen_reader_active", &DisplayServer::accessibility_screen_reader_active);
	ClassDB::bind_method("accessibility_create_element", &DisplayServer::accessibility_create_element);
	ClassDB::bind_method("accessibility_create_sub_element", &DisplayServer::accessibility_create_sub_element, at_end);
	ClassDB::bind_method("accessibility_create_sub_text_edit_elements",
			&DisplayServer::accessibility_create_sub_text_edit_elements, at_end, false);
	ClassDB::bind_method("accessibility_has_element", &DisplayServer::accessibility_has_element);
	ClassDB::bind_method("accessibility_free_element", &DisplayServer::accessibility_free_element);
	ClassDB::bind_method("accessibility_element_set_meta", &DisplayServer::accessibility_element_set_meta);
	ClassDB::bind_method("accessibility_element_get_meta", &DisplayServer::accessibility_element_get_meta);
	ClassDB::bind_method("_accessibility_update_if_active", &DisplayServer::accessibility_update_if_active);
	ClassDB::bind_method("accessibility_set_window_rect", &DisplayServer::accessibility_set_window_rect);
	ClassDB::bind_method("accessibility_set_window_focused", &DisplayServer::accessibility_set_window_focused);
	ClassDB::bind_method("accessibility_update_set_focus", &DisplayServer::accessibility_update_set_focus);
	ClassDB::bind_method("accessibility_get_window_root", &DisplayServer::accessibility_get_window_root);
	ClassDB::bind_method("accessibility_update_set_role", &DisplayServer::accessibility_update_set_role);
	ClassDB::bind_method("accessibility_update_set_name", &DisplayServer::accessibility_update_set_name);
	ClassDB::bind_method("accessibility_update_set_extra_info", &DisplayServer::accessibility_update_set_extra_info);
	ClassDB::bind_method("accessibility_update_set_description", &DisplayServer::accessibility_update_set_description);
	ClassDB::bind_method("accessibility_update_set_value", &DisplayServer::accessibility_update_set_value);
	ClassDB::bind_method("accessibility_update_set_tooltip", &DisplayServer::accessibility_update_set_tooltip);
	ClassDB::bind_method("accessibility_update_set_bounds", &DisplayServer::accessibility_update_set_bounds);
	ClassDB::bind_method("accessibility_update_set_transform", &DisplayServer::accessibility_update_set_transform);
	ClassDB::bind_method("accessibility_update_add_child", &DisplayServer::accessibility_update_add_child);
	ClassDB::bind_method(
			"accessibility_update_add_related_controls", &DisplayServer::accessibility_update_add_related_controls);
	ClassDB::bind_method(
			"accessibility_update_add_related_details", &DisplayServer::accessibility_update_add_related_details);
	ClassDB::bind_method("accessibility_update_add_related_described_by",
			&DisplayServer::accessibility_update_add_related_described_by);
	ClassDB::bind_method(
			"accessibility_update_add_related_flow_to", &DisplayServer::accessibility_update_add_related_flow_to);
	ClassDB::bind_method(
			"accessibility_update_add_related_labeled_by", &DisplayServer::accessibility_update_add_related_labeled_by);
	ClassDB::bind_method("accessibility_update_add_related_radio_group",
			&DisplayServer::accessibility_update_add_related_radio_group);
	ClassDB::bind_method(
			"accessibility_update_set_active_descendant", &DisplayServer::accessibility_update_set_active_descendant);
	ClassDB::bind_method(
			"accessibility_update_set_next_on_line", &DisplayServer::accessibility_update_set_next_on_line);
	ClassDB::bind_method(
			"accessibility_update_set_previous_on_line", &DisplayServer::accessibility_update_set_previous_on_line);
	ClassDB::bind_method("accessibility_update_set_member_of", &DisplayServer::accessibility_update_set_member_of);
	ClassDB::bind_method("accessibility_update_set_in_page_link_target",
			&DisplayServer::accessibility_update_set_in_page_link_target);
	ClassDB::bind_method(
			"accessibility_update_set_error_message", &DisplayServer::accessibility_update_set_error_message);
	ClassDB::bind_method("accessibility_update_set_live", &DisplayServer::accessibility_update_set_live);
	ClassDB::bind_method("accessibility_update_add_action", &DisplayServer::accessibility_update_add_action);
	ClassDB::bind_method(
			"accessibility_update_add_custom_action", &DisplayServer::accessibility_update_add_custom_action);
	ClassDB::bind_method(
			"accessibility_update_set_table_row_count", &DisplayServer::accessibility_update_set_table_row_count);
	ClassDB::bind_method(
			"accessibility_update_set_table_column_count", &DisplayServer::accessibility_update_set_table_column_count);
	ClassDB::bind_method(
			"accessibility_update_set_table_row_index", &DisplayServer::accessibility_update_set_table_row_index);
	ClassDB::bind_method(
			"accessibility_update_set_table_column_index", &DisplayServer::accessibility_update_set_table_column_index);
	ClassDB::bind_method("accessibility_update_set_table_cell_position",
			&DisplayServer::accessibility_update_set_table_cell_position);
	ClassDB::bind_method(
			"accessibility_update_set_table_cell_span", &DisplayServer::accessibility_update_set_table_cell_span);
	ClassDB::bind_method(
			"accessibility_update_set_list_item_count", &DisplayServer::accessibility_update_set_list_item_count);
	ClassDB::bind_method(
			"accessibility_update_set_list_item_index", &DisplayServer::accessibility_update_set_list_item_index);
	ClassDB::bind_method(
			"accessibility_update_set_list_item_level", &DisplayServer::accessibility_update_set_list_item_level);
	ClassDB::bind_method(
			"accessibility_update_set_list_item_selected", &DisplayServer::accessibility_update_set_list_item_selected);
	ClassDB::bind_method(
			"accessibility_update_set_list_item_expanded", &DisplayServer::accessibility_update_set_list_item_expanded);
	ClassDB::bind_method("accessibility_update_set_popup_type", &DisplayServer::accessibility_update_set_popup_type);
	ClassDB::bind_method("accessibility_update_set_checked", &DisplayServer::accessibility_update_set_checked);
	ClassDB::bind_method("accessibility_update_set_num_value", &DisplayServer::accessibility_update_set_num_value);
	ClassDB::bind_method("accessibility_update_set_num_range", &DisplayServer::accessibility_update_set_num_range);
	ClassDB::bind_method("accessibility_update_set_num_step", &DisplayServer::accessibility_update_set_num_step);
	ClassDB::bind_method("accessibility_update_set_num_jump", &DisplayServer::accessibility_update_set_num_jump);
	ClassDB::bind_method("accessibility_update_set_scroll_x", &DisplayServer::accessibility_update_set_scroll_x);
	ClassDB::bind_method(
			"accessibility_update_set_scroll_x_range", &DisplayServer::accessibility_update_set_scroll_x_range);
	ClassDB::bind_method("accessibility_update_set_scroll_y", &DisplayServer::accessibility_update_set_scroll_y);
	ClassDB::bind_method(
			"accessibility_update_set_scroll_y_range", &DisplayServer::accessibility_update_set_scroll_y_range);
	ClassDB::bind_method(
			"accessibility_update_set_text_decorations", &DisplayServer::accessibility_update_set_text_decorations);
	ClassDB::bind_method("accessibility_update_set_text_align", &DisplayServer::accessibility_update_set_text_align);
	ClassDB::bind_method(
			"accessibility_update_set_text_selection", &DisplayServer::accessibility_update_set_text_selection);
	ClassDB::bind_method("accessibility_update_set_flag", &DisplayServer::accessibility_update_set_flag);
	ClassDB::bind_method("accessibility_update_set_classname", &DisplayServer::accessibility_update_set_classname);
	ClassDB::bind_method("accessibility_update_set_placeholder", &DisplayServer::accessibility_update_set_placeholder);
	ClassDB::bind_method("accessibility_update_set_language", &DisplayServer::accessibility_update_set_language);
	ClassDB::bind_method(
			"accessibility_update_set_text_orientation", &DisplayServer::accessibility_update_set_text_orientation);
	ClassDB::bind_method(
			"accessibility_update_set_list_orientation", &DisplayServer::accessibility_update_set_list_orientation);
	ClassDB::bind_method("accessibility_update_set_shortcut", &DisplayServer::accessibility_update_set_shortcut);
	ClassDB::bind_method("accessibility_update_set_url", &DisplayServer::accessibility_update_set_url);
	ClassDB::bind_method(
			"accessibility_update_set_role_description", &DisplayServer::accessibility_update_set_role_description);
	ClassDB::bind_method(
			"accessibility_update_set_state_description", &DisplayServer::accessibility_update_set_state_description);
	ClassDB::bind_method("accessibility_update_set_color_value", &DisplayServer::accessibility_update_set_color_value);
	ClassDB::bind_method(
			"accessibility_update_set_background_color", &DisplayServer::accessibility_update_set_background_color);
	ClassDB::bind_method(
			"accessibility_update_set_foreground_color", &DisplayServer::accessibility_update_set_foreground_color);
	ClassDB::bind_method("ime_get_selection", &DisplayServer::ime_get_selection);
	ClassDB::bind_method("ime_get_text", &DisplayServer::ime_get_text);
	ClassDB::bind_method("virtual_keyboard_show", &DisplayServer::virtual_keyboard_show, Rect2(),
			int64_t(DisplayServerEnums::KEYBOARD_TYPE_DEFAULT), int64_t(-1), int64_t(-1), int64_t(-1));
	ClassDB::bind_method("virtual_keyboard_hide", &DisplayServer::virtual_keyboard_hide);
	ClassDB::bind_method("virtual_keyboard_get_height", &DisplayServer::virtual_keyboard_get_height);
	ClassDB::bind_method("has_hardware_keyboard", &DisplayServer::has_hardware_keyboard);
	ClassDB::bind_method("set_hardware_keyboard_connection_change_callback",
			&DisplayServer::set_hardware_keyboard_connection_change_callback);
	ClassDB::bind_method("cursor_set_shape", &DisplayServer::cursor_set_shape);
	ClassDB::bind_method("cursor_get_shape", &DisplayServer::cursor_get_shape);
	ClassDB::bind_method("cursor_set_custom_image", &DisplayServer::cursor_set_custom_image,
			int64_t(DisplayServerEnums::CURSOR_ARROW), Vector2());
	ClassDB::bind_method("get_swap_cancel_ok", &DisplayServer::get_swap_cancel_ok);
	ClassDB::bind_method("enable_for_stealing_focus", &DisplayServer::enable_for_stealing_focus);
	ClassDB::bind_method("dialog_show", &DisplayServer::dialog_show);
	ClassDB::bind_method("dialog_input_text", &DisplayServer::dialog_input_text);
	ClassDB::bind_method("file_dialog_show", &DisplayServer::file_dialog_show, main_window);
	ClassDB::bind_method("file_dialog_with_options_show", &DisplayServer::file_dialog_with_options_show, main_window);
	ClassDB::bind_method("beep", &DisplayServer::beep);
	ClassDB::bind_method("keyboard_get_layout_count", &DisplayServer::keyboard_get_layout_count);
	ClassDB::bind_method("keyboard_get_current_layout", &DisplayServer::keyboard_get_current_layout);
	ClassDB::bind_method("keyboard_set_current_layout", &DisplayServer::keyboard_set_current_layout);
	ClassDB::bind_method("keyboard_get_layout_language", &DisplayServer::keyboard_get_layout_language);
	ClassDB::bind_method("keyboard_get_layout_name", &DisplayServer::keyboard_get_layout_name);
	ClassDB::bind_method("keyboard_get_keycode_from_physical", &DisplayServer::keyboard_get_keycode_from_physical);
	ClassDB::bind_method("keyboard_get_label_from_physical", &DisplayServer::keyboard_get_label_from_physical);
	ClassDB::bind_method("show_emoji_and_symbol_picker", &DisplayServer::show_emoji_and_symbol_picker);
	ClassDB::bind_method("color_picker", &DisplayServer::color_picker);
	ClassDB::bind_method("process_events", &DisplayServer::process_events);
	ClassDB::bind_method("force_process_and_drop_events", &DisplayServer::force_process_and_drop_events);
	ClassDB::bind_method("set_native_icon", &DisplayServer::set_native_icon);
	ClassDB::bind_method("set_icon", &DisplayServer::set_icon);
	ClassDB::bind_method("create_status_indicator", &DisplayServer::create_status_indicator);
	ClassDB::bind_method("status_indicator_set_icon", &DisplayServer::status_indicator_set_icon);
	ClassDB::bind_method("status_indicator_set_tooltip", &DisplayServer::status_indicator_set_tooltip);
	ClassDB::bind_method("status_indicator_set_menu", &DisplayServer::status_indicator_set_menu);
	ClassDB::bind_method("status_indicator_set_callback", &DisplayServer::status_indicator_set_callback);
	ClassDB::bind_method("status_indicator_get_rect", &DisplayServer::status_indicator_get_rect);
	ClassDB::bind_method("delete_status_indicator", &DisplayServer::delete_status_indicator);
	ClassDB::bind_method("tablet_get_driver_count", &DisplayServer::tablet_get_driver_count);
	ClassDB::bind_method("tablet_get_driver_name", &DisplayServer::tablet_get_driver_name);
	ClassDB::bind_method("tablet_get_current_driver", &DisplayServer::tablet_get_current_driver);
	ClassDB::bind_method("tablet_set_current_driver", &DisplayServer::tablet_set_current_driver);
	ClassDB::bind_method("is_window_transparency_available", &DisplayServer::is_window_transparency_available);
	ClassDB::bind_method("register_additional_output", &DisplayServer::register_additional_output);
	ClassDB::bind_method("unregister_additional_output", &DisplayServer::unregister_additional_output);
	ClassDB::bind_method("has_additional_outputs", &DisplayServer::has_additional_outputs);
	ClassDB::bind_method("is_in_pip_mode", &DisplayServer::is_in_pip_mode, main_window);
	ClassDB::bind_method("pip_mode_enter", &DisplayServer::pip_mode_enter, main_window);
	ClassDB::bind_method("pip_mode_set_aspect_ratio", &DisplayServer::pip_mode_set_aspect_ratio, main_window);
	ClassDB::bind_method("pip_mode_set_auto_enter_on_background", &DisplayServer::pip_mode_set_auto_enter_on_background,
			main_window);

	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_GLOBAL_MENU);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_SUBWINDOWS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_TOUCHSCREEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_MOUSE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_MOUSE_WARP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_CLIPBOARD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_VIRTUAL_KEYBOARD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_CURSOR_SHAPE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_CUSTOM_CURSOR_SHAPE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_DIALOG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_IME);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_WINDOW_TRANSPARENCY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_HIDPI);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_ICON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_ICON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_ORIENTATION);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_SWAP_BUFFERS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_CLIPBOARD_PRIMARY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_TEXT_TO_SPEECH);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_EXTEND_TO_TITLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_SCREEN_CAPTURE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_STATUS_INDICATOR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_HELP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_DIALOG_INPUT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_DIALOG_FILE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_DIALOG_FILE_EXTRA);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_WINDOW_DRAG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_SCREEN_EXCLUDE_FROM_CAPTURE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_WINDOW_EMBEDDING);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_DIALOG_FILE_MIME);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_EMOJI_AND_SYMBOL_PICKER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_NATIVE_COLOR_PICKER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_SELF_FITTING_WINDOWS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_ACCESSIBILITY_SCREEN_READER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_HDR_OUTPUT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FEATURE_PIP_MODE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_UNKNOWN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_DEFAULT_BUTTON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_AUDIO);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_VIDEO);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_STATIC_TEXT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_CONTAINER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_PANEL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_BUTTON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_LINK);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_CHECK_BOX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_RADIO_BUTTON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_CHECK_BUTTON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_SCROLL_BAR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_SCROLL_VIEW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_SPLITTER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_SLIDER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_SPIN_BUTTON);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_PROGRESS_INDICATOR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TEXT_FIELD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MULTILINE_TEXT_FIELD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_COLOR_PICKER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TABLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_CELL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_ROW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_ROW_GROUP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_ROW_HEADER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_COLUMN_HEADER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TREE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TREE_ITEM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_LIST);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_LIST_ITEM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_LIST_BOX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_LIST_BOX_OPTION);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TAB_BAR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TAB);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TAB_PANEL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MENU_BAR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MENU);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MENU_ITEM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MENU_ITEM_CHECK_BOX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_MENU_ITEM_RADIO);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_IMAGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_WINDOW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TITLE_BAR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_DIALOG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TOOLTIP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_REGION);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ROLE_TEXT_RUN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(POPUP_MENU);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(POPUP_LIST);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(POPUP_TREE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(POPUP_DIALOG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_HIDDEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_MULTISELECTABLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_REQUIRED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_VISITED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_BUSY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_MODAL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_TOUCH_PASSTHROUGH);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_READONLY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_DISABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FLAG_CLIPS_CHILDREN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_CLICK);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_FOCUS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_BLUR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_COLLAPSE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_EXPAND);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_DECREMENT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_INCREMENT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_HIDE_TOOLTIP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SHOW_TOOLTIP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SET_TEXT_SELECTION);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_REPLACE_SELECTED_TEXT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_BACKWARD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_DOWN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_FORWARD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_LEFT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_RIGHT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_UP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_INTO_VIEW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SCROLL_TO_POINT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SET_SCROLL_OFFSET);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SET_VALUE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_SHOW_CONTEXT_MENU);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(ACTION_CUSTOM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(LIVE_OFF);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(LIVE_POLITE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(LIVE_ASSERTIVE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_UNIT_ITEM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_UNIT_PAGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_TOP_LEFT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_BOTTOM_RIGHT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_TOP_EDGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_BOTTOM_EDGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_LEFT_EDGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCROLL_HINT_RIGHT_EDGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_VISIBLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_HIDDEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_CAPTURED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_CONFINED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_CONFINED_HIDDEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(MOUSE_MODE_MAX);
	DISPLAY_SERVER_BIND_CONSTANT(INVALID_SCREEN);
	DISPLAY_SERVER_BIND_CONSTANT(SCREEN_WITH_MOUSE_FOCUS);
	DISPLAY_SERVER_BIND_CONSTANT(SCREEN_WITH_KEYBOARD_FOCUS);
	DISPLAY_SERVER_BIND_CONSTANT(SCREEN_PRIMARY);
	DISPLAY_SERVER_BIND_CONSTANT(SCREEN_OF_MAIN_WINDOW);
	DISPLAY_SERVER_BIND_CONSTANT(MAIN_WINDOW_ID);
	DISPLAY_SERVER_BIND_CONSTANT(INVALID_WINDOW_ID);
	DISPLAY_SERVER_BIND_CONSTANT(INVALID_INDICATOR_ID);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_LANDSCAPE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_PORTRAIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_REVERSE_LANDSCAPE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_REVERSE_PORTRAIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_SENSOR_LANDSCAPE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_SENSOR_PORTRAIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(SCREEN_SENSOR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_DEFAULT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_MULTILINE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_NUMBER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_NUMBER_DECIMAL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_PHONE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_EMAIL_ADDRESS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_PASSWORD);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(KEYBOARD_TYPE_URL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_ARROW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_IBEAM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_POINTING_HAND);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_CROSS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_WAIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_BUSY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_DRAG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_CAN_DROP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_FORBIDDEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_VSIZE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_HSIZE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_BDIAGSIZE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_FDIAGSIZE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_MOVE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_VSPLIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_HSPLIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_HELP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(CURSOR_MAX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FILE_DIALOG_MODE_OPEN_FILE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FILE_DIALOG_MODE_OPEN_FILES);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FILE_DIALOG_MODE_OPEN_DIR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FILE_DIALOG_MODE_OPEN_ANY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(FILE_DIALOG_MODE_SAVE_FILE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_MODE_WINDOWED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_MODE_MINIMIZED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_MODE_MAXIMIZED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_MODE_FULLSCREEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_MODE_EXCLUSIVE_FULLSCREEN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(PROGRESS_STATE_NOPROGRESS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(PROGRESS_STATE_INDETERMINATE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(PROGRESS_STATE_NORMAL);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(PROGRESS_STATE_ERROR);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(PROGRESS_STATE_PAUSED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_RESIZE_DISABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_BORDERLESS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_ALWAYS_ON_TOP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_TRANSPARENT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_NO_FOCUS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_POPUP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_EXTEND_TO_TITLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_MOUSE_PASSTHROUGH);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_SHARP_CORNERS);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_EXCLUDE_FROM_CAPTURE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_POPUP_WM_HINT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_MINIMIZE_DISABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_MAXIMIZE_DISABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_FLAG_MAX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_MOUSE_ENTER);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_MOUSE_EXIT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_FOCUS_IN);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_FOCUS_OUT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_CLOSE_REQUEST);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_GO_BACK_REQUEST);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_DPI_CHANGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_TITLEBAR_CHANGE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_FORCE_CLOSE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EVENT_OUTPUT_MAX_LINEAR_VALUE_CHANGED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_TOP_LEFT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_TOP);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_TOP_RIGHT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_LEFT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_RIGHT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_BOTTOM_LEFT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_BOTTOM);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_BOTTOM_RIGHT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_EDGE_MAX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(VSYNC_DISABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(VSYNC_ENABLED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(VSYNC_ADAPTIVE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(VSYNC_MAILBOX);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(DISPLAY_HANDLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_HANDLE);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(WINDOW_VIEW);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(OPENGL_CONTEXT);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(EGL_DISPLAY);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(EGL_CONFIG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(GLX_VISUALID);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(GLX_FBCONFIG);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(TTS_UTTERANCE_STARTED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(TTS_UTTERANCE_ENDED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(TTS_UTTERANCE_CANCELED);
	DISPLAY_SERVER_BIND_ENUM_CONSTANT(TTS_UTTERANCE_BOUNDARY);
}

#undef DISPLAY_SERVER_BIND_ENUM_CONSTANT
#undef DISPLAY_SERVER_BIND_CONSTANT

void DisplayServer::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("file_dialog_show", &DisplayServer::_file_dialog_show_bind_compat);
	ClassDB::bind_compatibility_method(
			"file_dialog_with_options_show", &DisplayServer::_file_dialog_with_options_show_bind_compat);
	ClassDB::bind_compatibility_method("accessibility_create_sub_text_edit_elements",
			&DisplayServer::_accessibility_create_sub_text_edit_elements_bind_compat, int64_t(-1));
}

Error DisplayServer::_file_dialog_show_bind_compat(const String &p_title, const String &p_current_directory,
		const String &p_filename, bool p_show_hidden, DisplayServerEnums::FileDialogMode p_mode,
		const Vector<String> &p_filters, const Callable &p_callback) {
	return file_dialog_show(p_title, p_current_directory, p_filename, p_show_hidden, p_mode, p_filters, p_callback,
			DisplayServerEnums::MAIN_WINDOW_ID);
}

Error DisplayServer::_file_dialog_with_options_show_bind_compat(const String &p_title,
		const String &p_current_directory, const String &p_root, const String &p_filename, bool p_show_hidden,
		DisplayServerEnums::FileDialogMode p_mode, const Vector<String> &p_filters,
		const TypedArray<Dictionary> &p_options, const Callable &p_callback) {
	return file_dialog_with_options_show(p_title, p_current_directory, p_root, p_filename, p_show_hidden, p_mode,
			p_filters, p_options, p_callback, DisplayServerEnums::MAIN_WINDOW_ID);
}

RID DisplayServer::_accessibility_create_sub_text_edit_elements_bind_compat(
		const RID &p_parent_rid, const RID &p_shaped_text, float p_min_height, int32_t p_insert_pos) {
	return accessibility_create_sub_text_edit_elements(p_parent_rid, p_shaped_text, p_min_height, p_insert_pos, false);
}
