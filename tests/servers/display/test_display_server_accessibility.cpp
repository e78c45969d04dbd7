// The display server's accessibility calls: forwards to the accessibility server under the names
// without "accessibility_", silent and empty while no accessibility server exists, and the four
// preference questions the base answers with "no answer".

#include "servers/display/display_server.h"

#include "core/object/callable_method_pointer.h"
#include "servers/display/accessibility_server.h"

#include "tests/servers/display/display_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Logs every call with its arguments as Variants and answers with values a test can recognise.
class RecordingAccessibilityServer : public AccessibilityServer {
public:
	struct Call {
		std::string name;
		Array args;
	};
	mutable std::vector<Call> calls;

	void record(const char *p_name, std::initializer_list<Variant> p_args) const {
		calls.push_back(Call{ p_name, Array(p_args) });
	}

	bool is_supported() const override {
		record("is_supported", {});
		return true;
	}
	bool window_create(DisplayServerEnums::WindowID p_window_id, void *p_handle) override {
		record("window_create", { p_window_id, int64_t(reinterpret_cast<intptr_t>(p_handle)) });
		return true;
	}
	void window_destroy(DisplayServerEnums::WindowID p_window_id) override {
		record("window_destroy", { p_window_id });
	}
	RID create_element(DisplayServerEnums::WindowID p_window_id, AccessibilityRole p_role) override {
		record("create_element", { p_window_id, int64_t(p_role) });
		return RID::from_uint64(101);
	}
	RID create_sub_element(const RID &p_parent_rid, AccessibilityRole p_role, int32_t p_insert_pos) override {
		record("create_sub_element", { p_parent_rid, int64_t(p_role), p_insert_pos });
		return RID::from_uint64(102);
	}
	RID create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text, float p_min_height,
			int32_t p_insert_pos, bool p_is_last_line) override {
		record("create_sub_text_edit_elements",
				{ p_parent_rid, p_shaped_text, p_min_height, p_insert_pos, p_is_last_line });
		return RID::from_uint64(103);
	}
	bool has_element(const RID &p_id) const override {
		record("has_element", { p_id });
		return true;
	}
	void free_element(const RID &p_id) override { record("free_element", { p_id }); }
	void element_set_meta(const RID &p_id, const Variant &p_meta) override {
		record("element_set_meta", { p_id, p_meta });
	}
	Variant element_get_meta(const RID &p_id) const override {
		record("element_get_meta", { p_id });
		return Variant("meta");
	}
	void update_if_active(const Callable &p_callable) override { record("update_if_active", { p_callable }); }
	RID get_window_root(DisplayServerEnums::WindowID p_window_id) const override {
		record("get_window_root", { p_window_id });
		return RID::from_uint64(104);
	}
	void update_set_focus(const RID &p_id) override { record("update_set_focus", { p_id }); }
	void set_window_rect(
			DisplayServerEnums::WindowID p_window_id, const Rect2 &p_rect_out, const Rect2 &p_rect_in) override {
		record("set_window_rect", { p_window_id, p_rect_out, p_rect_in });
	}
	void set_window_focused(DisplayServerEnums::WindowID p_window_id, bool p_focused) override {
		record("set_window_focused", { p_window_id, p_focused });
	}
	void set_window_callbacks(DisplayServerEnums::WindowID p_window_id, const Callable &p_activate_callable,
			const Callable &p_deactivate_callable) override {
		record("set_window_callbacks", { p_window_id, p_activate_callable, p_deactivate_callable });
	}
	void window_activation_completed(DisplayServerEnums::WindowID p_window_id) override {
		record("window_activation_completed", { p_window_id });
	}
	void window_deactivation_completed(DisplayServerEnums::WindowID p_window_id) override {
		record("window_deactivation_completed", { p_window_id });
	}
	void update_set_role(const RID &p_id, AccessibilityRole p_role) override {
		record("update_set_role", { p_id, int64_t(p_role) });
	}
	void update_set_name(const RID &p_id, const String &p_name) override {
		record("update_set_name", { p_id, p_name });
	}
	void update_set_braille_label(const RID &p_id, const String &p_braille_label) override {
		record("update_set_braille_label", { p_id, p_braille_label });
	}
	void update_set_braille_role_description(const RID &p_id, const String &p_description) override {
		record("update_set_braille_role_description", { p_id, p_description });
	}
	void update_set_extra_info(const RID &p_id, const String &p_extra_info) override {
		record("update_set_extra_info", { p_id, p_extra_info });
	}
	void update_set_description(const RID &p_id, const String &p_description) override {
		record("update_set_description", { p_id, p_description });
	}
	void update_set_value(const RID &p_id, const String &p_value) override {
		record("update_set_value", { p_id, p_value });
	}
	void update_set_tooltip(const RID &p_id, const String &p_tooltip) override {
		record("update_set_tooltip", { p_id, p_tooltip });
	}
	void update_set_bounds(const RID &p_id, const Rect2 &p_rect) override {
		record("update_set_bounds", { p_id, p_rect });
	}
	void update_set_transform(const RID &p_id, const Transform2D &p_transform) override {
		record("update_set_transform", { p_id, p_transform });
	}
	void update_add_child(const RID &p_id, const RID &p_other_id) override {
		record("update_add_child", { p_id, p_other_id });
	}
	void update_add_related_controls(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_controls", { p_id, p_other_id });
	}
	void update_add_related_details(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_details", { p_id, p_other_id });
	}
	void update_add_related_described_by(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_described_by", { p_id, p_other_id });
	}
	void update_add_related_flow_to(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_flow_to", { p_id, p_other_id });
	}
	void update_add_related_labeled_by(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_labeled_by", { p_id, p_other_id });
	}
	void update_add_related_radio_group(const RID &p_id, const RID &p_other_id) override {
		record("update_add_related_radio_group", { p_id, p_other_id });
	}
	void update_set_active_descendant(const RID &p_id, const RID &p_other_id) override {
		record("update_set_active_descendant", { p_id, p_other_id });
	}
	void update_set_next_on_line(const RID &p_id, const RID &p_other_id) override {
		record("update_set_next_on_line", { p_id, p_other_id });
	}
	void update_set_previous_on_line(const RID &p_id, const RID &p_other_id) override {
		record("update_set_previous_on_line", { p_id, p_other_id });
	}
	void update_set_member_of(const RID &p_id, const RID &p_other_id) override {
		record("update_set_member_of", { p_id, p_other_id });
	}
	void update_set_in_page_link_target(const RID &p_id, const RID &p_other_id) override {
		record("update_set_in_page_link_target", { p_id, p_other_id });
	}
	void update_set_error_message(const RID &p_id, const RID &p_other_id) override {
		record("update_set_error_message", { p_id, p_other_id });
	}
	void update_set_live(const RID &p_id, AccessibilityLiveMode p_live) override {
		record("update_set_live", { p_id, int64_t(p_live) });
	}
	void update_add_action(const RID &p_id, AccessibilityAction p_action, const Callable &p_callable) override {
		record("update_add_action", { p_id, int64_t(p_action), p_callable });
	}
	void update_add_custom_action(const RID &p_id, int32_t p_action_id, const String &p_action_description) override {
		record("update_add_custom_action", { p_id, p_action_id, p_action_description });
	}
	void update_set_table_row_count(const RID &p_id, int32_t p_row_count) override {
		record("update_set_table_row_count", { p_id, p_row_count });
	}
	void update_set_table_column_count(const RID &p_id, int32_t p_column_count) override {
		record("update_set_table_column_count", { p_id, p_column_count });
	}
	void update_set_table_row_index(const RID &p_id, int32_t p_row_index) override {
		record("update_set_table_row_index", { p_id, p_row_index });
	}
	void update_set_table_column_index(const RID &p_id, int32_t p_column_index) override {
		record("update_set_table_column_index", { p_id, p_column_index });
	}
	void update_set_table_cell_position(const RID &p_id, int32_t p_row, int32_t p_column) override {
		record("update_set_table_cell_position", { p_id, p_row, p_column });
	}
	void update_set_table_cell_span(const RID &p_id, int32_t p_row, int32_t p_column) override {
		record("update_set_table_cell_span", { p_id, p_row, p_column });
	}
	void update_set_list_item_count(const RID &p_id, int32_t p_count) override {
		record("update_set_list_item_count", { p_id, p_count });
	}
	void update_set_list_item_index(const RID &p_id, int32_t p_index) override {
		record("update_set_list_item_index", { p_id, p_index });
	}
	void update_set_list_item_level(const RID &p_id, int32_t p_level) override {
		record("update_set_list_item_level", { p_id, p_level });
	}
	void update_set_list_item_selected(const RID &p_id, bool p_selected) override {
		record("update_set_list_item_selected", { p_id, p_selected });
	}
	void update_set_list_item_expanded(const RID &p_id, bool p_expanded) override {
		record("update_set_list_item_expanded", { p_id, p_expanded });
	}
	void update_set_popup_type(const RID &p_id, AccessibilityPopupType p_popup) override {
		record("update_set_popup_type", { p_id, int64_t(p_popup) });
	}
	void update_set_checked(const RID &p_id, bool p_checked) override {
		record("update_set_checked", { p_id, p_checked });
	}
	void update_set_num_value(const RID &p_id, double p_position) override {
		record("update_set_num_value", { p_id, p_position });
	}
	void update_set_num_range(const RID &p_id, double p_min, double p_max) override {
		record("update_set_num_range", { p_id, p_min, p_max });
	}
	void update_set_num_step(const RID &p_id, double p_step) override {
		record("update_set_num_step", { p_id, p_step });
	}
	void update_set_num_jump(const RID &p_id, double p_jump) override {
		record("update_set_num_jump", { p_id, p_jump });
	}
	void update_set_scroll_x(const RID &p_id, double p_position) override {
		record("update_set_scroll_x", { p_id, p_position });
	}
	void update_set_scroll_x_range(const RID &p_id, double p_min, double p_max) override {
		record("update_set_scroll_x_range", { p_id, p_min, p_max });
	}
	void update_set_scroll_y(const RID &p_id, double p_position) override {
		record("update_set_scroll_y", { p_id, p_position });
	}
	void update_set_scroll_y_range(const RID &p_id, double p_min, double p_max) override {
		record("update_set_scroll_y_range", { p_id, p_min, p_max });
	}
	void update_set_text_decorations(
			const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline, const Color &p_color) override {
		record("update_set_text_decorations", { p_id, p_underline, p_strikethrough, p_overline, p_color });
	}
	void update_set_text_align(const RID &p_id, HorizontalAlignment p_align) override {
		record("update_set_text_align", { p_id, int64_t(p_align) });
	}
	void update_set_text_selection(const RID &p_id, const RID &p_text_start_id, int32_t p_start_char,
			const RID &p_text_end_id, int32_t p_end_char) override {
		record("update_set_text_selection", { p_id, p_text_start_id, p_start_char, p_text_end_id, p_end_char });
	}
	void update_set_flag(const RID &p_id, AccessibilityFlags p_flag, bool p_value) override {
		record("update_set_flag", { p_id, int64_t(p_flag), p_value });
	}
	void update_set_classname(const RID &p_id, const String &p_classname) override {
		record("update_set_classname", { p_id, p_classname });
	}
	void update_set_placeholder(const RID &p_id, const String &p_placeholder) override {
		record("update_set_placeholder", { p_id, p_placeholder });
	}
	void update_set_language(const RID &p_id, const String &p_language) override {
		record("update_set_language", { p_id, p_language });
	}
	void update_set_text_orientation(const RID &p_id, bool p_vertical) override {
		record("update_set_text_orientation", { p_id, p_vertical });
	}
	void update_set_list_orientation(const RID &p_id, bool p_vertical) override {
		record("update_set_list_orientation", { p_id, p_vertical });
	}
	void update_set_shortcut(const RID &p_id, const String &p_shortcut) override {
		record("update_set_shortcut", { p_id, p_shortcut });
	}
	void update_set_url(const RID &p_id, const String &p_url) override { record("update_set_url", { p_id, p_url }); }
	void update_set_role_description(const RID &p_id, const String &p_role_description) override {
		record("update_set_role_description", { p_id, p_role_description });
	}
	void update_set_state_description(const RID &p_id, const String &p_state_description) override {
		record("update_set_state_description", { p_id, p_state_description });
	}
	void update_set_color_value(const RID &p_id, const Color &p_color) override {
		record("update_set_color_value", { p_id, p_color });
	}
	void update_set_background_color(const RID &p_id, const Color &p_color) override {
		record("update_set_background_color", { p_id, p_color });
	}
	void update_set_foreground_color(const RID &p_id, const Color &p_color) override {
		record("update_set_foreground_color", { p_id, p_color });
	}
};

