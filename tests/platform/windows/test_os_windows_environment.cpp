#include "platform/windows/os_windows.h"

#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "platform/windows/embedded_pack_offset.h"
#include "platform/windows/win32/sim.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/pack_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace win32;

namespace {

// Sets (or, with null, removes) an environment variable for one scope and gives the old value back.
class EnvironmentScopedVariable {
	std::string name;
	std::string saved;
	bool had = false;

public:
	EnvironmentScopedVariable(const char *p_name, const char *p_value) :
			name(p_name) {
		const char *old = getenv(p_name);
		had = old != nullptr;
		saved = had ? old : "";
		if (p_value != nullptr) {
			setenv(p_name, p_value, 1);
		} else {
			unsetenv(p_name);
		}
	}
	~EnvironmentScopedVariable() {
		if (had) {
			setenv(name.c_str(), saved.c_str(), 1);
		} else {
			unsetenv(name.c_str());
		}
	}
};

class EnvironmentOS : public OS_Windows {
public:
	EnvironmentOS() :
			OS_Windows(nullptr) {}
};

// An executable in the PE layout: a DOS header pointing at the signature, the file header, an
// optional header of 240 bytes and one 40-byte header per section with its raw-data offset.
struct EnvironmentPeSection {
	std::string name;
	uint32_t raw_data = 0;
};

void environment_put(std::string &r_bytes, size_t p_at, uint64_t p_value, int p_size) {
	if (r_bytes.size() < p_at + p_size) {
		r_bytes.resize(p_at + p_size, '\0');
	}
	for (int i = 0; i < p_size; i++) {
		r_bytes[p_at + i] = char((p_value >> (8 * i)) & 0xFF);
	}
}

std::string environment_pe_file(const std::vector<EnvironmentPeSection> &p_sections, bool p_signature = true) {
	constexpr size_t header = 0x80;
	std::string bytes(header, '\0');
	bytes[0] = 'M';
	bytes[1] = 'Z';
	environment_put(bytes, 0x3C, header, 4);
	environment_put(bytes, header, p_signature ? 0x4550 : 0x4551, 4);
	environment_put(bytes, header + 4 + 2, p_sections.size(), 2);
	environment_put(bytes, header + 4 + 16, 240, 2);
	const size_t table = header + 4 + 20 + 240;
	bytes.resize(table, '\0');
	for (size_t i = 0; i < p_sections.size(); i++) {
		const size_t at = table + i * 40;
		bytes.resize(at + 40, '\0');
		for (size_t c = 0; c < p_sections[i].name.size() && c < 8; c++) {
			bytes[at + c] = p_sections[i].name[c];
		}
		environment_put(bytes, at + 20, p_sections[i].raw_data, 4);
	}
	return bytes;
}

// The walk over the bytes as an in-memory file.
uint64_t environment_walk(std::string p_bytes) {
	Ref<FileAccessMemory> file;
	file.instantiate();
	if (file->open_custom(reinterpret_cast<uint8_t *>(p_bytes.data()), p_bytes.size()) != OK) {
		return UINT64_MAX;
	}
	return read_embedded_pack_offset(file);
}

} // namespace

class OSWindowsEnvironmentTest : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(OSWindowsEnvironmentTest, VariablesAreDefinedEvenWhenEmptyAndBadNamesChangeNothing) {
	EnvironmentOS os;
	EnvironmentScopedVariable empty("ORVEL_OS_EMPTY", "");
	EnvironmentScopedVariable missing("ORVEL_OS_MISSING", nullptr);
	EXPECT_TRUE(os.has_environment("ORVEL_OS_EMPTY"));
	EXPECT_EQ(os.get_environment("ORVEL_OS_EMPTY"), "");
	EXPECT_FALSE(os.has_environment("ORVEL_OS_MISSING"));

	String value;
	value.append_utf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80");
	os.set_environment("ORVEL_OS_MISSING", value);
	EXPECT_EQ(os.get_environment("ORVEL_OS_MISSING"), value);
	os.unset_environment("ORVEL_OS_MISSING");
	EXPECT_FALSE(os.has_environment("ORVEL_OS_MISSING"));

	// Values set outside: bytes that are no UTF-8, and more than a Windows variable may hold.
	setenv("ORVEL_OS_MISSING", "a\xff", 1);
	String replaced = "a";
	replaced += char32_t(0xFFFD);
	EXPECT_EQ(os.get_environment("ORVEL_OS_MISSING"), replaced);
	setenv("ORVEL_OS_MISSING", std::string(40000, 'v').c_str(), 1);
	EXPECT_EQ(os.get_environment("ORVEL_OS_MISSING").length(), 40000);
	unsetenv("ORVEL_OS_MISSING");

