// Joypad, touch, action, MIDI and shortcut events.

#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/callable_method_pointer.h"

#include "tests/core/input/input_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>

class InputEventDeviceTest : public testing::Test {
protected:
	void SetUp() override { ensure_input_classes_registered(); }
};

namespace {

Ref<InputEventJoypadMotion> input_event_device_motion(JoyAxis p_axis, float p_value) {
	Ref<InputEventJoypadMotion> motion = input_test_new<InputEventJoypadMotion>();
	motion->set_axis(p_axis);
	motion->set_axis_value(p_value);
	return motion;
}

} // namespace

TEST_F(InputEventDeviceTest, AxisRangeIsCheckedAndAnnounced) {
	Ref<InputEventJoypadMotion> motion = input_test_new<InputEventJoypadMotion>();
	InputSignalCounter changed;
	motion->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	motion->set_axis(JoyAxis::INVALID);
	EXPECT_EQ(motion->get_axis(), JoyAxis::INVALID);
	motion->set_axis(JoyAxis::MAX);
	EXPECT_EQ(motion->get_axis(), JoyAxis::MAX);
	EXPECT_EQ(changed.count, 2);

	ErrorCapture capture;
	motion->set_axis(JoyAxis(11));
	motion->set_axis(JoyAxis(-2));
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.last().function, "set_axis");
	EXPECT_EQ(capture.last().error, "Condition \"p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX\" is true.");
	EXPECT_EQ(motion->get_axis(), JoyAxis::MAX);
	EXPECT_EQ(changed.count, 2);

	// The factory keeps axis 0 after the refusal and still sets the rest.
	capture.clear();
	const Ref<InputEventJoypadMotion> made = InputEventJoypadMotion::create_reference(JoyAxis(40), 0.75f, 3);
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_EQ(made->get_axis(), JoyAxis::LEFT_X);
	EXPECT_EQ(made->get_axis_value(), 0.75f);
	EXPECT_EQ(made->get_device(), 3);
}

TEST_F(InputEventDeviceTest, AxisValuePressesFromHalfDeflection) {
	const struct {
		float value;
		bool pressed;
	} cases[] = { { 0.5f, true }, { 0.49f, false }, { -0.7f, true }, { 0.0f, false }, { NAN, false }, { -INFINITY, true } };
	for (const auto &c : cases) {
		EXPECT_EQ(input_event_device_motion(JoyAxis::LEFT_X, c.value)->is_pressed(), c.pressed) << c.value;
	}
}

TEST_F(InputEventDeviceTest, MotionMatchingAppliesTheDeadZone) {
	const struct {
		float bound;
		float incoming;
		float deadzone;
		bool exact;
		bool matches;
		bool pressed;
		float strength;
		float raw;
	} cases[] = {
		{ -1.0f, 0.8f, 0.5f, false, true, false, 0.0f, 0.0f }, // Opposite side: matched but released.
		{ -1.0f, 0.8f, 0.5f, true, false, false, -1.0f, -1.0f },
		{ 1.0f, 0.75f, 0.5f, false, true, true, 0.5f, 0.75f },
		{ 1.0f, 0.3f, 0.5f, false, true, false, 0.0f, 0.3f },
		{ 1.0f, 1.0f, 1.0f, false, true, true, 1.0f, 1.0f },
		{ 1.0f, 0.0f, 0.0f, false, true, true, 0.0f, 0.0f }, // A resting axis counts as the same direction.
		{ 1.0f, 0.75f, 0.5f, true, true, true, 0.5f, 0.75f },
	};
	for (const auto &c : cases) {
		const Ref<InputEventJoypadMotion> bound = input_event_device_motion(JoyAxis::LEFT_Y, c.bound);
		const Ref<InputEventJoypadMotion> incoming = input_event_device_motion(JoyAxis::LEFT_Y, c.incoming);
		bool pressed = false;
		float strength = -1.0f;
		float raw = -1.0f;
		EXPECT_EQ(bound->match_action_event(incoming, c.exact, c.deadzone, &pressed, &strength, &raw), c.matches)
				<< c.incoming << " dead zone " << c.deadzone;
		EXPECT_EQ(pressed, c.pressed) << c.incoming;
		EXPECT_FLOAT_EQ(strength, c.strength) << c.incoming;
		EXPECT_FLOAT_EQ(raw, c.raw) << c.incoming;
	}
	const Ref<InputEventJoypadMotion> bound = input_event_device_motion(JoyAxis::LEFT_Y, 1.0f);
	EXPECT_FALSE(bound->match_action_event(input_event_device_motion(JoyAxis::RIGHT_X, 1.0f), false, 0.5f, nullptr,
			nullptr, nullptr));
	EXPECT_TRUE(bound->is_match(input_event_device_motion(JoyAxis::LEFT_Y, 0.1f), true));
	EXPECT_FALSE(bound->is_match(input_event_device_motion(JoyAxis::LEFT_Y, -0.1f), true));
	EXPECT_TRUE(bound->is_match(input_event_device_motion(JoyAxis::LEFT_Y, -0.1f), false));

	// A NaN incoming value is never pressed.
	bool pressed = true;
	float strength = -1.0f;
	float raw = -1.0f;
	EXPECT_TRUE(bound->match_action_event(input_event_device_motion(JoyAxis::LEFT_Y, NAN), false, 0.5f, &pressed,
			&strength, &raw));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);
}

