#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_packed_byte_array_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using CallError = Callable::CallError;

// A class the encoder can write whole and a decoder could make again.
class PackedBytesRecord : public Object {
	OVCLASS(PackedBytesRecord, Object);
};

void ensure_record_class() {
	ensure_object_model_ready();
	static const bool registered = [] {
		ClassDB::register_class<PackedBytesRecord>();
		return true;
	}();
	(void)registered;
}

const std::string DECODE_W1 = "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true. Returning: 0";

std::string decode_check(int p_width) {
	return "Condition \"p_offset < 0 || p_offset > (int64_t(size) - " + std::to_string(p_width) +
			")\" is true. Returning: 0";
}

std::string encode_check(int p_width) {
	return "Condition \"p_offset < 0 || p_offset > int64_t(size) - " + std::to_string(p_width) + "\" is true.";
}

std::string bswap_offset_check(int p_width) {
	return "Condition \"p_offset < 0 || p_offset > int64_t(sz) - " + std::to_string(p_width) + "\" is true.";
}

std::string bswap_count_check(int p_width) {
	return "Condition \"p_count > floor((sz - p_offset) / " + std::to_string(p_width) + ")\" is true.";
}

struct DecodeCase {
	PackedByteArray bytes;
	const char *method;
	int64_t offset;
	int64_t expected;
	std::string report; // Empty: none.
};

TEST(BuiltinCallPackedByteArrayFields, IntegerDecodingAndItsBounds) {
	const PackedByteArray four = packed_bytes({ 0x01, 0x02, 0x03, 0x04 });
	const PackedByteArray ones = packed_bytes({ 0xFF, 0xFF });
	const PackedByteArray eight_ones = packed_bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
	constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
	constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
	const DecodeCase cases[] = {
		{ four, "decode_u16", 0, 513, "" },
		{ four, "decode_u16", 2, 1027, "" },
		{ four, "decode_u16", 1, 0x0302, "" }, // Unaligned.
		{ four, "decode_u16", 3, 0, decode_check(2) },
		{ four, "decode_u32", 0, 67305985, "" },
		{ four, "decode_u32", 1, 0, decode_check(4) },
		{ four, "decode_u64", 0, 0, decode_check(8) },
		{ four, "decode_u8", 3, 4, "" },
		{ four, "decode_u8", 4, 0, DECODE_W1 },
		{ four, "decode_u8", -1, 0, DECODE_W1 },
		{ four, "decode_s8", MIN, 0, DECODE_W1 },
		{ four, "decode_s32", MAX, 0, decode_check(4) },
		{ four, "decode_s64", MIN, 0, decode_check(8) },
		{ ones, "decode_u16", 0, 65535, "" },
		{ ones, "decode_s16", 0, -1, "" },
		{ ones, "decode_u8", 1, 255, "" },
		{ ones, "decode_s8", 1, -1, "" },
		{ ones, "decode_u32", 0, 0, decode_check(4) },
		{ packed_bytes({ 0xFF, 0xFF, 0xFF, 0xFF }), "decode_u32", 0, 4294967295, "" },
		{ packed_bytes({ 0xFF, 0xFF, 0xFF, 0xFF }), "decode_s32", 0, -1, "" },
		{ eight_ones, "decode_u64", 0, -1, "" },
		{ eight_ones, "decode_s64", 0, -1, "" },
		{ PackedByteArray(), "decode_u8", 0, 0, DECODE_W1 },
	};
	for (const DecodeCase &c : cases) {
		SCOPED_TRACE(std::string(c.method) + " at " + std::to_string(c.offset));
		ErrorCapture errors;
		const Variant result = method(c.bytes, c.method, { c.offset });
		EXPECT_EQ(result.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(result), c.expected);
		if (c.report.empty()) {
			EXPECT_TRUE(errors.empty());
		} else {
			ASSERT_EQ(errors.count(), 1u);
			EXPECT_EQ(errors.last().error, c.report);
			EXPECT_EQ(errors.last().function, std::string("func_PackedByteArray_") + c.method);
		}
	}
}

