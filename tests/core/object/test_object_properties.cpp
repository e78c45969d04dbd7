#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/math/color.h"
#include "core/object/object.h"
#include "core/string/narrow_string.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/test_script.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the two announcements and counts the sets of its "data" property.
class ObpProbe : public Object {
	OVCLASS(ObpProbe, Object);

public:
	std::vector<std::string> events;
	int data_sets = 0;
	Dictionary data;
	int64_t hooked = 0;

	void on_property_list_changed() { events.push_back("property_list_changed"); }
	void on_script_changed() { events.push_back("script_changed"); }
	void set_data(const Dictionary &p_data) {
		data = p_data;
		data_sets++;
	}
	Dictionary get_data() const { return data; }

	void listen() {
		connect("property_list_changed", Callable(this, "on_property_list_changed"));
		connect("script_changed", Callable(this, "on_script_changed"));
	}

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name != StringName("hooked")) {
			return false;
		}
		hooked = p_value;
		return true;
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		if (p_name != StringName("hooked")) {
			return false;
		}
		r_value = hooked;
		return true;
	}
	bool _property_can_revert(const StringName &p_name) const { return p_name == StringName("hooked"); }
	bool _property_get_revert(const StringName &p_name, Variant &r_value) const {
		if (p_name != StringName("hooked")) {
			return false;
		}
		r_value = 99;
		return true;
	}

	static void _bind_methods() {
		ClassDB::bind_method("on_property_list_changed", &ObpProbe::on_property_list_changed);
		ClassDB::bind_method("on_script_changed", &ObpProbe::on_script_changed);
		ClassDB::bind_method("set_data", &ObpProbe::set_data);
		ClassDB::bind_method("get_data", &ObpProbe::get_data);
		ClassDB::add_property("ObpProbe", PropertyInfo(Variant::DICTIONARY, "data"), "set_data", "get_data");
	}
};

class ObjectPropertiesTest : public testing::Test {
protected:
	ObpProbe *probe = nullptr;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<ObpProbe>();
		}
	}
	void SetUp() override {
		probe = memnew(ObpProbe);
		probe->listen();
	}
	void TearDown() override { memdelete(probe); }

	std::vector<std::string> names_after_script() {
		List<PropertyInfo> list;
		probe->get_property_list(&list);
		std::vector<std::string> names;
		bool after_script = false;
		for (const List<PropertyInfo>::Element *E = list.front(); E != nullptr; E = E->next()) {
			if (after_script) {
				names.push_back(std::string(String(E->get().name).to_ascii_bytes().get_data()));
			}
			after_script = after_script || E->get().name == "script";
		}
		return names;
	}
	PropertyInfo script_entry(const Object *p_object) {
		List<PropertyInfo> list;
		p_object->get_property_list(&list);
		for (const List<PropertyInfo>::Element *E = list.front(); E != nullptr; E = E->next()) {
			if (E->get().name == "script") {
				return E->get();
			}
		}
		return PropertyInfo();
	}
};

TEST_F(ObjectPropertiesTest, MetadataPropertyCreatesTheKeyAndAnnouncesOnlyTheFirstTime) {
	bool valid = false;
	probe->set("metadata/color", Color(1, 0, 0), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->events, std::vector<std::string>{ "property_list_changed" });
	EXPECT_EQ(Color(probe->get_meta("color")), Color(1, 0, 0));
	EXPECT_EQ(Color(probe->get("metadata/color")), Color(1, 0, 0));

	probe->set("metadata/color", Color(0, 1, 0), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->events.size(), 1u);
	EXPECT_EQ(Color(probe->get_meta("color")), Color(0, 1, 0));
}

TEST_F(ObjectPropertiesTest, NilThroughTheMetadataPropertyRemovesTheKey) {
	probe->set_meta("gone", 5);
	probe->events.clear();
	bool valid = false;
	probe->set("metadata/gone", Variant(), &valid);
	EXPECT_TRUE(valid);
	EXPECT_FALSE(probe->has_meta("gone"));
	EXPECT_EQ(probe->events, std::vector<std::string>{ "property_list_changed" });
	probe->get("metadata/gone", &valid);
	EXPECT_FALSE(valid);
}

