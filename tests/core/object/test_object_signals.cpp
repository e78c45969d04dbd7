#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> &signal_log() {
	static std::vector<std::string> log;
	return log;
}

// Emits "sig" (one argument) and "pair" (two); its handlers log and can act on the emission.
class SigProbe : public Object {
	OVCLASS(SigProbe, Object);

public:
	std::string label = "probe";
	Variant first;
	Variant second;
	Variant third;
	int calls = 0;
	Object *emitter = nullptr; // What the acting handlers work on.

	void on_one(int64_t p_value) {
		calls++;
		signal_log().push_back(label + ":" + std::to_string(p_value));
	}
	void on_one_emit_again(int64_t p_value) {
		calls++;
		emitter->emit_signal("sig", p_value + 1);
	}
	void on_one_free_emitter(int64_t) {
		calls++;
		memdelete(emitter);
		emitter = nullptr;
	}
	void on_two(const Variant &p_a, const Variant &p_b) {
		calls++;
		first = p_a;
		second = p_b;
	}
	void on_three(const Variant &p_a, const Variant &p_b, const Variant &p_c) {
		calls++;
		first = p_a;
		second = p_b;
		third = p_c;
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("on_one", &SigProbe::on_one);
		ClassDB::bind_method("on_one_emit_again", &SigProbe::on_one_emit_again);
		ClassDB::bind_method("on_one_free_emitter", &SigProbe::on_one_free_emitter);
		ClassDB::bind_method("on_two", &SigProbe::on_two);
		ClassDB::bind_method("on_three", &SigProbe::on_three);
		ClassDB::add_signal("SigProbe", MethodInfo("sig", PropertyInfo(Variant::INT, "value")));
		ClassDB::add_signal("SigProbe", MethodInfo("pair"));
	}
};

class SigCounted : public RefCounted {
	OVCLASS(SigCounted, RefCounted);

protected:
	static void _bind_methods() { ClassDB::add_signal("SigCounted", MethodInfo("sig")); }
};

class ObjectSignalsTest : public testing::Test {
protected:
	SigProbe *emitter = nullptr;
	SigProbe *receiver = nullptr;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<SigProbe>();
			ClassDB::register_class<SigCounted>();
		}
	}
	void SetUp() override {
		signal_log().clear();
		emitter = memnew(SigProbe);
		emitter->label = "emitter";
		receiver = memnew(SigProbe);
		receiver->label = "receiver";
	}
	void TearDown() override {
		memdelete(receiver);
		if (emitter != nullptr) {
			memdelete(emitter);
		}
	}
};

TEST_F(ObjectSignalsTest, ConnectRefusals) {
	ErrorCapture errors;
	EXPECT_EQ(emitter->connect("sig", Callable()), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Condition \"p_callable.is_null()\" is true. Returning: ERR_INVALID_PARAMETER", "connect"));
	EXPECT_EQ(errors.last().message, "Cannot connect to 'sig': the provided callable is null.");

	SigProbe *gone = memnew(SigProbe);
	const Callable dangling(gone, "on_one");
	const Callable dangling_bound = dangling.bind(1);
	memdelete(gone);
	EXPECT_EQ(emitter->connect("sig", dangling), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Parameter \"target_object\" is null.", "connect"));
	EXPECT_EQ(errors.last().message,
			"Cannot connect to 'sig' to callable '" + std::string(String(dangling).to_ascii_bytes().get_data()) +
					"': the callable object is null.");

	EXPECT_EQ(emitter->connect("sig", dangling_bound), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Condition \"!p_callable.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER", "connect"));
	EXPECT_EQ(errors.last().message.rfind("Cannot connect to 'sig': the provided callable is not valid: '", 0), 0u);

	const Callable handler(receiver, "on_one");
	EXPECT_EQ(emitter->connect("nope", handler), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Condition \"!signal_is_valid\" is true. Returning: ERR_INVALID_PARAMETER", "connect"));
	EXPECT_EQ(errors.last().message,
			"In Object of type 'SigProbe': Attempt to connect nonexistent signal 'nope' to callable 'SigProbe::on_one'.");

	EXPECT_EQ(emitter->connect("sig", handler), OK);
	EXPECT_EQ(emitter->connect("sig", handler.bind(3)), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: ERR_INVALID_PARAMETER", "connect"));
	EXPECT_EQ(errors.last().message.rfind("Signal 'sig' is already connected to given callable '", 0), 0u);
}

