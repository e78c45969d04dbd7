#include "servers/display/accessibility_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "servers/display/accessibility_server_dummy.h"
#include "servers/display/display_bound_enum_names.h"

OV_BIND_ENUM(AccessibilityServer::AccessibilityRole)
OV_BIND_ENUM(AccessibilityServer::AccessibilityPopupType)
OV_BIND_ENUM(AccessibilityServer::AccessibilityFlags)
OV_BIND_ENUM(AccessibilityServer::AccessibilityAction)
OV_BIND_ENUM(AccessibilityServer::AccessibilityLiveMode)
OV_BIND_ENUM(AccessibilityServer::AccessibilityScrollUnit)
OV_BIND_ENUM(AccessibilityServer::AccessibilityScrollHint)

// Preset before any code runs (constant initialisation), so a bridge may register at any time.
AccessibilityServer::AccessibilityServerCreate
		AccessibilityServer::server_create_functions[AccessibilityServer::MAX_SERVERS] = {
			{ "dummy", &AccessibilityServerDummy::create_func },
		};
int32_t AccessibilityServer::server_create_count = 1;

AccessibilityServer::AccessibilityServer() {
	singleton = this;
}

AccessibilityServer::~AccessibilityServer() {
	singleton = nullptr;
}

bool AccessibilityServer::is_supported() const {
	return false;
}

void AccessibilityServer::register_create_function(const char *p_name, CreateFunction p_function) {
	FAIL_COND(server_create_count == MAX_SERVERS);
	// The dummy entry moves one place on and the new server takes its old place.
	server_create_functions[server_create_count] = server_create_functions[server_create_count - 1];
	server_create_functions[server_create_count - 1] = { p_name, p_function };
	server_create_count++;
}

int32_t AccessibilityServer::get_create_function_count() {
	return server_create_count;
}

const char *AccessibilityServer::get_create_function_name(int32_t p_index) {
	FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].name;
}

AccessibilityServer *AccessibilityServer::create(int32_t p_index, Error &r_error) {
	FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].create_function(r_error);
}