	ErrorCapture errors;
	os.unset_environment("ORVEL_OS_MISSING");
	EXPECT_TRUE(errors.empty()) << "unsetting an undefined name is silent";
	for (const char *name : { "", "A=B" }) {
		os.set_environment(name, "x");
		EXPECT_EQ(errors.last().text(),
				std::string("Invalid environment variable name '") + name + "', cannot be empty or include '='.");
		EXPECT_EQ(errors.last().function, "set_environment");
		os.unset_environment(name);
		EXPECT_EQ(errors.last().function, "unset_environment");
	}
	EXPECT_EQ(errors.count(), 4u);
	EXPECT_EQ(getenv("A"), nullptr);
}

TEST_F(OSWindowsEnvironmentTest, ANameAndValueMayTogetherHold32765Units) {
	EnvironmentOS os;
	EnvironmentScopedVariable variable("ORVEL_OS_LONG", nullptr);
	const String name = "ORVEL_OS_LONG"; // 13 units.
	ErrorCapture errors;
	os.set_environment(name, String("x").repeat(32765 - 13));
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(os.get_environment(name).length(), 32765 - 13);
	os.set_environment(name, String("y").repeat(32766 - 13));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(),
			"Invalid definition for environment variable 'ORVEL_OS_LONG', cannot exceed 32767 characters.");
	EXPECT_TRUE(os.get_environment(name).begins_with("x")) << "the refused value changed nothing";
	// A character outside the basic plane counts two units.
	String wide;
	wide.append_utf8("\xf0\x9f\x98\x80");
	os.set_environment(name, String("x").repeat(32765 - 13 - 2) + wide);
	EXPECT_EQ(errors.count(), 1u);
	os.set_environment(name, String("x").repeat(32765 - 13 - 1) + wide);
	EXPECT_EQ(errors.count(), 2u);
}

TEST_F(OSWindowsEnvironmentTest, UserDataFoldersFollowAppDataAndTheProjectSettings) {
	EnvironmentOS os;
	ProjectSettingsScope settings;
	{
		EnvironmentScopedVariable app_data("APPDATA", nullptr);
		EXPECT_EQ(os.get_config_dir(), ".");
		EXPECT_EQ(os.get_data_dir(), ".");
		settings->set_setting("application/config/name", "My Game");
		EXPECT_EQ(os.get_user_data_dir(), "./Orvel/app_userdata/My Game");
	}
	{
		EnvironmentScopedVariable app_data("APPDATA", "");
		EXPECT_EQ(os.get_config_dir(), "");
		EXPECT_EQ(os.get_data_dir(), "");
		EXPECT_EQ(os.get_user_data_dir(), "Orvel/app_userdata/My Game");
	}
	EnvironmentScopedVariable app_data("APPDATA", "C:\\Users\\player\\AppData\\Roaming");
	EXPECT_EQ(os.get_config_dir(), "C:/Users/player/AppData/Roaming");
	EXPECT_EQ(os.get_user_data_dir(), "C:/Users/player/AppData/Roaming/Orvel/app_userdata/My Game");
	EXPECT_EQ(os.get_user_data_dir_for("a\\b"), "C:/Users/player/AppData/Roaming/a/b");

	settings->set_setting("application/config/use_custom_user_dir", true);
	EXPECT_EQ(os.get_user_data_dir(), "C:/Users/player/AppData/Roaming/My Game");
	settings->set_setting("application/config/custom_user_dir_name", "Studio/Game");
	EXPECT_EQ(os.get_user_data_dir(), "C:/Users/player/AppData/Roaming/Studio/Game");

	settings->set_setting("application/config/name", "");
	EXPECT_EQ(os.get_user_data_dir(), "C:/Users/player/AppData/Roaming/Orvel/app_userdata/[unnamed project]");
}

TEST_F(OSWindowsEnvironmentTest, TempAndCacheFoldersAreFoundOnceAndTheTempFolderHasNoTrailingSlash) {
	EnvironmentOS os;
	const String temp = os.get_temp_dir();
	EXPECT_FALSE(temp.is_empty());
	EXPECT_FALSE(temp.ends_with("/"));
	EXPECT_EQ(temp.find_char('\\'), -1);
	const String cache = os.get_cache_dir();
	EXPECT_FALSE(cache.is_empty());
	EnvironmentScopedVariable tmp("TMPDIR", "/elsewhere");
	EnvironmentScopedVariable local("LOCALAPPDATA", "/elsewhere");
	EXPECT_EQ(os.get_temp_dir(), temp);
	EXPECT_EQ(os.get_cache_dir(), cache);
}

