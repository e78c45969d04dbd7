#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/marshalls.h"
#include "core/math/vector2i.h"
#include "core/os/memory.h"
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

void files_put_32(std::string &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(char((p_value >> (8 * i)) & 0xFF));
	}
}

String files_utf8(const char *p_text) {
	String text;
	text.append_utf8(p_text);
	return text;
}

std::string files_encoded(const Variant &p_value) {
	int length = 0;
	EXPECT_EQ(encode_variant(p_value, nullptr, length, true), OK);
	std::string bytes(size_t(length), '\0');
	EXPECT_EQ(encode_variant(p_value, reinterpret_cast<uint8_t *>(bytes.data()), length, true), OK);
	return bytes;
}

// One entry of the binary form: the name and the value's bytes, each after its length.
std::string files_binary_entry(const std::string &p_name, const std::string &p_value_bytes) {
	std::string bytes;
	files_put_32(bytes, uint32_t(p_name.size()));
	bytes += p_name;
	files_put_32(bytes, uint32_t(p_value_bytes.size()));
	bytes += p_value_bytes;
	return bytes;
}

std::string files_binary(const std::vector<std::string> &p_entries, int64_t p_count = -1) {
	std::string bytes = "ECFG";
	files_put_32(bytes, p_count >= 0 ? uint32_t(p_count) : uint32_t(p_entries.size()));
	for (const std::string &entry : p_entries) {
		bytes += entry;
	}
	return bytes;
}

const char *const FILES_EMPTY_TEXT = "; Engine configuration file.\n"
									 "; It's best edited using the editor UI and not directly,\n"
									 "; since the parameters that go here are not all obvious.\n"
									 ";\n"
									 "; Format:\n"
									 ";   [section] ; section goes between []\n"
									 ";   param=value ; assign values to parameters\n"
									 "\n"
									 "config_version=5\n"
									 "\n";

// A store whose resource root is a fresh folder, and the reports made while the test runs.
class ProjectSettingsFilesTest : public testing::Test {
protected:
	IoTempFolder folder;
	FolderTestOS os;
	ProjectSettingsScope settings;
	ErrorCapture errors;

	void SetUp() override { settings->set_resource_path(folder.text()); }

	String write(const char *p_name, const std::string &p_bytes) {
		EXPECT_TRUE(write_native_file(folder.at(p_name), p_bytes));
		return folder.text_at(p_name);
	}
	std::string read(const char *p_name) const { return read_native_file(folder.at(p_name)); }
	Error load_text(const std::string &p_text) { return settings->load_settings_file(write("t.orvel", p_text)); }
	Error load_binary(const std::string &p_bytes) { return settings->load_settings_file(write("b.binary", p_bytes)); }
	std::string value_text(const char *p_name) const { return utf8_of(String(settings->get_setting(p_name))); }
};

// Reading the text form.

TEST_F(ProjectSettingsFilesTest, TextNamesComeFromSectionsAndKeys) {
	ASSERT_EQ(load_text("config_version=5\n"
						"x/y=1\n"
						"top=\"t\"\n"
						"[a]\n"
						"b/c=2\n"
						"config_version=7\n"
						"\"with space\"=3\n"
						"[]\n"
						"still_a=4\n"
						"[a\\]b]\n"
						"c=5\n"
						"[a]\n"
						"b/c=6 ; the later value wins\n"),
			OK);
	EXPECT_EQ(int64_t(settings->get_setting("x/y")), 1);
	EXPECT_EQ(value_text("top"), "t");
	EXPECT_EQ(int64_t(settings->get_setting("a/b/c")), 6);
	EXPECT_EQ(int64_t(settings->get_setting("a/config_version")), 7); // Inside a section: an ordinary setting.
	EXPECT_FALSE(settings->has_setting("config_version"));
	EXPECT_EQ(int64_t(settings->get_setting("a/with space")), 3);
	EXPECT_EQ(int64_t(settings->get_setting("a/still_a")), 4); // An empty header changes nothing.
	EXPECT_EQ(int64_t(settings->get_setting("a]b/c")), 5);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsFilesTest, TextWithoutConfigVersionTurnsEveryInputArrayIntoAnAction) {
	Array events;
	events.push_back(1);
	settings->set_setting("input/earlier", events); // Already in the store, not in the file.
	settings->set_setting("input/not_array", 3);
	ASSERT_EQ(load_text("[input]\nfrom_file=[2]\n"), OK);

	const Dictionary earlier = settings->get_setting("input/earlier");
	ASSERT_EQ(earlier.size(), 2);
	EXPECT_EQ(utf8_of(String(earlier.keys()[0])), "deadzone");
	EXPECT_EQ(earlier["deadzone"].get_type(), Variant::FLOAT);
	EXPECT_EQ(double(earlier["deadzone"]), 0.5);
	EXPECT_EQ(Array(earlier["events"]), events);
	EXPECT_EQ(settings->get_setting("input/from_file").get_type(), Variant::DICTIONARY);
	EXPECT_EQ(int64_t(settings->get_setting("input/not_array")), 3);

	ASSERT_EQ(load_text("config_version=5\n[input]\nlater=[3]\n"), OK);
	EXPECT_EQ(settings->get_setting("input/later").get_type(), Variant::ARRAY);
}

