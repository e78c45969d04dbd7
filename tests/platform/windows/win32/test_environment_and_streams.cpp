#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_startup.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/shlobj.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace win32;

namespace {

// Sets (or, with null, removes) an environment variable for one scope and gives the old value back.
class LayerScopedVariable {
	std::string name;
	std::string saved;
	bool had = false;

public:
	LayerScopedVariable(const char *p_name, const char *p_value) :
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
	~LayerScopedVariable() {
		if (had) {
			setenv(name.c_str(), saved.c_str(), 1);
		} else {
			unsetenv(name.c_str());
		}
	}
};

// A pseudo-terminal in raw mode: what is written to the terminal side is read back unchanged.
struct LayerPty {
	int master = -1;
	int terminal = -1;

	LayerPty() {
		if (openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0) {
			struct termios mode;
			tcgetattr(terminal, &mode);
			cfmakeraw(&mode);
			tcsetattr(terminal, TCSANOW, &mode);
		}
	}
	~LayerPty() {
		close(master);
		close(terminal);
	}
	// Everything written so far.
	std::string drain() const {
		std::string out;
		struct pollfd ready = { master, POLLIN, 0 };
		char buffer[4096];
		while (poll(&ready, 1, 100) > 0) {
			const ssize_t got = read(master, buffer, sizeof(buffer));
			if (got <= 0) {
				break;
			}
			out.append(buffer, size_t(got));
		}
		return out;
	}
};

std::u16string layer_environment(const char16_t *p_name) {
	WCHAR buffer[256];
	const DWORD length = GetEnvironmentVariableW(p_name, buffer, 256);
	return length > 0 && length < 256 ? std::u16string(buffer, length) : std::u16string();
}

} // namespace

class Win32Environment : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(Win32Environment, VariablesAreReadWithTheirLengthInUtf16Units) {
	LayerScopedVariable variable("ORVEL_LAYER_ENV", "\xc3\xa9t\xf0\x9f\x98\x80"); // "ét😀": four units.
	EXPECT_EQ(GetEnvironmentVariableW(u"ORVEL_LAYER_ENV", nullptr, 0), 5u); // With the terminator.
	WCHAR small[4];
	EXPECT_EQ(GetEnvironmentVariableW(u"ORVEL_LAYER_ENV", small, 4), 5u);
	EXPECT_EQ(layer_environment(u"ORVEL_LAYER_ENV"), u"\u00e9t\U0001F600");

	LayerScopedVariable empty("ORVEL_LAYER_EMPTY", "");
	EXPECT_EQ(GetEnvironmentVariableW(u"ORVEL_LAYER_EMPTY", nullptr, 0), 1u);
	WCHAR buffer[8] = { u'x' };
	EXPECT_EQ(GetEnvironmentVariableW(u"ORVEL_LAYER_EMPTY", buffer, 8), 0u);
	EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
	EXPECT_EQ(buffer[0], u'\0');

