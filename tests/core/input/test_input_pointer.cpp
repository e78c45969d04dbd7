// The pointer operations of the input object: checks, the hooks a display server installs, the
// default cursor shape and its refresh motion, warping within a rectangle and the last velocity.

#include "core/io/resource.h"
#include "core/math/rect2.h"

#include "tests/core/input/input_state_fixture.h"
#include "tests/support/error_capture.h"

#include <string>
#include <vector>

namespace {

// What reached the hooks.
struct InputPointerHookLog {
	std::vector<int32_t> modes;
	std::vector<int32_t> override_modes;
	std::vector<Vector2> warps;
	std::vector<int32_t> cursor_shapes;
};

InputPointerHookLog &input_pointer_log() {
	static InputPointerHookLog log;
	return log;
}

class InputPointerTest : public InputStateTest {
protected:
	void SetUp() override {
		InputStateTest::SetUp();
		input_pointer_log() = InputPointerHookLog();
	}
	void TearDown() override {
		uninstall_hooks();
		InputStateTest::TearDown();
	}

	static void install_hooks() {
		Input::mouse_mode_setter = [](Input::MouseMode p_mode) { input_pointer_log().modes.push_back(p_mode); };
		Input::mouse_mode_getter = [] { return Input::MOUSE_MODE_CAPTURED; };
		Input::mouse_override_setter = [](Input::MouseMode p_mode) {
			input_pointer_log().override_modes.push_back(p_mode);
		};
		Input::mouse_warper = [](const Vector2 &p_position) { input_pointer_log().warps.push_back(p_position); };
		Input::cursor_shape_getter = [] { return Input::CURSOR_HELP; };
		Input::custom_cursor_setter = [](const Ref<Resource> &, Input::CursorShape p_shape, const Vector2 &) {
			input_pointer_log().cursor_shapes.push_back(p_shape);
		};
	}
	static void uninstall_hooks() {
		Input::mouse_mode_setter = nullptr;
		Input::mouse_mode_getter = nullptr;
		Input::mouse_override_setter = nullptr;
		Input::mouse_override_getter = nullptr;
		Input::mouse_override_enabled_setter = nullptr;
		Input::mouse_override_enabled_getter = nullptr;
		Input::mouse_warper = nullptr;
		Input::cursor_shape_getter = nullptr;
		Input::custom_cursor_setter = nullptr;
	}
};

TEST_F(InputPointerTest, ModesAndShapesOutOfRangeAreRefused) {
	install_hooks();
	ErrorCapture capture;
	input->set_mouse_mode(Input::MouseMode(5));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Index p_mode = 5 is out of bounds (MouseMode::MOUSE_MODE_MAX = 5).");
	EXPECT_EQ(capture.last().function, "set_mouse_mode");
	input->set_mouse_mode(Input::MouseMode(-1));
	EXPECT_EQ(capture.last().error, "Index p_mode = -1 is out of bounds (MouseMode::MOUSE_MODE_MAX = 5).");
	input->set_mouse_mode_override(Input::MouseMode(7));
	EXPECT_EQ(capture.last().function, "set_mouse_mode_override");
	input->set_mouse_mode(Input::MOUSE_MODE_CONFINED_HIDDEN);
	input->set_mouse_mode_override(Input::MOUSE_MODE_HIDDEN);
	EXPECT_EQ(input_pointer_log().modes, std::vector<int32_t>{ Input::MOUSE_MODE_CONFINED_HIDDEN });
	EXPECT_EQ(input_pointer_log().override_modes, std::vector<int32_t>{ Input::MOUSE_MODE_HIDDEN });
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_CAPTURED);

	input->set_custom_mouse_cursor(Ref<Resource>(), Input::CURSOR_HELP);
	input->set_custom_mouse_cursor(Ref<Resource>(), Input::CursorShape(17));
	EXPECT_EQ(capture.last().error, "Index p_shape = 17 is out of bounds (CursorShape::CURSOR_MAX = 17).");
	EXPECT_EQ(capture.last().function, "set_custom_mouse_cursor");
	EXPECT_EQ(capture.count(), 4u);
	EXPECT_EQ(input_pointer_log().cursor_shapes, std::vector<int32_t>{ Input::CURSOR_HELP });
	EXPECT_EQ(input->get_current_cursor_shape(), Input::CURSOR_HELP);
}

