#include "core/config/project_settings.h"
#include "core/io/compression.h"
#include "core/io/dir_access_pack.h"
#include "core/io/dir_access_windows.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "core/object/script_server.h"
#include "core/os/memory.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/core/io/pack_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A platform layer whose executable the test names.
class SetupTestOS : public FolderTestOS {
public:
	String executable;
	String get_executable_path() const override { return executable; }
};

const char *const SETUP_PROJECT = "config_version=5\n[a]\nfrom_project=1\nover=0\n";

// A fresh folder holding "bin" (the executable's folder), "work" (the working folder while the test
// runs) and "proj" (a project folder); a registry that reads pack files; and everything start-up
// changes put back afterwards.
class ProjectSettingsSetupTest : public testing::Test {
protected:
	IoTempFolder folder;
	SetupTestOS os;
	ProjectSettingsScope settings;
	std::unique_ptr<PackRegistry> registry;
	ErrorCapture errors;
	std::string previous_cwd;
	bool saved_ldm = Compression::zstd_long_distance_matching;
	int saved_levels[4] = { Compression::zstd_level, Compression::zstd_window_log_size, Compression::zlib_level,
		Compression::gzip_level };

	void SetUp() override {
		for (const char *name : { "bin", "work", "proj" }) {
			mkdir(folder.at(name).c_str(), 0755);
		}
		registry = std::make_unique<PackRegistry>();
		char cwd[4096];
		previous_cwd = getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : "/";
		ASSERT_EQ(chdir(folder.at("work").c_str()), 0);
		os.executable = folder.text_at("bin/mygame.x86");
		put("bin/mygame.x86", "not a pack");
	}
	void TearDown() override {
		EXPECT_EQ(chdir(previous_cwd.c_str()), 0);
		DirAccessWindows::initialize();
		registry.reset();
		ScriptServer::global_classes_clear();
		Compression::zstd_long_distance_matching = saved_ldm;
		Compression::zstd_level = saved_levels[0];
		Compression::zstd_window_log_size = saved_levels[1];
		Compression::zlib_level = saved_levels[2];
		Compression::gzip_level = saved_levels[3];
	}

	void put(const char *p_name, const std::string &p_bytes) {
		ASSERT_TRUE(write_native_file(folder.at(p_name), p_bytes)) << p_name;
	}
	String path(const char *p_name) const { return folder.text_at(p_name); }
	int64_t over() const { return int64_t(settings->get_setting("a/over", -1)); }
};

