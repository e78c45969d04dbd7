// The event root, the modifier rules and key events: texts, matching and the key factory.

#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/property_info.h"
#include "core/templates/list.h"

#include "tests/core/input/input_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class InputEventTest : public testing::Test {
protected:
	void SetUp() override { ensure_input_classes_registered(); }

	// The usage the event's property list gives a property, or -1 when it is not listed.
	static int64_t usage_of(const Object *p_object, const char *p_property) {
		List<PropertyInfo> properties;
		p_object->get_property_list(&properties);
		for (const List<PropertyInfo>::Element *E = properties.front(); E; E = E->next()) {
			if (E->get().name == p_property) {
				return int64_t(E->get().usage);
			}
		}
		return -1;
	}
};

namespace {

Ref<InputEventKey> input_event_test_key(Key p_keycode, bool p_pressed = true) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	key->set_keycode(p_keycode);
	key->set_pressed(p_pressed);
	return key;
}

} // namespace

TEST_F(InputEventTest, NewEventsCarryTheirDeviceAndTheRootConstants) {
	EXPECT_EQ(input_test_new<InputEventKey>()->get_device(), InputEvent::DEVICE_ID_KEYBOARD);
	EXPECT_EQ(input_test_new<InputEventMouseButton>()->get_device(), 32);
	EXPECT_EQ(input_test_new<InputEventMouseMotion>()->get_device(), 32);
	EXPECT_EQ(ClassDB::get_integer_constant("InputEvent", "DEVICE_ID_EMULATION"), -1);
	EXPECT_EQ(ClassDB::get_integer_constant("InputEvent", "DEVICE_ID_KEYBOARD"), 16);
	EXPECT_EQ(ClassDB::get_integer_constant("InputEvent", "DEVICE_ID_MOUSE"), 32);
}

TEST_F(InputEventTest, ScriptsCreateOnlyTheConcreteEvents) {
	for (const char *abstract : { "InputEvent", "InputEventFromWindow", "InputEventWithModifiers", "InputEventMouse",
				 "InputEventGesture" }) {
		EXPECT_FALSE(ClassDB::can_instantiate(abstract)) << abstract;
	}
	for (const char *concrete : { "InputEventKey", "InputEventMouseButton", "InputEventMouseMotion",
				 "InputEventJoypadMotion", "InputEventJoypadButton", "InputEventScreenTouch", "InputEventScreenDrag",
				 "InputEventMagnifyGesture", "InputEventPanGesture", "InputEventAction", "InputEventMIDI",
				 "InputEventShortcut", "Shortcut" }) {
		EXPECT_TRUE(ClassDB::can_instantiate(concrete)) << concrete;
	}
}

TEST_F(InputEventTest, CanceledPressIsNeitherPressedNorReleased) {
	Ref<InputEventMouseButton> mb = input_test_new<InputEventMouseButton>();
	mb->set_pressed(true);
	mb->set_canceled(true);
	EXPECT_FALSE(mb->is_pressed());
	EXPECT_FALSE(mb->is_released());
	EXPECT_TRUE(mb->is_canceled());
	mb->set_canceled(false);
	EXPECT_TRUE(mb->is_pressed());
	mb->set_pressed(false);
	EXPECT_TRUE(mb->is_released());
}

TEST_F(InputEventTest, EchoCountsAsPressedOnlyWhenAllowed) {
	InputMap map;
	map.add_action("jump");
	map.action_add_event("jump", input_event_test_key(KEY_SPACE));

	Ref<InputEventKey> echo = input_event_test_key(KEY_SPACE);
	echo->set_echo(true);
	EXPECT_FALSE(echo->is_action_pressed("jump"));
	EXPECT_TRUE(echo->is_action_pressed("jump", true));
	EXPECT_TRUE(echo->is_action("jump"));
	EXPECT_EQ(echo->get_action_strength("jump"), 1.0f);

	Ref<InputEventKey> other = input_event_test_key(KEY_A, false);
	EXPECT_FALSE(other->is_action_released("jump"));
	EXPECT_EQ(other->get_action_strength("jump"), 0.0f);
	Ref<InputEventKey> release = input_event_test_key(KEY_SPACE, false);
	EXPECT_TRUE(release->is_action_released("jump"));
}

