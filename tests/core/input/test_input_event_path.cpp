// The road of input events through the input object: buffering, merging, flushing, emulated touch
// and mouse, velocities, the action loop's limits and the focus-loss release.

#include "tests/core/input/input_state_fixture.h"

#include "tests/support/error_capture.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

class InputEventPathTest : public InputStateTest {};

TEST_F(InputEventPathTest, BufferedEventsWaitForTheFlush) {
	input->parse_input_event(key(KEY_A, true));
	EXPECT_FALSE(input->is_key_pressed(KEY_A));
	EXPECT_TRUE(input_dispatched_events().empty());
	input->flush_buffered_events();
	EXPECT_TRUE(input->is_key_pressed(KEY_A));
	EXPECT_EQ(input_dispatched_events().size(), 1u);

	// Agile flushing alone also buffers; with neither flag the event is handled at once.
	input->set_use_accumulated_input(false);
	input->set_agile_event_flushing(true);
	input->parse_input_event(key(KEY_A, false));
	EXPECT_TRUE(input->is_key_pressed(KEY_A));
	input->set_agile_event_flushing(false);
	input->parse_input_event(key(KEY_B, true));
	EXPECT_TRUE(input->is_key_pressed(KEY_B));
	EXPECT_TRUE(input->is_key_pressed(KEY_A)) << "the release still waits in the buffer";
	input->flush_buffered_events();
	EXPECT_FALSE(input->is_key_pressed(KEY_A));

	ErrorCapture capture;
	input->parse_input_event(Ref<InputEvent>());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Required object \"rp_event\" is null.");
	EXPECT_EQ(capture.last().function, "parse_input_event");
}

TEST_F(InputEventPathTest, ConsecutiveMotionsMergeAndAKeyBetweenKeepsThemApart) {
	input->parse_input_event(motion(Vector2(1, 0)));
	input->parse_input_event(motion(Vector2(2, 0)));
	input->parse_input_event(motion(Vector2(3, 0)));
	EXPECT_EQ(InputTestAccess::buffered_event_count(*input), 1);
	input->flush_buffered_events();
	ASSERT_EQ(input_dispatched_events().size(), 1u);
	EXPECT_EQ(Ref<InputEventMouseMotion>(input_dispatched_events()[0])->get_relative(), Vector2(6, 0));

	input_dispatched_events().clear();
	input->parse_input_event(motion(Vector2(1, 0)));
	input->parse_input_event(motion(Vector2(2, 0)));
	input->parse_input_event(key(KEY_A, true));
	input->parse_input_event(motion(Vector2(3, 0)));
	input->flush_buffered_events();
	ASSERT_EQ(input_dispatched_events().size(), 3u);
	EXPECT_EQ(Ref<InputEventMouseMotion>(input_dispatched_events()[0])->get_relative(), Vector2(3, 0));
	EXPECT_TRUE(Ref<InputEventKey>(input_dispatched_events()[1]).is_valid());
	EXPECT_EQ(Ref<InputEventMouseMotion>(input_dispatched_events()[2])->get_relative(), Vector2(3, 0));
}

// Parses one more key from inside the dispatch, once.
void input_event_path_reparse(const Ref<InputEvent> &p_event) {
	input_dispatched_events().push_back(p_event);
	if (input_dispatched_events().size() == 1u) {
		Ref<InputEventKey> extra;
		extra.instantiate();
		extra->set_keycode(KEY_Z);
		extra->set_pressed(true);
		Input::get_singleton()->parse_input_event(extra);
	}
}

TEST_F(InputEventPathTest, EventsAddedDuringAFlushAreHandledByIt) {
	input->set_event_dispatch_function(input_event_path_reparse);
	input->parse_input_event(key(KEY_A, true));
	input->flush_buffered_events();
	EXPECT_EQ(input_dispatched_events().size(), 2u);
	EXPECT_TRUE(input->is_key_pressed(KEY_Z));
	EXPECT_EQ(InputTestAccess::buffered_event_count(*input), 0);
}

