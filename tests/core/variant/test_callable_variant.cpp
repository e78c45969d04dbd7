#include "core/variant/variant_callable.h"

#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class VariantCallableTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }
};

TEST_F(VariantCallableTest, CallsTheBuiltInMethodOfTheValue) {
	const Callable length = Callable::create(Variant("four"), "length");
	EXPECT_TRUE(length.is_custom());
	EXPECT_TRUE(length.is_valid());
	EXPECT_EQ(length.get_object_id(), ObjectID());
	EXPECT_EQ(length.get_object(), nullptr);
	EXPECT_EQ(length.get_method(), StringName("length"));
	EXPECT_EQ(String(length), String("String::length"));
	bool valid = false;
	EXPECT_EQ(length.get_argument_count(&valid), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(length.call(), Variant(4));

	const Callable substr = Callable::create(Variant("abcdef"), "substr");
	EXPECT_EQ(substr.get_argument_count(&valid), 2);
	EXPECT_EQ(substr.call(2), Variant("cdef"));
	EXPECT_EQ(substr.call(1, 2), Variant("bc"));
}

TEST_F(VariantCallableTest, AMissingMethodGivesAnInvalidCallableThatKeepsItsText) {
	ErrorCapture errors;
	const Callable missing = Callable::create(Variant("text"), "no_such_method");
	EXPECT_TRUE(errors.has_error("Parameter \"method\" is null.", "get_builtin_method_hash"));
	EXPECT_TRUE(missing.is_custom());
	EXPECT_FALSE(missing.is_valid());
	EXPECT_EQ(String(missing), String("String::no_such_method"));
	bool valid = true;
	EXPECT_EQ(missing.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);

	Variant result = 1;
	Callable::CallError error;
	missing.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(VariantCallableTest, EachCallRunsOnACopySoOnlySharedContentsChange) {
	Array array{ 1 };
	const Callable push = Callable::create(Variant(array), "push_back");
	push.call(2);
	push.call(3);
	EXPECT_EQ(array, (Array{ 1, 2, 3 }));
	EXPECT_EQ(Callable::create(Variant(array), "size").call(), Variant(3));
}

TEST_F(VariantCallableTest, EqualValuesAndMethodsMakeEqualCallables) {
	const Callable a = Callable::create(Variant("same"), "length");
	const Callable b = Callable::create(Variant("same"), "length");
	EXPECT_EQ(a, b);
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_FALSE(a < b);
	EXPECT_FALSE(b < a);

	const Callable other_value = Callable::create(Variant("different"), "length");
	const Callable other_method = Callable::create(Variant("same"), "substr");
	EXPECT_NE(a, other_value);
	EXPECT_NE(a, other_method);
	EXPECT_NE(a < other_value, other_value < a);
}

TEST_F(VariantCallableTest, ValuesThatOnlyShareAHashStayApart) {
	// A String and a StringName of one text hash alike, and a method neither type has mixes in the
	// same 0, so the two callables collide.
	ErrorCapture errors;
	const Callable text = Callable::create(Variant("abc"), "absent");
	const Callable name = Callable::create(Variant(StringName("abc")), "absent");
	ASSERT_EQ(text.hash(), name.hash());
	EXPECT_NE(text, name);
	EXPECT_NE(text < name, name < text);
	// Order stays consistent with the comparison against a third, equal callable.
	const Callable text_again = Callable::create(Variant("abc"), "absent");
	EXPECT_EQ(text, text_again);
	EXPECT_EQ(text < name, text_again < name);
}

} // namespace
