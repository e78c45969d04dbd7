#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

using CallError = Callable::CallError;

template <class T>
Vector<T> copies_vector_of(std::initializer_list<T> p_elements) {
	Vector<T> result;
	for (const T &element : p_elements) {
		result.push_back(element);
	}
	return result;
}

template <class T>
std::vector<T> copies_elements_of(const Vector<T> &p_array) {
	return std::vector<T>(p_array.ptr(), p_array.ptr() + p_array.size());
}

std::vector<uint8_t> copies_bytes_of(const Variant &p_value) {
	const PackedByteArray bytes = p_value;
	return std::vector<uint8_t>(bytes.ptr(), bytes.ptr() + bytes.size());
}

PackedByteArray packed_bytes(const std::vector<uint8_t> &p_bytes) {
	PackedByteArray result;
	for (uint8_t byte : p_bytes) {
		result.push_back(byte);
	}
	return result;
}

std::vector<String> texts_of(const Variant &p_value) {
	const PackedStringArray texts = p_value;
	return std::vector<String>(texts.ptr(), texts.ptr() + texts.size());
}

TEST(BuiltinCallPackedCopyTest, SliceClampsAndCountsFromTheEnd) {
	struct Case {
		std::vector<Variant> args;
		std::vector<String> expected;
	};
	const Case cases[] = {
		{ { 2 }, { "c", "d", "e" } },
		{ { -2 }, { "d", "e" } },
		{ { 1, -1 }, { "b", "c", "d" } },
		{ { -100, 2 }, { "a", "b" } },
		{ { 3, 100 }, { "d", "e" } },
		{ { 5 }, {} },
		{ { 2, 2 }, {} },
		{ { "1", 2.9, "ignored" }, { "b" } }, // Converted by the integer conversion, surplus ignored.
	};
	const Variant letters = copies_vector_of<String>({ "a", "b", "c", "d", "e" });
	ErrorCapture errors;
	for (const Case &c : cases) {
		BuiltinCallResult result;
		if (c.args.size() == 1) {
			result = call_method(letters, "slice", { c.args[0] });
		} else if (c.args.size() == 2) {
			result = call_method(letters, "slice", { c.args[0], c.args[1] });
		} else {
			result = call_method(letters, "slice", { c.args[0], c.args[1], c.args[2] });
		}
		EXPECT_EQ(result.error.error, CallError::CALL_OK);
		EXPECT_EQ(result.value.get_type(), Variant::PACKED_STRING_ARRAY);
		EXPECT_EQ(texts_of(result.value), c.expected) << c.args[0].stringify().to_utf8_bytes().get_data();
	}
	EXPECT_EQ(errors.count(), 0);
	EXPECT_EQ(texts_of(letters).size(), 5u);

	EXPECT_TRUE(Vector<int32_t>(method(Variant(PackedInt32Array()), "slice", { -3, 7 })).is_empty());
	EXPECT_EQ(errors.count(), 0);
}

