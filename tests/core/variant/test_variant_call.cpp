// The built-in method registry: registration, the String/StringName pairing, the queries with their
// reports, descriptions, hashes and compatibility signatures; and the constant and enum tables.

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_entries.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CallError = Callable::CallError;

namespace {

const char *const STRING_METHOD_NAMES[] = {
	"casecmp_to", "nocasecmp_to", "naturalcasecmp_to", "naturalnocasecmp_to", "filecasecmp_to", "filenocasecmp_to",
	"length", "substr", "get_slice", "get_slicec", "get_slice_count", "find", "findn", "count", "countn", "rfind",
	"rfindn", "match", "matchn", "begins_with", "ends_with", "is_subsequence_of", "is_subsequence_ofn", "bigrams",
	"similarity", "format", "replace", "replacen", "replace_char", "replace_chars", "remove_char", "remove_chars",
	"repeat", "reverse", "insert", "erase", "capitalize", "to_camel_case", "to_pascal_case", "to_snake_case",
	"to_kebab_case",
};

std::vector<std::string> call_method_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

int64_t older_substr(const String &p_base, int32_t p_from) {
	return p_base.substr(p_from).length();
}

} // namespace

TEST(BuiltinMethodRegistry, StringMethodsStandAtTheSameIndicesForBothTypes) {
	const std::vector<std::string> strings = call_method_names(Variant::STRING);
	const std::vector<std::string> names = call_method_names(Variant::STRING_NAME);
	ASSERT_GE(strings.size(), std::size(STRING_METHOD_NAMES));
	ASSERT_GE(names.size(), std::size(STRING_METHOD_NAMES));
	for (size_t i = 0; i < std::size(STRING_METHOD_NAMES); i++) {
		EXPECT_EQ(strings[i], STRING_METHOD_NAMES[i]) << i;
		EXPECT_EQ(names[i], STRING_METHOD_NAMES[i]) << i;
	}
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING_NAME), int(names.size()));
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::NIL), 0);
	EXPECT_TRUE(Variant::has_builtin_method(Variant::STRING_NAME, "to_kebab_case"));
}

TEST(BuiltinMethodRegistry, StringNameBasesGiveStringResults) {
	EXPECT_TRUE(same_variant(method(StringName("banana"), "find", { String("an") }), Variant(int64_t(1))));
	EXPECT_TRUE(same_variant(method(StringName("banana"), "substr", { 1, 3 }), Variant(String("ana"))));
	EXPECT_TRUE(same_variant(method(StringName(), "length"), Variant(int64_t(0))));
	EXPECT_TRUE(same_variant(method(StringName(), "to_snake_case"), Variant(String())));
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::STRING_NAME, "substr"), Variant::STRING);

	// The pointer entry of a twin reads a raw StringName and writes a raw String.
	const StringName base = "Node2D";
	String result;
	Variant::get_ptr_builtin_method(Variant::STRING_NAME, "to_snake_case")(const_cast<StringName *>(&base), nullptr,
			&result, 0);
	EXPECT_EQ(result, String("node_2d"));
}

TEST(BuiltinMethodRegistry, FailedRegistrationsLeaveTheTablesAlone) {
	const int count = Variant::get_builtin_method_count(Variant::STRING);
	const uint32_t length_hash = Variant::get_builtin_method_hash(Variant::STRING, "length");
	ErrorCapture errors;
	register_builtin_method(BuiltinMethodEntries<String, older_substr>::binding(Variant::STRING, "length", true),
			Vector<String>(), Vector<Variant>());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(errors.last().function, "register_builtin_method");
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING), count);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::STRING, "length"), length_hash);
	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::STRING, "length"), 0);

	register_builtin_compat_method(
			BuiltinMethodEntries<String, older_substr>::binding(Variant::STRING, "no_current_method", true),
			Vector<String>(), Vector<Variant>());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"!builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(errors.last().function, "register_builtin_compat_method");
	EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING, "no_current_method"));
}

TEST(BuiltinMethodRegistry, CompatibilitySignaturesAreFoundByHash) {
	const BuiltinMethodBinding older = BuiltinMethodEntries<String, older_substr>::binding(Variant::STRING, "substr", true);
	if (Variant::get_builtin_method_compatibility_hashes(Variant::STRING, "substr").is_empty()) {
		register_builtin_compat_method(older, Vector<String>(), Vector<Variant>());
	}
	const Vector<uint32_t> hashes = Variant::get_builtin_method_compatibility_hashes(Variant::STRING, "substr");
	ASSERT_EQ(hashes.size(), 1);
	const uint32_t current = Variant::get_builtin_method_hash(Variant::STRING, "substr");
	EXPECT_NE(hashes[0], current);

	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, "substr", current),
			Variant::get_ptr_builtin_method(Variant::STRING, "substr"));
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, "substr", hashes[0]), older.info.ptrcall);

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, "substr", current ^ 1u), nullptr);
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::STRING, "no_such", current), nullptr);
	EXPECT_TRUE(Variant::get_builtin_method_compatibility_hashes(Variant::STRING, "no_such").is_empty());
	EXPECT_TRUE(errors.empty());
}