TEST_F(ObjectPropertiesTest, MetadataKeyRulesAndMissingKeys) {
	ErrorCapture errors;
	probe->set("metadata/9x", 1);
	EXPECT_TRUE(errors.has_error("Condition \"!p_name.operator String().is_valid_ascii_identifier()\" is true.", "set_meta"));
	EXPECT_EQ(errors.last().message, "Invalid metadata identifier: '9x'.");
	EXPECT_FALSE(probe->has_meta("9x"));
	EXPECT_TRUE(probe->events.empty());

	errors.clear();
	probe->set_meta("_hidden", 1);
	EXPECT_TRUE(probe->has_meta("_hidden"));
	probe->set_meta("_hidden", Variant());
	EXPECT_FALSE(probe->has_meta("_hidden"));
	probe->set_meta("never_there", Variant());
	EXPECT_TRUE(probe->events.empty());
	EXPECT_EQ(errors.count(), 0);

	bool valid = true;
	EXPECT_EQ(probe->get("metadata/missing", &valid), Variant());
	EXPECT_FALSE(valid);

	EXPECT_EQ(int64_t(probe->get_meta("missing", 5)), 5);
	EXPECT_EQ(errors.count(), 0);
	EXPECT_EQ(probe->get_meta("missing"), Variant());
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: Variant()", "get_meta"));
	EXPECT_EQ(errors.last().message, "The object does not have any 'meta' values with the key 'missing'.");
}

TEST_F(ObjectPropertiesTest, MetadataFollowsScriptInInsertionOrder) {
	probe->set_meta("b", 1);
	probe->set_meta("a", 2);
	EXPECT_EQ(names_after_script(), (std::vector<std::string>{ "metadata/b", "metadata/a" }));

	List<StringName> keys;
	probe->get_meta_list(&keys);
	ASSERT_EQ(keys.size(), 2);
	EXPECT_EQ(keys.front()->get(), StringName("b"));

	ObpProbe *copy = memnew(ObpProbe);
	copy->copy_meta_from(probe);
	EXPECT_EQ(int64_t(copy->get_meta("a")), 2);
	memdelete(copy);
}

TEST_F(ObjectPropertiesTest, ScriptPropertiesComeFirstWhenReversed) {
	Ref<TestScript> script;
	script.instantiate();
	probe->set_script(script);
	probe->set_meta("m", 1);

	List<PropertyInfo> forward;
	probe->get_property_list(&forward);
	EXPECT_EQ(forward.back()->get().name, "metadata/m");
	EXPECT_EQ(forward.back()->prev()->get().name, "script_var");
	EXPECT_EQ(forward.back()->prev()->prev()->get().name, "script");

	List<PropertyInfo> reversed;
	probe->get_property_list(&reversed, true);
	EXPECT_EQ(reversed.front()->get().name, "script_var");
	probe->set_script(Variant());
}

TEST_F(ObjectPropertiesTest, ScriptEntryUsageDependsOnWhetherTheObjectIsAScript) {
	EXPECT_EQ(script_entry(probe).usage, 0x10000Eu);
	EXPECT_EQ(script_entry(probe).hint_string, "Script");
	Ref<TestScript> script;
	script.instantiate();
	EXPECT_EQ(script_entry(script.ptr()).usage, 0x10000Au);
}

TEST_F(ObjectPropertiesTest, ObjectMetadataDescribesScriptsAndResources) {
	Ref<TestScript> script;
	script.instantiate();
	probe->set_meta("code", script);
	List<PropertyInfo> list;
	probe->get_property_list(&list);
	const PropertyInfo &entry = list.back()->get();
	EXPECT_EQ(entry.hint, PROPERTY_HINT_RESOURCE_TYPE);
	EXPECT_EQ(entry.hint_string, "Script");
	EXPECT_EQ(entry.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE));
	probe->remove_meta("code");
}

