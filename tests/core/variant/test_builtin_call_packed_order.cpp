#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using CallError = Callable::CallError;

const Variant::Type PACKED_TYPES[] = {
	Variant::PACKED_BYTE_ARRAY,
	Variant::PACKED_INT32_ARRAY,
	Variant::PACKED_INT64_ARRAY,
	Variant::PACKED_FLOAT32_ARRAY,
	Variant::PACKED_FLOAT64_ARRAY,
	Variant::PACKED_STRING_ARRAY,
	Variant::PACKED_VECTOR2_ARRAY,
	Variant::PACKED_VECTOR3_ARRAY,
	Variant::PACKED_COLOR_ARRAY,
	Variant::PACKED_VECTOR4_ARRAY,
};

// The type bsearch's value argument is declared with.
Variant::Type bsearch_value_type(Variant::Type p_array) {
	switch (p_array) {
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
			return Variant::INT;
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant::FLOAT;
		case Variant::PACKED_STRING_ARRAY:
			return Variant::STRING;
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant::VECTOR2;
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant::VECTOR3;
		case Variant::PACKED_COLOR_ARRAY:
			return Variant::COLOR;
		default:
			return Variant::VECTOR4;
	}
}

template <class T>
Vector<T> vector_of(std::initializer_list<T> p_elements) {
	Vector<T> result;
	for (const T &element : p_elements) {
		result.push_back(element);
	}
	return result;
}

template <class T>
std::vector<T> elements_of(const Vector<T> &p_array) {
	return std::vector<T>(p_array.ptr(), p_array.ptr() + p_array.size());
}

template <class T>
std::vector<T> elements_of(const Variant &p_value) {
	return elements_of(Vector<T>(p_value));
}

void expect_one_default(Variant::Type p_type, const char *p_method, const Variant &p_default) {
	const Vector<Variant> defaults = Variant::get_builtin_method_default_arguments(p_type, p_method);
	ASSERT_EQ(defaults.size(), 1) << p_method;
	EXPECT_TRUE(same_variant(defaults[0], p_default)) << p_method;
}

TEST(BuiltinCallPackedOrderTest, RecordsOfEveryPackedType) {
	for (const Variant::Type type : PACKED_TYPES) {
		SCOPED_TRACE(Variant::get_type_name(type).to_utf8_bytes().get_data());
		for (const char *name : { "reverse", "sort", "bsearch", "slice", "duplicate" }) {
			EXPECT_FALSE(Variant::is_builtin_method_static(type, name)) << name;
			EXPECT_FALSE(Variant::is_builtin_method_vararg(type, name)) << name;
		}
		for (const char *name : { "reverse", "sort" }) {
			EXPECT_FALSE(Variant::is_builtin_method_const(type, name)) << name;
			EXPECT_EQ(Variant::get_builtin_method_argument_type(type, name, 0), Variant::NIL) << name;
			EXPECT_FALSE(Variant::has_builtin_method_return_value(type, name)) << name;
			EXPECT_EQ(Variant::get_builtin_method_argument_count(type, name), 0) << name;
			EXPECT_TRUE(Variant::get_builtin_method_default_arguments(type, name).is_empty()) << name;
		}

		EXPECT_TRUE(Variant::is_builtin_method_const(type, "bsearch"));
		EXPECT_EQ(Variant::get_builtin_method_return_type(type, "bsearch"), Variant::INT);
		EXPECT_EQ(Variant::get_builtin_method_argument_count(type, "bsearch"), 2);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "bsearch", 0), bsearch_value_type(type));
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "bsearch", 1), Variant::BOOL);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "bsearch", 2), Variant::NIL);
		expect_one_default(type, "bsearch", true);

		EXPECT_TRUE(Variant::is_builtin_method_const(type, "slice"));
		EXPECT_EQ(Variant::get_builtin_method_return_type(type, "slice"), type);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "slice", 0), Variant::INT);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "slice", 1), Variant::INT);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(type, "slice", 2), Variant::NIL);
		expect_one_default(type, "slice", 2147483647);

		EXPECT_TRUE(Variant::is_builtin_method_const(type, "duplicate"));
		EXPECT_EQ(Variant::get_builtin_method_return_type(type, "duplicate"), type);
		EXPECT_EQ(Variant::get_builtin_method_argument_count(type, "duplicate"), 0);

		const bool has_to_byte_array = type != Variant::PACKED_BYTE_ARRAY;
		EXPECT_EQ(Variant::has_builtin_method(type, "to_byte_array"), has_to_byte_array);
		if (has_to_byte_array) {
			EXPECT_TRUE(Variant::is_builtin_method_const(type, "to_byte_array"));
			EXPECT_EQ(Variant::get_builtin_method_return_type(type, "to_byte_array"), Variant::PACKED_BYTE_ARRAY);
		}

		// The older forms sit beside the current ones under a hash of their own.
		for (const char *name : { "bsearch", "duplicate" }) {
			const Vector<uint32_t> hashes = Variant::get_builtin_method_compatibility_hashes(type, name);
			ASSERT_EQ(hashes.size(), 1) << name;
			EXPECT_NE(hashes[0], Variant::get_builtin_method_hash(type, name)) << name;
			EXPECT_NE(Variant::get_ptr_builtin_method_with_compatibility(type, name, hashes[0]), nullptr) << name;
		}
	}
}