void accessibility_forward_target() {}

const RID accessibility_forward_element = RID::from_uint64(7);
const RID accessibility_forward_other = RID::from_uint64(8);
const RID accessibility_forward_third = RID::from_uint64(9);
const Transform2D accessibility_forward_transform(1, 2, 3, 4, 5, 6);
const Color accessibility_forward_color(0.25f, 0.5f, 0.75f, 1.0f);
Callable accessibility_forward_callable;

// One forward: how to call it, the operation and arguments it must deliver, its answer with the
// recording server, and its answer without any server.
struct AccessibilityForwardCase {
	const char *forward;
	Variant (*call)(DisplayServer *p_display);
	const char *operation;
	Array args;
	Variant answer;
	Variant neutral;
};

std::vector<AccessibilityForwardCase> accessibility_forward_cases() {
	accessibility_forward_callable = callable_mp_static(&accessibility_forward_target);
	return {
		{ "accessibility_create_element",
				[](DisplayServer *p_display) -> Variant {
					return p_display->accessibility_create_element(2, DisplayServerEnums::ROLE_BUTTON);
				},
				"create_element", Array({ 2, int64_t(DisplayServerEnums::ROLE_BUTTON) }),
				Variant(RID::from_uint64(101)), Variant(RID()) },
		{ "accessibility_create_sub_element",
				[](DisplayServer *p_display) -> Variant {
					return p_display->accessibility_create_sub_element(
							accessibility_forward_element, DisplayServerEnums::ROLE_BUTTON, 3);
				},
				"create_sub_element",
				Array({ accessibility_forward_element, int64_t(DisplayServerEnums::ROLE_BUTTON), 3 }),
				Variant(RID::from_uint64(102)), Variant(RID()) },
		{ "accessibility_create_sub_text_edit_elements",
				[](DisplayServer *p_display) -> Variant {
					return p_display->accessibility_create_sub_text_edit_elements(
							accessibility_forward_element, accessibility_forward_other, 12.5f, 3, true);
				},
				"create_sub_text_edit_elements",
				Array({ accessibility_forward_element, accessibility_forward_other, 12.5, 3, true }),
				Variant(RID::from_uint64(103)), Variant(RID()) },
		{ "accessibility_has_element",
				[](DisplayServer *p_display) -> Variant {
					return p_display->accessibility_has_element(accessibility_forward_element);
				},
				"has_element", Array({ accessibility_forward_element }), Variant(true), Variant(false) },
		{ "accessibility_free_element",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_free_element(accessibility_forward_element);
					return Variant();
				},
				"free_element", Array({ accessibility_forward_element }), Variant(), Variant() },
		{ "accessibility_element_set_meta",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_element_set_meta(accessibility_forward_element, Variant("value"));
					return Variant();
				},
				"element_set_meta", Array({ accessibility_forward_element, "value" }), Variant(), Variant() },
		{ "accessibility_element_get_meta",
				[](DisplayServer *p_display) -> Variant {
					return p_display->accessibility_element_get_meta(accessibility_forward_element);
				},
				"element_get_meta", Array({ accessibility_forward_element }), Variant("meta"), Variant() },
		{ "accessibility_update_if_active",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_if_active(accessibility_forward_callable);
					return Variant();
				},
				"update_if_active", Array({ accessibility_forward_callable }), Variant(), Variant() },
		{ "accessibility_get_window_root",
				[](DisplayServer *p_display) -> Variant { return p_display->accessibility_get_window_root(2); },
				"get_window_root", Array({ 2 }), Variant(RID::from_uint64(104)), Variant(RID()) },
		{ "accessibility_update_set_focus",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_focus(accessibility_forward_element);
					return Variant();
				},
				"update_set_focus", Array({ accessibility_forward_element }), Variant(), Variant() },
		{ "accessibility_set_window_rect",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_set_window_rect(2, Rect2(1, 2, 3, 4), Rect2(5, 6, 7, 8));
					return Variant();
				},
				"set_window_rect", Array({ 2, Rect2(1, 2, 3, 4), Rect2(5, 6, 7, 8) }), Variant(), Variant() },
		{ "accessibility_set_window_focused",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_set_window_focused(2, true);
					return Variant();
				},
				"set_window_focused", Array({ 2, true }), Variant(), Variant() },
		{ "accessibility_update_set_role",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_role(
							accessibility_forward_element, DisplayServerEnums::ROLE_BUTTON);
					return Variant();
				},
				"update_set_role", Array({ accessibility_forward_element, int64_t(DisplayServerEnums::ROLE_BUTTON) }),
				Variant(), Variant() },
		{ "accessibility_update_set_name",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_name(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_name", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_extra_info",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_extra_info(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_extra_info", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_description",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_description(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_description", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_value",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_value(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_value", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_tooltip",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_tooltip(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_tooltip", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_bounds",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_bounds(accessibility_forward_element, Rect2(1, 2, 3, 4));
					return Variant();
				},
				"update_set_bounds", Array({ accessibility_forward_element, Rect2(1, 2, 3, 4) }), Variant(),
				Variant() },
		{ "accessibility_update_set_transform",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_transform(
							accessibility_forward_element, accessibility_forward_transform);
					return Variant();
				},
				"update_set_transform", Array({ accessibility_forward_element, accessibility_forward_transform }),
				Variant(), Variant() },
		{ "accessibility_update_add_child",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_child(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_child", Array({ accessibility_forward_element, accessibility_forward_other }), Variant(),
				Variant() },
		{ "accessibility_update_add_related_controls",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_controls(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_controls", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_add_related_details",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_details(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_details", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_add_related_described_by",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_described_by(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_described_by",
				Array({ accessibility_forward_element, accessibility_forward_other }), Variant(), Variant() },
		{ "accessibility_update_add_related_flow_to",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_flow_to(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_flow_to", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_add_related_labeled_by",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_labeled_by(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_labeled_by", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_add_related_radio_group",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_related_radio_group(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_add_related_radio_group", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_active_descendant",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_active_descendant(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_active_descendant", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_next_on_line",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_next_on_line(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_next_on_line", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_previous_on_line",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_previous_on_line(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_previous_on_line", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_member_of",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_member_of(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_member_of", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_in_page_link_target",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_in_page_link_target(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_in_page_link_target", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_error_message",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_error_message(
							accessibility_forward_element, accessibility_forward_other);
					return Variant();
				},
				"update_set_error_message", Array({ accessibility_forward_element, accessibility_forward_other }),
				Variant(), Variant() },
		{ "accessibility_update_set_live",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_live(
							accessibility_forward_element, DisplayServerEnums::LIVE_ASSERTIVE);
					return Variant();
				},
				"update_set_live",
				Array({ accessibility_forward_element, int64_t(DisplayServerEnums::LIVE_ASSERTIVE) }), Variant(),
				Variant() },
		{ "accessibility_update_add_action",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_action(accessibility_forward_element,
							DisplayServerEnums::ACTION_SCROLL_DOWN, accessibility_forward_callable);
					return Variant();
				},
				"update_add_action",
				Array({ accessibility_forward_element, int64_t(DisplayServerEnums::ACTION_SCROLL_DOWN),
						accessibility_forward_callable }),
				Variant(), Variant() },
		{ "accessibility_update_add_custom_action",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_add_custom_action(accessibility_forward_element, 3, "text");
					return Variant();
				},
				"update_add_custom_action", Array({ accessibility_forward_element, 3, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_table_row_count",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_row_count(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_table_row_count", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_table_column_count",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_column_count(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_table_column_count", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_table_row_index",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_row_index(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_table_row_index", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_table_column_index",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_column_index(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_table_column_index", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_table_cell_position",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_cell_position(accessibility_forward_element, 3, 4);
					return Variant();
				},
				"update_set_table_cell_position", Array({ accessibility_forward_element, 3, 4 }), Variant(),
				Variant() },
		{ "accessibility_update_set_table_cell_span",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_table_cell_span(accessibility_forward_element, 3, 4);
					return Variant();
				},
				"update_set_table_cell_span", Array({ accessibility_forward_element, 3, 4 }), Variant(), Variant() },
		{ "accessibility_update_set_list_item_count",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_item_count(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_list_item_count", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_list_item_index",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_item_index(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_list_item_index", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_list_item_level",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_item_level(accessibility_forward_element, 3);
					return Variant();
				},
				"update_set_list_item_level", Array({ accessibility_forward_element, 3 }), Variant(), Variant() },
		{ "accessibility_update_set_list_item_selected",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_item_selected(accessibility_forward_element, true);
					return Variant();
				},
				"update_set_list_item_selected", Array({ accessibility_forward_element, true }), Variant(), Variant() },
		{ "accessibility_update_set_list_item_expanded",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_item_expanded(accessibility_forward_element, true);
					return Variant();
				},
				"update_set_list_item_expanded", Array({ accessibility_forward_element, true }), Variant(), Variant() },
		{ "accessibility_update_set_popup_type",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_popup_type(
							accessibility_forward_element, DisplayServerEnums::POPUP_TREE);
					return Variant();
				},
				"update_set_popup_type",
				Array({ accessibility_forward_element, int64_t(DisplayServerEnums::POPUP_TREE) }), Variant(),
				Variant() },
		{ "accessibility_update_set_checked",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_checked(accessibility_forward_element, true);
					return Variant();
				},
				"update_set_checked", Array({ accessibility_forward_element, true }), Variant(), Variant() },
		{ "accessibility_update_set_num_value",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_num_value(accessibility_forward_element, 1.5);
					return Variant();
				},
				"update_set_num_value", Array({ accessibility_forward_element, 1.5 }), Variant(), Variant() },
		{ "accessibility_update_set_num_range",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_num_range(accessibility_forward_element, 1.5, 2.5);
					return Variant();
				},
				"update_set_num_range", Array({ accessibility_forward_element, 1.5, 2.5 }), Variant(), Variant() },
		{ "accessibility_update_set_num_step",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_num_step(accessibility_forward_element, 1.5);
					return Variant();
				},
				"update_set_num_step", Array({ accessibility_forward_element, 1.5 }), Variant(), Variant() },
		{ "accessibility_update_set_num_jump",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_num_jump(accessibility_forward_element, 1.5);
					return Variant();
				},
				"update_set_num_jump", Array({ accessibility_forward_element, 1.5 }), Variant(), Variant() },
		{ "accessibility_update_set_scroll_x",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_scroll_x(accessibility_forward_element, 1.5);
					return Variant();
				},
				"update_set_scroll_x", Array({ accessibility_forward_element, 1.5 }), Variant(), Variant() },
		{ "accessibility_update_set_scroll_x_range",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_scroll_x_range(accessibility_forward_element, 1.5, 2.5);
					return Variant();
				},
				"update_set_scroll_x_range", Array({ accessibility_forward_element, 1.5, 2.5 }), Variant(), Variant() },
		{ "accessibility_update_set_scroll_y",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_scroll_y(accessibility_forward_element, 1.5);
					return Variant();
				},
				"update_set_scroll_y", Array({ accessibility_forward_element, 1.5 }), Variant(), Variant() },
		{ "accessibility_update_set_scroll_y_range",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_scroll_y_range(accessibility_forward_element, 1.5, 2.5);
					return Variant();
				},
				"update_set_scroll_y_range", Array({ accessibility_forward_element, 1.5, 2.5 }), Variant(), Variant() },
		{ "accessibility_update_set_text_decorations",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_text_decorations(
							accessibility_forward_element, true, false, true);
					return Variant();
				},
				"update_set_text_decorations",
				Array({ accessibility_forward_element, true, false, true, Color(0, 0, 0, 1) }), Variant(), Variant() },
		{ "accessibility_update_set_text_align",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_text_align(
							accessibility_forward_element, HORIZONTAL_ALIGNMENT_RIGHT);
					return Variant();
				},
				"update_set_text_align", Array({ accessibility_forward_element, int64_t(HORIZONTAL_ALIGNMENT_RIGHT) }),
				Variant(), Variant() },
		{ "accessibility_update_set_text_selection",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_text_selection(accessibility_forward_element,
							accessibility_forward_other, 3, accessibility_forward_third, 4);
					return Variant();
				},
				"update_set_text_selection",
				Array({ accessibility_forward_element, accessibility_forward_other, 3, accessibility_forward_third,
						4 }),
				Variant(), Variant() },
		{ "accessibility_update_set_flag",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_flag(
							accessibility_forward_element, DisplayServerEnums::FLAG_READONLY, true);
					return Variant();
				},
				"update_set_flag",
				Array({ accessibility_forward_element, int64_t(DisplayServerEnums::FLAG_READONLY), true }), Variant(),
				Variant() },
		{ "accessibility_update_set_classname",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_classname(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_classname", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_placeholder",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_placeholder(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_placeholder", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_language",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_language(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_language", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_text_orientation",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_text_orientation(accessibility_forward_element, true);
					return Variant();
				},
				"update_set_text_orientation", Array({ accessibility_forward_element, true }), Variant(), Variant() },
		{ "accessibility_update_set_list_orientation",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_list_orientation(accessibility_forward_element, true);
					return Variant();
				},
				"update_set_list_orientation", Array({ accessibility_forward_element, true }), Variant(), Variant() },
		{ "accessibility_update_set_shortcut",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_shortcut(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_shortcut", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_url",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_url(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_url", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_role_description",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_role_description(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_role_description", Array({ accessibility_forward_element, "text" }), Variant(), Variant() },
		{ "accessibility_update_set_state_description",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_state_description(accessibility_forward_element, "text");
					return Variant();
				},
				"update_set_state_description", Array({ accessibility_forward_element, "text" }), Variant(),
				Variant() },
		{ "accessibility_update_set_color_value",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_color_value(
							accessibility_forward_element, accessibility_forward_color);
					return Variant();
				},
				"update_set_color_value", Array({ accessibility_forward_element, accessibility_forward_color }),
				Variant(), Variant() },
		{ "accessibility_update_set_background_color",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_background_color(
							accessibility_forward_element, accessibility_forward_color);
					return Variant();
				},
				"update_set_background_color", Array({ accessibility_forward_element, accessibility_forward_color }),
				Variant(), Variant() },
		{ "accessibility_update_set_foreground_color",
				[](DisplayServer *p_display) -> Variant {
					p_display->accessibility_update_set_foreground_color(
							accessibility_forward_element, accessibility_forward_color);
					return Variant();
				},
				"update_set_foreground_color", Array({ accessibility_forward_element, accessibility_forward_color }),
				Variant(), Variant() },
	};
}