TEST_F(InputEventPathTest, ProducerThreadsHandOverWhileTheMainThreadFlushes) {
	constexpr int per_thread = 500;
	std::atomic<int> finished{ 0 };
	const auto produce = [&](Key p_keycode) {
		for (int i = 0; i < per_thread; i++) {
			Ref<InputEventKey> event;
			event.instantiate();
			event->set_keycode(p_keycode);
			event->set_pressed(i % 2 == 0);
			input->parse_input_event(event);
		}
		finished.fetch_add(1);
	};
	std::thread first(produce, KEY_A);
	std::thread second(produce, KEY_B);
	while (finished.load() < 2) {
		input->flush_buffered_events();
	}
	first.join();
	second.join();
	input->flush_buffered_events();
	EXPECT_EQ(input_dispatched_events().size(), size_t(2 * per_thread));
	EXPECT_FALSE(input->is_key_pressed(KEY_A)) << "each thread's events are handled in its order";
	EXPECT_FALSE(input->is_key_pressed(KEY_B));
}

Ref<InputEventScreenTouch> input_event_path_touch(int32_t p_index, bool p_pressed) {
	Ref<InputEventScreenTouch> touch = input_test_new<InputEventScreenTouch>();
	touch->set_index(p_index);
	touch->set_pressed(p_pressed);
	touch->set_position(Vector2(10, 20));
	return touch;
}

TEST_F(InputEventPathTest, OnlyTheFirstTouchDrivesTheEmulatedMouse) {
	input->set_emulate_mouse_from_touch(true);
	feed(input_event_path_touch(0, true));
	feed(input_event_path_touch(1, true));
	const Ref<InputEventScreenDrag> drag = input_test_new<InputEventScreenDrag>();
	drag->set_index(1);
	drag->set_relative(Vector2(4, 0));
	feed(drag);
	feed(input_event_path_touch(0, false));

	std::vector<Ref<InputEventMouseButton>> buttons;
	int motions = 0;
	for (const Ref<InputEvent> &event : input_dispatched_events()) {
		const Ref<InputEventMouseButton> button = event;
		if (button.is_valid()) {
			buttons.push_back(button);
		}
		motions += Ref<InputEventMouseMotion>(event).is_valid() ? 1 : 0;
	}
	ASSERT_EQ(buttons.size(), 2u);
	EXPECT_TRUE(buttons[0]->is_pressed());
	EXPECT_EQ(buttons[0]->get_device(), InputEvent::DEVICE_ID_EMULATION);
	EXPECT_EQ(buttons[0]->get_global_position(), Vector2(10, 20));
	EXPECT_EQ(int64_t(buttons[0]->get_button_mask()), int64_t(MouseButtonMask::LEFT));
	EXPECT_FALSE(buttons[1]->is_pressed());
	EXPECT_EQ(int64_t(buttons[1]->get_button_mask()), 0);
	EXPECT_EQ(motions, 0) << "touch 1 does not drive the mouse";
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(InputTestAccess::get_touch_driving_mouse(*input), -1);
}

TEST_F(InputEventPathTest, ReleasingTheTouchEmulatedMouseEndsItsPress) {
	input->set_emulate_mouse_from_touch(true);
	feed(input_event_path_touch(2, true));
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::LEFT));
	input->release_touch_emulated_mouse();
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(InputTestAccess::get_touch_driving_mouse(*input), -1);
	const size_t count = input_dispatched_events().size();
	input->release_touch_emulated_mouse();
	EXPECT_EQ(input_dispatched_events().size(), count) << "nothing to end a second time";
}

