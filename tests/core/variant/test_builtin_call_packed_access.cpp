#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector4.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/packed_call_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using CallError = Callable::CallError;

std::vector<std::string> packed_access_method_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

std::vector<std::string> only(const std::vector<std::string> &p_names, const std::vector<std::string> &p_keep) {
	std::vector<std::string> result;
	for (const std::string &name : p_names) {
		for (const std::string &kept : p_keep) {
			if (name == kept) {
				result.push_back(name);
			}
		}
	}
	return result;
}

TEST(BuiltinCallPackedAccessTest, EveryPackedTypeListsItsSharedMethodsInRegistrationOrder) {
	const std::vector<std::string> shared = { "get", "set", "size", "is_empty", "push_back", "append", "append_array",
		"remove_at", "insert", "fill", "resize", "clear", "has", "find", "rfind", "count", "erase" };
	for (const PackedTypeCase &type : packed_type_cases()) {
		SCOPED_TRACE(type.name);
		const std::vector<std::string> names = packed_access_method_names(type.array);
		ASSERT_GE(names.size(), 13u);
		// get .. has open the list; find, rfind, count, erase close the shared part together.
		EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 13),
				std::vector<std::string>(shared.begin(), shared.begin() + 13));
		EXPECT_EQ(only(names, shared), shared);
		size_t find_at = 0;
		while (find_at < names.size() && names[find_at] != "find") {
			find_at++;
		}
		ASSERT_LE(find_at + 4, names.size());
		EXPECT_EQ(std::vector<std::string>(names.begin() + find_at, names.begin() + find_at + 4),
				std::vector<std::string>({ "find", "rfind", "count", "erase" }));
	}
}

// The record one method must have on every packed type. In the type codes, -1 stands for the type of
// the element argument and -2 for the array type itself.
struct RecordCase {
	const char *method;
	std::vector<int> arguments;
	int return_type; // NIL, with `returns` false, for a method without a result.
	bool returns;
	bool is_const;
};

Variant::Type resolve(int p_code, const PackedTypeCase &p_type) {
	if (p_code == -1) {
		return p_type.element;
	}
	if (p_code == -2) {
		return p_type.array;
	}
	return Variant::Type(p_code);
}

TEST(BuiltinCallPackedAccessTest, RecordsDeclareTypesFlagsAndDefaults) {
	const int INT = Variant::INT;
	const int BOOL = Variant::BOOL;
	const int NIL = Variant::NIL;
	const std::vector<RecordCase> records = {
		{ "get", { INT }, -1, true, true },
		{ "set", { INT, -1 }, NIL, false, false },
		{ "size", {}, INT, true, true },
		{ "is_empty", {}, BOOL, true, true },
		{ "push_back", { -1 }, BOOL, true, false },
		{ "append", { -1 }, BOOL, true, false },
		{ "append_array", { -2 }, NIL, false, false },
		{ "remove_at", { INT }, NIL, false, false },
		{ "insert", { INT, -1 }, INT, true, false },
		{ "fill", { -1 }, NIL, false, false },
		{ "resize", { INT }, INT, true, false },
		{ "clear", {}, NIL, false, false },
		{ "has", { -1 }, BOOL, true, true },
		{ "find", { -1, INT }, INT, true, true },
		{ "rfind", { -1, INT }, INT, true, true },
		{ "count", { -1 }, INT, true, true },
		{ "erase", { -1 }, BOOL, true, false },
	};
	for (const PackedTypeCase &type : packed_type_cases()) {
		for (const RecordCase &record : records) {
			SCOPED_TRACE(std::string(type.name) + "." + record.method);
			const StringName name(record.method);
			ASSERT_TRUE(Variant::has_builtin_method(type.array, name));
			EXPECT_EQ(Variant::get_builtin_method_argument_count(type.array, name), int(record.arguments.size()));
			for (size_t i = 0; i < record.arguments.size(); i++) {
				EXPECT_EQ(Variant::get_builtin_method_argument_type(type.array, name, int(i)),
						resolve(record.arguments[i], type));
			}
			EXPECT_EQ(Variant::get_builtin_method_argument_type(type.array, name, int(record.arguments.size())),
					Variant::NIL);
			EXPECT_EQ(Variant::get_builtin_method_argument_type(type.array, name, -1), Variant::NIL);
			EXPECT_EQ(Variant::has_builtin_method_return_value(type.array, name), record.returns);
			EXPECT_EQ(Variant::get_builtin_method_return_type(type.array, name), resolve(record.return_type, type));
			EXPECT_EQ(Variant::is_builtin_method_const(type.array, name), record.is_const);
			EXPECT_FALSE(Variant::is_builtin_method_static(type.array, name));
			EXPECT_FALSE(Variant::is_builtin_method_vararg(type.array, name));
			const Vector<Variant> defaults = Variant::get_builtin_method_default_arguments(type.array, name);
			if (std::string(record.method) == "find") {
				EXPECT_TRUE(holds(defaults, Vector<Variant>({ Variant(0) })));
			} else if (std::string(record.method) == "rfind") {
				EXPECT_TRUE(holds(defaults, Vector<Variant>({ Variant(-1) })));
			} else {
				EXPECT_TRUE(defaults.is_empty());
			}
		}
	}
}

