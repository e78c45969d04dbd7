// The built-in methods of the vector types through the registry: listing order and flags, the general
// call's defaults, conversions and refusals, the validated and pointer forms, and the operations'
// degenerate cases as scripts reach them.

#include "core/math/basis.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_math_support.h"
#include "tests/core/variant/test_variant_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using CallError = Callable::CallError;
using namespace builtin_math_test;

namespace {

const char *const VECTOR2_METHOD_NAMES[] = {
	"angle", "angle_to", "angle_to_point", "direction_to", "distance_to", "distance_squared_to", "length",
	"length_squared", "limit_length", "normalized", "is_normalized", "is_equal_approx", "is_zero_approx",
	"is_finite", "posmod", "posmodv", "project", "lerp", "slerp", "cubic_interpolate", "cubic_interpolate_in_time",
	"bezier_interpolate", "bezier_derivative", "max_axis_index", "min_axis_index", "move_toward", "rotated",
	"orthogonal", "floor", "ceil", "round", "aspect", "dot", "slide", "bounce", "reflect", "cross", "abs", "sign",
	"clamp", "clampf", "snapped", "snappedf", "min", "minf", "max", "maxf", "from_angle",
};

const char *const VECTOR3_METHOD_NAMES[] = {
	"min_axis_index", "max_axis_index", "angle_to", "signed_angle_to", "direction_to", "distance_to",
	"distance_squared_to", "length", "length_squared", "limit_length", "normalized", "is_normalized",
	"is_equal_approx", "is_zero_approx", "is_finite", "inverse", "clamp", "clampf", "snapped", "snappedf", "rotated",
	"lerp", "slerp", "cubic_interpolate", "cubic_interpolate_in_time", "bezier_interpolate", "bezier_derivative",
	"move_toward", "dot", "cross", "outer", "abs", "floor", "ceil", "round", "posmod", "posmodv", "project", "slide",
	"bounce", "reflect", "sign", "octahedron_encode", "min", "minf", "max", "maxf", "octahedron_decode",
};


} // namespace

TEST(VectorMethods, ListedInTableOrderWithTheirFlags) {
	const std::vector<std::string> vector2(std::begin(VECTOR2_METHOD_NAMES), std::end(VECTOR2_METHOD_NAMES));
	const std::vector<std::string> vector3(std::begin(VECTOR3_METHOD_NAMES), std::end(VECTOR3_METHOD_NAMES));
	EXPECT_EQ(listed_names(Variant::VECTOR2), vector2);
	EXPECT_EQ(listed_names(Variant::VECTOR3), vector3);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::VECTOR2), 48);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::VECTOR3), 48);

	for (const auto &[type, names] : { std::pair(Variant::VECTOR2, vector2), std::pair(Variant::VECTOR3, vector3) }) {
		for (const std::string &name : names) {
			const BuiltinMethodInfo &method = record(type, name.c_str());
			const bool is_static = name == "from_angle" || name == "octahedron_decode";
			EXPECT_EQ(method.is_static, is_static) << name;
			EXPECT_EQ(method.is_const, !is_static) << name;
			EXPECT_TRUE(method.has_return_type) << name;
			EXPECT_FALSE(method.is_vararg) << name;
			EXPECT_EQ(method.argument_names.size(), 0) << name;
			EXPECT_EQ(method.default_arguments.size(), name == "limit_length" ? 1 : 0) << name;
		}
	}
	EXPECT_TRUE(same_variant(Variant(record(Variant::VECTOR3, "limit_length").default_arguments), Variant({ Variant(1.0) })));
	EXPECT_EQ(record(Variant::VECTOR3, "outer").return_type, Variant::BASIS);
	EXPECT_EQ(record(Variant::VECTOR3, "octahedron_encode").return_type, Variant::VECTOR2);
	EXPECT_EQ(record(Variant::VECTOR2, "max_axis_index").return_type, Variant::INT);
}

