// Projection methods by name: the static constructors with their defaults and refused frusta, the
// field-of-view steps, clip planes by index and the inverse of a singular matrix.

#include "core/math/aabb.h"
#include "core/math/math_funcs.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/math/vector4.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace builtin_misc_test;

namespace {

Variant create(const char *p_name, std::initializer_list<Variant> p_args) {
	return static_method(Variant::PROJECTION, p_name, p_args);
}

TEST(BuiltinCallProjectionTest, FieldOfViewKeepsItsPrecisionSteps) {
	EXPECT_EQ(create("get_fovy", { 90.0, 1.0 }), Variant(90.0));
	EXPECT_EQ(create("get_fovy", { 90.0, 0.5 }), Variant(53.130104064941406));
	// Static: the value it is called on plays no part.
	EXPECT_EQ(method(Projection::create_orthogonal(-3, 1, -1, 2, 0, 5), "get_fovy", { 90.0, 0.5 }),
			Variant(53.130104064941406));

	const Projection perspective = create("create_perspective", { 90.0, 2.0, 1.0, 100.0 });
	EXPECT_NEAR(double(method(perspective, "get_z_near")), 1.0, 1e-4);
	EXPECT_NEAR(double(method(perspective, "get_z_far")), 100.0, 1e-2);
	EXPECT_NEAR(double(method(perspective, "get_aspect")), 2.0, 1e-6);
	// The horizontal angle of a vertical quarter turn at aspect 2: 2 atan(2).
	EXPECT_NEAR(double(method(perspective, "get_fov")), 126.8699, 1e-3);
	EXPECT_EQ(method(perspective, "is_orthogonal"), Variant(false));
	EXPECT_EQ(method(perspective, "get_lod_multiplier").get_type(), Variant::FLOAT);
}

TEST(BuiltinCallProjectionTest, ConstructorDefaultsAndDegenerateInput) {
	ErrorCapture errors;
	EXPECT_EQ(create("create_perspective", { 70.0, 1.5, 0.1, 50.0 }),
			create("create_perspective", { 70.0, 1.5, 0.1, 50.0, false }));
	EXPECT_NE(create("create_perspective", { 70.0, 1.5, 0.1, 50.0 }),
			create("create_perspective", { 70.0, 1.5, 0.1, 50.0, true }));
	EXPECT_EQ(create("create_orthogonal_aspect", { 4.0, 2.0, 0.1, 50.0 }),
			create("create_orthogonal_aspect", { 4.0, 2.0, 0.1, 50.0, false }));
	EXPECT_EQ(create("create_frustum_aspect", { 4.0, 2.0, Vector2(1, 0), 0.1, 50.0 }),
			create("create_frustum_aspect", { 4.0, 2.0, Vector2(1, 0), 0.1, 50.0, false }));

	// Zero aspect, or near equal to far, gives the identity silently; so does an unknown eye.
	EXPECT_EQ(create("create_perspective", { 70.0, 0.0, 0.1, 50.0 }), Variant(Projection()));
	EXPECT_EQ(create("create_perspective", { 70.0, 1.0, 5.0, 5.0 }), Variant(Projection()));
	EXPECT_EQ(create("create_for_hmd", { 3, 1.0, 0.06, 0.12, 0.04, 1.0, 0.1, 50.0 }), Variant(Projection()));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(create("create_frustum", { 1.0, 1.0, -1.0, 1.0, 0.1, 10.0 }), Variant(Projection()));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_right <= p_left\" is true.");
	EXPECT_EQ(errors.last().function, "set_frustum");

	errors.clear();
	EXPECT_EQ(create("create_frustum_aspect", { 2.0, 1.0, Vector2(), 5.0, 1.0 }), Variant(Projection()));
	EXPECT_TRUE(errors.has_error("Condition \"p_far <= p_near\" is true.", "set_frustum"));
}

TEST(BuiltinCallProjectionTest, SimpleConstructors) {
	const Projection depth = create("create_depth_correction", { true });
	EXPECT_EQ(depth.columns[1].y, -1.0f);
	EXPECT_EQ(depth.columns[2].z, -0.5f);
	EXPECT_EQ(depth.columns[3].z, 0.5f);
	EXPECT_EQ(Projection(create("create_depth_correction", { false })).columns[1].y, 1.0f);

	const Projection atlas = create("create_light_atlas_rect", { Rect2(0.25, 0.5, 0.5, 0.25) });
	EXPECT_EQ(atlas, Projection(Vector4(0.5, 0, 0, 0), Vector4(0, 0.25, 0, 0), Vector4(0, 0, 1, 0),
							 Vector4(0.25, 0.5, 0, 1)));

	const Projection fit = create("create_fit_aabb", { AABB(Vector3(-1, 0, 2), Vector3(2, 4, 2)) });
	EXPECT_EQ(fit, Projection(Vector4(1, 0, 0, 0), Vector4(0, 0.5, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, -1, -3, 1)));

	const Projection orthogonal = create("create_orthogonal", { -1.0, 1.0, -1.0, 1.0, 0.0, 10.0 });
	EXPECT_EQ(method(orthogonal, "get_lod_multiplier"), Variant(2.0));
	EXPECT_EQ(method(orthogonal, "is_orthogonal"), Variant(true));
	EXPECT_EQ(method(orthogonal, "flipped_y"), Variant(orthogonal.flipped_y()));
	EXPECT_EQ(Projection(method(orthogonal, "jitter_offseted", { Vector2(0.5, -0.5) })).columns[3],
			Vector4(0.5, -0.5, -1, 1));
}

TEST(BuiltinCallProjectionTest, ClipPlanesByIndex) {
	const Projection perspective = Projection::create_perspective(90, 1, 1, 100);
	const Plane near_plane = method(perspective, "get_projection_plane", { 0 });
	EXPECT_TRUE(near_plane.normal.is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(near_plane.d, -1.0f, 1e-4f);
	for (int64_t index : { int64_t(6), int64_t(-1), int64_t(INT32_MIN) }) {
		EXPECT_EQ(method(perspective, "get_projection_plane", { index }), Variant(Plane())) << index;
	}
}

TEST(BuiltinCallProjectionTest, SingularInverseReportsAndKeepsTheMatrix) {
	const Projection scaled(Vector4(2, 0, 0, 0), Vector4(0, 4, 0, 0), Vector4(0, 0, 8, 0), Vector4(1, 1, 1, 1));
	EXPECT_TRUE(Projection(method(scaled, "inverse")).is_same(scaled.inverse()));
	EXPECT_EQ(method(scaled, "determinant"), Variant(64.0));

	ErrorCapture errors;
	const Projection singular(Vector4(1, 2, 0, 0), Vector4(2, 4, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
	EXPECT_EQ(method(singular, "inverse"), Variant(singular));
	EXPECT_FALSE(errors.empty());
	EXPECT_EQ(errors.last().function, "invert");
	EXPECT_EQ(method(singular, "determinant"), Variant(0.0));
}

} // namespace
