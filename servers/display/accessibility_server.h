#pragma once

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/object/object.h"
#include "core/reporting/error_list.h"
#include "core/templates/rid.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "servers/display/display_server_enums.h"

#include <cstdint>

// The engine's interface to a screen-reader bridge. For every window the engine keeps a tree of
// accessibility elements, addressed by RID, which the user-interface nodes create and describe (role,
// name, value, bounds, relations, actions, states) while the server is active. Exactly one server
// exists while the engine runs; start-up picks it by name from the registry of create functions, and
// everything else reaches it through get_singleton. The only server built in is the no-op
// "dummy", so the interface is complete for a real bridge to be registered beside it.
//
// The enumerations carry the values of their namesakes in DisplayServerEnums; they are types of this
// class of their own so that scripts see them as this class's enumerations.
class AccessibilityServer : public Object {
	OVCLASS(AccessibilityServer, Object);

	static inline AccessibilityServer *singleton = nullptr;

public:
	// Creates a server, or returns null; sets r_error either way.
	typedef AccessibilityServer *(*CreateFunction)(Error &r_error);

private:
	// One server of the registry; the name is a static string, kept by pointer.
	struct AccessibilityServerCreate {
		const char *name = nullptr;
		CreateFunction create_function = nullptr;
	};
	static AccessibilityServerCreate server_create_functions[];
	static int32_t server_create_count;

protected:
	static void _bind_methods();

public:
	enum AccessibilityRole : int32_t {
		ROLE_UNKNOWN = DisplayServerEnums::ROLE_UNKNOWN,
		ROLE_DEFAULT_BUTTON = DisplayServerEnums::ROLE_DEFAULT_BUTTON,
		ROLE_AUDIO = DisplayServerEnums::ROLE_AUDIO,
		ROLE_VIDEO = DisplayServerEnums::ROLE_VIDEO,
		ROLE_STATIC_TEXT = DisplayServerEnums::ROLE_STATIC_TEXT,
		ROLE_CONTAINER = DisplayServerEnums::ROLE_CONTAINER,
		ROLE_PANEL = DisplayServerEnums::ROLE_PANEL,
		ROLE_BUTTON = DisplayServerEnums::ROLE_BUTTON,
		ROLE_LINK = DisplayServerEnums::ROLE_LINK,
		ROLE_CHECK_BOX = DisplayServerEnums::ROLE_CHECK_BOX,
		ROLE_RADIO_BUTTON = DisplayServerEnums::ROLE_RADIO_BUTTON,
		ROLE_CHECK_BUTTON = DisplayServerEnums::ROLE_CHECK_BUTTON,
		ROLE_SCROLL_BAR = DisplayServerEnums::ROLE_SCROLL_BAR,
		ROLE_SCROLL_VIEW = DisplayServerEnums::ROLE_SCROLL_VIEW,
		ROLE_SPLITTER = DisplayServerEnums::ROLE_SPLITTER,
		ROLE_SLIDER = DisplayServerEnums::ROLE_SLIDER,
		ROLE_SPIN_BUTTON = DisplayServerEnums::ROLE_SPIN_BUTTON,
		ROLE_PROGRESS_INDICATOR = DisplayServerEnums::ROLE_PROGRESS_INDICATOR,
		ROLE_TEXT_FIELD = DisplayServerEnums::ROLE_TEXT_FIELD,
		ROLE_MULTILINE_TEXT_FIELD = DisplayServerEnums::ROLE_MULTILINE_TEXT_FIELD,
		ROLE_COLOR_PICKER = DisplayServerEnums::ROLE_COLOR_PICKER,
		ROLE_TABLE = DisplayServerEnums::ROLE_TABLE,
		ROLE_CELL = DisplayServerEnums::ROLE_CELL,
		ROLE_ROW = DisplayServerEnums::ROLE_ROW,
		ROLE_ROW_GROUP = DisplayServerEnums::ROLE_ROW_GROUP,
		ROLE_ROW_HEADER = DisplayServerEnums::ROLE_ROW_HEADER,
		ROLE_COLUMN_HEADER = DisplayServerEnums::ROLE_COLUMN_HEADER,
		ROLE_TREE = DisplayServerEnums::ROLE_TREE,
		ROLE_TREE_ITEM = DisplayServerEnums::ROLE_TREE_ITEM,
		ROLE_LIST = DisplayServerEnums::ROLE_LIST,
		ROLE_LIST_ITEM = DisplayServerEnums::ROLE_LIST_ITEM,
		ROLE_LIST_BOX = DisplayServerEnums::ROLE_LIST_BOX,
		ROLE_LIST_BOX_OPTION = DisplayServerEnums::ROLE_LIST_BOX_OPTION,
		ROLE_TAB_BAR = DisplayServerEnums::ROLE_TAB_BAR,
		ROLE_TAB = DisplayServerEnums::ROLE_TAB,
		ROLE_TAB_PANEL = DisplayServerEnums::ROLE_TAB_PANEL,
		ROLE_MENU_BAR = DisplayServerEnums::ROLE_MENU_BAR,
		ROLE_MENU = DisplayServerEnums::ROLE_MENU,
		ROLE_MENU_ITEM = DisplayServerEnums::ROLE_MENU_ITEM,
		ROLE_MENU_ITEM_CHECK_BOX = DisplayServerEnums::ROLE_MENU_ITEM_CHECK_BOX,
		ROLE_MENU_ITEM_RADIO = DisplayServerEnums::ROLE_MENU_ITEM_RADIO,
		ROLE_IMAGE = DisplayServerEnums::ROLE_IMAGE,
		ROLE_WINDOW = DisplayServerEnums::ROLE_WINDOW,
		ROLE_TITLE_BAR = DisplayServerEnums::ROLE_TITLE_BAR,
		ROLE_DIALOG = DisplayServerEnums::ROLE_DIALOG,
		ROLE_TOOLTIP = DisplayServerEnums::ROLE_TOOLTIP,
		ROLE_REGION = DisplayServerEnums::ROLE_REGION,
		ROLE_TEXT_RUN = DisplayServerEnums::ROLE_TEXT_RUN,
	};

