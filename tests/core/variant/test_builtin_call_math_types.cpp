// The built-in methods of the integer vectors, Vector4, the rectangles, Plane, Quaternion and Color
// through the registry: listing order, statics and defaults, the 32-bit reading of integer arguments,
// and the cases where scripts reach the edges of the operations.

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/plane.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_math_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using CallError = Callable::CallError;
using namespace builtin_math_test;

namespace {

struct TypeListing {
	Variant::Type type;
	std::vector<std::string> names;
	std::vector<std::string> statics;
};

const TypeListing LISTINGS[] = {
	{ Variant::VECTOR2I,
			{ "aspect", "max_axis_index", "min_axis_index", "distance_to", "distance_squared_to", "length",
					"length_squared", "sign", "abs", "clamp", "clampi", "snapped", "snappedi", "min", "mini", "max", "maxi" },
			{} },
	{ Variant::RECT2,
			{ "get_center", "get_area", "has_area", "has_point", "is_equal_approx", "is_finite", "intersects", "encloses",
					"intersection", "merge", "expand", "get_support", "grow", "grow_side", "grow_individual", "abs" },
			{} },
	{ Variant::RECT2I,
			{ "get_center", "get_area", "has_area", "has_point", "intersects", "encloses", "intersection", "merge",
					"expand", "grow", "grow_side", "grow_individual", "abs" },
			{} },
	{ Variant::VECTOR3I,
			{ "min_axis_index", "max_axis_index", "distance_to", "distance_squared_to", "length", "length_squared", "sign",
					"abs", "clamp", "clampi", "snapped", "snappedi", "min", "mini", "max", "maxi" },
			{} },
	{ Variant::VECTOR4,
			{ "min_axis_index", "max_axis_index", "length", "length_squared", "abs", "sign", "floor", "ceil", "round",
					"lerp", "cubic_interpolate", "cubic_interpolate_in_time", "posmod", "posmodv", "snapped", "snappedf",
					"clamp", "clampf", "normalized", "is_normalized", "direction_to", "distance_to", "distance_squared_to",
					"dot", "inverse", "is_equal_approx", "is_zero_approx", "is_finite", "min", "minf", "max", "maxf" },
			{} },
	{ Variant::VECTOR4I,
			{ "min_axis_index", "max_axis_index", "length", "length_squared", "sign", "abs", "clamp", "clampi", "snapped",
					"snappedi", "min", "mini", "max", "maxi", "distance_to", "distance_squared_to" },
			{} },
	{ Variant::PLANE,
			{ "normalized", "get_center", "is_equal_approx", "is_finite", "is_point_over", "distance_to", "has_point",
					"project", "intersect_3", "intersects_ray", "intersects_segment" },
			{} },
	{ Variant::QUATERNION,
			{ "length", "length_squared", "normalized", "is_normalized", "is_equal_approx", "is_finite", "inverse", "log",
					"exp", "angle_to", "dot", "slerp", "slerpni", "spherical_cubic_interpolate",
					"spherical_cubic_interpolate_in_time", "get_euler", "from_euler", "get_axis", "get_angle" },
			{ "from_euler" } },
	{ Variant::COLOR,
			{ "to_argb32", "to_abgr32", "to_rgba32", "to_argb64", "to_abgr64", "to_rgba64", "to_html", "clamp",
					"inverted", "lerp", "lightened", "darkened", "blend", "get_luminance", "srgb_to_linear", "linear_to_srgb",
					"is_equal_approx", "hex", "hex64", "html", "html_is_valid", "from_string", "from_hsv", "from_ok_hsl",
					"from_rgbe9995", "from_rgba8" },
			{ "hex", "hex64", "html", "html_is_valid", "from_string", "from_hsv", "from_ok_hsl", "from_rgbe9995",
					"from_rgba8" } },
};

bool contains(const std::vector<std::string> &p_names, const std::string &p_name) {
	for (const std::string &name : p_names) {
		if (name == p_name) {
			return true;
		}
	}
	return false;
}

Variant defaults_of(Variant::Type p_type, const char *p_name) {
	return Variant(record(p_type, p_name).default_arguments);
}

constexpr int64_t LOW_ONE = (int64_t(1) << 32) + 1; // Low 32 bits: 1.
constexpr int64_t LOW_TWO = (int64_t(1) << 32) + 2;

} // namespace

