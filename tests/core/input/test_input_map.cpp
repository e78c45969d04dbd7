// The input map: actions, binding, matching, the missing-action report and loading from settings.

#include "core/input/input_map.h"

#include "core/input/input_event.h"
#include "core/input/shortcut.h"
#include "core/object/callable_method_pointer.h"
#include "core/variant/dictionary.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/input/input_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

class InputMapTest : public testing::Test {
protected:
	InputMap *map = nullptr;

	void SetUp() override {
		ensure_input_classes_registered();
		map = memnew(InputMap);
	}
	void TearDown() override { memdelete(map); }

	static Ref<InputEventKey> key(Key p_keycode, int32_t p_device = 0, bool p_pressed = true) {
		Ref<InputEventKey> event = input_test_new<InputEventKey>();
		event->set_keycode(p_keycode);
		event->set_device(p_device);
		event->set_pressed(p_pressed);
		return event;
	}
};

TEST_F(InputMapTest, ActionsKeepTheirOrderAndRefuseDuplicates) {
	map->add_action("jump", 0.3f);
	map->add_action("fire");
	map->add_action("walk");
	map->erase_action("fire");
	map->add_action("fire");
	const TypedArray<StringName> actions = map->get_actions();
	ASSERT_EQ(actions.size(), 3);
	EXPECT_EQ(StringName(actions[0]), StringName("jump"));
	EXPECT_EQ(StringName(actions[1]), StringName("walk"));
	EXPECT_EQ(StringName(actions[2]), StringName("fire"));
	EXPECT_EQ(map->action_get_deadzone("fire"), InputMap::DEFAULT_DEADZONE);

	map->action_add_event("jump", key(KEY_SPACE));
	ErrorCapture capture;
	map->add_action("jump", 0.9f);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "add_action");
	EXPECT_EQ(capture.last().error, "Condition \"input_map.has(p_action)\" is true.");
	EXPECT_EQ(capture.last().message, "InputMap already has action \"jump\".");
	EXPECT_EQ(map->action_get_deadzone("jump"), 0.3f);
	EXPECT_EQ(map->action_get_events("jump").size(), 1);
}

TEST_F(InputMapTest, MissingActionsSuggestTheClosestName) {
	map->add_action("ui_accept");
	map->add_action("ui_cancel");
	ErrorCapture capture;
	EXPECT_EQ(map->action_get_deadzone("ui_acept"), 0.0f);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "action_get_deadzone");
	EXPECT_EQ(capture.last().error, "Condition \"!input_map.has(p_action)\" is true. Returning: 0.0f");
	EXPECT_EQ(capture.last().message,
			"The InputMap action \"ui_acept\" doesn't exist. Did you mean \"ui_accept\"?");

	EXPECT_EQ(input_test_text(map->describe_missing_action("zzz")), "The InputMap action \"zzz\" doesn't exist.");

	// Of two equally close names the earlier one is suggested.
	map->erase_action("ui_accept");
	map->erase_action("ui_cancel");
	map->add_action("abx");
	map->add_action("aby");
	EXPECT_EQ(input_test_text(map->describe_missing_action("ab")),
			"The InputMap action \"ab\" doesn't exist. Did you mean \"abx\"?");

	// An empty map suggests nothing.
	map->erase_action("abx");
	map->erase_action("aby");
	EXPECT_EQ(input_test_text(map->describe_missing_action("ab")), "The InputMap action \"ab\" doesn't exist.");
}