TEST(BuiltinMethodRegistry, TypesOutsideTheTablesAreReported) {
	for (const int32_t type : { 39, -1 }) {
		ErrorCapture errors;
		EXPECT_EQ(Variant::get_builtin_method_count(Variant::Type(type)), -1);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Index p_type = " + std::to_string(type) +
						" is out of bounds (Variant::VARIANT_MAX = 39).");
		EXPECT_EQ(errors.last().function, "get_builtin_method_count");

		EXPECT_FALSE(Variant::has_builtin_method(Variant::Type(type), "length"));
		EXPECT_EQ(errors.last().function, "has_builtin_method");
		EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::Type(type), "length"), 0);
		EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::Type(type), "length", 0), String());
		EXPECT_EQ(errors.count(), 4u);
	}
}

TEST(BuiltinMethodRegistry, UnknownMethodsAreReportedWhereTheRecordIsNeeded) {
	ErrorCapture errors;
	EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING, "no_such"));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::STRING, "no_such"), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"method\" is null.");
	EXPECT_EQ(errors.last().function, "get_builtin_method_argument_count");
	EXPECT_EQ(Variant::get_validated_builtin_method(Variant::STRING, "no_such"), nullptr);
	EXPECT_EQ(errors.last().function, "get_validated_builtin_method");
	EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::STRING, "no_such", 0), String());
	EXPECT_EQ(errors.last().function, "get_builtin_method_argument_name");
	EXPECT_TRUE(Variant::get_builtin_method_info(Variant::STRING, "no_such").name.is_empty());
	EXPECT_EQ(errors.count(), 4u);
}

TEST(BuiltinMethodRegistry, ArgumentQueries) {
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::STRING, "substr", 1), Variant::INT);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::STRING, "format", 0), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::STRING, "substr", 0), String("arg1"));
	EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::STRING, "substr", 7), String("arg8"));
	// Computed in 64 bits: the largest index does not wrap.
	EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::STRING, "substr", 2147483647), String("arg2147483648"));

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::STRING, "substr", 2), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_argument = 2 is out of bounds (method->argument_count = 2).");
	EXPECT_EQ(errors.last().function, "get_builtin_method_argument_type");
}