TEST_F(ProjectSettingsSetupTest, APackNearTheExecutableIsTheGame) {
	struct Case {
		const char *pack;
		const char *where;
	};
	// Without an extension on this system, "mygame.x86" is both the base name and, with ".pck", a
	// file name; the extension case tells the second and third attempts apart.
	const Case cases[] = {
		{ "bin/mygame.pck", "beside, base name" },
		{ "bin/mygame.x86.pck", "beside, file name" },
		{ "work/mygame.pck", "working folder, base name" },
		{ "work/mygame.x86.pck", "working folder, file name" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.where);
		ProjectSettingsTestAccess::reset_for_setup(*settings);
		DirAccessWindows::initialize();
		registry.reset();
		registry = std::make_unique<PackRegistry>();
		for (const char *name : { "bin/mygame.pck", "bin/mygame.x86.pck", "work/mygame.pck", "work/mygame.x86.pck" }) {
			unlink(folder.at(name).c_str());
		}
		put(c.pack,
				make_pack({ { "project.orvel", std::string(SETUP_PROJECT) + "where=\"" + c.where + "\"\n" },
						{ "override.cfg", "[a]\nover=1\n" } }));
		put("bin/override.cfg", "[a]\nover=2\n");

		ASSERT_EQ(settings->setup(path("proj"), String()), OK);
		EXPECT_EQ(utf8_of(String(settings->get_setting("a/where"))), c.where);
		EXPECT_EQ(over(), 2); // The executable's folder wins over the pack's override.
		EXPECT_TRUE(settings->get_resource_path().is_empty());
		EXPECT_TRUE(settings->is_project_loaded());
		EXPECT_TRUE(settings->is_using_datapack());
	}
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsSetupTest, APackWithoutProjectFilesEndsTheSearch) {
	put("bin/mygame.pck", make_pack({ { "readme.txt", "nothing here" } }));
	put("proj/project.orvel", SETUP_PROJECT);
	EXPECT_EQ(settings->setup(path("proj"), String()), ERR_FILE_NOT_FOUND);
	EXPECT_FALSE(settings->is_project_loaded());
	EXPECT_FALSE(settings->has_setting("a/from_project"));
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsSetupTest, TheProjectFolderIsReadWithItsOverride) {
	os.executable = String();
	put("proj/project.orvel", SETUP_PROJECT);
	put("proj/override.cfg", "[a]\nover=1\n");
	mkdir(folder.at("proj/.orvel").c_str(), 0755);
	put("proj/.orvel/scene_groups_cache.cfg", "[res://s.tscn]\ngroups=[&\"g\"]\n");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_EQ(utf8_of(settings->get_resource_path()), folder.at("proj"));
	EXPECT_EQ(int64_t(settings->get_setting("a/from_project")), 1);
	EXPECT_EQ(over(), 1);
	EXPECT_TRUE(settings->is_project_loaded());
	EXPECT_FALSE(settings->is_using_datapack());
	EXPECT_EQ(utf8_of(settings->get_project_data_dir_name()), ".orvel");
	EXPECT_TRUE(settings->get_scene_groups_cache().has("res://s.tscn"));
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsSetupTest, OverridesCanBeIgnoredOrDisabled) {
	os.executable = String();
	put("proj/override.cfg", "[a]\nover=1\n");
	put("proj/custom.cfg", "[a]\nover=3\n");
	const std::string custom_line =
			"[application]\nconfig/project_settings_override=\"" + folder.at("proj/custom.cfg") + "\"\n";

	put("proj/project.orvel", std::string(SETUP_PROJECT) + custom_line);
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_EQ(over(), 3); // The named file comes after override.cfg.

	ProjectSettingsTestAccess::reset_for_setup(*settings);
	ASSERT_EQ(settings->setup(path("proj"), String(), true), OK);
	EXPECT_EQ(over(), 0);

	ProjectSettingsTestAccess::reset_for_setup(*settings);
	put("proj/project.orvel",
			std::string(SETUP_PROJECT) + custom_line + "config/disable_project_settings_override=true\n");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_EQ(over(), 0);

	ProjectSettingsTestAccess::reset_for_setup(*settings);
	put("proj/project.orvel", std::string(SETUP_PROJECT) +
					"[application]\nconfig/project_settings_override=\"" + folder.at("proj/none.cfg") + "\"\n");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_EQ(over(), 1);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsSetupTest, AMissingFolderFallsBackToTheWorkingFolder) {
	os.executable = String();
	put("work/project.orvel", SETUP_PROJECT);
	ASSERT_EQ(settings->setup(path("does/not/exist"), String()), OK);
	EXPECT_EQ(utf8_of(settings->get_resource_path()), folder.at("work"));
	EXPECT_EQ(int64_t(settings->get_setting("a/from_project")), 1);
}