// The window hooks and the activation handshake are left out: they serve the display server and the
// scene's windows, never scripts.
void AccessibilityServer::_bind_methods() {
	// Defaults are stored as Variants: 64-bit integers, booleans and colours.
	const int64_t no_position = -1;

	ClassDB::bind_method("is_supported", &AccessibilityServer::is_supported);
	ClassDB::bind_method("create_element", &AccessibilityServer::create_element);
	ClassDB::bind_method("create_sub_element", &AccessibilityServer::create_sub_element, no_position);
	ClassDB::bind_method(
			"create_sub_text_edit_elements", &AccessibilityServer::create_sub_text_edit_elements, no_position, false);
	ClassDB::bind_method("has_element", &AccessibilityServer::has_element);
	ClassDB::bind_method("free_element", &AccessibilityServer::free_element);
	ClassDB::bind_method("element_set_meta", &AccessibilityServer::element_set_meta);
	ClassDB::bind_method("element_get_meta", &AccessibilityServer::element_get_meta);
	ClassDB::bind_method("_update_if_active", &AccessibilityServer::update_if_active);
	ClassDB::bind_method("get_window_root", &AccessibilityServer::get_window_root);
	ClassDB::bind_method("update_set_focus", &AccessibilityServer::update_set_focus);
	ClassDB::bind_method("set_window_rect", &AccessibilityServer::set_window_rect);
	ClassDB::bind_method("set_window_focused", &AccessibilityServer::set_window_focused);
	ClassDB::bind_method("update_set_role", &AccessibilityServer::update_set_role);
	ClassDB::bind_method("update_set_name", &AccessibilityServer::update_set_name);
	ClassDB::bind_method("update_set_braille_label", &AccessibilityServer::update_set_braille_label);
	ClassDB::bind_method(
			"update_set_braille_role_description", &AccessibilityServer::update_set_braille_role_description);
	ClassDB::bind_method("update_set_extra_info", &AccessibilityServer::update_set_extra_info);
	ClassDB::bind_method("update_set_description", &AccessibilityServer::update_set_description);
	ClassDB::bind_method("update_set_value", &AccessibilityServer::update_set_value);
	ClassDB::bind_method("update_set_tooltip", &AccessibilityServer::update_set_tooltip);
	ClassDB::bind_method("update_set_bounds", &AccessibilityServer::update_set_bounds);
	ClassDB::bind_method("update_set_transform", &AccessibilityServer::update_set_transform);
	ClassDB::bind_method("update_add_child", &AccessibilityServer::update_add_child);
	ClassDB::bind_method("update_add_related_controls", &AccessibilityServer::update_add_related_controls);
	ClassDB::bind_method("update_add_related_details", &AccessibilityServer::update_add_related_details);
	ClassDB::bind_method("update_add_related_described_by", &AccessibilityServer::update_add_related_described_by);
	ClassDB::bind_method("update_add_related_flow_to", &AccessibilityServer::update_add_related_flow_to);
	ClassDB::bind_method("update_add_related_labeled_by", &AccessibilityServer::update_add_related_labeled_by);
	ClassDB::bind_method("update_add_related_radio_group", &AccessibilityServer::update_add_related_radio_group);
	ClassDB::bind_method("update_set_active_descendant", &AccessibilityServer::update_set_active_descendant);
	ClassDB::bind_method("update_set_next_on_line", &AccessibilityServer::update_set_next_on_line);
	ClassDB::bind_method("update_set_previous_on_line", &AccessibilityServer::update_set_previous_on_line);
	ClassDB::bind_method("update_set_member_of", &AccessibilityServer::update_set_member_of);
	ClassDB::bind_method("update_set_in_page_link_target", &AccessibilityServer::update_set_in_page_link_target);
	ClassDB::bind_method("update_set_error_message", &AccessibilityServer::update_set_error_message);
	ClassDB::bind_method("update_set_live", &AccessibilityServer::update_set_live);
	ClassDB::bind_method("update_add_action", &AccessibilityServer::update_add_action);
	ClassDB::bind_method("update_add_custom_action", &AccessibilityServer::update_add_custom_action);
	ClassDB::bind_method("update_set_table_row_count", &AccessibilityServer::update_set_table_row_count);
	ClassDB::bind_method("update_set_table_column_count", &AccessibilityServer::update_set_table_column_count);
	ClassDB::bind_method("update_set_table_row_index", &AccessibilityServer::update_set_table_row_index);
	ClassDB::bind_method("update_set_table_column_index", &AccessibilityServer::update_set_table_column_index);
	ClassDB::bind_method("update_set_table_cell_position", &AccessibilityServer::update_set_table_cell_position);
	ClassDB::bind_method("update_set_table_cell_span", &AccessibilityServer::update_set_table_cell_span);
	ClassDB::bind_method("update_set_list_item_count", &AccessibilityServer::update_set_list_item_count);
	ClassDB::bind_method("update_set_list_item_index", &AccessibilityServer::update_set_list_item_index);
	ClassDB::bind_method("update_set_list_item_level", &AccessibilityServer::update_set_list_item_level);
	ClassDB::bind_method("update_set_list_item_selected", &AccessibilityServer::update_set_list_item_selected);
	ClassDB::bind_method("update_set_list_item_expanded", &AccessibilityServer::update_set_list_item_expanded);
	ClassDB::bind_method("update_set_popup_type", &AccessibilityServer::update_set_popup_type);
	ClassDB::bind_method("update_set_checked", &AccessibilityServer::update_set_checked);
	ClassDB::bind_method("update_set_num_value", &AccessibilityServer::update_set_num_value);
	ClassDB::bind_method("update_set_num_range", &AccessibilityServer::update_set_num_range);
	ClassDB::bind_method("update_set_num_step", &AccessibilityServer::update_set_num_step);
	ClassDB::bind_method("update_set_num_jump", &AccessibilityServer::update_set_num_jump);
	ClassDB::bind_method("update_set_scroll_x", &AccessibilityServer::update_set_scroll_x);
	ClassDB::bind_method("update_set_scroll_x_range", &AccessibilityServer::update_set_scroll_x_range);
	ClassDB::bind_method("update_set_scroll_y", &AccessibilityServer::update_set_scroll_y);
	ClassDB::bind_method("update_set_scroll_y_range", &AccessibilityServer::update_set_scroll_y_range);
	ClassDB::bind_method(
			"update_set_text_decorations", &AccessibilityServer::update_set_text_decorations, Color(0, 0, 0, 1));
	ClassDB::bind_method("update_set_text_align", &AccessibilityServer::update_set_text_align);
	ClassDB::bind_method("update_set_text_selection", &AccessibilityServer::update_set_text_selection);
	ClassDB::bind_method("update_set_flag", &AccessibilityServer::update_set_flag);
	ClassDB::bind_method("update_set_classname", &AccessibilityServer::update_set_classname);
	ClassDB::bind_method("update_set_placeholder", &AccessibilityServer::update_set_placeholder);
	ClassDB::bind_method("update_set_language", &AccessibilityServer::update_set_language);
	ClassDB::bind_method("update_set_text_orientation", &AccessibilityServer::update_set_text_orientation);
	ClassDB::bind_method("update_set_list_orientation", &AccessibilityServer::update_set_list_orientation);
	ClassDB::bind_method("update_set_shortcut", &AccessibilityServer::update_set_shortcut);
	ClassDB::bind_method("update_set_url", &AccessibilityServer::update_set_url);
	ClassDB::bind_method("update_set_role_description", &AccessibilityServer::update_set_role_description);
	ClassDB::bind_method("update_set_state_description", &AccessibilityServer::update_set_state_description);
	ClassDB::bind_method("update_set_color_value", &AccessibilityServer::update_set_color_value);
	ClassDB::bind_method("update_set_background_color", &AccessibilityServer::update_set_background_color);
	ClassDB::bind_method("update_set_foreground_color", &AccessibilityServer::update_set_foreground_color);

	const StringName name = get_class_static();
	const StringName accessibilityRole_enum = "AccessibilityRole";
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_UNKNOWN", ROLE_UNKNOWN);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_DEFAULT_BUTTON", ROLE_DEFAULT_BUTTON);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_AUDIO", ROLE_AUDIO);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_VIDEO", ROLE_VIDEO);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_STATIC_TEXT", ROLE_STATIC_TEXT);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_CONTAINER", ROLE_CONTAINER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_PANEL", ROLE_PANEL);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_BUTTON", ROLE_BUTTON);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_LINK", ROLE_LINK);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_CHECK_BOX", ROLE_CHECK_BOX);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_RADIO_BUTTON", ROLE_RADIO_BUTTON);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_CHECK_BUTTON", ROLE_CHECK_BUTTON);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_SCROLL_BAR", ROLE_SCROLL_BAR);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_SCROLL_VIEW", ROLE_SCROLL_VIEW);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_SPLITTER", ROLE_SPLITTER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_SLIDER", ROLE_SLIDER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_SPIN_BUTTON", ROLE_SPIN_BUTTON);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_PROGRESS_INDICATOR", ROLE_PROGRESS_INDICATOR);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TEXT_FIELD", ROLE_TEXT_FIELD);
	ClassDB::bind_integer_constant(
			name, accessibilityRole_enum, "ROLE_MULTILINE_TEXT_FIELD", ROLE_MULTILINE_TEXT_FIELD);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_COLOR_PICKER", ROLE_COLOR_PICKER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TABLE", ROLE_TABLE);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_CELL", ROLE_CELL);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_ROW", ROLE_ROW);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_ROW_GROUP", ROLE_ROW_GROUP);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_ROW_HEADER", ROLE_ROW_HEADER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_COLUMN_HEADER", ROLE_COLUMN_HEADER);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TREE", ROLE_TREE);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TREE_ITEM", ROLE_TREE_ITEM);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_LIST", ROLE_LIST);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_LIST_ITEM", ROLE_LIST_ITEM);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_LIST_BOX", ROLE_LIST_BOX);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_LIST_BOX_OPTION", ROLE_LIST_BOX_OPTION);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TAB_BAR", ROLE_TAB_BAR);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TAB", ROLE_TAB);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TAB_PANEL", ROLE_TAB_PANEL);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_MENU_BAR", ROLE_MENU_BAR);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_MENU", ROLE_MENU);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_MENU_ITEM", ROLE_MENU_ITEM);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_MENU_ITEM_CHECK_BOX", ROLE_MENU_ITEM_CHECK_BOX);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_MENU_ITEM_RADIO", ROLE_MENU_ITEM_RADIO);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_IMAGE", ROLE_IMAGE);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_WINDOW", ROLE_WINDOW);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TITLE_BAR", ROLE_TITLE_BAR);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_DIALOG", ROLE_DIALOG);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TOOLTIP", ROLE_TOOLTIP);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_REGION", ROLE_REGION);
	ClassDB::bind_integer_constant(name, accessibilityRole_enum, "ROLE_TEXT_RUN", ROLE_TEXT_RUN);
	const StringName accessibilityPopupType_enum = "AccessibilityPopupType";
	ClassDB::bind_integer_constant(name, accessibilityPopupType_enum, "POPUP_MENU", POPUP_MENU);
	ClassDB::bind_integer_constant(name, accessibilityPopupType_enum, "POPUP_LIST", POPUP_LIST);
	ClassDB::bind_integer_constant(name, accessibilityPopupType_enum, "POPUP_TREE", POPUP_TREE);
	ClassDB::bind_integer_constant(name, accessibilityPopupType_enum, "POPUP_DIALOG", POPUP_DIALOG);
	const StringName accessibilityFlags_enum = "AccessibilityFlags";
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_HIDDEN", FLAG_HIDDEN);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_MULTISELECTABLE", FLAG_MULTISELECTABLE);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_REQUIRED", FLAG_REQUIRED);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_VISITED", FLAG_VISITED);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_BUSY", FLAG_BUSY);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_MODAL", FLAG_MODAL);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_TOUCH_PASSTHROUGH", FLAG_TOUCH_PASSTHROUGH);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_READONLY", FLAG_READONLY);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_DISABLED", FLAG_DISABLED);
	ClassDB::bind_integer_constant(name, accessibilityFlags_enum, "FLAG_CLIPS_CHILDREN", FLAG_CLIPS_CHILDREN);
	const StringName accessibilityAction_enum = "AccessibilityAction";
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_CLICK", ACTION_CLICK);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_FOCUS", ACTION_FOCUS);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_BLUR", ACTION_BLUR);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_COLLAPSE", ACTION_COLLAPSE);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_EXPAND", ACTION_EXPAND);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_DECREMENT", ACTION_DECREMENT);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_INCREMENT", ACTION_INCREMENT);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_HIDE_TOOLTIP", ACTION_HIDE_TOOLTIP);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SHOW_TOOLTIP", ACTION_SHOW_TOOLTIP);
	ClassDB::bind_integer_constant(
			name, accessibilityAction_enum, "ACTION_SET_TEXT_SELECTION", ACTION_SET_TEXT_SELECTION);
	ClassDB::bind_integer_constant(
			name, accessibilityAction_enum, "ACTION_REPLACE_SELECTED_TEXT", ACTION_REPLACE_SELECTED_TEXT);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_BACKWARD", ACTION_SCROLL_BACKWARD);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_DOWN", ACTION_SCROLL_DOWN);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_FORWARD", ACTION_SCROLL_FORWARD);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_LEFT", ACTION_SCROLL_LEFT);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_RIGHT", ACTION_SCROLL_RIGHT);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_UP", ACTION_SCROLL_UP);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_INTO_VIEW", ACTION_SCROLL_INTO_VIEW);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SCROLL_TO_POINT", ACTION_SCROLL_TO_POINT);
	ClassDB::bind_integer_constant(
			name, accessibilityAction_enum, "ACTION_SET_SCROLL_OFFSET", ACTION_SET_SCROLL_OFFSET);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_SET_VALUE", ACTION_SET_VALUE);
	ClassDB::bind_integer_constant(
			name, accessibilityAction_enum, "ACTION_SHOW_CONTEXT_MENU", ACTION_SHOW_CONTEXT_MENU);
	ClassDB::bind_integer_constant(name, accessibilityAction_enum, "ACTION_CUSTOM", ACTION_CUSTOM);
	const StringName accessibilityLiveMode_enum = "AccessibilityLiveMode";
	ClassDB::bind_integer_constant(name, accessibilityLiveMode_enum, "LIVE_OFF", LIVE_OFF);
	ClassDB::bind_integer_constant(name, accessibilityLiveMode_enum, "LIVE_POLITE", LIVE_POLITE);
	ClassDB::bind_integer_constant(name, accessibilityLiveMode_enum, "LIVE_ASSERTIVE", LIVE_ASSERTIVE);
	const StringName accessibilityScrollUnit_enum = "AccessibilityScrollUnit";
	ClassDB::bind_integer_constant(name, accessibilityScrollUnit_enum, "SCROLL_UNIT_ITEM", SCROLL_UNIT_ITEM);
	ClassDB::bind_integer_constant(name, accessibilityScrollUnit_enum, "SCROLL_UNIT_PAGE", SCROLL_UNIT_PAGE);
	const StringName accessibilityScrollHint_enum = "AccessibilityScrollHint";
	ClassDB::bind_integer_constant(name, accessibilityScrollHint_enum, "SCROLL_HINT_TOP_LEFT", SCROLL_HINT_TOP_LEFT);
	ClassDB::bind_integer_constant(
			name, accessibilityScrollHint_enum, "SCROLL_HINT_BOTTOM_RIGHT", SCROLL_HINT_BOTTOM_RIGHT);
	ClassDB::bind_integer_constant(name, accessibilityScrollHint_enum, "SCROLL_HINT_TOP_EDGE", SCROLL_HINT_TOP_EDGE);
	ClassDB::bind_integer_constant(
			name, accessibilityScrollHint_enum, "SCROLL_HINT_BOTTOM_EDGE", SCROLL_HINT_BOTTOM_EDGE);
	ClassDB::bind_integer_constant(name, accessibilityScrollHint_enum, "SCROLL_HINT_LEFT_EDGE", SCROLL_HINT_LEFT_EDGE);
	ClassDB::bind_integer_constant(
			name, accessibilityScrollHint_enum, "SCROLL_HINT_RIGHT_EDGE", SCROLL_HINT_RIGHT_EDGE);
}