TEST_F(ProjectSettingsFilesTest, TextFromANewerEngineFailsKeepingWhatCameBefore) {
	const String path = write("new.orvel", "a=1\nconfig_version=6\nb=2\n");
	EXPECT_EQ(settings->load_settings_file(path), ERR_FILE_CANT_OPEN);
	EXPECT_TRUE(settings->has_setting("a"));
	EXPECT_FALSE(settings->has_setting("b"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_load_settings_text");
	EXPECT_EQ(errors.last().error,
			"Condition \"config_version > CONFIG_VERSION\" is true. Returning: ERR_FILE_CANT_OPEN");
	EXPECT_EQ(errors.last().message, "Can't open project at '" + utf8_of(path) +
					"', its `config_version` (6) is from a more recent and incompatible version of the engine. "
					"Expected config version: 5.");
}

TEST_F(ProjectSettingsFilesTest, VersionFourTurnsFullsizeIntoStretchMode) {
	struct Case {
		const char *fullsize;
		int64_t stretch_mode;
	};
	for (const Case c : { Case{ "true", 1 }, Case{ "false", 0 } }) {
		SCOPED_TRACE(c.fullsize);
		ASSERT_EQ(load_text(std::string("config_version=4\n[application]\nboot_splash/fullsize=") + c.fullsize + "\n"),
				OK);
		EXPECT_EQ(int64_t(settings->get_setting("application/boot_splash/stretch_mode")), c.stretch_mode);
		EXPECT_FALSE(settings->has_setting("application/boot_splash/fullsize"));
	}
}

TEST_F(ProjectSettingsFilesTest, TextParseErrorReportsTheLineAndKeepsEarlierEntries) {
	const String path = write("bad.orvel", "a=1\n\nb=@\nc=3\n");
	const Error err = settings->load_settings_file(path);
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_TRUE(settings->has_setting("a"));
	EXPECT_FALSE(settings->has_setting("c"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_load_settings_text");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
	const std::string prefix = "Error parsing '" + utf8_of(path) + "' at line 2: ";
	EXPECT_EQ(errors.last().message.substr(0, prefix.size()), prefix);
	EXPECT_TRUE(errors.last().message.ends_with(" File might be corrupted.")) << errors.last().message;
}

TEST_F(ProjectSettingsFilesTest, MissingTextIsSilentAndUnreadableTextIsReported) {
	EXPECT_EQ(settings->load_settings_file(folder.text_at("none.orvel")), ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(errors.empty());

	mkdir(folder.at("folder.orvel").c_str(), 0755);
	EXPECT_EQ(settings->load_settings_file(folder.text_at("folder.orvel")), ERR_FILE_CANT_OPEN);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_load_settings_text");
	EXPECT_EQ(errors.last().message, "Couldn't open settings file '" + folder.at("folder.orvel") + "', error code 12.");
}

TEST_F(ProjectSettingsFilesTest, TextLoadRecordsTheProjectFileTime) {
	write("project.orvel", "a=1\n");
	struct stat info;
	ASSERT_EQ(stat(folder.at("project.orvel").c_str(), &info), 0);
	ASSERT_EQ(settings->load_settings_file(folder.text_at("project.orvel")), OK);
	EXPECT_EQ(settings->get_last_saved_time(), uint64_t(info.st_mtime));
}

// Reading the binary form.

TEST_F(ProjectSettingsFilesTest, BinaryEntriesAreStoredAndUndecodableOnesSkipped) {
	EXPECT_EQ(settings->load_settings_file(folder.text_at("none.binary")), ERR_FILE_NOT_FOUND);
	mkdir(folder.at("folder.binary").c_str(), 0755);
	EXPECT_EQ(settings->load_settings_file(folder.text_at("folder.binary")), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(load_binary(files_binary({})), OK);
	EXPECT_TRUE(errors.empty());

	std::string broken = files_encoded(String("text"));
	broken.resize(broken.size() - 2);
	ASSERT_EQ(load_binary(files_binary({ files_binary_entry("_custom_features", files_encoded(String("pc,x"))),
					 files_binary_entry("a/first", files_encoded(1)), files_binary_entry("a/broken", broken),
					 files_binary_entry("a/last", files_encoded(files_utf8("\xC3\xA9"))) })),
			OK);
	EXPECT_EQ(int64_t(settings->get_setting("a/first")), 1);
	EXPECT_FALSE(settings->has_setting("a/broken"));
	EXPECT_EQ(value_text("a/last"), "\xC3\xA9");
	EXPECT_TRUE(settings->has_custom_feature("x"));
	EXPECT_EQ(errors.last().function, "_load_settings_binary");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Continuing.");
	EXPECT_EQ(errors.last().message, "Error decoding property: 'a/broken'.");
}

TEST_F(ProjectSettingsFilesTest, BinaryWithBadMagicOrLengthsIsRefused) {
	EXPECT_EQ(load_binary("ECFX"), ERR_FILE_CORRUPT);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"(hdr[0] != 'E' || hdr[1] != 'C' || hdr[2] != 'F' || hdr[3] != "
								   "'G')\" is true. Returning: ERR_FILE_CORRUPT");
	EXPECT_EQ(errors.last().message, "Corrupted header in binary project.binary (not ECFG).");

	std::string huge_key;
	files_put_32(huge_key, 0x80000000u);
	std::string huge_value = files_binary_entry("k", "");
	huge_value.resize(huge_value.size() - 4);
	files_put_32(huge_value, 0xFFFFFFF0u);
	const std::string cut = files_binary_entry("k", files_encoded(12345)).substr(0, 10);
	const std::string cases[] = {
		files_binary({}, 0x7FFFFFFF), // A count the file cannot hold.
		files_binary({ huge_key }), // A key length of 2^31.
		files_binary({ huge_value }), // A value running past the end.
		files_binary({ cut }), // A file that stops inside an entry.
		"ECFG", // No count at all.
	};
	for (const std::string &bytes : cases) {
		errors.clear();
		EXPECT_EQ(load_binary(bytes), ERR_FILE_CORRUPT);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "_load_settings_binary");
	}
	EXPECT_FALSE(settings->has_setting("k"));
}

TEST_F(ProjectSettingsFilesTest, BinaryIsPreferredAndTextIsTheFallback) {
	const String text = write("p.orvel", "from_text=1\n");
	const String binary = folder.text_at("p.binary");
	EXPECT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, text, binary), OK);
	EXPECT_TRUE(settings->has_setting("from_text"));
	EXPECT_TRUE(errors.empty());

	write("p.binary", files_binary({ files_binary_entry("from_binary", files_encoded(2)) }));
	settings->clear("from_text");
	EXPECT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, text, binary), OK);
	EXPECT_TRUE(settings->has_setting("from_binary"));
	EXPECT_FALSE(settings->has_setting("from_text"));

	write("p.binary", "NOPE");
	EXPECT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, text, binary), OK);
	EXPECT_TRUE(settings->has_setting("from_text"));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].message, "Corrupted header in binary project.binary (not ECFG).");
	EXPECT_EQ(errors.reports()[1].function, "_load_settings_text_or_binary");
	EXPECT_EQ(errors.reports()[1].error, "Couldn't load file '" + utf8_of(binary) + "', error code 16.");
	EXPECT_EQ(errors.reports()[1].message, "");

	errors.clear();
	EXPECT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, folder.text_at("none.orvel"),
					  folder.text_at("none.binary")),
			ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(errors.empty());

	write("bad.orvel", "config_version=9\n");
	EXPECT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, folder.text_at("bad.orvel"),
					  folder.text_at("none.binary")),
			ERR_FILE_CANT_OPEN);
	EXPECT_EQ(errors.last().error, "Couldn't load file '" + folder.at("bad.orvel") + "', error code 12.");
}