TEST(MathTypeMethods, ListedInTableOrderWithTheirFlagsAndDefaults) {
	for (const TypeListing &listing : LISTINGS) {
		EXPECT_EQ(listed_names(listing.type), listing.names) << Variant::get_type_name(listing.type).to_utf8_bytes().get_data();
		for (const std::string &name : listing.names) {
			const BuiltinMethodInfo &method = record(listing.type, name.c_str());
			const bool is_static = contains(listing.statics, name);
			EXPECT_EQ(method.is_static, is_static) << name;
			EXPECT_EQ(method.is_const, !is_static) << name;
			EXPECT_TRUE(method.has_return_type) << name;
			EXPECT_FALSE(method.is_vararg) << name;
		}
	}
	int total = 0;
	for (Variant::Type type : { Variant::VECTOR2, Variant::VECTOR2I, Variant::RECT2, Variant::RECT2I, Variant::VECTOR3,
				 Variant::VECTOR3I, Variant::VECTOR4, Variant::VECTOR4I, Variant::PLANE, Variant::QUATERNION, Variant::COLOR }) {
		total += Variant::get_builtin_method_count(type);
	}
	EXPECT_EQ(total, 262);

	EXPECT_TRUE(same_variant(defaults_of(Variant::RECT2, "intersects"), Variant({ Variant(false) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::PLANE, "has_point"), Variant({ Variant(1e-05) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::QUATERNION, "get_euler"), Variant({ Variant(int64_t(2)) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::COLOR, "to_html"), Variant({ Variant(true) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::COLOR, "clamp"),
			Variant({ Variant(Color(0, 0, 0, 0)), Variant(Color(1, 1, 1, 1)) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::COLOR, "from_hsv"), Variant({ Variant(1.0) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::COLOR, "from_ok_hsl"), Variant({ Variant(1.0) })));
	EXPECT_TRUE(same_variant(defaults_of(Variant::COLOR, "from_rgba8"), Variant({ Variant(int64_t(255)) })));

	// Optional results are registered as any value.
	for (const char *name : { "intersect_3", "intersects_ray", "intersects_segment" }) {
		EXPECT_EQ(record(Variant::PLANE, name).return_type, Variant::NIL) << name;
	}
	EXPECT_EQ(record(Variant::RECT2I, "intersects").get_argument_type(1), Variant::NIL);
	EXPECT_EQ(record(Variant::RECT2, "grow_side").get_argument_type(0), Variant::INT);
	EXPECT_EQ(record(Variant::QUATERNION, "spherical_cubic_interpolate_in_time").get_argument_type(6), Variant::FLOAT);
}

TEST(MathTypeMethods, IntegerArgumentsUseTheirLow32Bits) {
	expect_cases({
			{ Vector2i(5, -5), "mini", { LOW_ONE }, Vector2i(1, -5), "mini" },
			{ Vector2i(5, -5), "maxi", { LOW_ONE }, Vector2i(5, 1), "maxi" },
			{ Vector3i(5, -5, 2), "clampi", { LOW_ONE, (int64_t(1) << 32) + 3 }, Vector3i(3, 1, 2), "clampi" },
			{ Vector4i(5, -5, 3, 0), "snappedi", { LOW_TWO }, Vector4i(6, -4, 4, 0), "snappedi" },
			{ Vector2i(5, -5), "snappedi", { int64_t(1) << 32 }, Vector2i(5, -5), "a step of 2^32 is a zero step" },
			{ Rect2i(0, 0, 2, 2), "grow_side", { LOW_ONE, int64_t(2) }, Rect2i(0, -2, 2, 4), "the side" },
			{ Rect2(0, 0, 2, 2), "grow_side", { LOW_ONE, 1.0 }, Rect2(0, -1, 2, 3), "the side" },
			{ Color(), "hex", { (int64_t(1) << 32) + 255 }, Color(0, 0, 0, 1), "hex" },
	});
	const Quaternion turned = Quaternion::from_euler(Vector3(0.3f, 0.2f, 0.1f));
	EXPECT_TRUE(identical(method(turned, "get_euler", { (int64_t(1) << 32) + 2 }), method(turned, "get_euler", { 2 })));
	EXPECT_FALSE(identical(method(turned, "get_euler", { 0 }), method(turned, "get_euler", { 2 })));
}

TEST(MathTypeMethods, IntegerVectors) {
	expect_cases({
			{ Vector2i(3, -3), "snappedi", { int64_t(2) }, Vector2i(4, -2), "halves toward +inf" },
			{ Vector2i(3, 7), "snappedi", { int64_t(-2) }, Vector2i(2, 6), "negative step" },
			{ Vector2i(7, -7), "snappedi", { int64_t(0) }, Vector2i(7, -7), "zero step" },
			{ Vector3i(3, -3, 5), "snappedi", { int64_t(-2) }, Vector3i(2, -4, 4), "negative step" },
			{ Vector3i(7, 7, 7), "snapped", { Vector3i(0, 2, 0) }, Vector3i(7, 8, 7), "zero step per component" },
			{ Vector2i(1, 20), "clampi", { int64_t(10), int64_t(0) }, Vector2i(10, 0), "minimum above maximum" },
			{ Vector4i(1, 5, 20, 10), "clamp", { Vector4i(10, 10, 10, 10), Vector4i() }, Vector4i(10, 10, 0, 0), "the same per component" },
			{ Vector2i(3, 3), "max_axis_index", {}, int64_t(0), "tie" },
			{ Vector2i(3, 3), "min_axis_index", {}, int64_t(1), "tie" },
			{ Vector3i(1, 5, 1), "min_axis_index", {}, int64_t(2), "tie to the later axis" },
			{ Vector3i(4, 4, 9), "min_axis_index", {}, int64_t(1), "tie" },
			{ Vector3i(5, 5, 1), "max_axis_index", {}, int64_t(0), "tie to the earlier axis" },
			{ Vector3i(1, 9, 9), "max_axis_index", {}, int64_t(1), "tie" },
			{ Vector4i(3, 1, 1, 1), "min_axis_index", {}, int64_t(3), "tie" },
			{ Vector4i(1, 1, 5, 5), "min_axis_index", {}, int64_t(1), "tie" },
			{ Vector4i(2, 7, 7, 7), "max_axis_index", {}, int64_t(1), "tie" },
			{ Vector4(2, 2, 2, 2), "min_axis_index", {}, int64_t(3), "all equal" },
			{ Vector4(2, 2, 2, 2), "max_axis_index", {}, int64_t(0), "all equal" },
			{ Vector2i(1, 3), "aspect", {}, 0.3333333432674408, "single precision" },
			{ Vector2i(5, 0), "aspect", {}, double(INF), "x / 0" },
			{ Vector2i(-5, 0), "aspect", {}, double(-INF), "-x / 0" },
			{ Vector2i(0, 0), "aspect", {}, double(NaN), "0 / 0" },
			{ Vector2i(3, 4), "length", {}, 5.0, "in double precision" },
			{ Vector2i(3, 4), "length_squared", {}, int64_t(25), "as an int" },
			{ Vector3i(-1500000000, 0, 0), "distance_to", { Vector3i(1500000000, 0, 0) }, 3000000000.0, "differences in 64 bits" },
			{ Vector3i(-1500000000, 0, 0), "distance_squared_to", { Vector3i(1500000000, 0, 0) }, int64_t(9000000000000000000),
					"differences in 64 bits" },
			{ Vector3i(-3, 0, 8), "sign", {}, Vector3i(-1, 0, 1), "sign" },
			{ Vector2i(INT32_MIN, -3), "abs", {}, Vector2i(INT32_MIN, 3), "the most negative component wraps" },
	});
	// A sum of squares of 2^63: the integer result wraps, the length stays exact, and nothing traps.
	const Variant huge = Vector4i(INT32_MIN, INT32_MIN, 0, 0);
	EXPECT_TRUE(same_variant(method(huge, "length_squared"), INT64_MIN));
	EXPECT_EQ(double(method(huge, "length")), std::sqrt(9223372036854775808.0));
}

TEST(MathTypeMethods, Vector4) {
	expect_cases({
			{ Vector4(NaN, 5, 5, 5), "min", { Vector4(1, 1, 1, 1) }, Vector4(1, 1, 1, 1), "NaN on this side" },
			{ Vector4(1, 1, 1, 1), "min", { Vector4(NaN, 5, 5, 5) }, Vector4(NaN, 1, 1, 1), "NaN on the argument's side" },
			{ Vector4(NaN, 5, 5, 5), "max", { Vector4(1, 1, 1, 1) }, Vector4(1, 5, 5, 5), "NaN on this side" },
			{ Vector4(1, 1, 1, 1), "max", { Vector4(NaN, 5, 5, 5) }, Vector4(NaN, 5, 5, 5), "NaN on the argument's side" },
			{ Vector4(1, 2, 3, 4), "maxf", { 2.5 }, Vector4(2.5f, 2.5f, 3, 4), "scalar" },
			{ Vector4(1, 2, 3, 4), "minf", { 2.5 }, Vector4(1, 2, 2.5f, 2.5f), "scalar" },
			{ Vector4(1, 2, 3, 4), "clampf", { -1e39, 1e39 }, Vector4(1, 2, 3, 4), "bounds narrow to infinities" },
			{ Vector4(1, 2, 3, 4), "length_squared", {}, 30.0, "sum of squares" },
			{ Vector4(1, 2, 3, 4), "dot", { Vector4(1, 1, 1, 1) }, 10.0, "dot" },
			{ Vector4(INF, 0, 0, 0), "normalized", {}, Vector4(0, 0, 0, 0), "not finite" },
	});
}

TEST(MathTypeMethods, Rectangles) {
	ErrorCapture errors;
	expect_cases({
			{ Rect2(0, 0, 2, 2), "intersects", { Rect2(2, 0, 2, 2) }, false, "touching, borders excluded by default" },
			{ Rect2(0, 0, 2, 2), "intersects", { Rect2(2, 0, 2, 2), true }, true, "touching, borders included" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(0), 1.0 }, Rect2(-1, 0, 3, 2), "left" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(1), 1.0 }, Rect2(0, -1, 2, 3), "top" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(2), 1.0 }, Rect2(0, 0, 3, 2), "right" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(3), 1.0 }, Rect2(0, 0, 2, 3), "bottom" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(4), 1.0 }, Rect2(0, 0, 2, 2), "no such side" },
			{ Rect2(0, 0, 2, 2), "grow_side", { int64_t(-1), 1.0 }, Rect2(0, 0, 2, 2), "no such side" },
			{ Rect2i(0, 0, 2, 2), "grow_side", { int64_t(4), int64_t(2) }, Rect2i(0, 0, 2, 2), "no such side" },
			{ Rect2(0, 0, -2, 2), "has_point", { Vector2(-1, 1) }, false, "a negative size holds no point" },
			{ Rect2(0, 0, 0, 0), "merge", { Rect2(5, 5, 1, 1) }, Rect2(0, 0, 6, 6), "the empty rectangle counts" },
			{ Rect2i(0, 0, 0, 0), "merge", { Rect2i(5, 5, 1, 1) }, Rect2i(0, 0, 6, 6), "the empty rectangle counts" },
			{ Rect2i(0, 0, 3, 3), "get_center", {}, Vector2i(1, 1), "halving truncates" },
			{ Rect2i(0, 0, -3, -3), "get_center", {}, Vector2i(-1, -1), "toward zero" },
			{ Rect2i(0, 0, 3, -4), "get_area", {}, int64_t(-12), "negative area" },
			{ Rect2i(0, 0, 100000, 100000), "get_area", {}, int64_t(10000000000), "beyond 32 bits" },
			{ Rect2i(0, 0, 2, 2), "expand", { Vector2i(2, 2) }, Rect2i(0, 0, 2, 2), "the end corner" },
			{ Rect2i(0, 0, 2, 2), "expand", { Vector2i(3, -1) }, Rect2i(0, -1, 3, 3), "beyond" },
			{ Rect2i(0, 0, 2, 2), "grow", { int64_t(-2) }, Rect2i(2, 2, -2, -2), "shrinking past zero" },
	});
	EXPECT_EQ(errors.count(), 0u);

	// The exact area through the pointer form too.
	const Rect2i big(0, 0, 100000, 100000);
	int64_t area = 0;
	record(Variant::RECT2I, "get_area").ptrcall(const_cast<Rect2i *>(&big), nullptr, &area, 0);
	EXPECT_EQ(area, int64_t(10000000000));
}

TEST(MathTypeMethods, Plane) {
	const Plane ground(0, 1, 0, 0);
	expect_cases({
			{ ground, "has_point", { Vector3(0, 0.00001f, 0) }, true, "exactly the default tolerance" },
			{ ground, "has_point", { Vector3(0, 0.00002f, 0) }, false, "beyond the default tolerance" },
			{ ground, "intersects_ray", { Vector3(0, 1, 0), Vector3(0, -1, 0) }, Vector3(0, 0, 0), "hit" },
			{ ground, "intersects_ray", { Vector3(0, 1, 0), Vector3(0, 1, 0) }, Variant(), "plane behind" },
			{ ground, "intersects_ray", { Vector3(0, 1, 0), Vector3(1, 0, 0) }, Variant(), "parallel" },
			{ ground, "intersects_segment", { Vector3(0, 1, 0), Vector3(0, -1, 0) }, Vector3(0, 0, 0), "crossing" },
			{ ground, "intersects_segment", { Vector3(0, 1, 0), Vector3(0, 0, 0) }, Vector3(0, 0, 0), "ending on it" },
			{ ground, "intersects_segment", { Vector3(0, 2, 0), Vector3(0, 1, 0) }, Variant(), "short of it" },
			{ Plane(1, 0, 0, 1), "intersect_3", { Plane(0, 1, 0, 2), Plane(0, 0, 1, 3) }, Vector3(1, 2, 3), "one point" },
			{ Plane(1, 0, 0, 1), "intersect_3", { Plane(1, 0, 0, 2), Plane(0, 0, 1, 3) }, Variant(), "parallel" },
			{ Plane(0, 2, 0, 2), "distance_to", { Vector3(0, 3, 0) }, 4.0, "the normal's length stays" },
			{ Plane(0, 2, 0, 2), "project", { Vector3(0, 3, 0) }, Vector3(0, -5, 0), "the normal's length stays" },
			{ ground, "is_point_over", { Vector3(5, 0, 5) }, false, "on the plane" },
			{ Plane(0, 2, 0, 3), "get_center", {}, Vector3(0, 6, 0), "normal times distance" },
	});

	// The pointer form assigns a whole value, releasing what the slot held.
	Plane base = ground;
	const Vector3 from(0, 1, 0);
	const Vector3 down(0, -1, 0);
	const void *args[] = { &from, &down };
	Variant slot = String("held before");
	record(Variant::PLANE, "intersects_ray").ptrcall(&base, args, &slot, 2);
	EXPECT_TRUE(identical(slot, Vector3(0, 0, 0)));
	args[1] = &from;
	record(Variant::PLANE, "intersects_ray").ptrcall(&base, args, &slot, 2);
	EXPECT_EQ(slot.get_type(), Variant::NIL);
}

TEST(MathTypeMethods, Quaternion) {
	const Quaternion turned = Quaternion::from_euler(Vector3(0.3f, 0.2f, 0.1f));
	EXPECT_TRUE(identical(method(turned, "get_euler"), method(turned, "get_euler", { 2 })));

	for (const int64_t order : { int64_t(6), int64_t(-1) }) {
		ErrorCapture errors;
		EXPECT_TRUE(identical(method(turned, "get_euler", { order }), Vector3()));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().message, "Invalid parameter for get_euler(order)");
		EXPECT_EQ(errors.last().function, "get_euler");
	}

	expect_cases({
			{ Quaternion(0, 0, 0, 1), "slerp", { Quaternion(0, 0, 0, -1), 0.25 }, Quaternion(0, 0, 0, 1), "the shorter arc" },
			{ Quaternion(0, 0, 0, 1.5f), "get_angle", {}, 0.0, "w above 1" },
			{ Quaternion(0, 0, 0, -1.5f), "get_angle", {}, double(6.2831855f), "w below -1" },
			{ Quaternion(0, 0, 0, 5), "exp", {}, Quaternion(0, 0, 0, 1), "no vector part" },
			{ Quaternion(0, 0, 0, 1), "log", {}, Quaternion(0, 0, 0, 0), "identity" },
			{ Quaternion(1, 2, 3, 4), "inverse", {}, Quaternion(-1, -2, -3, 4), "conjugate" },
			{ Quaternion(1, 2, 3, 4), "from_euler", { Vector3() }, Quaternion(0, 0, 0, 1), "static: the base is ignored" },
	});
}