TEST(VectorMethods, ASecondRegistrationIsRefusedAndTheFirstKept) {
	ErrorCapture errors;
	register_builtin_method(BuiltinMethodEntries<Vector2, &Vector2::orthogonal>::binding(Variant::VECTOR2, "angle", false),
			builtin_argument_names(), defaults_float(2.0));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(errors.last().function, "register_builtin_method");

	EXPECT_EQ(Variant::get_builtin_method_count(Variant::VECTOR2), 48);
	const BuiltinMethodInfo &angle = record(Variant::VECTOR2, "angle");
	EXPECT_EQ(angle.return_type, Variant::FLOAT);
	EXPECT_TRUE(angle.is_const);
	EXPECT_EQ(angle.default_arguments.size(), 0);
	EXPECT_TRUE(identical(method(Vector2(0, 2), "angle"), Variant(double(Math::atan2(2.0f, 0.0f)))));
}

TEST(VectorMethods, GeneralCallFillsDefaultsConvertsAndIgnoresSurplus) {
	expect_cases({
			{ Vector2(3, 4), "limit_length", {}, Vector2(0.6f, 0.8f), "default length 1.0" },
			{ Vector2(0.3f, 0.4f), "limit_length", {}, Vector2(0.3f, 0.4f), "shorter than the default" },
			{ Vector3(3, 0, 4), "limit_length", {}, Vector3(0.6f, 0, 0.8f), "default length 1.0" },
			{ Vector3(3, 0, 4), "limit_length", { 10.0 }, Vector3(3, 0, 4), "shorter than the limit" },
			{ Vector2(3, 4), "distance_to", { Vector2i(0, 0) }, 5.0, "Vector2i converts" },
			{ Vector2(1, 0), "dot", { Vector3(2, 9, 9) }, 2.0, "Vector3 converts to its x and y" },
			{ Vector2(10, 0), "limit_length", { String("2.5") }, Vector2(2.5f, 0), "numeric text converts" },
			{ Vector2(10, 0), "limit_length", { true }, Vector2(1, 0), "a bool converts" },
			{ Vector3(1, 2, 3), "lerp", { Vector3i(3, 4, 5), int64_t(1) }, Vector3(3, 4, 5), "integers convert" },
	});
	// What does not convert arrives as the empty value, and the call still succeeds.
	const BuiltinCallResult text = call_with(Vector2(3, 4), "distance_to", { String("abc") });
	EXPECT_EQ(text.error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(text.value, 5.0));
	EXPECT_TRUE(identical(call_with(Vector3(1, 2, 3), "minf", { Vector2(1, 1) }).value, Vector3(0, 0, 0)));

	const BuiltinCallResult surplus = call_with(Vector2(0, 1), "angle", { 1, String("x"), Vector3() });
	EXPECT_EQ(surplus.error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(surplus.value, double(Math::atan2(1.0f, 0.0f))));
	const BuiltinCallResult past_default = call_with(Vector2(3, 4), "limit_length", { 2.0, 7.0, 8.0 });
	EXPECT_EQ(past_default.error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(past_default.value, Vector2(1.2f, 1.6f)));
}