	enum AccessibilityPopupType : int32_t {
		POPUP_MENU = DisplayServerEnums::POPUP_MENU,
		POPUP_LIST = DisplayServerEnums::POPUP_LIST,
		POPUP_TREE = DisplayServerEnums::POPUP_TREE,
		POPUP_DIALOG = DisplayServerEnums::POPUP_DIALOG,
	};

	enum AccessibilityFlags : int32_t {
		FLAG_HIDDEN = DisplayServerEnums::FLAG_HIDDEN,
		FLAG_MULTISELECTABLE = DisplayServerEnums::FLAG_MULTISELECTABLE,
		FLAG_REQUIRED = DisplayServerEnums::FLAG_REQUIRED,
		FLAG_VISITED = DisplayServerEnums::FLAG_VISITED,
		FLAG_BUSY = DisplayServerEnums::FLAG_BUSY,
		FLAG_MODAL = DisplayServerEnums::FLAG_MODAL,
		FLAG_TOUCH_PASSTHROUGH = DisplayServerEnums::FLAG_TOUCH_PASSTHROUGH,
		FLAG_READONLY = DisplayServerEnums::FLAG_READONLY,
		FLAG_DISABLED = DisplayServerEnums::FLAG_DISABLED,
		FLAG_CLIPS_CHILDREN = DisplayServerEnums::FLAG_CLIPS_CHILDREN,
	};

