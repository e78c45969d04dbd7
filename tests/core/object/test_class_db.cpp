#include "core/object/class_db.h"

#include "core/object/object_ov_extension.h"
#include "core/object/ref_counted.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CdbCreatable : public Object {
	OVCLASS(CdbCreatable, Object);

public:
	bool post_initialised = false;

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_POSTINITIALIZE) {
			post_initialised = true;
		}
	}
};

class CdbCreatableChild : public CdbCreatable {
	OVCLASS(CdbCreatableChild, CdbCreatable);
};

class CdbAbstract : public Object {
	OVCLASS(CdbAbstract, Object);
};

class CdbInternal : public Object {
	OVCLASS(CdbInternal, Object);
};

class CdbVirtual : public Object {
	OVCLASS(CdbVirtual, Object);
};

class CdbDisabled : public Object {
	OVCLASS(CdbDisabled, Object);
};

class CdbDisabledMapped : public Object {
	OVCLASS(CdbDisabledMapped, Object);
};

class CdbExtensionHost : public Object {
	OVCLASS(CdbExtensionHost, Object);
};

class CdbCustom : public Object {
	OVCLASS(CdbCustom, Object);

public:
	static inline ClassDB::CreationFunc installed = nullptr;
	static Object *_create_ptr_func(bool p_notify_postinitialize) {
		return installed != nullptr ? installed(p_notify_postinitialize) : nullptr;
	}
};

class CdbLate : public Object {
	OVCLASS(CdbLate, Object);
};

class ClassDBTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (registered) {
			return;
		}
		registered = true;
		ClassDB::register_class<CdbCreatable>();
		ClassDB::register_class<CdbCreatableChild>();
		ClassDB::register_abstract_class<CdbAbstract>();
		ClassDB::register_internal_class<CdbInternal>();
		ClassDB::register_class<CdbVirtual>(true);
		ClassDB::register_class<CdbDisabled>();
		ClassDB::register_class<CdbDisabledMapped>();
		ClassDB::register_internal_class<CdbExtensionHost>();
		ClassDB::register_custom_instance_class<CdbCustom>();
		ClassDB::set_class_enabled("CdbDisabled", false);
		ClassDB::set_class_enabled("CdbDisabledMapped", false);
		ClassDB::add_compatibility_class("CdbDisabledMapped", "CdbCreatable");
		ClassDB::add_compatibility_class("CdbOldName", "CdbCreatable");
		ClassDB::add_compatibility_class("CdbOldMissing", "CdbNeverRegistered");
	}
};

TEST_F(ClassDBTest, RegistrationTemplatesSetTheRecord) {
	struct Case {
		const char *name;
		bool creatable;
		bool exposed;
		bool is_virtual;
	};
	const Case cases[] = {
		{ "CdbCreatable", true, true, false },
		{ "CdbAbstract", false, true, false },
		{ "CdbInternal", true, false, false },
		{ "CdbVirtual", true, true, true },
		{ "CdbCustom", true, true, false },
	};
	for (const Case &test : cases) {
		const ClassDB::ClassInfo *info = ClassDBTestAccess::class_info(test.name);
		ASSERT_NE(info, nullptr) << test.name;
		EXPECT_EQ(info->creation_func != nullptr, test.creatable) << test.name;
		EXPECT_EQ(info->exposed, test.exposed) << test.name;
		EXPECT_EQ(info->is_virtual, test.is_virtual) << test.name;
		EXPECT_EQ(info->api, ClassDB::API_CORE) << test.name;
		EXPECT_EQ(info->parent, ClassDBTestAccess::class_info("Object")) << test.name;
	}
	EXPECT_EQ(ClassDBTestAccess::class_info("Object")->parent, nullptr);
	EXPECT_EQ(ClassDBTestAccess::class_info("CdbCreatableChild")->parent, ClassDBTestAccess::class_info("CdbCreatable"));
	EXPECT_EQ(ClassDB::get_api_type("CdbCreatable"), ClassDB::API_CORE);
	EXPECT_EQ(ClassDB::get_api_hash(ClassDB::API_CORE), 0u);
	EXPECT_EQ(ClassDB::get_api_hash(ClassDB::API_EXTENSION), 0u);
}

