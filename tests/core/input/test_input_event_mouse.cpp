// Mouse and gesture events: defaults, notifications, texts, transformed copies and merging.

#include "core/input/input_event.h"
#include "core/object/callable_method_pointer.h"

#include "tests/core/input/input_test_support.h"

#include <gtest/gtest.h>

class InputEventMouseTest : public testing::Test {
protected:
	void SetUp() override { ensure_input_classes_registered(); }
};

TEST_F(InputEventMouseTest, NewEventsHaveTheirDefaults) {
	Ref<InputEventMouseButton> mb = input_test_new<InputEventMouseButton>();
	EXPECT_EQ(mb->get_device(), 32);
	EXPECT_EQ(mb->get_factor(), 1.0f);
	EXPECT_EQ(mb->get_button_index(), MouseButton::NONE);
	EXPECT_FALSE(mb->is_double_click());
	EXPECT_TRUE(mb->is_action_type());
	EXPECT_EQ(mb->get_event_kind(), InputEventKind::MOUSE_BUTTON);

	Ref<InputEventMouseMotion> mm = input_test_new<InputEventMouseMotion>();
	EXPECT_EQ(mm->get_device(), 32);
	EXPECT_EQ(mm->get_relative(), Vector2());
	EXPECT_EQ(mm->get_velocity(), Vector2());
	EXPECT_EQ(mm->get_tilt(), Vector2());
	EXPECT_FALSE(mm->is_action_type());
	EXPECT_EQ(mm->get_event_kind(), InputEventKind::MOUSE_MOTION);

	Ref<InputEventMagnifyGesture> magnify = input_test_new<InputEventMagnifyGesture>();
	EXPECT_EQ(magnify->get_factor(), 1.0f);
	EXPECT_EQ(magnify->get_position(), Vector2());
	EXPECT_EQ(input_test_new<InputEventPanGesture>()->get_delta(), Vector2());
}

TEST_F(InputEventMouseTest, IdentitySettersEmitAndSampleSettersDoNot) {
	Ref<InputEventMouseButton> mb = input_test_new<InputEventMouseButton>();
	InputSignalCounter changed;
	mb->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	mb->set_position(Vector2(1, 2));
	mb->set_global_position(Vector2(1, 2));
	mb->set_factor(2.0f);
	mb->set_pressed(true);
	mb->set_canceled(true);
	mb->set_double_click(true);
	EXPECT_EQ(changed.count, 0);
	mb->set_button_mask(MouseButtonMask::LEFT);
	mb->set_button_index(MouseButton::RIGHT);
	EXPECT_EQ(changed.count, 2);
}

TEST_F(InputEventMouseTest, ButtonTexts) {
	Ref<InputEventMouseButton> mb = input_test_new<InputEventMouseButton>();
	mb->set_button_index(MouseButton::LEFT);
	mb->set_ctrl_pressed(true);
	mb->set_double_click(true);
	EXPECT_EQ(input_test_text(mb->as_text()), "Ctrl+Left Mouse Button (Double Click)");

	Ref<InputEventMouseButton> other = input_test_new<InputEventMouseButton>();
	other->set_button_index(MouseButton(12));
	EXPECT_EQ(input_test_text(other->as_text()), "Button #12");
	EXPECT_EQ(input_test_text(input_test_new<InputEventMouseButton>()->as_text()), "Button #0");

	Ref<InputEventMouseButton> left = input_test_new<InputEventMouseButton>();
	left->set_button_index(MouseButton::LEFT);
	left->set_pressed(true);
	left->set_position(Vector2(10, 20));
	left->set_button_mask(MouseButtonMask::LEFT);
	EXPECT_EQ(input_test_text(left->_to_string()),
			"InputEventMouseButton: button_index=1 (Left Mouse Button), mods=none, pressed=true, canceled=false, "
			"position=((10.0, 20.0)), button_mask=1, double_click=false");
}

TEST_F(InputEventMouseTest, MotionTexts) {
	Ref<InputEventMouseMotion> mm = input_test_new<InputEventMouseMotion>();
	mm->set_position(Vector2(10, 20));
	EXPECT_EQ(input_test_text(mm->as_text()), "Mouse motion at position ((10.0, 20.0)) with velocity ((0.0, 0.0))");

	mm->set_button_mask(BitField<MouseButtonMask>(5));
	mm->set_pressure(0.5f);
	mm->set_pen_inverted(true);
	EXPECT_EQ(input_test_text(mm->_to_string()),
			"InputEventMouseMotion: button_mask=5 (Left Mouse Button) (Middle Mouse Button), position=((10.0, 20.0)), "
			"relative=((0.0, 0.0)), velocity=((0.0, 0.0)), pressure=0.50, tilt=((0.0, 0.0)), pen_inverted=(true)");
}

