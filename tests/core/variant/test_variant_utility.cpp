#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_utility.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using CallError = Callable::CallError;

namespace {

// All 114 registrations, in the catalogue's order.
const char *const EXPECTED_NAMES[] = {
	"sin", "cos", "tan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "atan2", "asinh", "acosh", "atanh",
	"sqrt", "fmod", "fposmod", "posmod", "floor", "floorf", "floori", "ceil", "ceilf", "ceili", "round",
	"roundf", "roundi", "abs", "absf", "absi", "sign", "signf", "signi", "snapped", "snappedf", "snappedi",
	"pow", "log", "exp", "is_nan", "is_inf", "is_equal_approx", "is_zero_approx", "is_finite", "ease",
	"step_decimals", "lerp", "lerpf", "cubic_interpolate", "cubic_interpolate_angle",
	"cubic_interpolate_in_time", "cubic_interpolate_angle_in_time", "bezier_interpolate", "bezier_derivative",
	"angle_difference", "lerp_angle", "inverse_lerp", "remap", "smoothstep", "move_toward", "rotate_toward",
	"deg_to_rad", "rad_to_deg", "linear_to_db", "db_to_linear", "wrap", "wrapi", "wrapf", "max", "maxi", "maxf",
	"min", "mini", "minf", "clamp", "clampi", "clampf", "nearest_po2", "pingpong", "randomize", "randi", "randf",
	"randi_range", "randf_range", "randfn", "seed", "rand_from_seed", "weakref", "typeof", "type_convert", "str",
	"error_string", "type_string", "print", "print_rich", "printerr", "printt", "prints", "printraw",
	"print_verbose", "push_error", "push_warning", "var_to_str", "str_to_var", "var_to_bytes", "bytes_to_var",
	"var_to_bytes_with_objects", "bytes_to_var_with_objects", "hash", "instance_from_id", "is_instance_id_valid",
	"is_instance_valid", "rid_allocate_id", "rid_from_int64", "is_same",
};

std::vector<std::string> registered_names() {
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

void no_op_call(Variant *, const Variant **, int32_t, CallError &r_error) {
	r_error.error = CallError::CALL_OK;
}

Variant::Type float_arguments(int32_t) {
	return Variant::FLOAT;
}

UtilityFunctionInfo two_argument_info() {
	UtilityFunctionInfo info;
	info.call_utility = &no_op_call;
	info.argcount = 2;
	info.returns_value = true;
	info.return_type = Variant::FLOAT;
	info.get_arg_type = &float_arguments;
	return info;
}

} // namespace

using UtilityRegistry = UtilityFunctionTest;

TEST_F(UtilityRegistry, ListsTheNamesInRegistrationOrder) {
	const std::vector<std::string> names = registered_names();
	ASSERT_EQ(names.size(), std::size(EXPECTED_NAMES));
	for (size_t i = 0; i < names.size(); i++) {
		EXPECT_EQ(names[i], EXPECTED_NAMES[i]) << "position " << i;
	}
	EXPECT_EQ(Variant::get_utility_function_count(), 114);
	EXPECT_TRUE(Variant::has_utility_function("sin"));
	EXPECT_FALSE(Variant::has_utility_function("sine"));
	EXPECT_FALSE(Variant::has_utility_function(StringName()));
}

TEST_F(UtilityRegistry, ADuplicateNameIsReportedAndTheFirstStays) {
	ErrorCapture errors;
	register_utility_function("sin", Vector<String>{ String("a"), String("b") }, two_argument_info());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"utility_function_table.has(sname)\" is true.");
	EXPECT_EQ(errors.last().function, "register_utility_function");

	EXPECT_EQ(Variant::get_utility_function_argument_count("sin"), 1);
	EXPECT_EQ(Variant::get_utility_function_count(), 114);
	EXPECT_DOUBLE_EQ(double(utility("sin", { 0.5 })), std::sin(0.5));
}

TEST_F(UtilityRegistry, ArgumentNamesDifferingFromTheCountRegisterNothing) {
	ErrorCapture errors;
	register_utility_function("_miscounted", Vector<String>{ String("a") }, two_argument_info());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"argnames.size() != bfi.argcount\" is true.");
	EXPECT_EQ(errors.last().message, "Wrong number of arguments binding utility function: 'miscounted'.");
	EXPECT_EQ(errors.last().function, "register_utility_function");

	EXPECT_FALSE(Variant::has_utility_function("miscounted"));
	EXPECT_FALSE(Variant::has_utility_function("_miscounted"));
	EXPECT_EQ(Variant::get_utility_function_count(), 114);
}

