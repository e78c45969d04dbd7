#include "core/os/os.h"

#include "core/config/engine.h"
#include "core/math/rect2.h"
#include "core/os/midi_driver.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/os/test_os.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A fresh folder under the system's temporary folder, removed with what the test left in it.
class TemporaryFolder {
	std::string path;

public:
	TemporaryFolder() {
		char name[] = "/tmp/orvel_os_test_XXXXXX";
		const char *made = mkdtemp(name);
		path = made ? made : "";
	}
	~TemporaryFolder() {
		std::error_code error;
		std::filesystem::remove_all(path, error);
	}
	const std::string &get() const { return path; }
	String text() const { return String(path.c_str()); }
};

bool is_directory(const std::string &p_path) {
	struct stat info;
	return stat(p_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string &p_path) {
	struct stat info;
	return stat(p_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string utf8(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

TEST(OSTest, SingletonLivesWithTheObject) {
	EXPECT_EQ(OS::get_singleton(), nullptr);
	{
		TestOS os;
		EXPECT_EQ(OS::get_singleton(), &os);
	}
	EXPECT_EQ(OS::get_singleton(), nullptr);
}

std::vector<std::string> &callback_calls() {
	static std::vector<std::string> calls;
	return calls;
}

bool feature_callback_accepting_all(const String &p_feature) {
	callback_calls().push_back(utf8(p_feature));
	return true;
}

bool feature_callback_accepting_none(const String &p_feature) {
	callback_calls().push_back(utf8(p_feature));
	return false;
}

TEST(OSTest, HasFeatureAnswersBuiltInTagsBeforeAskingAnyone) {
	TestOS os;
	os.internal_features = { "pc" };
	os.set_feature_callback(feature_callback_accepting_all);
	callback_calls().clear();

	EXPECT_TRUE(os.has_feature("testos"));
	for (const char *tag : { "template", "template_release", "release", "single", "64", "x86_64", "x86", "threads" }) {
		EXPECT_TRUE(os.has_feature(tag)) << tag;
	}
	EXPECT_FALSE(os.has_feature("nothreads"));
	// The movie flag decides alone, even though the callback would say yes.
	EXPECT_FALSE(os.has_feature("movie"));
	os.set_writing_movie(true);
	EXPECT_TRUE(os.has_feature("movie"));
	EXPECT_TRUE(os.has_feature("pc"));
	EXPECT_TRUE(callback_calls().empty());

	EXPECT_TRUE(os.has_feature("anything"));
	EXPECT_EQ(callback_calls(), std::vector<std::string>{ "anything" });
}

TEST(OSTest, HasFeatureFallsThroughToTheProjectsCustomTags) {
	TestOS os;
	os.set_feature_callback(feature_callback_accepting_none);
	callback_calls().clear();
	// "double" is no built-in tag: the callback is asked, then the project, which has no custom tags.
	EXPECT_FALSE(os.has_feature("double"));
	EXPECT_EQ(callback_calls(), std::vector<std::string>{ "double" });
	os.set_feature_callback(nullptr);
	EXPECT_FALSE(os.has_feature("double"));
}

TEST(OSTest, MakeSafeDirName) {
	struct Case {
		const char *name;
		bool allow_paths;
		const char *safe;
	};
	const Case cases[] = {
		{ "My: Game?", false, "My- Game-" },
		{ "..", false, "twodots" },
		{ " . ", false, "dot" },
		{ "", false, "" },
		{ "a/b\\c", false, "a-b-c" },
		{ "<a|b>\"*", false, "-a-b---" },
		{ "Game.", false, "Game" },
		{ "Game...", true, "Game-" },
		{ "a\\b//c..", true, "a/b/c-" },
		{ "  sub/dir  ", true, "sub/dir" },
		{ "../escape", true, "-/escape" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(OS::make_safe_dir_name(c.name, c.allow_paths), String(c.safe)) << c.name;
	}
}

TEST(OSTest, UserDataDirOfAnUnnamedProject) {
	TestOS os;
	os.user_data_base = "/base";
	EXPECT_EQ(os.get_user_data_dir(), String("/base/orvel/app_userdata/[unnamed project]"));
	EXPECT_EQ(os.last_user_dir_name, String("orvel/app_userdata/[unnamed project]"));
}

TEST(OSTest, EnsureUserDataDirCreatesTheFolderAndItsParents) {
	TemporaryFolder folder;
	TestOS os;
	os.user_data_base = folder.text();
	const std::string data_dir = folder.get() + "/orvel/app_userdata/[unnamed project]";
	ErrorCapture errors;
	os.ensure_user_data_dir();
	EXPECT_TRUE(is_directory(data_dir));
	os.ensure_user_data_dir();
	EXPECT_TRUE(errors.empty());

	os.create_recovery_lock();
	EXPECT_TRUE(is_file(data_dir + "/.recovery_mode_lock"));
	os.remove_recovery_lock();
	EXPECT_FALSE(is_file(data_dir + "/.recovery_mode_lock"));
}

TEST(OSTest, EnsureUserDataDirReportsAFolderItCannotCreate) {
	TemporaryFolder folder;
	// A file where a parent folder should be.
	const std::string blocker = folder.get() + "/orvel";
	FILE *file = fopen(blocker.c_str(), "w");
	ASSERT_NE(file, nullptr);
	fclose(file);
	TestOS os;
	os.user_data_base = folder.text();
	ErrorCapture errors;
	os.ensure_user_data_dir();
	// The folder that could not be made is reported first, then the data folder.
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].message, "Could not create directory: '" + folder.get() + "/orvel/app_userdata'.");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true.");
	EXPECT_EQ(errors.last().message,
			"Error attempting to create data dir: " + folder.get() + "/orvel/app_userdata/[unnamed project].");
	EXPECT_EQ(errors.last().function, "ensure_user_data_dir");
}

class OSFrameDelayTest : public testing::Test {
protected:
	Engine engine;
	TestOS os;
};

TEST_F(OSFrameDelayTest, FrameDelayFromFrameRateSleepAndEngineDelay) {
	engine.set_max_fps(60);
	EXPECT_EQ(os.get_frame_delay(true), 16666u);
	EXPECT_EQ(os.get_frame_delay(false), 16666u); // The default sleep is shorter.

	engine.set_max_fps(0);
	EXPECT_EQ(os.get_frame_delay(true), 0u);
	os.set_low_processor_usage_mode(true);
	EXPECT_EQ(os.get_frame_delay(true), 10000u);
	os.set_low_processor_usage_mode(false);
	EXPECT_EQ(os.get_frame_delay(false), 10000u);

	engine.set_frame_delay(2);
	EXPECT_EQ(os.get_frame_delay(true), 2000u);
	EXPECT_EQ(os.get_frame_delay(false), 12000u);
}

TEST_F(OSFrameDelayTest, NegativeSleepCountsAsNone) {
	os.set_low_processor_usage_mode(true);
	os.set_low_processor_usage_mode_sleep_usec(-5);
	EXPECT_EQ(os.get_frame_delay(true), 0u);
	os.add_frame_delay(true, false);
	EXPECT_TRUE(os.sleeps.empty());
}

TEST_F(OSFrameDelayTest, AddFrameDelayPacesFramesToTheTarget) {
	engine.set_max_fps(60);
	os.ticks_usec = 1000;
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, (std::vector<uint64_t>{ 15666 }));
	// The frame took 4 ms: only the rest of the period is slept.
	os.ticks_usec += 4000;
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, (std::vector<uint64_t>{ 15666, 12666 }));
	EXPECT_EQ(os.ticks_usec, 33332u);
}

TEST_F(OSFrameDelayTest, AddFrameDelayDoesNotCatchUpAfterALongFrame) {
	engine.set_max_fps(60);
	os.ticks_usec = 100000;
	os.add_frame_delay(true, false); // Target 16666 is long past: pulled up to now - 16666.
	EXPECT_TRUE(os.sleeps.empty());
	os.add_frame_delay(true, false); // Target 100000: no sleep still.
	EXPECT_TRUE(os.sleeps.empty());
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, (std::vector<uint64_t>{ 16666 }));
}

