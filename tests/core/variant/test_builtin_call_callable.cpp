#include "core/object/message_queue.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call_tables.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/core/variant/test_array_callables.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using CallError = Callable::CallError;

class BuiltinCallCallableTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }
};

std::vector<std::string> method_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_ascii_bytes().get_data());
	}
	return result;
}

TEST_F(BuiltinCallCallableTest, RegistrationListsTheMethodsInOrderWithTheirKinds) {
	const std::vector<std::string> callable = { "create", "callv", "is_null", "is_custom", "is_standard", "is_valid",
		"get_object", "get_object_id", "get_method", "get_argument_count", "get_bound_arguments_count",
		"get_bound_arguments", "get_unbound_arguments_count", "hash", "bindv", "unbind", "call", "call_deferred",
		"rpc", "rpc_id", "bind" };
	const std::vector<std::string> signal = { "is_null", "get_object", "get_object_id", "get_name", "connect",
		"disconnect", "is_connected", "get_connections", "has_connections", "emit" };
	EXPECT_EQ(method_names(Variant::CALLABLE), callable);
	EXPECT_EQ(method_names(Variant::SIGNAL), signal);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::DICTIONARY), 34);

	std::vector<std::string> variadic;
	for (Variant::Type type : { Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY }) {
		for (const std::string &name : method_names(type)) {
			if (Variant::is_builtin_method_vararg(type, StringName(name.c_str()))) {
				variadic.push_back(name);
			}
		}
	}
	EXPECT_EQ(variadic, (std::vector<std::string>{ "call", "call_deferred", "rpc", "rpc_id", "bind", "emit" }));

	// Kinds: static create, mutating bindv, result-less remote and deferred calls.
	EXPECT_TRUE(Variant::is_builtin_method_static(Variant::CALLABLE, "create"));
	EXPECT_FALSE(Variant::is_builtin_method_const(Variant::CALLABLE, "create"));
	EXPECT_FALSE(Variant::is_builtin_method_const(Variant::CALLABLE, "bindv"));
	EXPECT_TRUE(Variant::is_builtin_method_const(Variant::CALLABLE, "call"));
	for (const char *name : { "call_deferred", "rpc", "rpc_id" }) {
		EXPECT_FALSE(Variant::has_builtin_method_return_value(Variant::CALLABLE, name)) << name;
	}
	EXPECT_TRUE(Variant::has_builtin_method_return_value(Variant::CALLABLE, "call"));
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::CALLABLE, "call"), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::CALLABLE, "bind"), Variant::CALLABLE);
}

TEST_F(BuiltinCallCallableTest, VariadicArgumentTypesAnswerTheSameForEveryIndex) {
	const BuiltinMethodInfo *rpc_id = find_builtin_method(Variant::CALLABLE, "rpc_id");
	ASSERT_NE(rpc_id, nullptr);
	EXPECT_EQ(rpc_id->argument_count, 1);
	for (int32_t index : { 0, 5, -1 }) {
		EXPECT_EQ(rpc_id->get_argument_type(index), Variant::INT) << index;
	}
	ASSERT_EQ(rpc_id->argument_names.size(), 1);
	EXPECT_EQ(rpc_id->argument_names[0], String("peer_id"));

	const BuiltinMethodInfo *call = find_builtin_method(Variant::CALLABLE, "call");
	const BuiltinMethodInfo *emit = find_builtin_method(Variant::SIGNAL, "emit");
	ASSERT_NE(call, nullptr);
	ASSERT_NE(emit, nullptr);
	for (int32_t index : { 0, 1, 7, -1 }) {
		EXPECT_EQ(call->get_argument_type(index), Variant::NIL);
		EXPECT_EQ(emit->get_argument_type(index), Variant::NIL);
	}
	EXPECT_EQ(call->argument_count, 0);
	EXPECT_TRUE(call->argument_names.is_empty());
}

TEST_F(BuiltinCallCallableTest, ConstCallsRefuseNonConstMethods) {
	const struct {
		Variant base;
		const char *method;
	} cases[] = {
		{ Dictionary(), "clear" },
		{ Signal(), "connect" },
		{ Callable(), "create" },
		{ Callable(), "bindv" },
	};
	for (const auto &entry : cases) {
		Variant result;
		CallError error;
		const Variant argument = Array();
		const Variant *args[] = { &argument, &argument };
		entry.base.callp_const(StringName(entry.method), args, 2, result, error);
		EXPECT_EQ(error.error, CallError::CALL_ERROR_METHOD_NOT_CONST) << entry.method;
	}
}