TEST_F(UtilityRegistry, WeakrefIsCalledByNameLikeTheOtherFunctions) {
	const UtilityCallResult of_nil = call_utility("weakref", { Variant() });
	EXPECT_EQ(of_nil.error.error, CallError::CALL_OK);
	ASSERT_EQ(of_nil.value.get_type(), Variant::OBJECT);
	EXPECT_NE(Object::cast_to<WeakRef>(of_nil.value.get_live_object()), nullptr);

	const UtilityCallResult of_int = call_utility("weakref", { Variant(int64_t(5)) });
	EXPECT_EQ(of_int.error.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(of_int.error.argument, 0);
	EXPECT_EQ(of_int.error.expected, int32_t(Variant::OBJECT));
	EXPECT_EQ(of_int.value.get_type(), Variant::NIL);
}

TEST_F(UtilityRegistry, CallByNameChecksTheNameAndTheCount) {
	const UtilityCallResult unknown = call_utility("no_such_function", { 1.0 }, Variant("kept"));
	EXPECT_EQ(unknown.error.error, CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(unknown.error.argument, 0);
	EXPECT_EQ(unknown.error.expected, 0);
	EXPECT_TRUE(same_value(unknown.value, Variant("kept")));

	const UtilityCallResult too_few = call_utility("sin", {}, Variant("kept"));
	EXPECT_EQ(too_few.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(too_few.error.expected, 1);
	EXPECT_EQ(too_few.error.argument, -7); // Not written.
	EXPECT_TRUE(same_value(too_few.value, Variant("kept")));

	const UtilityCallResult too_many = call_utility("sin", { 1.0, 2.0 }, Variant("kept"));
	EXPECT_EQ(too_many.error.error, CallError::CALL_ERROR_TOO_MANY_ARGUMENTS);
	EXPECT_EQ(too_many.error.expected, 1);
	EXPECT_TRUE(same_value(too_many.value, Variant("kept")));

	// Vararg functions pass the registry with any count and check it themselves.
	ASSERT_TRUE(comparison_operators_registered());
	EXPECT_TRUE(same_value(utility("max", { 1, 5, 3, 4, 2 }), Variant(5)));
	const UtilityCallResult max_alone = call_utility("max", { 1 });
	EXPECT_EQ(max_alone.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(max_alone.error.expected, 2);
}

TEST_F(UtilityRegistry, HashCoversTheSignatureOnly) {
	const uint32_t sin_hash = Variant::get_utility_function_hash("sin");
	EXPECT_EQ(sin_hash, 2140049587u);
	EXPECT_EQ(Variant::get_utility_function_hash("cos"), sin_hash);
	EXPECT_EQ(Variant::get_utility_function_hash("sqrt"), sin_hash);
	EXPECT_EQ(Variant::get_utility_function_hash("exp"), sin_hash);
	EXPECT_NE(Variant::get_utility_function_hash("floori"), sin_hash); // Returns int.
	EXPECT_EQ(Variant::get_utility_function_hash("posmod"), 3133453818u);
	EXPECT_EQ(Variant::get_utility_function_hash("max"), 3896050336u); // Vararg: mixes NIL twice.
	EXPECT_EQ(Variant::get_utility_function_hash("randomize"), 1691721052u); // No return type mixed in.

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_utility_function_hash("no_such_function"), 0u);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"bfi\" is null.");
	EXPECT_EQ(errors.last().function, "get_utility_function_hash");
}

TEST_F(UtilityRegistry, MethodInfoDescribesResultFlagsAndArguments) {
	const MethodInfo atan2 = Variant::get_utility_function_info("atan2");
	EXPECT_EQ(atan2.name, String("atan2"));
	EXPECT_EQ(atan2.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(atan2.return_val.type, Variant::FLOAT);
	ASSERT_EQ(atan2.arguments.size(), 2);
	EXPECT_EQ(atan2.arguments[0].name, String("y"));
	EXPECT_EQ(atan2.arguments[1].name, String("x"));
	EXPECT_EQ(atan2.arguments[1].type, Variant::FLOAT);
	EXPECT_EQ(atan2.arguments[1].usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	const MethodInfo lerp = Variant::get_utility_function_info("lerp");
	EXPECT_EQ(lerp.return_val.type, Variant::NIL);
	EXPECT_EQ(lerp.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));

	const MethodInfo randomize = Variant::get_utility_function_info("randomize");
	EXPECT_EQ(randomize.return_val.type, Variant::NIL);
	EXPECT_EQ(randomize.return_val.usage, 6u);

	const MethodInfo max = Variant::get_utility_function_info("max");
	EXPECT_EQ(max.flags, 17u);
	EXPECT_TRUE(max.arguments.is_empty());

	const MethodInfo unknown = Variant::get_utility_function_info("no_such_function");
	EXPECT_TRUE(unknown.name.is_empty());
	EXPECT_EQ(unknown.flags, uint32_t(METHOD_FLAG_NORMAL));
}

TEST_F(UtilityRegistry, ArgumentQueries) {
	EXPECT_EQ(Variant::get_utility_function_argument_type("atan2", 0), Variant::FLOAT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("atan2", 1), Variant::FLOAT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("atan2", 2), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("atan2", -1), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("snappedi", 0), Variant::FLOAT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("snappedi", 1), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("snapped", 0), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("cubic_interpolate_in_time", 7), Variant::FLOAT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("cubic_interpolate_in_time", 8), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("wrapi", 2), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("wrapi", 3), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("max", 0), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("no_such_function", 0), Variant::NIL);

	EXPECT_EQ(Variant::get_utility_function_argument_count("cubic_interpolate_in_time"), 8);
	EXPECT_EQ(Variant::get_utility_function_argument_count("max"), 2);
	EXPECT_EQ(Variant::get_utility_function_argument_count("no_such_function"), 0);
	EXPECT_EQ(Variant::get_utility_function_argument_name("remap", 4), String("ostop"));

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_utility_function_argument_name("no_such_function", 0), String());
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(Variant::get_utility_function_argument_name("max", 0), String());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_arg = 0 is out of bounds (bfi->argnames.size() = 0).");
	EXPECT_EQ(errors.last().function, "get_utility_function_argument_name");
	EXPECT_EQ(Variant::get_utility_function_argument_name("sin", -1), String());
	EXPECT_EQ(errors.count(), 2u);
}

TEST_F(UtilityRegistry, FlagsCategoriesAndEntries) {
	EXPECT_EQ(Variant::get_utility_function_type("sin"), UTILITY_CATEGORY_MATH);
	EXPECT_EQ(Variant::get_utility_function_type("no_such_function"), UTILITY_CATEGORY_MATH);
	EXPECT_EQ(Variant::get_utility_function_type("randi"), UTILITY_CATEGORY_RANDOM);
	EXPECT_EQ(Variant::get_utility_function_type("pingpong"), UTILITY_CATEGORY_MATH);

	EXPECT_TRUE(Variant::has_utility_function_return_value("sin"));
	EXPECT_FALSE(Variant::has_utility_function_return_value("seed"));
	EXPECT_FALSE(Variant::has_utility_function_return_value("no_such_function"));
	EXPECT_EQ(Variant::get_utility_function_return_type("floori"), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_return_type("is_nan"), Variant::BOOL);
	EXPECT_EQ(Variant::get_utility_function_return_type("rand_from_seed"), Variant::PACKED_INT64_ARRAY);
	EXPECT_EQ(Variant::get_utility_function_return_type("no_such_function"), Variant::NIL);
	EXPECT_TRUE(Variant::is_utility_function_vararg("min"));
	EXPECT_FALSE(Variant::is_utility_function_vararg("mini"));
	EXPECT_FALSE(Variant::is_utility_function_vararg("no_such_function"));

	EXPECT_NE(Variant::get_validated_utility_function("sin"), nullptr);
	EXPECT_NE(Variant::get_ptr_utility_function("sin"), nullptr);
	EXPECT_EQ(Variant::get_validated_utility_function("no_such_function"), nullptr);
	EXPECT_EQ(Variant::get_ptr_utility_function("no_such_function"), nullptr);
}

// The entry family of sin: one conversion, three call forms, the same value.
TEST_F(UtilityRegistry, SinEntriesAgree) {
	const UtilityCallResult from_text = call_utility("sin", { String("1.5") });
	EXPECT_EQ(from_text.error.error, CallError::CALL_OK);
	EXPECT_TRUE(same_value(from_text.value, Variant(std::sin(1.5))));
	EXPECT_TRUE(same_value(utility("sin", { Variant(Vector<Variant>()) }), Variant(0.0)));

	const Variant argument = 2.0;
	const Variant *arguments[] = { &argument };
	Variant validated = String("replaced");
	Variant::get_validated_utility_function("sin")(&validated, arguments, 1);
	EXPECT_TRUE(same_value(validated, Variant(std::sin(2.0))));

	const double raw_argument = 2.0;
	const void *raw_arguments[] = { &raw_argument };
	double raw_result = 0.0;
	Variant::get_ptr_utility_function("sin")(&raw_result, raw_arguments, 1);
	EXPECT_EQ(raw_result, std::sin(2.0));
}