TEST_F(ClassDBTest, InstantiateCreatesAPostInitialisedObject) {
	Object *object = ClassDB::instantiate("CdbCreatable");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class_name(), StringName("CdbCreatable"));
	EXPECT_TRUE(static_cast<CdbCreatable *>(object)->post_initialised);
	memdelete(object);

	Object *quiet = ClassDB::instantiate_without_postinitialize("CdbCreatable");
	ASSERT_NE(quiet, nullptr);
	EXPECT_FALSE(static_cast<CdbCreatable *>(quiet)->post_initialised);
	EXPECT_EQ(ObjectTestAccess::cached_ovtype(quiet), CdbCreatable::get_ovtype_static());
	quiet->finish_postinitialize();
	EXPECT_TRUE(static_cast<CdbCreatable *>(quiet)->post_initialised);
	memdelete(quiet);
}

TEST_F(ClassDBTest, RefusedInstantiationsNameTheRequestedClass) {
	struct Case {
		const char *name;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ "CdbNowhere", "Parameter \"ti\" is null.", "Cannot get class 'CdbNowhere'." },
		{ "CdbOldMissing", "Parameter \"ti\" is null.", "Cannot get class 'CdbOldMissing'." },
		{ "CdbDisabled", "Condition \"ti->disabled\" is true. Returning: nullptr", "Class 'CdbDisabled' is disabled." },
		{ "CdbInternal", "Condition \"!ti->exposed\" is true. Returning: nullptr", "Class 'CdbInternal' isn't exposed." },
		{ "CdbAbstract", "Parameter \"ti->creation_func\" is null.",
				"Class 'CdbAbstract' or its base class cannot be instantiated." },
	};
	for (const Case &test : cases) {
		ErrorCapture errors;
		EXPECT_EQ(ClassDB::instantiate(test.name), nullptr) << test.name;
		ASSERT_EQ(errors.count(), 1u) << test.name;
		EXPECT_EQ(errors.last().error, test.error);
		EXPECT_EQ(errors.last().message, test.message);
		EXPECT_EQ(errors.last().function, "_instantiate_internal");
	}
}

TEST_F(ClassDBTest, OldNamesAndDisabledClassesFallBackToTheirReplacement) {
	for (const char *name : { "CdbOldName", "CdbDisabledMapped" }) {
		ErrorCapture errors;
		Object *object = ClassDB::instantiate(name);
		ASSERT_NE(object, nullptr) << name;
		EXPECT_EQ(object->get_class_name(), StringName("CdbCreatable"));
		EXPECT_TRUE(errors.empty());
		memdelete(object);
	}
	EXPECT_EQ(ClassDB::get_compatibility_class("CdbOldName"), StringName("CdbCreatable"));
	EXPECT_TRUE(ClassDB::get_compatibility_class("CdbCreatable").is_empty());
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("CdbOldName"), StringName("CdbCreatable"));
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("CdbDisabledMapped"), StringName("CdbDisabledMapped"));
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("CdbNowhere"), StringName("CdbNowhere"));
	// Enabled checks follow the mapping too: the disabled class answers for its replacement.
	EXPECT_FALSE(ClassDB::is_class_enabled("CdbDisabled"));
	EXPECT_TRUE(ClassDB::is_class_enabled("CdbOldName"));
}

TEST_F(ClassDBTest, InternalClassesAreCreatedOnlyWithoutTheExposedCheck) {
	Object *object = ClassDB::_instantiate_internal("CdbInternal", true, false);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class_name(), StringName("CdbInternal"));
	memdelete(object);
}