TEST_F(OSFrameDelayTest, AddFrameDelayKeepsItsTargetWhileTheClockIsBelowOneDelay) {
	engine.set_max_fps(60);
	os.sleeping_advances_clock = false;
	os.ticks_usec = 1000;
	os.add_frame_delay(true, false);
	// The clock did not move during the sleep: "now minus one delay" is below zero and counts as 0,
	// so the target stays at 16666 instead of jumping to now + 16666.
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, (std::vector<uint64_t>{ 15666, 32332 }));
}

TEST_F(OSFrameDelayTest, AddFrameDelaySleepsTheEngineDelayFirst) {
	engine.set_frame_delay(2);
	os.add_frame_delay(true, false);
	EXPECT_EQ(os.sleeps, (std::vector<uint64_t>{ 2000 }));
}

TEST(OSTest, AlertWritesTitleAndTextToStandardError) {
	TestOS os;
	testing::internal::CaptureStderr();
	os.alert("x", "T");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: x\n");
}

TEST(OSTest, PlatformStrings) {
	TestOS os;
	EXPECT_EQ(os.get_platform_string(OS::PLATFORM_STRING_OPEN_IN_FILE_MANAGER), String("Open in File Manager"));
	EXPECT_EQ(os.get_platform_string(OS::PLATFORM_STRING_SHOW_IN_FILE_MANAGER), String("Show in File Manager"));
	ErrorCapture errors;
	EXPECT_EQ(os.get_platform_string(7), String());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: \"\"");
	EXPECT_EQ(errors.last().message, "Couldn't find a string for platform string: 7.");
	EXPECT_EQ(errors.last().function, "get_platform_string");
}