TEST_F(InputEventTest, ActionQueriesWithoutAnInputMapAnswerFalse) {
	ASSERT_EQ(InputMap::get_singleton(), nullptr);
	Ref<InputEventKey> key = input_event_test_key(KEY_SPACE);
	ErrorCapture capture;
	EXPECT_FALSE(key->is_action("jump"));
	EXPECT_FALSE(key->is_action_pressed("jump", true));
	EXPECT_FALSE(key->is_action_released("jump"));
	EXPECT_EQ(key->get_action_strength("jump"), 0.0f);
	EXPECT_EQ(key->get_action_raw_strength("jump"), 0.0f);
	EXPECT_TRUE(capture.empty());
}

TEST_F(InputEventTest, AutoremapSetsCtrlAndAnnouncesEachChangeOnce) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	key->set_meta_pressed(true);
	InputSignalCounter changed;
	InputSignalCounter list_changed;
	key->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	key->connect("property_list_changed", callable_mp(&list_changed, &InputSignalCounter::bump));

	key->set_command_or_control_autoremap(true);
	EXPECT_TRUE(key->is_ctrl_pressed());
	EXPECT_FALSE(key->is_meta_pressed());
	EXPECT_TRUE(key->is_command_or_control_pressed());
	EXPECT_EQ(changed.count, 1);
	EXPECT_EQ(list_changed.count, 1);

	key->set_command_or_control_autoremap(true);
	EXPECT_EQ(changed.count, 1);
	EXPECT_EQ(list_changed.count, 1);

	key->set_command_or_control_autoremap(false);
	EXPECT_FALSE(key->is_ctrl_pressed());
	EXPECT_FALSE(key->is_meta_pressed());
	EXPECT_EQ(changed.count, 2);
	EXPECT_EQ(list_changed.count, 2);
}

TEST_F(InputEventTest, AutoremapRefusesDirectCtrlAndMeta) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	key->set_command_or_control_autoremap(true);
	InputSignalCounter changed;
	key->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));

	ErrorCapture capture;
	key->set_ctrl_pressed(false);
	key->set_meta_pressed(true);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "set_ctrl_pressed");
	EXPECT_EQ(capture.reports()[0].error, "Condition \"command_or_control_autoremap\" is true.");
	EXPECT_EQ(capture.reports()[0].message, "Command or Control autoremapping is enabled, cannot set Control directly!");
	EXPECT_EQ(capture.reports()[1].function, "set_meta_pressed");
	EXPECT_EQ(capture.reports()[1].message, "Command or Control autoremapping is enabled, cannot set Meta directly!");
	EXPECT_TRUE(key->is_ctrl_pressed());
	EXPECT_FALSE(key->is_meta_pressed());
	EXPECT_EQ(changed.count, 0);

	const int64_t mask = key->get_modifiers_mask();
	EXPECT_EQ(mask, int64_t(KEY_MASK_CTRL));
	EXPECT_EQ(mask & KEY_MASK_CMD_OR_CTRL, 0);
}

TEST_F(InputEventTest, ModifierTextFollowsAFixedOrder) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	EXPECT_EQ(input_test_text(key->InputEventWithModifiers::as_text()), "");
	key->set_shift_pressed(true);
	key->set_ctrl_pressed(true);
	EXPECT_EQ(input_test_text(key->InputEventWithModifiers::as_text()), "Ctrl+Shift");
	key->set_meta_pressed(true);
	key->set_alt_pressed(true);
	EXPECT_EQ(input_test_text(key->InputEventWithModifiers::as_text()), "Ctrl+Alt+Shift+Windows");

	// A class with no text of its own prints its modifier text.
	Ref<InputEventMouse> mouse = input_test_new<InputEventMouse>();
	mouse->set_shift_pressed(true);
	mouse->set_ctrl_pressed(true);
	EXPECT_EQ(input_test_text(mouse->as_text()), "Ctrl+Shift");
	EXPECT_EQ(input_test_text(mouse->_to_string()), "Ctrl+Shift");
}

