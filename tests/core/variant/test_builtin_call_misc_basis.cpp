// Basis methods by name: Euler angles with their default order and refused orders, looking_at with
// its defaults and degenerate directions, scales and the products computed in the entry points.

#include "core/math/basis.h"
#include "core/math/math_defs.h"
#include "core/math/quaternion.h"
#include "core/math/vector3.h"
#include "core/string/narrow_string.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace builtin_misc_test;

namespace {

const char *const COLINEAR_WARNING =
		"Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.";

Basis from_columns(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z) {
	Basis basis;
	basis.set_columns(p_x, p_y, p_z);
	return basis;
}

void expect_near(const Basis &p_actual, const Basis &p_expected) {
	EXPECT_TRUE(p_actual.is_equal_approx(p_expected))
			<< String(p_actual).to_utf8_bytes().get_data() << " vs " << String(p_expected).to_utf8_bytes().get_data();
}

TEST(BuiltinCallBasisTest, EulerAnglesDefaultToYXZAndRoundTripInEveryOrder) {
	const Vector3 angles(0.3f, -0.5f, 0.7f);
	const Basis yxz = static_method(Variant::BASIS, "from_euler", { angles });
	EXPECT_EQ(Variant(yxz), static_method(Variant::BASIS, "from_euler", { angles, EULER_ORDER_YXZ }));
	EXPECT_EQ(method(yxz, "get_euler"), method(yxz, "get_euler", { EULER_ORDER_YXZ }));
	EXPECT_EQ(method(Basis(), "get_euler"), Variant(Vector3()));

	for (int64_t order = EULER_ORDER_XYZ; order <= EULER_ORDER_ZYX; order++) {
		const Variant basis = static_method(Variant::BASIS, "from_euler", { angles, order });
		EXPECT_TRUE(Vector3(method(basis, "get_euler", { order })).is_equal_approx(angles)) << order;
	}
	// The order is the low 32 bits of the script's integer.
	EXPECT_EQ(static_method(Variant::BASIS, "from_euler", { angles, (int64_t(1) << 32) + EULER_ORDER_YXZ }),
			Variant(yxz));

	const Basis turned = static_method(Variant::BASIS, "from_euler", { Vector3(0, Math::PI / 2, 0) });
	expect_near(turned, Basis(0, 0, 1, 0, 1, 0, -1, 0, 0));
	EXPECT_TRUE(Vector3(method(turned, "get_euler")).is_equal_approx(Vector3(0, Math::PI / 2, 0)));
	EXPECT_TRUE(Quaternion(method(turned, "get_rotation_quaternion"))
						.is_equal_approx(Quaternion(0, Math::sqrt(0.5f), 0, Math::sqrt(0.5f))));
}

TEST(BuiltinCallBasisTest, InvalidOrdersReportAndGiveTheNeutralResult) {
	ErrorCapture errors;
	for (int64_t order : { int64_t(6), int64_t(-1), int64_t(INT32_MIN) }) {
		errors.clear();
		EXPECT_EQ(method(Basis(Vector3(0, 1, 0), 0.5f), "get_euler", { order }), Variant(Vector3())) << order;
		ASSERT_EQ(errors.count(), 1u) << order;
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(errors.last().message, "Invalid parameter for get_euler(order)");
		EXPECT_EQ(errors.last().function, "get_euler");
	}

	errors.clear();
	EXPECT_EQ(static_method(Variant::BASIS, "from_euler", { Vector3(1, 2, 3), 9 }), Variant(Basis()));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid Euler order parameter.");
	EXPECT_EQ(errors.last().function, "set_euler");
}

TEST(BuiltinCallBasisTest, LookingAtWithItsDefaults) {
	ErrorCapture errors;
	EXPECT_EQ(static_method(Variant::BASIS, "looking_at", { Vector3(0, 0, -1) }), Variant(Basis()));
	EXPECT_EQ(static_method(Variant::BASIS, "looking_at", { Vector3(0, 0, -1), Vector3(0, 1, 0), true }),
			Variant(from_columns(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1))));
	EXPECT_TRUE(errors.empty());

