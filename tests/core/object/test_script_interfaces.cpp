#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/narrow_string.h"
#include "core/object/placeholder_script_instance.h"
#include "core/object/script_language.h"
#include "core/object/script_server.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"
#include "tests/core/io/resource_table_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string interfaces_narrow(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

// A script whose methods, defaults and constants the test sets, with an optional base script.
class TableScript : public ScriptStub {
	OVCLASS(TableScript, Script);

public:
	std::map<std::string, int> method_arguments; // Method name to argument count.
	std::map<std::string, Variant> defaults;
	std::map<std::string, Variant> constant_values;
	Ref<Script> base;
	bool fallback = false;
	bool abstract = false;
	int erased_placeholders = 0;

	bool is_abstract() const override { return abstract; }

	bool can_instantiate() const override { return true; }
	Ref<Script> get_base_script() const override { return base; }
	bool has_method(const StringName &p_method) const override {
		return method_arguments.count(interfaces_narrow(p_method)) > 0;
	}
	MethodInfo get_method_info(const StringName &p_method) const override {
		const auto found = method_arguments.find(interfaces_narrow(p_method));
		if (found == method_arguments.end()) {
			return MethodInfo();
		}
		MethodInfo info(p_method);
		for (int i = 0; i < found->second; i++) {
			info.arguments.push_back(PropertyInfo(Variant::INT, "a" + String::num_int64(i)));
		}
		return info;
	}
	void get_script_method_list(List<MethodInfo> *p_list) const override {
		for (const auto &method : method_arguments) {
			p_list->push_back(get_method_info(StringName(method.first.c_str())));
		}
	}
	bool get_property_default_value(const StringName &p_property, Variant &r_value) const override {
		const auto found = defaults.find(interfaces_narrow(p_property));
		if (found == defaults.end()) {
			return false;
		}
		r_value = found->second;
		return true;
	}
	void get_script_property_list(List<PropertyInfo> *p_list) const override {
		for (const auto &entry : defaults) {
			p_list->push_back(PropertyInfo(entry.second.get_type(), entry.first.c_str()));
		}
	}
	void get_constants(HashMap<StringName, Variant> *p_constants) override {
		for (const auto &constant : constant_values) {
			p_constants->insert(StringName(constant.first.c_str()), constant.second);
		}
	}
	bool is_placeholder_fallback_enabled() const override { return fallback; }
	void placeholder_erased(PlaceHolderScriptInstance *) override { erased_placeholders++; }
	ScriptInstance *instance_create(Object *p_owner) override {
		return memnew(PlaceHolderScriptInstance(nullptr, Ref<Script>(this), p_owner));
	}
};

// An instance that reads and lists two properties; only one of them is stored.
class StateInstance : public ScriptInstanceStub {
public:
	Ref<Script> script;

	bool get(const StringName &p_name, Variant &r_ret) const override {
		if (p_name == StringName("stored") || p_name == StringName("shown")) {
			r_ret = interfaces_narrow(p_name) == "stored" ? 1 : 2;
			return true;
		}
		return false;
	}
	void get_property_list(List<PropertyInfo> *p_list) const override {
		p_list->push_back(PropertyInfo(Variant::INT, "stored", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE));
		p_list->push_back(PropertyInfo(Variant::INT, "shown", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR));
		p_list->push_back(PropertyInfo(Variant::INT, "unread", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE));
	}
	Ref<Script> get_script() const override { return script; }
};

class ScriptInterfacesTest : public ::testing::Test {
protected:
	void SetUp() override {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_abstract_class<Script>();
			ClassDB::register_class<TableScript>();
		}
	}
};

TEST_F(ScriptInterfacesTest, ArgumentCountsComeFromTheScriptChain) {
	Ref<TableScript> base;
	base.instantiate();
	base->method_arguments["inherited"] = 2;
	Ref<TableScript> script;
	script.instantiate();
	script->method_arguments["own"] = 1;
	script->base = base;

	bool valid = true;
	EXPECT_EQ(script->get_script_method_argument_count("missing", &valid), 0);
	EXPECT_FALSE(valid);
	EXPECT_EQ(script->get_script_method_argument_count("own", &valid), 1);
	EXPECT_TRUE(valid);

	StateInstance instance;
	instance.script = script;
	EXPECT_EQ(instance.get_method_argument_count("inherited", &valid), 2);
	EXPECT_TRUE(valid);
	EXPECT_EQ(instance.get_method_argument_count("missing", &valid), 0);
	EXPECT_FALSE(valid);
}