	enum AccessibilityAction : int32_t {
		ACTION_CLICK = DisplayServerEnums::ACTION_CLICK,
		ACTION_FOCUS = DisplayServerEnums::ACTION_FOCUS,
		ACTION_BLUR = DisplayServerEnums::ACTION_BLUR,
		ACTION_COLLAPSE = DisplayServerEnums::ACTION_COLLAPSE,
		ACTION_EXPAND = DisplayServerEnums::ACTION_EXPAND,
		ACTION_DECREMENT = DisplayServerEnums::ACTION_DECREMENT,
		ACTION_INCREMENT = DisplayServerEnums::ACTION_INCREMENT,
		ACTION_HIDE_TOOLTIP = DisplayServerEnums::ACTION_HIDE_TOOLTIP,
		ACTION_SHOW_TOOLTIP = DisplayServerEnums::ACTION_SHOW_TOOLTIP,
		ACTION_SET_TEXT_SELECTION = DisplayServerEnums::ACTION_SET_TEXT_SELECTION,
		ACTION_REPLACE_SELECTED_TEXT = DisplayServerEnums::ACTION_REPLACE_SELECTED_TEXT,
		ACTION_SCROLL_BACKWARD = DisplayServerEnums::ACTION_SCROLL_BACKWARD,
		ACTION_SCROLL_DOWN = DisplayServerEnums::ACTION_SCROLL_DOWN,
		ACTION_SCROLL_FORWARD = DisplayServerEnums::ACTION_SCROLL_FORWARD,
		ACTION_SCROLL_LEFT = DisplayServerEnums::ACTION_SCROLL_LEFT,
		ACTION_SCROLL_RIGHT = DisplayServerEnums::ACTION_SCROLL_RIGHT,
		ACTION_SCROLL_UP = DisplayServerEnums::ACTION_SCROLL_UP,
		ACTION_SCROLL_INTO_VIEW = DisplayServerEnums::ACTION_SCROLL_INTO_VIEW,
		ACTION_SCROLL_TO_POINT = DisplayServerEnums::ACTION_SCROLL_TO_POINT,
		ACTION_SET_SCROLL_OFFSET = DisplayServerEnums::ACTION_SET_SCROLL_OFFSET,
		ACTION_SET_VALUE = DisplayServerEnums::ACTION_SET_VALUE,
		ACTION_SHOW_CONTEXT_MENU = DisplayServerEnums::ACTION_SHOW_CONTEXT_MENU,
		ACTION_CUSTOM = DisplayServerEnums::ACTION_CUSTOM,
	};

	enum AccessibilityLiveMode : int32_t {
		LIVE_OFF = DisplayServerEnums::LIVE_OFF,
		LIVE_POLITE = DisplayServerEnums::LIVE_POLITE,
		LIVE_ASSERTIVE = DisplayServerEnums::LIVE_ASSERTIVE,
	};

	enum AccessibilityScrollUnit : int32_t {
		SCROLL_UNIT_ITEM = DisplayServerEnums::SCROLL_UNIT_ITEM,
		SCROLL_UNIT_PAGE = DisplayServerEnums::SCROLL_UNIT_PAGE,
	};

	enum AccessibilityScrollHint : int32_t {
		SCROLL_HINT_TOP_LEFT = DisplayServerEnums::SCROLL_HINT_TOP_LEFT,
		SCROLL_HINT_BOTTOM_RIGHT = DisplayServerEnums::SCROLL_HINT_BOTTOM_RIGHT,
		SCROLL_HINT_TOP_EDGE = DisplayServerEnums::SCROLL_HINT_TOP_EDGE,
		SCROLL_HINT_BOTTOM_EDGE = DisplayServerEnums::SCROLL_HINT_BOTTOM_EDGE,
		SCROLL_HINT_LEFT_EDGE = DisplayServerEnums::SCROLL_HINT_LEFT_EDGE,
		SCROLL_HINT_RIGHT_EDGE = DisplayServerEnums::SCROLL_HINT_RIGHT_EDGE,
	};

	// The capacity of the registry, the "dummy" entry included.
	static constexpr int32_t MAX_SERVERS = 64;

