#pragma once

#include "servers/display/display_server_headless.h"
#include "servers/display/native_menu.h"
#include "servers/display/register_display_types.h"

#include "tests/core/object/object_test_access.h"

#include <vector>

// The display classes are registered once per process, as start-up does; tests that read or call
// their bindings ask for it first.
inline void ensure_display_types_registered() {
	ensure_object_model_ready();
	static const bool registered = (register_display_types(), true);
	(void)registered;
}

// A display server whose screens, scales and voices the test sets; everything else is the headless
// server's, except the queries the base class computes, which it leaves to the base.
class ScreenTestDisplayServer : public DisplayServerHeadless {
public:
	struct Screen {
		Rect2i rect;
		float scale = 1.0f;
	};
	std::vector<Screen> screens;
	TypedArray<Dictionary> voices;

	int32_t get_screen_count() const override { return int32_t(screens.size()); }
	Vector2i screen_get_position(int32_t p_screen) const override { return screens[size_t(p_screen)].rect.position; }
	Vector2i screen_get_size(int32_t p_screen) const override { return screens[size_t(p_screen)].rect.size; }
	float screen_get_scale(int32_t p_screen) const override { return screens[size_t(p_screen)].scale; }
	float screen_get_max_scale() const override { return DisplayServer::screen_get_max_scale(); }
	TypedArray<Dictionary> tts_get_voices() const override { return voices; }
};

// A native menu that keeps its menus in memory: menus are numbered from 1 in creation order, system
// menus are the RIDs 1001 to 1005, and every call is logged by name.
class RecordingNativeMenu : public NativeMenu {
public:
	struct Item {
		String text;
		RID submenu;
	};
	struct Menu {
		RID rid;
		std::vector<Item> items;
		bool freed = false;
	};
	mutable std::vector<std::string> calls;
	std::vector<Menu> menus;
	bool system_menus_exist = true;

	static RID system_rid(SystemMenus p_id) { return RID::from_uint64(1000 + uint64_t(p_id)); }

	Menu *find(const RID &p_rid) {
		for (Menu &menu : menus) {
			if (menu.rid == p_rid && !menu.freed) {
				return &menu;
			}
		}
		return nullptr;
	}
	const Menu *find(const RID &p_rid) const { return const_cast<RecordingNativeMenu *>(this)->find(p_rid); }

	bool has_system_menu(SystemMenus p_menu_id) const override {
		return system_menus_exist && p_menu_id >= MAIN_MENU_ID && p_menu_id <= DOCK_MENU_ID;
	}
	RID get_system_menu(SystemMenus p_menu_id) const override {
		calls.push_back("get_system_menu");
		return system_rid(p_menu_id);
	}
	bool is_system_menu(const RID &p_rid) const override {
		return p_rid.get_id() > 1000 && p_rid.get_id() <= 1005;
	}
	RID create_menu() override {
		calls.push_back("create_menu");
		menus.push_back(Menu{ RID::from_uint64(menus.size() + 1), {}, false });
		return menus.back().rid;
	}
	bool has_menu(const RID &p_rid) const override { return find(p_rid) != nullptr || is_system_menu(p_rid); }
	void free_menu(const RID &p_rid) override {
		calls.push_back("free_menu");
		if (Menu *menu = find(p_rid)) {
			menu->freed = true;
		}
	}
	void clear(const RID &p_rid) override {
		calls.push_back("clear");
		if (Menu *menu = find(p_rid)) {
			menu->items.clear();
		}
	}
	int32_t add_item(const RID &p_rid, const String &p_label, const Callable &p_callback,
			const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) override {
		Menu *menu = find(p_rid);
		if (menu == nullptr) {
			return -1;
		}
		menu->items.push_back(Item{ p_label, RID() });
		return int32_t(menu->items.size()) - 1;
	}
	int32_t add_submenu_item(const RID &p_rid, const String &p_label, const RID &p_submenu_rid, const Variant &p_tag,
			int32_t p_index) override {
		Menu *menu = find(p_rid);
		if (menu == nullptr) {
			return -1;
		}
		menu->items.push_back(Item{ p_label, p_submenu_rid });
		return int32_t(menu->items.size()) - 1;
	}
	int32_t get_item_count(const RID &p_rid) const override {
		const Menu *menu = find(p_rid);
		return menu ? int32_t(menu->items.size()) : 0;
	}
	RID get_item_submenu(const RID &p_rid, int32_t p_idx) const override {
		const Menu *menu = find(p_rid);
		if (menu == nullptr || p_idx < 0 || size_t(p_idx) >= menu->items.size()) {
			return RID();
		}
		return menu->items[size_t(p_idx)].submenu;
	}
};