TEST_F(InputEventPathTest, TouchFromMouseUsesLocalClicksAndGlobalDrags) {
	input->set_emulate_touch_from_mouse(true);
	const Ref<InputEventMouseButton> click = mouse_button(MouseButton::LEFT, true);
	click->set_position(Vector2(5, 6));
	click->set_global_position(Vector2(105, 106));
	feed(click);
	const Ref<InputEventMouseMotion> held = motion(Vector2(1, 1));
	held->set_position(Vector2(7, 8));
	held->set_global_position(Vector2(107, 108));
	held->set_button_mask(MouseButtonMask::LEFT);
	feed(held);

	ASSERT_EQ(input_dispatched_events().size(), 4u);
	const Ref<InputEventScreenTouch> touch = input_dispatched_events()[0];
	ASSERT_TRUE(touch.is_valid()) << "the touch goes out before the click itself";
	EXPECT_EQ(touch->get_position(), Vector2(5, 6));
	EXPECT_TRUE(touch->is_pressed());
	EXPECT_EQ(touch->get_device(), InputEvent::DEVICE_ID_EMULATION);
	EXPECT_EQ(input_dispatched_events()[1], Ref<InputEvent>(click));
	const Ref<InputEventScreenDrag> drag = input_dispatched_events()[2];
	ASSERT_TRUE(drag.is_valid());
	EXPECT_EQ(drag->get_position(), Vector2(107, 108));
	EXPECT_EQ(drag->get_relative(), Vector2(1, 1));
	EXPECT_EQ(input->get_mouse_position(), Vector2(107, 108));

	// Without a dispatch function nothing is emulated.
	input->set_event_dispatch_function(nullptr);
	input_dispatched_events().clear();
	feed(mouse_button(MouseButton::LEFT, false));
	EXPECT_TRUE(input_dispatched_events().empty());
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
}

TEST_F(InputEventPathTest, VelocityRestartsAfterAnIdleGap) {
	os.ticks_usec = 1000000;
	feed(motion(Vector2(10, 0)));
	os.ticks_usec += 100000;
	feed(motion(Vector2(10, 0)));
	os.ticks_usec += 100000;
	feed(motion(Vector2(10, 0)));
	EXPECT_GT(input->get_last_mouse_velocity().x, 0.0f);

	os.ticks_usec += 3500000;
	feed(motion(Vector2(10, 0)));
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2());
	os.ticks_usec += 50000;
	feed(motion(Vector2(5, 0)));
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2()) << "less than 0.1 s summed";
	os.ticks_usec += 60000;
	feed(motion(Vector2(5, 0)));
	EXPECT_NEAR(input->get_last_mouse_velocity().x, 20.0f / 0.11f, 0.01f);

	// Two reads more than 3 s apart with no motion between give zero.
	os.ticks_usec += 3100000;
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2());
	EXPECT_EQ(input->get_last_mouse_screen_velocity(), Vector2());
}

TEST_F(InputEventPathTest, TheThirtyThirdBoundEventIsReportedAndTheRestGoesOn) {
	map->add_action("many");
	for (int i = 0; i < 33; i++) {
		map->action_add_event("many", key(Key(KEY_A + i), false));
	}
	add_key_action("other", Key(KEY_A + 32));
	const Ref<InputEventKey> press = key(Key(KEY_A + 32), true);
	ErrorCapture capture;
	feed(press);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"event_index >= (int)MAX_EVENT\" is true.");
	EXPECT_EQ(capture.last().message, "Input singleton does not support more than 32 events assigned to an action.");
	EXPECT_EQ(capture.last().function, "_update_actions_for_event");
	EXPECT_FALSE(input->is_action_pressed("many"));
	EXPECT_TRUE(input->is_action_pressed("other")) << "later actions are still updated";
	ASSERT_EQ(input_dispatched_events().size(), 1u) << "and the event is still dispatched";

	// An action event with an index beyond the slots is refused the same way.
	const Ref<InputEventAction> action = input_test_new<InputEventAction>();
	action->set_action("many");
	action->set_pressed(true);
	action->set_event_index(1000);
	feed(action);
	EXPECT_EQ(capture.count(), 2u);
	EXPECT_FALSE(input->is_action_pressed("many"));
	// Without an index of its own it writes the slot after the bound events: past the tracked ones
	// for "many", the second slot for "other".
	action->set_event_index(-1);
	feed(action);
	EXPECT_EQ(capture.count(), 3u);
	action->set_action("other");
	feed(action);
	EXPECT_EQ(capture.count(), 3u);
	feed(key(Key(KEY_A + 32), false));
	EXPECT_TRUE(input->is_action_pressed("other")) << "still held through the action event's slot";
}

