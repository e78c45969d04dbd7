#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CdpBase : public Object {
	OVCLASS(CdpBase, Object);

protected:
	static void _bind_methods() {
		ClassDB::bind_integer_constant(get_class_static(), "Mode", "MODE_A", 1);
		ClassDB::bind_integer_constant(get_class_static(), "Flags", "FLAG_X", 4, true);
		ClassDB::add_signal(get_class_static(), MethodInfo("changed"));
	}
};

class CdpChild : public CdpBase {
	OVCLASS(CdpChild, CdpBase);

protected:
	static void _bind_methods() {
		ClassDB::bind_integer_constant(get_class_static(), StringName(), "CHILD_ONLY", 7);
		ClassDB::add_property_group(get_class_static(), "Look", "look_");
		ClassDB::add_property_subgroup(get_class_static(), "Deep", "look_deep_", 2);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "size"), "set_size", "get_size");
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::FLOAT, "slot"), "set_slot", "get_slot", 3);
		ClassDB::add_property_array_count(get_class_static(), "Items", "item_count", "set_item_count",
				"get_item_count", "item_");
		ClassDB::add_property_array(get_class_static(), "items", "item_");
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::STRING, "size"), "set_size2", "get_size2");
	}
};

// Records calls by name; the bound accessors run directly.
class CdpAccess : public CdpBase {
	OVCLASS(CdpAccess, CdpBase);

public:
	std::vector<std::vector<Variant>> by_name;
	int64_t level = 0;
	int64_t value = 11;

	void set_level(int64_t p_level) { level = p_level; }
	int64_t get_level() const { return level; }

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		std::vector<Variant> call = { Variant(p_method) };
		for (int i = 0; i < p_argcount; i++) {
			call.push_back(*p_args[i]);
		}
		by_name.push_back(call);
		r_error.error = Callable::CallError::CALL_OK;
		return value;
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_level", &CdpAccess::set_level);
		ClassDB::bind_method("get_level", &CdpAccess::get_level);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "level"), "set_level", "get_level");
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "slot"), "set_slot", "get_slot", 3);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "fixed"), StringName(), "get_fixed");
		ClassDB::bind_integer_constant(get_class_static(), StringName(), "ACCESS_K", 9);
	}
};

[[maybe_unused]] testing::Environment *const cdp_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "CdpAccess" }));

class ClassDBMembersTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<CdpBase>();
			ClassDB::register_class<CdpChild>();
			ClassDB::register_class<CdpAccess>();
		}
	}
};

template <class T>
std::vector<T> to_vector(const List<T> &p_list) {
	std::vector<T> result;
	for (const typename List<T>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
		result.push_back(e->get());
	}
	return result;
}

TEST_F(ClassDBMembersTest, PropertyListCarriesGroupsArraysAndDuplicates) {
	List<PropertyInfo> list;
	ClassDB::get_property_list("CdpChild", &list, true);
	const std::vector<PropertyInfo> entries = to_vector(list);
	ASSERT_EQ(entries.size(), 7u);
	EXPECT_EQ(entries[0], PropertyInfo(Variant::NIL, "Look", PROPERTY_HINT_NONE, "look_", PROPERTY_USAGE_GROUP));
	EXPECT_EQ(entries[1], PropertyInfo(Variant::NIL, "Deep", PROPERTY_HINT_NONE, "look_deep_,2", PROPERTY_USAGE_SUBGROUP));
	EXPECT_EQ(entries[4].name, "item_count");
	EXPECT_EQ(entries[4].type, Variant::INT);
	EXPECT_EQ(entries[4].usage, uint32_t(PROPERTY_USAGE_DEFAULT) | 0x40000u);
	EXPECT_EQ(entries[4].class_name, StringName("Items,item_"));
	EXPECT_EQ(entries[5].usage, 0x40004u);
	EXPECT_EQ(entries[5].class_name, StringName("item_"));
	EXPECT_EQ(entries[6].name, "size");

	EXPECT_TRUE(ClassDB::has_property("CdpChild", "item_count"));
	EXPECT_FALSE(ClassDB::has_property("CdpChild", "items"));
	EXPECT_FALSE(ClassDB::has_property("CdpChild", "Look"));

	// Added twice: listed twice, the later description and accessors win.
	PropertyInfo info;
	ASSERT_TRUE(ClassDB::get_property_info("CdpChild", "size", &info));
	EXPECT_EQ(info.type, Variant::STRING);
	EXPECT_EQ(ClassDB::get_property_setter("CdpChild", "size"), StringName("set_size2"));
	EXPECT_EQ(ClassDB::get_property_getter("CdpChild", "size"), StringName("get_size2"));

	bool valid = false;
	EXPECT_EQ(ClassDB::get_property_index("CdpChild", "slot", &valid), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_property_index("CdpChild", "missing", &valid), -1);
	EXPECT_FALSE(valid);
}