class DisplayServerAccessibilityTest : public testing::Test {
protected:
	ScreenTestDisplayServer *display = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		display = memnew(ScreenTestDisplayServer);
	}
	void TearDown() override {
		memdelete(display);
		accessibility_forward_callable = Callable();
	}
};

TEST_F(DisplayServerAccessibilityTest, EveryForwardReachesItsOperationWithItsArguments) {
	RecordingAccessibilityServer *server = memnew(RecordingAccessibilityServer);
	const std::vector<AccessibilityForwardCase> cases = accessibility_forward_cases();
	ASSERT_EQ(cases.size(), 73u);
	for (const AccessibilityForwardCase &c : cases) {
		server->calls.clear();
		const Variant answer = c.call(display);
		ASSERT_EQ(server->calls.size(), 1u) << c.forward;
		EXPECT_EQ(server->calls[0].name, c.operation) << c.forward;
		EXPECT_EQ(server->calls[0].args, c.args) << c.forward;
		EXPECT_EQ(answer, c.answer) << c.forward;
	}
	memdelete(server);
}

TEST_F(DisplayServerAccessibilityTest, WithoutAServerEveryForwardIsSilentAndEmpty) {
	ASSERT_EQ(AccessibilityServer::get_singleton(), nullptr);
	const std::vector<AccessibilityForwardCase> cases = accessibility_forward_cases();
	ErrorCapture capture;
	for (const AccessibilityForwardCase &c : cases) {
		const Variant answer = c.call(display);
		EXPECT_EQ(answer.get_type(), c.neutral.get_type()) << c.forward;
		EXPECT_EQ(answer, c.neutral) << c.forward;
	}
	EXPECT_TRUE(capture.empty());
	EXPECT_FALSE(display->accessibility_create_element(0, DisplayServerEnums::ROLE_WINDOW).is_valid());
	EXPECT_FALSE(display->accessibility_has_element(accessibility_forward_element));
	EXPECT_EQ(display->accessibility_element_get_meta(accessibility_forward_element).get_type(), Variant::NIL);
}