TEST_F(ClassDBTest, CustomInstanceClassesUseWhatIsInstalled) {
	ErrorCapture errors;
	EXPECT_EQ(ClassDB::instantiate("CdbCustom"), nullptr);
	EXPECT_TRUE(errors.empty());

	CdbCustom::installed = [](bool) -> Object * { return memnew(CdbCreatable); };
	Object *object = ClassDB::instantiate("CdbCustom");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class_name(), StringName("CdbCreatable"));
	memdelete(object);
	CdbCustom::installed = nullptr;
}

TEST_F(ClassDBTest, AddingAClassTwiceKeepsTheFirstRecord) {
	ClassDB::ClassInfo *info = ClassDBTestAccess::class_info("CdbCreatable");
	const ClassDB::CreationFunc creation = info->creation_func;
	ErrorCapture errors;
	ClassDB::add_class(CdbCreatable::get_ovtype_static(), Object::get_ovtype_static());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"classes.has(name)\" is true.");
	EXPECT_EQ(errors.last().message, "Class 'CdbCreatable' already exists.");
	EXPECT_EQ(errors.last().function, "_add_class");
	EXPECT_EQ(ClassDBTestAccess::class_info("CdbCreatable"), info);
	EXPECT_EQ(info->creation_func, creation);
	EXPECT_TRUE(info->exposed);

	// A record whose parent was never added gets no parent.
	// The table keeps pointing at these records, so they stay for the rest of the run.
	static OVType orphan_parent(Object::get_ovtype_static(), StringName("CdbUnaddedParent"));
	static OVType orphan(&orphan_parent, StringName("CdbOrphan"));
	errors.clear();
	ClassDB::add_class(&orphan, &orphan_parent);
	EXPECT_TRUE(errors.has_error("Condition \"!classes.has(ti.ovtype->get_super_type_name())\" is true.", "_add_class"));
	ASSERT_NE(ClassDBTestAccess::class_info("CdbOrphan"), nullptr);
	EXPECT_EQ(ClassDBTestAccess::class_info("CdbOrphan")->parent, nullptr);
	EXPECT_EQ(ClassDBTestAccess::class_info("CdbOrphan")->api, ClassDB::API_CORE);
}

TEST_F(ClassDBTest, ClassListKeepsEarlierEntriesFirst) {
	LocalVector<StringName> names;
	names.push_back("zzz_first");
	names.push_back("aaa_second");
	ClassDB::get_class_list(names);
	ASSERT_GT(names.size(), 4u);
	EXPECT_EQ(names[0], StringName("zzz_first"));
	EXPECT_EQ(names[1], StringName("aaa_second"));
	for (uint32_t i = 3; i < names.size(); i++) {
		EXPECT_TRUE(String(names[i - 1]) < String(names[i])) << i;
	}
	bool found = false;
	for (uint32_t i = 2; i < names.size(); i++) {
		found = found || names[i] == StringName("CdbCreatableChild");
	}
	EXPECT_TRUE(found);
}