TEST_F(ObjectPropertiesTest, SetScriptAnnouncesAndRefuses) {
	Ref<TestScript> script;
	script.instantiate();
	probe->set_script(script);
	EXPECT_EQ(probe->events, (std::vector<std::string>{ "property_list_changed", "script_changed" }));
	EXPECT_EQ(probe->get_script(), Variant(script));
	EXPECT_EQ(int64_t(probe->get("script_var")), 7);

	probe->events.clear();
	probe->set_script(script);
	EXPECT_TRUE(probe->events.empty());

	ErrorCapture errors;
	Ref<Resource> plain;
	plain.instantiate();
	probe->set_script(plain);
	EXPECT_TRUE(errors.has_error("Condition \"s.is_null()\" is true.", "set_script"));
	EXPECT_EQ(errors.last().message,
			"Cannot set object script. Parameter should be null or a reference to a valid script.");

	Ref<TestScript> abstract_script;
	abstract_script.instantiate();
	abstract_script->abstract = true;
	abstract_script->set_path("res://abstract.ovs");
	probe->set_script(abstract_script);
	EXPECT_TRUE(errors.has_error("Condition \"s->is_abstract()\" is true.", "set_script"));
	EXPECT_EQ(errors.last().message, "Cannot set object script. Script 'res://abstract.ovs' should not be abstract.");
	EXPECT_TRUE(probe->events.empty());
	EXPECT_EQ(probe->get_script(), Variant(script));

	bool destroyed = false;
	static_cast<TestScriptInstance *>(probe->get_script_instance())->destroyed = &destroyed;
	probe->set("script", Variant());
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(probe->events, (std::vector<std::string>{ "property_list_changed", "script_changed" }));
	EXPECT_EQ(probe->get_script(), Variant());
}

TEST_F(ObjectPropertiesTest, ResolutionOrderReachesClassHooksLast) {
	bool valid = false;
	probe->set("hooked", 12, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(probe->get("hooked")), 12);
	EXPECT_TRUE(probe->property_can_revert("hooked"));
	EXPECT_EQ(int64_t(probe->property_get_revert("hooked")), 99);
	EXPECT_EQ(probe->property_get_revert("nothing"), Variant());

	probe->set("nothing", 1, &valid);
	EXPECT_FALSE(valid);
	valid = true;
	EXPECT_EQ(probe->get("nothing", &valid), Variant());
	EXPECT_FALSE(valid);

	// Class constants answer by name through the class database.
	EXPECT_EQ(int64_t(probe->get("NOTIFICATION_PREDELETE")), 1);
}

TEST_F(ObjectPropertiesTest, IndexedSetWritesTheFirstPropertyBackOnce) {
	Dictionary inner;
	inner["x"] = 1;
	Dictionary data;
	data["inner"] = inner;
	probe->set("data", data);
	probe->data_sets = 0;

	Vector<StringName> path;
	path.push_back("data");
	path.push_back("inner");
	path.push_back("x");
	bool valid = false;
	probe->set_indexed(path, 5, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(probe->data_sets, 1);
	EXPECT_EQ(int64_t(probe->get_indexed(path)), 5);

	probe->set_indexed(Vector<StringName>(), 5, &valid);
	EXPECT_FALSE(valid);
	Vector<StringName> missing;
	missing.push_back("absent");
	missing.push_back("x");
	valid = true;
	probe->get_indexed(missing, &valid);
	EXPECT_FALSE(valid);
}

TEST_F(ObjectPropertiesTest, TextFormPrefersTheScript) {
	const String plain = probe->to_string();
	EXPECT_TRUE(plain.begins_with("<ObpProbe#"));
	Ref<TestScript> script;
	script.instantiate();
	probe->set_script(script);
	EXPECT_EQ(probe->to_string(), "<scripted>");
	probe->set_script(Variant());
}

} // namespace