TEST_F(InputEventMouseTest, MotionCopyMovesPositionsAndScalesMovement) {
	Ref<InputEventMouseMotion> mm = input_test_new<InputEventMouseMotion>();
	mm->set_device(5);
	mm->set_window_id(9);
	mm->set_position(Vector2(10, 10));
	mm->set_global_position(Vector2(300, 400));
	mm->set_relative(Vector2(2, 0));
	mm->set_screen_relative(Vector2(2, 0));
	mm->set_velocity(Vector2(4, 1));
	mm->set_screen_velocity(Vector2(4, 1));
	mm->set_pressure(0.25f);
	mm->set_button_mask(MouseButtonMask::RIGHT);
	mm->set_meta("tag", 42);

	const Ref<InputEventMouseMotion> moved = mm->xformed_by(Transform2D(0.0f, Vector2(100, 50)), Vector2(1, 1));
	ASSERT_TRUE(moved.is_valid());
	EXPECT_NE(moved.ptr(), mm.ptr());
	EXPECT_EQ(moved->get_position(), Vector2(111, 61));
	EXPECT_EQ(moved->get_relative(), Vector2(2, 0));
	EXPECT_EQ(moved->get_global_position(), Vector2(300, 400));
	EXPECT_EQ(moved->get_device(), 5);
	EXPECT_EQ(moved->get_window_id(), 9);
	EXPECT_EQ(moved->get_pressure(), 0.25f);
	EXPECT_EQ(int64_t(moved->get_button_mask()), 2);
	EXPECT_EQ(int64_t(moved->get_meta("tag")), 42);
	EXPECT_EQ(mm->get_position(), Vector2(10, 10));

	Transform2D scale;
	scale.scale(Vector2(2, 2));
	const Ref<InputEventMouseMotion> scaled = mm->xformed_by(scale);
	EXPECT_EQ(scaled->get_relative(), Vector2(4, 0));
	EXPECT_EQ(scaled->get_velocity(), Vector2(8, 2));
	EXPECT_EQ(scaled->get_screen_relative(), Vector2(2, 0));
	EXPECT_EQ(scaled->get_screen_velocity(), Vector2(4, 1));
}

TEST_F(InputEventMouseTest, ButtonCopyCarriesCtrlButNotTheAutoremap) {
	Ref<InputEventMouseButton> mb = input_test_new<InputEventMouseButton>();
	mb->set_command_or_control_autoremap(true);
	mb->set_button_index(MouseButton::MIDDLE);
	mb->set_pressed(true);
	mb->set_double_click(true);
	mb->set_factor(3.0f);
	mb->set_position(Vector2(1, 1));

	const Ref<InputEventMouseButton> copy = mb->xformed_by(Transform2D(0.0f, Vector2(5, 5)));
	EXPECT_FALSE(copy->is_command_or_control_autoremap());
	EXPECT_TRUE(copy->is_ctrl_pressed());
	EXPECT_EQ(copy->get_button_index(), MouseButton::MIDDLE);
	EXPECT_TRUE(copy->is_pressed());
	EXPECT_TRUE(copy->is_double_click());
	EXPECT_EQ(copy->get_factor(), 3.0f);
	EXPECT_EQ(copy->get_position(), Vector2(6, 6));
}

TEST_F(InputEventMouseTest, MotionsMergeOnlyWithEqualState) {
	auto make_motion = [](const Vector2 &p_position, const Vector2 &p_relative) {
		Ref<InputEventMouseMotion> mm = input_test_new<InputEventMouseMotion>();
		mm->set_position(p_position);
		mm->set_relative(p_relative);
		mm->set_screen_relative(p_relative);
		mm->set_velocity(p_position);
		mm->set_pressure(0.1f);
		return mm;
	};

	Ref<InputEventMouseMotion> first = make_motion(Vector2(1, 1), Vector2(1, 2));
	Ref<InputEventMouseMotion> second = make_motion(Vector2(5, 6), Vector2(3, 4));
	second->set_pressure(0.9f);
	second->set_device(77); // The device takes no part.
	EXPECT_TRUE(first->accumulate(second));
	EXPECT_EQ(first->get_position(), Vector2(5, 6));
	EXPECT_EQ(first->get_velocity(), Vector2(5, 6));
	EXPECT_EQ(first->get_relative(), Vector2(4, 6));
	EXPECT_EQ(first->get_screen_relative(), Vector2(4, 6));
	EXPECT_EQ(first->get_pressure(), 0.1f);

	Ref<InputEventMouseMotion> masked = make_motion(Vector2(9, 9), Vector2(1, 1));
	masked->set_button_mask(MouseButtonMask::LEFT);
	Ref<InputEventMouseMotion> windowed = make_motion(Vector2(9, 9), Vector2(1, 1));
	windowed->set_window_id(2);
	Ref<InputEventMouseMotion> shifted = make_motion(Vector2(9, 9), Vector2(1, 1));
	shifted->set_shift_pressed(true);
	for (const Ref<InputEventMouseMotion> &different : { masked, windowed, shifted }) {
		EXPECT_FALSE(first->accumulate(different));
	}
	EXPECT_FALSE(first->accumulate(input_test_new<InputEventMouseButton>()));
	EXPECT_EQ(first->get_relative(), Vector2(4, 6));
}