TEST_F(ClassDBTest, InheritanceQueries) {
	ErrorCapture errors;
	EXPECT_TRUE(ClassDB::is_parent_class("CdbCreatableChild", "CdbCreatableChild"));
	EXPECT_TRUE(ClassDB::is_parent_class("CdbCreatableChild", "Object"));
	EXPECT_FALSE(ClassDB::is_parent_class("CdbCreatable", "CdbCreatableChild"));
	EXPECT_FALSE(ClassDB::is_parent_class("CdbNowhere", "Object"));
	EXPECT_FALSE(ClassDB::class_exists("CdbNowhere"));
	EXPECT_TRUE(ClassDB::get_parent_class_or_empty("CdbNowhere").is_empty());
	Vector<StringName> chain;
	chain.push_back("untouched");
	EXPECT_FALSE(ClassDB::get_inheritance_chain("CdbNowhere", chain));
	EXPECT_EQ(chain.size(), 1);
	EXPECT_FALSE(ClassDB::is_extension_class("CdbNowhere"));
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(ClassDB::get_inheritance_chain("CdbCreatableChild", chain));
	ASSERT_EQ(chain.size(), 3);
	EXPECT_EQ(chain[0], StringName("CdbCreatableChild"));
	EXPECT_EQ(chain[2], StringName("Object"));
	EXPECT_EQ(ClassDB::get_parent_class("CdbCreatableChild"), StringName("CdbCreatable"));
	EXPECT_TRUE(ClassDB::get_parent_class("Object").is_empty());

	List<StringName> direct;
	ClassDB::get_direct_inheriters_from_class("CdbCreatable", &direct);
	ASSERT_EQ(direct.size(), 1);
	EXPECT_EQ(direct.front()->get(), StringName("CdbCreatableChild"));
	LocalVector<StringName> all;
	ClassDB::get_inheriters_from_class("CdbCreatable", all);
	ASSERT_EQ(all.size(), 1u);
	EXPECT_EQ(all[0], StringName("CdbCreatableChild"));

	struct Case {
		const char *function;
		const char *error;
	};
	const Case cases[] = {
		{ "_get_parent_class", "Parameter \"ti\" is null." },
		{ "get_api_type", "Parameter \"ti\" is null." },
		{ "get_ovtype", "Parameter \"type\" is null." },
		{ "is_class_enabled", "Parameter \"ti\" is null." },
		{ "set_class_enabled", "Condition \"!classes.has(p_class)\" is true." },
	};
	EXPECT_TRUE(ClassDB::get_parent_class("CdbNowhere").is_empty());
	EXPECT_EQ(ClassDB::get_api_type("CdbNowhere"), ClassDB::API_NONE);
	EXPECT_EQ(ClassDB::get_ovtype("CdbNowhere"), nullptr);
	EXPECT_FALSE(ClassDB::is_class_enabled("CdbNowhere"));
	ClassDB::set_class_enabled("CdbNowhere", true);
	ASSERT_EQ(errors.count(), 5u);
	for (size_t i = 0; i < 5; i++) {
		EXPECT_EQ(errors.reports()[i].function, cases[i].function);
		EXPECT_EQ(errors.reports()[i].error, cases[i].error);
	}
	EXPECT_EQ(errors.reports()[0].message, "Cannot get class 'CdbNowhere'.");
	EXPECT_EQ(errors.reports()[4].message, "Request for nonexistent class 'CdbNowhere'.");
}

TEST_F(ClassDBTest, AbstractVirtualAndInstantiableAnswers) {
	EXPECT_TRUE(ClassDB::is_abstract("CdbAbstract"));
	EXPECT_FALSE(ClassDB::is_abstract("CdbCreatable"));
	EXPECT_FALSE(ClassDB::can_instantiate("CdbAbstract"));
	EXPECT_FALSE(ClassDB::can_instantiate("CdbDisabled"));
	EXPECT_FALSE(ClassDB::can_instantiate("CdbInternal"));
	EXPECT_TRUE(ClassDB::can_instantiate("CdbCreatable"));
	EXPECT_TRUE(ClassDB::is_virtual("CdbVirtual"));
	EXPECT_FALSE(ClassDB::is_virtual("CdbCreatable"));

	ErrorCapture errors;
	EXPECT_FALSE(ClassDB::can_instantiate("CdbNowhere"));
	EXPECT_FALSE(ClassDB::is_abstract("CdbNowhere"));
	EXPECT_FALSE(ClassDB::is_virtual("CdbNowhere"));
	ASSERT_EQ(errors.count(), 3u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.error, "Method/function failed. Returning: false");
		EXPECT_EQ(report.message, "Cannot get class 'CdbNowhere'.");
	}
}

// What the extension creation callbacks of the tests saw and made.
struct ExtensionCalls {
	std::vector<std::string> calls;
	bool make_counted = false;
};

ExtensionCalls extension_calls;

