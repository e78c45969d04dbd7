// Array's methods called by name: their registrations, the three entry points with their argument and
// result conversions, and what scripts see of positions, element types, ordering and read-only state.

#include "core/math/color.h"
#include "core/string/narrow_string.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CallError = Callable::CallError;

namespace {

const char *const ARRAY_METHOD_NAMES[] = {
	"size", "is_empty", "clear", "hash", "assign", "get", "set", "push_back", "push_front", "append",
	"append_array", "resize", "insert", "remove_at", "fill", "erase", "front", "back", "pick_random", "find",
	"find_custom", "rfind", "rfind_custom", "count", "has", "pop_back", "pop_front", "pop_at", "sort",
	"sort_custom", "shuffle", "bsearch", "bsearch_custom", "reverse", "duplicate", "duplicate_deep", "slice",
	"filter", "map", "reduce", "any", "all", "max", "min", "is_typed", "is_same_typed", "get_typed_builtin",
	"get_typed_class_name", "get_typed_script", "make_read_only", "is_read_only",
};

Variant I(int64_t p_value) {
	return Variant(p_value);
}

Array ints(std::initializer_list<int64_t> p_values) {
	Array array;
	for (const int64_t value : p_values) {
		array.push_back(Variant(value));
	}
	return array;
}

Array typed(Variant::Type p_type) {
	Array array;
	array.set_typed(p_type, StringName(), Variant());
	return array;
}

bool same_array(const Variant &p_value, const Array &p_expected) {
	if (p_value.get_type() != Variant::ARRAY) {
		return false;
	}
	const Array array = p_value;
	if (array.size() != p_expected.size()) {
		return false;
	}
	for (int i = 0; i < array.size(); i++) {
		if (!same_variant(array[i], p_expected[i])) {
			return false;
		}
	}
	return true;
}

} // namespace

TEST(BuiltinArrayMethods, AreListedInRegistrationOrder) {
	List<StringName> names;
	Variant::get_builtin_method_list(Variant::ARRAY, &names);
	std::vector<std::string> listed;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		listed.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	ASSERT_GE(listed.size(), std::size(ARRAY_METHOD_NAMES));
	for (size_t i = 0; i < std::size(ARRAY_METHOD_NAMES); i++) {
		EXPECT_EQ(listed[i], ARRAY_METHOD_NAMES[i]) << i;
	}
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::ARRAY), int(std::size(ARRAY_METHOD_NAMES)));
}