TEST_F(ClassDBMembersTest, ConstantsEnumsAndSignals) {
	List<String> constants;
	ClassDB::get_integer_constant_list("CdpChild", &constants);
	const std::vector<String> names = to_vector(constants);
	ASSERT_GE(names.size(), 3u);
	EXPECT_EQ(names.back(), "CHILD_ONLY"); // Inherited ones first.
	bool success = false;
	EXPECT_EQ(ClassDB::get_integer_constant("CdpChild", "MODE_A", &success), 1);
	EXPECT_TRUE(success);
	EXPECT_EQ(ClassDB::get_integer_constant("CdpChild", "NOPE", &success), 0);
	EXPECT_FALSE(success);
	EXPECT_TRUE(ClassDB::has_integer_constant("CdpChild", "MODE_A"));
	EXPECT_FALSE(ClassDB::has_integer_constant("CdpChild", "MODE_A", true));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("CdpChild", "FLAG_X"), StringName("Flags"));
	EXPECT_TRUE(ClassDB::is_enum_bitfield("CdpChild", "Flags"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("CdpChild", "Mode"));
	EXPECT_TRUE(ClassDB::has_enum("CdpChild", "Mode"));
	EXPECT_FALSE(ClassDB::has_enum("CdpChild", "Mode", true));
	List<StringName> values;
	ClassDB::get_enum_constants("CdpBase", "Mode", &values);
	EXPECT_EQ(to_vector(values), std::vector<StringName>{ StringName("MODE_A") });

	EXPECT_TRUE(ClassDB::has_signal("CdpChild", "changed"));
	EXPECT_FALSE(ClassDB::has_signal("CdpChild", "changed", true));
	MethodInfo signal;
	EXPECT_TRUE(ClassDB::get_signal("CdpChild", "changed", &signal));
	EXPECT_EQ(signal.name, "changed");
	EXPECT_FALSE(ClassDB::get_signal("CdpChild", "nothing", &signal));
}

TEST_F(ClassDBMembersTest, SetAndGetPropertyByName) {
	CdpAccess *object = memnew(CdpAccess);
	bool valid = false;
	EXPECT_TRUE(ClassDB::set_property(object, "level", 4, &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(object->level, 4);
	Variant value;
	EXPECT_TRUE(ClassDB::get_property(object, "level", value));
	EXPECT_EQ(int64_t(value), 4);
	EXPECT_TRUE(object->by_name.empty()); // Bound accessors need no call by name.

	EXPECT_TRUE(ClassDB::set_property(object, "slot", 8, &valid));
	ASSERT_EQ(object->by_name.size(), 1u);
	EXPECT_EQ(object->by_name[0], (std::vector<Variant>{ Variant(StringName("set_slot")), Variant(3), Variant(8) }));
	EXPECT_TRUE(ClassDB::get_property(object, "slot", value));
	EXPECT_EQ(object->by_name[1], (std::vector<Variant>{ Variant(StringName("get_slot")), Variant(3) }));
	EXPECT_EQ(int64_t(value), 11);

	valid = true;
	EXPECT_TRUE(ClassDB::set_property(object, "fixed", 1, &valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(object->by_name.size(), 2u);
	EXPECT_FALSE(ClassDB::set_property(object, "nothing", 1));

	EXPECT_TRUE(ClassDB::get_property(object, "ACCESS_K", value));
	EXPECT_EQ(int64_t(value), 9);
	EXPECT_TRUE(ClassDB::get_property(object, "MODE_A", value)); // The parent's own constant.
	EXPECT_EQ(int64_t(value), 1);
	EXPECT_TRUE(ClassDB::get_property(object, "get_level", value));
	EXPECT_EQ(value.get_type(), Variant::CALLABLE);
	EXPECT_TRUE(ClassDB::get_property(object, "changed", value));
	EXPECT_EQ(value.get_type(), Variant::SIGNAL);
	EXPECT_TRUE(ClassDB::get_property(object, "free", value));
	EXPECT_EQ(value.get_type(), Variant::CALLABLE);
	EXPECT_FALSE(ClassDB::get_property(object, "nothing", value));

	ErrorCapture errors;
	EXPECT_FALSE(ClassDB::get_property(nullptr, "level", value));
	EXPECT_EQ(errors.last().error, "Parameter \"p_object\" is null.");
	memdelete(object);
}

TEST_F(ClassDBMembersTest, UnknownClassesReportWithDoubleQuotes) {
	ErrorCapture errors;
	ClassDB::add_property_group("CdpNoSuchClass", "Look", "look_");
	EXPECT_EQ(errors.last().error, "Parameter \"type\" is null.");
	EXPECT_EQ(errors.last().message, "Cannot get class \"CdpNoSuchClass\".");
	errors.clear();
	EXPECT_FALSE(ClassDB::has_enum("CdpNoSuchClass", "Mode"));
	EXPECT_EQ(errors.last().message, "");
	List<StringName> values;
	ClassDB::get_enum_constants("CdpBase", "NoEnum", &values);
	EXPECT_EQ(errors.last().error, "Parameter \"enum_info\" is null.");
}

} // namespace