Object *make_extension_object() {
	return extension_calls.make_counted ? static_cast<Object *>(memnew(RefCounted)) : memnew(CdbCreatable);
}

void *create2(void *p_userdata, bool p_notify) {
	extension_calls.calls.push_back(std::string("create2:") + (p_notify ? "notify" : "quiet"));
	return make_extension_object();
}

void *create3(void *p_userdata, bool p_notify) {
	extension_calls.calls.push_back(std::string("create3:") + (p_notify ? "notify" : "quiet"));
	return make_extension_object();
}

void *create_legacy(void *p_userdata) {
	extension_calls.calls.push_back("legacy");
	return make_extension_object();
}

void delete_extension_object(Object *p_object) {
	if (p_object->is_ref_counted()) {
		RefCounted *counted = static_cast<RefCounted *>(p_object);
		while (!counted->unreference()) {
		}
	}
	memdelete(p_object);
}

class ClassDBExtensionTest : public ClassDBTest {
protected:
	ObjectOVExtension record;

	void SetUp() override {
		extension_calls = ExtensionCalls();
		record.class_name = "CdbExtensionHost";
		ClassDBTestAccess::class_info("CdbExtensionHost")->ovextension = &record;
	}
	void TearDown() override { ClassDBTestAccess::class_info("CdbExtensionHost")->ovextension = nullptr; }
};

TEST_F(ClassDBExtensionTest, CreationPicksTheCallbackForTheReferenceWanted) {
	struct Case {
		bool has2;
		bool has3;
		bool init_ref;
		const char *expected;
	};
	const Case cases[] = {
		{ true, true, false, "create2:quiet" },
		{ true, true, true, "create3:quiet" },
		{ true, false, true, "create2:quiet" },
		{ false, true, false, "create3:quiet" },
	};
	record.legacy_unexposed_class = true;
	for (const Case &test : cases) {
		extension_calls.calls.clear();
		record.create_instance2 = test.has2 ? &create2 : nullptr;
		record.create_instance3 = test.has3 ? &create3 : nullptr;
		Object *object = ClassDB::_instantiate_internal("CdbExtensionHost", false, true, test.init_ref);
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(extension_calls.calls, (std::vector<std::string>{ test.expected }));
		delete_extension_object(object);
	}

	// With only the legacy callback the flags are not applied.
	record.create_instance2 = nullptr;
	record.create_instance3 = nullptr;
	record.create_instance = &create_legacy;
	extension_calls.calls.clear();
	Object *object = ClassDB::instantiate("CdbExtensionHost");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(extension_calls.calls, (std::vector<std::string>{ "legacy" }));
	delete_extension_object(object);
}

TEST_F(ClassDBExtensionTest, AnUnexposedExtensionClassNeedsTheLegacyFlag) {
	record.create_instance2 = &create2;
	ErrorCapture errors;
	EXPECT_EQ(ClassDB::instantiate("CdbExtensionHost"), nullptr);
	EXPECT_TRUE(errors.has_error("Condition \"!ti->exposed\" is true. Returning: nullptr", "_instantiate_internal"));

	record.legacy_unexposed_class = true;
	Object *object = ClassDB::instantiate("CdbExtensionHost");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(extension_calls.calls, (std::vector<std::string>{ "create2:notify" }));
	delete_extension_object(object);
}

TEST_F(ClassDBExtensionTest, TheInitialReferenceIsTakenOnceForCreate2) {
	record.create_instance2 = &create2;
	extension_calls.make_counted = true;
	Object *object = ClassDB::_instantiate_from_ovextension(&record, true, true);
	ASSERT_NE(object, nullptr);
	ASSERT_TRUE(object->is_ref_counted());
	EXPECT_EQ(static_cast<RefCounted *>(object)->get_reference_count(), 1);
	delete_extension_object(object);
}