std::vector<String> packed_order_method_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<String> listed;
	for (const List<StringName>::Element *name = names.front(); name != nullptr; name = name->next()) {
		listed.push_back(String(name->get()));
	}
	return listed;
}

TEST(BuiltinCallPackedOrderTest, MethodsFollowEachOtherInTheTypesList) {
	for (const Variant::Type type : PACKED_TYPES) {
		const std::vector<String> listed = packed_order_method_names(type);
		std::vector<String> expected = { "has", "reverse", "slice", "to_byte_array", "sort", "bsearch", "duplicate",
			"find" };
		if (type == Variant::PACKED_BYTE_ARRAY) {
			expected.erase(expected.begin() + 3);
		}
		auto start = std::find(listed.begin(), listed.end(), expected[0]);
		ASSERT_NE(start, listed.end());
		ASSERT_GE(size_t(listed.end() - start), expected.size());
		EXPECT_EQ(std::vector<String>(start, start + expected.size()), expected)
				<< Variant::get_type_name(type).to_utf8_bytes().get_data();
	}

	const std::vector<String> listed = packed_order_method_names(Variant::PACKED_BYTE_ARRAY);
	const std::vector<String> reinterpretations = { "to_int32_array", "to_int64_array", "to_float32_array",
		"to_float64_array", "to_vector2_array", "to_vector3_array", "to_vector4_array", "to_color_array" };
	auto start = std::find(listed.begin(), listed.end(), reinterpretations[0]);
	ASSERT_GE(size_t(listed.end() - start), reinterpretations.size());
	EXPECT_EQ(std::vector<String>(start, start + reinterpretations.size()), reinterpretations);
}