TEST(BuiltinCallPackedByteArrayFields, HalfFloatDecoding) {
	struct Case {
		PackedByteArray bytes;
		double expected;
	};
	const Case cases[] = {
		{ packed_bytes({ 0x00, 0x3C }), 1.0 },
		{ packed_bytes({ 0x00, 0x7C }), INFINITY },
		{ packed_bytes({ 0x00, 0xFC }), -INFINITY },
		{ packed_bytes({ 0x01, 0x00 }), std::ldexp(1.0, -24) },
		{ packed_bytes({ 0xFF, 0x7B }), 65504.0 },
		{ packed_bytes({ 0x00, 0x80 }), -0.0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.expected);
		const Variant result = method(c.bytes, "decode_half", { 0 });
		ASSERT_EQ(result.get_type(), Variant::FLOAT);
		EXPECT_EQ(double(result), c.expected);
		EXPECT_EQ(std::signbit(double(result)), std::signbit(c.expected));
	}
	EXPECT_TRUE(std::isnan(double(method(packed_bytes({ 0x01, 0x7C }), "decode_half", { 0 }))));

	ErrorCapture errors;
	const Variant refused = method(packed_bytes({ 0x00 }), "decode_half", { 0 });
	EXPECT_EQ(refused.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(refused), 0.0);
	EXPECT_TRUE(errors.has_error(decode_check(2), "func_PackedByteArray_decode_half"));
}

TEST(BuiltinCallPackedByteArrayFields, HalfFloatEncodingCutsTheMantissa) {
	struct Case {
		double value;
		std::vector<uint8_t> written;
	};
	const Case cases[] = {
		{ 1.0, { 0x00, 0x3C } },
		{ 65519.0, { 0xFF, 0x7B } }, // 65504: cut, not rounded.
		{ 65536.0, { 0x00, 0x7C } },
		{ -1e9, { 0x00, 0xFC } },
		{ -1e-10, { 0x00, 0x00 } }, // A positive zero whatever the sign.
		{ std::numeric_limits<double>::quiet_NaN(), { 0xFF, 0x7F } },
		{ -std::numeric_limits<double>::quiet_NaN(), { 0xFF, 0xFF } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.value);
		const Variant bytes = packed_bytes({ 0xAA, 0xAA, 0xAA });
		method(bytes, "encode_half", { 1, c.value });
		EXPECT_EQ(bytes_of(bytes), std::vector<uint8_t>({ 0xAA, c.written[0], c.written[1] }));
	}
}

TEST(BuiltinCallPackedByteArrayFields, FloatingFieldsRoundTrip) {
	PackedByteArray storage;
	storage.resize(13);
	const Variant record = storage;
	method(record, "encode_float", { 1, 0.1 });
	method(record, "encode_double", { 5, 0.1 });
	EXPECT_EQ(double(method(record, "decode_float", { 1 })), double(float(0.1)));
	EXPECT_EQ(double(method(record, "decode_double", { 5 })), 0.1);
	EXPECT_EQ(int64_t(method(record, "decode_u8", { 0 })), 0);
}

