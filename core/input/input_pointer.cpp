// The pointer operations of the input object: mouse modes, warping, cursor shapes and the last
// pointer velocity. The window system is the display server's; these reach it through the hooks it
// installs, and answer like a server without a mouse while none is installed.

#include "core/input/input.h"

#include "core/input/input_event.h"
#include "core/math/rect2.h"

#include <cmath>

#define INPUT_POINTER_FAIL_UNSIGNED_INDEX(m_index, m_size)                                                        \
	if (uint32_t(m_index) >= uint32_t(m_size)) [[unlikely]] {                                                    \
		report_index_error(__FUNCTION__, __FILE__, __LINE__, int64_t(m_index), int64_t(m_size), #m_index, #m_size); \
		return;                                                                                                  \
	} else                                                                                                       \
		((void)0)

void Input::set_mouse_mode(MouseMode p_mode) {
	INPUT_POINTER_FAIL_UNSIGNED_INDEX(p_mode, MouseMode::MOUSE_MODE_MAX);
	if (mouse_mode_setter != nullptr) {
		mouse_mode_setter(p_mode);
	}
}

Input::MouseMode Input::get_mouse_mode() const {
	return mouse_mode_getter != nullptr ? mouse_mode_getter() : MOUSE_MODE_VISIBLE;
}

void Input::set_mouse_mode_override(MouseMode p_mode) {
	INPUT_POINTER_FAIL_UNSIGNED_INDEX(p_mode, MouseMode::MOUSE_MODE_MAX);
	if (mouse_override_setter != nullptr) {
		mouse_override_setter(p_mode);
	}
}

Input::MouseMode Input::get_mouse_mode_override() const {
	return mouse_override_getter != nullptr ? mouse_override_getter() : MOUSE_MODE_VISIBLE;
}

void Input::set_mouse_mode_override_enabled(bool p_enabled) {
	if (mouse_override_enabled_setter != nullptr) {
		mouse_override_enabled_setter(p_enabled);
	}
}

bool Input::is_mouse_mode_override_enabled() const {
	return mouse_override_enabled_getter != nullptr && mouse_override_enabled_getter();
}

void Input::warp_mouse(const Vector2 &p_position) {
	// The display server's hook turns the position into whole pixels, truncating toward zero.
	if (mouse_warper != nullptr) {
		mouse_warper(p_position);
	}
}

Vector2 Input::warp_mouse_within_rect(const Ref<InputEventMouseMotion> &p_motion, const Rect2 &p_rect) {
	FAIL_COND_V(p_motion.is_null(), Vector2());

	// A relative step larger than half the rectangle is the jump of an earlier warp: fold it back.
	const Vector2 relative = p_motion->get_relative();
	const Vector2 half = p_rect.size * 0.5f;
	const float offset_x = relative.x >= 0.0f ? half.x : -half.x;
	const float offset_y = relative.y >= 0.0f ? half.y : -half.y;
	const Vector2 result(std::fmod(relative.x + offset_x, p_rect.size.x) - offset_x,
			std::fmod(relative.y + offset_y, p_rect.size.y) - offset_y);

	const Vector2 local = p_motion->get_global_position() - p_rect.position;
	float wrapped[2] = { std::fmod(local.x, p_rect.size.x), std::fmod(local.y, p_rect.size.y) };
	const float sizes[2] = { p_rect.size.x, p_rect.size.y };
	for (int axis = 0; axis < 2; axis++) {
		if ((sizes[axis] > 0.0f && wrapped[axis] < 0.0f) || (sizes[axis] < 0.0f && wrapped[axis] > 0.0f)) {
			wrapped[axis] += sizes[axis];
		}
	}
	// NaN compares unequal, so a NaN position warps too.
	if (wrapped[0] != local.x || wrapped[1] != local.y) {
		warp_mouse(Vector2(wrapped[0], wrapped[1]) + p_rect.position);
	}
	return result;
}

void Input::set_default_cursor_shape(CursorShape p_shape) {
	if (default_cursor_shape == p_shape) {
		return;
	}
	default_cursor_shape = p_shape;

	// The GUI picks the cursor again at the pointer without waiting for it to move.
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_position(mouse_position);
	motion->set_global_position(mouse_position);
	motion->set_device(-2);
	parse_input_event(motion);
}

Input::CursorShape Input::get_current_cursor_shape() const {
	return cursor_shape_getter != nullptr ? cursor_shape_getter() : CURSOR_ARROW;
}

void Input::set_custom_mouse_cursor(const Ref<Resource> &p_cursor, CursorShape p_shape, const Vector2 &p_hotspot) {
	INPUT_POINTER_FAIL_UNSIGNED_INDEX(p_shape, CursorShape::CURSOR_MAX);
	if (custom_cursor_setter != nullptr) {
		custom_cursor_setter(p_cursor, p_shape, p_hotspot);
	}
}

Vector2 Input::get_last_mouse_velocity() {
	mouse_velocity_tracker.update(Vector2(), Vector2());
	return mouse_velocity_tracker.velocity;
}

Vector2 Input::get_last_mouse_screen_velocity() {
	mouse_velocity_tracker.update(Vector2(), Vector2());
	return mouse_velocity_tracker.screen_velocity;
}
