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
