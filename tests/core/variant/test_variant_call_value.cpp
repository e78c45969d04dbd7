#include "core/variant/variant.h"

#include "core/variant/array.h"

#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/callable_test_objects.h"

#include <gtest/gtest.h>

namespace {

class VariantCallValueTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }
};

TEST_F(VariantCallValueTest, BuiltInMethodsAreFoundByTheValuesType) {
	Variant text = "hello";
	Variant result;
	Callable::CallError error;
	error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
	text.callp("length", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result, Variant(5));

	result = "kept";
	text.callp("no_such_method", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(result, Variant("kept"));
	EXPECT_EQ(Variant::describe_call_error("no_such_method", nullptr, 0, error),
			String("'no_such_method': Method not found"));

	// Another type has its own table.
	Variant(1).callp("length", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
}

TEST_F(VariantCallValueTest, ConstCallsAdmitOnlyConstMethods) {
	const Variant array = Array{ 1, 2 };
	const Variant item = 3;
	const Variant *args[] = { &item };
	Variant result = "kept";
	Callable::CallError error;
	array.callp_const("push_back", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST);
	EXPECT_EQ(result, Variant("kept"));
	EXPECT_EQ(Array(array).size(), 2);

	array.callp_const("size", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result, Variant(2));
}

TEST_F(VariantCallValueTest, StaticCallsNeedAStaticMethod) {
	const Variant number = 2.5;
	const Variant *args[] = { &number };
	Variant result;
	Callable::CallError error;
	Variant::call_static(Variant::STRING, "num", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result, Variant("2.5"));

	result = "kept";
	Variant::call_static(Variant::STRING, "length", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	Variant::call_static(Variant::STRING, "no_such_method", nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(result, Variant("kept"));
}

TEST_F(VariantCallValueTest, ObjectValuesCallTheObjectAndNullOrFreedOnesNothing) {
	CallTarget *target = memnew(CallTarget);
	Variant held = target;
	const Variant argument = 1;
	const Variant *args[] = { &argument };
	Variant result;
	Callable::CallError error;
	held.callp("record", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result, Variant(1));
	held.callp("sum3", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);

	memdelete(target);
	result = "kept";
	held.callp("record", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	EXPECT_EQ(result, Variant("kept"));
	held.callp_const("record", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);

	Variant null_object = static_cast<Object *>(nullptr);
	null_object.callp("record", args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
}

} // namespace