TEST(BuiltinCallPackedAccessTest, BadIndicesReportFromTheBoundFunctionAndGiveTheFailureValue) {
	struct FailureCase {
		Variant::Type array;
		const char *function;
		Variant expected;
	};
	const std::vector<FailureCase> cases = {
		{ Variant::PACKED_BYTE_ARRAY, "func_PackedByteArray_get", Variant(0) },
		{ Variant::PACKED_INT32_ARRAY, "func_PackedInt32Array_get", Variant(0) },
		{ Variant::PACKED_INT64_ARRAY, "func_PackedInt64Array_get", Variant(0) },
		{ Variant::PACKED_FLOAT32_ARRAY, "func_PackedFloat32Array_get", Variant(0.0) },
		{ Variant::PACKED_FLOAT64_ARRAY, "func_PackedFloat64Array_get", Variant(0.0) },
		{ Variant::PACKED_STRING_ARRAY, "func_PackedStringArray_get", Variant(String()) },
		{ Variant::PACKED_VECTOR2_ARRAY, "func_PackedVector2Array_get", Variant(Vector2()) },
		{ Variant::PACKED_VECTOR3_ARRAY, "func_PackedVector3Array_get", Variant(Vector3()) },
		{ Variant::PACKED_COLOR_ARRAY, "func_PackedColorArray_get", Variant(Color(0, 0, 0, 1)) },
		{ Variant::PACKED_VECTOR4_ARRAY, "func_PackedVector4Array_get", Variant(Vector4(0, 0, 0, 0)) },
	};
	for (const FailureCase &failure : cases) {
		SCOPED_TRACE(failure.function);
		const Variant sample = packed_sample(failure.array, 0);
		const Variant filled = packed_of(failure.array, Array({ sample, sample, sample }));
		ErrorCapture errors;
		EXPECT_TRUE(same_variant(method(filled, "get", { -1 }), failure.expected));
		EXPECT_TRUE(errors.has_error("Index p_index = -1 is out of bounds (p_instance->size() = 3).", failure.function));
		EXPECT_TRUE(same_variant(method(packed_of(failure.array, Array()), "get", { 0 }), failure.expected));
		EXPECT_TRUE(errors.has_error("Index p_index = 0 is out of bounds (p_instance->size() = 0).", failure.function));
		EXPECT_EQ(errors.count(), 2u);
	}

	ErrorCapture errors;
	const Variant bytes = PackedByteArray({ 1, 2, 3 });
	method(bytes, "set", { 3, 9 });
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (p_instance->size() = 3).",
			"func_PackedByteArray_set"));
	EXPECT_TRUE(holds(bytes, PackedByteArray({ 1, 2, 3 })));
}