TEST_F(InputEventPathTest, FocusLossKeepsJoypadOnlyActionsAndMouseButtons) {
	add_key_action("jump", KEY_SPACE);
	map->add_action("fire");
	map->action_add_event("fire", InputEventJoypadButton::create_reference(JoyButton::A, -1));
	feed(key(KEY_SPACE, true));
	feed(joy_button(JoyButton::A, true));
	feed(mouse_button(MouseButton::LEFT, true));
	input->parse_input_event(key(KEY_B, true)); // Still buffered: the release flushes it first.

	input->release_held_state();
	EXPECT_TRUE(input->is_action_pressed("jump")) << "nothing happens while focused";

	input->set_app_focused(false);
	input->release_held_state();
	EXPECT_FALSE(input->is_action_pressed("jump"));
	EXPECT_TRUE(input->is_action_just_released("jump"));
	EXPECT_FALSE(input->is_key_pressed(KEY_SPACE));
	EXPECT_FALSE(input->is_key_pressed(KEY_B));
	EXPECT_TRUE(input->is_action_pressed("fire"));
	EXPECT_TRUE(input->is_joy_button_pressed(0, JoyButton::A));
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::LEFT));

	// Ignoring joypads while unfocused releases those too, and forgets the buttons.
	InputTestAccess::set_ignore_joypad_on_unfocused_application(*input, true);
	input->release_held_state();
	EXPECT_FALSE(input->is_action_pressed("fire"));
	EXPECT_FALSE(input->is_joy_button_pressed(0, JoyButton::A));
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::LEFT));
}

TEST_F(InputEventPathTest, GesturesAreDispatchedOnce) {
	const Ref<InputEventPanGesture> pan = input_test_new<InputEventPanGesture>();
	pan->set_delta(Vector2(1, 2));
	feed(pan);
	EXPECT_EQ(input_dispatched_events().size(), 1u);
}

TEST_F(InputEventPathTest, OddFieldValuesDoNotBreakTheState) {
	map->add_action("any");
	map->action_add_event("any", mouse_button(MouseButton::LEFT, false));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	ErrorCapture capture;
	feed(mouse_button(MouseButton::NONE, true));
	EXPECT_EQ(capture.count(), 1u) << "button 0 has no mask bit";
	EXPECT_EQ(capture.last().error, "Condition \"button == MouseButton::NONE\" is true. Returning: MouseButtonMask::NONE");
	feed(mouse_button(MouseButton(100), true));
	const Ref<InputEventMouseMotion> bad = motion(Vector2(nan, nan));
	bad->set_global_position(Vector2(nan, 1e30f));
	feed(bad);
	feed(bad);
	EXPECT_TRUE(std::isnan(input->get_mouse_position().x));
	(void)input->get_last_mouse_velocity();
	feed(input_event_path_touch(-5, true));
	input->set_emulate_mouse_from_touch(true);
	feed(input_event_path_touch(-1, true));
	feed(input_event_path_touch(-1, false));
	const Ref<InputEventJoypadMotion> axis = input_test_new<InputEventJoypadMotion>();
	axis->set_device(INT32_MIN);
	axis->set_axis_value(nan);
	feed(axis);
	EXPECT_EQ(int64_t(input->get_mouse_button_mask()), 0);
	EXPECT_EQ(input->get_mouse_position(), Vector2(10, 20)) << "where the emulated mouse was released";
}

} // namespace
