// The built-in ui_ actions: the table, its events, its resolution for the platform's features,
// loading it into the map and the labels of its entries.

#include "core/input/input_map.h"

#include "core/input/input_event.h"

#include "tests/core/input/input_test_support.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

namespace {

class InputMapBuiltinTest : public testing::Test {
protected:
	TestOS os;
	InputMap *map = nullptr;

	void SetUp() override {
		ensure_input_classes_registered();
		map = memnew(InputMap);
	}
	void TearDown() override { memdelete(map); }

	static Ref<InputEventKey> key_at(const List<Ref<InputEvent>> &p_events, int32_t p_index) {
		return p_events.get(p_index);
	}
};

TEST_F(InputMapBuiltinTest, TheTableIsBuiltOnceWithSharedEvents) {
	const HashMap<String, List<Ref<InputEvent>>> &first = map->get_builtin_actions();
	ASSERT_EQ(first.size(), 91u);
	const Ref<InputEvent> accept = first["ui_accept"].front()->get();
	const HashMap<String, List<Ref<InputEvent>>> &second = map->get_builtin_actions();
	EXPECT_EQ(&first, &second);
	EXPECT_EQ(second["ui_accept"].front()->get(), accept) << "the same event objects";

	EXPECT_EQ(first.begin()->key, String("ui_accept"));
	EXPECT_EQ(first.last()->key, String("ui_colorpicker_delete_preset"));
	uint32_t events = 0;
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : first) {
		events += uint32_t(E.value.size());
	}
	EXPECT_EQ(events, 123u);
	for (const char *empty : { "ui_accessibility_drag_and_drop", "ui_text_backspace_all_to_left",
				 "ui_text_delete_all_to_right" }) {
		ASSERT_TRUE(first.has(empty)) << empty;
		EXPECT_TRUE(first[empty].is_empty()) << empty;
	}
	// Joypad defaults come first where the table lists them first.
	EXPECT_TRUE(Ref<InputEventJoypadButton>(first["ui_select"].front()->get()).is_valid());
	EXPECT_EQ(Ref<InputEventJoypadButton>(first["ui_colorpicker_delete_preset"].front()->get())->get_button_index(),
			JoyButton::X);
}

TEST_F(InputMapBuiltinTest, KeyEventsCarryTheirCodesModifiersAndCharacters) {
	const HashMap<String, List<Ref<InputEvent>>> &table = map->get_builtin_actions();
	const Ref<InputEventKey> cut = key_at(table["ui_cut"], 0);
	EXPECT_EQ(cut->get_keycode(), KEY_X);
	EXPECT_TRUE(cut->is_command_or_control_autoremap());
	EXPECT_TRUE(cut->is_ctrl_pressed());
	EXPECT_FALSE(cut->is_meta_pressed());
	EXPECT_TRUE(key_at(table["ui_cut"], 1)->is_shift_pressed());

	const Ref<InputEventKey> query = key_at(table["ui_text_completion_query"], 0);
	EXPECT_TRUE(query->is_ctrl_pressed());
	EXPECT_FALSE(query->is_command_or_control_autoremap());
	EXPECT_EQ(query->get_keycode(), KEY_SPACE);

	const Ref<InputEventKey> hidden = key_at(table["ui_filedialog_show_hidden"], 0);
	EXPECT_EQ(hidden->get_unicode(), char32_t(0x48));
	EXPECT_EQ(hidden->get_physical_keycode(), KEY_NONE);
	const Ref<InputEventKey> enter = key_at(table["ui_accept"], 0);
	EXPECT_EQ(enter->get_keycode(), KEY_ENTER);
	EXPECT_EQ(enter->get_unicode(), char32_t(0));
	EXPECT_EQ(enter->get_device(), InputEvent::DEVICE_ID_KEYBOARD);
	EXPECT_FALSE(enter->is_pressed());

	const Ref<InputEventKey> close = key_at(table["ui_close_dialog.macos"], 0);
	EXPECT_TRUE(close->is_meta_pressed());
	EXPECT_FALSE(close->is_command_or_control_autoremap());
}