TEST_F(InputMapTest, FailureTableTexts) {
	const String missing_msg = map->describe_missing_action("nope");
	ErrorCapture capture;
	const Ref<InputEvent> null_event;

	map->erase_action("nope");
	map->action_set_deadzone("nope", 0.1f);
	map->action_erase_events("nope");
	map->action_add_event("nope", key(KEY_A));
	map->action_erase_event("nope", key(KEY_A));
	for (const CapturedError &report : capture.reports()) {
		EXPECT_EQ(report.error, "Condition \"!input_map.has(p_action)\" is true.") << report.function;
		EXPECT_EQ(report.message, input_test_text(missing_msg)) << report.function;
	}
	EXPECT_EQ(capture.count(), 5u);

	capture.clear();
	EXPECT_EQ(input_test_text(map->get_action_description("nope")), "");
	EXPECT_FALSE(map->action_has_event("nope", key(KEY_A)));
	EXPECT_FALSE(map->event_is_action(key(KEY_A), "nope"));
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!input_map.has(p_action)\" is true. Returning: String()");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!input_map.has(p_action)\" is true. Returning: false");
	EXPECT_EQ(capture.reports()[2].function, "event_get_action_status");
	EXPECT_EQ(capture.reports()[2].error, "Condition \"!E\" is true. Returning: false");

	// A null event is checked before the action.
	capture.clear();
	map->action_add_event("nope", null_event);
	EXPECT_FALSE(map->action_has_event("nope", null_event));
	map->action_erase_event("nope", null_event);
	EXPECT_FALSE(map->event_is_action(null_event, "nope"));
	ASSERT_EQ(capture.count(), 4u);
	const char *functions[] = { "action_add_event", "action_has_event", "action_erase_event", "event_is_action" };
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(capture.reports()[i].function, functions[i]);
		EXPECT_EQ(capture.reports()[i].error, "Required object \"rp_event\" is null.");
	}
	EXPECT_EQ(capture.reports()[0].message, "It's not a reference to a valid InputEvent object.");
	EXPECT_EQ(capture.reports()[1].message, "");

	// With the action present, a null event reaches matching.
	map->add_action("real");
	capture.clear();
	EXPECT_FALSE(map->event_get_action_status(null_event, "real"));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "_find_event");
	EXPECT_EQ(capture.last().error, "Condition \"p_event.is_null()\" is true. Returning: nullptr");

	// Missing actions are silent here.
	capture.clear();
	EXPECT_EQ(map->action_get_events("nope").size(), 0);
	EXPECT_EQ(map->find_action("nope"), nullptr);
	EXPECT_FALSE(map->has_action("nope"));
	EXPECT_TRUE(capture.empty());
}

TEST_F(InputMapTest, ScriptCallsWithANullEventReportTheRequiredObject) {
	map->add_action("jump");
	ErrorCapture capture;
	call_bound(map, "InputMap", "action_add_event", { StringName("jump"), Variant() });
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Required object \"rp_event\" is null.");
	EXPECT_EQ(map->action_get_events("jump").size(), 0);
}

TEST_F(InputMapTest, SecondMapReportsAndTheFirstStays) {
	ErrorCapture capture;
	InputMap *second = memnew(InputMap);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "InputMap");
	EXPECT_EQ(capture.last().error, "Condition \"singleton\" is true.");
	EXPECT_EQ(capture.last().message, "Singleton in InputMap already exists.");
	EXPECT_EQ(InputMap::get_singleton(), map);
	memdelete(second);
	EXPECT_EQ(InputMap::get_singleton(), map);
}

TEST_F(InputMapTest, BindingMovesDeviceZeroAndKeepsOneCopy) {
	map->add_action("act");
	const Ref<InputEventKey> space = key(KEY_SPACE);
	map->action_add_event("act", space);
	map->action_add_event("act", space);
	EXPECT_EQ(map->action_get_events("act").size(), 1);
	EXPECT_EQ(space->get_device(), InputEvent::DEVICE_ID_KEYBOARD);
	EXPECT_TRUE(map->action_has_event("act", space));

	// An equal event of device 0 differs from the stored device 16, so it is appended too.
	map->action_add_event("act", key(KEY_SPACE));
	EXPECT_EQ(map->action_get_events("act").size(), 2);

	Ref<InputEventMouseButton> button = input_test_new<InputEventMouseButton>();
	button->set_device(0);
	Ref<InputEventMouseMotion> motion = input_test_new<InputEventMouseMotion>();
	motion->set_device(0);
	Ref<InputEventJoypadButton> pad = input_test_new<InputEventJoypadButton>();
	map->action_add_event("act", button);
	map->action_add_event("act", motion);
	map->action_add_event("act", pad);
	EXPECT_EQ(button->get_device(), 32);
	EXPECT_EQ(motion->get_device(), 32);
	EXPECT_EQ(pad->get_device(), 0);
	const TypedArray<InputEvent> events = map->action_get_events("act");
	ASSERT_EQ(events.size(), 5);
	EXPECT_EQ(Ref<InputEvent>(events[0]).ptr(), space.ptr());
}

