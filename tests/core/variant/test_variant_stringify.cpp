#include "core/variant/variant_stringify.h"

#include "core/math/color.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3i.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/variant/test_variant_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string text(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

std::string text(const String &p_value) {
	return p_value.to_utf8_bytes().get_data();
}

int64_t count_of(const std::string &p_text, const std::string &p_piece) {
	int64_t count = 0;
	for (size_t at = p_text.find(p_piece); at != std::string::npos; at = p_text.find(p_piece, at + 1)) {
		count++;
	}
	return count;
}

class VariantStringifyTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(VariantStringifyTest, ScalarTexts) {
	struct Case {
		Variant value;
		const char *expected;
	};
	const Case cases[] = {
		{ Variant(), "<null>" },
		{ Variant(false), "false" },
		{ Variant(true), "true" },
		{ Variant(-42), "-42" },
		{ Variant(INT64_MIN), "-9223372036854775808" },
		{ Variant(3.0), "3.0" },
		{ Variant(0.5), "0.5" },
		{ Variant(2.5e-7), "0.00000025" },
		{ Variant(NAN), "nan" },
		{ Variant(-INFINITY), "-inf" },
		{ Variant("plain \"text\""), "plain \"text\"" },
		{ Variant(StringName()), "" },
		{ Variant(StringName("name")), "name" },
		{ Variant(NodePath("a/b:c")), "a/b:c" },
		{ Variant(RID::from_uint64(7)), "RID(7)" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(c.value), c.expected);
		EXPECT_EQ(text(c.value.stringify(0)), c.expected);
	}
}

TEST_F(VariantStringifyTest, MathValuesAndHandlesUseTheirOwnText) {
	const Vector2 vector(1.5f, -2);
	EXPECT_EQ(String(Variant(vector)), String(vector));
	EXPECT_EQ(String(Variant(Vector3i(1, 2, 3))), String(Vector3i(1, 2, 3)));
	EXPECT_EQ(String(Variant(Transform3D())), String(Transform3D()));
	EXPECT_EQ(String(Variant(Color(1, 0, 0))), String(Color(1, 0, 0)));
	EXPECT_EQ(String(Variant(Callable())), String(Callable()));
	EXPECT_EQ(String(Variant(Signal())), String(Signal()));
}

TEST_F(VariantStringifyTest, StringValueSharesItsBuffer) {
	const String original = "shared text";
	const Variant value(original);
	const String converted = value;
	EXPECT_EQ(converted.ptr(), original.ptr());
}

TEST_F(VariantStringifyTest, NumbersOutsideTheTypesPrintAnEmptyName) {
	Variant value;
	VariantTestAccess::set_raw_type(value, 57);
	const std::string printed = text(value);
	VariantTestAccess::set_raw_type(value, Variant::NIL);
	EXPECT_EQ(printed, "<>");
}

TEST_F(VariantStringifyTest, ObjectTexts) {
	EXPECT_EQ(text(Variant(static_cast<const Object *>(nullptr))), "<Object#null>");

	Object *object = memnew(Object);
	const Variant held(object);
	EXPECT_EQ(String(held), object->to_string());
	memdelete(object);
	EXPECT_EQ(text(held), "<Freed Object>");

	RefCounted *counted = memnew(RefCounted);
	const Variant counted_value(counted);
	EXPECT_EQ(String(counted_value), counted->to_string());
}

TEST_F(VariantStringifyTest, ElementsQuoteTextLikeValues) {
	const Array array{ Variant("1"), Variant(1), Variant(StringName("x")), Variant(NodePath("x")) };
	EXPECT_EQ(text(array), "[\"1\", 1, &\"x\", ^\"x\"]");
	EXPECT_EQ(text(Array{ Variant("line\nand \"quote\"") }), "[\"line\\nand \\\"quote\\\"\"]");
	EXPECT_EQ(text(Array()), "[]");
	EXPECT_EQ(text(Array{ Variant(), Variant(Array{ Variant(2.0) }) }), "[<null>, [2.0]]");

	EXPECT_EQ(text(stringify_element(Variant("a"), 0)), "\"a\"");
	EXPECT_EQ(text(stringify_element(Variant(StringName("a")), 0)), "&\"a\"");
	EXPECT_EQ(text(stringify_element(Variant(7), 0)), "7");
	EXPECT_EQ(text(stringify_array(array, 1)), text(array));
}

TEST_F(VariantStringifyTest, DictionariesPrintPairsInInsertionOrder) {
	EXPECT_EQ(text(Dictionary()), "{  }");

	Dictionary entries;
	entries.set(Variant("a"), 1);
	entries.set(Variant(2), Variant(StringName("b")));
	entries.set(Variant("c"), Array{ Variant(3) });
	EXPECT_EQ(text(entries), "{ \"a\": 1, 2: &\"b\", \"c\": [3] }");
}