TEST(BuiltinCallPackedOrderTest, SortOrdersByTheElementLessThan) {
	Variant bytes = vector_of<uint8_t>({ 200, 3, 255, 0 });
	const BuiltinCallResult sorted = call_method(bytes, "sort", { 1, 2 }, Variant("sentinel"));
	EXPECT_EQ(sorted.error.error, CallError::CALL_OK);
	EXPECT_EQ(sorted.value.get_type(), Variant::NIL);
	EXPECT_EQ(elements_of<uint8_t>(bytes), (std::vector<uint8_t>{ 0, 3, 200, 255 }));

	Variant ints = vector_of<int32_t>({ 1, -1, INT32_MIN, INT32_MAX });
	method(ints, "sort");
	EXPECT_EQ(elements_of<int32_t>(ints), (std::vector<int32_t>{ INT32_MIN, -1, 1, INT32_MAX }));

	Variant longs = vector_of<int64_t>({ 5, INT64_MIN, INT64_MAX, -5 });
	method(longs, "sort");
	EXPECT_EQ(elements_of<int64_t>(longs), (std::vector<int64_t>{ INT64_MIN, -5, 5, INT64_MAX }));

	Variant texts = vector_of<String>({ "b", "a", "B", "a", "", "ab" });
	method(texts, "sort");
	EXPECT_EQ(elements_of<String>(texts), (std::vector<String>{ "", "B", "a", "a", "ab", "b" }));

	Variant points = vector_of<Vector2>({ Vector2(1, 2), Vector2(0, 5), Vector2(1, 0) });
	method(points, "sort");
	EXPECT_EQ(elements_of<Vector2>(points), (std::vector<Vector2>{ Vector2(0, 5), Vector2(1, 0), Vector2(1, 2) }));

	Variant spaces = vector_of<Vector3>({ Vector3(0, 1, 2), Vector3(0, 1, 1), Vector3(-1, 9, 9) });
	method(spaces, "sort");
	EXPECT_EQ(elements_of<Vector3>(spaces),
			(std::vector<Vector3>{ Vector3(-1, 9, 9), Vector3(0, 1, 1), Vector3(0, 1, 2) }));

	Variant colors = vector_of<Color>({ Color(0, 1, 1, 0), Color(0, 1, 0, 1) });
	method(colors, "sort");
	EXPECT_EQ(elements_of<Color>(colors), (std::vector<Color>{ Color(0, 1, 0, 1), Color(0, 1, 1, 0) }));

	Variant quads = vector_of<Vector4>({ Vector4(1, 1, 1, 2), Vector4(1, 1, 1, -2) });
	method(quads, "sort");
	EXPECT_EQ(elements_of<Vector4>(quads), (std::vector<Vector4>{ Vector4(1, 1, 1, -2), Vector4(1, 1, 1, 2) }));
}

// Sixteen elements are left to the insertion pass, which never moves an element past an equivalent
// one; the seventeenth sends the array through the partitioner, which swaps equivalent elements.
TEST(BuiltinCallPackedOrderTest, SortPartitionsOnlyPastSixteenElements) {
	for (const int count : { 2, 16, 17 }) {
		Vector<double> zeros;
		zeros.push_back(-0.0);
		for (int i = 1; i < count; i++) {
			zeros.push_back(0.0);
		}
		Variant value = zeros;
		method(value, "sort");
		const std::vector<double> sorted = elements_of<double>(value);
		ASSERT_EQ(int(sorted.size()), count);
		int negative_at = -1;
		for (int i = 0; i < count; i++) {
			if (std::signbit(sorted[i])) {
				EXPECT_EQ(negative_at, -1);
				negative_at = i;
			}
		}
		EXPECT_EQ(negative_at, count == 17 ? 16 : 0) << count;
	}
}

template <class T>
void expect_same_bits(const Vector<T> &p_actual, const std::vector<T> &p_expected) {
	ASSERT_EQ(size_t(p_actual.size()), p_expected.size());
	EXPECT_EQ(memcmp(p_actual.ptr(), p_expected.data(), p_expected.size() * sizeof(T)), 0);
}

TEST(BuiltinCallPackedOrderTest, SortWithNanKeepsEveryBitPattern) {
	std::vector<float> elements;
	for (int i = 0; i < 40; i++) {
		float element = float((i * 7919) % 23) - 11.0f;
		if (i % 5 == 2) {
			const uint32_t payload = 0x7fa00000u | uint32_t(i); // Signalling NaNs with distinct payloads.
			memcpy(&element, &payload, sizeof(element));
		}
		elements.push_back(element);
	}
	Vector<float> source;
	for (float element : elements) {
		source.push_back(element);
	}
	Variant value = source;
	ErrorCapture errors;
	method(value, "sort");
	EXPECT_EQ(errors.count(), 0);

	std::vector<uint32_t> before(elements.size());
	memcpy(before.data(), elements.data(), elements.size() * sizeof(float));
	const Vector<float> sorted = value;
	std::vector<uint32_t> after(size_t(sorted.size()));
	memcpy(after.data(), sorted.ptr(), after.size() * sizeof(float));
	std::sort(before.begin(), before.end());
	std::sort(after.begin(), after.end());
	EXPECT_EQ(after, before);
}

