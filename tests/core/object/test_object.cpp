#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

// Logs every notification and can refuse its own deletion once.
class LifecycleProbe : public Object {
	OVCLASS(LifecycleProbe, Object);

public:
	bool refuse_deletion = false;

protected:
	void _notification(int p_what) {
		call_log().push_back(log_entry("probe", p_what));
		if (p_what == NOTIFICATION_PREDELETE && refuse_deletion) {
			cancel_free();
		}
	}
};

class QuietNode : public Object {
	OVCLASS(QuietNode, Object);

public:
	bool wants_signal_lock() const override { return false; }
};

class UnrelatedProbe : public Object {
	OVCLASS(UnrelatedProbe, Object);
};

// Stands for a class with an ancestry bit: casts to it test the bit.
class FlaggedProbe : public Object {
	OVCLASS(FlaggedProbe, Object);

public:
	FlaggedProbe() { _define_ancestry(ANCESTRY_SCRIPT); }
};

class FlaggedChild : public FlaggedProbe {
	OVCLASS(FlaggedChild, FlaggedProbe);
};

} // namespace

template <>
struct OVAncestry<FlaggedProbe> {
	static constexpr uint32_t bit = Object::ANCESTRY_SCRIPT;
};

namespace {

class ObjectTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
	void SetUp() override { call_log().clear(); }
};

TEST_F(ObjectTest, CreationPostInitialisesAndCachesTheRecord) {
	LifecycleProbe *probe = memnew(LifecycleProbe);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "probe:0" }));
	EXPECT_EQ(ObjectTestAccess::cached_ovtype(probe), LifecycleProbe::get_ovtype_static());
	EXPECT_TRUE(ObjectTestAccess::has_signal_lock(probe));
	EXPECT_EQ(probe->get_class_name(), StringName("LifecycleProbe"));
	EXPECT_EQ(probe->get_class(), String("LifecycleProbe"));
	EXPECT_EQ(ObjectDB::get_instance(probe->get_instance_id()), probe);
	EXPECT_TRUE(ClassDB::class_exists("LifecycleProbe"));

	QuietNode *quiet = memnew(QuietNode);
	EXPECT_FALSE(ObjectTestAccess::has_signal_lock(quiet));

	call_log().clear();
	const ObjectID id = probe->get_instance_id();
	memdelete(probe);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "probe:1", "probe:3" }));
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	memdelete(quiet);
}

TEST_F(ObjectTest, CancelledDeletionKeepsScriptAndExtension) {
	LifecycleProbe *probe = memnew(LifecycleProbe);
	RecordingExtension extension;
	ObjectTestAccess::set_extension(probe, &extension.record, nullptr);
	bool script_destroyed = false;
	RecordingScriptInstance *script = memnew(RecordingScriptInstance);
	script->destroyed = &script_destroyed;
	probe->set_script_instance(script);
	probe->refuse_deletion = true;
	call_log().clear();

	memdelete(probe);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "script_reversed:1", "extension_reversed:1", "probe:1" }));
	EXPECT_FALSE(script_destroyed);
	EXPECT_EQ(extension.freed, 0);
	EXPECT_EQ(probe->get_script_instance(), script);
	EXPECT_EQ(probe->get_extension_class(), &extension.record);
	EXPECT_EQ(ObjectTestAccess::cached_ovtype(probe), LifecycleProbe::get_ovtype_static());
	EXPECT_EQ(ObjectDB::get_instance(probe->get_instance_id()), probe);

	probe->refuse_deletion = false;
	call_log().clear();
	memdelete(probe);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "script_reversed:1", "extension_reversed:1", "probe:1",
								  "script_reversed:3", "extension_reversed:3", "probe:3" }));
	EXPECT_TRUE(script_destroyed);
	EXPECT_EQ(extension.freed, 1);
}

TEST_F(ObjectTest, PostInitialisationCanBeSplit) {
	LifecycleProbe *probe = new (MemnewTag{}) LifecycleProbe;
	EXPECT_EQ(ObjectTestAccess::cached_ovtype(probe), nullptr);
	probe->prepare_class();
	EXPECT_EQ(ObjectTestAccess::cached_ovtype(probe), LifecycleProbe::get_ovtype_static());
	EXPECT_FALSE(ObjectTestAccess::has_signal_lock(probe));
	EXPECT_TRUE(call_log().empty());
	probe->finish_postinitialize();
	EXPECT_TRUE(ObjectTestAccess::has_signal_lock(probe));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "probe:0" }));
	memdelete(probe);
}

TEST_F(ObjectTest, TextFormShowsTheClassAndTheSignedId) {
	Object *object = memnew(Object);
	const ObjectID real = ObjectTestAccess::swap_id(object, ObjectID(uint64_t(1234)));
	EXPECT_EQ(object->_to_string(), String("<Object#1234>"));
	ObjectTestAccess::swap_id(object, real);
	memdelete(object);

	// A reference-counted id has bit 63 set and so reads as a negative number.
	Object *counted = memnew(Object(true));
	const ObjectID id = counted->get_instance_id();
	EXPECT_TRUE(id.is_ref_counted());
	EXPECT_TRUE(counted->is_ref_counted());
	EXPECT_EQ(counted->_to_string(), String("<Object#") + String::num_int64(int64_t(id)) + ">");
	EXPECT_LT(int64_t(id), 0);
	memdelete(counted);
}