TEST_F(ProjectSettingsFilesTest, CompatibilityRuleLooksAtTheFirstTwoPartVersionOnly) {
	const char *const setting = "animation/compatibility/default_parent_skeleton_in_mesh_instance_3d";
	struct Case {
		const char *features;
		bool sets;
	};
	const Case cases[] = {
		{ "\"4.5\", \"Forward Plus\"", true },
		{ "\"4.6\"", false },
		{ "\"3.6\"", false },
		{ "\"10.2\"", false },
		{ "\"1.2.3\", \"4.2\"", true },
		{ "\"Forward Plus\", \"4.0\", \"4.6\"", true },
		{ "\"4.6\", \"4.2\"", false },
	};
	const String text = folder.text_at("c.orvel");
	const String binary = folder.text_at("c.binary");
	for (const Case &c : cases) {
		SCOPED_TRACE(c.features);
		if (settings->has_setting(setting)) {
			settings->clear(setting);
		}
		write("c.orvel", std::string("config_version=5\n[application]\nconfig/features=PackedStringArray(") +
						c.features + ")\n");
		ASSERT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, text, binary), OK);
		EXPECT_EQ(settings->has_setting(setting), c.sets);
	}

	// Never after a binary file.
	if (settings->has_setting(setting)) {
		settings->clear(setting);
	}
	PackedStringArray features;
	features.push_back("4.5");
	write("c.binary", files_binary({ files_binary_entry("application/config/features", files_encoded(features)) }));
	ASSERT_EQ(ProjectSettingsTestAccess::load_text_or_binary(*settings, text, binary), OK);
	EXPECT_FALSE(settings->has_setting(setting));
}

