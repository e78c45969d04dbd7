// The registrations of the RID, NodePath, transform, Basis, AABB and Projection methods: listing
// order, kinds, defaults and declared types, and how results of the heap-held types are written.

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/variant/variant_op_access.h"
#include "core/string/narrow_string.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_math_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace builtin_math_test;
using namespace builtin_misc_test;

namespace {

struct MiscTypeListing {
	Variant::Type type;
	std::vector<std::string> names;
	std::vector<std::string> statics;
};

const MiscTypeListing MISC_LISTINGS[] = {
	{ Variant::RID, { "is_valid", "get_id" }, {} },
	{ Variant::NODE_PATH,
			{ "is_absolute", "get_name_count", "get_name", "get_subname_count", "hash", "get_subname",
					"get_concatenated_names", "get_concatenated_subnames", "slice", "get_as_property_path", "is_empty" },
			{} },
	{ Variant::TRANSFORM2D,
			{ "inverse", "affine_inverse", "get_rotation", "get_origin", "get_scale", "get_skew", "orthonormalized",
					"rotated", "rotated_local", "scaled", "scaled_local", "translated", "translated_local", "determinant",
					"basis_xform", "basis_xform_inv", "interpolate_with", "is_conformal", "is_equal_approx", "is_finite",
					"looking_at" },
			{} },
	{ Variant::BASIS,
			{ "inverse", "transposed", "orthonormalized", "determinant", "rotated", "scaled", "scaled_local", "get_scale",
					"get_euler", "tdotx", "tdoty", "tdotz", "slerp", "is_conformal", "is_equal_approx", "is_finite",
					"is_orthonormal", "get_rotation_quaternion", "looking_at", "from_scale", "from_euler" },
			{ "looking_at", "from_scale", "from_euler" } },
	{ Variant::AABB,
			{ "abs", "get_center", "get_volume", "has_volume", "has_surface", "has_point", "is_equal_approx", "is_finite",
					"intersects", "encloses", "intersects_plane", "intersection", "merge", "expand", "grow", "get_support",
					"get_longest_axis", "get_longest_axis_index", "get_longest_axis_size", "get_shortest_axis",
					"get_shortest_axis_index", "get_shortest_axis_size", "get_endpoint", "intersects_segment",
					"intersects_ray" },
			{} },
	{ Variant::TRANSFORM3D,
			{ "inverse", "affine_inverse", "orthonormalized", "rotated", "rotated_local", "scaled", "scaled_local",
					"translated", "translated_local", "looking_at", "interpolate_with", "is_equal_approx", "is_finite" },
			{} },
	{ Variant::PROJECTION,
			{ "create_depth_correction", "create_light_atlas_rect", "create_perspective", "create_perspective_hmd",
					"create_for_hmd", "create_orthogonal", "create_orthogonal_aspect", "create_frustum",
					"create_frustum_aspect", "create_fit_aabb", "determinant", "perspective_znear_adjusted",
					"get_projection_plane", "flipped_y", "jitter_offseted", "get_fovy", "get_z_far", "get_z_near",
					"get_aspect", "get_fov", "is_orthogonal", "get_viewport_half_extents", "get_far_plane_half_extents",
					"inverse", "get_pixels_per_meter", "get_lod_multiplier" },
			{ "create_depth_correction", "create_light_atlas_rect", "create_perspective", "create_perspective_hmd",
					"create_for_hmd", "create_orthogonal", "create_orthogonal_aspect", "create_frustum",
					"create_frustum_aspect", "create_fit_aabb", "get_fovy" } },
};

bool misc_contains(const std::vector<std::string> &p_names, const std::string &p_name) {
	for (const std::string &name : p_names) {
		if (name == p_name) {
			return true;
		}
	}
	return false;
}

TEST(BuiltinCallMiscRegistrationTest, TypesListTheirMethodsInOrderWithTheirKinds) {
	for (const MiscTypeListing &listing : MISC_LISTINGS) {
		EXPECT_EQ(listed_names(listing.type), listing.names)
				<< Variant::get_type_name(listing.type).to_utf8_bytes().get_data();
		for (const std::string &name : listing.names) {
			const BuiltinMethodInfo &method = record(listing.type, name.c_str());
			const bool is_static = misc_contains(listing.statics, name);
			EXPECT_EQ(method.is_static, is_static) << name;
			EXPECT_EQ(method.is_const, !is_static) << name;
			EXPECT_FALSE(method.is_vararg) << name;
			EXPECT_TRUE(method.has_return_type) << name;
			EXPECT_TRUE(method.argument_names.is_empty()) << name;
		}
	}

	// The ten types of the group, in listing order.
	const Variant::Type types[] = { Variant::RID, Variant::NODE_PATH, Variant::CALLABLE, Variant::SIGNAL,
		Variant::TRANSFORM2D, Variant::BASIS, Variant::AABB, Variant::TRANSFORM3D, Variant::PROJECTION,
		Variant::DICTIONARY };
	const int counts[] = { 2, 11, 21, 10, 21, 21, 25, 13, 26, 34 };
	for (int i = 0; i < 10; i++) {
		EXPECT_EQ(Variant::get_builtin_method_count(types[i]), counts[i]) << i;
	}
}

TEST(BuiltinCallMiscRegistrationTest, DefaultsBelongToTheTrailingParameters) {
	struct Defaults {
		Variant::Type type;
		const char *name;
		std::vector<Variant> values;
	};
	const Defaults with_defaults[] = {
		{ Variant::NODE_PATH, "slice", { int64_t(2147483647) } },
		{ Variant::TRANSFORM2D, "looking_at", { Vector2(0, 0) } },
		{ Variant::BASIS, "get_euler", { int64_t(2) } },
		{ Variant::BASIS, "from_euler", { int64_t(2) } },
		{ Variant::BASIS, "looking_at", { Vector3(0, 1, 0), false } },
		{ Variant::TRANSFORM3D, "looking_at", { Vector3(0, 1, 0), false } },
		{ Variant::PROJECTION, "create_perspective", { false } },
		{ Variant::PROJECTION, "create_orthogonal_aspect", { false } },
		{ Variant::PROJECTION, "create_frustum_aspect", { false } },
	};
	int defaulted = 0;
	for (const MiscTypeListing &listing : MISC_LISTINGS) {
		for (const std::string &name : listing.names) {
			defaulted += record(listing.type, name.c_str()).default_arguments.is_empty() ? 0 : 1;
		}
	}
	EXPECT_EQ(defaulted, int(std::size(with_defaults))) << "only the listed methods have defaults";
	for (const Defaults &expected : with_defaults) {
		const Vector<Variant> values = record(expected.type, expected.name).default_arguments;
		ASSERT_EQ(size_t(values.size()), expected.values.size()) << expected.name;
		for (size_t i = 0; i < expected.values.size(); i++) {
			EXPECT_TRUE(same_variant(values[i], expected.values[i])) << expected.name << " " << i;
		}
	}
}

TEST(BuiltinCallMiscRegistrationTest, DeclaredTypes) {
	const BuiltinMethodInfo &hmd = record(Variant::PROJECTION, "create_for_hmd");
	const BuiltinMethodInfo &perspective_hmd = record(Variant::PROJECTION, "create_perspective_hmd");
	const Variant::Type for_hmd_types[] = { Variant::INT, Variant::FLOAT, Variant::FLOAT, Variant::FLOAT,
		Variant::FLOAT, Variant::FLOAT, Variant::FLOAT, Variant::FLOAT };
	const Variant::Type perspective_hmd_types[] = { Variant::FLOAT, Variant::FLOAT, Variant::FLOAT, Variant::FLOAT,
		Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::FLOAT };
	ASSERT_EQ(hmd.argument_count, 8);
	ASSERT_EQ(perspective_hmd.argument_count, 8);
	for (int32_t i = 0; i < 8; i++) {
		EXPECT_EQ(hmd.get_argument_type(i), for_hmd_types[i]) << i;
		EXPECT_EQ(perspective_hmd.get_argument_type(i), perspective_hmd_types[i]) << i;
	}
	EXPECT_EQ(hmd.get_argument_type(8), Variant::NIL);
	EXPECT_EQ(hmd.get_argument_type(-1), Variant::NIL);

	// The queries that can miss may return anything; the others name their type.
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::AABB, "intersects_segment"), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::AABB, "intersects_ray"), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::RID, "get_id"), Variant::INT);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::NODE_PATH, "hash"), Variant::INT);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::NODE_PATH, "get_name"), Variant::STRING_NAME);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::BASIS, "get_rotation_quaternion"), Variant::QUATERNION);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::PROJECTION, "get_projection_plane"), Variant::PLANE);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::PROJECTION, "get_pixels_per_meter"), Variant::INT);
	EXPECT_EQ(record(Variant::BASIS, "looking_at").get_argument_type(2), Variant::BOOL);
}