TEST_F(ObjectTest, ClassQueriesAndCasts) {
	FlaggedChild *child = memnew(FlaggedChild);
	Object *object = child;
	EXPECT_TRUE(object->is_class(StringName("FlaggedProbe")));
	EXPECT_TRUE(object->is_class(String("Object")));
	EXPECT_FALSE(object->is_class(StringName("UnrelatedProbe")));
	EXPECT_TRUE(object->is_class_ptr(FlaggedProbe::get_class_ptr_static()));
	EXPECT_TRUE(object->is_class_ptr(Object::get_class_ptr_static()));
	EXPECT_FALSE(object->is_class_ptr(UnrelatedProbe::get_class_ptr_static()));

	EXPECT_EQ(Object::cast_to<FlaggedChild>(object), child);
	EXPECT_EQ(Object::cast_to<FlaggedProbe>(object), child);
	EXPECT_EQ(Object::cast_to<UnrelatedProbe>(object), nullptr);
	EXPECT_EQ(Object::cast_to<Object>(object), object);
	EXPECT_EQ(Object::cast_to<FlaggedProbe>(static_cast<Object *>(nullptr)), nullptr);
	EXPECT_TRUE(object->has_ancestry(Object::ANCESTRY_SCRIPT));

	UnrelatedProbe *unrelated = memnew(UnrelatedProbe);
	EXPECT_EQ(Object::cast_to<FlaggedProbe>(unrelated), nullptr);
	EXPECT_EQ(Object::cast_to<FlaggedChild>(static_cast<const Object *>(unrelated)), nullptr);
	memdelete(unrelated);
	memdelete(child);
}

TEST_F(ObjectTest, UntrackedObjectsLeaveTheDatabase) {
	Object *object = memnew(Object);
	const ObjectID id = object->get_instance_id();
	object->untrack_instance();
	EXPECT_TRUE(object->get_instance_id().is_null());
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	object->untrack_instance(); // Nothing left to remove.
	memdelete(object);
}

