#include "core/variant/callable.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/callable_test_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class SignalTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_callable_targets_registered(); }
};

TEST_F(SignalTest, TheNullSignalEmitsNothingAndRefusesConnections) {
	Signal signal;
	EXPECT_TRUE(signal.is_null());
	EXPECT_EQ(String(signal), String("null::[signal]"));
	EXPECT_EQ(signal.get_object(), nullptr);

	ErrorCapture errors;
	EXPECT_EQ(signal.emit(nullptr, 0), ERR_INVALID_DATA);
	EXPECT_TRUE(signal.get_connections().is_empty());
	EXPECT_TRUE(errors.empty());

	const Callable receiver(ObjectID(), StringName("on_signal"));
	EXPECT_EQ(signal.connect(receiver), ERR_UNCONFIGURED);
	EXPECT_EQ(errors.last().error, "Parameter \"obj\" is null.");
	EXPECT_EQ(errors.last().function, "connect");
	signal.disconnect(receiver);
	EXPECT_EQ(errors.last().function, "disconnect");
	EXPECT_FALSE(signal.is_connected(receiver));
	EXPECT_EQ(errors.last().function, "is_connected");
	EXPECT_FALSE(signal.has_connections());
	EXPECT_EQ(errors.last().function, "has_connections");
	EXPECT_EQ(errors.count(), 4u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.error, "Parameter \"obj\" is null.");
	}
}

TEST_F(SignalTest, ConstructionFromAnObject) {
	ErrorCapture errors;
	EXPECT_TRUE(Signal(static_cast<Object *>(nullptr), "changed").is_null());
	EXPECT_EQ(errors.last().message, "Object argument to Signal constructor must be non-null.");

	CallTarget *source = memnew(CallTarget);
	const Signal unnamed(source, StringName());
	EXPECT_FALSE(unnamed.is_null());
	EXPECT_TRUE(Signal() < unnamed);
	EXPECT_FALSE(unnamed < Signal());

	const Signal changed(source, "changed");
	EXPECT_EQ(changed, Signal(source->get_instance_id(), "changed"));
	EXPECT_NE(changed, unnamed);
	EXPECT_EQ(changed.get_object(), source);
	EXPECT_EQ(changed.get_name(), StringName("changed"));
	EXPECT_EQ(String(changed), String("CallTarget::[signal]changed"));
	EXPECT_EQ(Variant(changed).hash(), Variant(Signal(source->get_instance_id(), "changed")).hash());
	memdelete(source);
}

TEST_F(SignalTest, OperationsForwardToTheObjectsSignals) {
	CallTarget *source = memnew(CallTarget);
	CallTarget *receiver = memnew(CallTarget);
	source->add_user_signal(MethodInfo("changed"));
	Signal signal(source, "changed");
	const Callable record(receiver, "record");

	EXPECT_FALSE(signal.has_connections());
	EXPECT_EQ(signal.connect(record, Object::CONNECT_PERSIST), OK);
	EXPECT_TRUE(signal.is_connected(record));
	EXPECT_TRUE(signal.has_connections());

	const Variant value = 5;
	const Variant *args[] = { &value };
	EXPECT_EQ(signal.emit(args, 1), OK);
	ASSERT_EQ(receiver->received.size(), 1);
	EXPECT_EQ(receiver->received[0], Variant(5));

	const Array connections = signal.get_connections();
	ASSERT_EQ(connections.size(), 1);
	const Dictionary connection = connections[0];
	EXPECT_EQ(Signal(connection["signal"]), signal);
	EXPECT_EQ(Callable(connection["callable"]), record);
	EXPECT_EQ(int64_t(connection["flags"]), int64_t(Object::CONNECT_PERSIST));

	signal.disconnect(record);
	EXPECT_FALSE(signal.is_connected(record));
	EXPECT_TRUE(signal.get_connections().is_empty());
	memdelete(receiver);
	memdelete(source);
}

TEST_F(SignalTest, TheTextNamesTheScriptFileOfTheObject) {
	CallTarget *source = memnew(CallTarget);
	FileScript::attach(source, "res://scripts/emitter.ovs");
	EXPECT_EQ(String(Signal(source, "changed")), String("CallTarget(emitter.ovs)::[signal]changed"));
	// A path that is not a resource file adds nothing.
	FileScript::attach(source, "user://emitter.ovs");
	EXPECT_EQ(String(Signal(source, "changed")), String("CallTarget::[signal]changed"));
	memdelete(source);
}

TEST_F(SignalTest, ASignalOfAFreedObjectKeepsItsIdButFindsNothing) {
	CallTarget *source = memnew(CallTarget);
	const ObjectID id = source->get_instance_id();
	const Signal signal(source, "changed");
	memdelete(source);
	EXPECT_EQ(signal.get_object(), nullptr);
	EXPECT_EQ(signal.get_object_id(), id);
	EXPECT_TRUE(signal.get_connections().is_empty());
	EXPECT_EQ(signal.emit(nullptr, 0), ERR_INVALID_DATA);
	EXPECT_EQ(String(signal), String("null::[signal]changed"));
}

TEST_F(SignalTest, SignalsOrderByObjectThenName) {
	const Signal low_a(ObjectID(uint64_t(1)), "a");
	const Signal low_b(ObjectID(uint64_t(1)), "b");
	const Signal high(ObjectID(uint64_t(2)), "a");
	EXPECT_TRUE(low_a < high);
	EXPECT_TRUE(low_b < high);
	EXPECT_FALSE(high < low_a);
	EXPECT_NE(low_a < low_b, low_b < low_a);
	EXPECT_FALSE(low_a < Signal(ObjectID(uint64_t(1)), "a"));
}

} // namespace