TEST(BuiltinCallPackedOrderTest, ReverseSwapsEndsAndKeepsTheMiddle) {
	const std::vector<std::pair<std::vector<int64_t>, std::vector<int64_t>>> cases = {
		{ {}, {} },
		{ { 7 }, { 7 } },
		{ { 1, 2, 3 }, { 3, 2, 1 } },
		{ { 1, 2, 3, 4 }, { 4, 3, 2, 1 } },
	};
	for (const auto &[input, expected] : cases) {
		Vector<int64_t> source;
		for (int64_t element : input) {
			source.push_back(element);
		}
		Variant value = source;
		const BuiltinCallResult reversed = call_method(value, "reverse", { 9 }, Variant(3));
		EXPECT_EQ(reversed.error.error, CallError::CALL_OK);
		EXPECT_EQ(reversed.value.get_type(), Variant::NIL);
		EXPECT_EQ(elements_of<int64_t>(value), expected);
	}

	// Bit for bit: the sign of a zero and a NaN's payload come through.
	const uint64_t payload = 0x7ff0000000000123ull;
	double nan;
	memcpy(&nan, &payload, sizeof(nan));
	Variant doubles = vector_of<double>({ nan, -0.0, 1.0 });
	method(doubles, "reverse");
	expect_same_bits(Vector<double>(doubles), { 1.0, -0.0, nan });
}

// A Vector taken out of the value shares only the buffer, so it keeps the old order; copies of the
// value share the holder, so they see the new one.
TEST(BuiltinCallPackedOrderTest, RearrangingLeavesArraysSharingTheBufferAlone) {
	for (const char *name : { "sort", "reverse" }) {
		Variant value = vector_of<String>({ "c", "a", "b" });
		const Variant copy = value;
		const PackedStringArray taken = value;
		method(value, name);
		EXPECT_EQ(elements_of<String>(taken), (std::vector<String>{ "c", "a", "b" })) << name;
		EXPECT_EQ(elements_of<String>(copy), elements_of<String>(value)) << name;
		EXPECT_NE(elements_of<String>(value), elements_of<String>(taken)) << name;
	}

	// A single element still gets a buffer of its own.
	Variant single = vector_of<int32_t>({ 4 });
	const PackedInt32Array taken = single;
	method(single, "sort");
	EXPECT_NE(Vector<int32_t>(single).ptr(), taken.ptr());
}

TEST(BuiltinCallPackedOrderTest, RearrangingThroughValidatedAndPointerCalls) {
	Variant value = vector_of<int32_t>({ 3, 1, 2 });
	Variant ignored;
	Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, "sort")(&value, nullptr, 0, &ignored);
	EXPECT_EQ(elements_of<int32_t>(value), (std::vector<int32_t>{ 1, 2, 3 }));

	PackedInt32Array native = vector_of<int32_t>({ 3, 1, 2 });
	Variant::get_ptr_builtin_method(Variant::PACKED_INT32_ARRAY, "reverse")(&native, nullptr, nullptr, 0);
	EXPECT_EQ(elements_of(native), (std::vector<int32_t>{ 2, 1, 3 }));
}

int64_t bsearch_of(const Variant &p_array, const Variant &p_value, bool p_before) {
	return int64_t(method(p_array, "bsearch", { p_value, p_before }));
}

