// Transform2D and Transform3D methods by name: parent-space against local-space operations, the
// basis-only products, looking_at with its defaults, and the inverses.

#include "core/math/basis.h"
#include "core/math/math_defs.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/string/narrow_string.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace builtin_misc_test;

namespace {

using CallError = Callable::CallError;

void expect_near(const Transform2D &p_actual, const Transform2D &p_expected) {
	EXPECT_TRUE(p_actual.is_equal_approx(p_expected))
			<< String(p_actual).to_utf8_bytes().get_data() << " vs " << String(p_expected).to_utf8_bytes().get_data();
}

void expect_near(const Transform3D &p_actual, const Transform3D &p_expected) {
	EXPECT_TRUE(p_actual.is_equal_approx(p_expected))
			<< String(p_actual).to_utf8_bytes().get_data() << " vs " << String(p_expected).to_utf8_bytes().get_data();
}

TEST(BuiltinCallTransform2DTest, ParentAndLocalOperations) {
	const Transform2D at_1_2(Vector2(1, 0), Vector2(0, 1), Vector2(1, 2));
	EXPECT_EQ(method(at_1_2, "translated", { Vector2(1, 0) }), Variant(Transform2D(1, 0, 0, 1, 2, 2)));
	EXPECT_EQ(method(at_1_2, "get_origin"), Variant(Vector2(1, 2)));

	expect_near(method(at_1_2, "rotated", { Math::PI / 2 }), Transform2D(0, 1, -1, 0, -2, 1));
	expect_near(method(at_1_2, "rotated_local", { Math::PI / 2 }), Transform2D(0, 1, -1, 0, 1, 2));

	const Transform2D at_1_1(1, 0, 0, 1, 1, 1);
	EXPECT_EQ(method(at_1_1, "scaled", { Vector2(2, 3) }), Variant(Transform2D(2, 0, 0, 3, 2, 3)));
	EXPECT_EQ(method(at_1_1, "scaled_local", { Vector2(2, 3) }), Variant(Transform2D(2, 0, 0, 3, 1, 1)));
	// translated_local moves along the transform's own axes.
	EXPECT_EQ(method(Transform2D(2, 0, 0, 3, 1, 1), "translated_local", { Vector2(1, 1) }),
			Variant(Transform2D(2, 0, 0, 3, 3, 4)));
}

TEST(BuiltinCallTransform2DTest, BasisProductsScaleAndInverses) {
	const Transform2D quarter_turn(0, 1, -1, 0, 5, 5);
	EXPECT_EQ(method(quarter_turn, "basis_xform", { Vector2(1, 0) }), Variant(Vector2(0, 1)));
	EXPECT_EQ(method(quarter_turn, "basis_xform_inv", { Vector2(0, 1) }), Variant(Vector2(1, 0)));
	EXPECT_EQ(validated_method(quarter_turn, "basis_xform", { Vector2(1, 0) }), Variant(Vector2(0, 1)));

	EXPECT_EQ(method(Transform2D(), "determinant"), Variant(1.0));
	// The sign of the determinant goes to the y component.
	EXPECT_EQ(method(Transform2D(-1, 0, 0, 1, 0, 0), "get_scale"), Variant(Vector2(1, -1)));

	const Transform2D at_1_2(1, 0, 0, 1, 1, 2);
	EXPECT_EQ(method(at_1_2, "inverse"), Variant(Transform2D(1, 0, 0, 1, -1, -2)));
	EXPECT_EQ(method(at_1_2, "affine_inverse"), Variant(Transform2D(1, 0, 0, 1, -1, -2)));
	expect_near(method(Transform2D(2, 0, 0, 4, 2, 4), "affine_inverse"), Transform2D(0.5, 0, 0, 0.25, -1, -1));

	// A singular basis inverts to non-finite components, without a report.
	ErrorCapture errors;
	EXPECT_EQ(method(method(Transform2D(0, 0, 0, 0, 1, 1), "affine_inverse"), "is_finite"), Variant(false));
	EXPECT_TRUE(errors.empty());
}

TEST(BuiltinCallTransform2DTest, LookingAtDefaultsToTheParentOrigin) {
	EXPECT_EQ(method(Transform2D(), "looking_at"), Variant(Transform2D()));
	const Transform2D at_1_0(1, 0, 0, 1, 1, 0);
	const Transform2D turned = method(at_1_0, "looking_at");
	EXPECT_TRUE(turned.columns[0].is_equal_approx(Vector2(-1, 0)));
	EXPECT_EQ(turned.columns[2], Vector2(1, 0));
	expect_near(method(at_1_0, "looking_at", { Vector2(1, 5) }), Transform2D(0, 1, -1, 0, 1, 0));
}

TEST(BuiltinCallTransform2DTest, InterpolationAndPredicates) {
	const Transform2D from(0.3f, Vector2(1, 2));
	const Transform2D to(1.2f, Vector2(-4, 6));
	expect_near(method(from, "interpolate_with", { to, 0.0 }), from);
	expect_near(method(from, "interpolate_with", { to, 1.0 }), to);

	const Transform2D rotation_scaled = Transform2D(0.7f, Vector2()).scaled(Vector2(2, 2));
	EXPECT_EQ(method(rotation_scaled, "is_conformal"), Variant(true));
	EXPECT_EQ(method(rotation_scaled.scaled(Vector2(-1, 1)), "is_conformal"), Variant(true));
	EXPECT_EQ(method(Transform2D().scaled(Vector2(1, 2)), "is_conformal"), Variant(false));
	EXPECT_EQ(method(Transform2D(NAN, 0, 0, 1, 0, 0), "is_finite"), Variant(false));
}

TEST(BuiltinCallTransform3DTest, ParentAndLocalOperations) {
	const Transform3D doubled(Basis::from_scale(Vector3(2, 2, 2)));
	EXPECT_EQ(Transform3D(method(doubled, "translated", { Vector3(1, 0, 0) })).origin, Vector3(1, 0, 0));
	EXPECT_EQ(Transform3D(method(doubled, "translated_local", { Vector3(1, 0, 0) })).origin, Vector3(2, 0, 0));

	const Transform3D at_1(Basis(), Vector3(1, 0, 0));
	const Transform3D scaled = method(at_1, "scaled", { Vector3(2, 2, 2) });
	const Transform3D scaled_local = method(at_1, "scaled_local", { Vector3(2, 2, 2) });
	EXPECT_EQ(scaled.origin, Vector3(2, 0, 0));
	EXPECT_EQ(scaled_local.origin, Vector3(1, 0, 0));
	EXPECT_EQ(scaled.basis, doubled.basis);
	EXPECT_EQ(scaled_local.basis, doubled.basis);

	// About y by a quarter turn: the parent-space rotation carries the origin along.
	const Transform3D rotated = method(at_1, "rotated", { Vector3(0, 1, 0), Math::PI / 2 });
	const Transform3D rotated_local = method(at_1, "rotated_local", { Vector3(0, 1, 0), Math::PI / 2 });
	EXPECT_TRUE(rotated.origin.is_equal_approx(Vector3(0, 0, -1)));
	EXPECT_EQ(rotated_local.origin, Vector3(1, 0, 0));
	EXPECT_TRUE(rotated.basis.is_equal_approx(rotated_local.basis));
}

TEST(BuiltinCallTransform3DTest, InversesAndInterpolation) {
	const Transform3D at_1_2_3(Basis(), Vector3(1, 2, 3));
	EXPECT_EQ(Transform3D(method(at_1_2_3, "inverse")).origin, Vector3(-1, -2, -3));
	EXPECT_EQ(Transform3D(method(at_1_2_3, "affine_inverse")).origin, Vector3(-1, -2, -3));
	expect_near(method(Transform3D(Basis::from_scale(Vector3(2, 4, 8)), Vector3(2, 4, 8)), "affine_inverse"),
			Transform3D(Basis::from_scale(Vector3(0.5, 0.25, 0.125)), Vector3(-1, -1, -1)));

	const Transform3D far(Basis(), Vector3(2, 4, 6));
	EXPECT_EQ(Transform3D(method(Transform3D(), "interpolate_with", { far, 0.5 })).origin, Vector3(1, 2, 3));
	EXPECT_EQ(Transform3D(method(Transform3D(), "interpolate_with", { far, 0.0 })).origin, Vector3());
	EXPECT_EQ(method(far, "is_equal_approx", { Transform3D(Basis(), Vector3(2, 4, 6.000001f)) }), Variant(true));
	EXPECT_EQ(method(Transform3D(Basis(), Vector3(INFINITY, 0, 0)), "is_finite"), Variant(false));
}

TEST(BuiltinCallTransform3DTest, LookingAtFillsUpAndModelFront) {
	const Transform3D at_1(Basis(), Vector3(1, 0, 0));
	const Variant target = Vector3(1, 0, -5);
	const Variant alone = method(at_1, "looking_at", { target });
	EXPECT_EQ(alone, method(at_1, "looking_at", { target, Vector3(0, 1, 0), false }));
	expect_near(alone, at_1);
	expect_near(method(at_1, "looking_at", { target, Vector3(0, 1, 0), true }),
			Transform3D(Basis(-1, 0, 0, 0, 1, 0, 0, 0, -1), Vector3(1, 0, 0)));

	// The target is required.
	const BuiltinCallResult none = call_method(at_1, "looking_at", {});
	EXPECT_EQ(none.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(none.error.expected, 3);

	// Looking at its own origin: the colinear warning, and a result all the same.
	ErrorCapture errors;
	const BuiltinCallResult own = call_method(at_1, "looking_at", { Vector3(1, 0, 0) });
	EXPECT_EQ(own.error.error, CallError::CALL_OK);
	EXPECT_EQ(own.value.get_type(), Variant::TRANSFORM3D);
	EXPECT_TRUE(errors.has_error("Target and up vectors are colinear. This is not advised as it may cause unwanted "
								 "rotation around local Z axis.",
			"looking_at"));
}

} // namespace