TEST(BuiltinCallPackedAccessTest, SetNarrowsTheValueToTheElement) {
	struct NarrowingCase {
		Variant::Type array;
		Variant stored;
		Variant read_back;
	};
	const std::vector<NarrowingCase> cases = {
		{ Variant::PACKED_BYTE_ARRAY, 256, 0 },
		{ Variant::PACKED_BYTE_ARRAY, -1, 255 },
		{ Variant::PACKED_BYTE_ARRAY, 300, 44 },
		{ Variant::PACKED_INT32_ARRAY, int64_t(2147483648), int64_t(-2147483648) },
		{ Variant::PACKED_INT32_ARRAY, (int64_t(1) << 32) + 5, 5 },
		{ Variant::PACKED_INT64_ARRAY, INT64_MIN, INT64_MIN },
		{ Variant::PACKED_FLOAT32_ARRAY, 0.1, 0.100000001490116119384765625 },
		{ Variant::PACKED_FLOAT64_ARRAY, 0.1, 0.1 },
		// The general call converts whatever it is given.
		{ Variant::PACKED_INT64_ARRAY, "12", 12 },
		{ Variant::PACKED_STRING_ARRAY, 5, "5" },
	};
	for (const NarrowingCase &narrowing : cases) {
		SCOPED_TRACE(narrowing.stored.stringify().to_utf8_bytes().get_data());
		const Variant array = packed_of(narrowing.array, Array({ packed_sample(narrowing.array, 0) }));
		const BuiltinCallResult set = call_method(array, "set", { 0, narrowing.stored }, Variant("untouched"));
		EXPECT_EQ(set.error.error, CallError::CALL_OK);
		// set is the registry's own function: the caller's result stays as it was.
		EXPECT_EQ(set.value, Variant("untouched"));
		EXPECT_TRUE(same_variant(method(array, "get", { 0 }), narrowing.read_back));
	}
}

TEST(BuiltinCallPackedAccessTest, ValidatedAndPointerEntriesNarrowTheSameWay) {
	const StringName set("set");
	const StringName get("get");

	Variant bytes = PackedByteArray({ 0 });
	const Variant index = 0;
	const Variant value = 300;
	const Variant *validated_args[] = { &index, &value };
	Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, set)(&bytes, validated_args, 2, nullptr);
	EXPECT_EQ(PackedByteArray(bytes)[0], 44);

	PackedFloat32Array floats = { 0.0f };
	const int64_t raw_index = 0;
	const double raw_value = 0.1;
	const void *ptr_args[] = { &raw_index, &raw_value };
	Variant::get_ptr_builtin_method(Variant::PACKED_FLOAT32_ARRAY, set)(&floats, ptr_args, nullptr, 2);
	double read = 0;
	Variant::get_ptr_builtin_method(Variant::PACKED_FLOAT32_ARRAY, get)(&floats, ptr_args, &read, 1);
	EXPECT_EQ(read, double(0.1f));

	PackedColorArray colors;
	const int64_t bad_index = 4;
	const void *bad_args[] = { &bad_index };
	Color colour(0.5f, 0.5f, 0.5f, 0.5f);
	ErrorCapture errors;
	Variant::get_ptr_builtin_method(Variant::PACKED_COLOR_ARRAY, get)(&colors, bad_args, &colour, 1);
	EXPECT_EQ(colour, Color(0, 0, 0, 1));
	EXPECT_TRUE(errors.has_error("Index p_index = 4 is out of bounds (p_instance->size() = 0).",
			"func_PackedColorArray_get"));

	Variant ints = PackedInt32Array({ 5, 6 });
	Variant result = int64_t(0);
	const Variant one = 1;
	const Variant *get_args[] = { &one };
	Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, get)(&ints, get_args, 1, &result);
	EXPECT_EQ(result, Variant(6));
}

TEST(BuiltinCallPackedAccessTest, CopiesOfTheValueShareWritesButExtractedVectorsDoNot) {
	Variant first = PackedInt32Array({ 1, 2, 3 });
	const Variant second = first;
	const PackedInt32Array extracted = first;

	method(first, "set", { 1, 20 });
	EXPECT_TRUE(holds(second, PackedInt32Array({ 1, 20, 3 })));
	EXPECT_TRUE(holds(extracted, PackedInt32Array({ 1, 2, 3 })));
}

TEST(BuiltinCallPackedAccessTest, ABadIndexOnASharedBufferCopiesNothing) {
	const Variant value = PackedInt64Array({ 1, 2 });
	const PackedInt64Array sharer = value;
	ErrorCapture errors;
	method(value, "set", { 2, 5 });
	method(value, "set", { -1, 5 });
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(PackedInt64Array(value).ptr(), sharer.ptr());
}

TEST(BuiltinCallPackedAccessTest, StringElementsShareTheirText) {
	const String text = "shared text";
	const Variant strings = PackedStringArray({ "a", "b" });
	method(strings, "set", { 1, text });
	const String read = method(strings, "get", { 1 });
	EXPECT_EQ(read, text);
	EXPECT_EQ(read.ptr(), text.ptr());
}

} // namespace
