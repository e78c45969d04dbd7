// The text and binary conversion utility functions, called by name.

#include "core/io/marshalls.h"
#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/core/variant/variant_parser_object_fixtures.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"

#include <gtest/gtest.h>


#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string serialize_text_of(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

PackedByteArray serialize_bytes_of(const Variant &p_value) {
	EXPECT_EQ(p_value.get_type(), Variant::PACKED_BYTE_ARRAY);
	return PackedByteArray(p_value);
}

int64_t instance_count() {
	return int64_t(ObjectDB::get_object_count());
}

} // namespace

class UtilitySerialize : public UtilityFunctionTest {
protected:
	static void SetUpTestSuite() {
		register_text_probe_classes();
		if (!ClassDB::class_exists("EncodedObjectAsID")) {
			ClassDB::register_class<EncodedObjectAsID>();
		}
		UtilityFunctionTest::SetUpTestSuite();
	}
};

TEST_F(UtilitySerialize, RegistrationRows) {
	struct Row {
		const char *name;
		Variant::Type argument;
		Variant::Type result;
	};
	const Row rows[] = {
		{ "var_to_str", Variant::NIL, Variant::STRING },
		{ "str_to_var", Variant::STRING, Variant::NIL },
		{ "var_to_bytes", Variant::NIL, Variant::PACKED_BYTE_ARRAY },
		{ "bytes_to_var", Variant::PACKED_BYTE_ARRAY, Variant::NIL },
		{ "var_to_bytes_with_objects", Variant::NIL, Variant::PACKED_BYTE_ARRAY },
		{ "bytes_to_var_with_objects", Variant::PACKED_BYTE_ARRAY, Variant::NIL },
	};
	for (const Row &row : rows) {
		EXPECT_FALSE(Variant::is_utility_function_vararg(row.name)) << row.name;
		EXPECT_TRUE(Variant::has_utility_function_return_value(row.name)) << row.name;
		EXPECT_EQ(Variant::get_utility_function_argument_count(row.name), 1) << row.name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(row.name, 0), row.argument) << row.name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(row.name, 1), Variant::NIL) << row.name;
		EXPECT_EQ(Variant::get_utility_function_return_type(row.name), row.result) << row.name;
	}
}

TEST_F(UtilitySerialize, VarToStrWritesTheCompatibleForm) {
	EXPECT_EQ(serialize_text_of(utility("var_to_str", { -std::numeric_limits<double>::infinity() })), "inf_neg");
	PackedByteArray bytes;
	bytes.push_back(1);
	bytes.push_back(255);
	EXPECT_EQ(serialize_text_of(utility("var_to_str", { bytes })), "PackedByteArray(1, 255)");
	EXPECT_EQ(serialize_text_of(utility("var_to_str", { Variant("q\"") })), "\"q\\\"\"");
}

TEST_F(UtilitySerialize, StrToVarReadsTheFirstValueAndFailsSilently) {
	ErrorCapture errors;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	for (const char *text : { "", "   ", "(", "Vector2(1)", "[1, 2", "\"open" }) {
		EXPECT_EQ(utility("str_to_var", { Variant(text) }).get_type(), Variant::NIL) << text;
	}
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(out, "");
	EXPECT_EQ(err, "");
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(same_value(utility("str_to_var", { Variant("1 2") }), Variant(int64_t(1))));
	EXPECT_TRUE(same_value(utility("str_to_var", { Variant(int64_t(5)) }), Variant(int64_t(5))));
	EXPECT_TRUE(same_value(utility("str_to_var", { Variant("Vector2(1, 2)") }), Variant(Vector2(1, 2))));
}

TEST_F(UtilitySerialize, StrToVarNeverCreatesObjects) {
	ErrorCapture errors;
	const int64_t before = instance_count();
	for (const char *text : { "Object(TextProbe,\"amount\":3)", "[Object(TextPlainProbe)]",
				 "{\"k\": Resource(\"res://x.tres\")}" }) {
		EXPECT_EQ(utility("str_to_var", { Variant(text) }).get_type(), Variant::NIL) << text;
	}
	EXPECT_EQ(instance_count(), before);
}