TEST(BuiltinCallPackedOrderTest, BsearchFindsTheEdgesOfARun) {
	struct Case {
		Variant array;
		Variant value;
		int64_t before;
		int64_t after;
	};
	const Variant run = vector_of<int64_t>({ 1, 2, 2, 2, 3 });
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Case cases[] = {
		{ run, 2, 1, 4 },
		{ run, 0, 0, 0 },
		{ run, 9, 5, 5 },
		{ Variant(PackedInt64Array()), 1, 0, 0 },
		{ vector_of<uint8_t>({ 0, 5, 10 }), 261, 1, 2 }, // 261 keeps its low byte, 5.
		{ vector_of<int32_t>({ -1, 0 }), int64_t(4294967295), 0, 1 }, // Its low 32 bits read -1.
		{ vector_of<int32_t>({ INT32_MIN, -1, 0 }), 4294967295.0, 1, 2 }, // A float too: through 32 unsigned bits.
		{ vector_of<double>({ -0.0, 0.0 }), 0.0, 0, 2 },
		{ vector_of<float>({ 1.0f }), 1.00000001, 0, 1 }, // Rounds to 1.0 first.
		{ vector_of<double>({ 1.0 }), 1.00000001, 1, 1 },
		{ vector_of<double>({ -1.0, 0.0, 1.0 }), nan, 0, 3 },
		{ vector_of<float>({ -1.0f, 0.0f, 1.0f, 2.0f }), nan, 0, 4 },
		{ vector_of<String>({ "B", "a", "b" }), "a", 1, 2 },
		{ vector_of<Color>({ Color(0, 0, 0, 0), Color(0, 0, 1, 0) }), Color(0, 0, 0.5f, 9), 1, 1 },
		{ vector_of<Vector3>({ Vector3(1, 1, 1) }), Vector3(1, 1, 1), 0, 1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.array.stringify().to_utf8_bytes().get_data());
		EXPECT_EQ(bsearch_of(c.array, c.value, true), c.before);
		EXPECT_EQ(bsearch_of(c.array, c.value, false), c.after);
	}
}

TEST(BuiltinCallPackedOrderTest, BsearchArgumentsThroughTheCheckedCall) {
	const Variant run = vector_of<int64_t>({ 1, 2, 2, 2, 3 });
	EXPECT_EQ(method(run, "bsearch", { 2 }), Variant(1));
	EXPECT_EQ(method(run, "bsearch", { 2, false, "ignored" }), Variant(4));
	// Any value is converted, not refused.
	EXPECT_EQ(method(run, "bsearch", { "2", 0 }), Variant(4));

	const BuiltinCallResult bare = call_method(run, "bsearch", {}, Variant("kept"));
	EXPECT_EQ(bare.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(bare.error.expected, 2);
	EXPECT_EQ(bare.value, Variant("kept"));
}

TEST(BuiltinCallPackedOrderTest, BsearchThroughValidatedPointerAndOlderForm) {
	Variant array = vector_of<uint8_t>({ 1, 2, 2, 2, 3 });
	const Variant value = 258; // Low byte 2.
	const Variant before = false;
	const Variant *args[] = { &value, &before };
	Variant result = 0;
	Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, "bsearch")(&array, args, 2, &result);
	EXPECT_EQ(result, Variant(4));

	PackedByteArray native = array;
	const int64_t raw_value = 258;
	const uint8_t raw_before = 1;
	const void *raw_args[] = { &raw_value, &raw_before };
	int64_t raw_result = -1;
	Variant::get_ptr_builtin_method(Variant::PACKED_BYTE_ARRAY, "bsearch")(&native, raw_args, &raw_result, 2);
	EXPECT_EQ(raw_result, 1);

	for (const Variant::Type type : PACKED_TYPES) {
		EXPECT_TRUE(Variant::is_builtin_method_const(type, "bsearch"));
	}
	const uint32_t older = Variant::get_builtin_method_compatibility_hashes(Variant::PACKED_BYTE_ARRAY, "bsearch")[0];
	raw_result = -1;
	Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_BYTE_ARRAY, "bsearch", older)(
			&native, raw_args, &raw_result, 2);
	EXPECT_EQ(raw_result, 1);

	PackedFloat32Array floats = vector_of<float>({ 1.0f });
	const double near_one = 1.00000001;
	const uint8_t after = 0;
	const void *float_args[] = { &near_one, &after };
	const uint32_t older_float =
			Variant::get_builtin_method_compatibility_hashes(Variant::PACKED_FLOAT32_ARRAY, "bsearch")[0];
	Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_FLOAT32_ARRAY, "bsearch", older_float)(
			&floats, float_args, &raw_result, 2);
	EXPECT_EQ(raw_result, 1);
}

} // namespace