TEST(BuiltinCallPackedCopyTest, SliceReportsAStartPastTheEnd) {
	const Variant letters = copies_vector_of<String>({ "a", "b", "c", "d", "e" });
	for (const auto &[begin, end] : { std::pair{ 4, 1 }, std::pair{ -1, 2 } }) {
		ErrorCapture errors;
		const Variant result = method(letters, "slice", { begin, end });
		EXPECT_EQ(result.get_type(), Variant::PACKED_STRING_ARRAY);
		EXPECT_TRUE(texts_of(result).empty());
		EXPECT_EQ(errors.count(), 1);
		EXPECT_TRUE(errors.has_error("Condition \"begin > end\" is true. Returning: result", "slice"));
	}

	const BuiltinCallResult bare = call_method(letters, "slice", {}, Variant("kept"));
	EXPECT_EQ(bare.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(bare.value, Variant("kept"));
}

TEST(BuiltinCallPackedCopyTest, SliceCopiesBitsAndSharesStrings) {
	const uint32_t payload = 0x7f800001u;
	float nan;
	memcpy(&nan, &payload, sizeof(nan));
	const Variant floats = copies_vector_of<float>({ 1.0f, nan, -0.0f });
	const PackedFloat32Array sliced = method(floats, "slice", { 1 });
	ASSERT_EQ(sliced.size(), 2);
	EXPECT_EQ(memcmp(sliced.ptr(), Vector<float>(floats).ptr() + 1, 2 * sizeof(float)), 0);

	const Variant texts = copies_vector_of<String>({ "shared" });
	const PackedStringArray copy = method(texts, "slice", { 0 });
	EXPECT_EQ(copy[0].ptr(), PackedStringArray(texts)[0].ptr());
}

TEST(BuiltinCallPackedCopyTest, DuplicateSharesTheBufferUntilTheFirstWrite) {
	Variant source = copies_vector_of<int64_t>({ 1, 2, 3 });
	Variant copy = method(source, "duplicate");
	EXPECT_EQ(Vector<int64_t>(copy).ptr(), Vector<int64_t>(source).ptr());

	// The copy has its own holder: a change through it leaves the source alone, and the other way.
	method(copy, "reverse");
	EXPECT_EQ(copies_elements_of(Vector<int64_t>(source)), (std::vector<int64_t>{ 1, 2, 3 }));
	EXPECT_EQ(copies_elements_of(Vector<int64_t>(copy)), (std::vector<int64_t>{ 3, 2, 1 }));

	Variant second = method(source, "duplicate");
	method(source, "sort");
	method(source, "reverse");
	EXPECT_EQ(copies_elements_of(Vector<int64_t>(second)), (std::vector<int64_t>{ 1, 2, 3 }));
	EXPECT_EQ(copies_elements_of(Vector<int64_t>(source)), (std::vector<int64_t>{ 3, 2, 1 }));

	EXPECT_TRUE(Vector<Color>(method(Variant(PackedColorArray()), "duplicate")).is_empty());
}

TEST(BuiltinCallPackedCopyTest, OlderDuplicateIsReachedByHashAndNotConst) {
	for (const Variant::Type type : { Variant::PACKED_BYTE_ARRAY, Variant::PACKED_VECTOR4_ARRAY }) {
		EXPECT_TRUE(Variant::is_builtin_method_const(type, "duplicate"));
	}
	const uint32_t older =
			Variant::get_builtin_method_compatibility_hashes(Variant::PACKED_STRING_ARRAY, "duplicate")[0];
	const PackedStringArray source = copies_vector_of<String>({ "x", "y" });
	PackedStringArray result;
	Variant::get_ptr_builtin_method_with_compatibility(Variant::PACKED_STRING_ARRAY, "duplicate", older)(
			const_cast<PackedStringArray *>(&source), nullptr, &result, 0);
	EXPECT_EQ(copies_elements_of(result), copies_elements_of(source));
	EXPECT_EQ(result.ptr(), source.ptr());
}

TEST(BuiltinCallPackedCopyTest, ToByteArrayCopiesElementMemory) {
	struct Case {
		Variant array;
		std::vector<uint8_t> expected;
	};
	const Case cases[] = {
		{ copies_vector_of<int32_t>({ 1, -1 }), { 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF } },
		{ copies_vector_of<int64_t>({ -2 }), { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
		{ copies_vector_of<float>({ 1.0f }), { 0x00, 0x00, 0x80, 0x3F } },
		{ copies_vector_of<double>({ -0.0 }), { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
		{ copies_vector_of<Vector2>({ Vector2(1.0f, 2.0f) }), { 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40 } },
		{ copies_vector_of<Vector3>({ Vector3(0, 0, 1) }), { 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F } },
		{ copies_vector_of<Color>({ Color(0, 0, 0, 1) }), { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F } },
		{ copies_vector_of<Vector4>({ Vector4(2, 0, 0, 0) }), { 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ copies_vector_of<String>({ "a", "", U"é" }), { 0x61, 0x00, 0x00, 0xC3, 0xA9, 0x00 } },
		{ Variant(PackedStringArray()), {} },
		{ Variant(PackedVector3Array()), {} },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		const Variant bytes = method(c.array, "to_byte_array");
		EXPECT_EQ(bytes.get_type(), Variant::PACKED_BYTE_ARRAY);
		EXPECT_EQ(copies_bytes_of(bytes), c.expected) << Variant::get_type_name(c.array.get_type()).to_utf8_bytes().get_data();
	}
	EXPECT_EQ(errors.count(), 0);
}

struct Reinterpretation {
	const char *method;
	Variant::Type result;
	int64_t element_size;
	const char *function;
	const char *condition;
	const char *message;
};

const Reinterpretation REINTERPRETATIONS[] = {
	{ "to_int32_array", Variant::PACKED_INT32_ARRAY, 4, "func_PackedByteArray_decode_s32_array",
			"Condition \"size % sizeof(int32_t)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array." },
	{ "to_int64_array", Variant::PACKED_INT64_ARRAY, 8, "func_PackedByteArray_decode_s64_array",
			"Condition \"size % sizeof(int64_t)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 8 (size of 64-bit integer) to convert to PackedInt64Array." },
	{ "to_float32_array", Variant::PACKED_FLOAT32_ARRAY, 4, "func_PackedByteArray_decode_float_array",
			"Condition \"size % sizeof(float)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 4 (size of 32-bit float) to convert to PackedFloat32Array." },
	{ "to_float64_array", Variant::PACKED_FLOAT64_ARRAY, 8, "func_PackedByteArray_decode_double_array",
			"Condition \"size % sizeof(double)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 8 (size of 64-bit double) to convert to PackedFloat64Array." },
	{ "to_vector2_array", Variant::PACKED_VECTOR2_ARRAY, 8, "func_PackedByteArray_decode_vector2_array",
			"Condition \"size % sizeof(Vector2)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 8 (size of Vector2) to convert to PackedVector2Array." },
	{ "to_vector3_array", Variant::PACKED_VECTOR3_ARRAY, 12, "func_PackedByteArray_decode_vector3_array",
			"Condition \"size % sizeof(Vector3)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 12 (size of Vector3) to convert to PackedVector3Array." },
	{ "to_vector4_array", Variant::PACKED_VECTOR4_ARRAY, 16, "func_PackedByteArray_decode_vector4_array",
			"Condition \"size % sizeof(Vector4)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 16 (size of Vector4) to convert to PackedVector4Array." },
	{ "to_color_array", Variant::PACKED_COLOR_ARRAY, 16, "func_PackedByteArray_decode_color_array",
			"Condition \"size % sizeof(Color)\" is true. Returning: dest",
			"PackedByteArray size must be a multiple of 16 (size of Color variant) to convert to PackedColorArray." },
};

TEST(BuiltinCallPackedCopyTest, ReinterpretationRecords) {
	for (const Reinterpretation &r : REINTERPRETATIONS) {
		const Variant::Type bytes = Variant::PACKED_BYTE_ARRAY;
		EXPECT_TRUE(Variant::is_builtin_method_const(bytes, r.method)) << r.method;
		EXPECT_TRUE(Variant::has_builtin_method_return_value(bytes, r.method)) << r.method;
		EXPECT_EQ(Variant::get_builtin_method_return_type(bytes, r.method), r.result) << r.method;
		EXPECT_EQ(Variant::get_builtin_method_argument_count(bytes, r.method), 0) << r.method;
		EXPECT_EQ(Variant::get_builtin_method_argument_type(bytes, r.method, 0), Variant::NIL) << r.method;
		EXPECT_TRUE(Variant::get_builtin_method_default_arguments(bytes, r.method).is_empty()) << r.method;
		EXPECT_FALSE(Variant::has_builtin_method(r.result, r.method)) << r.method;
	}
}

// Bytes that no float conversion would keep: signalling NaNs, negative zeros, odd payloads.
std::vector<uint8_t> awkward_bytes(int64_t p_count) {
	const uint8_t pattern[] = { 0x01, 0x00, 0xA0, 0x7F, 0x00, 0x00, 0x00, 0x80, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
		0xF4, 0x7F };
	std::vector<uint8_t> bytes;
	for (int64_t i = 0; i < p_count; i++) {
		bytes.push_back(uint8_t(pattern[i % 16] ^ uint8_t(i / 16)));
	}
	return bytes;
}

TEST(BuiltinCallPackedCopyTest, ReinterpretationsRoundTripBitForBit) {
	ErrorCapture errors;
	for (const Reinterpretation &r : REINTERPRETATIONS) {
		const std::vector<uint8_t> bytes = awkward_bytes(r.element_size * 3);
		const Variant converted = method(packed_bytes(bytes), r.method);
		EXPECT_EQ(converted.get_type(), r.result) << r.method;
		EXPECT_EQ(int64_t(method(converted, "size")), 3) << r.method;
		EXPECT_EQ(copies_bytes_of(method(converted, "to_byte_array")), bytes) << r.method;

		const Variant empty = method(Variant(PackedByteArray()), r.method);
		EXPECT_EQ(empty.get_type(), r.result) << r.method;
		EXPECT_EQ(int64_t(method(empty, "size")), 0) << r.method;
	}
	EXPECT_EQ(errors.count(), 0);

	const PackedInt32Array ints = method(packed_bytes({ 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }), "to_int32_array");
	EXPECT_EQ(copies_elements_of(ints), (std::vector<int32_t>{ 1, -1 }));
	const PackedVector3Array points =
			method(packed_bytes({ 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40 }), "to_vector3_array");
	EXPECT_EQ(copies_elements_of(points), (std::vector<Vector3>{ Vector3(1, 2, 3) }));
}

TEST(BuiltinCallPackedCopyTest, ReinterpretationsRefuseAPartialElement) {
	for (const Reinterpretation &r : REINTERPRETATIONS) {
		for (const int64_t count : { int64_t(1), r.element_size - 1, r.element_size + 2, r.element_size + 3 }) {
			ErrorCapture errors;
			const Variant converted = method(packed_bytes(awkward_bytes(count)), r.method);
			EXPECT_EQ(converted.get_type(), r.result);
			EXPECT_EQ(int64_t(method(converted, "size")), 0);
			ASSERT_EQ(errors.count(), 1) << r.method << " of " << count;
			EXPECT_EQ(errors.last().error, r.condition);
			EXPECT_EQ(errors.last().message, r.message);
			EXPECT_EQ(errors.last().function, r.function);
		}
	}

	// Twelve bytes: three floats, one Vector3, no Vector2.
	const PackedByteArray twelve = packed_bytes(awkward_bytes(12));
	ErrorCapture errors;
	EXPECT_EQ(int64_t(method(method(twelve, "to_float32_array"), "size")), 3);
	EXPECT_EQ(int64_t(method(method(twelve, "to_vector3_array"), "size")), 1);
	EXPECT_EQ(errors.count(), 0);
	EXPECT_EQ(int64_t(method(method(twelve, "to_vector2_array"), "size")), 0);
	EXPECT_EQ(errors.count(), 1);
}

} // namespace