	// Target along up: a warning, then any perpendicular stands for x.
	EXPECT_EQ(static_method(Variant::BASIS, "looking_at", { Vector3(0, 1, 0) }),
			Variant(from_columns(Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, -1, 0))));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, COLINEAR_WARNING);
	EXPECT_EQ(errors.last().function, "looking_at");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);

	// A zero up vector has no perpendicular: x and y come out zero.
	errors.clear();
	const Basis no_up = static_method(Variant::BASIS, "looking_at", { Vector3(0, 0, -1), Vector3() });
	EXPECT_EQ(no_up.get_column(0), Vector3());
	EXPECT_EQ(no_up.get_column(1), Vector3());
	EXPECT_EQ(no_up.get_column(2), Vector3(0, 0, 1));
	EXPECT_TRUE(errors.has_error(COLINEAR_WARNING, "looking_at"));
	bool zero_reported = false;
	for (const CapturedError &report : errors.reports()) {
		zero_reported |= report.message == "The Vector3 must not be zero." && report.function == "get_any_perpendicular";
	}
	EXPECT_TRUE(zero_reported);
}

TEST(BuiltinCallBasisTest, ScalesAndDeterminants) {
	EXPECT_EQ(method(Basis(), "determinant"), Variant(1.0));
	EXPECT_EQ(method(Basis::from_scale(Vector3(2, 3, 4)), "determinant"), Variant(24.0));
	// The sign of the determinant goes to all three lengths.
	const Variant mirrored = static_method(Variant::BASIS, "from_scale", { Vector3(2, 3, -4) });
	EXPECT_EQ(method(mirrored, "get_scale"), Variant(Vector3(-2, -3, -4)));

	// Parent-space scaling multiplies rows, local scaling columns: they differ once the basis turns.
	const Basis quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
	EXPECT_EQ(method(quarter, "scaled", { Vector3(2, 1, 1) }), Variant(Basis(0, -2, 0, 1, 0, 0, 0, 0, 1)));
	EXPECT_EQ(method(quarter, "scaled_local", { Vector3(2, 1, 1) }), Variant(Basis(0, -1, 0, 2, 0, 0, 0, 0, 1)));

	const Basis rows(1, 2, 3, 4, 5, 6, 7, 8, 10);
	EXPECT_EQ(method(rows, "determinant"), Variant(-3.0));
	EXPECT_EQ(method(rows, "tdotx", { Vector3(1, 2, 3) }), Variant(30.0));
	EXPECT_EQ(method(rows, "tdoty", { Vector3(1, 2, 3) }), Variant(36.0));
	EXPECT_EQ(method(rows, "tdotz", { Vector3(1, 2, 3) }), Variant(45.0));
	EXPECT_EQ(validated_method(rows, "tdotz", { Vector3(1, 2, 3) }), Variant(45.0));
	EXPECT_EQ(method(Basis(), "tdoty", { Vector3(1, 2, 3) }), Variant(2.0));
}

TEST(BuiltinCallBasisTest, RotationsPredicatesAndDegenerateBases) {
	const Basis turned = method(Basis(), "rotated", { Vector3(0, 0, 1), Math::PI / 2 });
	expect_near(turned, Basis(0, -1, 0, 1, 0, 0, 0, 0, 1));
	EXPECT_EQ(method(turned, "is_orthonormal"), Variant(true));
	EXPECT_EQ(method(Basis::from_scale(Vector3(2, 2, 2)), "is_conformal"), Variant(true));
	EXPECT_EQ(method(Basis::from_scale(Vector3(2, 2, 2)), "is_orthonormal"), Variant(false));
	expect_near(method(turned, "transposed"), Basis(0, 1, 0, -1, 0, 0, 0, 0, 1));
	expect_near(method(Basis(), "slerp", { turned, 1.0 }), turned);
	EXPECT_EQ(method(Basis(1, 1, 0, 0, 1, 0, 0, 0, 1), "orthonormalized"), Variant(Basis()));

	ErrorCapture errors;
	const Basis singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
	EXPECT_EQ(method(method(singular, "inverse"), "is_finite"), Variant(false));
	EXPECT_EQ(method(singular, "get_scale"), Variant(Vector3()));
	EXPECT_EQ(method(Basis(NAN, 0, 0, 0, 1, 0, 0, 0, 1), "get_euler", { 0 }).get_type(), Variant::VECTOR3);
	EXPECT_TRUE(errors.empty());
}

} // namespace
