#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/object/ov_virtual.h"
#include "core/variant/array.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/object/test_script.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class CallProbe : public Object {
	OVCLASS(CallProbe, Object);

public:
	bool *destroyed = nullptr;
	int64_t last = 0;

	String script_method(int64_t p_value) { return "class:" + String::num_int64(p_value); }
	int64_t twice(int64_t p_value) { return p_value * 2; }
	void store(int64_t p_value) { last = p_value; }
	int64_t read_last() const { return last; }

	// A virtual with a fallback and one that must be overridden.
	OVVIRTUAL(_scaled, int64_t(int64_t))
	OVVIRTUAL_REQUIRED(_must, void())

	int64_t scaled(int64_t p_value) {
		int64_t result = 0;
		if (_ov_call__scaled(result, p_value)) {
			return result;
		}
		return p_value;
	}
	void must() { _ov_call__must(); }

	~CallProbe() override {
		if (destroyed != nullptr) {
			*destroyed = true;
		}
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("script_method", &CallProbe::script_method);
		ClassDB::bind_method("twice", &CallProbe::twice);
		ClassDB::bind_method("store", &CallProbe::store);
		ClassDB::bind_method("read_last", &CallProbe::read_last);
	}
};

class CallProbeChild : public CallProbe {
	OVCLASS(CallProbeChild, CallProbe);
};

class ObjectCallsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<CallProbe>();
			ClassDB::register_class<CallProbeChild>();
		}
	}
};

Variant call(Object *p_object, const StringName &p_method, std::initializer_list<Variant> p_args,
		Callable::CallError &r_error) {
	const Variant *pointers[8] = {};
	int count = 0;
	for (const Variant &value : p_args) {
		pointers[count++] = &value;
	}
	return p_object->callp(p_method, pointers, count, r_error);
}