TEST_F(OSWindowsEnvironmentTest, OnlyALeadingTildeBeforeASeparatorIsTheProfile) {
	EnvironmentOS os;
	{
		EnvironmentScopedVariable profile("USERPROFILE", "C:\\Users\\player");
		const struct {
			const char *path;
			const char *expanded;
		} cases[] = {
			{ "~", "C:\\Users\\player" },
			{ "~/a", "C:\\Users\\player/a" },
			{ "~\\a", "C:\\Users\\player\\a" },
			{ "a/~", "a/~" },
			{ "~name", "~name" },
			{ "", "" },
		};
		for (const auto &entry : cases) {
			EXPECT_EQ(os.expand_home_path(entry.path), entry.expanded) << entry.path;
		}
	}
	EnvironmentScopedVariable profile("USERPROFILE", "");
	EXPECT_EQ(os.expand_home_path("~/a"), "~/a");
}

TEST_F(OSWindowsEnvironmentTest, SystemFoldersShareKnownFoldersAndAnUnknownKindReports) {
	EnvironmentOS os;
	EnvironmentScopedVariable home("HOME", "/home/player");
	EnvironmentScopedVariable config("XDG_CONFIG_HOME", "/nonexistent/config");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_PICTURES), "/home/player/Pictures");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_DCIM), "/home/player/Pictures");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_MUSIC), "/home/player/Music");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_RINGTONES), "/home/player/Music");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_MOVIES), "/home/player/Videos");
	EXPECT_EQ(os.get_system_dir(OS::SYSTEM_DIR_DOWNLOADS, false), "/home/player/Downloads");

	ErrorCapture errors;
	EXPECT_EQ(os.get_system_dir(OS::SystemDir(8)), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Condition \"res != S_OK\" is true. Returning: String()");
	EXPECT_EQ(errors.last().function, "get_system_dir");
}

TEST_F(OSWindowsEnvironmentTest, StandardStreamTypesFollowTheirConnections) {
	EnvironmentOS os;
	FILE *file = tmpfile();
	ASSERT_NE(file, nullptr);
	int pipe_ends[2];
	ASSERT_EQ(pipe(pipe_ends), 0);
	int master = -1;
	int terminal = -1;
	ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);

	sim::set_std_handle_fd(STD_INPUT_HANDLE, pipe_ends[0]);
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, fileno(file));
	sim::set_std_handle_fd(STD_ERROR_HANDLE, terminal);
	EXPECT_EQ(os.get_stdin_type(), OS::STD_HANDLE_PIPE);
	EXPECT_EQ(os.get_stdout_type(), OS::STD_HANDLE_FILE);
	EXPECT_EQ(os.get_stderr_type(), OS::STD_HANDLE_CONSOLE);
	// A character device that is no console.
	const int null_device = open("/dev/null", O_RDWR);
	sim::set_std_handle_fd(STD_ERROR_HANDLE, null_device);
	EXPECT_EQ(os.get_stderr_type(), OS::STD_HANDLE_UNKNOWN);

	sim::set_std_handle_fd(STD_INPUT_HANDLE, -1);
	EXPECT_EQ(os.get_stdin_type(), OS::STD_HANDLE_INVALID);
	EXPECT_EQ(os.get_stdin_string(1024), "");
	EXPECT_TRUE(os.has_stdin_ended());

	close(null_device);
	close(master);
	close(terminal);
	close(pipe_ends[0]);
	close(pipe_ends[1]);
	fclose(file);
}

TEST_F(OSWindowsEnvironmentTest, StandardInputIsReadOnceAndItsEndIsSeen) {
	EnvironmentOS os;
	int pipe_ends[2];
	ASSERT_EQ(pipe(pipe_ends), 0);
	sim::set_std_handle_fd(STD_INPUT_HANDLE, pipe_ends[0]);
	auto feed = [&](const std::string &p_bytes) {
		ASSERT_EQ(write(pipe_ends[1], p_bytes.data(), p_bytes.size()), ssize_t(p_bytes.size()));
	};

	feed("abc\r\n");
	EXPECT_EQ(os.get_stdin_string(1024), "abc");
	feed("a\r\nb\n\n\n");
	EXPECT_EQ(os.get_stdin_string(1024), "a\nb");
	feed("abc\r\n");
	const Vector<uint8_t> bytes = os.get_stdin_buffer(1024);
	ASSERT_EQ(bytes.size(), 5);
	EXPECT_EQ(bytes[3], '\r');
	feed("ab\xff\n");
	String expected = "ab";
	expected += char32_t(0xFFFD);
	EXPECT_EQ(os.get_stdin_string(1024), expected);
	EXPECT_FALSE(os.has_stdin_ended());

	feed("xyz");
	EXPECT_EQ(os.get_stdin_string(2), "xy") << "one read of at most the size asked";
	{
		ErrorCapture errors;
		EXPECT_EQ(os.get_stdin_buffer(-1).size(), 0);
		EXPECT_FALSE(errors.empty()) << "the buffer refuses a negative size";
	}
	EXPECT_EQ(os.get_stdin_string(16), "z") << "a negative size read nothing";

	close(pipe_ends[1]);
	EXPECT_EQ(os.get_stdin_string(16), "");
	EXPECT_TRUE(os.has_stdin_ended());
	EXPECT_EQ(os.get_stdin_buffer(16).size(), 0);
	close(pipe_ends[0]);
}