TEST_F(ObjectSignalsTest, ReferenceCountedConnectionsCountDisconnects) {
	const Callable handler(receiver, "on_one");
	EXPECT_EQ(emitter->connect("sig", handler, Object::CONNECT_REFERENCE_COUNTED), OK);
	EXPECT_EQ(emitter->connect("sig", handler, Object::CONNECT_REFERENCE_COUNTED), OK);
	EXPECT_FALSE(emitter->_disconnect("sig", handler));
	EXPECT_TRUE(emitter->is_connected("sig", handler));
	EXPECT_TRUE(emitter->_disconnect("sig", handler));
	EXPECT_FALSE(emitter->is_connected("sig", handler));

	EXPECT_EQ(emitter->connect("sig", handler), OK);
	EXPECT_EQ(emitter->connect("sig", handler, Object::CONNECT_REFERENCE_COUNTED), OK);
	EXPECT_TRUE(emitter->_disconnect("sig", handler));
	EXPECT_FALSE(emitter->is_connected("sig", handler));
	// The class signal's entry went with its last connection: no report either way.
	ErrorCapture errors;
	EXPECT_FALSE(emitter->has_connections("sig"));
	EXPECT_EQ(errors.count(), 0);
	EXPECT_FALSE(emitter->has_connections("unknown"));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: false", "has_connections"));
	EXPECT_EQ(errors.last().message, "Nonexistent signal: 'unknown'.");
}

TEST_F(ObjectSignalsTest, OneShotReemittedByItsHandlerRunsOnce) {
	receiver->emitter = emitter;
	const Callable handler(receiver, "on_one_emit_again");
	emitter->connect("sig", handler, Object::CONNECT_ONE_SHOT);
	EXPECT_EQ(emitter->emit_signal("sig", 1), OK);
	EXPECT_EQ(receiver->calls, 1);
	EXPECT_FALSE(emitter->is_connected("sig", handler));
}

TEST_F(ObjectSignalsTest, BlockedAndUndeclaredEmissions) {
	const Callable handler(receiver, "on_one");
	emitter->connect("sig", handler, Object::CONNECT_ONE_SHOT);
	emitter->set_block_signals(true);
	EXPECT_EQ(emitter->emit_signal("sig", 1), ERR_CANT_ACQUIRE_RESOURCE);
	EXPECT_EQ(receiver->calls, 0);
	EXPECT_TRUE(emitter->is_connected("sig", handler));
	emitter->set_block_signals(false);

	ErrorCapture errors;
	EXPECT_EQ(emitter->emit_signal("never_declared", 1), ERR_UNAVAILABLE);
	EXPECT_EQ(emitter->emit_signal("pair"), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(ObjectSignalsTest, AFailingHandlerIsReportedAndTheRestStillRun) {
	SigProbe *third = memnew(SigProbe);
	emitter->connect("sig", Callable(receiver, "on_two"));
	emitter->connect("sig", Callable(third, "on_one"));
	ErrorCapture errors;
	EXPECT_EQ(emitter->emit_signal("sig", 4), ERR_METHOD_NOT_FOUND);
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().function, "emit_signalp");
	EXPECT_EQ(errors.last().error.rfind("Error calling from signal 'sig' to callable: ", 0), 0u);
	EXPECT_EQ(third->calls, 1);
	memdelete(third);
}

TEST_F(ObjectSignalsTest, SourceObjectGoesLastAfterUnbinding) {
	emitter->connect("pair", Callable(receiver, "on_two").unbind(1), Object::CONNECT_APPEND_SOURCE_OBJECT);
	EXPECT_EQ(emitter->emit_signal("pair", 1, 2), OK);
	EXPECT_EQ(int64_t(receiver->first), 1);
	EXPECT_EQ(receiver->second.get_live_object(), emitter);

	SigProbe *other = memnew(SigProbe);
	emitter->connect("pair", Callable(other, "on_three"), Object::CONNECT_APPEND_SOURCE_OBJECT);
	emitter->emit_signal("pair", 1, 2);
	EXPECT_EQ(int64_t(other->first), 1);
	EXPECT_EQ(int64_t(other->second), 2);
	EXPECT_EQ(other->third.get_live_object(), emitter);
	memdelete(other);
}

TEST_F(ObjectSignalsTest, ManyConnectionsAllRunInOrder) {
	std::vector<SigProbe *> receivers;
	for (int i = 0; i < 7; i++) {
		SigProbe *probe = memnew(SigProbe);
		probe->label = std::to_string(i);
		emitter->connect("sig", Callable(probe, "on_one"));
		receivers.push_back(probe);
	}
	emitter->emit_signal("sig", 9);
	EXPECT_EQ(signal_log(), (std::vector<std::string>{ "0:9", "1:9", "2:9", "3:9", "4:9", "5:9", "6:9" }));

	List<Object::Connection> connections;
	emitter->get_signal_connection_list("sig", &connections);
	ASSERT_EQ(connections.size(), 7);
	EXPECT_EQ(connections.front()->get().callable, Callable(receivers[0], "on_one"));
	for (SigProbe *probe : receivers) {
		memdelete(probe);
	}
	// Each target took its connection with it.
	EXPECT_FALSE(emitter->has_connections("sig"));
}

TEST_F(ObjectSignalsTest, AnEmitterFreedByItsHandlerIsNotTouchedAgain) {
	receiver->emitter = emitter;
	SigProbe *later = memnew(SigProbe);
	emitter->connect("sig", Callable(receiver, "on_one_free_emitter"));
	emitter->connect("sig", Callable(later, "on_one"));
	SigProbe *doomed = emitter;
	emitter = nullptr;
	ErrorCapture errors;
	doomed->emit_signal("sig", 1);
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().function, "~Object");
	EXPECT_NE(errors.last().error.find("was freed or unreferenced while a signal is being emitted from it."), std::string::npos);
	EXPECT_EQ(later->calls, 1);
	memdelete(later);
}