TEST(BuiltinArrayMethods, SignaturesFlagsAndDefaults) {
	struct Signature {
		const char *name;
		std::vector<Variant::Type> arguments;
		bool has_return;
		Variant::Type return_type;
		bool is_const;
		std::vector<Variant> defaults;
	};
	const Signature signatures[] = {
		{ "size", {}, true, Variant::INT, true, {} },
		{ "clear", {}, false, Variant::NIL, false, {} },
		{ "get", { Variant::INT }, true, Variant::NIL, true, {} },
		{ "set", { Variant::INT, Variant::NIL }, false, Variant::NIL, false, {} },
		{ "resize", { Variant::INT }, true, Variant::INT, false, {} },
		{ "insert", { Variant::INT, Variant::NIL }, true, Variant::INT, false, {} },
		{ "find_custom", { Variant::CALLABLE, Variant::INT }, true, Variant::INT, true, { I(0) } },
		{ "rfind", { Variant::NIL, Variant::INT }, true, Variant::INT, true, { I(-1) } },
		{ "pop_at", { Variant::INT }, true, Variant::NIL, false, {} },
		{ "bsearch_custom", { Variant::NIL, Variant::CALLABLE, Variant::BOOL }, true, Variant::INT, true, { Variant(true) } },
		{ "duplicate", { Variant::BOOL }, true, Variant::ARRAY, true, { Variant(false) } },
		{ "duplicate_deep", { Variant::INT }, true, Variant::ARRAY, true, { I(1) } },
		{ "slice", { Variant::INT, Variant::INT, Variant::INT, Variant::BOOL }, true, Variant::ARRAY, true,
				{ I(2147483647), I(1), Variant(false) } },
		{ "reduce", { Variant::CALLABLE, Variant::NIL }, true, Variant::NIL, true, { Variant() } },
		{ "is_same_typed", { Variant::ARRAY }, true, Variant::BOOL, true, {} },
		{ "get_typed_class_name", {}, true, Variant::STRING_NAME, true, {} },
		{ "get_typed_script", {}, true, Variant::NIL, true, {} },
		{ "make_read_only", {}, false, Variant::NIL, false, {} },
	};
	for (const Signature &expected : signatures) {
		SCOPED_TRACE(expected.name);
		const StringName name = expected.name;
		ASSERT_EQ(Variant::get_builtin_method_argument_count(Variant::ARRAY, name), int(expected.arguments.size()));
		for (size_t i = 0; i < expected.arguments.size(); i++) {
			EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::ARRAY, name, int(i)), expected.arguments[i]);
		}
		EXPECT_EQ(Variant::has_builtin_method_return_value(Variant::ARRAY, name), expected.has_return);
		EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::ARRAY, name), expected.return_type);
		EXPECT_EQ(Variant::is_builtin_method_const(Variant::ARRAY, name), expected.is_const);
		EXPECT_FALSE(Variant::is_builtin_method_static(Variant::ARRAY, name));
		EXPECT_FALSE(Variant::is_builtin_method_vararg(Variant::ARRAY, name));
		const Vector<Variant> defaults = Variant::get_builtin_method_default_arguments(Variant::ARRAY, name);
		ASSERT_EQ(defaults.size(), int64_t(expected.defaults.size()));
		for (size_t i = 0; i < expected.defaults.size(); i++) {
			EXPECT_TRUE(same_variant(defaults[i], expected.defaults[i])) << i;
		}
	}
	// The argument-type function itself: Nil for a Variant parameter and outside the parameters.
	const BuiltinMethodInfo *set = find_builtin_method(Variant::ARRAY, "set");
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(set->get_argument_type(0), Variant::INT);
	for (const int32_t index : { 1, 2, -1 }) {
		EXPECT_EQ(set->get_argument_type(index), Variant::NIL) << index;
	}
	EXPECT_TRUE(Variant::get_builtin_method_compatibility_hashes(Variant::ARRAY, "duplicate").is_empty());
}