TEST_F(ProjectSettingsFilesTest, PathConstructorReadsAnotherProjectWithoutBecomingTheStore) {
	write("other.orvel", "[application]\nconfig/name=\"Other\"\n");
	ProjectSettings *other = memnew(ProjectSettings(folder.text_at("other.orvel")));
	EXPECT_EQ(ProjectSettings::get_singleton(), settings.get());
	EXPECT_EQ(utf8_of(String(other->get_setting("application/config/name"))), "Other");
	EXPECT_FALSE(settings->has_setting("application/config/name"));
	EXPECT_TRUE(other->is_project_loaded());
	EXPECT_EQ(utf8_of(other->get_resource_path()), folder.get());
	memdelete(other);

	ProjectSettings *missing = memnew(ProjectSettings(folder.text_at("missing.binary")));
	EXPECT_FALSE(missing->is_project_loaded());
	EXPECT_TRUE(missing->get_resource_path().is_empty());
	memdelete(missing);
	EXPECT_EQ(ProjectSettings::get_singleton(), settings.get());
}

// Writing.

TEST_F(ProjectSettingsFilesTest, AnUnchangedStoreWritesOnlyTheHeader) {
	settings->set_setting("same/as_default", 3);
	settings->set_initial_value("same/as_default", 3);
	ASSERT_EQ(settings->save_custom(folder.text_at("project.orvel")), OK);
	EXPECT_EQ(read("project.orvel"), FILES_EMPTY_TEXT);
	ASSERT_EQ(settings->save_custom(folder.text_at("project.binary")), OK);
	EXPECT_EQ(read("project.binary"), files_binary({}));
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsFilesTest, EntriesAreWrittenByOrderThenNameWithCustomEntriesLast) {
	settings->set_setting("display/late", 2);
	settings->set_order("display/late", 65540);
	settings->set_setting("display/early", 1);
	settings->set_order("display/early", 7);
	settings->set_setting("display/replaced", 0);
	settings->set_order("display/replaced", 8);
	settings->set_setting("top", true);
	settings->set_order("top", 9);
	settings->set_setting("b_section/key", "v");
	settings->set_order("b_section/key", 7);
	HashMap<String, Variant> custom;
	custom["display/x"] = 3;
	custom["display/replaced"] = "new";
	ASSERT_EQ(settings->save_custom(folder.text_at("project.orvel"), custom), OK);
	EXPECT_EQ(read("project.orvel"), std::string(FILES_EMPTY_TEXT) +
					"top=true\n"
					"\n"
					"[b_section]\n"
					"\n"
					"key=\"v\"\n"
					"\n"
					"[display]\n"
					"\n"
					"early=1\n"
					"replaced=\"new\"\n"
					"late=2\n"
					"x=3\n");
	EXPECT_EQ(int64_t(settings->get_setting("display/replaced")), 0); // A save never changes the store.

	ASSERT_EQ(settings->save_custom(folder.text_at("project.binary"), custom), OK);
	EXPECT_EQ(read("project.binary"),
			files_binary({ files_binary_entry("top", files_encoded(true)),
					files_binary_entry("b_section/key", files_encoded(String("v"))),
					files_binary_entry("display/early", files_encoded(1)),
					files_binary_entry("display/replaced", files_encoded(String("new"))),
					files_binary_entry("display/late", files_encoded(2)),
					files_binary_entry("display/x", files_encoded(3)) }));
}