TEST_F(ObjectTest, CallingFreeDeletesTheObject) {
	LifecycleProbe *probe = memnew(LifecycleProbe);
	const ObjectID id = probe->get_instance_id();

	Callable::CallError error;
	const Object *constant = probe;
	constant->callp_const("free", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST);
	EXPECT_EQ(ObjectDB::get_instance(id), probe);

	probe->callp("free", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

struct BindingLog {
	std::vector<std::string> events;
	int next_binding = 0;
	int bindings[16] = {};
};

BindingLog *binding_log = nullptr;

void *create_binding(void *p_token, void *p_instance) {
	int *binding = &binding_log->bindings[binding_log->next_binding++];
	*binding = int(reinterpret_cast<intptr_t>(p_token));
	binding_log->events.push_back("create:" + std::to_string(*binding));
	return binding;
}

void free_binding(void *p_token, void *p_instance, void *p_binding) {
	binding_log->events.push_back("free:" + std::to_string(*static_cast<int *>(p_binding)));
}

void *token(intptr_t p_value) {
	return reinterpret_cast<void *>(p_value);
}

TEST_F(ObjectTest, InstanceBindingsAreCreatedOnDemandAndFreedInOrder) {
	BindingLog log;
	binding_log = &log;
	const Object::InstanceBindingCallbacks callbacks{ &create_binding, &free_binding, nullptr };
	Object *object = memnew(Object);

	EXPECT_EQ(object->get_instance_binding(token(1), nullptr), nullptr);
	EXPECT_FALSE(object->has_instance_binding(token(1)));

	// Nine tokens take the array through capacities 1, 2, 4, 8 and 16.
	for (intptr_t i = 1; i <= 9; i++) {
		int *binding = static_cast<int *>(object->get_instance_binding(token(i), &callbacks));
		ASSERT_NE(binding, nullptr);
		EXPECT_EQ(*binding, i);
	}
	for (intptr_t i = 1; i <= 9; i++) {
		EXPECT_TRUE(object->has_instance_binding(token(i)));
		EXPECT_EQ(*static_cast<int *>(object->get_instance_binding(token(i), &callbacks)), i);
	}
	EXPECT_EQ(log.next_binding, 9); // Found bindings are not created again.

	object->free_instance_binding(token(4));
	EXPECT_FALSE(object->has_instance_binding(token(4)));
	EXPECT_EQ(*static_cast<int *>(object->get_instance_binding(token(9), nullptr)), 9);
	object->free_instance_binding(token(99)); // Unknown tokens change nothing.

	log.events.clear();
	memdelete(object);
	EXPECT_EQ(log.events, (std::vector<std::string>{ "free:1", "free:2", "free:3", "free:5", "free:6", "free:7",
								  "free:8", "free:9" }));
	binding_log = nullptr;
}

TEST_F(ObjectTest, SetInstanceBindingUsesTheFirstRecordOnce) {
	BindingLog log;
	binding_log = &log;
	const Object::InstanceBindingCallbacks callbacks{ nullptr, &free_binding, nullptr };
	Object *object = memnew(Object);
	int first = 10;
	int second = 20;

	ErrorCapture errors;
	object->set_instance_binding(token(1), &first, &callbacks);
	EXPECT_TRUE(errors.empty());
	object->set_instance_binding(token(2), &second, &callbacks);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error,
			"Condition \"_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr\" is true.");
	EXPECT_EQ(errors.last().function, "set_instance_binding");
	EXPECT_EQ(object->get_instance_binding(token(1), nullptr), &first);
	EXPECT_FALSE(object->has_instance_binding(token(2)));

	memdelete(object);
	EXPECT_EQ(log.events, (std::vector<std::string>{ "free:10" }));
	binding_log = nullptr;
}

TEST_F(ObjectTest, MessagesStayAsWrittenWithoutTranslation) {
	Object *object = memnew(Object);
	EXPECT_TRUE(object->can_translate_messages());
	EXPECT_EQ(object->tr("Hello"), String("Hello"));
	EXPECT_EQ(object->tr_n("apple", "apples", 0), String("apples"));
	EXPECT_EQ(object->tr_n("apple", "apples", 1), String("apple"));
	EXPECT_EQ(object->tr_n("apple", "apples", 2), String("apples"));
	object->set_message_translation(false);
	EXPECT_FALSE(object->can_translate_messages());
	EXPECT_EQ(object->tr_n("apple", "apples", 1), String("apple"));

	EXPECT_TRUE(object->get_translation_domain().is_empty());
	object->set_translation_domain("menus");
	EXPECT_EQ(object->get_translation_domain(), StringName("menus"));

	EXPECT_FALSE(object->is_blocking_signals());
	object->set_block_signals(true);
	EXPECT_TRUE(object->is_blocking_signals());
	EXPECT_FALSE(object->is_queued_for_deletion());
	EXPECT_EQ(object->get_save_class_name(), String("Object"));
	memdelete(object);
}

TEST_F(ObjectTest, StaticPropertyTypesComeFromTheClassOrTheScript) {
	LifecycleProbe::initialize_class();
	ClassDB::ClassInfo *info = ClassDBTestAccess::class_info("LifecycleProbe");
	ASSERT_NE(info, nullptr);
	ClassDB::PropertySetGet accessors;
	accessors.type = Variant::VECTOR2;
	info->property_setget.insert("position", accessors);

	LifecycleProbe *probe = memnew(LifecycleProbe);
	probe->set_script_instance(memnew(RecordingScriptInstance));
	bool valid = false;
	EXPECT_EQ(probe->get_static_property_type("position", &valid), Variant::VECTOR2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->get_static_property_type("script_int", &valid), Variant::INT);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->get_static_property_type("unknown", &valid), Variant::NIL);
	EXPECT_FALSE(valid);

	struct Case {
		Vector<StringName> path;
		Variant::Type type;
		bool valid;
	};
	const Case cases[] = {
		{ {}, Variant::NIL, false },
		{ { "unknown" }, Variant::NIL, false },
		{ { "unknown", "x" }, Variant::NIL, false },
		{ { "script_dict" }, Variant::DICTIONARY, true },
		{ { "script_dict", "key" }, Variant::NIL, false },
		{ { "position" }, Variant::VECTOR2, true },
	};
	for (const Case &test : cases) {
		valid = !test.valid;
		EXPECT_EQ(probe->get_static_property_type_indexed(test.path, &valid), test.type);
		EXPECT_EQ(valid, test.valid);
	}
	info->property_setget.erase("position");
	memdelete(probe);
}

TEST_F(ObjectTest, ValidationRunsClassThenExtensionThenScript) {
	Object *object = memnew(Object);
	ObjectOVExtension record;
	record.validate_property = [](void *, OVExtensionPropertyInfo *p_info) {
		if (*p_info->name == StringName("renamed")) {
			p_info->hint = PROPERTY_HINT_RANGE;
			static const StringName new_name("script_hidden");
			p_info->name = &new_name;
			return true;
		}
		return false;
	};
	ObjectTestAccess::set_extension(object, &record, nullptr);
	object->set_script_instance(memnew(RecordingScriptInstance));

	PropertyInfo info(Variant::INT, "renamed");
	object->validate_property(info);
	EXPECT_EQ(info.name, String("script_hidden"));
	EXPECT_EQ(info.hint, PROPERTY_HINT_RANGE);
	// The script saw the extension's result and hid the property.
	EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_NONE));

	ObjectTestAccess::set_extension(object, nullptr, nullptr);
	memdelete(object);
}

} // namespace