TEST_F(UtilitySerialize, ObjectsTravelAsIdsUnlessAllowed) {
	Ref<TextProbe> probe;
	probe.instantiate();
	probe->amount = int64_t(7);
	const uint64_t id = uint64_t(probe->get_instance_id());

	const PackedByteArray as_id = serialize_bytes_of(utility("var_to_bytes", { probe }));
	const Variant decoded_id = utility("bytes_to_var", { as_id });
	EncodedObjectAsID *encoded = Object::cast_to<EncodedObjectAsID>(decoded_id.get_live_object());
	ASSERT_NE(encoded, nullptr);
	EXPECT_EQ(uint64_t(encoded->get_object_id()), id);

	// A null object is Nil.
	const PackedByteArray null_bytes = serialize_bytes_of(utility("var_to_bytes", { Variant(static_cast<Object *>(nullptr)) }));
	EXPECT_TRUE(Variant(null_bytes) == utility("var_to_bytes", { Variant() }));

	const PackedByteArray full = serialize_bytes_of(utility("var_to_bytes_with_objects", { probe }));
	ErrorCapture errors;
	EXPECT_EQ(utility("bytes_to_var", { full }).get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED");

	const Variant rebuilt = utility("bytes_to_var_with_objects", { full });
	TextProbe *copy = Object::cast_to<TextProbe>(rebuilt.get_live_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, probe.ptr());
	EXPECT_TRUE(same_value(copy->amount, Variant(int64_t(7))));
}

TEST_F(UtilitySerialize, BytesRoundTripAndMalformedInput) {
	Dictionary dictionary;
	dictionary["key"] = Vector2(1, 2);
	Array array;
	array.push_back(dictionary);
	array.push_back("text");
	const Variant values[] = { Variant(), Variant(int64_t(-5)), Variant(0.5), Variant(array) };
	for (const Variant &value : values) {
		const PackedByteArray bytes = serialize_bytes_of(utility("var_to_bytes", { value }));
		EXPECT_TRUE(utility("bytes_to_var", { bytes }) == value) << serialize_text_of(value);

		// Bytes after the value are ignored.
		PackedByteArray padded = bytes;
		padded.push_back(0xAB);
		padded.push_back(0xCD);
		EXPECT_TRUE(utility("bytes_to_var", { padded }) == value) << serialize_text_of(value);
	}

	ErrorCapture errors;
	EXPECT_EQ(utility("bytes_to_var", { PackedByteArray() }).get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA");

	// Any other argument type is converted first: a String gives no bytes.
	errors.clear();
	EXPECT_EQ(utility("bytes_to_var", { Variant("not bytes") }).get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 1u);

	// An array that holds itself cannot be encoded.
	Array looped;
	looped.push_back(looped);
	errors.clear();
	EXPECT_TRUE(serialize_bytes_of(utility("var_to_bytes", { looped })).is_empty());
	EXPECT_FALSE(errors.empty());
	looped.clear();
}

namespace {

// Arrays nested p_depth deep, as the binary encoding writes them.
PackedByteArray nested_array_bytes(int p_depth) {
	PackedByteArray bytes;
	const auto put_u32 = [&bytes](uint32_t p_value) {
		for (int shift = 0; shift < 32; shift += 8) {
			bytes.push_back(uint8_t(p_value >> shift));
		}
	};
	for (int i = 0; i < p_depth; i++) {
		put_u32(uint32_t(Variant::ARRAY));
		put_u32(1);
	}
	put_u32(uint32_t(Variant::ARRAY));
	put_u32(0);
	return bytes;
}

struct NestingRun {
	Variant value;
	PackedByteArray input;
	PackedByteArray encoded;
	Variant decoded;
	std::string encode_report;
	std::string decode_report;
};

void *encode_and_decode(void *p_run) {
	NestingRun *run = static_cast<NestingRun *>(p_run);
	ErrorCapture errors;
	run->encoded = PackedByteArray(utility("var_to_bytes", { run->value }));
	if (!errors.empty()) {
		run->encode_report = errors.reports().front().message;
	}
	errors.clear();
	run->decoded = utility("bytes_to_var", { run->input });
	if (!errors.empty()) {
		run->decode_report = errors.reports().front().message;
	}
	return nullptr;
}

} // namespace

// As deep as the engine's threads allow: 1 MiB of stack.
TEST_F(UtilitySerialize, NestingLimitOnAnEngineThreadStack) {
	for (const int depth : { 1024, 1025 }) {
		SCOPED_TRACE(depth);
		NestingRun run;
		run.value = Array();
		for (int i = 0; i < depth; i++) {
			Array outer;
			outer.push_back(run.value);
			run.value = outer;
		}
		run.input = nested_array_bytes(depth);
		ASSERT_TRUE(run_with_test_stack(&encode_and_decode, &run));
		if (depth == 1024) {
			EXPECT_TRUE(Variant(run.encoded) == Variant(run.input));
			EXPECT_TRUE(run.decoded == run.value);
			EXPECT_EQ(run.encode_report, "");
			EXPECT_EQ(run.decode_report, "");
		} else {
			EXPECT_TRUE(run.encoded.is_empty());
			EXPECT_EQ(run.decoded.get_type(), Variant::NIL);
			EXPECT_EQ(run.encode_report, "Potential infinite recursion detected. Bailing.");
			EXPECT_EQ(run.decode_report, "Variant is too deep. Bailing.");
		}
	}
}
