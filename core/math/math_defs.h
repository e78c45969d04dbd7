#pragma once

#include <cstdint>

// The engine's floating-point scalar. There is no double-precision build.
typedef float real_t;

// Absolute floor of approximate equality and the zero test.
inline constexpr real_t COMPARE_EPSILON = 0.00001f;
// Squared-length threshold below which a triangle counts as degenerate.
inline constexpr real_t COMPARE_EPSILON_SQUARED = 1e-10f;
// Tolerance of the unit-length test of vectors and quaternions.
inline constexpr real_t NORMALIZED_EPSILON = 0.001f;

// The order in which Euler angles are composed, left to right in the matrix product: XYZ is
// X(e.x) * Y(e.y) * Z(e.z), so the Z rotation acts on a vector first.
enum EulerOrder : int32_t {
	EULER_ORDER_XYZ,
	EULER_ORDER_XZY,
	EULER_ORDER_YXZ,
	EULER_ORDER_YZX,
	EULER_ORDER_ZXY,
	EULER_ORDER_ZYX,
};

// Winding of three points, as seen from the side the resulting plane normal points to.
enum ClockDirection : int32_t {
	CLOCKWISE,
	COUNTERCLOCKWISE,
};

// The four sides of a rectangle.
enum Side : int32_t {
	SIDE_LEFT,
	SIDE_TOP,
	SIDE_RIGHT,
	SIDE_BOTTOM,
};

// The four corners of a rectangle, clockwise from the top left.
enum Corner : int32_t {
	CORNER_TOP_LEFT,
	CORNER_TOP_RIGHT,
	CORNER_BOTTOM_RIGHT,
	CORNER_BOTTOM_LEFT,
};

enum Orientation : int32_t {
	HORIZONTAL,
	VERTICAL,
};

enum HorizontalAlignment : int32_t {
	HORIZONTAL_ALIGNMENT_LEFT,
	HORIZONTAL_ALIGNMENT_CENTER,
	HORIZONTAL_ALIGNMENT_RIGHT,
	HORIZONTAL_ALIGNMENT_FILL,
};

enum VerticalAlignment : int32_t {
	VERTICAL_ALIGNMENT_TOP,
	VERTICAL_ALIGNMENT_CENTER,
	VERTICAL_ALIGNMENT_BOTTOM,
	VERTICAL_ALIGNMENT_FILL,
};

// How an inline object sits on a line of text. Bits 0-1 choose the object's own line (top, center,
// bottom, baseline), bits 2-3 the text line it is aligned to (top, center, baseline, bottom).
enum InlineAlignment : int32_t {
	INLINE_ALIGNMENT_TOP_TO = 0b0000,
	INLINE_ALIGNMENT_CENTER_TO = 0b0001,
	INLINE_ALIGNMENT_BASELINE_TO = 0b0011,
	INLINE_ALIGNMENT_BOTTOM_TO = 0b0010,
	INLINE_ALIGNMENT_TO_TOP = 0b0000,
	INLINE_ALIGNMENT_TO_CENTER = 0b0100,
	INLINE_ALIGNMENT_TO_BASELINE = 0b1000,
	INLINE_ALIGNMENT_TO_BOTTOM = 0b1100,

	INLINE_ALIGNMENT_TOP = INLINE_ALIGNMENT_TOP_TO | INLINE_ALIGNMENT_TO_TOP,
	INLINE_ALIGNMENT_CENTER = INLINE_ALIGNMENT_CENTER_TO | INLINE_ALIGNMENT_TO_CENTER,
	INLINE_ALIGNMENT_BOTTOM = INLINE_ALIGNMENT_BOTTOM_TO | INLINE_ALIGNMENT_TO_BOTTOM,

	INLINE_ALIGNMENT_IMAGE_MASK = 0b0011,
	INLINE_ALIGNMENT_TEXT_MASK = 0b1100,
};