TEST_F(ObjectCallsTest, FreeByNameDeletesAPlainObjectOnlyThroughTheNonConstCall) {
	bool destroyed = false;
	CallProbe *probe = memnew(CallProbe);
	probe->destroyed = &destroyed;
	Callable::CallError error;
	probe->callp_const("free", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST);
	EXPECT_FALSE(destroyed);
	call(probe, "free", { 1, 2, 3 }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(destroyed);
}

TEST_F(ObjectCallsTest, FreeByNameRefusesAReferenceCountedObject) {
	Ref<RefCounted> counted;
	counted.instantiate();
	ErrorCapture errors;
	Callable::CallError error;
	counted->callp("free", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(errors.count(), 1);
	EXPECT_EQ(counted->get_reference_count(), 1);
}

TEST_F(ObjectCallsTest, TheScriptAnswersFirstUnlessItLacksTheMethod) {
	CallProbe *probe = memnew(CallProbe);
	Ref<TestScript> script;
	script.instantiate();
	probe->set_script(script);

	Callable::CallError error;
	EXPECT_EQ(String(call(probe, "script_method", { 4 }, error)), "script:4");
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(call(probe, "script_method", { 4, 5 }, error), Variant());
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS);
	call(probe, "script_method", {}, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(int64_t(call(probe, "twice", { 4 }, error)), 8);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	call(probe, "nothing_here", {}, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	memdelete(probe);
}

TEST_F(ObjectCallsTest, ConstCallsRefuseNonConstMethods) {
	CallProbe *probe = memnew(CallProbe);
	Callable::CallError error;
	probe->callp_const("read_last", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	for (const char *name : { "to_string", "connect", "callv", "store" }) {
		probe->callp_const(name, nullptr, 0, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST) << name;
	}
	memdelete(probe);
}

TEST_F(ObjectCallsTest, ScriptFacingCallChecksTheName) {
	CallProbe *probe = memnew(CallProbe);
	Callable::CallError error;
	call(probe, "call", {}, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 1);
	call(probe, "call", { 42 }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, int32_t(Variant::STRING_NAME));
	EXPECT_EQ(int64_t(call(probe, "call", { StringName("twice"), 21 }, error)), 42);
	memdelete(probe);
}

TEST_F(ObjectCallsTest, CallvReportsFailures) {
	CallProbe *probe = memnew(CallProbe);
	Array arguments;
	arguments.push_back(5);
	EXPECT_EQ(int64_t(probe->callv("twice", arguments)), 10);
	ErrorCapture errors;
	EXPECT_EQ(probe->callv("missing", arguments), Variant());
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: Variant()", "callv"));
	EXPECT_EQ(errors.last().message.rfind("Error calling method from 'callv': ", 0), 0u);

	Array many;
	for (int i = 0; i < 40; i++) {
		many.push_back(i);
	}
	// Beyond the inline room the pointers go to the heap; surplus arguments are ignored by the bind.
	errors.clear();
	EXPECT_EQ(int64_t(probe->callv("twice", many)), 0);
	EXPECT_EQ(errors.count(), 0);
	memdelete(probe);
}

TEST_F(ObjectCallsTest, EveryObjectMethodIsFoundOnASubclass) {
	CallProbeChild *child = memnew(CallProbeChild);
	for (const char *name :
			{ "get_class", "is_class", "set", "get", "set_indexed", "get_indexed", "get_property_list", "get_method_list",
					"property_can_revert", "property_get_revert", "notification", "to_string", "get_instance_id",
					"set_script", "get_script", "set_meta", "remove_meta", "get_meta", "has_meta", "get_meta_list",
					"add_user_signal", "has_user_signal", "remove_user_signal", "emit_signal", "call", "call_deferred",
					"set_deferred", "callv", "has_method", "get_method_argument_count", "has_signal", "get_signal_list",
					"get_signal_connection_list", "get_incoming_connections", "connect", "disconnect", "is_connected",
					"has_connections", "set_block_signals", "is_blocking_signals", "notify_property_list_changed",
					"set_message_translation", "can_translate_messages", "tr", "tr_n", "get_translation_domain",
					"set_translation_domain", "is_queued_for_deletion", "cancel_free", "free", "twice" }) {
		EXPECT_TRUE(child->has_method(name)) << name;
	}
	EXPECT_FALSE(child->has_method("nothing_here"));
	bool valid = false;
	EXPECT_EQ(child->get_method_argument_count("free", &valid), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(child->get_method_argument_count("twice", &valid), 1);
	EXPECT_EQ(ClassDB::get_integer_constant("Object", "CONNECT_APPEND_SOURCE_OBJECT"), 16);
	EXPECT_TRUE(ClassDB::is_enum_bitfield("Object", "ConnectFlags"));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Object", "NOTIFICATION_PREDELETE"), StringName());
	memdelete(child);
}

TEST_F(ObjectCallsTest, DeferredCallsAndSetsGoThroughTheQueue) {
	MessageQueue queue;
	CallProbe *probe = memnew(CallProbe);
	Callable::CallError error;
	call(probe, "call_deferred", { StringName("store"), 8 }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(probe->last, 0);
	queue.flush();
	EXPECT_EQ(probe->last, 8);
	memdelete(probe);
}

TEST_F(ObjectCallsTest, VirtualsFallBackAndReportARequiredOneOnce) {
	CallProbe *probe = memnew(CallProbe);
	EXPECT_EQ(probe->scaled(3), 3);
	ErrorCapture errors;
	probe->must();
	probe->must();
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().error, "Required virtual method CallProbe::_must must be overridden before calling.");
	memdelete(probe);
}

// An extension that implements _scaled as tripling, found through the hash-aware function lookup.
struct TriplingExtension {
	static int lookups;
	static uint32_t seen_hash;
	static void scaled(void *, const void **p_args, void *r_ret) {
		*static_cast<int64_t *>(r_ret) = *static_cast<const int64_t *>(p_args[0]) * 3;
	}
	static void *get_virtual(void *, const StringName *p_name, uint32_t p_hash) {
		lookups++;
		seen_hash = p_hash;
		return *p_name == StringName("_scaled") ? reinterpret_cast<void *>(&scaled) : nullptr;
	}
};
int TriplingExtension::lookups = 0;
uint32_t TriplingExtension::seen_hash = 0;

TEST_F(ObjectCallsTest, ExtensionVirtualsAreLookedUpOncePerObject) {
	RecordingExtension extension;
	extension.record.free_instance = nullptr;
	extension.record.get_virtual = &TriplingExtension::get_virtual;
	CallProbe *probe = memnew(CallProbe);
	ObjectTestAccess::set_extension(probe, &extension.record, nullptr);
	TriplingExtension::lookups = 0;
	EXPECT_EQ(probe->scaled(2), 6);
	EXPECT_EQ(probe->scaled(5), 15);
	EXPECT_EQ(TriplingExtension::lookups, 1);
	MethodInfo description("_scaled", PropertyInfo(Variant::INT, String()));
	description.return_val = PropertyInfo(Variant::INT, String());
	EXPECT_EQ(TriplingExtension::seen_hash, description.compatibility_hash());

	// Without any lookup the slot records "not implemented".
	RecordingExtension bare;
	CallProbe *other = memnew(CallProbe);
	ObjectTestAccess::set_extension(other, &bare.record, nullptr);
	void *slot = nullptr;
	other->get_virtual_method_ptr(0, &slot, "_scaled", false);
	EXPECT_EQ(slot, reinterpret_cast<void *>(~uintptr_t(0)));
	EXPECT_EQ(other->scaled(4), 4);
	ObjectTestAccess::set_extension(other, nullptr, nullptr);
	ObjectTestAccess::set_extension(probe, nullptr, nullptr);
	memdelete(other);
	memdelete(probe);
}

} // namespace
