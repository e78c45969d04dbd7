#include "core/config/project_settings.h"
#include "core/io/resource_uid.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/file_access_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// A project folder "game" beside a folder "game_data", in a fresh temporary folder; the user data
// folder is a plain path that need not exist.
class ProjectSettingsPathsTest : public testing::Test {
protected:
	IoTempFolder folder;
	FolderTestOS os;
	ProjectSettingsScope settings;
	String root;

	void SetUp() override {
		mkdir(folder.at("game").c_str(), 0755);
		mkdir(folder.at("game/levels").c_str(), 0755);
		mkdir(folder.at("game_data").c_str(), 0755);
		root = folder.text_at("game");
		settings->set_resource_path(root);
		os.user_data_dir = "/users/u/data";
	}
};

TEST_F(ProjectSettingsPathsTest, LocalizeFileSystemPathsUnderTheRoot) {
	struct Case {
		String path;
		String localized;
	};
	const Case cases[] = {
		{ root + "/levels/a.tscn", "res://levels/a.tscn" },
		{ root + "\\levels\\a.tscn", "res://levels/a.tscn" },
		{ root, "res://" },
		{ root + "/levels", "res://levels/" }, // A folder gains a trailing "/".
		{ root + "/new/a.tscn", "res://new/a.tscn" }, // A missing folder lies under the root.
		{ root + "/new/deeper/still/a.tscn", "res://new/deeper/still/a.tscn" },
		{ root + "/levels/../new/./b.png", "res://new/b.png" },
		{ root + "//levels///a.tscn", "res://levels/a.tscn" },
		// The text prefix lets it through; the folder comparison rejects it.
		{ folder.text_at("game_data") + "/x.png", folder.text_at("game_data") + "/x.png" },
		{ "/elsewhere/x.png", "/elsewhere/x.png" },
		{ "user://saves/a.dat", "user://saves/a.dat" },
		{ "res://a//b.png", "res://a/b.png" },
		{ "custom://a", "custom://a" },
		{ "logo.png", "res://logo.png" }, // Relative to the working folder, which holds no such folder.
		{ "sub/logo.png", "res://sub/logo.png" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8_of(settings->localize_path(c.path)), utf8_of(c.localized)) << utf8_of(c.path);
	}
}

TEST_F(ProjectSettingsPathsTest, LocalizeEndsOnAnyInput) {
	// Whatever comes back, the upward walk ends and nothing is reported.
	const char *inputs[] = { "", "/", "..", "../..", "../x", "a..b", "\\\\", "C:/", "C:", "://", "a://b", "res:/x",
		"///", "./.", "x/../../..", "\t" };
	for (const char *input : inputs) {
		SCOPED_TRACE(input);
		settings->localize_path(input);
	}
	EXPECT_EQ(utf8_of(settings->localize_path(root + "/../game/levels")), "res://levels/");
}

TEST_F(ProjectSettingsPathsTest, GlobalizeVirtualPaths) {
	struct Case {
		String path;
		String globalized;
	};
	const Case cases[] = {
		{ "res://a.png", root + "/a.png" },
		{ "res://", root + "/" },
		{ "res://a/res://b", root + "/a/res://b" }, // Only the leading prefix.
		{ "user://save.dat", "/users/u/data/save.dat" },
		{ "user://a/user://b", "/users/u/data/a/user://b" },
		{ "uid://abc", "" }, // No identifier is known.
		{ "uid://", "" },
		{ "E:/x.png", "E:/x.png" },
		{ "RES://a.png", "RES://a.png" },
		{ "custom://a", "custom://a" },
		{ "res:/a", "res:/a" },
		{ "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8_of(settings->globalize_path(c.path)), utf8_of(c.globalized)) << utf8_of(c.path);
	}

	os.user_data_dir = "";
	EXPECT_EQ(utf8_of(settings->globalize_path("user://save.dat")), "save.dat");
}

TEST_F(ProjectSettingsPathsTest, IdentifiersGlobalizeThroughTheirResourcePath) {
	ResourceUID uids;
	uids.add_id(42, "res://levels/one.tscn");
	EXPECT_EQ(utf8_of(settings->globalize_path(ResourceUID::id_to_text(42))), utf8_of(root + "/levels/one.tscn"));
}

TEST_F(ProjectSettingsPathsTest, WithoutARootPathsStayAsTheyAre) {
	settings->set_resource_path("");
	EXPECT_EQ(utf8_of(settings->localize_path("a\\b/../c.png")), "a/c.png");
	EXPECT_EQ(utf8_of(settings->localize_path(root + "/levels")), utf8_of(root + "/levels"));
	EXPECT_EQ(utf8_of(settings->globalize_path("res://a.png")), "a.png");
	EXPECT_EQ(utf8_of(settings->globalize_path("res://a/res://b")), "a/res://b");

	settings->set_resource_path("C:\\game\\");
	EXPECT_EQ(utf8_of(settings->get_resource_path()), "C:/game/");
}

TEST_F(ProjectSettingsPathsTest, ProjectDataFolderAndImportedFiles) {
	EXPECT_EQ(utf8_of(settings->get_project_data_dir_name()), "");
	EXPECT_EQ(utf8_of(settings->get_imported_files_path()), "res://imported");

	settings->update_project_data_dir_name();
	EXPECT_EQ(utf8_of(settings->get_project_data_dir_name()), ".orvel");
	EXPECT_EQ(utf8_of(settings->get_project_data_path()), "res://.orvel");
	EXPECT_EQ(utf8_of(settings->get_imported_files_path()), "res://.orvel/imported");

	settings->set_setting("application/config/use_hidden_project_data_directory", false);
	settings->update_project_data_dir_name();
	EXPECT_EQ(utf8_of(settings->get_imported_files_path()), "res://orvel/imported");
}

} // namespace