TEST_F(BuiltinCallCallableTest, CreateGivesStandardCustomOrNullCallables) {
	CallTarget *target = memnew(CallTarget);
	Variant result;
	CallError error;
	const Variant nil;
	const Variant name = StringName("record");
	const Variant *args[] = { &nil, &name };
	Variant::call_static(Variant::CALLABLE, "create", args, 2, result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	const Variant from_nil = result;
	EXPECT_TRUE(bool(method(from_nil, "is_standard")));
	EXPECT_FALSE(bool(method(from_nil, "is_null")));
	EXPECT_FALSE(bool(method(from_nil, "is_valid")));
	EXPECT_EQ(method(from_nil, "get_object_id"), Variant(0));

	const Variant object = target;
	args[0] = &object;
	Variant::call_static(Variant::CALLABLE, "create", args, 2, result, error);
	EXPECT_EQ(int64_t(method(result, "get_object_id")), int64_t(target->get_instance_id()));
	EXPECT_TRUE(bool(method(result, "is_valid")));

	const Variant text = "abc";
	const Variant length = StringName("length");
	const Variant *value_args[] = { &text, &length };
	Variant::call_static(Variant::CALLABLE, "create", value_args, 2, result, error);
	EXPECT_TRUE(bool(method(result, "is_custom")));
	EXPECT_EQ(method(result, "call"), Variant(3));
	EXPECT_EQ(method(result, "get_object_id"), Variant(0));

	ErrorCapture errors;
	const Variant empty = StringName();
	args[1] = &empty;
	Variant::call_static(Variant::CALLABLE, "create", args, 2, result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_TRUE(Callable(result).is_null());
	EXPECT_EQ(errors.last().function, "create");
	EXPECT_EQ(errors.last().message, "Method argument to Callable::create method must be a non-empty string.");
	memdelete(target);
}

TEST_F(BuiltinCallCallableTest, InspectionMethods) {
	CallTarget *target = memnew(CallTarget);
	const Callable sum3(target, "sum3");
	EXPECT_TRUE(bool(method(Callable(), "is_null")));
	EXPECT_FALSE(bool(method(Callable(), "is_standard")));
	EXPECT_FALSE(bool(method(Callable(), "is_custom")));
	EXPECT_EQ(method(Callable(), "get_object_id"), Variant(0));
	EXPECT_EQ(method(sum3, "get_object").get_live_object(), target);
	EXPECT_EQ(method(sum3, "get_method"), Variant(StringName("sum3")));
	EXPECT_EQ(method(sum3, "get_argument_count"), Variant(3));

	const int64_t hash = int64_t(method(sum3, "hash"));
	EXPECT_EQ(hash, int64_t(sum3.hash()));
	EXPECT_GE(hash, 0);
	EXPECT_LT(hash, int64_t(1) << 32);

	const Variant bound = method(sum3, "bind", { 1, 2 });
	EXPECT_EQ(method(bound, "get_bound_arguments_count"), Variant(2));
	EXPECT_EQ(Array(method(bound, "get_bound_arguments")), Array({ 1, 2 }));
	EXPECT_EQ(method(bound, "call", { 7 }), Variant(712));
	const Variant unbound = method(sum3, "unbind", { 2 });
	EXPECT_EQ(method(unbound, "get_unbound_arguments_count"), Variant(2));
	memdelete(target);
}

TEST_F(BuiltinCallCallableTest, CallPassesTheCalleeStatusAndCallvAlwaysSucceeds) {
	CallTarget *target = memnew(CallTarget);
	const BuiltinCallResult direct = call_method(Callable(target, "record"), "call", { 1, "two" });
	EXPECT_EQ(direct.error.error, CallError::CALL_OK);
	EXPECT_EQ(direct.value, Variant(2));
	ASSERT_EQ(target->received.size(), 2);
	EXPECT_EQ(target->received[1], Variant("two"));

	const BuiltinCallResult missing = call_method(Callable(target, "no_such_method"), "call", {});
	EXPECT_EQ(missing.error.error, CallError::CALL_ERROR_INVALID_METHOD);

	const Callable orphan(target, "record");
	memdelete(target);
	for (const Callable &dead : { Callable(), orphan }) {
		const BuiltinCallResult call = call_method(dead, "call", { 1 }, Variant("sentinel"));
		EXPECT_EQ(call.error.error, CallError::CALL_ERROR_INSTANCE_IS_NULL);
		EXPECT_EQ(call.error.argument, 0);
		EXPECT_EQ(call.error.expected, 0);
		EXPECT_EQ(call.value.get_type(), Variant::NIL);

		const BuiltinCallResult callv = call_method(dead, "callv", { Array({ 1 }) }, Variant("sentinel"));
		EXPECT_EQ(callv.error.error, CallError::CALL_OK);
		EXPECT_EQ(callv.value.get_type(), Variant::NIL);
	}
}

TEST_F(BuiltinCallCallableTest, RemoteCallsReachTheObjectsRpcId) {
	CallTarget *target = memnew(CallTarget);
	target->rpc_result = 17;
	const Callable record(target, "record");

	BuiltinCallResult rpc = call_method(record, "rpc", { "a" }, Variant("sentinel"));
	EXPECT_EQ(rpc.error.error, CallError::CALL_OK);
	EXPECT_EQ(rpc.value.get_type(), Variant::NIL);
	EXPECT_EQ(target->last_method, StringName("rpc_id"));
	ASSERT_EQ(target->received.size(), 3);
	EXPECT_EQ(target->received[0], Variant(0));
	EXPECT_EQ(target->received[1], Variant(StringName("record")));
	EXPECT_EQ(target->received[2], Variant("a"));

	const BuiltinCallResult to_peer = call_method(record, "rpc_id", { int64_t(4294967297), "b" });
	EXPECT_EQ(to_peer.error.error, CallError::CALL_OK);
	ASSERT_EQ(target->received.size(), 3);
	EXPECT_EQ(target->received[0], Variant(1));
	EXPECT_EQ(target->received[2], Variant("b"));
	call_method(record, "rpc_id", { int64_t(0xFFFFFFFF) });
	EXPECT_EQ(target->received[0], Variant(-1));

	// An object without "rpc_id" still reads as sent: peer checks belong to the networking layer.
	PlainTarget *plain = memnew(PlainTarget);
	EXPECT_EQ(call_method(Callable(plain, "anything"), "rpc", {}).error.error, CallError::CALL_OK);
	memdelete(plain);

	const int calls = target->calls;
	const BuiltinCallResult none = call_method(record, "rpc_id", {});
	EXPECT_EQ(none.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(none.error.expected, 1);
	EXPECT_EQ(none.error.argument, -7);
	const BuiltinCallResult text = call_method(record, "rpc_id", { "1" });
	EXPECT_EQ(text.error.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(text.error.argument, 0);
	EXPECT_EQ(text.error.expected, int32_t(Variant::INT));
	EXPECT_EQ(target->calls, calls);

	const Callable orphan = record;
	memdelete(target);
	for (const char *name : { "rpc", "rpc_id" }) {
		const BuiltinCallResult gone = call_method(orphan, name, { 1 });
		EXPECT_EQ(gone.error.error, CallError::CALL_ERROR_INSTANCE_IS_NULL) << name;
		EXPECT_EQ(gone.error.argument, 0);
		EXPECT_EQ(gone.error.expected, 0);
	}
}

TEST_F(BuiltinCallCallableTest, BindingAndUnbinding) {
	CallTarget *target = memnew(CallTarget);
	const Callable sum3(target, "sum3");
	const Variant copy = method(sum3, "bindv", { Array() });
	EXPECT_TRUE(bool(method(copy, "is_standard")));
	EXPECT_EQ(Callable(copy), sum3);
	const Variant bound = method(sum3, "bindv", { Array({ 3 }) });
	EXPECT_TRUE(bool(method(bound, "is_custom")));
	EXPECT_EQ(method(bound, "call", { 1, 2 }), Variant(123));
	const Variant no_binds = method(sum3, "bind");
	EXPECT_TRUE(bool(method(no_binds, "is_custom")));

	ErrorCapture errors;
	const Variant same = method(sum3, "unbind", { 0 });
	EXPECT_EQ(Callable(same), sum3);
	EXPECT_EQ(errors.last().message, "Amount of unbind() arguments must be 1 or greater.");
	EXPECT_EQ(errors.last().function, "unbind");
	memdelete(target);
}

TEST_F(BuiltinCallCallableTest, DeferredCallsWaitForTheQueue) {
	CallTarget *target = memnew(CallTarget);
	CallQueue queue;
	MessageQueue::set_thread_queue_override(&queue);
	const BuiltinCallResult queued = call_method(Callable(target, "record"), "call_deferred", { "later" }, Variant(5));
	EXPECT_EQ(queued.error.error, CallError::CALL_OK);
	EXPECT_EQ(queued.value.get_type(), Variant::NIL);
	EXPECT_EQ(target->calls, 0);
	queue.flush();
	EXPECT_EQ(target->calls, 1);
	ASSERT_EQ(target->received.size(), 1);
	EXPECT_EQ(target->received[0], Variant("later"));

	// Too many arguments for one page: the queue reports it and nothing is queued.
	ErrorCapture errors;
	Array many;
	for (int i = 0; i < 400; i++) {
		many.push_back(i);
	}
	std::vector<const Variant *> pointers;
	for (int i = 0; i < many.size(); i++) {
		pointers.push_back(&many[i]);
	}
	Variant base = Callable(target, "record");
	Variant result;
	CallError error;
	base.callp("call_deferred", pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_EQ(errors.last().message,
			"Message is too large to fit on a page (4096 bytes), consider passing less arguments.");
	queue.flush();
	EXPECT_EQ(target->calls, 1);
	MessageQueue::set_thread_queue_override(nullptr);
	memdelete(target);
}

TEST_F(BuiltinCallCallableTest, ValidatedAndPointerCallsOfTheVariadicMethods) {
	const Variant **seen_arguments = reinterpret_cast<const Variant **>(uintptr_t(1));
	int seen_count = -1;
	const Variant *seen_first = nullptr;
	const Callable probe = array_callables::function_callable(
			[&](const Variant **p_args, int p_count, CallError &) -> Variant {
				seen_arguments = p_args;
				seen_count = p_count;
				seen_first = p_count > 0 ? p_args[0] : nullptr;
				return p_count == 0 ? Variant("none") : *p_args[0];
			});

	// Without arguments the pointer form hands no argument array at all.
	BuiltinMethodPtrCall call = Variant::get_ptr_builtin_method(Variant::CALLABLE, "call");
	Variant result;
	call(const_cast<Callable *>(&probe), nullptr, &result, 0);
	EXPECT_EQ(seen_arguments, nullptr);
	EXPECT_EQ(seen_count, 0);
	EXPECT_EQ(result, Variant("none"));

	const Variant argument = 9;
	const void *pointer_args[] = { &argument };
	call(const_cast<Callable *>(&probe), pointer_args, &result, 1);
	EXPECT_EQ(result, Variant(9));
	EXPECT_NE(seen_first, &argument); // A copy.

	Callable bound;
	Variant::get_ptr_builtin_method(Variant::CALLABLE, "bind")(const_cast<Callable *>(&probe), pointer_args, &bound, 1);
	EXPECT_EQ(bound.get_bound_arguments_count(), 1);

	Variant base = probe;
	const Variant *validated_args[] = { &argument };
	Variant validated_result = "old";
	Variant::get_validated_builtin_method(Variant::CALLABLE, "call")(&base, validated_args, 1, &validated_result);
	EXPECT_EQ(validated_result, Variant(9));
	EXPECT_EQ(seen_arguments, validated_args); // Passed through uncopied.
	Variant::get_validated_builtin_method(Variant::CALLABLE, "bind")(&base, validated_args, 1, &validated_result);
	EXPECT_EQ(validated_result.get_type(), Variant::CALLABLE);

	// rpc_id's own checks in the other forms: silently nothing.
	CallTarget *target = memnew(CallTarget);
	Variant record = Callable(target, "record");
	const Variant text = "x";
	const Variant *bad[] = { &text };
	Variant::get_validated_builtin_method(Variant::CALLABLE, "rpc_id")(&record, bad, 1, &validated_result);
	Variant::get_validated_builtin_method(Variant::CALLABLE, "rpc_id")(&record, nullptr, 0, &validated_result);
	EXPECT_EQ(target->calls, 0);
	const Variant peer = int64_t(4294967298);
	const void *peer_args[] = { &peer };
	Callable record_callable(target, "record");
	Variant::get_ptr_builtin_method(Variant::CALLABLE, "rpc_id")(&record_callable, peer_args, nullptr, 1);
	EXPECT_EQ(target->calls, 1);
	ASSERT_EQ(target->received.size(), 2);
	EXPECT_EQ(target->received[0], Variant(2));
	memdelete(target);
}

} // namespace