TEST_F(InputEventMouseTest, ButtonMatchingIgnoresExtraModifiersUnlessExact) {
	Ref<InputEventMouseButton> action = input_test_new<InputEventMouseButton>();
	action->set_button_index(MouseButton::RIGHT);

	Ref<InputEventMouseButton> incoming = input_test_new<InputEventMouseButton>();
	incoming->set_button_index(MouseButton::RIGHT);
	incoming->set_pressed(true);
	incoming->set_shift_pressed(true);
	bool pressed = false;
	float strength = -1.0f;
	EXPECT_TRUE(action->match_action_event(incoming, false, 0.5f, &pressed, &strength, nullptr));
	EXPECT_TRUE(pressed);
	EXPECT_EQ(strength, 1.0f);
	EXPECT_FALSE(action->match_action_event(incoming, true, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_TRUE(action->is_match(incoming, false));
	EXPECT_FALSE(action->is_match(incoming, true));

	Ref<InputEventMouseButton> release = input_test_new<InputEventMouseButton>();
	release->set_button_index(MouseButton::RIGHT);
	release->set_ctrl_pressed(true);
	float raw = -1.0f;
	EXPECT_TRUE(action->match_action_event(release, false, 0.5f, &pressed, &strength, &raw));
	EXPECT_FALSE(pressed);
	EXPECT_EQ(strength, 0.0f);
	EXPECT_EQ(raw, 0.0f);
}

TEST_F(InputEventMouseTest, GestureTextsAndCopies) {
	Ref<InputEventMagnifyGesture> magnify = input_test_new<InputEventMagnifyGesture>();
	magnify->set_position(Vector2(10, 20));
	magnify->set_factor(1.5f);
	EXPECT_EQ(input_test_text(magnify->as_text()), "Magnify Gesture at ((10.0, 20.0)) with factor 1.5");
	EXPECT_EQ(input_test_text(magnify->_to_string()), "InputEventMagnifyGesture: factor=1.50, position=((10.0, 20.0))");
	magnify->set_factor(1.0f);
	EXPECT_EQ(input_test_text(magnify->as_text()), "Magnify Gesture at ((10.0, 20.0)) with factor 1.0");

	Ref<InputEventPanGesture> pan = input_test_new<InputEventPanGesture>();
	pan->set_position(Vector2(1, 1));
	pan->set_delta(Vector2(1, 0));
	pan->set_command_or_control_autoremap(true);
	EXPECT_EQ(input_test_text(pan->as_text()), "Pan Gesture at ((1.0, 1.0)) with delta ((1.0, 0.0))");
	EXPECT_EQ(input_test_text(pan->_to_string()), "InputEventPanGesture: delta=((1.0, 0.0)), position=((1.0, 1.0))");

	Transform2D xform;
	xform.scale(Vector2(2, 2));
	xform.set_origin(Vector2(5, 5));
	const Ref<InputEventPanGesture> moved = pan->xformed_by(xform);
	EXPECT_EQ(moved->get_position(), Vector2(7, 7));
	EXPECT_EQ(moved->get_delta(), Vector2(1, 0));
	EXPECT_TRUE(moved->is_ctrl_pressed());
	EXPECT_FALSE(moved->is_command_or_control_autoremap());

	const Ref<InputEventMagnifyGesture> zoomed = magnify->xformed_by(xform);
	EXPECT_EQ(zoomed->get_position(), Vector2(25, 45));
	EXPECT_EQ(zoomed->get_factor(), 1.0f);
	EXPECT_FALSE(pan->is_action_type());
	EXPECT_FALSE(pan->match_action_event(pan, false, 0.5f, nullptr, nullptr, nullptr));
}