	LayerScopedVariable missing("ORVEL_LAYER_MISSING", nullptr);
	EXPECT_EQ(GetEnvironmentVariableW(u"ORVEL_LAYER_MISSING", nullptr, 0), 0u);
	EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

TEST_F(Win32Environment, VariablesAreSetAndRemovedButBadNamesAreRefused) {
	LayerScopedVariable variable("ORVEL_LAYER_SET", nullptr);
	ASSERT_TRUE(SetEnvironmentVariableW(u"ORVEL_LAYER_SET", u"a\u00e9"));
	EXPECT_STREQ(getenv("ORVEL_LAYER_SET"), "a\xc3\xa9");
	ASSERT_TRUE(SetEnvironmentVariableW(u"ORVEL_LAYER_SET", nullptr));
	EXPECT_EQ(getenv("ORVEL_LAYER_SET"), nullptr);
	EXPECT_TRUE(SetEnvironmentVariableW(u"ORVEL_LAYER_SET", nullptr)) << "removing an unset variable";
	for (const char16_t *name : { u"", u"A=B", u"=A" }) {
		EXPECT_FALSE(SetEnvironmentVariableW(name, u"x"));
		EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
	}
}

TEST_F(Win32Environment, LayerStartUpFillsOnlyUnsetFoldersFromTheXdgHomes) {
	LayerScopedVariable home("HOME", "/home/player");
	LayerScopedVariable data_home("XDG_DATA_HOME", nullptr);
	LayerScopedVariable cache_home("XDG_CACHE_HOME", "/var/cache/player");
	LayerScopedVariable app_data("APPDATA", nullptr);
	LayerScopedVariable local_app_data("LOCALAPPDATA", nullptr);
	LayerScopedVariable profile("USERPROFILE", "C:\\Users\\player");
	start_layer();
	EXPECT_STREQ(getenv("APPDATA"), "/home/player/.local/share");
	EXPECT_STREQ(getenv("LOCALAPPDATA"), "/var/cache/player");
	EXPECT_STREQ(getenv("USERPROFILE"), "C:\\Users\\player");

	// A relative XDG folder is not taken; without a home nothing is set.
	LayerScopedVariable relative_data("XDG_DATA_HOME", "share");
	unsetenv("APPDATA");
	start_layer();
	EXPECT_STREQ(getenv("APPDATA"), "/home/player/.local/share");
	unsetenv("HOME");
	unsetenv("APPDATA");
	start_layer();
	EXPECT_EQ(getenv("APPDATA"), nullptr);
}

TEST_F(Win32Environment, TheTempPathEndsInOneSlash) {
	WCHAR buffer[262];
	{
		LayerScopedVariable tmp("TMPDIR", nullptr);
		EXPECT_EQ(GetTempPathW(262, buffer), 5u);
		EXPECT_EQ(std::u16string(buffer), u"/tmp/");
	}
	LayerScopedVariable tmp("TMPDIR", "/var/tmp//");
	EXPECT_EQ(GetTempPathW(262, buffer), 9u);
	EXPECT_EQ(std::u16string(buffer), u"/var/tmp/");
	EXPECT_EQ(GetTempPathW(4, buffer), 10u) << "the size needed, terminator included";
}

TEST_F(Win32Environment, TheInterfaceLanguageComesFromTheLocaleVariables) {
	LayerScopedVariable all("LC_ALL", nullptr);
	LayerScopedVariable messages("LC_MESSAGES", nullptr);
	LayerScopedVariable lang("LANG", nullptr);
	EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
	const struct {
		const char *lang;
		LANGID id;
	} cases[] = {
		{ "en_AU.UTF-8", 0x0C09 },
		{ "de_DE", 0x0407 },
		{ "id_ID.UTF-8", 0x0421 },
		{ "fr", 0x040C },
		{ "fr_XX", 0x040C }, // An unknown territory: the language's default.
		{ "C.UTF-8", 0x0409 },
		{ "xx_YY", 0x0409 },
	};
	for (const auto &entry : cases) {
		setenv("LANG", entry.lang, 1);
		EXPECT_EQ(GetUserDefaultUILanguage(), entry.id) << entry.lang;
	}
	setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
	EXPECT_EQ(GetUserDefaultUILanguage(), 0x0411);
	setenv("LC_ALL", "pt_BR", 1);
	EXPECT_EQ(GetUserDefaultUILanguage(), 0x0416);
	sim::set_ui_language(0x1409);
	EXPECT_EQ(GetUserDefaultUILanguage(), 0x1409);
}

TEST_F(Win32Environment, TheExecutablePathIsTheRealFileAndLongPathsAreCut) {
	char resolved[PATH_MAX];
	ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
	const std::u16string expected(resolved, resolved + strlen(resolved)); // ASCII build paths.
	WCHAR buffer[4096];
	EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 4096), DWORD(expected.size()));
	EXPECT_EQ(std::u16string(buffer), expected);
	EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 5), 5u);
	EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
	EXPECT_EQ(std::u16string(buffer), expected.substr(0, 4));
}

TEST_F(Win32Environment, KnownFoldersComeFromTheUserDirsFileOrTheHomeFolder) {
	char root[] = "/tmp/orvel_known_folders_XXXXXX";
	ASSERT_NE(mkdtemp(root), nullptr);
	const std::string home = root;
	LayerScopedVariable home_variable("HOME", home.c_str());
	LayerScopedVariable config("XDG_CONFIG_HOME", nullptr);
	auto folder = [](REFKNOWNFOLDERID p_id) {
		LPWSTR path = nullptr;
		const HRESULT result = SHGetKnownFolderPath(p_id, 0, nullptr, &path);
		std::u16string text = result == S_OK ? std::u16string(path) : u"<failed>";
		CoTaskMemFree(path);
		return text;
	};
	const std::u16string wide_home(home.begin(), home.end());
	EXPECT_EQ(folder(FOLDERID_Desktop), wide_home + u"/Desktop");
	EXPECT_EQ(folder(FOLDERID_Videos), wide_home + u"/Videos");

	ASSERT_EQ(mkdir((home + "/.config").c_str(), 0700), 0);
	FILE *file = fopen((home + "/.config/user-dirs.dirs").c_str(), "w");
	ASSERT_NE(file, nullptr);
	fputs("# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_MUSIC_DIR=\"/srv/music\"\n", file);
	fclose(file);
	EXPECT_EQ(folder(FOLDERID_Desktop), wide_home + u"/Bureau");
	EXPECT_EQ(folder(FOLDERID_Music), u"/srv/music");
	EXPECT_EQ(folder(FOLDERID_Documents), wide_home + u"/Documents");

	LPWSTR path = reinterpret_cast<LPWSTR>(1);
	EXPECT_EQ(SHGetKnownFolderPath(GUID{}, 0, nullptr, &path), E_INVALIDARG);
	EXPECT_EQ(path, nullptr);
	unsetenv("HOME");
	EXPECT_EQ(folder(FOLDERID_Desktop), u"<failed>");

	remove((home + "/.config/user-dirs.dirs").c_str());
	rmdir((home + "/.config").c_str());
	rmdir(root);
}

