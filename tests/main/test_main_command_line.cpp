#include "core/config/engine.h"
#include "core/os/memory.h"
#include "main/main.h"
#include "main/main_state.h"
#include "servers/xr/xr_server.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The argument loop alone, on a test OS and a fresh engine singleton.
class MainCommandLineTest : public testing::Test {
protected:
	TestOS os;
	Engine *engine = nullptr;

	void SetUp() override { engine = memnew(Engine); }
	void TearDown() override {
		Main::reset_startup_state();
		memdelete(engine);
	}

	static Error parse(std::initializer_list<const char *> p_args) {
		List<String> args;
		for (const char *arg : p_args) {
			args.push_back(String(arg));
		}
		return Main::parse_command_line(args);
	}

	static std::vector<std::string> strings(const List<String> &p_list) {
		std::vector<std::string> result;
		for (const List<String>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
			result.push_back(e->get().to_utf8_bytes().get_data());
		}
		return result;
	}
};

TEST_F(MainCommandLineTest, StartsFromTheDocumentedInitialValues) {
	ASSERT_EQ(parse({}), OK);
	EXPECT_EQ(main_state::window_width, 1152);
	EXPECT_EQ(main_state::window_height, 648);
	EXPECT_EQ(main_state::init_screen, -2);
	EXPECT_EQ(main_state::max_fps, -1);
	EXPECT_EQ(main_state::fixed_fps, -1);
	EXPECT_EQ(main_state::audio_driver_index, -1);
	EXPECT_EQ(main_state::vsync_mode, 1);
	EXPECT_EQ(main_state::headless_display_driver_name, "headless");
	EXPECT_EQ(main_state::embedded_display_driver_name, "embedded");
	EXPECT_EQ(main_state::dummy_audio_driver_name, "Dummy");
}

TEST_F(MainCommandLineTest, SeparatorsHandTheRestToTheGame) {
	for (const char *separator : { "--", "++" }) {
		ASSERT_EQ(parse({ "scene.tscn", separator, "--fullscreen", "--help" }), OK) << separator;
		EXPECT_FALSE(main_state::init_fullscreen);
		EXPECT_EQ(strings(main_state::user_args), (std::vector<std::string>{ "--fullscreen", "--help" }));
		EXPECT_EQ(strings(main_state::main_args), (std::vector<std::string>{ "scene.tscn" }));
	}
}

TEST_F(MainCommandLineTest, OptionsSetTheirState) {
	ASSERT_EQ(parse({ "-f", "--disable-vsync", "--resolution", "1280x720x9", "--position", "-80,128",
					  "--xr-mode", "ON", "--headless", "--quit-after", "60", "-b", "a.gd:3,,b.gd:4" }),
			OK);
	EXPECT_TRUE(main_state::init_fullscreen);
	EXPECT_EQ(main_state::window_mode, 3);
	EXPECT_TRUE(main_state::disable_vsync);
	EXPECT_EQ(main_state::window_width, 1280);
	EXPECT_EQ(main_state::window_height, 720);
	EXPECT_TRUE(main_state::custom_resolution_set);
	EXPECT_EQ(main_state::custom_window_position, Vector2(-80, 128));
	EXPECT_EQ(XRServer::get_xr_mode(), XRServer::XRMODE_ON);
	XRServer::set_xr_mode(XRServer::XRMODE_DEFAULT);
	EXPECT_EQ(main_state::display_driver, "headless");
	EXPECT_EQ(main_state::audio_driver, "Dummy");
	EXPECT_EQ(main_state::quit_after, 60);
	EXPECT_EQ(main_state::breakpoints.size(), 3);
}

TEST_F(MainCommandLineTest, MovieWritingForcesAFixedRateUnlessOneIsGiven) {
	ASSERT_EQ(parse({ "--write-movie", "out.avi" }), OK);
	EXPECT_EQ(main_state::fixed_fps, 60);
	EXPECT_TRUE(os.has_feature("movie"));
	ASSERT_EQ(parse({ "--fixed-fps", "30", "--write-movie", "out.avi" }), OK);
	EXPECT_EQ(main_state::fixed_fps, 30);
	ASSERT_EQ(parse({ "--write-movie", "out.avi", "--fixed-fps", "30" }), OK);
	EXPECT_EQ(main_state::fixed_fps, 30);
	engine->set_write_movie_path(String());
}

