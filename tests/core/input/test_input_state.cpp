// The input object's state: held keys and buttons, the combined state of actions, their frame
// stamps and the queries scripts and controls read.

#include "tests/core/input/input_state_fixture.h"

#include "tests/support/error_capture.h"

namespace {

TEST_F(InputStateTest, PressAndReleaseInOneFrameAreBothJust) {
	add_key_action("jump", KEY_SPACE);
	feed(key(KEY_SPACE, true));
	feed(key(KEY_SPACE, false));
	EXPECT_FALSE(input->is_action_pressed("jump"));
	EXPECT_TRUE(input->is_action_just_pressed("jump"));
	EXPECT_TRUE(input->is_action_just_released("jump"));

	// The older behaviour answers just-pressed only while the action is still held.
	InputTestAccess::set_legacy_just_pressed_behavior(*input, true);
	EXPECT_FALSE(input->is_action_just_pressed("jump"));
	EXPECT_TRUE(input->is_action_just_released("jump"));

	engine.increment_process_frames();
	EXPECT_FALSE(input->is_action_just_released("jump"));
}

TEST_F(InputStateTest, APressBetweenPhysicsStepsBelongsToTheNextStepAndTheCurrentFrame) {
	add_key_action("jump", KEY_SPACE);
	physics_step();
	feed(key(KEY_SPACE, true));
	EXPECT_TRUE(input->is_action_just_pressed("jump")) << "the current process frame";

	engine.begin_physics_frame();
	EXPECT_TRUE(input->is_action_just_pressed("jump")) << "the next physics step";
	engine.end_physics_frame();

	engine.begin_physics_frame();
	EXPECT_FALSE(input->is_action_just_pressed("jump")) << "not the step after";
	engine.end_physics_frame();

	engine.increment_process_frames();
	EXPECT_FALSE(input->is_action_just_pressed("jump"));
	EXPECT_TRUE(input->is_action_pressed("jump"));
}

TEST_F(InputStateTest, CallsPressAndReleaseWithTheirOwnStampRules) {
	add_key_action("jump", KEY_SPACE);
	// Releasing an action that was never pressed still counts as a release in this frame.
	input->action_release("jump");
	EXPECT_TRUE(input->is_action_just_released("jump"));
	EXPECT_FALSE(input->is_action_just_pressed("jump"));

	engine.increment_process_frames();
	feed(key(KEY_SPACE, true));
	engine.increment_process_frames();
	// Already held by the key: the call keeps the earlier stamps.
	input->action_press("jump");
	EXPECT_TRUE(input->is_action_pressed("jump"));
	EXPECT_FALSE(input->is_action_just_pressed("jump"));
	EXPECT_TRUE(input_dispatched_events().size() == 1u) << "calls make and dispatch no event";
}

TEST_F(InputStateTest, ByEventQueriesNameTheEventThatDidIt) {
	add_key_action("jump", KEY_SPACE);
	const Ref<InputEventKey> press = key(KEY_SPACE, true);
	const Ref<InputEventKey> other = key(KEY_SPACE, true);
	feed(press);
	EXPECT_TRUE(input->is_action_just_pressed_by_event("jump", press));
	EXPECT_FALSE(input->is_action_just_pressed_by_event("jump", other));
	EXPECT_FALSE(input->is_action_just_released_by_event("jump", press));

	const Ref<InputEventKey> release = key(KEY_SPACE, false);
	feed(release);
	EXPECT_TRUE(input->is_action_just_released_by_event("jump", release));
	EXPECT_FALSE(input->is_action_just_released_by_event("jump", press));

	ErrorCapture capture;
	EXPECT_FALSE(input->is_action_just_pressed_by_event("jump", Ref<InputEvent>()));
	EXPECT_FALSE(input->is_action_just_released_by_event("jump", Ref<InputEvent>()));
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.last().error, "Required object \"rp_event\" is null.");
	EXPECT_EQ(capture.last().function, "is_action_just_released_by_event");
}