TEST_F(ObjectSignalsTest, ReferenceCountedEmitterSurvivesItsEmission) {
	Ref<SigCounted> counted;
	counted.instantiate();
	emitter->connect("sig", Callable(receiver, "on_one"));
	EXPECT_EQ(counted->emit_signal("sig"), ERR_UNAVAILABLE);
	EXPECT_EQ(counted->get_reference_count(), 1);
}

TEST_F(ObjectSignalsTest, ConnectionsAreDroppedAtBothEnds) {
	SigProbe *target = memnew(SigProbe);
	emitter->connect("sig", Callable(target, "on_one"));
	List<Object::Connection> incoming;
	target->get_incoming_connection_list(&incoming);
	ASSERT_EQ(incoming.size(), 1);
	EXPECT_EQ(incoming.front()->get().signal.get_object_id(), emitter->get_instance_id());
	memdelete(emitter);
	emitter = nullptr;
	incoming.clear();
	target->get_incoming_connection_list(&incoming);
	EXPECT_EQ(incoming.size(), 0);
	memdelete(target);
}

TEST_F(ObjectSignalsTest, UserSignals) {
	ErrorCapture errors;
	emitter->add_user_signal(MethodInfo("sig"));
	EXPECT_TRUE(errors.has_error("Condition \"get_ovtype().get_signal_map(false).has(p_signal.name)\" is true.", "add_user_signal"));
	EXPECT_EQ(errors.last().message, "User signal's name conflicts with a built-in signal of 'SigProbe'.");
	emitter->add_user_signal(MethodInfo(""));
	EXPECT_EQ(errors.last().message, "Signal name cannot be empty.");

	emitter->add_user_signal(MethodInfo("native_user"));
	emitter->_remove_user_signal("native_user");
	EXPECT_TRUE(errors.has_error("Condition \"!s->removable\" is true.", "_remove_user_signal"));
	EXPECT_EQ(errors.last().message, "Signal is not removable (not added with add_user_signal).");
	emitter->add_user_signal(MethodInfo("native_user"));
	EXPECT_EQ(errors.last().message, "Trying to add already existing signal 'native_user'.");

	Array arguments;
	Dictionary good;
	good["name"] = "amount";
	good["type"] = int64_t(Variant::INT);
	Dictionary bad;
	bad["name"] = "odd";
	bad["type"] = int64_t(1000);
	arguments.push_back(good);
	arguments.push_back(bad);
	errors.clear();
	emitter->_add_user_signal("scripted", arguments);
	EXPECT_EQ(errors.count(), 1);
	EXPECT_TRUE(emitter->has_user_signal("scripted"));
	List<MethodInfo> signals;
	emitter->get_signal_list(&signals);
	EXPECT_EQ(signals.back()->get().arguments[0].type, Variant::INT);
	EXPECT_EQ(signals.back()->get().arguments[1].type, Variant::NIL);

	const Callable handler(receiver, "on_one");
	emitter->connect("scripted", handler);
	EXPECT_EQ(emitter->emit_signal("scripted", 3), OK);
	emitter->_disconnect("scripted", handler);
	EXPECT_TRUE(emitter->has_user_signal("scripted"));
	emitter->connect("scripted", handler);
	emitter->_remove_user_signal("scripted");
	EXPECT_FALSE(emitter->has_user_signal("scripted"));
	List<Object::Connection> incoming;
	receiver->get_incoming_connection_list(&incoming);
	EXPECT_EQ(incoming.size(), 0);
}