TEST_F(InputPointerTest, WithoutHooksSettersDoNothingAndGettersAnswerDefaults) {
	ErrorCapture capture;
	input->set_mouse_mode(Input::MOUSE_MODE_CAPTURED);
	input->set_mouse_mode_override(Input::MOUSE_MODE_CAPTURED);
	input->set_mouse_mode_override_enabled(true);
	input->warp_mouse(Vector2(1, 2));
	input->set_custom_mouse_cursor(Ref<Resource>());
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(input->get_mouse_mode_override(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_FALSE(input->is_mouse_mode_override_enabled());
	EXPECT_EQ(input->get_current_cursor_shape(), Input::CURSOR_ARROW);
	EXPECT_TRUE(capture.empty());
}

TEST_F(InputPointerTest, ANewDefaultShapeSendsOneRefreshMotion) {
	input->set_mouse_position(Vector2(30, 40));
	input->set_default_cursor_shape(Input::CURSOR_ARROW);
	input->flush_buffered_events();
	EXPECT_TRUE(input_dispatched_events().empty()) << "the shape already in effect";

	input->set_default_cursor_shape(Input::CURSOR_IBEAM);
	input->set_default_cursor_shape(Input::CURSOR_IBEAM);
	input->flush_buffered_events();
	ASSERT_EQ(input_dispatched_events().size(), 1u);
	const Ref<InputEventMouseMotion> refresh = input_dispatched_events()[0];
	ASSERT_TRUE(refresh.is_valid());
	EXPECT_EQ(refresh->get_device(), -2);
	EXPECT_EQ(refresh->get_position(), Vector2(30, 40));
	EXPECT_EQ(refresh->get_global_position(), Vector2(30, 40));
	EXPECT_EQ(input->get_default_cursor_shape(), Input::CURSOR_IBEAM);
}

TEST_F(InputPointerTest, WarpingWithinARectangleFoldsJumpsBack) {
	install_hooks();
	const Rect2 rect(Vector2(0, 0), Vector2(100, 100));
	const auto motion_at = [](const Vector2 &p_global, const Vector2 &p_relative) {
		Ref<InputEventMouseMotion> event = input_test_new<InputEventMouseMotion>();
		event->set_global_position(p_global);
		event->set_relative(p_relative);
		return event;
	};
	EXPECT_EQ(input->warp_mouse_within_rect(motion_at(Vector2(120, 50), Vector2(5, 0)), rect), Vector2(5, 0));
	ASSERT_EQ(input_pointer_log().warps.size(), 1u);
	EXPECT_EQ(input_pointer_log().warps[0], Vector2(20, 50));

	// The warp seen as a jump of -95 is folded back to 5.
	EXPECT_EQ(input->warp_mouse_within_rect(motion_at(Vector2(25, 50), Vector2(-95, 0)), rect), Vector2(5, 0));
	EXPECT_EQ(input->warp_mouse_within_rect(motion_at(Vector2(-10, 50), Vector2(-3, 2)), rect), Vector2(-3, 2));
	ASSERT_EQ(input_pointer_log().warps.size(), 2u) << "no warp while inside";
	EXPECT_EQ(input_pointer_log().warps[1], Vector2(90, 50));

	input->warp_mouse(Vector2(10.7f, -3.9f));
	EXPECT_EQ(input_pointer_log().warps.back(), Vector2(10.7f, -3.9f)) << "the display server's hook truncates";
}

TEST_F(InputPointerTest, LastVelocityDecaysWhenThePointerStops) {
	os.ticks_usec = 0;
	feed(motion(Vector2(10, 0)));
	os.ticks_usec += 200000;
	feed(motion(Vector2(20, 0)));
	EXPECT_NEAR(input->get_last_mouse_velocity().x, 150.0f, 0.01f);
	os.ticks_usec += 3000001;
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2());
	EXPECT_EQ(input->get_last_mouse_screen_velocity(), Vector2());
}

} // namespace