TEST_F(InputStateTest, ACallPressAndAKeyCombineAndTheKeyReleaseEndsBoth) {
	add_key_action("jump", KEY_SPACE);
	input->action_press("jump", 0.3f);
	EXPECT_FLOAT_EQ(input->get_action_strength("jump"), 0.3f);
	feed(key(KEY_SPACE, true));
	EXPECT_FLOAT_EQ(input->get_action_strength("jump"), 1.0f);
	feed(key(KEY_SPACE, false));
	EXPECT_FALSE(input->is_action_pressed("jump"));
	EXPECT_EQ(input->get_action_strength("jump"), 0.0f);

	// Strengths out of range are clamped.
	input->action_press("jump", 7.0f);
	EXPECT_EQ(input->get_action_raw_strength("jump"), 1.0f);
	input->action_release("jump");
	input->action_press("jump", -3.0f);
	EXPECT_TRUE(input->is_action_pressed("jump"));
	EXPECT_EQ(input->get_action_strength("jump"), 0.0f);
}

TEST_F(InputStateTest, ExactMatchFailsWhenTheKeyCarriedAnExtraModifier) {
	add_key_action("jump", KEY_SPACE);
	const Ref<InputEventKey> shifted = key(KEY_SPACE, true);
	shifted->set_shift_pressed(true);
	feed(shifted);
	EXPECT_TRUE(input->is_action_pressed("jump"));
	EXPECT_FALSE(input->is_action_pressed("jump", true));
	EXPECT_EQ(input->get_action_strength("jump", true), 0.0f);
	EXPECT_EQ(input->get_action_strength("jump"), 1.0f);
}

TEST_F(InputStateTest, UntouchedActionsAreQuietAndMissingOnesAreReported) {
	add_key_action("jump", KEY_SPACE);
	{
		ErrorCapture capture;
		EXPECT_FALSE(input->is_action_pressed("jump"));
		EXPECT_FALSE(input->is_action_just_pressed("jump"));
		EXPECT_FALSE(input->is_action_just_released("jump"));
		EXPECT_EQ(input->get_action_strength("jump"), 0.0f);
		EXPECT_EQ(input->get_action_raw_strength("jump"), 0.0f);
		EXPECT_TRUE(capture.empty());
	}

	ErrorCapture capture;
	EXPECT_FALSE(input->is_action_pressed("jumpp"));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "is_action_pressed");
	EXPECT_EQ(capture.last().error,
			"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true. Returning: false");
	EXPECT_EQ(capture.last().message, input_test_text(map->describe_missing_action("jumpp")));
	EXPECT_EQ(capture.last().message, "The InputMap action \"jumpp\" doesn't exist. Did you mean \"jump\"?");

	EXPECT_EQ(input->get_action_strength("nothing"), 0.0f);
	EXPECT_EQ(capture.last().error,
			"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true. Returning: 0.0");
	input->action_press("nothing");
	EXPECT_EQ(capture.last().error, "Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true.");
	EXPECT_EQ(capture.last().function, "action_press");
	input->action_release("nothing");
	EXPECT_EQ(capture.last().function, "action_release");
	EXPECT_EQ(capture.count(), 4u);
	EXPECT_FALSE(input->is_anything_pressed()) << "a failed press creates nothing";
}

TEST_F(InputStateTest, GetVectorAppliesOneCircularDeadZone) {
	map->add_action("left", 0.1f);
	map->add_action("right", 0.2f);
	map->add_action("up", 0.3f);
	map->add_action("down", 0.4f);
	const auto vector = [&](float p_deadzone = -1.0f) {
		return input->get_vector("left", "right", "up", "down", p_deadzone);
	};
	EXPECT_EQ(vector(0.2f), Vector2());

	input->action_press("right", 0.6f);
	input->action_press("down", 0.8f);
	EXPECT_NEAR(vector(0.2f).x, 0.6f, 1e-6f);
	EXPECT_NEAR(vector(0.2f).y, 0.8f, 1e-6f);

	input->action_press("right", 1.0f);
	input->action_press("down", 1.0f);
	EXPECT_NEAR(vector(0.2f).x, 0.70710677f, 1e-6f);
	EXPECT_NEAR(vector(0.2f).y, 0.70710677f, 1e-6f);

	input->action_release("down");
	input->action_press("right", 0.5f);
	input->action_release("right");
	input->action_press("right", 0.5f);
	EXPECT_EQ(vector(0.5f), Vector2()) << "a length equal to the dead zone is inside it";

	// The default is the mean of the four dead zones, 0.25.
	input->action_release("right");
	input->action_press("right", 0.25f);
	EXPECT_EQ(vector(), Vector2());
	input->action_release("right");
	input->action_press("right", 0.4f);
	EXPECT_NEAR(vector().x, 0.2f, 1e-6f);
	EXPECT_EQ(vector().y, 0.0f);

	EXPECT_NEAR(input->get_axis("left", "right"), 0.4f, 1e-6f);
}

