// Global menus by root name: each operation turns the name into a native menu of the NativeMenu
// singleton and forwards to the operation of the same role.

#include "servers/display/display_server.h"

#include "servers/display/native_menu.h"
#include "servers/display/texture_2d.h"

RID DisplayServer::get_menu_rid_from_root(NativeMenu *p_nmenu, const String &p_menu_root) const {
	if (p_menu_root == "_main") {
		return p_nmenu->get_system_menu(NativeMenu::MAIN_MENU_ID);
	}
	if (p_menu_root == "_apple") {
		return p_nmenu->get_system_menu(NativeMenu::APPLICATION_MENU_ID);
	}
	if (p_menu_root == "_dock") {
		return p_nmenu->get_system_menu(NativeMenu::DOCK_MENU_ID);
	}
	if (p_menu_root == "_help") {
		return p_nmenu->get_system_menu(NativeMenu::HELP_MENU_ID);
	}
	if (p_menu_root == "_window") {
		return p_nmenu->get_system_menu(NativeMenu::WINDOW_MENU_ID);
	}
	if (const RID *known = menu_names.getptr(p_menu_root)) {
		return *known;
	}
	const RID rid = p_nmenu->create_menu();
	menu_names.insert(p_menu_root, rid);
	return rid;
}

void DisplayServer::global_menu_set_popup_callbacks(const String &p_menu_root, const Callable &p_open_callback,
		const Callable &p_close_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_popup_open_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_open_callback);
	nmenu->set_popup_close_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_close_callback);
}

int32_t DisplayServer::global_menu_add_submenu_item(const String &p_menu_root, const String &p_label,
		const String &p_submenu, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	const RID rid = get_menu_rid_from_root(nmenu, p_menu_root);
	const RID submenu_rid = get_menu_rid_from_root(nmenu, p_submenu);
	return nmenu->add_submenu_item(rid, p_label, submenu_rid, Variant(), p_index);
}