	// Null while no accessibility server exists.
	static AccessibilityServer *get_singleton() { return singleton; }

	// Whether a screen-reader bridge is behind this server; the base answers false.
	virtual bool is_supported() const;

	// Native windows, as the display server creates and destroys them. False: no adapter for the window.
	virtual bool window_create(DisplayServerEnums::WindowID p_window_id, void *p_handle) = 0;
	virtual void window_destroy(DisplayServerEnums::WindowID p_window_id) = 0;

	// Elements: each window has a root, and the nodes hang their elements below it.
	virtual RID create_element(DisplayServerEnums::WindowID p_window_id, AccessibilityRole p_role) = 0;
	virtual RID create_sub_element(const RID &p_parent_rid, AccessibilityRole p_role, int32_t p_insert_pos = -1) = 0;
	virtual RID create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text, float p_min_height,
			int32_t p_insert_pos = -1, bool p_is_last_line = false) = 0;
	virtual bool has_element(const RID &p_id) const = 0;
	virtual void free_element(const RID &p_id) = 0;
	virtual void element_set_meta(const RID &p_id, const Variant &p_meta) = 0;
	virtual Variant element_get_meta(const RID &p_id) const = 0;

	// Runs the callable, which rebuilds the elements, only while a screen reader listens.
	virtual void update_if_active(const Callable &p_callable) = 0;

	// Windows: roots, focus, rectangles and the handlers the scene's windows install.
	virtual RID get_window_root(DisplayServerEnums::WindowID p_window_id) const = 0;
	virtual void update_set_focus(const RID &p_id) = 0;
	virtual void set_window_rect(
			DisplayServerEnums::WindowID p_window_id, const Rect2 &p_rect_out, const Rect2 &p_rect_in) = 0;
	virtual void set_window_focused(DisplayServerEnums::WindowID p_window_id, bool p_focused) = 0;
	virtual void set_window_callbacks(DisplayServerEnums::WindowID p_window_id, const Callable &p_activate_callable,
			const Callable &p_deactivate_callable) = 0;
	virtual void window_activation_completed(DisplayServerEnums::WindowID p_window_id) = 0;
	virtual void window_deactivation_completed(DisplayServerEnums::WindowID p_window_id) = 0;

	// Updates of one element, made between creating it and the next update pass.
	virtual void update_set_role(const RID &p_id, AccessibilityRole p_role) = 0;
	virtual void update_set_name(const RID &p_id, const String &p_name) = 0;
	virtual void update_set_braille_label(const RID &p_id, const String &p_braille_label) = 0;
	virtual void update_set_braille_role_description(const RID &p_id, const String &p_description) = 0;
	virtual void update_set_extra_info(const RID &p_id, const String &p_extra_info) = 0;
	virtual void update_set_description(const RID &p_id, const String &p_description) = 0;
	virtual void update_set_value(const RID &p_id, const String &p_value) = 0;
	virtual void update_set_tooltip(const RID &p_id, const String &p_tooltip) = 0;
	virtual void update_set_bounds(const RID &p_id, const Rect2 &p_rect) = 0;
	virtual void update_set_transform(const RID &p_id, const Transform2D &p_transform) = 0;
	virtual void update_add_child(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_controls(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_details(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_described_by(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_flow_to(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_labeled_by(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_radio_group(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_active_descendant(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_next_on_line(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_previous_on_line(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_member_of(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_in_page_link_target(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_error_message(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_live(const RID &p_id, AccessibilityLiveMode p_live) = 0;
	virtual void update_add_action(const RID &p_id, AccessibilityAction p_action, const Callable &p_callable) = 0;
	virtual void update_add_custom_action(const RID &p_id, int32_t p_action_id, const String &p_action_description) = 0;
	virtual void update_set_table_row_count(const RID &p_id, int32_t p_row_count) = 0;
	virtual void update_set_table_column_count(const RID &p_id, int32_t p_column_count) = 0;
	virtual void update_set_table_row_index(const RID &p_id, int32_t p_row_index) = 0;
	virtual void update_set_table_column_index(const RID &p_id, int32_t p_column_index) = 0;
	virtual void update_set_table_cell_position(const RID &p_id, int32_t p_row, int32_t p_column) = 0;
	virtual void update_set_table_cell_span(const RID &p_id, int32_t p_row, int32_t p_column) = 0;
	virtual void update_set_list_item_count(const RID &p_id, int32_t p_count) = 0;
	virtual void update_set_list_item_index(const RID &p_id, int32_t p_index) = 0;
	virtual void update_set_list_item_level(const RID &p_id, int32_t p_level) = 0;
	virtual void update_set_list_item_selected(const RID &p_id, bool p_selected) = 0;
	virtual void update_set_list_item_expanded(const RID &p_id, bool p_expanded) = 0;
	virtual void update_set_popup_type(const RID &p_id, AccessibilityPopupType p_popup) = 0;
	virtual void update_set_checked(const RID &p_id, bool p_checked) = 0;
	virtual void update_set_num_value(const RID &p_id, double p_position) = 0;
	virtual void update_set_num_range(const RID &p_id, double p_min, double p_max) = 0;
	virtual void update_set_num_step(const RID &p_id, double p_step) = 0;
	virtual void update_set_num_jump(const RID &p_id, double p_jump) = 0;
	virtual void update_set_scroll_x(const RID &p_id, double p_position) = 0;
	virtual void update_set_scroll_x_range(const RID &p_id, double p_min, double p_max) = 0;
	virtual void update_set_scroll_y(const RID &p_id, double p_position) = 0;
	virtual void update_set_scroll_y_range(const RID &p_id, double p_min, double p_max) = 0;
	virtual void update_set_text_decorations(const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline,
			const Color &p_color = Color(0, 0, 0, 1)) = 0;
	virtual void update_set_text_align(const RID &p_id, HorizontalAlignment p_align) = 0;
	virtual void update_set_text_selection(const RID &p_id, const RID &p_text_start_id, int32_t p_start_char,
			const RID &p_text_end_id, int32_t p_end_char) = 0;
	virtual void update_set_flag(const RID &p_id, AccessibilityFlags p_flag, bool p_value) = 0;
	virtual void update_set_classname(const RID &p_id, const String &p_classname) = 0;
	virtual void update_set_placeholder(const RID &p_id, const String &p_placeholder) = 0;
	virtual void update_set_language(const RID &p_id, const String &p_language) = 0;
	virtual void update_set_text_orientation(const RID &p_id, bool p_vertical) = 0;
	virtual void update_set_list_orientation(const RID &p_id, bool p_vertical) = 0;
	virtual void update_set_shortcut(const RID &p_id, const String &p_shortcut) = 0;
	virtual void update_set_url(const RID &p_id, const String &p_url) = 0;
	virtual void update_set_role_description(const RID &p_id, const String &p_role_description) = 0;
	virtual void update_set_state_description(const RID &p_id, const String &p_state_description) = 0;
	virtual void update_set_color_value(const RID &p_id, const Color &p_color) = 0;
	virtual void update_set_background_color(const RID &p_id, const Color &p_color) = 0;
	virtual void update_set_foreground_color(const RID &p_id, const Color &p_color) = 0;

	// The registry. "dummy" is preset and always stays the last entry; a full table refuses more.
	static void register_create_function(const char *p_name, CreateFunction p_function);
	static int32_t get_create_function_count();
	// Null after an index error.
	static const char *get_create_function_name(int32_t p_index);
	// Null after an index error, with r_error untouched.
	static AccessibilityServer *create(int32_t p_index, Error &r_error);

	AccessibilityServer();
	~AccessibilityServer() override;
};
