// The accessibility forwards: each reaches the accessibility server's operation of the same name
// without "accessibility_", and answers the empty value when no accessibility server exists.

#include "servers/display/display_server.h"

#include "servers/display/accessibility_server.h"

RID DisplayServer::accessibility_create_element(
		DisplayServerEnums::WindowID p_window_id, DisplayServerEnums::AccessibilityRole p_role) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->create_element(p_window_id, AccessibilityServer::AccessibilityRole(p_role));
	}
	return RID();
}

RID DisplayServer::accessibility_create_sub_element(
		const RID &p_parent_rid, DisplayServerEnums::AccessibilityRole p_role, int32_t p_insert_pos) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->create_sub_element(p_parent_rid, AccessibilityServer::AccessibilityRole(p_role), p_insert_pos);
	}
	return RID();
}

RID DisplayServer::accessibility_create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text,
		float p_min_height, int32_t p_insert_pos, bool p_is_last_line) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->create_sub_text_edit_elements(
				p_parent_rid, p_shaped_text, p_min_height, p_insert_pos, p_is_last_line);
	}
	return RID();
}

bool DisplayServer::accessibility_has_element(const RID &p_id) const {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->has_element(p_id);
	}
	return false;
}

void DisplayServer::accessibility_free_element(const RID &p_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->free_element(p_id);
	}
}

void DisplayServer::accessibility_element_set_meta(const RID &p_id, const Variant &p_meta) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->element_set_meta(p_id, p_meta);
	}
}

Variant DisplayServer::accessibility_element_get_meta(const RID &p_id) const {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->element_get_meta(p_id);
	}
	return Variant();
}

void DisplayServer::accessibility_update_if_active(const Callable &p_callable) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_if_active(p_callable);
	}
}

RID DisplayServer::accessibility_get_window_root(DisplayServerEnums::WindowID p_window_id) const {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		return server->get_window_root(p_window_id);
	}
	return RID();
}

void DisplayServer::accessibility_update_set_focus(const RID &p_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_focus(p_id);
	}
}

void DisplayServer::accessibility_set_window_rect(
		DisplayServerEnums::WindowID p_window_id, const Rect2 &p_rect_out, const Rect2 &p_rect_in) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->set_window_rect(p_window_id, p_rect_out, p_rect_in);
	}
}

void DisplayServer::accessibility_set_window_focused(DisplayServerEnums::WindowID p_window_id, bool p_focused) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->set_window_focused(p_window_id, p_focused);
	}
}

void DisplayServer::accessibility_update_set_role(const RID &p_id, DisplayServerEnums::AccessibilityRole p_role) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_role(p_id, AccessibilityServer::AccessibilityRole(p_role));
	}
}

void DisplayServer::accessibility_update_set_name(const RID &p_id, const String &p_name) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_name(p_id, p_name);
	}
}

void DisplayServer::accessibility_update_set_extra_info(const RID &p_id, const String &p_extra_info) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_extra_info(p_id, p_extra_info);
	}
}

void DisplayServer::accessibility_update_set_description(const RID &p_id, const String &p_description) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_description(p_id, p_description);
	}
}

void DisplayServer::accessibility_update_set_value(const RID &p_id, const String &p_value) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_value(p_id, p_value);
	}
}

void DisplayServer::accessibility_update_set_tooltip(const RID &p_id, const String &p_tooltip) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_tooltip(p_id, p_tooltip);
	}
}

void DisplayServer::accessibility_update_set_bounds(const RID &p_id, const Rect2 &p_rect) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_bounds(p_id, p_rect);
	}
}

void DisplayServer::accessibility_update_set_transform(const RID &p_id, const Transform2D &p_transform) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_transform(p_id, p_transform);
	}
}

void DisplayServer::accessibility_update_add_child(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_child(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_controls(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_controls(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_details(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_details(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_described_by(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_described_by(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_flow_to(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_flow_to(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_labeled_by(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_labeled_by(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_add_related_radio_group(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_related_radio_group(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_active_descendant(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_active_descendant(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_next_on_line(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_next_on_line(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_previous_on_line(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_previous_on_line(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_member_of(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_member_of(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_in_page_link_target(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_in_page_link_target(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_error_message(const RID &p_id, const RID &p_other_id) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_error_message(p_id, p_other_id);
	}
}

void DisplayServer::accessibility_update_set_live(const RID &p_id, DisplayServerEnums::AccessibilityLiveMode p_live) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_live(p_id, AccessibilityServer::AccessibilityLiveMode(p_live));
	}
}

void DisplayServer::accessibility_update_add_action(
		const RID &p_id, DisplayServerEnums::AccessibilityAction p_action, const Callable &p_callable) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_action(p_id, AccessibilityServer::AccessibilityAction(p_action), p_callable);
	}
}

void DisplayServer::accessibility_update_add_custom_action(
		const RID &p_id, int32_t p_action_id, const String &p_action_description) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_add_custom_action(p_id, p_action_id, p_action_description);
	}
}

void DisplayServer::accessibility_update_set_table_row_count(const RID &p_id, int32_t p_row_count) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_row_count(p_id, p_row_count);
	}
}

void DisplayServer::accessibility_update_set_table_column_count(const RID &p_id, int32_t p_column_count) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_column_count(p_id, p_column_count);
	}
}

void DisplayServer::accessibility_update_set_table_row_index(const RID &p_id, int32_t p_row_index) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_row_index(p_id, p_row_index);
	}
}

void DisplayServer::accessibility_update_set_table_column_index(const RID &p_id, int32_t p_column_index) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_column_index(p_id, p_column_index);
	}
}

void DisplayServer::accessibility_update_set_table_cell_position(const RID &p_id, int32_t p_row, int32_t p_column) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_cell_position(p_id, p_row, p_column);
	}
}

void DisplayServer::accessibility_update_set_table_cell_span(const RID &p_id, int32_t p_row, int32_t p_column) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_table_cell_span(p_id, p_row, p_column);
	}
}

void DisplayServer::accessibility_update_set_list_item_count(const RID &p_id, int32_t p_count) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_item_count(p_id, p_count);
	}
}

void DisplayServer::accessibility_update_set_list_item_index(const RID &p_id, int32_t p_index) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_item_index(p_id, p_index);
	}
}

