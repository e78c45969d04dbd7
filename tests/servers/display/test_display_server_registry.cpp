// The process-wide registry of display-server back ends and the cached rendering-device probes. Both
// keep their state for the life of the process, so each suite runs in a process of its own.

#include "servers/display/display_server.h"

#include "tests/core/os/test_os.h"
#include "tests/servers/display/display_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int registry_created = 0;

DisplayServer *registry_test_create(const String &p_rendering_driver, DisplayServer::WindowMode p_mode,
		DisplayServer::VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position,
		const Vector2i &p_resolution, int32_t p_screen, int32_t p_context, int64_t p_parent_window,
		Error &r_error) {
	registry_created++;
	r_error = ERR_CANT_CREATE;
	return nullptr;
}

Vector<String> registry_test_drivers() {
	Vector<String> drivers;
	drivers.push_back("vulkan");
	return drivers;
}

void registry_expect_names(const std::vector<std::string> &p_names) {
	ASSERT_EQ(DisplayServer::get_create_function_count(), int32_t(p_names.size()));
	for (size_t i = 0; i < p_names.size(); i++) {
		EXPECT_EQ(std::string(DisplayServer::get_create_function_name(int32_t(i))), p_names[i]) << i;
	}
}

TEST(IsolatedDisplayServerRegistry, HeadlessStaysLastAsTheTableFills) {
	ensure_object_model_ready();
	registry_expect_names({ "headless" });
	const Vector<String> headless_drivers = DisplayServer::get_create_function_rendering_drivers(0);
	ASSERT_EQ(headless_drivers.size(), 1);
	EXPECT_EQ(headless_drivers[0], "dummy");

	DisplayServer::register_create_function("windows", registry_test_create, registry_test_drivers);
	registry_expect_names({ "windows", "headless" });
	DisplayServer::register_create_function("x", registry_test_create, registry_test_drivers);
	registry_expect_names({ "windows", "x", "headless" });
	EXPECT_EQ(DisplayServer::get_create_function_rendering_drivers(1)[0], "vulkan");

	// Creation goes through the entry; out of range, the error argument is left alone.
	Error error = OK;
	EXPECT_EQ(DisplayServer::create(0, "vulkan", DisplayServerEnums::WINDOW_MODE_WINDOWED,
					  DisplayServerEnums::VSYNC_ENABLED, 0, nullptr, Vector2i(1, 1), 0, 2, 0, error),
			nullptr);
	EXPECT_EQ(error, ERR_CANT_CREATE);
	EXPECT_EQ(registry_created, 1);
	{
		ErrorCapture capture;
		Error untouched = ERR_BUG;
		EXPECT_EQ(DisplayServer::create(3, "", DisplayServerEnums::WINDOW_MODE_WINDOWED,
						  DisplayServerEnums::VSYNC_ENABLED, 0, nullptr, Vector2i(1, 1), 0, 2, 0, untouched),
				nullptr);
		EXPECT_EQ(untouched, ERR_BUG);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().function, "create");
		EXPECT_EQ(capture.last().error, "Index p_index = 3 is out of bounds (server_create_count = 3).");
	}
	{
		ErrorCapture capture;
		EXPECT_EQ(DisplayServer::get_create_function_name(-1), nullptr);
		EXPECT_EQ(DisplayServer::get_create_function_name(3), nullptr);
		EXPECT_TRUE(DisplayServer::get_create_function_rendering_drivers(3).is_empty());
		ASSERT_EQ(capture.count(), 3u);
		EXPECT_EQ(capture.reports()[0].error, "Index p_index = -1 is out of bounds (server_create_count = 3).");
		EXPECT_EQ(capture.reports()[1].function, "get_create_function_name");
	}
	{
		Error ok = FAILED;
		DisplayServer *headless = DisplayServer::create(2, "dummy", DisplayServerEnums::WINDOW_MODE_WINDOWED,
				DisplayServerEnums::VSYNC_ENABLED, 0, nullptr, Vector2i(1, 1), 0, 2, 0, ok);
		ASSERT_NE(headless, nullptr);
		EXPECT_EQ(ok, OK);
		EXPECT_EQ(headless->get_name(), "headless");
		memdelete(headless);
	}

	static const char *const filler_names[] = { "filler" };
	for (int32_t i = 3; i < DisplayServer::MAX_SERVERS; i++) {
		DisplayServer::register_create_function(filler_names[0], registry_test_create, registry_test_drivers);
	}
	EXPECT_EQ(DisplayServer::get_create_function_count(), 64);
	ErrorCapture capture;
	DisplayServer::register_create_function("one too many", registry_test_create, registry_test_drivers);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "register_create_function");
	EXPECT_EQ(capture.last().error, "Condition \"server_create_count == MAX_SERVERS\" is true.");
	EXPECT_EQ(DisplayServer::get_create_function_count(), 64);
	EXPECT_EQ(std::string(DisplayServer::get_create_function_name(63)), "headless");
	EXPECT_EQ(std::string(DisplayServer::get_create_function_name(62)), "filler");
}

// Answers every run with the exit code the test sets and records the command lines.
class ProbeTestOS : public TestOS {
public:
	int32_t exit_code = 0;
	std::vector<std::string> runs;

	String get_executable_path() const override { return "/opt/game/orvel"; }
	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int32_t *r_exitcode,
			bool p_read_stderr, Mutex *p_pipe_mutex, bool p_open_console) override {
		String line = p_path;
		for (const List<String>::Element *argument = p_arguments.front(); argument; argument = argument->next()) {
			line += " " + argument->get();
		}
		runs.push_back(line.to_utf8_bytes().get_data());
		if (r_exitcode != nullptr) {
			*r_exitcode = exit_code;
		}
		return OK;
	}
};

TEST(IsolatedDisplayServerProbes, EachProbeRunsTheExecutableOnceAndRemembers) {
	ensure_object_model_ready();
	ProbeTestOS os;
	DisplayServer *display = memnew(DisplayServerHeadless);
	EXPECT_FALSE(DisplayServer::probe_rendering_device_creation()) << "never on the headless server";
	EXPECT_TRUE(os.runs.empty());

	os.exit_code = 1;
	EXPECT_FALSE(DisplayServer::probe_rendering_device_support());
	ASSERT_EQ(os.runs.size(), 1u);
	EXPECT_EQ(os.runs[0], "/opt/game/orvel --test-rd-support --display-driver headless");
	os.exit_code = 0;
	EXPECT_FALSE(DisplayServer::probe_rendering_device_support()) << "the first answer is kept";
	EXPECT_EQ(os.runs.size(), 1u);
	memdelete(display);

	EXPECT_TRUE(DisplayServer::probe_rendering_device_creation());
	ASSERT_EQ(os.runs.size(), 2u);
	EXPECT_EQ(os.runs[1], "/opt/game/orvel --test-rd-creation");
	os.exit_code = 1;
	EXPECT_TRUE(DisplayServer::probe_rendering_device_creation());
	EXPECT_EQ(os.runs.size(), 2u);
}

} // namespace
