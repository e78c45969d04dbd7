#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

using CallError = Callable::CallError;

class BuiltinCallSignalTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }

	CallTarget *source = nullptr;
	CallTarget *receiver = nullptr;

	void SetUp() override {
		source = memnew(CallTarget);
		receiver = memnew(CallTarget);
		source->add_user_signal(MethodInfo("changed"));
	}
	void TearDown() override {
		if (receiver != nullptr) {
			memdelete(receiver);
		}
		if (source != nullptr) {
			memdelete(source);
		}
	}
};

TEST_F(BuiltinCallSignalTest, ConnectionsThroughTheMethods) {
	const Variant signal = Signal(source, "changed");
	const Callable record(receiver, "record");
	EXPECT_FALSE(bool(method(signal, "has_connections")));

	const BuiltinCallResult first = call_method(signal, "connect", { record });
	EXPECT_EQ(first.error.error, CallError::CALL_OK);
	EXPECT_EQ(first.value, Variant(int64_t(OK)));
	EXPECT_EQ(method(signal, "connect", { record }), Variant(int64_t(ERR_INVALID_PARAMETER)));
	EXPECT_TRUE(bool(method(signal, "is_connected", { record })));
	EXPECT_TRUE(bool(method(signal, "has_connections")));

	const Array connections = method(signal, "get_connections");
	ASSERT_EQ(connections.size(), 1);
	const Dictionary connection = connections[0];
	EXPECT_EQ(Array(connection.keys()), Array({ "signal", "callable", "flags" }));
	EXPECT_EQ(Signal(connection["signal"]), Signal(signal));
	EXPECT_EQ(Callable(connection["callable"]), record);
	EXPECT_EQ(connection["flags"], Variant(0));

	const BuiltinCallResult emitted = call_method(signal, "emit", { 4, 5 }, Variant("sentinel"));
	EXPECT_EQ(emitted.error.error, CallError::CALL_OK);
	EXPECT_EQ(emitted.value.get_type(), Variant::NIL);
	ASSERT_EQ(receiver->received.size(), 2);
	EXPECT_EQ(receiver->received[1], Variant(5));

	const BuiltinCallResult removed = call_method(signal, "disconnect", { record }, Variant("sentinel"));
	EXPECT_EQ(removed.error.error, CallError::CALL_OK);
	EXPECT_EQ(removed.value.get_type(), Variant::NIL);
	EXPECT_FALSE(bool(method(signal, "is_connected", { record })));
	EXPECT_TRUE(Array(method(signal, "get_connections")).is_empty());
}

TEST_F(BuiltinCallSignalTest, InspectionMethods) {
	const Variant signal = Signal(source, "changed");
	EXPECT_FALSE(bool(method(signal, "is_null")));
	EXPECT_EQ(method(signal, "get_object").get_live_object(), source);
	EXPECT_EQ(int64_t(method(signal, "get_object_id")), int64_t(source->get_instance_id()));
	EXPECT_EQ(method(signal, "get_name"), Variant(StringName("changed")));

	const Variant null_signal = Signal();
	EXPECT_TRUE(bool(method(null_signal, "is_null")));
	EXPECT_EQ(method(null_signal, "get_object").get_live_object(), nullptr);
	EXPECT_TRUE(Array(method(null_signal, "get_connections")).is_empty());
}

TEST_F(BuiltinCallSignalTest, ASignalOfAFreedObject) {
	const Variant signal = Signal(source, "changed");
	const Callable record(receiver, "record");
	memdelete(source);
	source = nullptr;

	ErrorCapture errors;
	EXPECT_EQ(method(signal, "connect", { record }), Variant(int64_t(ERR_UNCONFIGURED)));
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "connect"));
	EXPECT_FALSE(bool(method(signal, "is_connected", { record })));
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "is_connected"));
	EXPECT_FALSE(bool(method(signal, "has_connections")));
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "has_connections"));
	method(signal, "disconnect", { record });
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "disconnect"));
	EXPECT_TRUE(Array(method(signal, "get_connections")).is_empty());

	errors.clear();
	const BuiltinCallResult emitted = call_method(signal, "emit", { 1 });
	EXPECT_EQ(emitted.error.error, CallError::CALL_OK);
	EXPECT_EQ(errors.count(), 0u);
	const BuiltinCallResult null_emit = call_method(Signal(), "emit", {});
	EXPECT_EQ(null_emit.error.error, CallError::CALL_OK);
	EXPECT_EQ(errors.count(), 0u);
}

TEST_F(BuiltinCallSignalTest, ConnectFlagsAndTheOtherEntryForms) {
	Signal signal(source, "changed");
	const Callable record(receiver, "record");
	const Variant flags = int64_t(Object::CONNECT_REFERENCE_COUNTED);
	const Variant callable = record;
	const void *args[] = { &record, nullptr };
	int64_t result = -1;
	const int64_t native_flags = Object::CONNECT_REFERENCE_COUNTED;
	args[1] = &native_flags;
	Variant::get_ptr_builtin_method(Variant::SIGNAL, "connect")(&signal, args, &result, 2);
	EXPECT_EQ(result, int64_t(OK));
	// Reference-counted connections may be made again.
	EXPECT_EQ(method(Variant(signal), "connect", { record, flags }), Variant(int64_t(OK)));

	Variant base = signal;
	const Variant *validated_args[] = { &callable };
	Variant ignored = "kept";
	Variant::get_validated_builtin_method(Variant::SIGNAL, "disconnect")(&base, validated_args, 1, &ignored);
	EXPECT_EQ(ignored, Variant("kept"));
	EXPECT_TRUE(signal.is_connected(record)); // One reference left.

	const Variant value = 3;
	const void *emit_args[] = { &value };
	Variant::get_ptr_builtin_method(Variant::SIGNAL, "emit")(&signal, emit_args, nullptr, 1);
	ASSERT_EQ(receiver->received.size(), 1);
	EXPECT_EQ(receiver->received[0], Variant(3));
}

} // namespace