TEST_F(ObjectSignalsTest, ScriptFacingEmitChecksItsFirstArgument) {
	Callable::CallError error;
	ErrorCapture errors;
	EXPECT_EQ(emitter->_emit_signal(nullptr, 0, error), ERR_INVALID_PARAMETER);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 1);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: Error::ERR_INVALID_PARAMETER", "_emit_signal"));
	const Variant number = 42;
	const Variant *args[] = { &number };
	EXPECT_EQ(emitter->_emit_signal(args, 1, error), ERR_INVALID_PARAMETER);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.expected, int32_t(Variant::STRING_NAME));
}

TEST_F(ObjectSignalsTest, ConnectionDictionaryRoundTripAndFlags) {
	const Callable handler(receiver, "on_one");
	emitter->connect("sig", handler, Object::CONNECT_PERSIST);
	EXPECT_EQ(emitter->count_persistent_connections(), 1);
	EXPECT_EQ(emitter->get_connection_flags("sig", handler), uint32_t(Object::CONNECT_PERSIST));

	List<Object::Connection> connections;
	emitter->get_all_signal_connections(&connections);
	const Variant form = connections.front()->get();
	const Object::Connection back(form);
	EXPECT_EQ(back.callable, handler);
	EXPECT_EQ(back.signal.get_name(), StringName("sig"));
	EXPECT_EQ(back.flags, uint32_t(Object::CONNECT_PERSIST));

	Dictionary without_flags;
	without_flags["callable"] = handler;
	EXPECT_EQ(Object::Connection(without_flags).flags, 0u);
}

TEST_F(ObjectSignalsTest, ConnectionsOrderBySignalThenCallable) {
	Object::Connection a_first;
	a_first.signal = ::Signal(emitter, "a");
	a_first.callable = Callable(receiver, "on_one");
	Object::Connection a_second = a_first;
	a_second.callable = Callable(receiver, "on_two");
	Object::Connection b_first = a_first;
	b_first.signal = ::Signal(emitter, "b");

	// The signal decides first; the callable only breaks a tie, whatever its own order.
	const bool callables_ascending = a_first.callable < a_second.callable;
	EXPECT_EQ(a_first < a_second, callables_ascending);
	EXPECT_EQ(a_second < a_first, !callables_ascending);
	EXPECT_EQ(a_first < b_first, a_first.signal < b_first.signal);
	EXPECT_EQ(a_second < b_first, a_first.signal < b_first.signal);
	EXPECT_FALSE(a_first < a_first);
}

TEST_F(ObjectSignalsTest, DeferredConnectionsRunAtTheNextFlush) {
	MessageQueue queue;
	emitter->connect("sig", Callable(receiver, "on_one"), Object::CONNECT_DEFERRED);
	emitter->emit_signal("sig", 5);
	EXPECT_EQ(receiver->calls, 0);
	queue.flush();
	EXPECT_EQ(signal_log(), std::vector<std::string>{ "receiver:5" });
}

} // namespace