TEST_F(InputMapTest, DevicesAndEventIndices) {
	map->add_action("act");
	map->action_add_event("act", key(KEY_A, 5));
	map->action_add_event("act", key(KEY_B, -1));
	map->action_add_event("act", key(KEY_C, 3));

	EXPECT_EQ(map->event_get_action_index(key(KEY_B, 0), "act"), 1);
	EXPECT_EQ(map->event_get_action_index(key(KEY_B, 77), "act"), 1);
	EXPECT_EQ(map->event_get_action_index(key(KEY_A, 0), "act"), -1);
	EXPECT_EQ(map->event_get_action_index(key(KEY_A, 5), "act"), 0);
	EXPECT_TRUE(map->event_is_action(key(KEY_C, 3), "act"));
	EXPECT_FALSE(map->event_is_action(key(KEY_C, 4), "act"));

	bool pressed = false;
	float strength = 0.0f;
	float raw = 0.0f;
	int32_t index = -7;
	EXPECT_TRUE(map->event_get_action_status(key(KEY_C, 3, false), "act", false, &pressed, &strength, &raw, &index));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(index, 2);
	index = -7;
	EXPECT_FALSE(map->event_get_action_status(key(KEY_D, 3), "act", false, &pressed, &strength, &raw, &index));
	EXPECT_EQ(index, -7);
}

TEST_F(InputMapTest, ActionEventsAnswerForThemselves) {
	map->add_action("fire");
	map->action_add_event("fire", key(KEY_F));
	map->action_add_event("fire", key(KEY_G));

	Ref<InputEventAction> other = input_test_new<InputEventAction>();
	other->set_action("jump");
	other->set_pressed(true);
	other->set_strength(0.4f);
	bool pressed = false;
	float strength = 0.0f;
	float raw = 0.0f;
	int32_t index = 0;
	EXPECT_FALSE(map->event_get_action_status(other, "fire", true, &pressed, &strength, &raw, &index));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(strength, 0.4f);
	EXPECT_EQ(raw, 0.4f);
	EXPECT_EQ(index, 2); // A negative event index reports the count of bound events.

	Ref<InputEventAction> released = input_test_new<InputEventAction>();
	released->set_action("fire");
	released->set_strength(0.8f);
	released->set_event_index(1);
	EXPECT_TRUE(map->event_get_action_status(released, "fire", false, &pressed, &strength, &raw, &index));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);
	EXPECT_EQ(raw, 0.0f);
	EXPECT_EQ(index, 1);
	EXPECT_EQ(map->event_get_action_index(released, "fire"), 1);
}

TEST_F(InputMapTest, ErasingEventsAndActions) {
	map->add_action("act");
	map->action_add_event("act", key(KEY_A));
	map->action_add_event("act", key(KEY_B));
	ErrorCapture capture;
	map->action_erase_event("act", key(KEY_Z, 16));
	EXPECT_EQ(map->action_get_events("act").size(), 2);
	map->action_erase_event("act", key(KEY_A, 16));
	const TypedArray<InputEvent> left = map->action_get_events("act");
	ASSERT_EQ(left.size(), 1);
	EXPECT_EQ(Ref<InputEventKey>(left[0])->get_keycode(), KEY_B);
	map->action_erase_events("act");
	EXPECT_EQ(map->action_get_events("act").size(), 0);
	EXPECT_TRUE(map->has_action("act"));
	map->erase_action("act");
	EXPECT_FALSE(map->has_action("act"));
	EXPECT_TRUE(capture.empty());
}