int32_t DisplayServer::global_menu_add_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_item(get_menu_rid_from_root(nmenu, p_menu_root), p_label, p_callback, p_key_callback, p_tag,
			p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_check_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_check_item(get_menu_rid_from_root(nmenu, p_menu_root), p_label, p_callback, p_key_callback,
			p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_item(get_menu_rid_from_root(nmenu, p_menu_root), p_icon, p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_check_item(get_menu_rid_from_root(nmenu, p_menu_root), p_icon, p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_radio_check_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_radio_check_item(get_menu_rid_from_root(nmenu, p_menu_root), p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_radio_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_radio_check_item(get_menu_rid_from_root(nmenu, p_menu_root), p_icon, p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_multistate_item(const String &p_menu_root, const String &p_label,
		int32_t p_max_states, int32_t p_default_state, const Callable &p_callback, const Callable &p_key_callback,
		const Variant &p_tag, Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_multistate_item(get_menu_rid_from_root(nmenu, p_menu_root), p_label, p_max_states,
			p_default_state, p_callback, p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_separator(const String &p_menu_root, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->add_separator(get_menu_rid_from_root(nmenu, p_menu_root), p_index);
}

int32_t DisplayServer::global_menu_get_item_index_from_text(const String &p_menu_root, const String &p_text) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->find_item_index_with_text(get_menu_rid_from_root(nmenu, p_menu_root), p_text);
}

int32_t DisplayServer::global_menu_get_item_index_from_tag(const String &p_menu_root, const Variant &p_tag) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->find_item_index_with_tag(get_menu_rid_from_root(nmenu, p_menu_root), p_tag);
}

bool DisplayServer::global_menu_is_item_checked(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_checked(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_checkable(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_checkable(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_radio_checkable(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_radio_checkable(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

Callable DisplayServer::global_menu_get_item_callback(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, Callable());
	return nmenu->get_item_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

Callable DisplayServer::global_menu_get_item_key_callback(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, Callable());
	return nmenu->get_item_key_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

Variant DisplayServer::global_menu_get_item_tag(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, Variant());
	return nmenu->get_item_tag(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

String DisplayServer::global_menu_get_item_text(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, String());
	return nmenu->get_item_text(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

String DisplayServer::global_menu_get_item_submenu(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, String());
	const RID rid = get_menu_rid_from_root(nmenu, p_menu_root);
	const RID submenu_rid = nmenu->get_item_submenu(rid, p_idx);
	// System submenus are not reported by their reserved names.
	if (nmenu->is_system_menu(submenu_rid)) {
		return String();
	}
	for (const KeyValue<String, RID> &entry : menu_names) {
		if (entry.value == submenu_rid) {
			return entry.key;
		}
	}
	return String();
}

Key DisplayServer::global_menu_get_item_accelerator(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, KEY_NONE);
	return nmenu->get_item_accelerator(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_disabled(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_disabled(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_hidden(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_hidden(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

String DisplayServer::global_menu_get_item_tooltip(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, String());
	return nmenu->get_item_tooltip(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_state(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->get_item_state(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_max_states(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, -1);
	return nmenu->get_item_max_states(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

Ref<Texture2D> DisplayServer::global_menu_get_item_icon(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, Ref<Texture2D>());
	return nmenu->get_item_icon(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_indentation_level(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, 0);
	return nmenu->get_item_indentation_level(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

void DisplayServer::global_menu_set_item_checked(const String &p_menu_root, int32_t p_idx, bool p_checked) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_checked(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_checked);
}

void DisplayServer::global_menu_set_item_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_checkable(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_checkable);
}

void DisplayServer::global_menu_set_item_radio_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_radio_checkable(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_checkable);
}

void DisplayServer::global_menu_set_item_callback(const String &p_menu_root, int32_t p_idx,
		const Callable &p_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_callback);
}

void DisplayServer::global_menu_set_item_key_callback(const String &p_menu_root, int32_t p_idx,
		const Callable &p_key_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_key_callback(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_key_callback);
}

void DisplayServer::global_menu_set_item_hover_callbacks(const String &p_menu_root, int32_t p_idx,
		const Callable &p_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_hover_callbacks(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_callback);
}

void DisplayServer::global_menu_set_item_tag(const String &p_menu_root, int32_t p_idx, const Variant &p_tag) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_tag(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_tag);
}

void DisplayServer::global_menu_set_item_text(const String &p_menu_root, int32_t p_idx, const String &p_text) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_text(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_text);
}

void DisplayServer::global_menu_set_item_submenu(const String &p_menu_root, int32_t p_idx, const String &p_submenu) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	const RID rid = get_menu_rid_from_root(nmenu, p_menu_root);
	const RID submenu_rid = get_menu_rid_from_root(nmenu, p_submenu);
	nmenu->set_item_submenu(rid, p_idx, submenu_rid);
}

void DisplayServer::global_menu_set_item_accelerator(const String &p_menu_root, int32_t p_idx, Key p_keycode) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_accelerator(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_keycode);
}

void DisplayServer::global_menu_set_item_disabled(const String &p_menu_root, int32_t p_idx, bool p_disabled) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_disabled(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_disabled);
}

void DisplayServer::global_menu_set_item_hidden(const String &p_menu_root, int32_t p_idx, bool p_hidden) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_hidden(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_hidden);
}

void DisplayServer::global_menu_set_item_tooltip(const String &p_menu_root, int32_t p_idx, const String &p_tooltip) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_tooltip(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_tooltip);
}

void DisplayServer::global_menu_set_item_state(const String &p_menu_root, int32_t p_idx, int32_t p_state) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_state(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_state);
}

void DisplayServer::global_menu_set_item_max_states(const String &p_menu_root, int32_t p_idx, int32_t p_max_states) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_max_states(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_max_states);
}

void DisplayServer::global_menu_set_item_icon(const String &p_menu_root, int32_t p_idx, const Ref<Texture2D> &p_icon) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_icon(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_icon);
}

void DisplayServer::global_menu_set_item_indentation_level(const String &p_menu_root, int32_t p_idx,
		int32_t p_level) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->set_item_indentation_level(get_menu_rid_from_root(nmenu, p_menu_root), p_idx, p_level);
}

int32_t DisplayServer::global_menu_get_item_count(const String &p_menu_root) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, 0);
	return nmenu->get_item_count(get_menu_rid_from_root(nmenu, p_menu_root));
}

void DisplayServer::global_menu_remove_item(const String &p_menu_root, int32_t p_idx) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	nmenu->remove_item(get_menu_rid_from_root(nmenu, p_menu_root), p_idx);
}

void DisplayServer::global_menu_clear(const String &p_menu_root) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL(nmenu);
	const RID rid = get_menu_rid_from_root(nmenu, p_menu_root);
	nmenu->clear(rid);
	// A system menu is only emptied; a custom one is freed, and its name makes a new menu next time.
	if (!nmenu->is_system_menu(rid)) {
		nmenu->free_menu(rid);
		menu_names.erase(p_menu_root);
	}
}

Dictionary DisplayServer::global_menu_get_system_menu_roots() const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	FAIL_NULL_V(nmenu, Dictionary());
	Dictionary roots;
	if (nmenu->has_system_menu(NativeMenu::DOCK_MENU_ID)) {
		roots["_dock"] = "@Dock";
	}
	if (nmenu->has_system_menu(NativeMenu::APPLICATION_MENU_ID)) {
		roots["_apple"] = "@Apple";
	}
	if (nmenu->has_system_menu(NativeMenu::WINDOW_MENU_ID)) {
		roots["_window"] = "Window";
	}
	if (nmenu->has_system_menu(NativeMenu::HELP_MENU_ID)) {
		roots["_help"] = "Help";
	}
	return roots;
}
