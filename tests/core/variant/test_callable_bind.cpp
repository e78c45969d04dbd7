#include "core/variant/callable_bind.h"

#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class CallableBindTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }

	CallTarget *target = nullptr;
	void SetUp() override { target = memnew(CallTarget); }
	void TearDown() override { memdelete(target); }

	Callable record() const { return Callable(target, "record"); }
	Callable sum3() const { return Callable(target, "sum3"); }
	Array received() const {
		Array values;
		for (int64_t i = 0; i < target->received.size(); i++) {
			values.push_back(target->received[i]);
		}
		return values;
	}
};

TEST_F(CallableBindTest, BoundValuesFollowTheCallsArguments) {
	const Callable bound = record().bind(1, 2);
	EXPECT_EQ(bound.call(0), Variant(3));
	EXPECT_EQ(received(), (Array{ 0, 1, 2 }));
	EXPECT_EQ(bound.get_bound_arguments(), (Array{ 1, 2 }));
	EXPECT_EQ(bound.get_bound_arguments_count(), 2);
	EXPECT_EQ(bound.get_unbound_arguments_count(), 0);

	// A bind of a bind: the outer values come first.
	const Callable twice = record().bind(2).bind(1);
	twice.call(0);
	EXPECT_EQ(received(), (Array{ 0, 1, 2 }));
	EXPECT_EQ(twice.get_bound_arguments(), (Array{ 1, 2 }));
	EXPECT_EQ(twice.get_bound_arguments_count(), 2);
}

