#include "servers/display/native_menu.h"

#include "core/object/class_db.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/method_bind_typed.h"
#include "servers/display/display_bound_enum_names.h"
#include "servers/display/texture_2d.h"

OV_BIND_ENUM(NativeMenu::Feature)
OV_BIND_ENUM(NativeMenu::SystemMenus)

#define NATIVE_MENU_UNSUPPORTED_ REPORT_WARNING("Global menus are not supported on this platform.")

NativeMenu::NativeMenu() {
	singleton = this;
}

NativeMenu::~NativeMenu() {
	// Whichever menu is current: destroying any native menu leaves none.
	singleton = nullptr;
}

bool NativeMenu::has_feature(Feature p_feature) const {
	return false;
}

bool NativeMenu::has_system_menu(SystemMenus p_menu_id) const {
	return false;
}

RID NativeMenu::get_system_menu(SystemMenus p_menu_id) const {
	NATIVE_MENU_UNSUPPORTED_;
	return RID();
}

String NativeMenu::get_system_menu_name(SystemMenus p_menu_id) const {
	switch (p_menu_id) {
		case MAIN_MENU_ID:
			return "Main menu";
		case APPLICATION_MENU_ID:
			return "Application menu";
		case WINDOW_MENU_ID:
			return "Window menu";
		case HELP_MENU_ID:
			return "Help menu";
		case DOCK_MENU_ID:
			return "Dock menu";
		default:
			return "Invalid";
	}
}

String NativeMenu::get_system_menu_text(SystemMenus p_menu_id) const {
	NATIVE_MENU_UNSUPPORTED_;
	return String();
}

void NativeMenu::set_system_menu_text(SystemMenus p_menu_id, const String &p_text) {
	NATIVE_MENU_UNSUPPORTED_;
}

RID NativeMenu::create_menu() {
	NATIVE_MENU_UNSUPPORTED_;
	return RID();
}