TEST_F(OSWindowsEnvironmentTest, TheLocaleIsTheTablesNameForTheInterfaceLanguage) {
	EnvironmentOS os;
	const struct {
		WORD language;
		const char *locale;
	} cases[] = {
		{ 0x0409, "en_US" },
		{ 0x0C09, "en_AU" },
		{ 0x1409, "en_NZ" },
		{ 0x2C09, "en" }, // A sub-language the table lacks.
		{ 0x0436, "en" }, // A language the table lacks.
		{ 0x0421, "in_ID" },
		{ 0x0821, "in" },
		{ 0x0814, "no_NO_NY" },
		{ 0x0804, "zh_CN" },
		{ 0x081A, "hr" }, // Serbian (Latin) shares Croatian's primary language and has no row of its own.
	};
	for (const auto &entry : cases) {
		sim::set_ui_language(entry.language);
		EXPECT_EQ(os.get_locale(), entry.locale) << entry.language;
	}
}

TEST_F(OSWindowsEnvironmentTest, TheExecutablePathIsTheRunningProgram) {
	EnvironmentOS os;
	char resolved[PATH_MAX];
	ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
	EXPECT_EQ(os.get_executable_path(), resolved);
}

TEST_F(OSWindowsEnvironmentTest, ThePackSectionIsFoundByItsExactName) {
	const struct {
		std::string bytes;
		uint64_t offset;
		const char *what;
	} cases[] = {
		{ environment_pe_file({ { ".text", 0x400 }, { "pck", 0x1200 }, { "pck", 0x2000 } }), 0x1200, "the first pck" },
		{ environment_pe_file({ { ".text", 0x400 }, { "pckx", 0x1200 } }), 0, "pckx is another name" },
		{ environment_pe_file({ { "pck", 0x1200 } }, false), 0, "no PE signature" },
		{ environment_pe_file({}), 0, "no sections" },
		{ environment_pe_file({ { "pck", 0x1200 } }).substr(0, 0x80 + 4 + 20 + 240 + 39), 0, "a cut section table" },
		{ std::string("MZ"), 0, "a file shorter than its header" },
		{ std::string(), 0, "an empty file" },
	};
	for (const auto &entry : cases) {
		EXPECT_EQ(environment_walk(entry.bytes), entry.offset) << entry.what;
	}

	// Headers that point beyond the end or claim every section there can be.
	std::string beyond = environment_pe_file({});
	environment_put(beyond, 0x3C, 0xFFFFFFF0u, 4);
	EXPECT_EQ(environment_walk(beyond), 0u);
	std::string many = environment_pe_file({ { ".text", 1 } });
	environment_put(many, 0x80 + 4 + 2, 0xFFFF, 2);
	environment_put(many, 0x80 + 4 + 16, 0xFFFF, 2);
	EXPECT_EQ(environment_walk(many), 0u);
	EXPECT_EQ(read_embedded_pack_offset(Ref<FileAccess>()), 0u);

	// This program is an ELF file.
	EnvironmentOS os;
	os.initialize();
	EXPECT_EQ(os.get_embedded_pack_offset(), 0u);
	os.finalize();
	os.finalize_core();
}

namespace {

// The layer running from a packaged executable of the test's making.
class EnvironmentPackagedOS : public EnvironmentOS {
public:
	String executable;
	String get_executable_path() const override { return executable; }
};

} // namespace

TEST_F(OSWindowsEnvironmentTest, APackInThePckSectionMountsFromTheExecutable) {
	ensure_object_model_ready();
	IoTempFolder folder;
	EnvironmentPackagedOS os;
	os.initialize();
	{
		ProjectSettingsScope settings;
		settings->set_resource_path(folder.text());
		const std::string pack = make_pack({ { "c.txt", "hello" } });
		std::string executable = environment_pe_file({ { ".text", 0x400 }, { "pck", 0x600 } });
		executable.resize(0x600, 'z');
		executable += pack;
		ASSERT_TRUE(write_native_file(folder.at("game.exe"), executable));
		os.executable = folder.text_at("game.exe");
		EXPECT_EQ(os.get_embedded_pack_offset(), 0x600u);

		PackRegistry registry;
		ASSERT_EQ(registry.mount_pack(os.executable), OK);
		Ref<FileAccess> file = FileAccess::open("res://c.txt", FileAccess::READ);
		ASSERT_TRUE(file.is_valid());
		EXPECT_EQ(file->get_as_text(), "hello");
	}
	os.finalize();
	os.finalize_core();
}