TEST_F(InputEventTest, SavedEventsHoldEitherTheAutoremapOrCtrlAndMeta) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	EXPECT_EQ(usage_of(key.ptr(), "command_or_control_autoremap"), PROPERTY_USAGE_EDITOR);
	EXPECT_EQ(usage_of(key.ptr(), "ctrl_pressed"), PROPERTY_USAGE_DEFAULT);
	EXPECT_EQ(usage_of(key.ptr(), "meta_pressed"), PROPERTY_USAGE_DEFAULT);

	key->set_command_or_control_autoremap(true);
	EXPECT_EQ(usage_of(key.ptr(), "command_or_control_autoremap"), PROPERTY_USAGE_DEFAULT);
	EXPECT_EQ(usage_of(key.ptr(), "ctrl_pressed"), 0);
	EXPECT_EQ(usage_of(key.ptr(), "meta_pressed"), 0);
	EXPECT_EQ(usage_of(key.ptr(), "shift_pressed"), PROPERTY_USAGE_DEFAULT);
}

TEST_F(InputEventTest, RootTransformReturnsTheSameObject) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	const Ref<InputEvent> moved = key->xformed_by(Transform2D(0.5f, Vector2(3, 4)));
	EXPECT_EQ(moved.ptr(), key.ptr());
}

TEST_F(InputEventTest, KeyTextsWithoutTranslation) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	EXPECT_EQ(input_test_text(key->as_text()), "(unset)");
	EXPECT_EQ(input_test_text(key->as_text_keycode()), "(unset)");
	EXPECT_EQ(input_test_text(key->as_text_location()), "");
	EXPECT_EQ(input_test_text(key->_to_string()),
			"InputEventKey: keycode=(unset), mods=none, physical=false, location=unspecified, pressed=false, echo=false");

	key->set_keycode(KEY_ESCAPE);
	key->set_ctrl_pressed(true);
	key->set_shift_pressed(true);
	EXPECT_EQ(input_test_text(key->as_text()), "Ctrl+Shift+Escape");
	EXPECT_EQ(input_test_text(key->_to_string()),
			"InputEventKey: keycode=4194305 (Escape), mods=Ctrl+Shift, physical=false, location=unspecified, "
			"pressed=false, echo=false");

	Ref<InputEventKey> physical = input_test_new<InputEventKey>();
	physical->set_physical_keycode(KEY_W);
	physical->set_location(KEY_LOCATION_LEFT);
	EXPECT_EQ(input_test_text(physical->as_text()), "W - Physical");
	EXPECT_EQ(input_test_text(physical->as_text_physical_keycode()), "W");
	EXPECT_EQ(input_test_text(physical->as_text_location()), "left");
	physical->set_physical_keycode(KEY_ESCAPE);
	EXPECT_EQ(input_test_text(physical->as_text()), "Escape");

	Ref<InputEventKey> label = input_test_new<InputEventKey>();
	label->set_key_label(KEY_Q);
	label->set_alt_pressed(true);
	EXPECT_EQ(input_test_text(label->as_text()), "Alt+Q - Unicode");

	Ref<InputEventKey> unicode = input_test_new<InputEventKey>();
	unicode->set_unicode(0xE9);
	unicode->set_pressed(true);
	EXPECT_EQ(input_test_text(unicode->as_text()), "(unset)");
	EXPECT_EQ(input_test_text(unicode->_to_string()),
			"InputEventKey: keycode=U+e9 (\xC3\xA9), mods=none, physical=false, location=unspecified, pressed=true, "
			"echo=false");
}

