#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/os/keyboard.h"
#include "core/templates/rid.h"
#include "core/variant/callable.h"

#include <cstdint>

class Texture2D;

// The interface to the operating system's own menus: the global menu bar with its standard system
// menus, and native popup menus. A menu is an RID, its items are indices (-1 is none). A platform
// derives from this class and overrides what it offers; the base is complete but inert: apart from
// the four questions it answers itself, every operation warns that global menus are not supported
// and returns a neutral value. The display server's global menus forward to the current one.
class NativeMenu : public Object {
	OVCLASS(NativeMenu, Object);

	static inline NativeMenu *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	enum Feature : int32_t {
		FEATURE_GLOBAL_MENU,
		FEATURE_POPUP_MENU,
		FEATURE_OPEN_CLOSE_CALLBACK,
		FEATURE_HOVER_CALLBACK,
		FEATURE_KEY_CALLBACK,
	};

	enum SystemMenus : int32_t {
		INVALID_MENU_ID,
		MAIN_MENU_ID,
		APPLICATION_MENU_ID,
		WINDOW_MENU_ID,
		HELP_MENU_ID,
		DOCK_MENU_ID,
	};

	// The most recently constructed native menu; null once any native menu is destroyed.
	static NativeMenu *get_singleton() { return singleton; }

	virtual bool has_feature(Feature p_feature) const;

	virtual bool has_system_menu(SystemMenus p_menu_id) const;
	virtual RID get_system_menu(SystemMenus p_menu_id) const;
	// "Main menu" ... "Dock menu" for 1 to 5, "Invalid" for anything else.
	virtual String get_system_menu_name(SystemMenus p_menu_id) const;
	virtual String get_system_menu_text(SystemMenus p_menu_id) const;
	virtual void set_system_menu_text(SystemMenus p_menu_id, const String &p_text);

	virtual RID create_menu();
	virtual bool has_menu(const RID &p_rid) const;
	virtual void free_menu(const RID &p_rid);

	virtual Vector2 get_size(const RID &p_rid) const;
	virtual void popup(const RID &p_rid, const Vector2i &p_position);

	virtual void set_interface_direction(const RID &p_rid, bool p_is_rtl);
	virtual void set_popup_open_callback(const RID &p_rid, const Callable &p_callback);
	virtual Callable get_popup_open_callback(const RID &p_rid) const;
	virtual void set_popup_close_callback(const RID &p_rid, const Callable &p_callback);
	virtual Callable get_popup_close_callback(const RID &p_rid) const;
	virtual void set_minimum_width(const RID &p_rid, float p_width);
	virtual float get_minimum_width(const RID &p_rid) const;

	virtual bool is_opened(const RID &p_rid) const;