TEST_F(InputEventDeviceTest, ButtonsMatchByIndexAlone) {
	const Ref<InputEventJoypadButton> bound = InputEventJoypadButton::create_reference(JoyButton::X, -1);
	EXPECT_EQ(bound->get_device(), -1);
	EXPECT_FALSE(bound->is_pressed());

	Ref<InputEventJoypadButton> press = input_test_new<InputEventJoypadButton>();
	press->set_button_index(JoyButton::X);
	press->set_pressed(true);
	press->set_pressure(0.2f);
	bool pressed = false;
	float strength = -1.0f;
	EXPECT_TRUE(bound->match_action_event(press, true, 0.99f, &pressed, &strength, nullptr));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(strength, 1.0f);

	press->set_pressed(false);
	EXPECT_TRUE(bound->match_action_event(press, false, 0.5f, &pressed, &strength, nullptr));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);

	Ref<InputEventJoypadButton> other = input_test_new<InputEventJoypadButton>();
	EXPECT_FALSE(bound->match_action_event(other, false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_FALSE(bound->is_match(other, false));
	EXPECT_TRUE(bound->is_match(press, true));
}

TEST_F(InputEventDeviceTest, JoypadTexts) {
	const struct {
		int32_t button;
		float pressure;
		const char *text;
	} buttons[] = {
		{ 0, 0.0f, "Joypad Button 0 (Bottom Action, Sony Cross, Xbox A, Nintendo B)" },
		{ 22, 0.0f, "Joypad Button 22 ()" },
		{ 40, 0.0f, "Joypad Button 40" },
		{ -3, 0.0f, "Joypad Button -3" },
		{ 3, 0.5f, "Joypad Button 3 (Top Action, Sony Triangle, Xbox Y, Nintendo X), Pressure: 0.5" },
	};
	for (const auto &b : buttons) {
		Ref<InputEventJoypadButton> button = input_test_new<InputEventJoypadButton>();
		button->set_button_index(JoyButton(b.button));
		button->set_pressure(b.pressure);
		EXPECT_EQ(input_test_text(button->as_text()), b.text);
	}
	Ref<InputEventJoypadButton> button = input_test_new<InputEventJoypadButton>();
	button->set_button_index(JoyButton::START);
	button->set_pressed(true);
	EXPECT_EQ(input_test_text(button->_to_string()), "InputEventJoypadButton: button_index=6, pressed=true, pressure=0.00");

	EXPECT_EQ(input_test_text(input_event_device_motion(JoyAxis(6), 0.25f)->as_text()),
			"Joypad Motion on Axis 6 (Joystick 3 X-Axis) with Value 0.25");
	EXPECT_EQ(input_test_text(input_event_device_motion(JoyAxis::INVALID, 0.0f)->as_text()),
			"Joypad Motion on Axis -1 (Unknown Joypad Axis) with Value 0.00");
	EXPECT_EQ(input_test_text(input_event_device_motion(JoyAxis::MAX, 0.0f)->as_text()),
			"Joypad Motion on Axis 10 (Unknown Joypad Axis) with Value 0.00");
	EXPECT_EQ(input_test_text(input_event_device_motion(JoyAxis::RIGHT_Y, -1.0f)->_to_string()),
			"InputEventJoypadMotion: axis=3, axis_value=-1.00");
}

TEST_F(InputEventDeviceTest, TouchTextsAndCopies) {
	Ref<InputEventScreenTouch> touch = input_test_new<InputEventScreenTouch>();
	touch->set_index(2);
	touch->set_position(Vector2(12, 30));
	touch->set_pressed(true);
	EXPECT_EQ(input_test_text(touch->as_text()), "Screen touched at ((12.0, 30.0)) with 2 touch points");
	touch->set_canceled(true);
	EXPECT_EQ(input_test_text(touch->as_text()), "Screen canceled at ((12.0, 30.0)) with 2 touch points");
	EXPECT_EQ(input_test_text(touch->_to_string()),
			"InputEventScreenTouch: index=2, pressed=true, canceled=true, position=((12.0, 30.0)), double_tap=false");

	const Ref<InputEventScreenTouch> moved = touch->xformed_by(Transform2D(0.0f, Vector2(1, 2)), Vector2(1, 1));
	EXPECT_EQ(moved->get_position(), Vector2(14, 33));
	EXPECT_EQ(moved->get_index(), 2);
	EXPECT_TRUE(moved->is_canceled());
	EXPECT_EQ(touch->get_position(), Vector2(12, 30));
}

TEST_F(InputEventDeviceTest, DragsMergePerFingerAndRotateMovement) {
	Ref<InputEventScreenDrag> first = input_test_new<InputEventScreenDrag>();
	first->set_relative(Vector2(1, 2));
	first->set_pressure(0.3f);
	Ref<InputEventScreenDrag> other_finger = input_test_new<InputEventScreenDrag>();
	other_finger->set_index(1);
	other_finger->set_relative(Vector2(9, 9));
	EXPECT_FALSE(first->accumulate(other_finger));
	EXPECT_EQ(first->get_relative(), Vector2(1, 2));
	EXPECT_EQ(other_finger->get_relative(), Vector2(9, 9));

	Ref<InputEventScreenDrag> second = input_test_new<InputEventScreenDrag>();
	second->set_relative(Vector2(3, 4));
	second->set_position(Vector2(50, 60));
	second->set_pressure(0.9f);
	EXPECT_TRUE(first->accumulate(second));
	EXPECT_EQ(first->get_relative(), Vector2(4, 6));
	EXPECT_EQ(first->get_position(), Vector2(50, 60));
	EXPECT_EQ(first->get_pressure(), 0.3f);

	first->set_velocity(Vector2(1, 0));
	first->set_screen_relative(Vector2(4, 6));
	first->set_screen_velocity(Vector2(1, 0));
	const Ref<InputEventScreenDrag> translated = first->xformed_by(Transform2D(0.0f, Vector2(10, 10)));
	EXPECT_EQ(translated->get_position(), Vector2(60, 70));
	EXPECT_EQ(translated->get_relative(), Vector2(4, 6));
	EXPECT_EQ(translated->get_velocity(), Vector2(1, 0));

	const Transform2D quarter_turn(0, 1, -1, 0, 0, 0);
	const Ref<InputEventScreenDrag> rotated = first->xformed_by(quarter_turn);
	EXPECT_EQ(rotated->get_relative(), Vector2(-6, 4));
	EXPECT_EQ(rotated->get_velocity(), Vector2(0, 1));
	EXPECT_EQ(rotated->get_screen_relative(), Vector2(4, 6));
	EXPECT_EQ(rotated->get_screen_velocity(), Vector2(1, 0));
	EXPECT_EQ(input_test_text(first->as_text()),
			"Screen dragged with 0 touch points at position ((50.0, 60.0)) with velocity of ((1.0, 0.0))");
}

TEST_F(InputEventDeviceTest, ActionEventsMatchByName) {
	Ref<InputEventAction> fresh = input_test_new<InputEventAction>();
	EXPECT_EQ(fresh->get_strength(), 1.0f);
	EXPECT_EQ(fresh->get_event_index(), -1);
	EXPECT_FALSE(fresh->is_pressed());
	EXPECT_TRUE(fresh->is_action_type());
	EXPECT_EQ(fresh->get_event_kind(), InputEventKind::ACTION);
	EXPECT_EQ(input_test_text(fresh->_to_string()), "InputEventAction: action=\"\", pressed=false");

	const struct {
		float in;
		float stored;
	} strengths[] = { { 1.5f, 1.0f }, { -0.2f, 0.0f }, { 0.25f, 0.25f } };
	for (const auto &s : strengths) {
		fresh->set_strength(s.in);
		EXPECT_EQ(fresh->get_strength(), s.stored);
	}

	Ref<InputEventAction> bound = input_test_new<InputEventAction>();
	bound->set_action("fire");
	Ref<InputEventAction> incoming = input_test_new<InputEventAction>();
	incoming->set_action("fire");
	incoming->set_pressed(true);
	incoming->set_strength(0.3f);
	bool pressed = false;
	float strength = -1.0f;
	float raw = -1.0f;
	EXPECT_TRUE(bound->match_action_event(incoming, true, 0.9f, &pressed, &strength, &raw));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(strength, 1.0f);
	EXPECT_EQ(raw, 1.0f);
	incoming->set_pressed(false);
	EXPECT_TRUE(bound->match_action_event(incoming, false, 0.5f, &pressed, &strength, &raw));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);

	incoming->set_action("jump");
	pressed = true;
	EXPECT_FALSE(bound->match_action_event(incoming, false, 0.5f, &pressed, &strength, &raw));
	EXPECT_TRUE(pressed);
	EXPECT_FALSE(bound->match_action_event(input_test_new<InputEventKey>(), false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_TRUE(bound->matches_action_name("fire"));
	EXPECT_FALSE(bound->is_match(Ref<InputEvent>(), false));
}

TEST_F(InputEventDeviceTest, ActionTextComesFromTheFirstBoundEvent) {
	Ref<InputEventAction> action = input_test_new<InputEventAction>();
	action->set_action("move");
	EXPECT_EQ(input_test_text(action->as_text()), ""); // No input map.
	{
		InputMap map;
		EXPECT_EQ(input_test_text(action->as_text()), ""); // No such action.
		map.add_action("move");
		EXPECT_EQ(input_test_text(action->as_text()), "");
		map.action_add_event("move", InputEventKey::create_reference(KEY_LEFT));
		EXPECT_EQ(input_test_text(action->as_text()), "Left");

		// The map's own answer for an action event in matching.
		Ref<InputEventKey> left = InputEventKey::create_reference(KEY_LEFT);
		EXPECT_TRUE(action->is_match(left, false));
		ErrorCapture capture;
		action->set_action("nope");
		EXPECT_FALSE(action->is_match(left, false));
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST_F(InputEventDeviceTest, MIDITexts) {
	Ref<InputEventMIDI> midi = input_test_new<InputEventMIDI>();
	EXPECT_EQ(input_test_text(midi->_to_string()),
			"InputEventMIDI: channel=0, message=0, pitch=0, velocity=0, pressure=0, controller_number=0, "
			"controller_value=0, instrument=0");
	midi->set_message(MIDIMessage::NOTE_ON);
	midi->set_channel(1);
	midi->set_pitch(60);
	midi->set_velocity(100);
	EXPECT_EQ(input_test_text(midi->_to_string()), "InputEventMIDI: Note On: channel=1, pitch=60, velocity=100");
	EXPECT_EQ(input_test_text(midi->as_text()), "MIDI Input on Channel=1 Message=9");

	midi->set_message(MIDIMessage::PROGRAM_CHANGE);
	midi->set_instrument(7);
	EXPECT_EQ(input_test_text(midi->_to_string()),
			"InputEventMIDI: channel=1, message=12, pitch=60, velocity=100, pressure=0, controller_number=0, "
			"controller_value=0, instrument=7");
	midi->set_message(MIDIMessage::PITCH_BEND);
	EXPECT_EQ(input_test_text(midi->_to_string()), "InputEventMIDI: Pitch Bend: channel=1, pitch=60");
	EXPECT_EQ(midi->get_event_kind(), InputEventKind::MIDI);
	EXPECT_FALSE(midi->is_action_type());
}

TEST_F(InputEventDeviceTest, ShortcutEventWithoutAShortcutPrintsNone) {
	Ref<InputEventShortcut> event = input_test_new<InputEventShortcut>();
	EXPECT_TRUE(event->is_pressed());
	EXPECT_EQ(event->get_event_kind(), InputEventKind::SHORTCUT);

	ErrorCapture capture;
	EXPECT_EQ(input_test_text(event->as_text()), "None");
	EXPECT_EQ(input_test_text(event->_to_string()), "None");
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "as_text");
	EXPECT_EQ(capture.reports()[0].error, "Condition \"shortcut.is_null()\" is true. Returning: \"None\"");
	EXPECT_EQ(capture.reports()[1].function, "_to_string");

	Ref<Shortcut> shortcut = input_test_new<Shortcut>();
	InputSignalCounter changed;
	event->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	event->set_shortcut(shortcut);
	event->set_shortcut(shortcut);
	EXPECT_EQ(changed.count, 2);
	EXPECT_EQ(input_test_text(event->as_text()), "Input Event with Shortcut=None");
	EXPECT_EQ(input_test_text(event->_to_string()), "InputEventShortcut: shortcut=None");
}