TEST(BuiltinCallPackedByteArrayFields, IntegerEncodingCutsToTheFieldAndWritesInPlace) {
	struct Case {
		const char *method;
		int64_t offset;
		int64_t value;
		std::vector<uint8_t> expected;
	};
	const Case cases[] = {
		{ "encode_u8", 0, 300, { 0x2C, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "encode_s8", 0, 300, { 0x2C, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "encode_u8", 8, -1, { 0, 0, 0, 0, 0, 0, 0, 0, 0xFF } },
		{ "encode_u8", 0, 256, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "encode_s16", 1, -2, { 0, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0 } },
		{ "encode_u16", 7, 0x10203, { 0, 0, 0, 0, 0, 0, 0, 0x03, 0x02 } },
		{ "encode_u32", 1, 0x1122334455, { 0, 0x55, 0x44, 0x33, 0x22, 0, 0, 0, 0 } },
		{ "encode_s32", 5, -1, { 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
		{ "encode_u64", 1, -2, { 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
		{ "encode_s64", 0, 0x0807060504030201, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.method);
		PackedByteArray storage;
		storage.resize(9);
		const Variant bytes = storage;
		const BuiltinCallResult result = call_method(bytes, c.method, { c.offset, c.value }, Variant("sentinel"));
		EXPECT_EQ(result.error.error, CallError::CALL_OK);
		EXPECT_EQ(result.value.get_type(), Variant::NIL);
		EXPECT_EQ(bytes_of(bytes), c.expected);
		EXPECT_EQ(bytes_of(storage), std::vector<uint8_t>(9, 0)); // The buffer was shared: copied first.
	}
}

TEST(BuiltinCallPackedByteArrayFields, EncodingOutOfBoundsReportsAndChangesNothing) {
	struct Method {
		const char *name;
		int width;
	};
	const Method methods[] = { { "encode_u8", 1 }, { "encode_s8", 1 }, { "encode_u16", 2 }, { "encode_s16", 2 },
		{ "encode_u32", 4 }, { "encode_s32", 4 }, { "encode_u64", 8 }, { "encode_s64", 8 }, { "encode_half", 2 },
		{ "encode_float", 4 }, { "encode_double", 8 } };
	for (const Method &m : methods) {
		for (int64_t size : { 0, 4 }) {
			for (int64_t offset : { int64_t(-1), size - m.width + 1, std::numeric_limits<int64_t>::max(),
						 std::numeric_limits<int64_t>::min() }) {
				SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(offset) + " of " + std::to_string(size));
				PackedByteArray storage;
				storage.resize(size);
				const Variant bytes = storage;
				ErrorCapture errors;
				method(bytes, m.name, { offset, 7 });
				ASSERT_EQ(errors.count(), 1u);
				EXPECT_EQ(errors.last().error, encode_check(m.width));
				EXPECT_EQ(errors.last().function, std::string("func_PackedByteArray_") + m.name);
				EXPECT_EQ(bytes_of(bytes), std::vector<uint8_t>(size_t(size), 0));
			}
		}
	}
}

// The writing methods change the array every copy of the value shares, through each entry point.
TEST(BuiltinCallPackedByteArrayFields, WritesReachTheSharedArrayThroughEveryEntry) {
	Variant first = packed_bytes({ 0, 0, 0, 0 });
	const Variant second = first;

	method(first, "encode_u16", { 0, 0x0201 });
	EXPECT_EQ(bytes_of(second), std::vector<uint8_t>({ 1, 2, 0, 0 }));

	const Variant offset = int64_t(2);
	const Variant value = int64_t(0x0403);
	const Variant *args[] = { &offset, &value };
	Variant unused;
	Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, "encode_u16")(&first, args, 2, &unused);
	EXPECT_EQ(bytes_of(second), std::vector<uint8_t>({ 1, 2, 3, 4 }));

	const Variant full_objects = false;
	const Variant *var_args[] = { &offset, &value, &full_objects };
	Variant size = int64_t(0);
	Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, "encode_var")(&first, var_args, 3, &size);
	EXPECT_EQ(int64_t(size), -1); // An int does not fit in the two bytes left.

	PackedByteArray native = packed_bytes({ 1, 2, 3, 4 });
	const int64_t raw_offset = 0;
	const int64_t raw_count = -1;
	const void *raw_args[] = { &raw_offset, &raw_count };
	Variant::get_ptr_builtin_method(Variant::PACKED_BYTE_ARRAY, "bswap32")(&native, raw_args, nullptr, 2);
	EXPECT_EQ(bytes_of(native), std::vector<uint8_t>({ 4, 3, 2, 1 }));

	int64_t read = 0;
	Variant::get_ptr_builtin_method(Variant::PACKED_BYTE_ARRAY, "decode_u32")(&native, raw_args, &read, 1);
	EXPECT_EQ(read, 0x01020304);
}

TEST(BuiltinCallPackedByteArrayFields, MissingArgumentsWithoutDefaultsAreRefused) {
	const Variant bytes = packed_bytes({ 9, 9 });
	struct Case {
		const char *method;
		std::vector<Variant> args;
		int expected;
	};
	const Case cases[] = {
		{ "decode_u8", {}, 1 },
		{ "encode_u8", { 0 }, 2 },
		{ "encode_var", { 0 }, 3 },
		{ "decompress", {}, 2 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.method);
		const BuiltinCallResult result =
				c.args.empty() ? call_method(bytes, c.method, {}) : call_method(bytes, c.method, { c.args[0] });
		EXPECT_EQ(result.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
		EXPECT_EQ(result.error.expected, c.expected);
	}
	EXPECT_EQ(bytes_of(bytes), std::vector<uint8_t>({ 9, 9 }));
}

// Encoded values.

TEST(BuiltinCallPackedByteArrayVar, EncodeThenDecodeRoundTrips) {
	const Variant value = Array({ "text", 7, 2.5 });
	int length = 0;
	ASSERT_EQ(encode_variant(value, nullptr, length), OK);

	PackedByteArray exact;
	exact.resize(length);
	const Variant bytes = exact;
	EXPECT_EQ(int64_t(method(bytes, "encode_var", { 0, value })), length);
	EXPECT_TRUE(bool(method(bytes, "has_encoded_var", { 0 })));
	EXPECT_EQ(int64_t(method(bytes, "decode_var_size", { 0 })), length);
	EXPECT_EQ(method(bytes, "decode_var", { 0 }), value);

	// At an offset inside a larger record, the bytes around it untouched.
	PackedByteArray larger;
	larger.resize(length + 5);
	const Variant record = larger;
	EXPECT_EQ(int64_t(method(record, "encode_var", { 3, value })), length);
	EXPECT_EQ(method(record, "decode_var", { 3 }), value);
	const std::vector<uint8_t> written = bytes_of(record);
	EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 3), std::vector<uint8_t>(3, 0));
	EXPECT_EQ(std::vector<uint8_t>(written.end() - 2, written.end()), std::vector<uint8_t>(2, 0));
}

TEST(BuiltinCallPackedByteArrayVar, EncodeVarNeverGrowsTheArray) {
	ErrorCapture errors;
	const Variant empty = PackedByteArray();
	EXPECT_EQ(int64_t(method(empty, "encode_var", { 0, 5 })), -1);
	EXPECT_TRUE(PackedByteArray(empty).is_empty());

	const Variant small = packed_bytes({ 1, 2, 3, 4, 5, 6, 7, 8 });
	for (int64_t offset : { int64_t(1), int64_t(8), int64_t(9), std::numeric_limits<int64_t>::max() }) {
		SCOPED_TRACE(offset);
		EXPECT_EQ(int64_t(method(small, "encode_var", { offset, int64_t(1) << 40 })), -1);
	}
	EXPECT_EQ(bytes_of(small), std::vector<uint8_t>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(int64_t(method(small, "encode_var", { -1, 5 })), -1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_offset < 0\" is true. Returning: -1");
	EXPECT_EQ(errors.last().function, "func_PackedByteArray_encode_var");
}

TEST(BuiltinCallPackedByteArrayVar, BadOffsetsAndShortDataAreRefused) {
	const Variant bytes = packed_bytes({ 2, 0, 0, 0, 9, 0, 0, 0 }); // An int 9.
	EXPECT_EQ(method(bytes, "decode_var", { 0 }), Variant(9));

	struct Case {
		const char *method;
		int64_t offset;
		Variant expected;
		std::string report;
	};
	const Case cases[] = {
		{ "has_encoded_var", -1, false, "Condition \"p_offset < 0\" is true. Returning: false" },
		{ "decode_var", -1, Variant(), "Condition \"p_offset < 0\" is true. Returning: Variant()" },
		{ "decode_var_size", -5, 0, "Condition \"p_offset < 0\" is true. Returning: 0" },
		{ "decode_var", std::numeric_limits<int64_t>::min(), Variant(),
				"Condition \"p_offset < 0\" is true. Returning: Variant()" },
		// The decoder refuses what is left from these offsets with its own report.
		{ "decode_var", 8, Variant(), "" },
		{ "decode_var", 6, Variant(), "" },
		{ "decode_var_size", std::numeric_limits<int64_t>::max(), 0, "" },
		{ "has_encoded_var", 5, false, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.method) + " at " + std::to_string(c.offset));
		ErrorCapture errors;
		const Variant result = method(bytes, c.method, { c.offset });
		EXPECT_TRUE(same_variant(result, c.expected));
		ASSERT_EQ(errors.count(), 1u);
		if (!c.report.empty()) {
			EXPECT_EQ(errors.last().error, c.report);
			EXPECT_EQ(errors.last().function, std::string("func_PackedByteArray_") + c.method);
		}
	}

	ErrorCapture errors;
	EXPECT_FALSE(bool(method(PackedByteArray(), "has_encoded_var", { 0 })));
	EXPECT_EQ(errors.count(), 1u);
}

TEST(BuiltinCallPackedByteArrayVar, FullObjectsAreReadOnlyWhenAllowed) {
	ensure_record_class();
	Object *object = memnew(PackedBytesRecord);
	int length = 0;
	ASSERT_EQ(encode_variant(Variant(object), nullptr, length, true), OK);
	PackedByteArray storage;
	storage.resize(length);
	const Variant bytes = storage;
	EXPECT_EQ(int64_t(method(bytes, "encode_var", { 0, object, true })), length);
	memdelete(object);

	const std::string refused = "Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED";
	ErrorCapture errors;
	EXPECT_FALSE(bool(method(bytes, "has_encoded_var", { 0 })));
	EXPECT_TRUE(same_variant(method(bytes, "decode_var", { 0, false }), Variant()));
	EXPECT_EQ(int64_t(method(bytes, "decode_var_size", { 0 })), 0);
	ASSERT_EQ(errors.count(), 3u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.error, refused);
	}

	// Without the flag an object is written as its id, which always reads back.
	const Variant id_bytes = packed_bytes({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
	Object *other = memnew(Object);
	EXPECT_EQ(int64_t(method(id_bytes, "encode_var", { 0, other })), 12);
	memdelete(other);
	EXPECT_TRUE(bool(method(id_bytes, "has_encoded_var", { 0 })));
}

// Byte order.

TEST(BuiltinCallPackedByteArrayBswap, ReversesWholeUnitsInPlace) {
	struct Case {
		const char *method;
		std::vector<Variant> args;
		std::vector<uint8_t> expected;
		std::string report;
	};
	const std::vector<uint8_t> untouched = { 1, 2, 3, 4, 5 };
	const Case cases[] = {
		{ "bswap16", {}, { 2, 1, 4, 3, 5 }, "" },
		{ "bswap16", { 1 }, { 1, 3, 2, 5, 4 }, "" },
		{ "bswap16", { 0, 1 }, { 2, 1, 3, 4, 5 }, "" },
		{ "bswap32", { 1, 1 }, { 1, 5, 4, 3, 2 }, "" },
		{ "bswap32", {}, { 4, 3, 2, 1, 5 }, "" },
		{ "bswap32", { 2 }, untouched, bswap_offset_check(4) },
		{ "bswap16", { 0, 3 }, untouched, bswap_count_check(2) },
		{ "bswap64", {}, untouched, bswap_offset_check(8) },
		{ "bswap16", { -1 }, untouched, bswap_offset_check(2) },
		{ "bswap16", { std::numeric_limits<int64_t>::min(), 1 }, untouched, bswap_offset_check(2) },
		{ "bswap32", { 0, std::numeric_limits<int64_t>::max() }, untouched, bswap_count_check(4) },
		{ "bswap16", { 9, 0 }, untouched, "" }, // A count of 0 does nothing, whatever the offset.
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.method) + " with " + std::to_string(c.args.size()) + " arguments");
		const Variant bytes = packed_bytes({ 1, 2, 3, 4, 5 });
		ErrorCapture errors;
		if (c.args.empty()) {
			method(bytes, c.method);
		} else if (c.args.size() == 1) {
			method(bytes, c.method, { c.args[0] });
		} else {
			method(bytes, c.method, { c.args[0], c.args[1] });
		}
		EXPECT_EQ(bytes_of(bytes), c.expected);
		if (c.report.empty()) {
			EXPECT_TRUE(errors.empty());
		} else {
			ASSERT_EQ(errors.count(), 1u);
			EXPECT_EQ(errors.last().error, c.report);
			EXPECT_EQ(errors.last().function, std::string("func_PackedByteArray_") + c.method);
		}
	}

	const Variant nine = packed_bytes({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
	method(nine, "bswap64", { 1 });
	EXPECT_EQ(bytes_of(nine), std::vector<uint8_t>({ 0, 8, 7, 6, 5, 4, 3, 2, 1 }));

	ErrorCapture errors;
	for (const char *name : { "bswap16", "bswap32", "bswap64" }) {
		const Variant empty = PackedByteArray();
		method(empty, name, { -5, 3 });
	}
	EXPECT_TRUE(errors.empty());
}

} // namespace
