#include "core/config/project_settings.h"
#include "core/io/dir_access_windows.h"
#include "core/io/pack_registry.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/core/io/pack_test_support.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProjectSettingsBindTest : public testing::Test {
protected:
	FolderTestOS os;
	ProjectSettingsScope settings;

	static MethodBind *method(const char *p_name) { return ClassDB::get_method("ProjectSettings", p_name); }
};

TEST_F(ProjectSettingsBindTest, TheScriptSurfaceIsListedInOrder) {
	const char *const expected[] = { "has_setting", "set_setting", "get_setting", "get_setting_with_override",
		"get_global_class_list", "get_setting_with_override_and_custom_features", "set_order", "get_order",
		"set_initial_value", "set_as_basic", "set_as_internal", "add_property_info", "set_restart_if_changed", "clear",
		"localize_path", "globalize_path", "save", "load_resource_pack", "save_custom", "get_changed_settings",
		"check_changed_settings_in_group" };
	List<MethodInfo> methods;
	ClassDB::get_method_list("ProjectSettings", &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *info = methods.front(); info != nullptr; info = info->next()) {
		names.push_back(utf8_of(info->get().name));
		for (int64_t i = 0; i < info->get().arguments.size(); i++) {
			EXPECT_TRUE(info->get().arguments[i].name.is_empty()) << names.back();
		}
	}
	EXPECT_EQ(names, std::vector<std::string>(std::begin(expected), std::end(expected)));
	EXPECT_TRUE(ClassDB::has_signal("ProjectSettings", "settings_changed", true));

	const char *const const_methods[] = { "has_setting", "get_setting", "get_setting_with_override",
		"get_setting_with_override_and_custom_features", "get_order", "localize_path", "globalize_path",
		"get_changed_settings", "check_changed_settings_in_group" };
	for (const char *name : expected) {
		bool is_const = false;
		for (const char *const_name : const_methods) {
			is_const = is_const || std::string(name) == const_name;
		}
		EXPECT_EQ(method(name)->is_const(), is_const) << name;
	}
	EXPECT_EQ(method("get_setting")->get_default_argument_count(), 1);
	EXPECT_EQ(method("load_resource_pack")->get_default_argument_count(), 2);
	EXPECT_EQ(method("save_custom")->get_argument_count(), 1);
	EXPECT_FALSE(method("set_setting")->has_return());

	MethodInfo classes;
	ASSERT_TRUE(ClassDB::get_method_info("ProjectSettings", "get_global_class_list", &classes, true));
	EXPECT_EQ(classes.return_val.type, Variant::ARRAY);
	EXPECT_EQ(classes.return_val.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(utf8_of(classes.return_val.hint_string), "Dictionary");
}

TEST_F(ProjectSettingsBindTest, ScriptCallsReachTheStore) {
	EXPECT_EQ(call_bound(settings.get(), "ProjectSettings", "get_setting", { "missing" }).get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(call_bound(settings.get(), "ProjectSettings", "get_setting", { "missing", 5 })), 5);

	call_bound(settings.get(), "ProjectSettings", "set_setting", { "autoload/Hud", "*res://hud.tscn" });
	ASSERT_TRUE(settings->has_autoload("Hud"));
	EXPECT_TRUE(settings->get_autoload("Hud").is_singleton);
	EXPECT_EQ(utf8_of(settings->get_autoload("Hud").path), "res://hud.tscn");
	EXPECT_TRUE(bool(call_bound(settings.get(), "ProjectSettings", "has_setting", { "autoload/Hud" })));
}

TEST_F(ProjectSettingsBindTest, LoadResourcePackWithOnlyAPathReplacesFilesAtOffsetZero) {
	IoTempFolder folder;
	PackRegistry registry;
	struct SystemKindsBack {
		~SystemKindsBack() { DirAccessWindows::initialize(); }
	} restore;
	write_native_file(folder.at("first.pck"), make_pack({ { "same.txt", "first" } }));
	write_native_file(folder.at("second.pck"), make_pack({ { "same.txt", "second" } }));
	EXPECT_TRUE(bool(call_bound(settings.get(), "ProjectSettings", "load_resource_pack", { folder.text_at("first.pck") })));
	EXPECT_TRUE(bool(call_bound(settings.get(), "ProjectSettings", "load_resource_pack", { folder.text_at("second.pck") })));
	PackedFileEntry entry;
	ASSERT_TRUE(registry.get_entry("res://same.txt", entry));
	EXPECT_EQ(utf8_of(entry.pack), folder.at("second.pck"));
	EXPECT_FALSE(bool(call_bound(settings.get(), "ProjectSettings", "load_resource_pack", { "res://" })));
}

} // namespace
