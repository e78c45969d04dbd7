// The native menu base: its own answers, the search for a submenu, the singleton rule and the
// script binding.

#include "servers/display/native_menu.h"

#include "core/object/class_db.h"
#include "core/string/narrow_string.h"

#include "tests/servers/display/display_test_servers.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class NativeMenuTest : public testing::Test {
protected:
	void SetUp() override { ensure_object_model_ready(); }
};

TEST_F(NativeMenuTest, SystemMenusHaveDisplayNames) {
	NativeMenu *menu = memnew(NativeMenu);
	ErrorCapture capture;
	const struct {
		int32_t id;
		const char *name;
	} cases[] = { { 0, "Invalid" }, { 1, "Main menu" }, { 2, "Application menu" }, { 3, "Window menu" },
		{ 4, "Help menu" }, { 5, "Dock menu" }, { 6, "Invalid" }, { -1, "Invalid" } };
	for (const auto &c : cases) {
		EXPECT_EQ(menu->get_system_menu_name(NativeMenu::SystemMenus(c.id)), c.name) << c.id;
	}
	EXPECT_FALSE(menu->has_feature(NativeMenu::FEATURE_GLOBAL_MENU));
	EXPECT_FALSE(menu->has_system_menu(NativeMenu::MAIN_MENU_ID));
	EXPECT_TRUE(capture.empty()) << "these answer without a warning";
	memdelete(menu);
}

TEST_F(NativeMenuTest, TheBaseWarnsAndAnswersNeutrally) {
	NativeMenu *menu = memnew(NativeMenu);
	ErrorCapture capture;
	EXPECT_EQ(menu->get_item_state(RID(), 0), -1);
	EXPECT_EQ(menu->get_item_max_states(RID(), 0), -1);
	EXPECT_EQ(menu->get_item_indentation_level(RID(), 0), 0);
	EXPECT_EQ(menu->get_item_count(RID()), 0);
	EXPECT_EQ(menu->add_item(RID(), "x"), -1);
	ASSERT_EQ(capture.count(), 5u);
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.last().function, "add_item");
	EXPECT_EQ(capture.last().error, "Global menus are not supported on this platform.");
	memdelete(menu);
}

TEST_F(NativeMenuTest, FindingASubmenuOnTheBaseStopsAtTheFirstMenuTest) {
	NativeMenu *menu = memnew(NativeMenu);
	ErrorCapture capture;
	EXPECT_EQ(menu->find_item_index_with_submenu(RID::from_uint64(1), RID::from_uint64(2)), -1);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "has_menu");
	memdelete(menu);
}

TEST_F(NativeMenuTest, FindingASubmenuGivesItsFirstIndex) {
	RecordingNativeMenu *menu = memnew(RecordingNativeMenu);
	const RID parent = menu->create_menu();
	const RID sub = menu->create_menu();
	const RID other = menu->create_menu();
	for (int i = 0; i < 6; i++) {
		menu->add_submenu_item(parent, "item", (i == 2 || i == 5) ? sub : other, Variant(), -1);
	}
	EXPECT_EQ(menu->find_item_index_with_submenu(parent, sub), 2);
	EXPECT_EQ(menu->find_item_index_with_submenu(parent, RID::from_uint64(77)), -1) << "an unknown submenu";
	EXPECT_EQ(menu->find_item_index_with_submenu(sub, other), -1) << "no item holds it";
	memdelete(menu);
}

TEST_F(NativeMenuTest, DestroyingAnyNativeMenuLeavesNone) {
	NativeMenu *first = memnew(NativeMenu);
	EXPECT_EQ(NativeMenu::get_singleton(), first);
	NativeMenu *second = memnew(NativeMenu);
	EXPECT_EQ(NativeMenu::get_singleton(), second);
	memdelete(second);
	EXPECT_EQ(NativeMenu::get_singleton(), nullptr) << "even with the first still alive";
	memdelete(first);
	EXPECT_EQ(NativeMenu::get_singleton(), nullptr);
}

// Records what reaches add_item through the script binding.
class AddItemRecordingMenu : public NativeMenu {
public:
	Callable callback = Callable();
	Callable key_callback = Callable();
	Variant tag = 1;
	Key accel = KEY_A;
	int32_t index = 99;
	String label;

	int32_t add_item(const RID &p_rid, const String &p_label, const Callable &p_callback,
			const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) override {
		label = p_label;
		callback = p_callback;
		key_callback = p_key_callback;
		tag = p_tag;
		accel = p_accel;
		index = p_index;
		return 4;
	}
};

TEST_F(NativeMenuTest, TheBindingFillsTheDefaultsAndReachesTheOverride) {
	ensure_display_types_registered();
	EXPECT_TRUE(ClassDB::is_abstract("DisplayServer"));
	AddItemRecordingMenu *menu = memnew(AddItemRecordingMenu);
	const Variant result = call_bound(menu, "NativeMenu", "add_item", { RID::from_uint64(3), "Open" });
	EXPECT_EQ(int64_t(result), 4);
	EXPECT_EQ(menu->label, "Open");
	EXPECT_TRUE(menu->callback.is_null());
	EXPECT_TRUE(menu->key_callback.is_null());
	EXPECT_EQ(menu->tag.get_type(), Variant::NIL);
	EXPECT_EQ(menu->accel, KEY_NONE);
	EXPECT_EQ(menu->index, -1);
	memdelete(menu);

	List<MethodInfo> methods;
	ClassDB::get_method_list("NativeMenu", &methods, true);
	ASSERT_EQ(methods.size(), 69);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *method = methods.front(); method; method = method->next()) {
		names.push_back(String(method->get().name).to_utf8_bytes().get_data());
	}
	EXPECT_EQ(names.front(), "has_feature");
	EXPECT_EQ(names.back(), "clear");
	const auto hover = std::find(names.begin(), names.end(), "set_item_hover_callbacks");
	ASSERT_NE(hover, names.end());
	EXPECT_EQ(*(hover + 1), "set_item_key_callback") << "the hover callbacks are bound first";
	EXPECT_EQ(*(hover - 1), "set_item_callback");
	List<String> constants;
	ClassDB::get_integer_constant_list("NativeMenu", &constants, true);
	EXPECT_EQ(constants.size(), 11);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("NativeMenu", "DOCK_MENU_ID", true), StringName("SystemMenus"));
	EXPECT_TRUE(ClassDB::can_instantiate("NativeMenu"));
	Object *created = ClassDB::instantiate("NativeMenu");
	EXPECT_EQ(NativeMenu::get_singleton(), created) << "a created native menu becomes the singleton";
	memdelete(created);
}

} // namespace