TEST_F(DisplayServerAccessibilityTest, TheDecorationsReachTheServerWithOpaqueBlack) {
	RecordingAccessibilityServer *server = memnew(RecordingAccessibilityServer);
	display->accessibility_update_set_text_decorations(accessibility_forward_element, true, false, true);
	ASSERT_EQ(server->calls.size(), 1u);
	EXPECT_EQ(server->calls[0].name, "update_set_text_decorations");
	EXPECT_EQ(server->calls[0].args, Array({ accessibility_forward_element, true, false, true, Color(0, 0, 0, 1) }));
	memdelete(server);
	EXPECT_EQ(AccessibilityServer::get_singleton(), nullptr) << "the destructor clears the singleton";
	display->accessibility_update_set_text_decorations(accessibility_forward_element, true, false, true);
}

TEST_F(DisplayServerAccessibilityTest, ThePreferenceQuestionsHaveNoAnswerOnTheBase) {
	RecordingAccessibilityServer *server = memnew(RecordingAccessibilityServer);
	EXPECT_EQ(display->accessibility_should_increase_contrast(), -1);
	EXPECT_EQ(display->accessibility_should_reduce_animation(), -1);
	EXPECT_EQ(display->accessibility_should_reduce_transparency(), -1);
	EXPECT_EQ(display->accessibility_screen_reader_active(), -1);
	EXPECT_TRUE(server->calls.empty()) << "the display server answers them itself";
	memdelete(server);
}

} // namespace
