#include "core/variant/callable.h"

#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class Node : public Object {
	OVCLASS(Node, Object);
};

class CallErrorTextTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }
};

Callable::CallError call_error(Callable::CallError::Error p_error, int32_t p_argument = 0, int32_t p_expected = 0) {
	Callable::CallError error;
	error.error = p_error;
	error.argument = p_argument;
	error.expected = p_expected;
	return error;
}

TEST_F(CallErrorTextTest, DescribesEachKindOfCallError) {
	const Variant first = 1;
	const Variant second = "two";
	const Variant *args[] = { &first, &second };
	Node *node = memnew(Node);
	using E = Callable::CallError;

	EXPECT_EQ(Variant::describe_call_error(node, "m", args, 2, call_error(E::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT)),
			String("'Node::m': Cannot convert argument 2 from String to int"));
	// Without the argument the type is unknown.
	EXPECT_EQ(Variant::describe_call_error(node, "m", args, 1, call_error(E::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT)),
			String("'Node::m': Cannot convert argument 2 from [missing argptr, type unknown] to int"));
	EXPECT_EQ(Variant::describe_call_error(node, "m", nullptr, 2, call_error(E::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::FLOAT)),
			String("'Node::m': Cannot convert argument 1 from [missing argptr, type unknown] to float"));

	struct Case {
		E::Error error;
		const char *text;
	};
	const Case cases[] = {
		{ E::CALL_ERROR_INVALID_METHOD, "'m': Method not found" },
		{ E::CALL_ERROR_TOO_MANY_ARGUMENTS, "'m': Method expected 3 argument(s), but called with 1" },
		{ E::CALL_ERROR_TOO_FEW_ARGUMENTS, "'m': Method expected 3 argument(s), but called with 1" },
		{ E::CALL_ERROR_INSTANCE_IS_NULL, "'m': Instance is null" },
		{ E::CALL_ERROR_METHOD_NOT_CONST, "'m': Method not const in const instance" },
		{ E::Error(42), "'m': " },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Variant::describe_call_error("m", args, 1, call_error(c.error, 0, 3)), String(c.text));
	}
	EXPECT_EQ(Variant::describe_call_error(node, "anything", nullptr, 0, call_error(E::CALL_OK)), String("Call OK"));
	FileScript::attach(node, "res://node_script.ovs");
	EXPECT_EQ(Variant::describe_call_error(node, "m", args, 2, call_error(E::CALL_ERROR_INVALID_METHOD)),
			String("'Node(node_script.ovs)::m': Method not found"));
	memdelete(node);
}

TEST_F(CallErrorTextTest, CallableErrorsNameWhatTheTargetReceived) {
	CallTarget *target = memnew(CallTarget);
	using E = Callable::CallError;
	const Variant one = 1;
	const Variant *args[] = { &one };

	EXPECT_EQ(Variant::describe_callable_error(Callable(target, "m").unbind(2), args, 1, call_error(E::CALL_ERROR_TOO_FEW_ARGUMENTS, 0, 2)),
			String("Callable unbinds 2 arguments, but called with 1"));

	// The target got (1, "bound", 2.5): index 2 is the second bound value's.
	const Callable bound = Callable(target, "m").bind("bound", 2.5);
	EXPECT_EQ(Variant::describe_callable_error(bound, args, 1, call_error(E::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT)),
			String("'CallTarget::m': Cannot convert argument 2 from String to int"));
	EXPECT_EQ(Variant::describe_callable_error(bound, args, 1, call_error(E::CALL_ERROR_TOO_MANY_ARGUMENTS, 0, 2)),
			String("'CallTarget::m': Method expected 2 argument(s), but called with 3"));

	// The unbound arguments are not among what the target received.
	const Variant *two_args[] = { &one, &one };
	EXPECT_EQ(Variant::describe_callable_error(Callable(target, "m").unbind(1), two_args, 2, call_error(E::CALL_ERROR_TOO_FEW_ARGUMENTS, 0, 3)),
			String("'CallTarget::m': Method expected 3 argument(s), but called with 1"));
	memdelete(target);

	// A freed target has no base.
	EXPECT_EQ(Variant::describe_callable_error(Callable(ObjectID(), StringName("gone")), nullptr, 0, call_error(E::CALL_ERROR_INSTANCE_IS_NULL)),
			String("'gone': Instance is null"));
}

TEST_F(CallErrorTextTest, FailedBuiltInCallsReportTheirOwnTexts) {
	using E = Callable::CallError;
	const Variant value = "text";
	ErrorCapture errors;
	value._variant_call_error("substr", call_error(E::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT));
	EXPECT_EQ(errors.last().error, "Invalid type for argument #1, expected 'int'.");
	EXPECT_EQ(errors.last().function, "_variant_call_error");
	value._variant_call_error("nope", call_error(E::CALL_ERROR_INVALID_METHOD));
	EXPECT_EQ(errors.last().error, "Invalid method 'nope' for type 'String'.");
	value._variant_call_error("length", call_error(E::CALL_ERROR_TOO_MANY_ARGUMENTS, 0, 0));
	EXPECT_EQ(errors.last().error, "Too many arguments for method 'length'");
	EXPECT_EQ(errors.count(), 3u);
	for (E::Error quiet : { E::CALL_OK, E::CALL_ERROR_TOO_FEW_ARGUMENTS, E::CALL_ERROR_INSTANCE_IS_NULL,
				 E::CALL_ERROR_METHOD_NOT_CONST }) {
		value._variant_call_error("m", call_error(quiet));
	}
	EXPECT_EQ(errors.count(), 3u);
}

} // namespace