TEST_F(CallableBindTest, UnbindDropsTrailingArgumentsAndRefusesTooFew) {
	const Callable unbound = record().unbind(2);
	const Variant a = "a", b = "b", c = "c";
	const Variant *args[] = { &a, &b, &c };
	Variant result;
	Callable::CallError error;
	unbound.callp(args, 3, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(received(), (Array{ "a" }));

	target->calls = 0;
	result = "untouched";
	error.argument = 7;
	unbound.callp(args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_EQ(error.argument, 7);
	EXPECT_EQ(result, Variant("untouched"));
	EXPECT_EQ(target->calls, 0);
	EXPECT_EQ(unbound.get_unbound_arguments_count(), 2);
}

TEST_F(CallableBindTest, UnbindOfLessThanOneReportsAndKeepsTheCallable) {
	ErrorCapture errors;
	for (int count : { 0, -3 }) {
		const Callable same = record().unbind(count);
		EXPECT_TRUE(same.is_standard());
		EXPECT_EQ(same, record());
		EXPECT_EQ(errors.last().message, "Amount of unbind() arguments must be 1 or greater.");
		EXPECT_EQ(errors.last().function, "unbind");
	}
	EXPECT_EQ(errors.count(), 2u);
}

TEST_F(CallableBindTest, NestedUnbindsWhoseCountsNoLongerFitAreRefused) {
	ErrorCapture errors;
	bool valid = false;
	const Callable once = sum3().unbind(1 << 30);
	const Callable at_limit = once.unbind(INT32_MAX - 3 - (1 << 30));
	EXPECT_EQ(at_limit.get_unbound_arguments_count(), INT32_MAX - 3);
	EXPECT_EQ(at_limit.get_argument_count(&valid), INT32_MAX);
	EXPECT_TRUE(errors.empty());

	// Past the limit, either sum would wrap: the unbound count here, the argument count after.
	for (const Callable &too_many : { once.unbind(1 << 30), at_limit.unbind(1) }) {
		EXPECT_TRUE(too_many.is_null());
		EXPECT_EQ(too_many.get_unbound_arguments_count(), 0);
	}
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().message, "Too many unbound arguments: the count no longer fits in 32 bits.");
	EXPECT_EQ(errors.last().function, "unbind");
}

TEST_F(CallableBindTest, ArgumentCountsLookThroughBindsAndUnbinds) {
	bool valid = false;
	EXPECT_EQ(sum3().bind(1).get_argument_count(&valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(sum3().unbind(1).get_argument_count(&valid), 4);
	EXPECT_TRUE(valid);
	// More values than the target takes make the count negative.
	EXPECT_EQ(sum3().bind(1, 2, 3, 4).get_argument_count(&valid), -1);

	const Callable invalid = Callable(target, "no_such_method").bind(1);
	EXPECT_EQ(invalid.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(Callable(target, "no_such_method").unbind(1).get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
}

TEST_F(CallableBindTest, BindThenUnbindAndUnbindThenBindCountWhatTheTargetReceives) {
	const Callable bind_then_unbind = record().bind(1, 2).unbind(1);
	EXPECT_EQ(bind_then_unbind.get_bound_arguments(), (Array{ 1, 2 }));
	EXPECT_EQ(bind_then_unbind.get_bound_arguments_count(), 2);
	EXPECT_EQ(bind_then_unbind.get_unbound_arguments_count(), 1);
	bind_then_unbind.call("x", "dropped");
	EXPECT_EQ(received(), (Array{ "x", 1, 2 }));

	const Callable unbind_then_bind = record().unbind(1).bind(1, 2);
	EXPECT_EQ(unbind_then_bind.get_bound_arguments(), (Array{ 1 }));
	EXPECT_EQ(unbind_then_bind.get_bound_arguments_count(), 1);
	EXPECT_EQ(unbind_then_bind.get_unbound_arguments_count(), 0);
	unbind_then_bind.call("x");
	EXPECT_EQ(received(), (Array{ "x", 1 }));

	// An unbind that takes more than is bound outside it leaves unbinds over.
	const Callable more_unbound = record().unbind(3).bind(1);
	EXPECT_EQ(more_unbound.get_unbound_arguments_count(), 2);
	EXPECT_EQ(more_unbound.get_bound_arguments_count(), 0);
	EXPECT_TRUE(more_unbound.get_bound_arguments().is_empty());
}

TEST_F(CallableBindTest, BindsCompareByTargetAndNumberOfValuesOnly) {
	const Callable one = record().bind(1);
	const Callable two = record().bind(2);
	EXPECT_EQ(one, two);
	EXPECT_EQ(one.hash(), two.hash());
	EXPECT_EQ(one.hash(), record().hash());
	EXPECT_FALSE(one < two);
	EXPECT_FALSE(two < one);

	const Callable longer = record().bind(1, 2);
	EXPECT_NE(one, longer);
	EXPECT_TRUE(one < longer);
	EXPECT_FALSE(longer < one);

	const Callable other_target = sum3().bind(1);
	EXPECT_NE(one, other_target);
	EXPECT_NE(one < other_target, other_target < one);
	EXPECT_EQ(one < other_target, record() < sum3());

	// A bind and its target are of different kinds.
	EXPECT_NE(one, record());
}

TEST_F(CallableBindTest, UnbindsCompareByTargetAndCount) {
	EXPECT_EQ(record().unbind(1), record().unbind(1));
	EXPECT_NE(record().unbind(1), record().unbind(2));
	EXPECT_TRUE(record().unbind(1) < record().unbind(2));
	EXPECT_FALSE(record().unbind(2) < record().unbind(1));
	EXPECT_EQ(record().unbind(2).hash(), record().hash());
	EXPECT_NE(record().unbind(1), record().bind(1));
}

TEST_F(CallableBindTest, QueriesAndTextLookThroughToTheTarget) {
	const Callable chained = sum3().bind(1).unbind(2).bind(3);
	EXPECT_EQ(String(chained), String("CallTarget::sum3"));
	EXPECT_EQ(chained.get_method(), StringName("sum3"));
	EXPECT_EQ(chained.get_object(), target);
	EXPECT_EQ(chained.get_object_id(), target->get_instance_id());
	EXPECT_TRUE(chained.is_valid());
	ASSERT_NE(chained.get_base_comparator(), nullptr);
	EXPECT_EQ(*chained.get_base_comparator(), sum3());
}

TEST_F(CallableBindTest, BindAlwaysWrapsButAnEmptyBindvReturnsTheCallable) {
	const Callable empty_bind = record().bindp(nullptr, 0);
	EXPECT_TRUE(empty_bind.is_custom());
	EXPECT_EQ(empty_bind.call(5), Variant(1));

	const Callable unchanged = record().bindv(Array());
	EXPECT_TRUE(unchanged.is_standard());
	EXPECT_EQ(unchanged, record());

	record().bindv(Array{ 7, 8 }).call(6);
	EXPECT_EQ(received(), (Array{ 6, 7, 8 }));
}

TEST_F(CallableBindTest, ABindOfAnInvalidTargetIsNotCalled) {
	const Callable bound = Callable(ObjectID(), StringName("record")).bind(1);
	EXPECT_FALSE(bound.is_valid());
	Variant result = 3;
	Callable::CallError error;
	bound.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableBindTest, ManyBoundValuesAndArgumentsArriveInOrder) {
	Array values;
	for (int i = 0; i < 40; i++) {
		values.push_back(i);
	}
	const Callable bound = record().bindv(values);
	Array arguments;
	for (int i = 0; i < 30; i++) {
		arguments.push_back(-i);
	}
	EXPECT_EQ(bound.callv(arguments), Variant(70));
	ASSERT_EQ(target->received.size(), 70);
	EXPECT_EQ(target->received[29], Variant(-29));
	EXPECT_EQ(target->received[30], Variant(0));
	EXPECT_EQ(target->received[69], Variant(39));
}

TEST_F(CallableBindTest, RemoteCallsThroughBindsAndUnbinds) {
	target->rpc_result = OK;
	Callable::CallError error;
	const Variant a = "a", b = "b";
	const Variant *args[] = { &a, &b };
	EXPECT_EQ(record().bind(1).rpcp(4, args, 1, error), OK);
	EXPECT_EQ(received(), (Array{ 4, StringName("record"), "a", 1 }));

	EXPECT_EQ(record().unbind(1).rpcp(4, args, 2, error), OK);
	EXPECT_EQ(received(), (Array{ 4, StringName("record"), "a" }));

	target->calls = 0;
	EXPECT_EQ(record().unbind(3).rpcp(4, args, 2, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 3);
	EXPECT_EQ(target->calls, 0);
}

} // namespace
