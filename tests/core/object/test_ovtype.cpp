#include "core/object/ovtype.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/object_ov_extension.h"
#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class TypeParentLazy : public Object {
	OVCLASS(TypeParentLazy, Object);
};

class TypeChildFirst : public TypeParentLazy {
	OVCLASS(TypeChildFirst, TypeParentLazy);
};

class TypeConstParent : public Object {
	OVCLASS(TypeConstParent, Object);

protected:
	static void _bind_methods() {
		OVType *type = get_ovtype_static();
		type->bind_integer_constant(StringName(), "SHARED", 1);
		type->bind_integer_constant(StringName(), "PARENT_ONLY", 10);
		type->bind_integer_constant("Object.ConnectFlags", "FLAG_A", 1, true);
		type->bind_integer_constant("Object.ConnectFlags", "FLAG_B", 2, true);
		type->add_signal(MethodInfo("changed"));
	}
};

class TypeConstChild : public TypeConstParent {
	OVCLASS(TypeConstChild, TypeConstParent);

protected:
	static void _bind_methods() {
		OVType *type = get_ovtype_static();
		type->bind_integer_constant(StringName(), "SHARED", 2);
		type->bind_integer_constant("Mode", "MODE_ON", 1);
		type->add_signal(MethodInfo("finished"));
	}
};

class OVTypeTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(OVTypeTest, RequestingAChildFirstCreatesItsParentsRecord) {
	const OVType *child = TypeChildFirst::get_ovtype_static();
	ASSERT_NE(child, nullptr);
	EXPECT_EQ(child->get_super_type(), TypeParentLazy::get_ovtype_static());
	EXPECT_EQ(child->get_super_type()->get_super_type(), Object::get_ovtype_static());
	EXPECT_EQ(child->get_super_type_name(), StringName("TypeParentLazy"));
	EXPECT_TRUE(Object::get_ovtype_static()->get_super_type_name().is_empty());

	const Vector<StringName> &names = child->get_name_hierarchy();
	ASSERT_EQ(names.size(), 3);
	EXPECT_EQ(names[0], StringName("TypeChildFirst"));
	EXPECT_EQ(names[1], StringName("TypeParentLazy"));
	EXPECT_EQ(names[2], StringName("Object"));
	EXPECT_EQ(child->get_init_state(), OVType::InitState::UNINITIALIZED);
	// The getter hands back the same record every time.
	EXPECT_EQ(TypeChildFirst::get_ovtype_static(), child);
}

TEST_F(OVTypeTest, InitialisingAChildFreezesItsParentAndCopiesTheInheritedMaps) {
	ErrorCapture errors;
	TypeConstChild::initialize_class();
	EXPECT_TRUE(errors.empty());

	OVType *parent = TypeConstParent::get_ovtype_static();
	const OVType *child = TypeConstChild::get_ovtype_static();
	EXPECT_EQ(parent->get_init_state(), OVType::InitState::IMMUTABLE);
	EXPECT_EQ(child->get_init_state(), OVType::InitState::MUTABLE);

	// A same-name constant overrides in the child only.
	EXPECT_EQ(child->get_constant_map().get("SHARED"), 2);
	EXPECT_EQ(parent->get_constant_map().get("SHARED"), 1);
	EXPECT_EQ(child->get_constant_map().get("PARENT_ONLY"), 10);
	EXPECT_FALSE(child->get_constant_map(true).has("PARENT_ONLY"));
	EXPECT_TRUE(child->get_signal_map().has("changed"));
	EXPECT_FALSE(child->get_signal_map(true).has("changed"));

	parent->bind_integer_constant(StringName(), "LATE", 5);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"init_state != InitState::MUTABLE\" is true.");
	EXPECT_EQ(errors.last().function, "bind_integer_constant");
	EXPECT_FALSE(parent->get_constant_map().has("LATE"));
	EXPECT_FALSE(child->get_constant_map().has("LATE"));

	parent->add_signal(MethodInfo("late_signal"));
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"init_state != InitState::MUTABLE\" is true.");
	EXPECT_FALSE(parent->get_signal_map().has("late_signal"));

	errors.clear();
	parent->initialize();
	EXPECT_TRUE(errors.has_error("Condition \"init_state != InitState::UNINITIALIZED\" is true.", "initialize"));
}

TEST_F(OVTypeTest, QualifiedEnumNamesFileUnderTheBareName) {
	TypeConstChild::initialize_class();
	const OVType *parent = TypeConstParent::get_ovtype_static();
	const OVType::EnumInfo *flags = parent->get_integer_constant_enum("FLAG_B", true);
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags->name, StringName("ConnectFlags"));
	EXPECT_TRUE(flags->is_bitfield);
	EXPECT_EQ(flags->values.size(), 2u);
	EXPECT_TRUE(parent->get_enum_map(true).has("ConnectFlags"));
	EXPECT_FALSE(parent->get_enum_map(true).has("Object.ConnectFlags"));

	// The child sees inherited enums only through the inherited map.
	const OVType *child = TypeConstChild::get_ovtype_static();
	EXPECT_EQ(child->get_integer_constant_enum("FLAG_A"), flags);
	EXPECT_EQ(child->get_integer_constant_enum("FLAG_A", true), nullptr);
	EXPECT_EQ(child->get_integer_constant_enum("MODE_ON", true)->name, StringName("Mode"));
	EXPECT_EQ(child->get_integer_constant_enum("SHARED"), nullptr);
}