void DisplayServer::accessibility_update_set_list_item_level(const RID &p_id, int32_t p_level) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_item_level(p_id, p_level);
	}
}

void DisplayServer::accessibility_update_set_list_item_selected(const RID &p_id, bool p_selected) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_item_selected(p_id, p_selected);
	}
}

void DisplayServer::accessibility_update_set_list_item_expanded(const RID &p_id, bool p_expanded) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_item_expanded(p_id, p_expanded);
	}
}

void DisplayServer::accessibility_update_set_popup_type(
		const RID &p_id, DisplayServerEnums::AccessibilityPopupType p_popup) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_popup_type(p_id, AccessibilityServer::AccessibilityPopupType(p_popup));
	}
}

void DisplayServer::accessibility_update_set_checked(const RID &p_id, bool p_checked) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_checked(p_id, p_checked);
	}
}

void DisplayServer::accessibility_update_set_num_value(const RID &p_id, double p_position) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_num_value(p_id, p_position);
	}
}

void DisplayServer::accessibility_update_set_num_range(const RID &p_id, double p_min, double p_max) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_num_range(p_id, p_min, p_max);
	}
}

void DisplayServer::accessibility_update_set_num_step(const RID &p_id, double p_step) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_num_step(p_id, p_step);
	}
}

void DisplayServer::accessibility_update_set_num_jump(const RID &p_id, double p_jump) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_num_jump(p_id, p_jump);
	}
}

void DisplayServer::accessibility_update_set_scroll_x(const RID &p_id, double p_position) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_scroll_x(p_id, p_position);
	}
}

void DisplayServer::accessibility_update_set_scroll_x_range(const RID &p_id, double p_min, double p_max) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_scroll_x_range(p_id, p_min, p_max);
	}
}

void DisplayServer::accessibility_update_set_scroll_y(const RID &p_id, double p_position) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_scroll_y(p_id, p_position);
	}
}

void DisplayServer::accessibility_update_set_scroll_y_range(const RID &p_id, double p_min, double p_max) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_scroll_y_range(p_id, p_min, p_max);
	}
}

void DisplayServer::accessibility_update_set_text_decorations(
		const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_text_decorations(p_id, p_underline, p_strikethrough, p_overline, Color(0, 0, 0, 1));
	}
}

void DisplayServer::accessibility_update_set_text_align(const RID &p_id, HorizontalAlignment p_align) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_text_align(p_id, p_align);
	}
}

void DisplayServer::accessibility_update_set_text_selection(const RID &p_id, const RID &p_text_start_id,
		int32_t p_start_char, const RID &p_text_end_id, int32_t p_end_char) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_text_selection(p_id, p_text_start_id, p_start_char, p_text_end_id, p_end_char);
	}
}

void DisplayServer::accessibility_update_set_flag(
		const RID &p_id, DisplayServerEnums::AccessibilityFlags p_flag, bool p_value) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_flag(p_id, AccessibilityServer::AccessibilityFlags(p_flag), p_value);
	}
}

void DisplayServer::accessibility_update_set_classname(const RID &p_id, const String &p_classname) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_classname(p_id, p_classname);
	}
}

void DisplayServer::accessibility_update_set_placeholder(const RID &p_id, const String &p_placeholder) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_placeholder(p_id, p_placeholder);
	}
}

void DisplayServer::accessibility_update_set_language(const RID &p_id, const String &p_language) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_language(p_id, p_language);
	}
}

void DisplayServer::accessibility_update_set_text_orientation(const RID &p_id, bool p_vertical) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_text_orientation(p_id, p_vertical);
	}
}

void DisplayServer::accessibility_update_set_list_orientation(const RID &p_id, bool p_vertical) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_list_orientation(p_id, p_vertical);
	}
}

void DisplayServer::accessibility_update_set_shortcut(const RID &p_id, const String &p_shortcut) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_shortcut(p_id, p_shortcut);
	}
}

void DisplayServer::accessibility_update_set_url(const RID &p_id, const String &p_url) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_url(p_id, p_url);
	}
}

void DisplayServer::accessibility_update_set_role_description(const RID &p_id, const String &p_role_description) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_role_description(p_id, p_role_description);
	}
}

void DisplayServer::accessibility_update_set_state_description(const RID &p_id, const String &p_state_description) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_state_description(p_id, p_state_description);
	}
}

void DisplayServer::accessibility_update_set_color_value(const RID &p_id, const Color &p_color) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_color_value(p_id, p_color);
	}
}

void DisplayServer::accessibility_update_set_background_color(const RID &p_id, const Color &p_color) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_background_color(p_id, p_color);
	}
}

void DisplayServer::accessibility_update_set_foreground_color(const RID &p_id, const Color &p_color) {
	if (AccessibilityServer *server = AccessibilityServer::get_singleton()) {
		server->update_set_foreground_color(p_id, p_color);
	}
}