TEST_F(InputEventTest, KeyMatchingAllowsExtraModifiersUnlessExact) {
	Ref<InputEventKey> action = input_event_test_key(KEY_S);
	action->set_ctrl_pressed(true);

	Ref<InputEventKey> incoming = input_event_test_key(KEY_S);
	incoming->set_ctrl_pressed(true);
	incoming->set_shift_pressed(true);
	bool pressed = false;
	float strength = -1.0f;
	float raw = -1.0f;
	EXPECT_TRUE(action->match_action_event(incoming, false, 0.5f, &pressed, &strength, &raw));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(strength, 1.0f);
	EXPECT_EQ(raw, 1.0f);
	EXPECT_FALSE(action->match_action_event(incoming, true, 0.5f, nullptr, nullptr, nullptr));

	// Letting go of the key after the modifier still releases the action.
	Ref<InputEventKey> release = input_event_test_key(KEY_S, false);
	EXPECT_TRUE(action->match_action_event(release, false, 0.5f, &pressed, &strength, &raw));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);
	EXPECT_EQ(raw, 0.0f);

	// A pressed S without Ctrl is not the action; outputs stay as they were.
	pressed = true;
	EXPECT_FALSE(action->match_action_event(input_event_test_key(KEY_S), false, 0.5f, &pressed, nullptr, nullptr));
	EXPECT_TRUE(pressed);
	EXPECT_FALSE(action->match_action_event(input_test_new<InputEventMouseButton>(), false, 0.5f, nullptr, nullptr,
			nullptr));

	EXPECT_TRUE(action->is_match(incoming, false));
	EXPECT_FALSE(action->is_match(incoming, true));
	EXPECT_FALSE(action->is_match(Ref<InputEvent>(), false));
}