TEST(BuiltinArrayMethods, CheckedCallsFillDefaultsConvertAndRefuseTooFew) {
	const Array array = ints({ 0, 1, 2, 3 });
	// Defaults fill the trailing parameters; surplus arguments are ignored.
	EXPECT_TRUE(same_array(method(array, "slice", { 1 }), ints({ 1, 2, 3 })));
	EXPECT_TRUE(same_array(method(array, "slice", { 0, 4, 2, false, 99 }), ints({ 0, 2 })));
	// A String index is read by the integer conversion.
	EXPECT_TRUE(same_variant(method(array, "get", { String("2") }), I(2)));

	// Fewer arguments than the defaults can complete: refused before anything runs.
	const BuiltinCallResult refused = call_method(array, "slice", {}, Variant("kept"));
	EXPECT_EQ(refused.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(refused.error.expected, 4);
	EXPECT_TRUE(same_variant(refused.value, Variant("kept")));
	const BuiltinCallResult refused_set = call_method(array, "set", { 0 });
	EXPECT_EQ(refused_set.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_TRUE(same_variant(array[0], I(0)));
}

TEST(BuiltinArrayMethods, ResultlessMethodsLeaveNilExceptSet) {
	const Array array = ints({ 1, 2 });
	const BuiltinCallResult pushed = call_method(array, "push_back", { 3 }, Variant("sentinel"));
	EXPECT_EQ(pushed.error.error, CallError::CALL_OK);
	EXPECT_EQ(pushed.value.get_type(), Variant::NIL);
	EXPECT_EQ(array.size(), 3); // The change is seen through every handle.

	const BuiltinCallResult set = call_method(array, "set", { 0, 10 }, Variant("sentinel"));
	EXPECT_EQ(set.error.error, CallError::CALL_OK);
	EXPECT_TRUE(same_variant(set.value, Variant("sentinel")));
	EXPECT_TRUE(same_variant(array[0], I(10)));
}

TEST(BuiltinArrayMethods, IntegerArgumentsAreNarrowedToTheOperationsWidth) {
	// insert takes a 32-bit position: 2^32 + 1 arrives as 1.
	const Array array = ints({ 1, 2, 3 });
	EXPECT_TRUE(same_variant(method(array, "insert", { I((int64_t(1) << 32) + 1), 9 }), I(OK)));
	EXPECT_TRUE(same_array(array, ints({ 1, 9, 2, 3 })));

	// get's index is 64-bit: the same number is out of bounds.
	ErrorCapture errors;
	EXPECT_EQ(method(array, "get", { I((int64_t(1) << 32) + 1) }).get_type(), Variant::NIL);
	EXPECT_TRUE(errors.has_error("Index p_index = 4294967297 is out of bounds (p_instance->size() = 4).",
			"func_Array_get"));

	// Through the pointer entry as well.
	const int64_t position = (int64_t(1) << 32) + 1;
	const Variant value = I(7);
	const void *args[2] = { &position, &value };
	int64_t error = -1;
	Array base = array;
	Variant::get_ptr_builtin_method(Variant::ARRAY, "insert")(&base, args, &error, 2);
	EXPECT_EQ(error, int64_t(OK));
	EXPECT_TRUE(same_array(array, ints({ 1, 7, 9, 2, 3 })));
}

TEST(BuiltinArrayMethods, IntegerResultsAreSignOrZeroExtended) {
	Array unsigned_hash;
	for (int64_t i = 0; unsigned_hash.hash() < 0x80000000u; i++) {
		unsigned_hash = ints({ i });
	}
	const int64_t hash = method(unsigned_hash, "hash");
	EXPECT_EQ(hash, int64_t(unsigned_hash.hash()));
	EXPECT_GT(hash, 0);

	EXPECT_TRUE(same_variant(method(ints({ 1 }), "find", { 5 }), I(-1)));
	EXPECT_TRUE(same_variant(method(typed(Variant::COLOR), "get_typed_builtin"), I(Variant::COLOR)));

	// Validated entry: only the payload of a result of the return type is written.
	Variant base = ints({ 4, 5, 6 });
	Variant result = I(99);
	const Variant needle = I(6);
	const Variant from = I(-1);
	const Variant *args[2] = { &needle, &from };
	Variant::get_validated_builtin_method(Variant::ARRAY, "rfind")(&base, args, 2, &result);
	EXPECT_TRUE(same_variant(result, I(2)));
	const Variant missing = I(8);
	args[0] = &missing;
	Variant::get_validated_builtin_method(Variant::ARRAY, "rfind")(&base, args, 2, &result);
	EXPECT_TRUE(same_variant(result, I(-1)));
}

TEST(BuiltinArrayMethods, GetAndSetCheckA64BitIndexWithoutCountingFromTheEnd) {
	const Array array = ints({ 1, 2, 3 });
	for (const int64_t index : { int64_t(3), int64_t(-1) }) {
		ErrorCapture errors;
		EXPECT_EQ(method(array, "get", { I(index) }).get_type(), Variant::NIL);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Index p_index = " + std::to_string(index) +
						" is out of bounds (p_instance->size() = 3).");
		EXPECT_EQ(errors.last().function, "func_Array_get");

		method(array, "set", { I(index), 0 });
		ASSERT_EQ(errors.count(), 2u);
		EXPECT_EQ(errors.last().function, "func_Array_set");
		EXPECT_TRUE(same_array(array, ints({ 1, 2, 3 })));
	}

	// The pointer entry takes a raw 64-bit index and writes a raw Variant.
	const int64_t index = 1;
	const void *args[1] = { &index };
	Variant element;
	Array base = array;
	Variant::get_ptr_builtin_method(Variant::ARRAY, "get")(&base, args, &element, 1);
	EXPECT_TRUE(same_variant(element, I(2)));
}

TEST(BuiltinArrayMethods, PositionsCountFromTheEndWhereTheMethodSaysSo) {
	const std::string insert_message = " is out of bounds (the array has 3 elements). Leaving the array untouched.";
	{
		const Array array = ints({ 1, 2, 3 });
		EXPECT_TRUE(same_variant(method(array, "insert", { -1, 9 }), I(OK)));
		EXPECT_TRUE(same_array(array, ints({ 1, 2, 9, 3 })));
		method(array, "insert", { 4, 8 });
		EXPECT_TRUE(same_array(array, ints({ 1, 2, 9, 3, 8 })));
	}
	for (const int64_t position : { int64_t(4), int64_t(-4) }) {
		const Array array = ints({ 1, 2, 3 });
		ErrorCapture errors;
		EXPECT_TRUE(same_variant(method(array, "insert", { I(position), 9 }), I(ERR_INVALID_PARAMETER)));
		ASSERT_EQ(errors.count(), 1u);
		const int64_t calculated = position < 0 ? position + 3 : position;
		EXPECT_EQ(errors.last().message, "The calculated index " + std::to_string(calculated) + insert_message);
		EXPECT_EQ(errors.last().error, "Index p_pos = " + std::to_string(calculated) +
						" is out of bounds (_p->array.size() + 1 = 4).");
		EXPECT_TRUE(same_array(array, ints({ 1, 2, 3 })));
	}

	const Array array = ints({ 1, 2, 3 });
	method(array, "remove_at", { -1 });
	EXPECT_TRUE(same_array(array, ints({ 1, 2 })));
	{
		ErrorCapture errors;
		method(Array(), "remove_at", { 0 });
		EXPECT_EQ(errors.last().message,
				"The calculated index 0 is out of bounds (the array has 0 elements). Leaving the array untouched.");
	}
	{
		ErrorCapture errors;
		EXPECT_EQ(method(Array(), "pop_at", { 5 }).get_type(), Variant::NIL);
		EXPECT_TRUE(errors.empty());
		EXPECT_EQ(method(ints({ 1 }), "pop_at", { 5 }).get_type(), Variant::NIL);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().message, "The calculated index 5 is out of bounds (the array has 1 elements). "
										 "Leaving the array untouched and returning `null`.");
	}

	const Array three = ints({ 1, 2, 3 });
	EXPECT_TRUE(same_variant(method(three, "find", { 3, -1 }), I(-1)));
	EXPECT_TRUE(same_variant(method(three, "rfind", { 3, -100 }), I(2)));
	EXPECT_TRUE(same_variant(method(three, "rfind", { 1, -2 }), I(0)));
}