TEST_F(OVTypeTest, DuplicatesAreRefusedNamingTheClass) {
	OVType record(Object::get_ovtype_static(), StringName("TypeDuplicateProbe"));
	record.initialize();
	record.bind_integer_constant(StringName(), "ONCE", 1);
	record.add_signal(MethodInfo("own_signal"));

	ErrorCapture errors;
	record.bind_integer_constant(StringName(), "ONCE", 2);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"self_constant_map.has(p_name)\" is true.");
	EXPECT_EQ(errors.last().message, "Class 'TypeDuplicateProbe' already has constant 'ONCE'.");
	EXPECT_EQ(record.get_constant_map().get("ONCE"), 1);

	// A signal an ancestor declared counts as declared.
	TypeConstChild::initialize_class();
	OVType child_record(TypeConstChild::get_ovtype_static(), StringName("TypeSignalProbe"));
	child_record.initialize();
	MethodInfo duplicate("changed", PropertyInfo(Variant::INT, "value"));
	child_record.add_signal(std::move(duplicate));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"signal_map.has(signal_name)\" is true.");
	EXPECT_EQ(errors.last().message, "Class 'TypeSignalProbe' already has signal 'changed'.");
	EXPECT_EQ(duplicate.arguments.size(), 1); // Left untouched.
	EXPECT_FALSE(child_record.get_signal_map(true).has("changed"));
}

TEST_F(OVTypeTest, BindingOffTheMainThreadIsRefused) {
	OVType record(Object::get_ovtype_static(), StringName("TypeThreadProbe"));
	record.initialize();
	ErrorCapture errors;
	std::thread worker([&record]() {
		record.bind_integer_constant(StringName(), "FROM_WORKER", 1);
		record.add_signal(MethodInfo("from_worker"));
	});
	worker.join();
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"!Thread::is_main_thread()\" is true.");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"!Thread::is_main_thread()\" is true.");
	EXPECT_FALSE(record.get_constant_map().has("FROM_WORKER"));
	EXPECT_FALSE(record.get_signal_map().has("from_worker"));
}

TEST_F(OVTypeTest, NameQueriesGoThroughTheRecord) {
	EXPECT_EQ(TypeChildFirst::static_class_name(), String("TypeChildFirst"));
	EXPECT_EQ(TypeChildFirst::get_class_static(), String("TypeChildFirst"));
	EXPECT_EQ(Object::get_class_static(), String("Object"));
	EXPECT_NE(TypeChildFirst::get_class_ptr_static(), TypeParentLazy::get_class_ptr_static());
	EXPECT_TRUE(TypeChildFirst::get_ovtype_static()->is_class("Object"));
	EXPECT_FALSE(TypeParentLazy::get_ovtype_static()->is_class("TypeChildFirst"));
}

TEST_F(OVTypeTest, ExtensionRecordsMakeAndDropTheirTypeOnce) {
	Object::initialize_class();
	ObjectOVExtension extension;
	extension.parent_class_name = "Object";
	extension.class_name = "TypeExtensionProbe";

	ErrorCapture errors;
	extension.create_ovtype();
	ASSERT_NE(extension.ovtype, nullptr);
	OVType *first = extension.ovtype;
	EXPECT_EQ(first->get_super_type(), Object::get_ovtype_static());
	EXPECT_EQ(first->get_init_state(), OVType::InitState::MUTABLE);
	EXPECT_TRUE(errors.empty());

	extension.create_ovtype();
	EXPECT_TRUE(errors.has_error("Condition \"ovtype\" is true.", "create_ovtype"));
	EXPECT_EQ(extension.ovtype, first);

	extension.destroy_ovtype();
	EXPECT_EQ(extension.ovtype, nullptr);
	errors.clear();
	extension.destroy_ovtype();
	EXPECT_TRUE(errors.has_error("Condition \"!ovtype\" is true.", "destroy_ovtype"));

	// A record still holding its type drops it quietly when destroyed.
	ObjectOVExtension holder;
	holder.parent_class_name = "Object";
	holder.class_name = "TypeExtensionHolder";
	holder.create_ovtype();
	errors.clear();
}

// Runs alone: releasing the pool destroys every record of the process.
TEST(IsolatedOVTypeAutorelease, ReleaseDestroysQueuedRecordsAndSkipsClearedOnes) {
	ensure_object_model_ready();
	static OVType *queued = memnew(OVType(nullptr, StringName("TypeQueuedProbe")));
	static OVType *cleared = nullptr;
	autorelease_type_record(&queued);
	autorelease_type_record(&cleared);

	ErrorCapture errors;
	release_autoreleased_type_records();
	EXPECT_EQ(queued, nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "OVType in autorelease pool was cleaned up before being auto-released. Ignoring.");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);

	// The pool is empty afterwards: a second release finds nothing.
	errors.clear();
	release_autoreleased_type_records();
	EXPECT_TRUE(errors.empty());
}

} // namespace