TEST_F(InputStateTest, AnythingPressedCountsButtonsAndActionsButNotSticks) {
	EXPECT_FALSE(input->is_anything_pressed());
	const Ref<InputEventJoypadMotion> stick = input_test_new<InputEventJoypadMotion>();
	stick->set_axis(JoyAxis::LEFT_X);
	stick->set_axis_value(0.9f);
	feed(stick);
	EXPECT_FALSE(input->is_anything_pressed()) << "no action is bound to the stick";

	map->add_action("steer");
	map->action_add_event("steer", InputEventJoypadMotion::create_reference(JoyAxis::LEFT_X, 1.0f, -1));
	feed(stick);
	EXPECT_TRUE(input->is_anything_pressed());
	input->action_release("steer");

	feed(mouse_button(MouseButton::RIGHT, true));
	EXPECT_TRUE(input->is_anything_pressed());
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::RIGHT));
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(int64_t(input->get_mouse_button_mask()), int64_t(MouseButtonMask::RIGHT));
}

TEST_F(InputStateTest, KeysAreHeldByCodePhysicalCodeAndLabel) {
	const Ref<InputEventKey> press = key(KEY_A, true);
	press->set_physical_keycode(KEY_Q);
	press->set_key_label(KEY_B);
	feed(press);
	EXPECT_TRUE(input->is_key_pressed(KEY_A));
	EXPECT_TRUE(input->is_physical_key_pressed(KEY_Q));
	EXPECT_TRUE(input->is_key_label_pressed(KEY_B));
	EXPECT_FALSE(input->is_physical_key_pressed(KEY_A));
	EXPECT_TRUE(input->is_any_keycode_held());

	// An echo changes nothing; a release clears all three.
	const Ref<InputEventKey> echo = key(KEY_A, false);
	echo->set_echo(true);
	feed(echo);
	EXPECT_TRUE(input->is_key_pressed(KEY_A));
	const Ref<InputEventKey> release = key(KEY_A, false);
	release->set_physical_keycode(KEY_Q);
	release->set_key_label(KEY_B);
	feed(release);
	EXPECT_FALSE(input->is_key_pressed(KEY_A));
	EXPECT_FALSE(input->is_physical_key_pressed(KEY_Q));
	EXPECT_FALSE(input->is_key_label_pressed(KEY_B));
	EXPECT_FALSE(input->is_any_keycode_held());
}

TEST_F(InputStateTest, JoypadStateIsFiledPerDeviceWhateverTheDeviceId) {
	feed(joy_button(JoyButton::A, true, 3));
	EXPECT_TRUE(input->is_joy_button_pressed(3, JoyButton::A));
	EXPECT_FALSE(input->is_joy_button_pressed(2, JoyButton::A));
	// Ids from scripts may be negative or huge; the key wraps without undefined behaviour.
	feed(joy_button(JoyButton::B, true, -7));
	feed(joy_button(JoyButton::B, true, INT32_MAX));
	EXPECT_TRUE(input->is_joy_button_pressed(-7, JoyButton::B));
	EXPECT_TRUE(input->is_joy_button_pressed(INT32_MAX, JoyButton::B));
	feed(joy_button(JoyButton::A, false, 3));
	EXPECT_FALSE(input->is_joy_button_pressed(3, JoyButton::A));
}

} // namespace