TEST_F(InputEventTest, PhysicalKeysMatchByLocationWhenOneIsGiven) {
	Ref<InputEventKey> left_shift = input_test_new<InputEventKey>();
	left_shift->set_physical_keycode(KEY_SHIFT);
	left_shift->set_location(KEY_LOCATION_LEFT);

	Ref<InputEventKey> right = input_test_new<InputEventKey>();
	right->set_physical_keycode(KEY_SHIFT);
	right->set_location(KEY_LOCATION_RIGHT);
	right->set_pressed(true);
	Ref<InputEventKey> left = input_test_new<InputEventKey>();
	left->set_physical_keycode(KEY_SHIFT);
	left->set_location(KEY_LOCATION_LEFT);
	left->set_pressed(true);

	EXPECT_FALSE(left_shift->match_action_event(right, false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_TRUE(left_shift->match_action_event(left, false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_FALSE(left_shift->is_match(right, false));

	left_shift->set_location(KEY_LOCATION_UNSPECIFIED);
	EXPECT_TRUE(left_shift->match_action_event(right, false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_TRUE(left_shift->is_match(right, false));

	// An event with no code set matches nothing.
	EXPECT_FALSE(input_test_new<InputEventKey>()->match_action_event(left, false, 0.5f, nullptr, nullptr, nullptr));
}

TEST_F(InputEventTest, KeyFactoryTurnsModifierBitsIntoFlags) {
	Ref<InputEventKey> key = InputEventKey::create_reference(Key(KEY_MASK_CMD_OR_CTRL | KEY_A));
	EXPECT_EQ(key->get_keycode(), KEY_A);
	EXPECT_EQ(key->get_unicode(), U'A');
	EXPECT_TRUE(key->is_command_or_control_autoremap());
	EXPECT_TRUE(key->is_ctrl_pressed());
	EXPECT_EQ(uint32_t(key->get_keycode_with_modifiers()), uint32_t(KEY_MASK_CTRL | KEY_A));

	Ref<InputEventKey> escape = InputEventKey::create_reference(KEY_ESCAPE, true);
	EXPECT_EQ(escape->get_physical_keycode(), KEY_ESCAPE);
	EXPECT_EQ(escape->get_keycode(), KEY_NONE);
	EXPECT_EQ(escape->get_unicode(), 0u);

	Ref<InputEventKey> plain = InputEventKey::create_reference(Key(KEY_MASK_SHIFT | KEY_MASK_ALT | KEY_MASK_META |
			KEY_MASK_CTRL | KEY_MASK_KPAD | KEY_F5));
	EXPECT_FALSE(plain->is_command_or_control_autoremap());
	EXPECT_EQ(int64_t(plain->get_modifiers_mask()),
			int64_t(KEY_MASK_SHIFT | KEY_MASK_ALT | KEY_MASK_META | KEY_MASK_CTRL));
	EXPECT_EQ(plain->get_keycode(), KEY_F5);
}

TEST_F(InputEventTest, KeyFactoryIgnoresCtrlAndMetaBesideTheAutoremap) {
	ErrorCapture capture;
	Ref<InputEventKey> key = InputEventKey::create_reference(Key(KEY_MASK_CMD_OR_CTRL | KEY_MASK_META | KEY_C));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "create_reference");
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.last().text(),
			"Invalid Key Modifiers: Command or Control autoremapping is enabled, Meta and Control values are ignored!");
	EXPECT_TRUE(key->is_command_or_control_autoremap());
	EXPECT_TRUE(key->is_ctrl_pressed());
	EXPECT_FALSE(key->is_meta_pressed());
}

TEST_F(InputEventTest, KeySettersEmitChanged) {
	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	InputSignalCounter changed;
	key->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	key->set_keycode(KEY_A);
	key->set_physical_keycode(KEY_A);
	key->set_key_label(KEY_A);
	key->set_unicode(U'a');
	key->set_location(KEY_LOCATION_RIGHT);
	key->set_echo(true);
	key->set_pressed(true);
	key->set_device(3);
	key->set_window_id(7);
	EXPECT_EQ(changed.count, 9);
}

TEST_F(InputEventTest, PropertiesAreListedInTheirOrder) {
	const struct {
		const char *class_name;
		std::vector<std::string> properties;
	} cases[] = {
		{ "InputEvent", { "device" } },
		{ "InputEventWithModifiers",
				{ "command_or_control_autoremap", "alt_pressed", "shift_pressed", "ctrl_pressed", "meta_pressed" } },
		{ "InputEventKey",
				{ "pressed", "keycode", "physical_keycode", "key_label", "unicode", "location", "echo" } },
		{ "InputEventMouseButton", { "factor", "button_index", "canceled", "pressed", "double_click" } },
		{ "InputEventScreenDrag",
				{ "index", "tilt", "pressure", "pen_inverted", "position", "relative", "screen_relative", "velocity",
						"screen_velocity" } },
		{ "InputEventAction", { "action", "pressed", "strength", "event_index" } },
		{ "Shortcut", { "events" } },
	};
	for (const auto &c : cases) {
		List<PropertyInfo> list;
		ClassDB::get_property_list(c.class_name, &list, true);
		std::vector<std::string> names;
		for (const List<PropertyInfo>::Element *E = list.front(); E; E = E->next()) {
			names.push_back(input_test_text(E->get().name));
		}
		EXPECT_EQ(names, c.properties) << c.class_name;
	}

	PropertyInfo events;
	ASSERT_TRUE(ClassDB::get_property_info("Shortcut", "events", &events));
	EXPECT_EQ(events.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(input_test_text(events.hint_string), "24/17:InputEvent");
	PropertyInfo location;
	ASSERT_TRUE(ClassDB::get_property_info("InputEventKey", "location", &location));
	EXPECT_EQ(input_test_text(location.hint_string), "Unspecified,Left,Right");
}
