#include "core/variant/callable.h"

#include "core/object/message_queue.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] testing::Environment *const callable_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "CallTarget" }));

// A custom of its own kind that keeps the base class's defaults.
class DefaultsCustom : public CallableCustom {
	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

public:
	ObjectID target;

	uint32_t hash() const override { return 7; }
	String get_as_text() const override { return "defaults"; }
	CompareEqualFunc get_equal_comparator() const override { return &equal; }
	CompareLessFunc get_less_comparator() const override { return &less; }
	ObjectID get_object() const override { return target; }
	void call(const Variant **, int, Variant &r_return_value, Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
		r_return_value = "called";
	}
};

class CallableTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }
};

Callable::CallError preset_error() {
	Callable::CallError error;
	error.error = Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
	error.argument = 9;
	error.expected = 9;
	return error;
}

void expect_instance_is_null(const Callable::CallError &p_error) {
	EXPECT_EQ(p_error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
	EXPECT_EQ(p_error.argument, 0);
	EXPECT_EQ(p_error.expected, 0);
}

TEST_F(CallableTest, TheNullCallableIsInvalidAndCallsNothing) {
	const Callable callable;
	EXPECT_TRUE(callable.is_null());
	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(String(callable), String("null::null"));
	EXPECT_EQ(callable.get_object(), nullptr);
	EXPECT_EQ(callable.get_object_id(), ObjectID());
	EXPECT_TRUE(callable.get_method().is_empty());
	bool valid = true;
	EXPECT_EQ(callable.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);

	Variant result = 5;
	Callable::CallError error = preset_error();
	callable.callp(nullptr, 0, result, error);
	expect_instance_is_null(error);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(callable.hash(), Callable().hash());
	EXPECT_EQ(callable, Callable());
}

TEST_F(CallableTest, ConstructorsRefuseEmptyNamesAndNullObjects) {
	ErrorCapture errors;
	CallTarget *target = memnew(CallTarget);
	EXPECT_TRUE(Callable(target, StringName()).is_null());
	EXPECT_EQ(errors.last().message, "Method argument to Callable constructor must be a non-empty string.");
	EXPECT_TRUE(Callable(ObjectID(uint64_t(5)), StringName()).is_null());
	EXPECT_EQ(errors.last().message, "Method argument to Callable constructor must be a non-empty string.");
	EXPECT_TRUE(Callable(static_cast<Object *>(nullptr), "m").is_null());
	EXPECT_EQ(errors.last().message, "Object argument to Callable constructor must be non-null.");
	EXPECT_TRUE(Callable::create(Variant(1), StringName()).is_null());
	EXPECT_EQ(errors.last().message, "Method argument to Callable::create method must be a non-empty string.");
	EXPECT_EQ(errors.count(), 4u);
	memdelete(target);
}

TEST_F(CallableTest, CreateOnNilGivesAStandardCallableWithoutObject) {
	const Callable callable = Callable::create(Variant(), "m");
	EXPECT_TRUE(callable.is_standard());
	EXPECT_EQ(callable.get_object_id(), ObjectID());
	EXPECT_EQ(callable.get_method(), StringName("m"));
	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(String(callable), String("null::m"));
	Variant result = 1;
	Callable::CallError error = preset_error();
	callable.callp(nullptr, 0, result, error);
	expect_instance_is_null(error);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableTest, CreateOnAnObjectNamesItByIdAndOnOtherValuesWrapsTheValue) {
	CallTarget *target = memnew(CallTarget);
	const Callable on_object = Callable::create(Variant(target), "record");
	EXPECT_TRUE(on_object.is_standard());
	EXPECT_EQ(on_object, Callable(target, "record"));
	EXPECT_EQ(on_object.get_object(), target);

	const Callable on_value = Callable::create(Variant("text"), "length");
	EXPECT_TRUE(on_value.is_custom());
	EXPECT_EQ(on_value.get_method(), StringName("length"));
	memdelete(target);
}

TEST_F(CallableTest, AStandardCallableCallsItsLiveObjectAndNothingOnceItIsFreed) {
	CallTarget *target = memnew(CallTarget);
	const Callable callable(target, "record");
	EXPECT_EQ(String(callable), String("CallTarget::record"));

	const Variant first = 1;
	const Variant second = "two";
	const Variant *args[] = { &first, &second };
	Variant result;
	Callable::CallError error = preset_error();
	callable.callp(args, 2, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(result, Variant(2));
	ASSERT_EQ(target->received.size(), 2);
	EXPECT_EQ(target->received[1], Variant("two"));

	// The typed form and callv reach the same place.
	EXPECT_EQ(callable.call(1, 2, 3), Variant(3));
	EXPECT_EQ(callable.callv(Array{ 4, 5 }), Variant(2));
	EXPECT_EQ(target->received[0], Variant(4));
	EXPECT_EQ(callable.callv(Array()), Variant(0));

	memdelete(target);
	EXPECT_EQ(callable.get_object(), nullptr);
	EXPECT_NE(callable.get_object_id(), ObjectID());
	EXPECT_FALSE(callable.is_valid());
	EXPECT_EQ(String(callable), String("null::record"));
	result = 8;
	callable.callp(args, 2, result, error);
	expect_instance_is_null(error);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableTest, TheTextNamesTheScriptFileOfTheObject) {
	CallTarget *target = memnew(CallTarget);
	FileScript::attach(target, "res://scripts/target.ovs");
	EXPECT_EQ(String(Callable(target, "record")), String("CallTarget(target.ovs)::record"));
	memdelete(target);
}

TEST_F(CallableTest, DeferredCallsRunWhenTheQueueIsFlushed) {
	CallTarget *target = memnew(CallTarget);
	CallQueue queue;
	MessageQueue::set_thread_queue_override(&queue);
	const Variant argument = "later";
	const Variant *args[] = { &argument };
	Callable(target, "record").call_deferred(args, 1);
	EXPECT_EQ(target->calls, 0);
	queue.flush();
	MessageQueue::set_thread_queue_override(nullptr);
	EXPECT_EQ(target->calls, 1);
	ASSERT_EQ(target->received.size(), 1);
	EXPECT_EQ(target->received[0], Variant("later"));
	memdelete(target);
}

TEST_F(CallableTest, ValidityAndArgumentCountComeFromTheObjectsMethods) {
	CallTarget *target = memnew(CallTarget);
	const Callable bound(target, "sum3");
	EXPECT_TRUE(bound.is_valid());
	bool valid = false;
	EXPECT_EQ(bound.get_argument_count(&valid), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(bound.call(1, 2, 3), Variant(123));

	const Callable unknown(target, "no_such_method");
	EXPECT_FALSE(unknown.is_valid());
	valid = true;
	EXPECT_EQ(unknown.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	Variant result;
	Callable::CallError error;
	unknown.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	memdelete(target);
}

TEST_F(CallableTest, LongArgumentListsPassThroughCallvIntact) {
	CallTarget *target = memnew(CallTarget);
	Array arguments;
	for (int i = 0; i < 100; i++) {
		arguments.push_back(i);
	}
	EXPECT_EQ(Callable(target, "record").callv(arguments), Variant(100));
	ASSERT_EQ(target->received.size(), 100);
	EXPECT_EQ(target->received[99], Variant(99));
	memdelete(target);
}

TEST_F(CallableTest, RpcCallsRpcIdWithThePeerAndTheMethodFirst) {
	CallTarget *target = memnew(CallTarget);
	target->rpc_result = ERR_BUSY;
	const Variant argument = "payload";
	const Variant *args[] = { &argument };
	Callable::CallError error = preset_error();
	EXPECT_EQ(Callable(target, "ping").rpcp(3, args, 1, error), ERR_BUSY);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(target->last_method, StringName("rpc_id"));
	ASSERT_EQ(target->received.size(), 3);
	EXPECT_EQ(target->received[0], Variant(3));
	EXPECT_EQ(target->received[1].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(target->received[1], Variant(StringName("ping")));
	EXPECT_EQ(target->received[2], Variant("payload"));
	memdelete(target);
}

TEST_F(CallableTest, RpcOnATargetWithoutRpcIdFailsWithTheTargetsCallError) {
	PlainTarget *target = memnew(PlainTarget);
	Callable::CallError error;
	EXPECT_EQ(Callable(target, "ping").rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	memdelete(target);

	error = preset_error();
	EXPECT_EQ(Callable().rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
	expect_instance_is_null(error);

	// Customs do not support remote calls unless their kind does.
	error = preset_error();
	EXPECT_EQ(Callable::create(Variant("x"), "length").rpcp(1, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);
}

TEST_F(CallableTest, EqualityHashAndOrderOfStandardCallables) {
	CallTarget *first = memnew(CallTarget);
	CallTarget *second = memnew(CallTarget);
	const Callable a(first, "record");
	const Callable a_again(first->get_instance_id(), StringName("record"));
	const Callable b(first, "sum3");
	const Callable c(second, "record");
	EXPECT_EQ(a, a_again);
	EXPECT_EQ(a.hash(), a_again.hash());
	EXPECT_NE(a, b);
	EXPECT_NE(a, c);
	EXPECT_FALSE(a < a_again);
	EXPECT_FALSE(a_again < a);
	// Object id first, then the method name's record.
	EXPECT_EQ(a < c, uint64_t(first->get_instance_id()) < uint64_t(second->get_instance_id()));
	EXPECT_NE(a < b, b < a);
	EXPECT_TRUE(Callable() < a);
	EXPECT_EQ(Variant(a).hash(), a.hash());
	memdelete(first);
	memdelete(second);
}

TEST_F(CallableTest, StandardAndNullCallablesSortBeforeCustomsAndKindsOrderConsistently) {
	const Callable custom = Callable::create(Variant("x"), "length");
	const Callable other_kind(memnew(DefaultsCustom));
	const Callable standard(ObjectID(~uint64_t(0) >> 1), StringName("zzz"));
	EXPECT_TRUE(standard < custom);
	EXPECT_FALSE(custom < standard);
	EXPECT_TRUE(Callable() < custom);
	EXPECT_NE(custom == other_kind, true);
	EXPECT_NE(custom < other_kind, other_kind < custom);
	EXPECT_FALSE(custom < custom);
	EXPECT_NE(standard, custom);
}

TEST_F(CallableTest, CustomDefaultsAnswerForAKindThatKeepsThem) {
	CallTarget *target = memnew(CallTarget);
	DefaultsCustom *defaults = memnew(DefaultsCustom);
	defaults->target = target->get_instance_id();
	const Callable callable(defaults);
	EXPECT_TRUE(callable.is_valid());
	EXPECT_EQ(callable.get_object(), target);
	EXPECT_EQ(callable.hash(), 7u);
	EXPECT_EQ(callable.get_custom(), defaults);
	EXPECT_EQ(callable.get_base_comparator(), &callable);
	bool valid = true;
	EXPECT_EQ(callable.get_argument_count(&valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(callable.get_bound_arguments_count(), 0);
	EXPECT_EQ(callable.get_unbound_arguments_count(), 0);
	EXPECT_TRUE(callable.get_bound_arguments().is_empty());
	EXPECT_EQ(callable.call(), Variant("called"));
	{
		ErrorCapture errors;
		EXPECT_TRUE(callable.get_method().is_empty());
		EXPECT_EQ(errors.last().message, "Can't get method on CallableCustom \"defaults\".");
		EXPECT_EQ(errors.last().function, "get_method");
	}

	// A custom whose object is gone is not called.
	memdelete(target);
	EXPECT_FALSE(callable.is_valid());
	Variant result = 1;
	Callable::CallError error;
	callable.callp(nullptr, 0, result, error);
	expect_instance_is_null(error);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(CallableTest, GetCustomOnAStandardCallableReports) {
	ErrorCapture errors;
	EXPECT_EQ(Callable(ObjectID(), StringName("m")).get_custom(), nullptr);
	EXPECT_EQ(errors.last().message, "Can't get custom on non-CallableCustom \"null::m\".");
	EXPECT_EQ(errors.last().function, "get_custom");
}

} // namespace
