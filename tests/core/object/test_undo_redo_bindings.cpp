#include "core/object/undo_redo.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/property_info.h"

#include "tests/support/bound_method_call.h"
#include "tests/core/object/test_undo_redo.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

class UndoRedoBindings : public UndoRedoFixture {
protected:
	// Calls a bound method as a script would; the call itself must succeed.
	Variant call(const char *p_method, std::initializer_list<Variant> p_args = {}) {
		return call_bound(undo_redo, "UndoRedo", p_method, p_args);
	}
};

TEST_F(UndoRedoBindings, MethodsInOrderWithConstFlagsAndDefaults) {
	const struct {
		const char *name;
		bool is_const;
		int argument_count;
		std::vector<Variant> defaults;
	} methods[] = {
		{ "create_action", false, 3, { int64_t(0), false } },
		{ "commit_action", false, 1, { true } },
		{ "is_committing_action", true, 0, {} },
		{ "add_do_method", false, 1, {} },
		{ "add_undo_method", false, 1, {} },
		{ "add_do_property", false, 3, {} },
		{ "add_undo_property", false, 3, {} },
		{ "add_do_reference", false, 1, {} },
		{ "add_undo_reference", false, 1, {} },
		{ "start_force_keep_in_merge_ends", false, 0, {} },
		{ "end_force_keep_in_merge_ends", false, 0, {} },
		{ "get_history_count", false, 0, {} },
		{ "get_current_action", false, 0, {} },
		{ "get_action_name", false, 1, {} },
		{ "clear_history", false, 1, { true } },
		{ "get_current_action_name", true, 0, {} },
		{ "has_undo", true, 0, {} },
		{ "has_redo", true, 0, {} },
		{ "get_version", true, 0, {} },
		{ "set_max_steps", false, 1, {} },
		{ "get_max_steps", true, 0, {} },
		{ "redo", false, 0, {} },
		{ "undo", false, 0, {} },
	};
	List<MethodInfo> listed;
	ClassDB::get_method_list("UndoRedo", &listed, true);
	ASSERT_EQ(listed.size(), int32_t(std::size(methods)));
	const List<MethodInfo>::Element *info = listed.front();
	for (const auto &m : methods) {
		EXPECT_EQ(info->get().name, m.name);
		info = info->next();
		MethodBind *bind = ClassDB::get_method("UndoRedo", m.name);
		ASSERT_NE(bind, nullptr) << m.name;
		EXPECT_EQ(bind->is_const(), m.is_const) << m.name;
		EXPECT_EQ(bind->get_argument_count(), m.argument_count) << m.name;
		ASSERT_EQ(bind->get_default_argument_count(), int(m.defaults.size())) << m.name;
		for (size_t i = 0; i < m.defaults.size(); i++) {
			const Variant &stored = bind->get_default_arguments()[int64_t(i)];
			EXPECT_EQ(stored.get_type(), m.defaults[i].get_type()) << m.name;
			EXPECT_EQ(stored, m.defaults[i]) << m.name;
		}
	}

	const PropertyInfo mode = ClassDB::get_method("UndoRedo", "create_action")->get_argument_info(1);
	EXPECT_EQ(mode.type, Variant::INT);
	EXPECT_EQ(mode.usage, 65542u);
	EXPECT_EQ(mode.class_name, StringName("UndoRedo.MergeMode"));
	EXPECT_EQ(ClassDB::get_method("UndoRedo", "get_version")->get_return_info().type, Variant::INT);
}

TEST_F(UndoRedoBindings, PropertySignalAndConstants) {
	PropertyInfo max_steps;
	ASSERT_TRUE(ClassDB::get_property_info("UndoRedo", "max_steps", &max_steps));
	EXPECT_EQ(max_steps.type, Variant::INT);
	EXPECT_EQ(max_steps.hint, PROPERTY_HINT_RANGE);
	EXPECT_EQ(max_steps.hint_string, "0,50,1,or_greater");
	EXPECT_EQ(max_steps.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(ClassDB::get_property_setter("UndoRedo", "max_steps"), StringName("set_max_steps"));
	EXPECT_EQ(ClassDB::get_property_getter("UndoRedo", "max_steps"), StringName("get_max_steps"));

	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("UndoRedo", "version_changed", &signal));
	EXPECT_TRUE(signal.arguments.is_empty());

	const struct {
		const char *name;
		int64_t value;
	} constants[] = { { "MERGE_DISABLE", 0 }, { "MERGE_ENDS", 1 }, { "MERGE_ALL", 2 } };
	List<StringName> in_enum;
	ClassDB::get_enum_constants("UndoRedo", "MergeMode", &in_enum, true);
	ASSERT_EQ(in_enum.size(), 3);
	const List<StringName>::Element *listed = in_enum.front();
	for (const auto &c : constants) {
		EXPECT_EQ(listed->get(), StringName(c.name));
		listed = listed->next();
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("UndoRedo", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
	}
}

TEST_F(UndoRedoBindings, ScriptDrivesAHistoryThroughTheBinds) {
	Object *created = ClassDB::instantiate("UndoRedo");
	ASSERT_NE(created, nullptr);
	memdelete(undo_redo);
	undo_redo = Object::cast_to<UndoRedo>(created);
	ASSERT_NE(undo_redo, nullptr);

	undo_redo->set("max_steps", 1);
	EXPECT_EQ(undo_redo->get_max_steps(), 1);
	for (const char *name : { "First", "Second" }) {
		call("create_action", { String(name) });
		call("add_do_property", { target, StringName("value"), String(name) });
		call("add_undo_property", { target, StringName("value"), Variant() });
		call("commit_action");
	}
	EXPECT_EQ(target->value, Variant(String("Second")));
	EXPECT_EQ(call("get_history_count"), Variant(1));
	EXPECT_EQ(call("get_current_action_name"), Variant(String("Second")));
	EXPECT_EQ(call("get_version"), Variant(3));
	EXPECT_EQ(call("undo"), Variant(true));
	EXPECT_EQ(call("has_redo"), Variant(true));
	EXPECT_EQ(call("get_action_name", { 0 }), Variant(String("Second")));

	// A merge mode that names no constant still merges, keeping every operation.
	call("redo");
	call("create_action", { String("Second"), 9 });
	call("commit_action", { false });
	EXPECT_EQ(call("get_history_count"), Variant(1));
	EXPECT_TRUE(undo_redo->is_class(StringName("UndoRedo")));
}

} // namespace