TEST_F(InputMapBuiltinTest, JoypadAxesAreFullyTiltedAndPressed) {
	const HashMap<String, List<Ref<InputEvent>>> &table = map->get_builtin_actions();
	const struct {
		const char *action;
		JoyAxis axis;
		float value;
	} axes[] = { { "ui_left", JoyAxis::LEFT_X, -1.0f }, { "ui_right", JoyAxis::LEFT_X, 1.0f },
		{ "ui_up", JoyAxis::LEFT_Y, -1.0f }, { "ui_down", JoyAxis::LEFT_Y, 1.0f } };
	for (const auto &expected : axes) {
		const Ref<InputEventJoypadMotion> motion = table[expected.action].get(2);
		ASSERT_TRUE(motion.is_valid()) << expected.action;
		EXPECT_EQ(motion->get_axis(), expected.axis) << expected.action;
		EXPECT_EQ(motion->get_axis_value(), expected.value) << expected.action;
		EXPECT_TRUE(motion->is_pressed()) << expected.action;
		EXPECT_EQ(motion->get_device(), InputEvent::DEVICE_ID_EMULATION) << expected.action;
	}
}

TEST_F(InputMapBuiltinTest, ThePlatformTableKeepsBaseNamesAndTakesSupportedSuffixes) {
	const HashMap<String, List<Ref<InputEvent>>> &plain = map->get_builtin_actions_for_platform();
	EXPECT_EQ(plain.size(), 72u);
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : plain) {
		EXPECT_EQ(E.key.find_char('.'), -1) << input_test_text(E.key);
	}
	EXPECT_TRUE(plain["ui_text_backspace_all_to_left"].is_empty());
	ASSERT_EQ(plain["ui_close_dialog"].size(), 1);
	EXPECT_EQ(key_at(plain["ui_close_dialog"], 0)->get_keycode(), KEY_ESCAPE);

	// A project that declares "macos" itself gets the suffixed rows, in the base rows' places.
	InputMap *other = nullptr;
	memdelete(map);
	map = nullptr;
	os.internal_features.push_back("macos");
	other = memnew(InputMap);
	map = other;
	const HashMap<String, List<Ref<InputEvent>>> &mac = map->get_builtin_actions_for_platform();
	EXPECT_EQ(mac.size(), 72u);
	ASSERT_EQ(mac["ui_text_backspace_all_to_left"].size(), 1);
	EXPECT_EQ(key_at(mac["ui_text_backspace_all_to_left"], 0)->get_keycode(), KEY_BACKSPACE);
	ASSERT_EQ(mac["ui_close_dialog"].size(), 2);
	EXPECT_EQ(key_at(mac["ui_close_dialog"], 0)->get_keycode(), KEY_W);
	EXPECT_TRUE(key_at(mac["ui_close_dialog"], 0)->is_meta_pressed());
	EXPECT_EQ(key_at(mac["ui_close_dialog"], 1)->get_keycode(), KEY_ESCAPE);
	EXPECT_EQ(mac.begin()->key, String("ui_accept"));
	int index = 0;
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : mac) {
		if (index++ == 3) {
			EXPECT_EQ(E.key, String("ui_close_dialog")) << "the order of the base rows";
		}
	}
}

TEST_F(InputMapBuiltinTest, LoadingBindsOnlyTheKeyEvents) {
	map->load_builtin_actions();
	EXPECT_EQ(map->get_actions().size(), 72);
	const TypedArray<InputEvent> left = map->action_get_events("ui_left");
	ASSERT_EQ(left.size(), 1);
	EXPECT_EQ(Ref<InputEventKey>(left[0])->get_keycode(), KEY_LEFT);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("ui_left"), 0.2f);
	EXPECT_TRUE(map->action_get_events("ui_accessibility_drag_and_drop").is_empty());
}

TEST_F(InputMapBuiltinTest, LabelsIgnoreTheSuffixAndPassOtherNamesThrough) {
	EXPECT_EQ(map->get_builtin_action_label("ui_close_dialog.macos"), String("Close Dialog"));
	EXPECT_EQ(map->get_builtin_action_label("ui_colorpicker_delete_preset"), String("ColorPicker: Delete Preset"));
	EXPECT_EQ(map->get_builtin_action_label("jump"), String("jump"));
	EXPECT_EQ(map->get_builtin_action_label("ui_filedialog_delete.x.y"), String("Delete"));
	EXPECT_EQ(map->get_builtin_action_label(""), String(""));
}

} // namespace