TEST_F(ProjectSettingsFilesTest, CustomFeaturesAreCleanedAndJoined) {
	Vector<String> features;
	features.push_back(" pc ");
	features.push_back("a\"b");
	ASSERT_EQ(settings->save_custom(folder.text_at("f.orvel"), HashMap<String, Variant>(), features), OK);
	std::string expected = FILES_EMPTY_TEXT;
	expected.insert(expected.size() - 1, "custom_features=\"pc,ab\"\n");
	EXPECT_EQ(read("f.orvel"), expected);

	ASSERT_EQ(settings->save_custom(folder.text_at("f.binary"), HashMap<String, Variant>(), features), OK);
	EXPECT_EQ(read("f.binary"), files_binary({ files_binary_entry("_custom_features", files_encoded(String("pc,ab"))) }));
	ASSERT_EQ(settings->load_settings_file(folder.text_at("f.binary")), OK);
	EXPECT_TRUE(settings->has_custom_feature("pc"));
	EXPECT_TRUE(settings->has_custom_feature("ab"));
}

TEST_F(ProjectSettingsFilesTest, TheEndingChoosesTheWriter) {
	settings->set_setting("a/b", 1);
	EXPECT_EQ(settings->save_custom(folder.text_at("game.cfg")), ERR_FILE_UNRECOGNIZED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "save_custom");
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: ERR_FILE_UNRECOGNIZED");
	EXPECT_EQ(errors.last().message, "Unknown config file format: '" + folder.at("game.cfg") + "'.");
	EXPECT_EQ(read("game.cfg"), "<missing>");

	EXPECT_EQ(settings->save_custom(folder.text_at("my_override.cfg")), OK);
	EXPECT_EQ(read("my_override.cfg").substr(0, 2), "; ");
	EXPECT_EQ(settings->save_custom(folder.text_at("x.orvel.binary")), OK);
	EXPECT_EQ(read("x.orvel.binary").substr(0, 4), "ECFG");

	errors.clear();
	EXPECT_EQ(settings->save_custom(""), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_path.is_empty()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().message, "Project settings save path cannot be empty.");
}