bool NativeMenu::has_menu(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

void NativeMenu::free_menu(const RID &p_rid) {
	NATIVE_MENU_UNSUPPORTED_;
}

Vector2 NativeMenu::get_size(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Vector2();
}

void NativeMenu::popup(const RID &p_rid, const Vector2i &p_position) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_interface_direction(const RID &p_rid, bool p_is_rtl) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_popup_open_callback(const RID &p_rid, const Callable &p_callback) {
	NATIVE_MENU_UNSUPPORTED_;
}

Callable NativeMenu::get_popup_open_callback(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Callable();
}

void NativeMenu::set_popup_close_callback(const RID &p_rid, const Callable &p_callback) {
	NATIVE_MENU_UNSUPPORTED_;
}

Callable NativeMenu::get_popup_close_callback(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Callable();
}

void NativeMenu::set_minimum_width(const RID &p_rid, float p_width) {
	NATIVE_MENU_UNSUPPORTED_;
}

float NativeMenu::get_minimum_width(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return 0.0f;
}

bool NativeMenu::is_opened(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

int32_t NativeMenu::add_submenu_item(const RID &p_rid, const String &p_label, const RID &p_submenu_rid,
		const Variant &p_tag, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_item(const RID &p_rid, const String &p_label, const Callable &p_callback,
		const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_check_item(const RID &p_rid, const String &p_label, const Callable &p_callback,
		const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_icon_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_icon_check_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_radio_check_item(const RID &p_rid, const String &p_label, const Callable &p_callback,
		const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_icon_radio_check_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_multistate_item(const RID &p_rid, const String &p_label, int32_t p_max_states,
		int32_t p_default_state, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::add_separator(const RID &p_rid, int32_t p_index) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::find_item_index_with_text(const RID &p_rid, const String &p_text) const {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::find_item_index_with_tag(const RID &p_rid, const Variant &p_tag) const {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::find_item_index_with_submenu(const RID &p_rid, const RID &p_submenu_rid) const {
	// Through the virtual operations, so that a back end's answers count.
	if (!has_menu(p_rid) || !has_menu(p_submenu_rid)) {
		return -1;
	}
	const int32_t count = get_item_count(p_rid);
	for (int32_t i = 0; i < count; i++) {
		if (get_item_submenu(p_rid, i) == p_submenu_rid) {
			return i;
		}
	}
	return -1;
}

bool NativeMenu::is_item_checked(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

bool NativeMenu::is_item_checkable(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

bool NativeMenu::is_item_radio_checkable(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

Callable NativeMenu::get_item_callback(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Callable();
}

Callable NativeMenu::get_item_key_callback(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Callable();
}

Variant NativeMenu::get_item_tag(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Variant();
}

String NativeMenu::get_item_text(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return String();
}

RID NativeMenu::get_item_submenu(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return RID();
}

Key NativeMenu::get_item_accelerator(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return KEY_NONE;
}

bool NativeMenu::is_item_disabled(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

bool NativeMenu::is_item_hidden(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

String NativeMenu::get_item_tooltip(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return String();
}

int32_t NativeMenu::get_item_state(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::get_item_max_states(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

Ref<Texture2D> NativeMenu::get_item_icon(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return Ref<Texture2D>();
}

int32_t NativeMenu::get_item_indentation_level(const RID &p_rid, int32_t p_idx) const {
	NATIVE_MENU_UNSUPPORTED_;
	return 0;
}

void NativeMenu::set_item_checked(const RID &p_rid, int32_t p_idx, bool p_checked) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_checkable(const RID &p_rid, int32_t p_idx, bool p_checkable) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_radio_checkable(const RID &p_rid, int32_t p_idx, bool p_checkable) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_callback(const RID &p_rid, int32_t p_idx, const Callable &p_callback) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_key_callback(const RID &p_rid, int32_t p_idx, const Callable &p_key_callback) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_hover_callbacks(const RID &p_rid, int32_t p_idx, const Callable &p_callback) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_tag(const RID &p_rid, int32_t p_idx, const Variant &p_tag) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_text(const RID &p_rid, int32_t p_idx, const String &p_text) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_submenu(const RID &p_rid, int32_t p_idx, const RID &p_submenu_rid) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_accelerator(const RID &p_rid, int32_t p_idx, Key p_keycode) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_disabled(const RID &p_rid, int32_t p_idx, bool p_disabled) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_hidden(const RID &p_rid, int32_t p_idx, bool p_hidden) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_tooltip(const RID &p_rid, int32_t p_idx, const String &p_tooltip) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_state(const RID &p_rid, int32_t p_idx, int32_t p_state) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_max_states(const RID &p_rid, int32_t p_idx, int32_t p_max_states) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_icon(const RID &p_rid, int32_t p_idx, const Ref<Texture2D> &p_icon) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::set_item_indentation_level(const RID &p_rid, int32_t p_idx, int32_t p_level) {
	NATIVE_MENU_UNSUPPORTED_;
}

int32_t NativeMenu::set_item_index(const RID &p_rid, int32_t p_idx, int32_t p_target_idx) {
	NATIVE_MENU_UNSUPPORTED_;
	return -1;
}

int32_t NativeMenu::get_item_count(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return 0;
}

bool NativeMenu::is_system_menu(const RID &p_rid) const {
	NATIVE_MENU_UNSUPPORTED_;
	return false;
}

void NativeMenu::remove_item(const RID &p_rid, int32_t p_idx) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::clear(const RID &p_rid) {
	NATIVE_MENU_UNSUPPORTED_;
}

void NativeMenu::_bind_methods() {
	// Defaults are stored as Variants: empty callables, the null Variant and 64-bit integers.
	const Callable no_callback;
	const Variant no_tag;
	const int64_t no_key = KEY_NONE;
	const int64_t at_end = -1;

	ClassDB::bind_method("has_feature", &NativeMenu::has_feature);
	ClassDB::bind_method("has_system_menu", &NativeMenu::has_system_menu);
	ClassDB::bind_method("get_system_menu", &NativeMenu::get_system_menu);
	ClassDB::bind_method("get_system_menu_name", &NativeMenu::get_system_menu_name);
	ClassDB::bind_method("get_system_menu_text", &NativeMenu::get_system_menu_text);
	ClassDB::bind_method("set_system_menu_text", &NativeMenu::set_system_menu_text);
	ClassDB::bind_method("create_menu", &NativeMenu::create_menu);
	ClassDB::bind_method("has_menu", &NativeMenu::has_menu);
	ClassDB::bind_method("free_menu", &NativeMenu::free_menu);
	ClassDB::bind_method("get_size", &NativeMenu::get_size);
	ClassDB::bind_method("popup", &NativeMenu::popup);
	ClassDB::bind_method("set_interface_direction", &NativeMenu::set_interface_direction);
	ClassDB::bind_method("set_popup_open_callback", &NativeMenu::set_popup_open_callback);
	ClassDB::bind_method("get_popup_open_callback", &NativeMenu::get_popup_open_callback);
	ClassDB::bind_method("set_popup_close_callback", &NativeMenu::set_popup_close_callback);
	ClassDB::bind_method("get_popup_close_callback", &NativeMenu::get_popup_close_callback);
	ClassDB::bind_method("set_minimum_width", &NativeMenu::set_minimum_width);
	ClassDB::bind_method("get_minimum_width", &NativeMenu::get_minimum_width);
	ClassDB::bind_method("is_opened", &NativeMenu::is_opened);
	ClassDB::bind_method("add_submenu_item", &NativeMenu::add_submenu_item, no_tag, at_end);
	ClassDB::bind_method("add_item", &NativeMenu::add_item, no_callback, no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("add_check_item", &NativeMenu::add_check_item, no_callback, no_callback, no_tag, no_key,
			at_end);
	ClassDB::bind_method("add_icon_item", &NativeMenu::add_icon_item, no_callback, no_callback, no_tag, no_key,
			at_end);
	ClassDB::bind_method("add_icon_check_item", &NativeMenu::add_icon_check_item, no_callback, no_callback, no_tag,
			no_key, at_end);
	ClassDB::bind_method("add_radio_check_item", &NativeMenu::add_radio_check_item, no_callback, no_callback, no_tag,
			no_key, at_end);
	ClassDB::bind_method("add_icon_radio_check_item", &NativeMenu::add_icon_radio_check_item, no_callback,
			no_callback, no_tag, no_key, at_end);
	ClassDB::bind_method("add_multistate_item", &NativeMenu::add_multistate_item, no_callback, no_callback, no_tag,
			no_key, at_end);
	ClassDB::bind_method("add_separator", &NativeMenu::add_separator, at_end);
	ClassDB::bind_method("find_item_index_with_text", &NativeMenu::find_item_index_with_text);
	ClassDB::bind_method("find_item_index_with_tag", &NativeMenu::find_item_index_with_tag);
	ClassDB::bind_method("find_item_index_with_submenu", &NativeMenu::find_item_index_with_submenu);
	ClassDB::bind_method("is_item_checked", &NativeMenu::is_item_checked);
	ClassDB::bind_method("is_item_checkable", &NativeMenu::is_item_checkable);
	ClassDB::bind_method("is_item_radio_checkable", &NativeMenu::is_item_radio_checkable);
	ClassDB::bind_method("get_item_callback", &NativeMenu::get_item_callback);
	ClassDB::bind_method("get_item_key_callback", &NativeMenu::get_item_key_callback);
	ClassDB::bind_method("get_item_tag", &NativeMenu::get_item_tag);
	ClassDB::bind_method("get_item_text", &NativeMenu::get_item_text);
	ClassDB::bind_method("get_item_submenu", &NativeMenu::get_item_submenu);
	ClassDB::bind_method("get_item_accelerator", &NativeMenu::get_item_accelerator);
	ClassDB::bind_method("is_item_disabled", &NativeMenu::is_item_disabled);
	ClassDB::bind_method("is_item_hidden", &NativeMenu::is_item_hidden);
	ClassDB::bind_method("get_item_tooltip", &NativeMenu::get_item_tooltip);
	ClassDB::bind_method("get_item_state", &NativeMenu::get_item_state);
	ClassDB::bind_method("get_item_max_states", &NativeMenu::get_item_max_states);
	ClassDB::bind_method("get_item_icon", &NativeMenu::get_item_icon);
	ClassDB::bind_method("get_item_indentation_level", &NativeMenu::get_item_indentation_level);
	ClassDB::bind_method("set_item_checked", &NativeMenu::set_item_checked);
	ClassDB::bind_method("set_item_checkable", &NativeMenu::set_item_checkable);
	ClassDB::bind_method("set_item_radio_checkable", &NativeMenu::set_item_radio_checkable);
	ClassDB::bind_method("set_item_callback", &NativeMenu::set_item_callback);
	ClassDB::bind_method("set_item_hover_callbacks", &NativeMenu::set_item_hover_callbacks);
	ClassDB::bind_method("set_item_key_callback", &NativeMenu::set_item_key_callback);
	ClassDB::bind_method("set_item_tag", &NativeMenu::set_item_tag);
	ClassDB::bind_method("set_item_text", &NativeMenu::set_item_text);
	ClassDB::bind_method("set_item_submenu", &NativeMenu::set_item_submenu);
	ClassDB::bind_method("set_item_accelerator", &NativeMenu::set_item_accelerator);
	ClassDB::bind_method("set_item_disabled", &NativeMenu::set_item_disabled);
	ClassDB::bind_method("set_item_hidden", &NativeMenu::set_item_hidden);
	ClassDB::bind_method("set_item_tooltip", &NativeMenu::set_item_tooltip);
	ClassDB::bind_method("set_item_state", &NativeMenu::set_item_state);
	ClassDB::bind_method("set_item_max_states", &NativeMenu::set_item_max_states);
	ClassDB::bind_method("set_item_icon", &NativeMenu::set_item_icon);
	ClassDB::bind_method("set_item_indentation_level", &NativeMenu::set_item_indentation_level);
	ClassDB::bind_method("set_item_index", &NativeMenu::set_item_index);
	ClassDB::bind_method("get_item_count", &NativeMenu::get_item_count);
	ClassDB::bind_method("is_system_menu", &NativeMenu::is_system_menu);
	ClassDB::bind_method("remove_item", &NativeMenu::remove_item);
	ClassDB::bind_method("clear", &NativeMenu::clear);

	const StringName name = get_class_static();
	const StringName feature = "Feature";
	ClassDB::bind_integer_constant(name, feature, "FEATURE_GLOBAL_MENU", FEATURE_GLOBAL_MENU);
	ClassDB::bind_integer_constant(name, feature, "FEATURE_POPUP_MENU", FEATURE_POPUP_MENU);
	ClassDB::bind_integer_constant(name, feature, "FEATURE_OPEN_CLOSE_CALLBACK", FEATURE_OPEN_CLOSE_CALLBACK);
	ClassDB::bind_integer_constant(name, feature, "FEATURE_HOVER_CALLBACK", FEATURE_HOVER_CALLBACK);
	ClassDB::bind_integer_constant(name, feature, "FEATURE_KEY_CALLBACK", FEATURE_KEY_CALLBACK);
	const StringName system_menus = "SystemMenus";
	ClassDB::bind_integer_constant(name, system_menus, "INVALID_MENU_ID", INVALID_MENU_ID);
	ClassDB::bind_integer_constant(name, system_menus, "MAIN_MENU_ID", MAIN_MENU_ID);
	ClassDB::bind_integer_constant(name, system_menus, "APPLICATION_MENU_ID", APPLICATION_MENU_ID);
	ClassDB::bind_integer_constant(name, system_menus, "WINDOW_MENU_ID", WINDOW_MENU_ID);
	ClassDB::bind_integer_constant(name, system_menus, "HELP_MENU_ID", HELP_MENU_ID);
	ClassDB::bind_integer_constant(name, system_menus, "DOCK_MENU_ID", DOCK_MENU_ID);
}