TEST(BuiltinArrayMethods, ElementTypesConvertOrRefuse) {
	const Array numbers = typed(Variant::INT);
	method(numbers, "push_back", { 2.5 });
	ASSERT_EQ(numbers.size(), 1);
	EXPECT_TRUE(same_variant(numbers[0], I(2)));
	{
		ErrorCapture errors;
		method(numbers, "append", { String("x") });
		EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"push_back\")\" is true.", "push_back"));
		EXPECT_EQ(numbers.size(), 1);
	}
	{
		ErrorCapture errors;
		EXPECT_TRUE(same_variant(method(typed(Variant::INT), "find", { String("x") }), I(-1)));
		EXPECT_TRUE(errors.empty());
		EXPECT_TRUE(same_variant(method(typed(Variant::INT), "count", { String("x") }), I(0)));
		EXPECT_TRUE(errors.has_error("Condition \"!_p->typed.validate(value, \"count\")\" is true. Returning: 0"));
	}

	const Array names = Array{ Variant(StringName("a")) };
	EXPECT_TRUE(same_variant(method(names, "find", { String("a") }), I(0)));
	EXPECT_TRUE(same_variant(method(names, "has", { String("a") }), Variant(true)));
	method(names, "erase", { String("a") });
	EXPECT_EQ(names.size(), 1);
}

