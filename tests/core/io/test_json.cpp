#include "core/io/json.h"

#include "core/object/class_db.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/span.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

[[maybe_unused]] testing::Environment *const json_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "JSON" }));

std::string utf8(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

// Code points as they are, zeros included.
String raw_text(const char32_t *p_units, int64_t p_count) {
	String text;
	text.append_utf32_raw(Span<char32_t>(p_units, p_count));
	return text;
}

class JSONTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<JSON>();
		}
	}

	Ref<JSON> json;
	void SetUp() override { json.instantiate(); }

	Error parse(const String &p_text) { return json->parse(p_text); }
	std::string message() const { return utf8(json->get_error_message()); }
};

TEST_F(JSONTest, ParseErrorsGiveTheirMessageAndLine) {
	struct Case {
		const char *text;
		const char *message;
		int line;
	};
	const Case cases[] = {
		{ "", "Unknown error getting token", 0 },
		{ "  \n \n ", "Expected value, got 'EOF'", 2 },
		{ "[,1]", "Expected value, got '',''", 0 },
		{ "}", "Expected value, got ''}''", 0 },
		{ "[1", "Expected ']'", 0 },
		{ "[1 ", "Expected ','", 0 },
		{ "-", "Expected 'EOF'", 0 },
		{ "1.5.3", "Expected 'EOF'", 0 },
		{ "[1] x", "Expected 'EOF'", 0 },
		{ "[1] +", "Expected 'EOF'", 0 },
		{ "+1", "Unexpected character", 0 },
		{ ".5", "Unexpected character", 0 },
		{ "tru", "Expected 'true', 'false', or 'null', got 'tru'", 0 },
		{ "True", "Expected 'true', 'false', or 'null', got 'True'", 0 },
		{ "\"\\udc00\"", "Invalid UTF-16 sequence in string, unpaired trail surrogate", 0 },
		{ "\"\\ud83d\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ "\"\\ud83d\\u0041\"", "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ "\"\\u12g4\"", "Malformed hex constant in string", 0 },
		{ "\"\\u12", "Unterminated string", 0 },
		{ "\"\\v\"", "Invalid escape sequence", 0 },
		{ "\"abc", "Unterminated string", 0 },
		{ "\"a\nb\nc", "Unterminated string", 2 },
		{ "{1:2}", "Expected key", 0 },
		{ "{\"a\" 2}", "Expected ':'", 0 },
		{ "{\"a\":1 \"b\":2}", "Expected '}' or ','", 0 },
		{ "{\"a\":1,", "Expected '}'", 0 },
		{ "{\"a\":1", "Expected '}'", 0 },
		{ "[\n1,\n\n2", "Expected ']'", 3 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(parse(c.text), ERR_PARSE_ERROR);
		EXPECT_EQ(message(), c.message);
		EXPECT_EQ(json->get_error_line(), c.line);
	}
}

TEST_F(JSONTest, ParseValues) {
	ASSERT_EQ(parse("[1,]"), OK);
	EXPECT_EQ(json->get_data(), Variant(Array{ Variant(1.0) }));
	EXPECT_EQ(json->get_data().operator Array()[0].get_type(), Variant::FLOAT);

	ASSERT_EQ(parse("{\"a\": 1, }"), OK);
	EXPECT_EQ(Dictionary(json->get_data()).size(), 1);

	ASSERT_EQ(parse("007"), OK);
	EXPECT_EQ(json->get_data(), Variant(7.0));
	ASSERT_EQ(parse("1e5"), OK);
	EXPECT_EQ(json->get_data(), Variant(100000.0));
	ASSERT_EQ(parse(" [true, false, null, \"x\", {}, []] \n"), OK);
	EXPECT_EQ(json->get_data(), Variant(Array{ Variant(true), Variant(false), Variant(), Variant("x"),
										  Variant(Dictionary()), Variant(Array()) }));
}

TEST_F(JSONTest, StringsDecodeEscapesAndKeepRawControls) {
	ASSERT_EQ(parse("\"\\ud83d\\ude00\""), OK);
	const String smile = json->get_data();
	ASSERT_EQ(smile.length(), 1);
	EXPECT_EQ(uint32_t(smile[0]), 0x1F600u);

	ASSERT_EQ(parse("\"\\\"\\/\\\\\\b\\f\\n\\r\\t\\u0041\\u000b\""), OK);
	EXPECT_EQ(String(json->get_data()), String(U"\"/\\\b\f\n\r\tA\v"));

	ASSERT_EQ(parse("[\"a\tb\nc\"]\nx"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_error_line(), 2);
	ASSERT_EQ(parse("\"a\tb\nc\""), OK);
	EXPECT_EQ(String(json->get_data()), String("a\tb\nc"));
}

TEST_F(JSONTest, RepeatedKeyKeepsFirstPlaceAndLaterValue) {
	ASSERT_EQ(parse("{\"a\": 1, \"b\": 2, \"a\": 3}"), OK);
	const Dictionary object = json->get_data();
	const Array keys = object.keys();
	ASSERT_EQ(keys.size(), 2);
	EXPECT_EQ(keys[0], Variant("a"));
	EXPECT_EQ(object["a"], Variant(3.0));
}

TEST_F(JSONTest, NulEndsTheTextOutsideStrings) {
	const char32_t after_value[] = { '[', '1', ']', 0, 'x', 'y' };
	ASSERT_EQ(parse(raw_text(after_value, 6)), OK);
	EXPECT_EQ(json->get_data(), Variant(Array{ Variant(1.0) }));

	const char32_t inside_string[] = { '"', 'a', 0, 'b', '"' };
	EXPECT_EQ(parse(raw_text(inside_string, 5)), ERR_PARSE_ERROR);
	EXPECT_EQ(message(), "Unterminated string");
}

struct JsonDepthRun {
	int depth = 0;
	Error error = FAILED;
	std::string message;
};

void *json_parse_nested(void *p_data) {
	JsonDepthRun *run = static_cast<JsonDepthRun *>(p_data);
	String text;
	for (int i = 0; i < run->depth; i++) {
		text += "[";
	}
	for (int i = 0; i < run->depth; i++) {
		text += "]";
	}
	Ref<JSON> json;
	json.instantiate();
	run->error = json->parse(text);
	run->message = utf8(json->get_error_message());
	return nullptr;
}

TEST_F(JSONTest, NestingLimit) {
	JsonDepthRun inside;
	inside.depth = 1025;
	ASSERT_TRUE(run_with_test_stack(&json_parse_nested, &inside));
	EXPECT_EQ(inside.error, OK);

	JsonDepthRun beyond;
	beyond.depth = 1026;
	ASSERT_TRUE(run_with_test_stack(&json_parse_nested, &beyond));
	EXPECT_EQ(beyond.error, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(beyond.message, "JSON structure is too deep");
}

TEST_F(JSONTest, DataLineAndMessageAcrossParses) {
	ASSERT_EQ(json->parse("[1]", true), OK);
	EXPECT_EQ(utf8(json->get_parsed_text()), "[1]");

	// A failure inside the value keeps the previous data.
	EXPECT_EQ(json->parse("\n[2,", false), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data(), Variant(Array{ Variant(1.0) }));
	EXPECT_EQ(json->get_error_line(), 1);
	EXPECT_EQ(utf8(json->get_parsed_text()), "[1]");

	// A failure on trailing text leaves nil, and keep-text stores the text even on failure.
	EXPECT_EQ(json->parse("[3] 4", true), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data(), Variant());
	EXPECT_EQ(utf8(json->get_parsed_text()), "[3] 4");

	EXPECT_EQ(json->parse("5"), OK);
	EXPECT_EQ(json->get_error_line(), 0);
	EXPECT_EQ(message(), "Expected 'EOF'");

	json->set_data(Variant(7));
	EXPECT_EQ(json->get_data(), Variant(7));
	EXPECT_TRUE(json->get_parsed_text().is_empty());
}

TEST_F(JSONTest, ParseStringReportsFailuresAndGivesNil) {
	EXPECT_EQ(JSON::parse_string("{\"a\": [1, 2]}"), Variant(Dictionary{ { "a", Array{ 1.0, 2.0 } } }));

	ErrorCapture errors;
	EXPECT_EQ(JSON::parse_string("\n[1,"), Variant());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "parse_string");
	EXPECT_EQ(errors.last().error, "Condition \"error != Error::OK\" is true. Returning: Variant()");
	EXPECT_EQ(errors.last().message, "Parse JSON failed. Error at line 1: Expected ']'");
}

TEST_F(JSONTest, WritesScalars) {
	struct Case {
		Variant value;
		bool full_precision;
		const char *expected;
	};
	const double inf = std::numeric_limits<double>::infinity();
	const Case cases[] = {
		{ Variant(), false, "null" },
		{ Variant(true), false, "true" },
		{ Variant(5), false, "5" },
		{ Variant(5.0), false, "5.0" },
		{ Variant(0.1), false, "0.1" },
		{ Variant(0.1), true, "0.1" },
		{ Variant(1234.5678), false, "1234.5678" },
		{ Variant(1e20), false, "100000000000000000000.0" },
		{ Variant(1e20), true, "1e+20" },
		{ Variant(1e-33), false, "0.0" },
		{ Variant(-0.0), false, "0.0" },
		{ Variant(inf), false, "1e99999" },
		{ Variant(-inf), false, "-1e99999" },
		{ Variant("a\"b\n"), false, "\"a\\\"b\\n\"" },
		{ Variant(StringName("sn")), false, "\"sn\"" },
		{ Variant(PackedByteArray{ 1, 2 }), false, "\"[1, 2]\"" },
		{ Variant(PackedInt32Array{ 1, 2 }), false, "[1,2]" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.expected);
		EXPECT_EQ(utf8(JSON::stringify(c.value, "", true, c.full_precision)), c.expected);
	}
}

TEST_F(JSONTest, NanWritesNullAndWarnsOncePerProcess) {
	const double nan = std::nan("");
	ErrorCapture errors;
	EXPECT_EQ(utf8(JSON::stringify(Variant(nan))), "null");
	EXPECT_EQ(utf8(JSON::stringify(Variant(nan))), "null");
	// Another test may have written a NaN first; in no case is there a second warning.
	ASSERT_LE(errors.count(), 1u);
	if (errors.count() == 1) {
		EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
		EXPECT_EQ(errors.last().function, "_stringify");
		EXPECT_EQ(errors.last().error.rfind("`NaN` (\"Not a Number\") found in argument passed to JSON.stringify().", 0),
				0u);
	}
}

TEST_F(JSONTest, WritesContainers) {
	Dictionary value;
	value["b"] = Array{ Variant(1), Variant(2.5) };
	value["a"] = Variant();
	EXPECT_EQ(utf8(JSON::stringify(value)), "{\"a\":null,\"b\":[1,2.5]}");
	EXPECT_EQ(utf8(JSON::stringify(value, "\t")),
			"{\n\t\"a\": null,\n\t\"b\": [\n\t\t1,\n\t\t2.5\n\t]\n}");
	EXPECT_EQ(utf8(JSON::stringify(value, "", false)), "{\"b\":[1,2.5],\"a\":null}");

	Dictionary mixed_case;
	mixed_case["b"] = 1;
	mixed_case["a"] = 2;
	mixed_case["B"] = 3;
	EXPECT_EQ(utf8(JSON::stringify(mixed_case)), "{\"B\":3,\"a\":2,\"b\":1}");

	Dictionary int_keys;
	int_keys[10] = 1;
	int_keys[2] = 2;
	EXPECT_EQ(utf8(JSON::stringify(int_keys)), "{\"2\":2,\"10\":1}");

	EXPECT_EQ(utf8(JSON::stringify(Array())), "[]");
	EXPECT_EQ(utf8(JSON::stringify(Dictionary(), "  ")), "{}");

	// The same array twice side by side is no cycle.
	const Array shared{ Variant(1) };
	EXPECT_EQ(utf8(JSON::stringify(Array{ shared, shared })), "[[1],[1]]");
}

TEST_F(JSONTest, CircularContainersWritePlaceholders) {
	ErrorCapture errors;
	Array array{ Variant(1) };
	array.push_back(array);
	EXPECT_EQ(utf8(JSON::stringify(array)), "[1,\"[...]\"]");
	array.clear();
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Converting circular structure to JSON.");

	Dictionary object;
	object["self"] = object;
	EXPECT_EQ(utf8(JSON::stringify(object)), "{\"self\":\"{...}\"}");
	object.clear();
}

struct JsonWriteDepthRun {
	std::string text;
	int reports = 0;
	std::string error;
};

void *json_write_nested(void *p_data) {
	JsonWriteDepthRun *run = static_cast<JsonWriteDepthRun *>(p_data);
	Array outer;
	Array current = outer;
	for (int i = 0; i < 1026; i++) {
		Array inner;
		current.push_back(inner);
		current = inner;
	}
	ErrorCapture errors;
	run->text = utf8(JSON::stringify(outer));
	run->reports = int(errors.count());
	run->error = errors.empty() ? std::string() : errors.last().error;
	return nullptr;
}

TEST_F(JSONTest, WriterBailsOutBeyondTheNestingLimit) {
	JsonWriteDepthRun run;
	ASSERT_TRUE(run_with_test_stack(&json_write_nested, &run));
	EXPECT_EQ(run.text, std::string(1025, '[') + "..." + std::string(1025, ']'));
	EXPECT_EQ(run.reports, 1);
	EXPECT_EQ(run.error, "JSON structure is too deep. Bailing.");
}

TEST_F(JSONTest, ValueJsonTextWritesThroughTheWriter) {
	Dictionary value;
	value["b"] = 1.5;
	value["a"] = Array{ Variant(1), Variant("x") };
	EXPECT_EQ(utf8(Variant(value).to_json_text()), "{\"a\":[1,\"x\"],\"b\":1.5}");
}

TEST_F(JSONTest, ScriptInterface) {
	EXPECT_EQ(call_bound(nullptr, "JSON", "stringify", { Variant(Array{ Variant(1) }), Variant(" ") }),
			Variant("[\n 1\n]"));
	EXPECT_EQ(call_bound(nullptr, "JSON", "parse_string", { Variant("[2]") }), Variant(Array{ Variant(2.0) }));
	EXPECT_EQ(call_bound(json.ptr(), "JSON", "parse", { Variant("{") }), Variant(int64_t(ERR_PARSE_ERROR)));
	EXPECT_EQ(call_bound(json.ptr(), "JSON", "get_error_message", {}), Variant("Expected '}'"));
	EXPECT_EQ(call_bound(nullptr, "JSON", "from_native", { Variant(5) }), Variant("i:5"));
	EXPECT_EQ(call_bound(nullptr, "JSON", "to_native", { Variant("i:5") }), Variant(5));

	json->set("data", Variant(5));
	EXPECT_EQ(json->get("data"), Variant(5));
	PropertyInfo info;
	ASSERT_TRUE(ClassDB::get_property_info("JSON", "data", &info));
	EXPECT_EQ(info.type, Variant::NIL);
	EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_NIL_IS_VARIANT));
}

} // namespace