TEST_F(ProjectSettingsSetupTest, AFolderWithoutProjectFilesStillSetsTheRootAndReadsTheGroupsCache) {
	os.executable = String();
	mkdir(folder.at("work/.orvel").c_str(), 0755);
	put("work/.orvel/scene_groups_cache.cfg", "[res://s.tscn]\ngroups=[&\"g\"]\n");
	EXPECT_EQ(settings->setup(".", String()), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(utf8_of(settings->get_resource_path()), folder.at("work"));
	EXPECT_EQ(utf8_of(settings->get_project_data_dir_name()), ".orvel");
	EXPECT_TRUE(settings->get_scene_groups_cache().has("res://s.tscn"));
	EXPECT_FALSE(settings->is_project_loaded());
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsSetupTest, APrescribedResourceFolderIsReadAsRes) {
	os.executable = String();
	put("proj/project.orvel", SETUP_PROJECT);
	put("proj/override.cfg", "[a]\nover=1\n");
	settings->set_resource_path(path("proj") + "/");
	ASSERT_EQ(settings->setup(path("work"), String()), OK);
	EXPECT_EQ(utf8_of(settings->get_resource_path()), folder.at("proj"));
	EXPECT_EQ(over(), 1);

	// The file-system root keeps its only "/".
	ProjectSettingsTestAccess::reset_for_setup(*settings);
	settings->set_resource_path("/");
	settings->setup(path("work"), String());
	EXPECT_EQ(utf8_of(settings->get_resource_path()), "/");
}

TEST_F(ProjectSettingsSetupTest, TheMainPackComesFirstAndMustOpen) {
	put("bin/mygame.pck", make_pack({ { "project.orvel", "[a]\nwhich=\"near\"\n" } }));
	put("proj/main.pck", make_pack({ { "project.orvel", std::string(SETUP_PROJECT) + "which=\"main\"\n" } }));
	put("proj/override.cfg", "[a]\nover=4\n");
	ASSERT_EQ(settings->setup(".", path("proj/main.pck")), OK);
	EXPECT_EQ(utf8_of(String(settings->get_setting("a/which"))), "main");
	EXPECT_EQ(over(), 4);

	ProjectSettingsTestAccess::reset_for_setup(*settings);
	EXPECT_EQ(settings->setup(".", path("proj/missing.pck")), ERR_CANT_OPEN);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_setup");
	EXPECT_EQ(errors.last().error, "Condition \"!ok\" is true. Returning: ERR_CANT_OPEN");
	EXPECT_EQ(errors.last().message, "Cannot open resource pack '" + folder.at("proj/missing.pck") + "'.");
	EXPECT_FALSE(settings->is_project_loaded());
}

TEST_F(ProjectSettingsSetupTest, ADisabledRegistryMountsNothing) {
	registry->set_disabled(true);
	put("bin/mygame.pck", make_pack({ { "project.orvel", SETUP_PROJECT } }));
	EXPECT_FALSE(settings->load_resource_pack(path("bin/mygame.pck")));
	put("proj/project.orvel", "[a]\nfrom_folder=1\n");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_TRUE(settings->has_setting("a/from_folder"));
	EXPECT_FALSE(settings->has_setting("a/from_project"));
	EXPECT_FALSE(settings->is_using_datapack());
}

TEST_F(ProjectSettingsSetupTest, TheCompressionSettingsAreCopiedBack) {
	os.executable = String();
	put("proj/project.orvel", "[compression]\nformats/zstd/compression_level=9\nformats/zstd/long_distance_matching=true\n"
							  "formats/zstd/window_log_size=20\nformats/zlib/compression_level=4\n"
							  "formats/gzip/compression_level=5\n");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	EXPECT_EQ(Compression::zstd_level, 9);
	EXPECT_TRUE(Compression::zstd_long_distance_matching);
	EXPECT_EQ(Compression::zstd_window_log_size, 20);
	EXPECT_EQ(Compression::zlib_level, 4);
	EXPECT_EQ(Compression::gzip_level, 5);
}

std::string setup_uid_cache(int64_t p_id, const std::string &p_path) {
	std::string bytes;
	put_32(bytes, 1);
	put_64(bytes, uint64_t(p_id));
	put_32(bytes, uint32_t(p_path.size()));
	return bytes + p_path;
}

TEST_F(ProjectSettingsSetupTest, APackMountedAfterStartUpBringsItsClassesAndIds) {
	os.executable = String();
	ResourceUID uids;
	put("proj/project.orvel", SETUP_PROJECT);
	put("proj/on_disk.txt", "disk");
	ASSERT_EQ(settings->setup(path("proj"), String()), OK);
	errors.clear();

	EXPECT_FALSE(settings->load_resource_pack("res://"));
	EXPECT_FALSE(settings->is_using_datapack());
	EXPECT_FALSE(settings->load_resource_pack(path("proj/missing.pck")));

	const std::string classes = "list=[{\n\"class\": &\"Added\",\n\"language\": &\"L\",\n\"path\": \"res://added.ov\",\n"
								"\"base\": &\"Node\",\n\"is_abstract\": false,\n\"is_tool\": true\n}, "
								"{\n\"class\": &\"Partial\"\n}]\n";
	put("proj/dlc.pck", make_pack({ { ".orvel/global_script_class_cache.cfg", classes },
								{ ".orvel/uid_cache.bin", setup_uid_cache(77, "res://added.tscn") },
								{ "added.txt", "pack" } }));
	ASSERT_TRUE(settings->load_resource_pack(path("proj/dlc.pck")));
	EXPECT_TRUE(ScriptServer::is_global_class("Added"));
	EXPECT_TRUE(ScriptServer::is_global_class_tool("Added"));
	EXPECT_FALSE(ScriptServer::is_global_class("Partial"));
	EXPECT_EQ(utf8_of(uids.get_id_path(77)), "res://added.tscn");

	// The project folder stays visible next to the pack, and "res://" folders now list the packs.
	EXPECT_TRUE(settings->is_using_datapack());
	EXPECT_TRUE(registry->contains_file("res://on_disk.txt"));
	EXPECT_TRUE(registry->contains_file("res://added.txt"));
	Ref<DirAccess> resources = DirAccess::create(DirAccess::ACCESS_RESOURCES);
	EXPECT_TRUE(Ref<DirAccessPack>(resources).is_valid());
}

TEST_F(ProjectSettingsSetupTest, ANegativeOffsetIsRefusedByThePackReader) {
	put("proj/p.pck", make_pack({ { "x.txt", "x" } }));
	EXPECT_FALSE(settings->load_resource_pack(path("proj/p.pck"), true, -1));
	EXPECT_FALSE(registry->contains_file("res://x.txt"));
	EXPECT_TRUE(settings->load_resource_pack(path("proj/p.pck")));
	EXPECT_TRUE(registry->contains_file("res://x.txt"));
}

} // namespace
