#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/operator_forms.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

// "%" with a text on the left.

class VariantStringFormatTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_string_names_configured();
		ensure_operators_registered();
	}
};

namespace {

String formatted(const Variant &p_format, const Variant &p_values, bool &r_valid) {
	const Variant result = evaluate_operator(Variant::OP_MODULE, p_format, p_values, &r_valid);
	EXPECT_EQ(result.get_type(), Variant::STRING);
	return result;
}

} // namespace

TEST_F(VariantStringFormatTest, ArrayGivesTheValuesAndOthersAreOneValue) {
	bool valid = false;
	EXPECT_EQ(formatted(String("%s and %s"), Array{ String("a"), String("b") }, valid), String("a and b"));
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(String("[%s]"), String("x"), valid), String("[x]"));
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(String("%d%%"), int64_t(50), valid), String("50%"));
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(String(""), Array(), valid), String());
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(StringName("%s"), StringName("name"), valid), String("name"));
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(StringName(), Array(), valid), String());
	EXPECT_TRUE(valid);
	// A dictionary, an inner array and a packed array are each one value.
	formatted(String("%s"), Dictionary{ { String("a"), int64_t(1) } }, valid);
	EXPECT_TRUE(valid);
	formatted(String("%s"), Array{ Array{ int64_t(1), int64_t(2) } }, valid);
	EXPECT_TRUE(valid);
	formatted(String("%s"), PackedInt32Array({ 1, 2, 3 }), valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(formatted(String("%v"), PackedInt32Array({ 1, 2 }), valid),
			String("%v requires a vector type (Vector2/3/4/2i/3i/4i)"));
	EXPECT_FALSE(valid);
}

// "%s" writes each value's text form.
TEST_F(VariantStringFormatTest, TextOfEachValue) {
	bool valid = false;
	EXPECT_EQ(formatted(String("%s"), Array{ Array{ int64_t(1), int64_t(2) } }, valid), String("[1, 2]"));
	EXPECT_EQ(formatted(String("%s"), Dictionary{ { String("a"), int64_t(1) } }, valid), String("{ \"a\": 1 }"));
	EXPECT_EQ(formatted(String("%s"), PackedInt32Array({ 1, 2, 3 }), valid), String("[1, 2, 3]"));
	EXPECT_EQ(formatted(String("%s|%s|%s"), Array{ Vector2(1.5f, 2), true, StringName("n") }, valid),
			String("(1.5, 2.0)|true|n"));
	EXPECT_TRUE(valid);
}

TEST_F(VariantStringFormatTest, FailuresInTheCheckedForm) {
	bool valid = true;
	EXPECT_EQ(formatted(String("%s"), Array{ String("a"), String("b") }, valid),
			String("not all arguments converted during string formatting"));
	EXPECT_FALSE(valid);
	EXPECT_EQ(formatted(String(""), int64_t(5), valid), String("not all arguments converted during string formatting"));
	EXPECT_FALSE(valid);
	EXPECT_EQ(formatted(String(""), Variant(), valid), String("not all arguments converted during string formatting"));
	EXPECT_FALSE(valid);
	EXPECT_EQ(formatted(String("%s %s"), String("a"), valid), String("not enough arguments for format string"));
	EXPECT_FALSE(valid);
}

TEST_F(VariantStringFormatTest, ValidatedFormKeepsTheFormatAndReports) {
	ErrorCapture errors;
	const Variant left = String("%s %s");
	Variant result = String("old");
	validated_operator_into(Variant::OP_MODULE, left, String("a"), result);
	EXPECT_EQ(String(result), String("%s %s"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "validated_evaluate");
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "String formatting error: not enough arguments for format string.");

	errors.clear();
	validated_operator_into(Variant::OP_MODULE, StringName("<%s>"), String("a"), result);
	EXPECT_EQ(String(result), String("<a>"));
	EXPECT_TRUE(errors.empty());
}

TEST_F(VariantStringFormatTest, PointerFormStoresTheFailureSilently) {
	ErrorCapture errors;
	EXPECT_EQ(String(pointer_operator(Variant::OP_MODULE, String("%s %s"), String("a"))),
			String("not enough arguments for format string"));
	EXPECT_EQ(String(pointer_operator(Variant::OP_MODULE, String("%d|%d"), Array{ int64_t(1), int64_t(2) })),
			String("1|2"));
	EXPECT_TRUE(errors.empty());

	// Null object storage is the null object.
	String result;
	const String format("%s");
	const Variant::PtrOperatorEvaluator evaluator =
			Variant::get_ptr_operator_evaluator(Variant::OP_MODULE, Variant::STRING, Variant::OBJECT);
	ASSERT_NE(evaluator, nullptr);
	evaluator(&format, nullptr, &result);
	EXPECT_EQ(result, String(Variant(static_cast<Object *>(nullptr))));
}

// A freed object on the right is an Object value without an object.
TEST_F(VariantStringFormatTest, FreedObjectIsAnObjectWithoutObject) {
	Object *object = memnew(Object);
	const Variant held = object;
	memdelete(object);
	const String expected = Variant(static_cast<Object *>(nullptr));
	bool valid = false;
	EXPECT_EQ(formatted(String("%s"), held, valid), expected);
	EXPECT_TRUE(valid);
	Variant result = String();
	validated_operator_into(Variant::OP_MODULE, String("%s"), held, result);
	EXPECT_EQ(String(result), expected);
}

TEST_F(VariantStringFormatTest, EveryRightTypeIsRegisteredForBothLeftTypes) {
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_MODULE, Variant::STRING, Variant::Type(type)),
				Variant::STRING);
		EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_MODULE, Variant::STRING_NAME, Variant::Type(type)),
				Variant::STRING);
	}
}