TEST_F(ScriptInterfacesTest, PropertyStateHoldsOnlyStoredPropertiesThatAreRead) {
	StateInstance instance;
	List<Pair<StringName, Variant>> state;
	instance.get_property_state(state);
	ASSERT_EQ(state.size(), 1);
	EXPECT_EQ(interfaces_narrow(state.front()->get().first), "stored");
	EXPECT_EQ(int64_t(state.front()->get().second), 1);
}

TEST_F(ScriptInterfacesTest, BaseBodiesOfTheInstance) {
	StateInstance instance;
	bool valid = true;
	EXPECT_EQ(interfaces_narrow(instance.to_string(&valid)), "");
	EXPECT_FALSE(valid);
	valid = true;
	instance.property_set_fallback("x", 1, &valid);
	EXPECT_FALSE(valid);
	valid = true;
	EXPECT_EQ(instance.property_get_fallback("x", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(instance.refcount_decremented());
	EXPECT_FALSE(instance.is_placeholder());
	EXPECT_EQ(instance.get_owner(), nullptr);
}

TEST_F(ScriptInterfacesTest, InstanceHasTellsWhetherAnObjectCarriesThisVeryScript) {
	Ref<TableScript> script;
	script.instantiate();
	Ref<TableScript> other;
	other.instantiate();
	Object *carrier = memnew(Object);
	carrier->set_script(Variant(script.ptr()));

	auto instance_has = [](const Ref<TableScript> &p_script, Object *p_object) {
		Array arguments;
		arguments.push_back(Variant(p_object));
		return bool(p_script->callv("instance_has", arguments));
	};
	EXPECT_TRUE(instance_has(script, carrier));
	EXPECT_FALSE(instance_has(other, carrier));
	EXPECT_FALSE(instance_has(script, nullptr));
	memdelete(carrier);
}

TEST_F(ScriptInterfacesTest, BoundScriptMethodsUseTheirDefaults) {
	Ref<TableScript> script;
	script.instantiate();
	script->defaults["speed"] = 3;
	Array arguments;
	arguments.push_back(StringName("nothing"));
	EXPECT_EQ(script->callv("get_property_default_value", arguments).get_type(), Variant::NIL);
	arguments[0] = StringName("speed");
	EXPECT_EQ(int64_t(script->callv("get_property_default_value", arguments)), 3);

	const MethodBind *reload = ClassDB::get_method("Script", "reload");
	ASSERT_NE(reload, nullptr);
	EXPECT_EQ(reload->get_default_argument_count(), 1);
	EXPECT_EQ(reload->get_default_argument(0), Variant(false));

	const Array properties = script->callv("get_script_property_list", Array());
	ASSERT_EQ(properties.size(), 1);
	EXPECT_EQ(interfaces_narrow(Dictionary(properties[0])["name"]), "speed");
}

TEST_F(ScriptInterfacesTest, LanguageBaseBodies) {
	ScriptLanguageStub language;
	EXPECT_EQ(language.preferred_file_name_casing(), ScriptLanguage::SCRIPT_NAME_CASING_SNAKE_CASE);
	List<ScriptLanguage::CodeCompletionOption> options;
	bool force = false;
	String hint;
	EXPECT_EQ(language.complete_code("", "", nullptr, &options, force, hint), ERR_UNAVAILABLE);
	ScriptLanguage::LookupResult lookup;
	EXPECT_EQ(language.lookup_code("", "", "", nullptr, lookup), ERR_UNAVAILABLE);
	EXPECT_EQ(language.open_in_external_editor(Ref<Script>(), 0, 0), ERR_UNAVAILABLE);

	List<String> words;
	language.get_core_type_words(&words);
	ASSERT_EQ(words.size(), 34);
	EXPECT_EQ(interfaces_narrow(words.front()->get()), "String");
	EXPECT_EQ(interfaces_narrow(words.back()->get()), "PackedVector4Array");

	EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguage", "SCRIPT_NAME_CASING_CAMEL_CASE"), 4);
}

TEST_F(ScriptInterfacesTest, TheClassDatabaseAsksTheScriptOfAGlobalClass) {
	Ref<TableScript> script;
	script.instantiate();
	ScopedResourceTable resources;
	resources.put("res://global_thing.stub", script);
	ScriptServer::add_global_class("GlobalThing", "Object", "StubLang", "res://global_thing.stub", false, false);
	ScriptServer::add_global_class("GlobalMissing", "Object", "StubLang", "res://missing.stub", false, false);

	EXPECT_TRUE(ClassDB::can_instantiate("GlobalThing"));
	EXPECT_FALSE(ClassDB::is_abstract("GlobalThing"));
	EXPECT_FALSE(ClassDB::is_virtual("GlobalThing"));
	script->abstract = true;
	EXPECT_FALSE(ClassDB::can_instantiate("GlobalThing"));
	EXPECT_TRUE(ClassDB::is_abstract("GlobalThing"));
	EXPECT_TRUE(ClassDB::is_virtual("GlobalThing"));

	ErrorCapture errors;
	EXPECT_FALSE(ClassDB::can_instantiate("GlobalMissing"));
	EXPECT_FALSE(ClassDB::is_abstract("GlobalMissing"));
	EXPECT_FALSE(ClassDB::can_instantiate("NoSuchClassAnywhere"));
	EXPECT_EQ(errors.last().message, "Cannot get class 'NoSuchClassAnywhere'.");

	ScriptServer::global_classes_clear();
}

// Placeholder instances.

class PlaceholderTest : public ScriptInterfacesTest {
protected:
	Ref<TableScript> script;
	PlaceHolderScriptInstance *placeholder = nullptr;

	void SetUp() override {
		ScriptInterfacesTest::SetUp();
		script.instantiate();
		script->defaults["speed"] = 3;
		script->constant_values["LIMIT"] = 10;
		placeholder = memnew(PlaceHolderScriptInstance(nullptr, script, nullptr));
	}
	void TearDown() override {
		if (placeholder != nullptr) {
			memdelete(placeholder);
		}
	}
	Variant read(const char *p_name) {
		Variant value;
		EXPECT_TRUE(placeholder->get(p_name, value)) << p_name;
		return value;
	}
};

TEST_F(PlaceholderTest, OnlyValuesOtherThanTheDefaultAreStored) {
	EXPECT_TRUE(placeholder->set("speed", 3));
	bool valid = true;
	placeholder->get_property_type("speed", &valid);
	EXPECT_FALSE(valid); // Nothing stored.
	EXPECT_EQ(int64_t(read("speed")), 3);

	EXPECT_TRUE(placeholder->set("speed", 5));
	EXPECT_EQ(placeholder->get_property_type("speed", &valid), Variant::INT);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(placeholder->set("speed", 3)); // Back to the default: erased.
	placeholder->get_property_type("speed", &valid);
	EXPECT_FALSE(valid);

	EXPECT_FALSE(placeholder->set("unknown", 1));
	Variant value;
	EXPECT_FALSE(placeholder->get("unknown", value));
}

TEST_F(PlaceholderTest, StoredValuesComeBeforeConstantsAndConstantsBeforeDefaults) {
	script->defaults["LIMIT"] = 1;
	placeholder->update(List<PropertyInfo>(), HashMap<StringName, Variant>());
	EXPECT_EQ(int64_t(read("LIMIT")), 10);
	EXPECT_TRUE(placeholder->set("LIMIT", 99));
	EXPECT_EQ(int64_t(read("LIMIT")), 99);
}

TEST_F(PlaceholderTest, CallsFailAndMethodsAreFoundThroughTheBaseScript) {
	Ref<TableScript> base;
	base.instantiate();
	base->method_arguments["from_base"] = 0;
	script->base = base;
	EXPECT_TRUE(placeholder->has_method("from_base"));
	EXPECT_FALSE(placeholder->has_method("nowhere"));

	Callable::CallError error;
	EXPECT_EQ(placeholder->callp("from_base", nullptr, 0, error).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_TRUE(placeholder->is_placeholder());
}

TEST_F(PlaceholderTest, FallbackModeRecordsWhatTheObjectIsGiven) {
	script->fallback = true;
	EXPECT_FALSE(placeholder->set("speed", 5));

	struct Case {
		const char *name;
		Variant value;
		PropertyHint hint;
	};
	const std::vector<Case> cases = { { "count", 4, PROPERTY_HINT_NONE }, { "label", "text", PROPERTY_HINT_NONE } };
	for (const Case &c : cases) {
		bool valid = true;
		placeholder->property_set_fallback(c.name, c.value, &valid);
		EXPECT_FALSE(valid);
		placeholder->property_set_fallback(c.name, c.value, &valid); // No second description.
	}
	List<PropertyInfo> properties;
	placeholder->get_property_list(&properties);
	ASSERT_EQ(properties.size(), int(cases.size()));
	int i = 0;
	for (const List<PropertyInfo>::Element *e = properties.front(); e != nullptr; e = e->next(), i++) {
		EXPECT_EQ(interfaces_narrow(e->get().name), cases[i].name);
		EXPECT_EQ(e->get().usage, 4098u);
		EXPECT_EQ(e->get().hint, cases[i].hint);
	}

	bool valid = false;
	EXPECT_EQ(int64_t(placeholder->property_get_fallback("count", &valid)), 4);
	EXPECT_TRUE(valid);
	placeholder->property_get_fallback("absent", &valid);
	EXPECT_FALSE(valid);
	EXPECT_FALSE(placeholder->has_method("anything"));
}

// A class of that name exists only in this process, so that no other test's class of the same name
// meets it in the class table.
class Node : public Object {
	OVCLASS(Node, Object);
};

class NodeChild : public Node {
	OVCLASS(NodeChild, Node);
};

class IsolatedPlaceholderNodeHint : public PlaceholderTest {};

TEST_F(IsolatedPlaceholderNodeHint, NodeValuesGetTheNodeTypeHint) {
	script->fallback = true;
	NodeChild *node = memnew(NodeChild);
	placeholder->property_set_fallback("target", Variant(node));
	List<PropertyInfo> properties;
	placeholder->get_property_list(&properties);
	ASSERT_EQ(properties.size(), 1);
	EXPECT_EQ(properties.front()->get().hint, PROPERTY_HINT_NODE_TYPE);
	EXPECT_EQ(properties.front()->get().usage, 4098u);
	memdelete(node);
}

TEST_F(PlaceholderTest, UpdateKeepsReplacesAndDropsValues) {
	script->defaults["kept"] = 0;
	script->defaults["retyped"] = 0;
	script->defaults["gone"] = 0;
	script->defaults["defaulted"] = 0;
	ASSERT_TRUE(placeholder->set("kept", 1));
	ASSERT_TRUE(placeholder->set("retyped", 2));
	ASSERT_TRUE(placeholder->set("gone", 3));
	ASSERT_TRUE(placeholder->set("defaulted", 4));
	script->defaults["defaulted"] = 4; // The script's default now equals the stored value.

	List<PropertyInfo> properties;
	properties.push_back(PropertyInfo(Variant::NIL, "Group", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_GROUP));
	properties.push_back(PropertyInfo(Variant::INT, "kept"));
	properties.push_back(PropertyInfo(Variant::STRING, "retyped"));
	properties.push_back(PropertyInfo(Variant::INT, "defaulted"));
	properties.push_back(PropertyInfo(Variant::INT, "fresh"));
	HashMap<StringName, Variant> values;
	values["retyped"] = "two";
	values["kept"] = 100;
	values["fresh"] = 7;
	placeholder->update(properties, values);

	bool valid = false;
	EXPECT_EQ(int64_t(read("kept")), 1);
	EXPECT_EQ(interfaces_narrow(read("retyped")), "two");
	EXPECT_EQ(int64_t(read("fresh")), 7);
	placeholder->get_property_type("gone", &valid);
	EXPECT_FALSE(valid);
	placeholder->get_property_type("defaulted", &valid);
	EXPECT_FALSE(valid);

	List<PropertyInfo> listed;
	placeholder->get_property_list(&listed);
	ASSERT_EQ(listed.size(), 5);
	EXPECT_EQ(interfaces_narrow(listed.front()->get().name), "Group");
}

TEST_F(PlaceholderTest, ThePlaceholderTellsItsScriptWhenDestroyed) {
	memdelete(placeholder);
	placeholder = nullptr;
	EXPECT_EQ(script->erased_placeholders, 1);
}

TEST(PlaceholderWithoutScriptTest, AnswersAsOutsideFallbackModeWithNothingKnown) {
	PlaceHolderScriptInstance placeholder(nullptr, Ref<Script>(), nullptr);
	EXPECT_FALSE(placeholder.set("x", 1));
	Variant value;
	EXPECT_FALSE(placeholder.get("x", value));
	EXPECT_FALSE(placeholder.has_method("x"));
	List<MethodInfo> methods;
	placeholder.get_method_list(&methods);
	EXPECT_EQ(methods.size(), 0);
	bool valid = true;
	placeholder.property_set_fallback("x", 1, &valid);
	EXPECT_FALSE(valid);
	List<PropertyInfo> properties;
	placeholder.get_property_list(&properties);
	EXPECT_EQ(properties.size(), 0);
	placeholder.update(properties, HashMap<StringName, Variant>());
}

} // namespace
