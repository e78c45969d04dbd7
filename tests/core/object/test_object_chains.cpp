#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class ChainBase : public Object {
	OVCLASS(ChainBase, Object);

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		call_log().push_back("base_set");
		return p_name == StringName("base");
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		call_log().push_back("base_get");
		return p_name == StringName("shared");
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::INT, "base_property"));
	}
	void _validate_property(PropertyInfo &p_property) const { call_log().push_back("base_validate"); }
	bool _property_can_revert(const StringName &p_name) const {
		call_log().push_back("base_can_revert");
		return p_name == StringName("shared");
	}
	bool _property_get_revert(const StringName &p_name, Variant &r_ret) const {
		call_log().push_back("base_get_revert");
		return false;
	}
	void _notification(int p_what) { call_log().push_back(log_entry("base", p_what)); }
};

class ChainDerived : public ChainBase {
	OVCLASS(ChainDerived, ChainBase);

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		call_log().push_back("derived_set");
		return p_name == StringName("derived");
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		call_log().push_back("derived_get");
		return p_name == StringName("shared");
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::STRING, "derived_property"));
	}
	void _validate_property(PropertyInfo &p_property) const { call_log().push_back("derived_validate"); }
	bool _property_can_revert(const StringName &p_name) const {
		call_log().push_back("derived_can_revert");
		return p_name == StringName("shared");
	}
	bool _property_get_revert(const StringName &p_name, Variant &r_ret) const {
		call_log().push_back("derived_get_revert");
		return true;
	}
	void _notification(int p_what) { call_log().push_back(log_entry("derived", p_what)); }
};

// Declares no hooks and no properties of its own.
class ChainQuiet : public ChainDerived {
	OVCLASS(ChainQuiet, ChainDerived);
};

class ObjectChainTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
	void SetUp() override { call_log().clear(); }
};

std::vector<std::string> property_names(const List<PropertyInfo> &p_list) {
	std::vector<std::string> names;
	for (const List<PropertyInfo>::Element *E = p_list.front(); E; E = E->next()) {
		names.push_back(std::string(E->get().name.to_utf8_bytes().get_data()));
	}
	return names;
}

TEST_F(ObjectChainTest, SetAsksTheParentFirstAndGetTheClassFirst) {
	ChainQuiet *object = memnew(ChainQuiet);
	call_log().clear();

	EXPECT_TRUE(object->set_chain("base", Variant()));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "base_set" }));

	call_log().clear();
	EXPECT_TRUE(object->set_chain("derived", Variant()));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "base_set", "derived_set" }));

	call_log().clear();
	EXPECT_FALSE(object->set_chain("nobody", Variant()));

	call_log().clear();
	Variant value;
	EXPECT_TRUE(object->get_chain("shared", value));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "derived_get" }));
	call_log().clear();
	EXPECT_FALSE(object->get_chain("nobody", value));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "derived_get", "base_get" }));
	memdelete(object);
}

TEST_F(ObjectChainTest, RevertQueriesAskTheClassFirstAndValidationTheRootFirst) {
	ChainDerived *object = memnew(ChainDerived);
	call_log().clear();

	EXPECT_TRUE(object->can_revert_chain("shared"));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "derived_can_revert" }));
	call_log().clear();
	EXPECT_FALSE(object->can_revert_chain("other"));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "derived_can_revert", "base_can_revert" }));

	call_log().clear();
	Variant value;
	EXPECT_TRUE(object->get_revert_chain("anything", value));
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "derived_get_revert" }));

	call_log().clear();
	PropertyInfo info(Variant::INT, "probe");
	object->validate_property_chain(info);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "base_validate", "derived_validate" }));
	memdelete(object);
}

TEST_F(ObjectChainTest, PropertyListPutsEachClassCategoryBeforeItsProperties) {
	ChainQuiet *object = memnew(ChainQuiet);

	List<PropertyInfo> forward;
	object->property_list_chain(&forward, false);
	EXPECT_EQ(property_names(forward), (std::vector<std::string>{ "ChainBase", "base_property", "ChainDerived",
											   "derived_property", "ChainQuiet" }));

	List<PropertyInfo> reversed;
	object->property_list_chain(&reversed, true);
	EXPECT_EQ(property_names(reversed), (std::vector<std::string>{ "ChainQuiet", "ChainDerived", "derived_property",
												"ChainBase", "base_property" }));

	const PropertyInfo &category = forward.back()->get();
	EXPECT_EQ(category.type, Variant::NIL);
	EXPECT_EQ(category.hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(category.hint_string, String("ChainQuiet"));
	EXPECT_EQ(category.usage, uint32_t(PROPERTY_USAGE_CATEGORY));
	memdelete(object);
}

TEST_F(ObjectChainTest, RegisteredPropertiesFollowTheCategoryThroughValidation) {
	ChainDerived::initialize_class();
	ClassDB::ClassInfo *info = ClassDBTestAccess::class_info("ChainDerived");
	ASSERT_NE(info, nullptr);
	info->property_list.push_back(PropertyInfo(Variant::FLOAT, "registered"));

	ChainDerived *object = memnew(ChainDerived);
	call_log().clear();
	List<PropertyInfo> list;
	object->property_list_chain(&list, false);
	EXPECT_EQ(property_names(list), (std::vector<std::string>{ "ChainBase", "base_property", "ChainDerived",
											"registered", "derived_property" }));
	// The registered property went through the object's validation, root class first.
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "base_validate", "derived_validate" }));
	info->property_list.clear();
	memdelete(object);
}

TEST_F(ObjectChainTest, NotificationsRunRootFirstThenExtensionThenScript) {
	ChainQuiet *object = memnew(ChainQuiet);
	RecordingExtension extension;
	ObjectTestAccess::set_extension(object, &extension.record, nullptr);
	object->set_script_instance(memnew(RecordingScriptInstance));
	call_log().clear();

	object->notification(42);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "base:42", "derived:42", "extension:42", "script:42" }));

	call_log().clear();
	object->notification_reversed(43);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "script_reversed:43", "extension_reversed:43", "derived:43", "base:43" }));

	call_log().clear();
	object->notification(44, true);
	EXPECT_EQ(call_log().front(), "script_reversed:44");
	memdelete(object);
	EXPECT_EQ(extension.freed, 1);
}

TEST_F(ObjectChainTest, APlainNotificationCallbackStandsInForTheReversibleOne) {
	Object *object = memnew(Object);
	ObjectOVExtension record;
	record.notification = [](void *, int32_t p_what) { call_log().push_back(log_entry("plain", p_what)); };
	ObjectTestAccess::set_extension(object, &record, nullptr);
	call_log().clear();
	object->notification(7);
	object->notification(8, true);
	EXPECT_EQ(call_log(), (std::vector<std::string>{ "plain:7", "plain:8" }));
	ObjectTestAccess::set_extension(object, nullptr, nullptr);
	memdelete(object);
}

} // namespace