TEST_F(ProjectSettingsFilesTest, KeysAndSectionsThatNeedQuotingReadBack) {
	settings->set_setting("s/with space", 1);
	settings->set_setting("s/a=b", 2);
	settings->set_setting("application/config/name", "N");
	settings->set_setting("a]b/c", 3);
	ASSERT_EQ(settings->save_custom(folder.text_at("q.orvel")), OK);
	const std::string text = read("q.orvel");
	EXPECT_NE(text.find("\n\"with space\"=1\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\n\"a=b\"=2\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\nconfig/name=\"N\"\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\n[a\\]b]\n"), std::string::npos) << text;

	ProjectSettings *other = memnew(ProjectSettings(folder.text_at("q.orvel")));
	EXPECT_EQ(int64_t(other->get_setting("s/with space")), 1);
	EXPECT_EQ(int64_t(other->get_setting("s/a=b")), 2);
	EXPECT_EQ(int64_t(other->get_setting("a]b/c")), 3);
	memdelete(other);
}

TEST_F(ProjectSettingsFilesTest, SaveWritesTheProjectFileAndItsTime) {
	settings->set_setting("a/b", 1);
	ASSERT_EQ(settings->save(), OK);
	EXPECT_EQ(read("project.orvel"), std::string(FILES_EMPTY_TEXT) + "[a]\n\nb=1\n");
	struct stat info;
	ASSERT_EQ(stat(folder.at("project.orvel").c_str(), &info), 0);
	EXPECT_EQ(settings->get_last_saved_time(), uint64_t(info.st_mtime));
}

TEST_F(ProjectSettingsFilesTest, FailedSavesAreReportedAndLeaveTheOldFile) {
	mkdir(folder.at("dir.orvel").c_str(), 0755);
	mkdir(folder.at("dir.binary").c_str(), 0755);
	EXPECT_EQ(settings->save_custom(folder.text_at("dir.orvel")), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(errors.last().function, "_save_settings_text");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
	EXPECT_EQ(errors.last().message, "Couldn't save project.orvel - " + folder.at("dir.orvel") + ".");
	EXPECT_EQ(settings->save_custom(folder.text_at("dir.binary")), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(errors.last().function, "_save_settings_binary");
	EXPECT_EQ(errors.last().message, "Couldn't save project.binary at '" + folder.at("dir.binary") + "'.");

	// A device that takes no bytes: the failure shows when the content is flushed.
	ASSERT_EQ(symlink("/dev/full", folder.at("full.orvel").c_str()), 0);
	errors.clear();
	EXPECT_EQ(settings->save_custom(folder.text_at("full.orvel")), ERR_FILE_CANT_WRITE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Couldn't write the settings file '" + folder.at("full.orvel") + "'.");

	// A value that cannot be encoded stops the save before the old file is touched.
	const std::string old_bytes = files_binary({});
	write("old.binary", old_bytes);
	Array deep;
	for (int i = 0; i < MAX_VARIANT_ENCODING_DEPTH + 8; i++) {
		Array outer;
		outer.push_back(deep);
		deep = outer;
	}
	HashMap<String, Variant> custom;
	custom["a/deep"] = deep;
	errors.clear();
	EXPECT_EQ(settings->save_custom(folder.text_at("old.binary"), custom), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().function, "_save_settings_binary");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: ERR_INVALID_DATA");
	EXPECT_EQ(errors.last().message, "Error when trying to encode Variant.");
	EXPECT_EQ(read("old.binary"), old_bytes);
}

TEST_F(ProjectSettingsFilesTest, SavedFilesLoadBackTheSameValues) {
	Dictionary action;
	action["deadzone"] = 0.25;
	action["events"] = Array();
	settings->set_setting("input/jump", action);
	settings->set_setting("application/config/name", "Round trip");
	settings->set_setting("rendering/scale", 1.5);
	settings->set_setting("top", Vector2i(1, 2));
	for (const char *name : { "r.orvel", "r.binary" }) {
		SCOPED_TRACE(name);
		ASSERT_EQ(settings->save_custom(folder.text_at(name)), OK);
		ProjectSettings *other = memnew(ProjectSettings(folder.text_at(name)));
		for (const char *setting : { "input/jump", "application/config/name", "rendering/scale", "top" }) {
			EXPECT_TRUE(other->get_setting(setting).hash_compare(settings->get_setting(setting))) << setting;
		}
		memdelete(other);
	}
	EXPECT_TRUE(errors.empty());
}

} // namespace