	virtual int32_t add_submenu_item(const RID &p_rid, const String &p_label, const RID &p_submenu_rid,
			const Variant &p_tag = Variant(), int32_t p_index = -1);
	virtual int32_t add_item(const RID &p_rid, const String &p_label, const Callable &p_callback = Callable(),
			const Callable &p_key_callback = Callable(), const Variant &p_tag = Variant(), Key p_accel = KEY_NONE,
			int32_t p_index = -1);
	virtual int32_t add_check_item(const RID &p_rid, const String &p_label, const Callable &p_callback = Callable(),
			const Callable &p_key_callback = Callable(), const Variant &p_tag = Variant(), Key p_accel = KEY_NONE,
			int32_t p_index = -1);
	virtual int32_t add_icon_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t add_icon_check_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t add_radio_check_item(const RID &p_rid, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t add_icon_radio_check_item(const RID &p_rid, const Ref<Texture2D> &p_icon, const String &p_label,
			const Callable &p_callback = Callable(), const Callable &p_key_callback = Callable(),
			const Variant &p_tag = Variant(), Key p_accel = KEY_NONE, int32_t p_index = -1);
	virtual int32_t add_multistate_item(const RID &p_rid, const String &p_label, int32_t p_max_states,
			int32_t p_default_state, const Callable &p_callback = Callable(),
			const Callable &p_key_callback = Callable(), const Variant &p_tag = Variant(), Key p_accel = KEY_NONE,
			int32_t p_index = -1);
	virtual int32_t add_separator(const RID &p_rid, int32_t p_index = -1);

	virtual int32_t find_item_index_with_text(const RID &p_rid, const String &p_text) const;
	virtual int32_t find_item_index_with_tag(const RID &p_rid, const Variant &p_tag) const;
	// The first item whose submenu is the given one; -1 unless both menus exist.
	virtual int32_t find_item_index_with_submenu(const RID &p_rid, const RID &p_submenu_rid) const;

	virtual bool is_item_checked(const RID &p_rid, int32_t p_idx) const;
	virtual bool is_item_checkable(const RID &p_rid, int32_t p_idx) const;
	virtual bool is_item_radio_checkable(const RID &p_rid, int32_t p_idx) const;
	virtual Callable get_item_callback(const RID &p_rid, int32_t p_idx) const;
	virtual Callable get_item_key_callback(const RID &p_rid, int32_t p_idx) const;
	virtual Variant get_item_tag(const RID &p_rid, int32_t p_idx) const;
	virtual String get_item_text(const RID &p_rid, int32_t p_idx) const;
	virtual RID get_item_submenu(const RID &p_rid, int32_t p_idx) const;
	virtual Key get_item_accelerator(const RID &p_rid, int32_t p_idx) const;
	virtual bool is_item_disabled(const RID &p_rid, int32_t p_idx) const;
	virtual bool is_item_hidden(const RID &p_rid, int32_t p_idx) const;
	virtual String get_item_tooltip(const RID &p_rid, int32_t p_idx) const;
	virtual int32_t get_item_state(const RID &p_rid, int32_t p_idx) const;
	virtual int32_t get_item_max_states(const RID &p_rid, int32_t p_idx) const;
	virtual Ref<Texture2D> get_item_icon(const RID &p_rid, int32_t p_idx) const;
	virtual int32_t get_item_indentation_level(const RID &p_rid, int32_t p_idx) const;

	virtual void set_item_checked(const RID &p_rid, int32_t p_idx, bool p_checked);
	virtual void set_item_checkable(const RID &p_rid, int32_t p_idx, bool p_checkable);
	virtual void set_item_radio_checkable(const RID &p_rid, int32_t p_idx, bool p_checkable);
	virtual void set_item_callback(const RID &p_rid, int32_t p_idx, const Callable &p_callback);
	virtual void set_item_key_callback(const RID &p_rid, int32_t p_idx, const Callable &p_key_callback);
	virtual void set_item_hover_callbacks(const RID &p_rid, int32_t p_idx, const Callable &p_callback);
	virtual void set_item_tag(const RID &p_rid, int32_t p_idx, const Variant &p_tag);
	virtual void set_item_text(const RID &p_rid, int32_t p_idx, const String &p_text);
	virtual void set_item_submenu(const RID &p_rid, int32_t p_idx, const RID &p_submenu_rid);
	virtual void set_item_accelerator(const RID &p_rid, int32_t p_idx, Key p_keycode);
	virtual void set_item_disabled(const RID &p_rid, int32_t p_idx, bool p_disabled);
	virtual void set_item_hidden(const RID &p_rid, int32_t p_idx, bool p_hidden);
	virtual void set_item_tooltip(const RID &p_rid, int32_t p_idx, const String &p_tooltip);
	virtual void set_item_state(const RID &p_rid, int32_t p_idx, int32_t p_state);
	virtual void set_item_max_states(const RID &p_rid, int32_t p_idx, int32_t p_max_states);
	virtual void set_item_icon(const RID &p_rid, int32_t p_idx, const Ref<Texture2D> &p_icon);
	virtual void set_item_indentation_level(const RID &p_rid, int32_t p_idx, int32_t p_level);
	virtual int32_t set_item_index(const RID &p_rid, int32_t p_idx, int32_t p_target_idx);

	virtual int32_t get_item_count(const RID &p_rid) const;
	virtual bool is_system_menu(const RID &p_rid) const;

	virtual void remove_item(const RID &p_rid, int32_t p_idx);
	virtual void clear(const RID &p_rid);

	NativeMenu();
	~NativeMenu() override;
};