class Win32StdStreams : public Win32Environment {};

TEST_F(Win32StdStreams, FileTypesFollowWhatTheStreamIsConnectedTo) {
	FILE *file = tmpfile();
	ASSERT_NE(file, nullptr);
	int pipe_ends[2];
	ASSERT_EQ(pipe(pipe_ends), 0);
	int sockets[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
	LayerPty pty;
	ASSERT_GE(pty.terminal, 0);
	const struct {
		int fd;
		DWORD type;
	} cases[] = {
		{ fileno(file), FILE_TYPE_DISK },
		{ pipe_ends[0], FILE_TYPE_PIPE },
		{ sockets[0], FILE_TYPE_PIPE },
		{ pty.terminal, FILE_TYPE_CHAR },
	};
	for (const auto &entry : cases) {
		sim::set_std_handle_fd(STD_INPUT_HANDLE, entry.fd);
		const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
		ASSERT_NE(handle, nullptr);
		EXPECT_EQ(GetFileType(handle), entry.type) << entry.fd;
	}
	DWORD mode = 0;
	EXPECT_TRUE(GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) << "a terminal is a console";

	// A closed descriptor is no stream at all.
	const int closed = dup(pipe_ends[1]);
	close(closed);
	sim::set_std_handle_fd(STD_INPUT_HANDLE, closed);
	EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), nullptr);
	sim::set_std_handle_fd(STD_INPUT_HANDLE, -1);
	EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), nullptr);
	EXPECT_EQ(GetFileType(nullptr), FILE_TYPE_UNKNOWN);
	EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

	fclose(file);
	close(pipe_ends[0]);
	close(pipe_ends[1]);
	close(sockets[0]);
	close(sockets[1]);
}

TEST_F(Win32StdStreams, ReadsTakeWhatIsThereAndThePipesEndIsAnError) {
	int pipe_ends[2];
	ASSERT_EQ(pipe(pipe_ends), 0);
	sim::set_std_handle_fd(STD_INPUT_HANDLE, pipe_ends[0]);
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, pipe_ends[1]);
	DWORD count = 99;
	ASSERT_TRUE(WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "abc\r\n", 5, &count, nullptr));
	EXPECT_EQ(count, 5u);
	char buffer[16] = {};
	ASSERT_TRUE(ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, 16, &count, nullptr));
	EXPECT_EQ(count, 5u);
	EXPECT_EQ(std::string(buffer, 5), "abc\r\n");
	EXPECT_TRUE(ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, 0, &count, nullptr)) << "nothing asked, nothing read";
	EXPECT_EQ(count, 0u);
	close(pipe_ends[1]);
	EXPECT_FALSE(ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, 16, &count, nullptr));
	EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
	EXPECT_EQ(count, 0u);
	close(pipe_ends[0]);

	// The end of a file is a successful read of nothing.
	FILE *file = tmpfile();
	ASSERT_NE(file, nullptr);
	sim::set_std_handle_fd(STD_INPUT_HANDLE, fileno(file));
	EXPECT_TRUE(ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, 16, &count, nullptr));
	EXPECT_EQ(count, 0u);
	fclose(file);
}

TEST_F(Win32StdStreams, ConsoleAttributesAreSharedByTheTerminalAndWrittenAsColourSequences) {
	LayerPty pty;
	ASSERT_GE(pty.terminal, 0);
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, pty.terminal);
	sim::set_std_handle_fd(STD_ERROR_HANDLE, pty.terminal);
	const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
	const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
	CONSOLE_SCREEN_BUFFER_INFO info;
	ASSERT_TRUE(GetConsoleScreenBufferInfo(output, &info));
	EXPECT_EQ(info.wAttributes, 0x07);

	const struct {
		WORD attributes;
		const char *sequence;
	} cases[] = {
		{ FOREGROUND_RED | FOREGROUND_INTENSITY, "\x1b[0;91m" },
		{ FOREGROUND_RED | FOREGROUND_GREEN, "\x1b[0;33m" },
		{ FOREGROUND_INTENSITY, "\x1b[0;90m" },
		{ 0x07 | BACKGROUND_BLUE, "\x1b[0;44m" },
		{ 0x07, "\x1b[0m" },
	};
	for (const auto &entry : cases) {
		ASSERT_TRUE(SetConsoleTextAttribute(output, entry.attributes));
		EXPECT_EQ(pty.drain(), entry.sequence);
		ASSERT_TRUE(GetConsoleScreenBufferInfo(error, &info));
		EXPECT_EQ(info.wAttributes, entry.attributes) << "one terminal, one set of attributes";
	}

	// Output to a file is no console.
	FILE *file = tmpfile();
	ASSERT_NE(file, nullptr);
	sim::set_std_handle_fd(STD_OUTPUT_HANDLE, fileno(file));
	EXPECT_FALSE(GetConsoleScreenBufferInfo(output, &info));
	EXPECT_FALSE(SetConsoleTextAttribute(output, 0x0C));
	EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
	fclose(file);
}