TEST_F(ClassDBExtensionTest, ARecordWithoutCreationCallbacksIsAnInternalError) {
	ErrorCapture errors;
	EXPECT_EQ(ClassDB::_instantiate_from_ovextension(&record, true, false), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: nullptr");
	EXPECT_EQ(errors.last().message,
			"Internal error; ObjectOVExtension of CdbExtensionHost has neither create_instance2 nor create_instance3.");
	EXPECT_FALSE(ClassDB::can_instantiate("CdbExtensionHost"));
	EXPECT_TRUE(ClassDB::is_extension_class("CdbExtensionHost"));
}

TEST_F(ClassDBExtensionTest, AttachingAnExtensionInstanceSwitchesTheCachedRecord) {
	record.parent_class_name = "Object";
	record.create_ovtype();
	Object *object = memnew(Object);
	int instance = 0;

	ErrorCapture errors;
	ClassDB::set_object_extension_instance(nullptr, "CdbExtensionHost", &instance);
	ClassDB::set_object_extension_instance(object, "CdbNowhere", &instance);
	ClassDB::set_object_extension_instance(object, "CdbCreatable", &instance);
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.reports()[0].error, "Parameter \"p_object\" is null.");
	EXPECT_EQ(errors.reports()[1].message, "Cannot get class 'CdbNowhere'.");
	EXPECT_EQ(errors.reports()[2].error, "Parameter \"ti->ovextension\" is null.");
	EXPECT_EQ(errors.reports()[2].message, "Class 'CdbCreatable' has no native extension.");
	EXPECT_EQ(object->get_extension_class(), nullptr);

	errors.clear();
	ClassDB::set_object_extension_instance(object, "CdbExtensionHost", &instance);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(object->get_extension_class(), &record);
	EXPECT_EQ(object->get_extension_instance(), &instance);
	EXPECT_EQ(object->get_ovtype(), record.ovtype);
	EXPECT_EQ(object->get_class_name(), StringName("CdbExtensionHost"));

	ObjectTestAccess::set_extension(object, nullptr, nullptr);
	memdelete(object);
}

TEST_F(ClassDBTest, NestedLocksCostNothing) {
	{
		ClassDB::Lock write(ClassDB::Lock::WRITE);
		ClassDB::Lock nested(ClassDB::Lock::WRITE);
		EXPECT_TRUE(ClassDB::class_exists("CdbCreatable"));
		ClassDB::set_class_enabled("CdbCreatable", true);
	}
	{
		ClassDB::Lock read(ClassDB::Lock::READ);
		ClassDB::Lock nested(ClassDB::Lock::READ);
		EXPECT_TRUE(ClassDB::is_parent_class("CdbCreatableChild", "CdbCreatable"));
		nested.release();
		EXPECT_TRUE(ClassDB::class_exists("CdbCreatable"));
	}
	// Everything was released: a writer gets in.
	ClassDB::set_class_enabled("CdbCreatable", true);
}

TEST_F(ClassDBTest, AClassFirstInitialisedAfterStartUpIsReported) {
	ClassDB::set_current_api(ClassDB::API_NONE);
	ErrorCapture errors;
	CdbLate::initialize_class();
	ClassDB::set_current_api(ClassDB::API_CORE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error,
			"Class 'CdbLate' was first initialized after start-up; register it at start-up on the main thread.");
	EXPECT_EQ(errors.last().function, "initialize_class");
	// The lazy path still registers the class.
	EXPECT_TRUE(ClassDB::class_exists("CdbLate"));
	EXPECT_EQ(ClassDB::get_api_type("CdbLate"), ClassDB::API_NONE);
}

TEST(ClassDBDeathTest, ALockCannotBeUpgradedFromReadToWrite) {
	ensure_object_model_ready();
	EXPECT_DEATH(
			{
				ClassDB::Lock read(ClassDB::Lock::READ);
				ClassDB::Lock write(ClassDB::Lock::WRITE);
			},
			"Lock can't be upgraded from read to write\\.");
}

} // namespace
