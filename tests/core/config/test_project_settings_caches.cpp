#include "core/config/project_settings.h"
#include "core/io/resource_uid.h"
#include "core/variant/dictionary.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

Dictionary caches_record(const char *p_class) {
	Dictionary record;
	record["class"] = StringName(p_class);
	record["language"] = StringName("Lang");
	record["path"] = String("res://") + p_class + ".ov";
	record["base"] = StringName("Node");
	record["icon"] = String();
	record["is_abstract"] = false;
	record["is_tool"] = false;
	return record;
}

std::vector<std::string> caches_names(const HashSet<StringName> &p_set) {
	std::vector<std::string> names;
	for (const StringName &name : p_set) {
		names.push_back(utf8_of(name));
	}
	return names;
}

// A project folder with its data folder ".orvel" as the resource root.
class ProjectSettingsCachesTest : public testing::Test {
protected:
	IoTempFolder folder;
	FolderTestOS os;
	ProjectSettingsScope settings;
	ErrorCapture errors;

	void SetUp() override {
		settings->set_resource_path(folder.text());
		settings->update_project_data_dir_name();
		mkdir(folder.at(".orvel").c_str(), 0755);
	}
};

TEST_F(ProjectSettingsCachesTest, CachePathsLieInTheProjectDataFolder) {
	EXPECT_EQ(utf8_of(settings->get_global_class_list_path()), "res://.orvel/global_script_class_cache.cfg");
	EXPECT_EQ(utf8_of(settings->get_scene_groups_cache_path()), "res://.orvel/scene_groups_cache.cfg");
}

TEST_F(ProjectSettingsCachesTest, AMissingClassListIsReportedOnce) {
	EXPECT_TRUE(settings->get_global_class_list().is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Could not load global script cache.");
	EXPECT_EQ(errors.last().function, "get_global_class_list");
	EXPECT_TRUE(settings->get_global_class_list().is_empty());
	EXPECT_EQ(errors.count(), 1u);
}

TEST_F(ProjectSettingsCachesTest, AStoredListIsWrittenAndKeptWithoutReadingTheFileAgain) {
	settings->get_global_class_list();
	errors.clear();
	Array list;
	list.push_back(caches_record("First"));
	list.push_back(caches_record("Second"));
	settings->store_global_class_list(list);
	const std::string file = read_native_file(folder.at(".orvel/global_script_class_cache.cfg"));
	EXPECT_EQ(file.substr(0, 7), "list=[{") << file;

	ASSERT_EQ(unlink(folder.at(".orvel/global_script_class_cache.cfg").c_str()), 0);
	const Array read = settings->get_global_class_list();
	ASSERT_EQ(read.size(), 2);
	EXPECT_EQ(utf8_of(String(Dictionary(read[1])["class"])), "Second");
	EXPECT_EQ(read.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	EXPECT_TRUE(errors.empty());

	// Read back from the file by a reload.
	settings->store_global_class_list(list);
	Array other;
	other.push_back(caches_record("Other"));
	ProjectSettingsTestAccess::reset_global_class_list(*settings, other);
	const Array reloaded = settings->get_global_class_list();
	ASSERT_EQ(reloaded.size(), 2);
	EXPECT_EQ(utf8_of(String(Dictionary(reloaded[0])["class"])), "First");
	EXPECT_EQ(reloaded[0].get_type(), Variant::DICTIONARY);
}

TEST_F(ProjectSettingsCachesTest, ListElementsThatAreNoRecordsAreLeftOut) {
	write_native_file(folder.at(".orvel/global_script_class_cache.cfg"), "list=[1, {\"class\": &\"A\"}, \"x\"]\n");
	const Array read = settings->get_global_class_list();
	ASSERT_EQ(read.size(), 1);
	EXPECT_EQ(utf8_of(String(Dictionary(read[0])["class"])), "A");
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsCachesTest, SceneGroupsAreReadPerScene) {
	write_native_file(folder.at(".orvel/scene_groups_cache.cfg"), "[res://a.tscn]\n\ngroups=[&\"enemies\", &\"x\"]\n\n"
																	"[res://b.tscn]\n\nother=1\n");
	settings->load_scene_groups_cache();
	const HashMap<StringName, HashSet<StringName>> &cache = settings->get_scene_groups_cache();
	ASSERT_EQ(cache.size(), 2u);
	EXPECT_EQ(caches_names(*cache.getptr("res://a.tscn")), (std::vector<std::string>{ "enemies", "x" }));
	EXPECT_TRUE(cache.getptr("res://b.tscn")->is_empty());
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsCachesTest, SceneGroupsAreSavedWithoutEmptyScenes) {
	settings->load_scene_groups_cache(); // No file: nothing, silently.
	EXPECT_TRUE(settings->get_scene_groups_cache().is_empty());
	HashSet<StringName> groups;
	groups.insert("b");
	groups.insert("a");
	settings->add_scene_groups_cache("res://full.tscn", groups);
	settings->add_scene_groups_cache("res://empty.tscn", HashSet<StringName>());
	settings->add_scene_groups_cache("res://gone.tscn", groups);
	settings->remove_scene_groups_cache("res://gone.tscn");
	settings->remove_scene_groups_cache("res://never.tscn");
	settings->save_scene_groups_cache();
	EXPECT_EQ(read_native_file(folder.at(".orvel/scene_groups_cache.cfg")),
			"[res://full.tscn]\n\ngroups=[&\"b\", &\"a\"]\n");

	settings->add_scene_groups_cache("res://full.tscn", HashSet<StringName>());
	settings->load_scene_groups_cache();
	EXPECT_EQ(caches_names(*settings->get_scene_groups_cache().getptr("res://full.tscn")),
			(std::vector<std::string>{ "b", "a" }));
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsCachesTest, GlobalGroupQueries) {
	settings->set_setting("global_group/enemies", "Things that bite");
	EXPECT_TRUE(settings->has_global_group("enemies"));
	EXPECT_FALSE(settings->has_global_group("friends"));
	EXPECT_EQ(utf8_of(*settings->get_global_groups_list().getptr("enemies")), "Things that bite");
}

TEST_F(ProjectSettingsCachesTest, AutoloadPathsGivenAsIdsAreResolved) {
	ResourceUID uids;
	uids.add_id(34, "res://player.tscn");
	const String uid_text = ResourceUID::id_to_text(34);
	settings->set_setting("autoload/Player", "*" + uid_text);
	settings->set_setting("autoload/Plain", "res://plain.ov");
	EXPECT_EQ(settings->get_autoload("Player").path, uid_text);
	settings->resolve_autoload_paths();
	EXPECT_EQ(utf8_of(settings->get_autoload("Player").path), "res://player.tscn");
	EXPECT_TRUE(settings->get_autoload("Player").is_singleton);
	EXPECT_EQ(utf8_of(settings->get_autoload("Plain").path), "res://plain.ov");
}

} // namespace