TEST(BuiltinMethodRegistry, DefaultsFillTheTrailingParameters) {
	const auto defaults = [](const char *p_name) {
		return Variant(Variant::get_builtin_method_default_arguments(Variant::STRING, p_name));
	};
	EXPECT_TRUE(same_variant(defaults("substr"), Variant({ Variant(-1) })));
	EXPECT_TRUE(same_variant(defaults("count"), Variant({ Variant(0), Variant(0) })));
	EXPECT_TRUE(same_variant(defaults("format"), Variant({ Variant(String("{_}")) })));
	EXPECT_TRUE(same_variant(defaults("erase"), Variant({ Variant(1) })));
	EXPECT_TRUE(same_variant(defaults("length"), Variant(Vector<Variant>())));

	EXPECT_TRUE(same_variant(method(String("hello"), "substr", { 1 }), Variant(String("ello"))));
	EXPECT_TRUE(same_variant(method(String("hello"), "substr", { 1, 3, 99 }), Variant(String("ell"))));
	EXPECT_TRUE(same_variant(method(String("hello"), "erase", { 1 }), Variant(String("hllo"))));

	// Fewer arguments than even the defaults complete: refused, nothing run.
	const BuiltinCallResult too_few = call_method(String("hello"), "substr", {}, String("kept"));
	EXPECT_EQ(too_few.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(too_few.error.expected, 2);
	EXPECT_TRUE(same_variant(too_few.value, Variant(String("kept"))));
	EXPECT_EQ(call_method(String("a"), "get_slice", { String(",") }).error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
}

TEST(BuiltinMethodRegistry, DescriptionsAndHashes) {
	const MethodInfo casecmp = Variant::get_builtin_method_info(Variant::STRING, "casecmp_to");
	EXPECT_EQ(casecmp.name, String("casecmp_to"));
	EXPECT_EQ(casecmp.flags, 5u);
	EXPECT_EQ(casecmp.return_val.type, Variant::INT);
	ASSERT_EQ(casecmp.arguments.size(), 1);
	EXPECT_EQ(casecmp.arguments[0].type, Variant::STRING);
	EXPECT_EQ(casecmp.arguments[0].name, String("arg1"));
	EXPECT_EQ(casecmp.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	const MethodInfo format = Variant::get_builtin_method_info(Variant::STRING_NAME, "format");
	EXPECT_EQ(format.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
	EXPECT_EQ(format.default_arguments.size(), 1);
	EXPECT_EQ(format.return_val.type, Variant::STRING);

	EXPECT_EQ(Variant::get_builtin_method_info(Variant::STRING, "num").flags, 33u);

	const auto hash = [](Variant::Type p_type, const char *p_name) {
		return Variant::get_builtin_method_hash(p_type, p_name);
	};
	EXPECT_EQ(hash(Variant::STRING_NAME, "casecmp_to"), hash(Variant::STRING, "casecmp_to"));
	EXPECT_EQ(hash(Variant::STRING, "nocasecmp_to"), hash(Variant::STRING, "casecmp_to"));
	EXPECT_NE(hash(Variant::STRING, "substr"), hash(Variant::STRING, "casecmp_to"));
	EXPECT_NE(hash(Variant::STRING, "substr"), hash(Variant::STRING, "length"));
	EXPECT_TRUE(Variant::is_builtin_method_const(Variant::STRING, "length"));
	EXPECT_FALSE(Variant::is_builtin_method_static(Variant::STRING, "length"));
	EXPECT_FALSE(Variant::is_builtin_method_vararg(Variant::STRING, "length"));
	EXPECT_TRUE(Variant::has_builtin_method_return_value(Variant::STRING, "length"));
}

TEST(BuiltinMethodRegistry, MethodListOfAValue) {
	List<MethodInfo> methods;
	Variant(StringName("x")).get_method_list(&methods);
	ASSERT_EQ(methods.size(), Variant::get_builtin_method_count(Variant::STRING_NAME));
	EXPECT_EQ(methods.front()->get().name, String("casecmp_to"));
	EXPECT_EQ(methods.front()->get().flags, 5u);

	List<MethodInfo> none;
	Variant(static_cast<const Object *>(nullptr)).get_method_list(&none);
	EXPECT_EQ(none.size(), 0);
}

TEST(BuiltinMethodRegistry, MethodListOfALiveObjectComesFromItsClass) {
	Object *object = memnew(Object);
	List<MethodInfo> from_value;
	Variant(object).get_method_list(&from_value);
	List<MethodInfo> from_object;
	object->get_method_list(&from_object);
	memdelete(object);

	ASSERT_GT(from_value.size(), 0);
	ASSERT_EQ(from_value.size(), from_object.size());
	bool has_method_listed = false;
	for (const List<MethodInfo>::Element *E = from_value.front(); E != nullptr; E = E->next()) {
		has_method_listed = has_method_listed || E->get().name == String("has_method");
	}
	EXPECT_TRUE(has_method_listed);
}

TEST(BuiltinConstantTables, ConstantsAndEnums) {
	// The constant registration comes later; these entries stand in for it.
	register_builtin_constant(Variant::CALLABLE, "TEST_VALUE", Variant(String("v")));
	register_builtin_constant(Variant::CALLABLE, "TEST_INT", int64_t(7));
	List<StringName> constants;
	Variant::get_constants_for_type(Variant::CALLABLE, &constants);
	ASSERT_EQ(constants.size(), 2);
	EXPECT_EQ(constants.front()->get(), StringName("TEST_INT")); // Integer constants first.
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::CALLABLE), 2);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::SIGNAL), 0);

	bool valid = true;
	EXPECT_TRUE(same_variant(Variant::get_constant_value(Variant::CALLABLE, "TEST_INT", &valid), Variant(int64_t(7))));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same_variant(Variant::get_constant_value(Variant::CALLABLE, "TEST_VALUE", &valid), Variant(String("v"))));
	EXPECT_TRUE(same_variant(Variant::get_constant_value(Variant::CALLABLE, "MISSING", &valid), Variant(int64_t(-1))));
	EXPECT_FALSE(valid);

	for (const char *axis : { "AXIS_X", "AXIS_Y", "AXIS_Z" }) {
		register_builtin_enum_value(Variant::VECTOR3, "Axis", axis, int32_t(axis[5] - 'X'));
	}
	register_builtin_enum_value(Variant::VECTOR3, "TestOther", "OTHER_A", 0);
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR3, "Axis", "AXIS_Y", &valid), 1);
	EXPECT_TRUE(valid);
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR3, "Axis", "OTHER_A", &valid), -1);
	EXPECT_FALSE(valid);
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR3, "Missing", "AXIS_Y", &valid), -1);
	List<StringName> enumerations;
	Variant::get_enumerations_for_enum(Variant::VECTOR3, "Axis", &enumerations);
	ASSERT_EQ(enumerations.size(), 3);
	EXPECT_EQ(enumerations.back()->get(), StringName("AXIS_Z"));
	EXPECT_EQ(Variant::get_enum_for_enumeration(Variant::VECTOR3, "AXIS_Z"), StringName("Axis"));
	EXPECT_TRUE(Variant::get_enum_for_enumeration(Variant::VECTOR3, "ZERO").is_empty());
	EXPECT_FALSE(Variant::has_constant(Variant::VECTOR3, "AXIS_X"));
	EXPECT_TRUE(Variant::has_enum(Variant::VECTOR3, "Axis"));

	ErrorCapture errors;
	EXPECT_TRUE(same_variant(Variant::get_constant_value(Variant::Type(39), "TEST_INT", &valid), Variant(int64_t(0))));
	EXPECT_FALSE(valid);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::Type(39)), -1);
	EXPECT_FALSE(Variant::has_enum(Variant::Type(39), "Axis"));
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.last().error, "Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).");
	EXPECT_EQ(errors.last().function, "has_enum");
}