TEST(MathTypeMethods, Color) {
	const Color orange(1, 0.5f, 0, 1);
	expect_cases({
			{ orange, "to_argb32", {}, int64_t(4294934528), "alpha on top" },
			{ orange, "to_abgr32", {}, int64_t(4278223103), "alpha, blue, green, red" },
			{ orange, "to_argb64", {}, int64_t(-2147483648), "64-bit packing keeps its bits" },
			{ Color(1, 1, 1, 1), "to_rgba64", {}, int64_t(-1), "all ones" },
			{ orange, "to_html", {}, String("ff8000ff"), "alpha by default" },
			{ orange, "to_html", { false }, String("ff8000"), "without alpha" },
			{ Color(), "html", { String("#F80") }, Color(1, 8.0f / 15.0f, 0, 1), "short code" },
			{ Color(), "html_is_valid", { String("#ff8000") }, true, "six digits" },
			{ Color(), "html_is_valid", { String("ff800") }, false, "five digits" },
			{ Color(), "html_is_valid", { String("#ff80zz") }, false, "not digits" },
			{ Color(), "html_is_valid", { String("#") }, false, "a lone #" },
			{ Color(), "from_string", { String("red"), Color(0, 0, 1, 1) }, Color(1, 0, 0, 1), "a name" },
			{ Color(), "from_string", { String("fad"), Color(0, 0, 1, 1) }, Color(1, 10.0f / 15.0f, 13.0f / 15.0f, 1), "a code" },
			{ Color(), "from_string", { String("Light-Blue"), Color() }, Color(173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1),
					"a name with separators" },
			{ Color(), "from_string", { String("no such colour"), Color(0.25f, 0.5f, 0.75f, 1) }, Color(0.25f, 0.5f, 0.75f, 1),
					"the default" },
			{ Color(), "from_rgbe9995", { int64_t(3221225473) }, Color(1, 0, 0, 1), "exponent 24 scales by 1" },
			{ Color(), "from_rgba8", { int64_t(510), int64_t(0), int64_t(0) }, Color(2, 0, 0, 1), "not clamped" },
			{ Color(2, -1, 0.5f, 1), "clamp", {}, Color(1, 0, 0.5f, 1), "the default bounds" },
			{ Color(0.3f, 0.2f, 0.1f, 0), "blend", { Color(0, 0, 0, 0) }, Color(0, 0, 0, 0), "two transparent colours" },
			{ Color(1, 1, 1, 1), "get_luminance", {}, 1.0, "white" },
	});

	const Color hue_below = method(Color(), "from_hsv", { -0.1, 1.0, 1.0 });
	const Color hue_above = method(Color(), "from_hsv", { 0.9, 1.0, 1.0 });
	EXPECT_TRUE(hue_below.is_equal_approx(hue_above));

	ErrorCapture errors;
	EXPECT_TRUE(identical(method(Color(), "html", { String("") }), Color(0, 0, 0, 1)));
	EXPECT_EQ(errors.count(), 0u);
	EXPECT_TRUE(identical(method(Color(), "html", { String("12345") }), Color(0, 0, 0, 1)));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid color code: 12345.");
	EXPECT_EQ(errors.last().function, "html");

	// The statics never read the base, not even through the pointer form.
	const int64_t red = 255;
	const int64_t zero = 0;
	const int64_t alpha = 255;
	const void *args[] = { &red, &zero, &zero, &alpha };
	Color made;
	record(Variant::COLOR, "from_rgba8").ptrcall(nullptr, args, &made, 4);
	EXPECT_EQ(made, Color(1, 0, 0, 1));
	const int64_t packed = 0xFF8000FF;
	const void *hex_args[] = { &packed };
	record(Variant::COLOR, "hex").ptrcall(nullptr, hex_args, &made, 1);
	EXPECT_EQ(made, Color(1, 128 / 255.0f, 0, 1));
	Variant result;
	CallError error;
	const Variant code = String("#F80");
	const Variant *call_args[] = { &code };
	Variant::call_static(Variant::COLOR, "html", call_args, 1, result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(result, Color(1, 8.0f / 15.0f, 0, 1)));
}