// A fixed rate below 1 would divide the frame time by zero, and a negative frame delay would reach
// the engine's unsigned delay as a huge one.
TEST_F(MainCommandLineTest, RatesAndDelaysOutOfRangeAreNeutral) {
	for (const char *fps : { "0", "-5", "abc" }) {
		ASSERT_EQ(parse({ "--fixed-fps", fps }), OK);
		EXPECT_EQ(main_state::fixed_fps, -1) << fps;
		ASSERT_EQ(parse({ "--fixed-fps", fps, "--write-movie", "m.avi" }), OK);
		EXPECT_EQ(main_state::fixed_fps, 60) << fps;
	}
	ASSERT_EQ(parse({ "--frame-delay", "-20" }), OK);
	EXPECT_EQ(main_state::frame_delay, 0);
	engine->set_write_movie_path(String());
}

TEST_F(MainCommandLineTest, HelpAndVersionEndTheLoopWhereTheyStand) {
	EXPECT_EQ(parse({ "--help", "--no-header" }), ERR_HELP);
	EXPECT_TRUE(main_state::show_help);
	EXPECT_TRUE(engine->is_printing_header());
	EXPECT_EQ(parse({ "--version", "--help" }), ERR_HELP);
	EXPECT_FALSE(main_state::show_help);
	EXPECT_EQ(parse({ "/?" }), ERR_HELP);
	EXPECT_TRUE(main_state::show_help);
}

TEST_F(MainCommandLineTest, RefusedOptionsAreErrorsOfSetup) {
	for (const char *option : { "--path", "--main-pack", "--remote-fs", "--remote-fs-password", "--remote-debug",
				 "dir/project.orvel" }) {
		ErrorCapture capture;
		EXPECT_EQ(parse({ option, "value" }), ERR_INVALID_PARAMETER) << option;
		ASSERT_EQ(capture.count(), 1u) << option;
		EXPECT_EQ(capture.last().function, "setup");
		EXPECT_NE(capture.last().text().find("was specified on the command line"), std::string::npos);
	}
}

TEST_F(MainCommandLineTest, BadValuesFail) {
	const std::vector<std::vector<const char *>> cases = {
		{ "--resolution", "1280x" },
		{ "--resolution", "1280X720" },
		{ "--resolution", "0x720" },
		{ "--position", "80" },
		{ "--wid", "0" },
		{ "--wid", "abc" },
		{ "--accessibility", "sometimes" },
		{ "--delta-smoothing", "on" },
		{ "--render-thread", "fast" },
		{ "--xr-mode", "maybe" },
		{ "--display-driver", "nowhere" },
		{ "--audio-driver", "nowhere" },
		{ "--audio-driver" },
	};
	for (const std::vector<const char *> &args : cases) {
		List<String> list;
		for (const char *arg : args) {
			list.push_back(String(arg));
		}
		EXPECT_EQ(Main::parse_command_line(list), ERR_INVALID_PARAMETER) << args[0] << " " << args.back();
	}
	EXPECT_EQ(parse({ "--render-thread", "unsafe" }), OK);
	EXPECT_EQ(parse({ "--wid", "42" }), OK);
	EXPECT_EQ(main_state::window_id, 42);
}

// Outside input: whatever the words, the loop answers with a code and never stops the process.
TEST_F(MainCommandLineTest, ArbitraryWordsLandInMainArgs) {
	ASSERT_EQ(parse({ "", "scene.tscn", "--unknown", "99999999999999999999999", "\xff\xfe" }), OK);
	EXPECT_EQ(main_state::main_args.size(), 5);
	EXPECT_EQ(parse({ "--screen", "99999999999999999999999" }), OK);
	EXPECT_EQ(main_state::init_screen, INT32_MAX);
}

} // namespace
