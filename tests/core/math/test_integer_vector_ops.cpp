#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(IntegerVectorOpsTest, AxisIndexTies) {
	EXPECT_EQ(Vector3i(4, 4, 4).min_axis_index(), Vector3i::AXIS_Z);
	EXPECT_EQ(Vector3i(4, 4, 4).max_axis_index(), Vector3i::AXIS_X);
	EXPECT_EQ(Vector4i(4, 4, 4, 4).min_axis_index(), Vector4i::AXIS_W);
	EXPECT_EQ(Vector4i(4, 4, 4, 4).max_axis_index(), Vector4i::AXIS_X);
	EXPECT_EQ(Vector3i(3, 3, 7).min_axis_index(), Vector3i::AXIS_Y);
	EXPECT_EQ(Vector3i(3, 3, 7).max_axis_index(), Vector3i::AXIS_Z);
	EXPECT_EQ(Vector3i(2, 9, 9).min_axis_index(), Vector3i::AXIS_X);
	EXPECT_EQ(Vector3i(2, 9, 9).max_axis_index(), Vector3i::AXIS_Y);
	EXPECT_EQ(Vector4i(1, 0, 0, 5).min_axis_index(), Vector4i::AXIS_Z);
	EXPECT_EQ(Vector4i(5, 0, 5, 5).max_axis_index(), Vector4i::AXIS_X);
}

TEST(IntegerVectorOpsTest, ClampTestsTheLowerBoundFirst) {
	EXPECT_EQ(Vector3i(5, 0, 20).clampi(10, 1), Vector3i(10, 10, 1));
	EXPECT_EQ(Vector4i(5, 0, 20, 10).clampi(10, 1), Vector4i(10, 10, 1, 1));
	EXPECT_EQ(Vector3i(5, 0, 20).clamp(Vector3i(0, 1, 0), Vector3i(4, 4, 30)), Vector3i(4, 1, 20));
}

TEST(IntegerVectorOpsTest, Snapping) {
	EXPECT_EQ(Vector3i(5, -5, 3).snapped(Vector3i(2, 2, -2)), Vector3i(6, -4, 2));
	EXPECT_EQ(Vector3i(1, 2, 3).snappedi(4), Vector3i(0, 4, 4));
	EXPECT_EQ(Vector3i(1, 2, 3).snappedi(0), Vector3i(1, 2, 3));
	EXPECT_EQ(Vector4i(5, -5, 3, 3).snapped(Vector4i(2, 2, -2, 2)), Vector4i(6, -4, 2, 4));
	// Results outside 32 bits take the float-to-int helper's value.
	EXPECT_EQ(Vector3i(INT32_MAX, INT32_MIN, 0).snapped(Vector3i(2, 3, 1)), Vector3i(INT32_MIN, INT32_MIN, 0));
}

TEST(IntegerVectorOpsTest, TextForms) {
	EXPECT_EQ(String(Vector3i(1, -2, 3)), String("(1, -2, 3)"));
	EXPECT_EQ(String(Vector4i()), String("(0, 0, 0, 0)"));
	EXPECT_EQ(String(Vector3i(INT32_MIN, 0, 0)), String("(-2147483648, 0, 0)"));
}

TEST(IntegerVectorOpsTest, ConversionsToAndFromFloatVectors) {
	const Vector4 four = Vector4(Vector4i(16777217, -16777217, 3, INT32_MAX));
	EXPECT_EQ(four.x, 16777216.0f);
	EXPECT_EQ(four.y, -16777216.0f);
	EXPECT_EQ(four.z, 3.0f);
	EXPECT_EQ(four.w, 2147483648.0f);
	EXPECT_EQ(static_cast<Vector4>(Vector4i(16777217, 0, 0, 0)).x, 16777216.0f);
	EXPECT_EQ(static_cast<Vector3>(Vector3i(16777219, -1, 7)), Vector3(16777220.0f, -1.0f, 7.0f));

	EXPECT_EQ(Vector4i::from_vector4(Vector4(-1.7f, 2.9f, 0.5f, -0.5f)), Vector4i(-1, 2, 0, 0));
	EXPECT_EQ(Vector4i::from_vector4(Vector4(NAN, INFINITY, 3e9f, -3e9f)),
			Vector4i(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN));
}

} // namespace