TEST_F(InputMapTest, DescriptionsJoinKeyTexts) {
	map->add_action("pad");
	map->action_add_event("pad", InputEventJoypadButton::create_reference(JoyButton::A, -1));
	EXPECT_EQ(input_test_text(map->get_action_description("pad")), "Action has no bound inputs");
	map->action_add_event("pad", InputEventKey::create_reference(KEY_ENTER));
	Ref<InputEventKey> ctrl_s = InputEventKey::create_reference(KEY_MASK_CTRL | KEY_S);
	map->action_add_event("pad", ctrl_s);
	EXPECT_EQ(input_test_text(map->get_action_description("pad")), "Enter or Ctrl+S");
}

TEST_F(InputMapTest, LoadingReplacesActionsFromSettings) {
	ProjectSettingsScope settings;
	map->add_action("a");
	map->add_action("old");

	Dictionary without_events;
	without_events["deadzone"] = 0.7;
	settings->set_setting("input/a", without_events);

	Array left_events;
	left_events.push_back(Variant());
	left_events.push_back(key(KEY_LEFT));
	left_events.push_back(Variant(int64_t(5)));
	left_events.push_back(input_test_new<Shortcut>());
	Dictionary left;
	left["events"] = left_events;
	settings->set_setting("input/move/left", left);

	Dictionary jump;
	jump["deadzone"] = 0.9;
	jump["events"] = Array();
	settings->set_setting("input/jump", jump);

	// Whatever a settings file may hold.
	settings->set_setting("input/text", "not a dictionary");
	Dictionary odd;
	odd["events"] = "no array";
	odd["deadzone"] = "fast";
	settings->set_setting("input/odd", odd);
	settings->set_setting("display/size", 3);

	InputSignalCounter loaded;
	map->connect("project_settings_loaded", callable_mp(&loaded, &InputSignalCounter::bump));
	ErrorCapture capture;
	map->load_from_project_settings();
	EXPECT_EQ(loaded.count, 1);
	EXPECT_TRUE(capture.empty());

	EXPECT_FALSE(map->has_action("a"));
	EXPECT_FALSE(map->has_action("old"));
	EXPECT_FALSE(map->has_action("text"));
	ASSERT_TRUE(map->has_action("move/left"));
	EXPECT_EQ(map->action_get_deadzone("move/left"), 0.2f);
	const TypedArray<InputEvent> events = map->action_get_events("move/left");
	ASSERT_EQ(events.size(), 1);
	EXPECT_EQ(Ref<InputEvent>(events[0])->get_device(), 16);
	EXPECT_FLOAT_EQ(map->action_get_deadzone("jump"), 0.9f);
	EXPECT_TRUE(map->has_action("odd"));
	EXPECT_EQ(map->action_get_events("odd").size(), 0);

	memdelete(map);
	map = memnew(InputMap);
	map->connect("project_settings_loaded", callable_mp(&loaded, &InputSignalCounter::bump));
	settings->set_setting("input/move/left", Variant());
	map->load_from_project_settings();
	EXPECT_EQ(loaded.count, 2);
}

TEST_F(InputMapTest, TheOlderAddActionFormDefaultsToHalf) {
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("InputMap", "add_action");
	ASSERT_EQ(hashes.size(), 1);
	MethodBind *compat = ClassDB::get_method_with_compatibility("InputMap", "add_action", hashes[0]);
	ASSERT_NE(compat, nullptr);
	const Variant name = StringName("older");
	const Variant *args[] = { &name };
	Callable::CallError error;
	compat->call(map, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(map->action_get_deadzone("older"), 0.5f);

	call_bound(map, "InputMap", "add_action", { StringName("newer") });
	EXPECT_FLOAT_EQ(map->action_get_deadzone("newer"), 0.2f);
}
