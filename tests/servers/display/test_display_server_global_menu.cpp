// Global menus by root name, forwarded to the native menu that exists.

#include "servers/display/display_server.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/servers/display/display_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The headless server's plain native menu is replaced by a recording one for each test.
class DisplayServerGlobalMenuTest : public testing::Test {
protected:
	DisplayServerHeadless *display = nullptr;
	RecordingNativeMenu *menu = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		display = memnew(DisplayServerHeadless);
		menu = memnew(RecordingNativeMenu); // The most recent native menu is the singleton.
	}
	void TearDown() override {
		memdelete(menu);
		memdelete(display);
	}
	size_t count(const char *p_call) const { return size_t(std::count(menu->calls.begin(), menu->calls.end(), p_call)); }
};

TEST_F(DisplayServerGlobalMenuTest, AQueryOnANewNameCreatesAndRemembersAMenu) {
	EXPECT_EQ(display->global_menu_get_item_count("_fresh"), 0);
	EXPECT_EQ(count("create_menu"), 1u);
	EXPECT_EQ(display->global_menu_add_item("_fresh", "one"), 0);
	EXPECT_EQ(display->global_menu_get_item_count("_fresh"), 1);
	EXPECT_EQ(count("create_menu"), 1u) << "the second use finds the same menu";
}

TEST_F(DisplayServerGlobalMenuTest, ReservedNamesAreExactAndMeanSystemMenus) {
	const char *reserved[] = { "_main", "_apple", "_window", "_help", "_dock" };
	for (const char *name : reserved) {
		display->global_menu_get_item_count(name);
	}
	EXPECT_EQ(count("get_system_menu"), 5u);
	EXPECT_EQ(count("create_menu"), 0u);
	display->global_menu_get_item_count("_Main");
	EXPECT_EQ(count("create_menu"), 1u) << "another case is a custom name";
}

TEST_F(DisplayServerGlobalMenuTest, ClearingFreesACustomMenuButOnlyEmptiesASystemOne) {
	display->global_menu_add_item("_fresh", "one");
	display->global_menu_clear("_fresh");
	EXPECT_EQ(count("free_menu"), 1u);
	EXPECT_TRUE(menu->menus[0].freed);
	display->global_menu_add_item("_fresh", "again");
	EXPECT_EQ(count("create_menu"), 2u) << "the name was forgotten";
	EXPECT_EQ(menu->menus[1].items.size(), 1u);

	display->global_menu_clear("_main");
	EXPECT_EQ(count("clear"), 2u);
	EXPECT_EQ(count("free_menu"), 1u);
	EXPECT_EQ(count("create_menu"), 2u);
}

TEST_F(DisplayServerGlobalMenuTest, SubmenusAreCreatedAfterTheirMenuAndReportedByName) {
	const int32_t index = display->global_menu_add_submenu_item("_a", "label", "_b");
	ASSERT_EQ(index, 0);
	ASSERT_EQ(menu->menus.size(), 2u);
	EXPECT_EQ(menu->menus[0].items[0].submenu, menu->menus[1].rid) << "_a first, then _b";
	EXPECT_EQ(display->global_menu_get_item_submenu("_a", index), "_b");

	display->global_menu_add_submenu_item("_a", "system", "_help");
	EXPECT_EQ(display->global_menu_get_item_submenu("_a", 1), "") << "a system submenu has no name";
	display->global_menu_add_item("_a", "plain");
	EXPECT_EQ(display->global_menu_get_item_submenu("_a", 2), "");
}

TEST_F(DisplayServerGlobalMenuTest, SystemMenuRootsListWhatThePlatformHas) {
	const Dictionary roots = display->global_menu_get_system_menu_roots();
	ASSERT_EQ(roots.size(), 4);
	const Array keys = roots.keys();
	EXPECT_EQ(String(keys[0]), "_dock");
	EXPECT_EQ(String(roots["_dock"]), "@Dock");
	EXPECT_EQ(String(roots["_apple"]), "@Apple");
	EXPECT_EQ(String(roots["_window"]), "Window");
	EXPECT_EQ(String(roots["_help"]), "Help");
	menu->system_menus_exist = false;
	EXPECT_TRUE(display->global_menu_get_system_menu_roots().is_empty());
}

TEST_F(DisplayServerGlobalMenuTest, WithoutANativeMenuEveryOperationReportsAndFails) {
	memdelete(menu);
	menu = nullptr;
	ASSERT_EQ(NativeMenu::get_singleton(), nullptr);
	ErrorCapture capture;
	EXPECT_EQ(display->global_menu_add_item("_x", "label"), -1);
	EXPECT_EQ(display->global_menu_get_item_state("_x", 0), -1);
	EXPECT_FALSE(display->global_menu_is_item_checked("_x", 0));
	EXPECT_TRUE(display->global_menu_get_system_menu_roots().is_empty());
	display->global_menu_clear("_x");
	ASSERT_EQ(capture.count(), 5u);
	const char *functions[] = { "global_menu_add_item", "global_menu_get_item_state", "global_menu_is_item_checked",
		"global_menu_get_system_menu_roots", "global_menu_clear" };
	for (size_t i = 0; i < 5; i++) {
		EXPECT_EQ(capture.reports()[i].error, "Parameter \"nmenu\" is null.");
		EXPECT_EQ(capture.reports()[i].function, functions[i]);
	}
	menu = memnew(RecordingNativeMenu);
	display->global_menu_get_item_count("_x");
	EXPECT_EQ(count("create_menu"), 1u) << "nothing was remembered while there was no native menu";
}

} // namespace