TEST(BuiltinArrayMethods, OrderAndBounds) {
	const Array sorted = ints({ 1, 2, 2, 3 });
	EXPECT_TRUE(same_variant(method(sorted, "bsearch", { 2 }), I(1)));
	EXPECT_TRUE(same_variant(method(sorted, "bsearch", { 2, false }), I(3)));
	EXPECT_TRUE(same_variant(method(Array(), "bsearch", { 2 }), I(0)));

	EXPECT_TRUE(same_variant(method(Array{ I(1), Variant(1.0) }, "min"), I(1)));
	EXPECT_TRUE(same_variant(method(Array{ Variant(1.0), I(1) }, "max"), Variant(1.0)));
	EXPECT_EQ(method(Array{ I(1), Variant(Array()) }, "max").get_type(), Variant::NIL);
	EXPECT_EQ(method(Array(), "min").get_type(), Variant::NIL);

	const Array digits = ints({ 0, 1, 2, 3 });
	EXPECT_TRUE(same_array(method(digits, "slice", { -1, -4, -1 }), ints({ 3, 2, 1 })));
	struct RefusedSlice {
		int64_t begin, end, step;
		const char *message;
	};
	const RefusedSlice refused[] = {
		{ 0, 4, 0, "Slice step cannot be zero." },
		{ 2, 0, 1, "Slice step is positive, but bounds are decreasing." },
		{ 0, 3, -1, "Slice step is negative, but bounds are increasing." },
	};
	for (const RefusedSlice &slice : refused) {
		ErrorCapture errors;
		EXPECT_TRUE(same_array(method(digits, "slice", { I(slice.begin), I(slice.end), I(slice.step) }), Array()));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().message, slice.message);
	}

	const Array colors = typed(Variant::COLOR);
	EXPECT_TRUE(same_variant(method(colors, "resize", { 2 }), I(OK)));
	ASSERT_EQ(colors.size(), 2);
	EXPECT_TRUE(same_variant(colors[1], Variant(Color(0, 0, 0, 1))));
	ErrorCapture errors;
	EXPECT_TRUE(same_variant(method(colors, "resize", { -1 }), I(ERR_INVALID_PARAMETER)));
	EXPECT_EQ(colors.size(), 2);
}

TEST(BuiltinArrayMethods, ReadOnlyArraysRefuseChangesButAssignStillReplaces) {
	const Array array = ints({ 3, 1, 2 });
	method(array, "make_read_only");
	EXPECT_TRUE(same_variant(method(array, "is_read_only"), Variant(true)));

	ErrorCapture errors;
	for (const char *name : { "push_back", "clear", "sort", "reverse" }) {
		if (std::string(name) == "push_back") {
			method(array, name, { 4 });
		} else {
			method(array, name);
		}
		EXPECT_EQ(errors.last().message, "Array is in read-only state.") << name;
		EXPECT_EQ(errors.last().function, name);
	}
	EXPECT_TRUE(same_variant(method(array, "resize", { 0 }), I(ERR_LOCKED)));
	EXPECT_EQ(errors.last().error, "Condition \"_p->read_only\" is true. Returning: ERR_LOCKED");
	EXPECT_EQ(method(array, "pop_back").get_type(), Variant::NIL);
	EXPECT_TRUE(same_array(array, ints({ 3, 1, 2 })));

	const Variant copy = method(array, "duplicate");
	EXPECT_TRUE(same_variant(method(copy, "is_read_only"), Variant(false)));
	method(copy, "push_back", { 4 });
	EXPECT_TRUE(same_array(copy, ints({ 3, 1, 2, 4 })));

	errors.clear();
	method(array, "assign", { ints({ 7 }) });
	EXPECT_TRUE(errors.empty());
	EXPECT_TRUE(same_array(array, ints({ 7 })));
}

TEST(BuiltinArrayMethods, HashAndDeepDuplicateModes) {
	EXPECT_TRUE(same_variant(method(Array(), "hash"), I(hash_fmix32(0x4516F40Eu))));

	const Array inner = ints({ 1 });
	const Array outer = Array{ Variant(inner) };
	for (const int64_t mode : { int64_t(0), int64_t(1), int64_t(2) }) {
		const Array copy = method(outer, "duplicate_deep", { I(mode) });
		ASSERT_EQ(copy.size(), 1);
		EXPECT_FALSE(Array(copy[0]).shares_data_with(inner));
	}
	for (const int64_t mode : { int64_t(3), int64_t(-1) }) {
		ErrorCapture errors;
		EXPECT_TRUE(same_array(method(outer, "duplicate_deep", { I(mode) }), Array()));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Index p_deep_subresources_mode = " + std::to_string(uint32_t(mode)) +
						" is out of bounds (RESOURCE_DEEP_DUPLICATE_MAX = 3).");
	}
	// The default mode deep-copies.
	const Array by_default = method(outer, "duplicate_deep");
	EXPECT_FALSE(Array(by_default[0]).shares_data_with(inner));
}
