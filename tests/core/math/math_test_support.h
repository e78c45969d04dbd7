#pragma once

#include "core/math/basis.h"
#include "core/math/quaternion.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <string>

// The ASCII text of a String, for readable assertion messages.
inline std::string ascii_text(const String &p_string) {
	std::string text;
	for (int64_t i = 0; i < p_string.length(); i++) {
		text += char(p_string[i]);
	}
	return text;
}

// Results of the single-precision trigonometric functions differ in the last bits between C
// libraries; compare them with this tolerance.
inline constexpr float TRIG_TOLERANCE = 2e-6f;

inline void expect_near(const Vector2 &p_actual, const Vector2 &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
}

inline void expect_near(const Vector3 &p_actual, const Vector3 &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_actual.z, p_expected.z, p_tolerance);
}

inline void expect_near(const Quaternion &p_actual, const Quaternion &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_actual.z, p_expected.z, p_tolerance);
	EXPECT_NEAR(p_actual.w, p_expected.w, p_tolerance);
}

inline void expect_near(const Basis &p_actual, const Basis &p_expected, float p_tolerance = TRIG_TOLERANCE) {
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		expect_near(p_actual.rows[i], p_expected.rows[i], p_tolerance);
	}
}