TEST(BuiltinCallMiscRegistrationTest, ConstCallsRefuseTheStaticMethods) {
	const Variant basis = Basis();
	const Variant scale = Vector3(1, 2, 3);
	const Variant *args[] = { &scale };
	Variant result;
	Callable::CallError error;
	basis.callp_const("from_scale", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST);

	basis.callp_const("get_scale", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
}

// Validated and pointer calls write a heap-held result into the storage the result already owns.
template <class T>
void expect_written_in_place(const T &p_base, const char *p_method, const T &p_expected) {
	Variant base = p_base;
	Variant result = T();
	const T *storage = VariantOpAccess::get<T>(&result);
	Variant::get_validated_builtin_method(base.get_type(), p_method)(&base, nullptr, 0, &result);
	EXPECT_EQ(VariantOpAccess::get<T>(&result), storage) << p_method;
	EXPECT_EQ(T(result), p_expected) << p_method;

	T native;
	Variant::get_ptr_builtin_method(base.get_type(), p_method)(const_cast<T *>(&p_base), nullptr, &native, 0);
	EXPECT_EQ(native, p_expected) << p_method;
}

TEST(BuiltinCallMiscRegistrationTest, HeapHeldResultsAreWrittenInPlace) {
	const Transform2D transform2d(2, 0, 0, 4, 1, 2);
	expect_written_in_place(transform2d, "affine_inverse", transform2d.affine_inverse());
	const Basis basis = Basis::from_scale(Vector3(2, 4, 8));
	expect_written_in_place(basis, "inverse", basis.inverse());
	const AABB box(Vector3(1, 1, 1), Vector3(-2, 3, -4));
	expect_written_in_place(box, "abs", box.abs());
	const Transform3D transform(Basis::from_scale(Vector3(2, 4, 8)), Vector3(1, 2, 3));
	expect_written_in_place(transform, "affine_inverse", transform.affine_inverse());
	const Projection projection = Projection::create_perspective(70, 1.5f, 0.1f, 50);
	expect_written_in_place(projection, "flipped_y", projection.flipped_y());

	// The general call repeated into one result keeps its storage too.
	Variant general = Basis();
	const Basis *basis_storage = VariantOpAccess::get<Basis>(&general);
	Variant basis_base = Basis::from_scale(Vector3(2, 2, 2));
	Callable::CallError error;
	basis_base.callp("inverse", nullptr, 0, general, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(VariantOpAccess::get<Basis>(&general), basis_storage);
	EXPECT_EQ(Basis(general), Basis::from_scale(Vector3(0.5, 0.5, 0.5)));

	// A projection result through the validated form.
	EXPECT_EQ(Projection(validated_method(Projection(), "flipped_y", {})), Projection().flipped_y());
}

// A static method never reads its base: the general call on any value, the registry's static call
// (no base) and the pointer call with no base pointer agree.
TEST(BuiltinCallMiscRegistrationTest, StaticMethodsIgnoreTheBase) {
	const Variant expected = Basis::from_scale(Vector3(2, 3, 4));
	EXPECT_EQ(method(Basis(Vector3(1, 0, 0), 1.0f), "from_scale", { Vector3(2, 3, 4) }), expected);
	EXPECT_EQ(static_method(Variant::BASIS, "from_scale", { Vector3(2, 3, 4) }), expected);

	const Vector3 scale(2, 3, 4);
	const void *args[] = { &scale };
	Basis native;
	Variant::get_ptr_builtin_method(Variant::BASIS, "from_scale")(nullptr, args, &native, 1);
	EXPECT_EQ(Variant(native), expected);

	const double fov = 90.0;
	const double aspect = 0.5;
	const void *fovy_args[] = { &fov, &aspect };
	double fovy = 0;
	Variant::get_ptr_builtin_method(Variant::PROJECTION, "get_fovy")(nullptr, fovy_args, &fovy, 2);
	EXPECT_EQ(fovy, 53.130104064941406);

	Variant base;
	Variant result = 0.0;
	const Variant fov_argument = 90.0;
	const Variant aspect_argument = 1.0;
	const Variant *validated_args[] = { &fov_argument, &aspect_argument };
	Variant::get_validated_builtin_method(Variant::PROJECTION, "get_fovy")(&base, validated_args, 2, &result);
	EXPECT_EQ(result, Variant(90.0));
}

} // namespace