class RecordingMIDIDriver : public MIDIDriver {
public:
	int opened = 0;
	int closed = 0;

	Error open() override {
		opened++;
		connected_input_names.push_back("Keys");
		return OK;
	}
	void close() override { closed++; }
};

TEST(OSTest, MIDIInputsWithoutADriverAreReported) {
	TestOS os;
	ErrorCapture errors;
	EXPECT_TRUE(os.get_connected_midi_inputs().is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: list");
	EXPECT_EQ(errors.last().message, "MIDI input isn't supported on TestOS.");
	EXPECT_EQ(errors.last().function, "get_connected_midi_inputs");

	os.open_midi_inputs();
	os.close_midi_inputs();
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_TRUE(errors.has_error("MIDI input isn't supported on TestOS.", "open_midi_inputs"));
	EXPECT_TRUE(errors.has_error("MIDI input isn't supported on TestOS.", "close_midi_inputs"));
}

TEST(OSTest, MIDIInputsGoToTheDriver) {
	TestOS os;
	RecordingMIDIDriver driver;
	ErrorCapture errors;
	os.open_midi_inputs();
	const Vector<String> inputs = os.get_connected_midi_inputs();
	ASSERT_EQ(inputs.size(), 1);
	EXPECT_EQ(inputs[0], String("Keys"));
	os.close_midi_inputs();
	EXPECT_EQ(driver.opened, 1);
	EXPECT_EQ(driver.closed, 1);
	EXPECT_TRUE(errors.empty());
}

TEST(OSTest, FitRectKeepingAspectCentresThePicture) {
	TestOS os;
	const Rect2 wide = os.fit_rect_keeping_aspect(Vector2(200, 100), Vector2(100, 100));
	EXPECT_EQ(wide.position, Vector2(50, 0));
	EXPECT_EQ(wide.size, Vector2(100, 100));
	const Rect2 tall = os.fit_rect_keeping_aspect(Vector2(100, 200), Vector2(100, 50));
	EXPECT_EQ(tall.position, Vector2(0, 75));
	EXPECT_EQ(tall.size, Vector2(100, 50));
}

TEST(OSTest, LocaleLanguage) {
	TestOS os;
	const struct {
		const char *locale;
		const char *language;
	} cases[] = { { "en_US", "en" }, { "fil_PH", "fil" }, { "abcdef", "abc" }, { "en", "en" } };
	for (const auto &c : cases) {
		os.locale = c.locale;
		EXPECT_EQ(os.get_locale_language(), String(c.language)) << c.locale;
	}
}

TEST(OSTest, ShellShowInFileManagerOpensTheFolder) {
	TemporaryFolder folder;
	TestOS os;
	os.shell_show_in_file_manager(folder.text());
	os.shell_show_in_file_manager("file://" + folder.text());
	os.shell_show_in_file_manager(folder.text() + "/missing.txt");
	const std::string expected = "file://" + folder.get();
	EXPECT_EQ(os.shell_opened, (std::vector<std::string>{ expected, expected, expected }));
}

TEST(OSTest, CommandLineAndProcesses) {
	TestOS os;
	List<String> args;
	args.push_back("--one");
	List<String> user_args;
	user_args.push_back("two");
	os.set_cmdline("/games/caf\xC3\xA9/run", args, user_args);
	EXPECT_EQ(os.get_executable_path(), String(U"/games/caf\u00E9/run"));
	ASSERT_EQ(os.get_cmdline_args().size(), 1);
	EXPECT_EQ(os.get_cmdline_args().front()->get(), String("--one"));
	ASSERT_EQ(os.get_cmdline_user_args().size(), 1);
	EXPECT_EQ(os.get_cmdline_user_args().front()->get(), String("two"));

	OS::ProcessID child = 0;
	EXPECT_EQ(os.create_instance(args, &child), OK);
	EXPECT_EQ(child, 42);
	EXPECT_EQ(os.open_with_program("viewer", user_args), OK);
	EXPECT_EQ(os.created_processes,
			(std::vector<std::string>{ "/games/caf\xC3\xA9/run --one", "viewer two" }));

	os.set_restart_on_exit(true, args);
	EXPECT_TRUE(os.is_restart_on_exit_set());
	EXPECT_EQ(os.get_restart_on_exit_arguments().size(), 1);
}

TEST(OSTest, NeutralAnswersOfTheBase) {
	TestOS os;
	EXPECT_EQ(os.get_identifier(), String("testos"));
	EXPECT_EQ(os.get_version_alias(), String("1.0"));
	EXPECT_EQ(os.get_cwd(), String("."));
	EXPECT_EQ(os.set_cwd("/"), ERR_CANT_OPEN);
	EXPECT_EQ(os.get_model_name(), String("GenericDevice"));
	EXPECT_EQ(os.get_stdin_type(), OS::STD_HANDLE_UNKNOWN);
	EXPECT_EQ(os.get_process_id(), -1);
	EXPECT_EQ(os.shell_open("x"), OK);
	EXPECT_EQ(os.move_to_trash("x"), FAILED);
	void *handle = nullptr;
	EXPECT_EQ(os.open_dynamic_library("lib", handle), ERR_UNAVAILABLE);
	EXPECT_EQ(os.get_static_memory_usage(), 0u);
	EXPECT_EQ(os.get_engine_dir_name(), String("orvel"));
	EXPECT_EQ(os.get_user_data_dir_for("x"), String("./x"));
	EXPECT_TRUE(os.execute_with_pipe("x", List<String>()).is_empty());

	const Dictionary memory = os.get_memory_info();
	ASSERT_EQ(memory.size(), 4);
	const char *keys[] = { "physical", "free", "available", "stack" };
	for (int32_t i = 0; i < 4; i++) {
		EXPECT_EQ(String(memory.key_at_position(i)), String(keys[i]));
		EXPECT_EQ(int64_t(memory.value_at_position(i)), -1);
	}

	EXPECT_GE(os.get_processor_count(), 1);
	EXPECT_EQ(os.get_default_thread_pool_size(), os.get_processor_count());
	EXPECT_EQ(os.get_exit_code(), 0);
	os.set_exit_code(3);
	EXPECT_EQ(os.get_exit_code(), 3);
}

} // namespace