TEST_F(VariantStringifyTest, PackedArraysPrintTheirElementsAsValues) {
	EXPECT_EQ(text(PackedInt32Array()), "[]");

	PackedByteArray bytes;
	bytes.push_back(0);
	bytes.push_back(255);
	EXPECT_EQ(text(bytes), "[0, 255]");

	PackedStringArray texts;
	texts.push_back("a\"b");
	EXPECT_EQ(text(texts), "[\"a\\\"b\"]");

	// The element is widened to double precision before it is printed.
	PackedFloat32Array floats;
	floats.push_back(0.1f);
	EXPECT_EQ(String(Variant(floats)), "[" + String::real_to_text(double(0.1f), true) + "]");
	EXPECT_EQ(stringify_packed_array(floats, 0), String(Variant(floats)));

	PackedVector2Array vectors;
	vectors.push_back(Vector2(1, 2));
	EXPECT_EQ(String(Variant(vectors)), "[" + String(Vector2(1, 2)) + "]");
}

TEST_F(VariantStringifyTest, ConstructorText) {
	EXPECT_EQ(text(Variant(Vector2(1, 2)).to_constructor_text()), "Vector2(1, 2)");
	EXPECT_EQ(text(Variant("a").to_constructor_text()), "\"a\"");
}

TEST_F(VariantStringifyTest, JsonText) {
	EXPECT_EQ(text(Variant(Array{ Variant(1), Variant("a"), Variant() }).to_json_text()), "[1,\"a\",null]");
}

TEST_F(VariantStringifyTest, ArrayHoldingItselfStopsAfter101Levels) {
	ErrorCapture errors;
	Array array;
	array.push_back(array);
	const std::string printed = text(array);
	array.clear(); // Breaks the cycle so that the array is freed.

	EXPECT_EQ(count_of(printed, "["), 102);
	EXPECT_EQ(printed.substr(0, 101), std::string(101, '['));
	EXPECT_EQ(printed.substr(101, 5), "[...]");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "stringify");
	EXPECT_EQ(errors.last().error, "Condition \"recursion_count > 100\" is true. Returning: \"[...]\"");
	EXPECT_EQ(errors.last().message, "Maximum array recursion reached!");
}

TEST_F(VariantStringifyTest, DictionaryHoldingItselfStopsAfter101Levels) {
	ErrorCapture errors;
	Dictionary dictionary;
	dictionary.set(1, dictionary);
	const std::string printed = text(dictionary);
	dictionary.clear();

	EXPECT_EQ(count_of(printed, "{ 1: "), 101);
	EXPECT_EQ(count_of(printed, "{ ... }"), 1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "stringify");
	EXPECT_EQ(errors.last().error, "Condition \"recursion_count > 100\" is true. Returning: \"{ ... }\"");
	EXPECT_EQ(errors.last().message, "Maximum dictionary recursion reached!");
}

// Each level doubles the paths to the bottom; printing still ends, with a bounded number of reports.
TEST_F(VariantStringifyTest, ArrayHoldingItselfTwiceStillEnds) {
	ErrorCapture errors;
	Array array;
	array.push_back(array);
	array.push_back(array);
	const std::string printed = text(array);
	array.clear();

	EXPECT_EQ(printed.substr(0, 101), std::string(101, '['));
	EXPECT_TRUE(errors.has_error("Condition \"recursion_count > 100\" is true. Returning: \"[...]\"", "stringify"));
	EXPECT_LT(errors.count(), 5000u);
	int64_t limit_reports = 0;
	for (const CapturedError &report : errors.reports()) {
		limit_reports += report.error == "Condition \"work >= WORK_LIMIT\" is true." ? 1 : 0;
	}
	EXPECT_EQ(limit_reports, 1);
}

// Shared sub-arrays without any cycle: 2^40 paths, no depth report, and the call still ends.
TEST_F(VariantStringifyTest, DeeplySharedArraysStillEnd) {
	ErrorCapture errors;
	Array level;
	for (int i = 0; i < 40; i++) {
		level = Array{ Variant(level), Variant(level) };
	}
	const String printed = Variant(level);
	EXPECT_FALSE(printed.is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "stringify");
	EXPECT_EQ(errors.last().error, "Condition \"work >= WORK_LIMIT\" is true.");
}

TEST_F(VariantStringifyTest, LargeFlatArrayPrintsInFull) {
	ErrorCapture errors;
	Array array;
	array.resize(200000);
	array.fill(0);
	const std::string printed = text(array);
	EXPECT_EQ(count_of(printed, ", "), 199999);
	EXPECT_TRUE(errors.empty());
}

} // namespace