TEST(VectorMethods, StaticMethodsIgnoreTheBase) {
	for (const Variant &base : { Variant(Vector2()), Variant(Vector2(-7, 3)) }) {
		EXPECT_TRUE(identical(method(base, "from_angle", { 0.0 }), Vector2(1, 0)));
	}
	for (const Variant &base : { Variant(Vector3()), Variant(Vector3(9, 9, 9)) }) {
		EXPECT_TRUE(identical(method(base, "octahedron_decode", { Vector2(0.5f, 0.5f) }), Vector3(0, 0, 1)));
		// Any vector converts to the Vector2 argument.
		EXPECT_TRUE(identical(method(base, "octahedron_decode", { Vector2i(1, 1) }), Vector3(0, 0, -1)));
	}

	const Variant angle = 0.0;
	const Variant *args[] = { &angle };
	Variant result;
	CallError error;
	Variant::call_static(Variant::VECTOR2, "from_angle", args, 1, result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(result, Vector2(1, 0)));

	const Variant point = Vector2(0.5f, 0.5f);
	args[0] = &point;
	Variant::call_static(Variant::VECTOR3, "octahedron_decode", args, 1, result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_TRUE(identical(result, Vector3(0, 0, 1)));

	// The other entry points take no base at all.
	Vector3 decoded;
	const Vector2 raw_point(0.5f, 0.5f);
	const void *raw_args[] = { &raw_point };
	record(Variant::VECTOR3, "octahedron_decode").ptrcall(nullptr, raw_args, &decoded, 1);
	EXPECT_EQ(decoded, Vector3(0, 0, 1));
	Variant validated = Vector3(5, 5, 5);
	const Variant *validated_args[] = { &point };
	record(Variant::VECTOR3, "octahedron_decode").validated_call(nullptr, validated_args, 1, &validated);
	EXPECT_TRUE(identical(validated, Vector3(0, 0, 1)));
}

TEST(VectorMethods, TooFewArgumentsAreRefusedBeforeTheOperationRuns) {
	for (const Variant &base : { Variant(Vector2(1, 2)), Variant(Vector3(1, 2, 3)) }) {
		const BuiltinCallResult none = call_method(base, "distance_to", {}, String("kept"));
		EXPECT_EQ(none.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
		EXPECT_EQ(none.error.expected, 1);
		EXPECT_EQ(none.error.argument, -7);
		EXPECT_TRUE(same_variant(none.value, String("kept")));
	}
	// Only the trailing default is optional.
	const BuiltinCallResult short_by_three = call_method(Vector3(), "cubic_interpolate_in_time", { Vector3(), Vector3(), Vector3(), 0.5 }, 4);
	EXPECT_EQ(short_by_three.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(short_by_three.error.expected, 7);
	EXPECT_TRUE(same_variant(short_by_three.value, 4));

	Variant result = 4;
	CallError error;
	Variant::call_static(Variant::VECTOR2, "from_angle", nullptr, 0, result, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 1);
	EXPECT_TRUE(same_variant(result, 4));
}

TEST(VectorMethods, ArgumentTypesByPosition) {
	const BuiltinMethodInfo &in_time = record(Variant::VECTOR2, "cubic_interpolate_in_time");
	EXPECT_EQ(in_time.argument_count, 7);
	const Variant::Type expected[] = { Variant::NIL, Variant::VECTOR2, Variant::VECTOR2, Variant::VECTOR2, Variant::FLOAT,
		Variant::FLOAT, Variant::FLOAT, Variant::FLOAT, Variant::NIL };
	for (int32_t i = -1; i <= 7; i++) {
		EXPECT_EQ(in_time.get_argument_type(i), expected[i + 1]) << i;
	}
	for (const auto &[type, name] : { std::pair(Variant::VECTOR2, "length"), std::pair(Variant::VECTOR3, "limit_length"),
				 std::pair(Variant::VECTOR3, "octahedron_decode") }) {
		const BuiltinMethodInfo &method = record(type, name);
		EXPECT_EQ(method.get_argument_type(-1), Variant::NIL) << name;
		EXPECT_EQ(method.get_argument_type(method.argument_count), Variant::NIL) << name;
		EXPECT_EQ(method.get_argument_type(INT32_MIN), Variant::NIL) << name;
	}
	EXPECT_EQ(record(Variant::VECTOR3, "octahedron_decode").get_argument_type(0), Variant::VECTOR2);
	EXPECT_EQ(record(Variant::VECTOR3, "signed_angle_to").get_argument_type(1), Variant::VECTOR3);
}

TEST(VectorMethods, FloatsAreNarrowedOnTheWayInAndWidenedOnTheWayOut) {
	EXPECT_EQ(double(method(Vector3(0.1f, 0, 0), "length")), 0.10000000149011612);
	const Variant limited = method(Vector3(3, 0, 4), "limit_length");
	EXPECT_EQ(double(Vector3(limited).x), 0.6000000238418579);
	EXPECT_EQ(double(Vector3(limited).z), 0.800000011920929);

	// A limit beyond the 32-bit range becomes an infinity, so nothing is clamped.
	EXPECT_TRUE(identical(method(Vector3(1, 2, 3), "minf", { 1e300 }), Vector3(1, 2, 3)));
	EXPECT_TRUE(identical(method(Vector3(1, 2, 3), "clampf", { -1e39, 1e39 }), Vector3(1, 2, 3)));
	EXPECT_TRUE(identical(method(Vector2(1, 2), "maxf", { -1e300 }), Vector2(1, 2)));

	// The validated form narrows the payload the same way.
	Variant base = Vector3(1, 2, 3);
	const Variant huge = 1e300;
	const Variant *args[] = { &huge };
	Variant result = Vector3();
	record(Variant::VECTOR3, "minf").validated_call(&base, args, 1, &result);
	EXPECT_TRUE(identical(result, Vector3(1, 2, 3)));
}

TEST(VectorMethods, PointerCallsWriteNativeResults) {
	const Vector3 base(0.1f, 0, 0);
	uint8_t out[16];

	memset(out, 0xAA, sizeof(out));
	record(Variant::VECTOR3, "length").ptrcall(const_cast<Vector3 *>(&base), nullptr, out, 0);
	double length;
	memcpy(&length, out, sizeof(length));
	EXPECT_EQ(length, 0.10000000149011612);
	EXPECT_EQ(out[8], 0xAA);

	memset(out, 0xAA, sizeof(out));
	const Vector3 ties(1, 1, 1);
	record(Variant::VECTOR3, "min_axis_index").ptrcall(const_cast<Vector3 *>(&ties), nullptr, out, 0);
	int64_t axis;
	memcpy(&axis, out, sizeof(axis));
	EXPECT_EQ(axis, 2);
	EXPECT_EQ(out[8], 0xAA);

	memset(out, 0xAA, sizeof(out));
	record(Variant::VECTOR3, "is_finite").ptrcall(const_cast<Vector3 *>(&base), nullptr, out, 0);
	EXPECT_EQ(out[0], 1);
	EXPECT_EQ(out[1], 0xAA);

	// Float arguments arrive as doubles and are narrowed.
	const double huge = 1e300;
	const void *args[] = { &huge };
	Vector3 clamped;
	const Vector3 value(1, 2, 3);
	record(Variant::VECTOR3, "minf").ptrcall(const_cast<Vector3 *>(&value), args, &clamped, 1);
	EXPECT_EQ(clamped, Vector3(1, 2, 3));
}

TEST(VectorMethods, ValidatedCallsWriteOnlyThePayload) {
	Variant base = Vector3(0.1f, 0, 0);
	Variant result = 42.0;
	record(Variant::VECTOR3, "length").validated_call(&base, nullptr, 0, &result);
	EXPECT_EQ(result.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(result), 0.10000000149011612);

	Variant axis = int64_t(-5);
	Variant ties = Vector2(1, 1);
	record(Variant::VECTOR2, "min_axis_index").validated_call(&ties, nullptr, 0, &axis);
	EXPECT_TRUE(same_variant(axis, int64_t(1)));

	// A heap-held result is written into the storage it already has.
	Variant outer = Basis();
	const void *storage = VariantTestAccess::payload_pointer(outer);
	Variant left = Vector3(1, 2, 3);
	const Variant right = Vector3(4, 5, 6);
	const Variant *args[] = { &right };
	record(Variant::VECTOR3, "outer").validated_call(&left, args, 1, &outer);
	EXPECT_EQ(VariantTestAccess::payload_pointer(outer), storage);
	EXPECT_EQ(Basis(outer), Basis(4, 5, 6, 8, 10, 12, 12, 15, 18));
}

TEST(VectorMethods, DegenerateInputGivesTheDefinedValues) {
	expect_cases({
			{ Vector2(-1.5f, 3), "posmod", { 1.0 }, Vector2(0.5f, 0.0f), "remainder takes the modulus's sign, zero positive" },
			{ Vector3(-1.5f, 3, -2), "posmod", { 1.0 }, Vector3(0.5f, 0.0f, 0.0f), "the same in 3D" },
			{ Vector2(1, 1), "posmod", { 0.0 }, Vector2(NaN, NaN), "a zero modulus" },
			{ Vector2(0, 0), "normalized", {}, Vector2(0, 0), "zero vector" },
			{ Vector2(INF, 1), "normalized", {}, Vector2(0, 0), "infinite component" },
			{ Vector3(0, 0, 0), "normalized", {}, Vector3(0, 0, 0), "zero vector" },
			{ Vector3(1, NaN, 0), "normalized", {}, Vector3(0, 0, 0), "NaN component" },
			{ Vector2(0, 0), "direction_to", { Vector2(0, 0) }, Vector2(0, 0), "no direction" },
			{ Vector2(0.6f, 0.8f), "is_normalized", {}, true, "unit length within tolerance" },
			{ Vector2(1, 1), "max_axis_index", {}, int64_t(0), "tie to x" },
			{ Vector2(1, 1), "min_axis_index", {}, int64_t(1), "tie to y" },
			{ Vector2(NaN, 1), "max_axis_index", {}, int64_t(0), "NaN" },
			{ Vector2(1, NaN), "min_axis_index", {}, int64_t(1), "NaN" },
			{ Vector3(1, 1, 1), "min_axis_index", {}, int64_t(2), "ties to the later axis" },
			{ Vector3(1, 1, 1), "max_axis_index", {}, int64_t(0), "ties to the earlier axis" },
			{ Vector3(0, 0, 5), "min_axis_index", {}, int64_t(1), "x and y tie" },
			{ Vector2(0, 0), "slerp", { Vector2(4, 2), 0.5 }, Vector2(2, 1), "from zero: linear" },
			{ Vector3(0, 0, 0), "slerp", { Vector3(4, 2, 6), 0.25 }, Vector3(1, 0.5f, 1.5f), "from zero: linear" },
			{ Vector2(0, 0), "move_toward", { Vector2(0.3f, 0.4f), 0.5 }, Vector2(0.3f, 0.4f), "arrives exactly" },
			{ Vector2(0, 0), "move_toward", { Vector2(3e-6f, 4e-6f), 0.0 }, Vector2(3e-6f, 4e-6f), "within 1e-5" },
			{ Vector3(0, 0, 0), "move_toward", { Vector3(0, 3, 4), 5.0 }, Vector3(0, 3, 4), "arrives exactly" },
			{ Vector3(0, 0, 0), "move_toward", { Vector3(0, 3, 4), 2.5 }, Vector3(0, 1.5f, 2), "part of the way" },
			{ Vector2(1, 1), "cubic_interpolate_in_time", { Vector2(9, 9), Vector2(2, 4), Vector2(6, 8), 0.3, 0.0, 0.0, 0.0 },
					Vector2(4, 6), "all times zero: midpoint of before and after" },
			{ Vector3(1, 1, 1), "cubic_interpolate_in_time",
					{ Vector3(9, 9, 9), Vector3(2, 4, 0), Vector3(6, 8, 2), 0.3, 0.0, 0.0, 0.0 }, Vector3(4, 6, 1),
					"all times zero: midpoint of before and after" },
			{ Vector2(1.3f, -2.7f), "snappedf", { 0.0 }, Vector2(1.3f, -2.7f), "zero step" },
			{ Vector3(1.3f, -2.7f, 5), "snappedf", { 0.0 }, Vector3(1.3f, -2.7f, 5), "zero step" },
			{ Vector3(1.3f, -2.7f, 5), "snappedf", { 0.5 }, Vector3(1.5f, -2.5f, 5), "ties toward +infinity" },
			{ Vector3(0, 0, 1), "octahedron_encode", {}, Vector2(0.5f, 0.5f), "up" },
			{ Vector3(0, 0, -1), "octahedron_encode", {}, Vector2(1, 1), "down" },
			{ Vector3(), "octahedron_decode", { Vector2(1, 1) }, Vector3(0, 0, -1), "round trip of down" },
			{ Vector3(1, 2, 3), "outer", { Vector3(4, 5, 6) }, Basis(4, 5, 6, 8, 10, 12, 12, 15, 18), "rows scale the argument" },
			{ Vector3(1, 2, 3), "cross", { Vector3(4, 5, 6) }, Vector3(-3, 6, -3), "this vector first" },
			{ Vector2(1, 2), "cross", { Vector2(3, 4) }, -2.0, "x·y' − y·x'" },
			{ Vector2(1, 0), "project", { Vector2(0, 0) }, Vector2(NaN, NaN), "onto zero" },
			{ Vector3(1, 0, 0), "project", { Vector3(0, 0, 0) }, Vector3(NaN, NaN, NaN), "onto zero" },
			{ Vector3(0, 2, 0), "inverse", {}, Vector3(INF, 0.5f, INF), "reciprocal of zero" },
			{ Vector2(3, 0), "aspect", {}, double(INF), "x / 0" },
			{ Vector2(1, 2), "orthogonal", {}, Vector2(2, -1), "(y, −x)" },
			{ Vector3(-2, 0, 3), "sign", {}, Vector3(-1, 0, 1), "sign of zero is zero" },
	});
}
