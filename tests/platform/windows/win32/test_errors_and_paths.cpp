#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <string>
#include <unistd.h>

using namespace win32;

namespace {

std::u16string errors_format(DWORD p_error) {
	WCHAR buffer[256];
	const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, p_error, 0,
			buffer, 256, nullptr);
	return length == 0 ? std::u16string() : std::u16string(buffer, length);
}

std::string errors_cwd() {
	char buffer[4096];
	return getcwd(buffer, sizeof(buffer)) != nullptr ? std::string(buffer) : std::string();
}

std::u16string errors_wide(const std::string &p_ascii) {
	return std::u16string(p_ascii.begin(), p_ascii.end());
}

} // namespace

// A fresh folder under the temporary directory, and the working directory given back afterwards.
class Win32Paths : public testing::Test {
protected:
	std::string saved_cwd;
	std::string folder;

	void SetUp() override {
		sim::reset();
		saved_cwd = errors_cwd();
		char name[] = "/tmp/orvel_win32_paths_XXXXXX";
		ASSERT_NE(mkdtemp(name), nullptr);
		folder = name;
		ASSERT_EQ(mkdir((folder + "/Sub").c_str(), 0700), 0);
	}
	void TearDown() override {
		ASSERT_EQ(chdir(saved_cwd.c_str()), 0);
		rmdir((folder + "/Sub").c_str());
		rmdir(folder.c_str());
		sim::reset();
	}
};

TEST(Win32Errors, EveryErrorTheLayerProducesHasAnEnglishTextEndingInCrLf) {
	const struct {
		DWORD error;
		const char16_t *text;
	} cases[] = {
		{ ERROR_SUCCESS, u"The operation completed successfully.\r\n" },
		{ ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n" },
		{ ERROR_ACCESS_DENIED, u"Access is denied.\r\n" },
		{ ERROR_BAD_NETPATH, u"The network path was not found.\r\n" },
		{ ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found.\r\n" },
		{ ERROR_MOD_NOT_FOUND, u"The specified module could not be found.\r\n" },
	};
	for (const auto &entry : cases) {
		EXPECT_EQ(errors_format(entry.error), entry.text) << entry.error;
	}
	const DWORD produced[] = { ERROR_INVALID_FUNCTION, ERROR_PATH_NOT_FOUND, ERROR_TOO_MANY_OPEN_FILES,
		ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY, ERROR_WRITE_PROTECT, ERROR_NOT_READY, ERROR_GEN_FAILURE,
		ERROR_SHARING_VIOLATION, ERROR_HANDLE_EOF, ERROR_NOT_SUPPORTED, ERROR_FILE_EXISTS, ERROR_INVALID_PARAMETER,
		ERROR_BROKEN_PIPE, ERROR_DISK_FULL, ERROR_CALL_NOT_IMPLEMENTED, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_NAME,
		ERROR_DIR_NOT_EMPTY, ERROR_BUSY, ERROR_ALREADY_EXISTS, ERROR_FILENAME_EXCED_RANGE, ERROR_DIRECTORY,
		ERROR_INVALID_THREAD_ID, ERROR_TIMEOUT };
	for (DWORD error : produced) {
		const std::u16string text = errors_format(error);
		ASSERT_GT(text.size(), 2u) << error;
		EXPECT_EQ(text.substr(text.size() - 2), u"\r\n") << error;
	}
}

TEST(Win32Errors, FormatMessageAllocatesOrRefusesASmallBufferAndKnowsNoStrangers) {
	LPWSTR allocated = nullptr;
	const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
			ERROR_ACCESS_DENIED, 0, reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
	ASSERT_NE(allocated, nullptr);
	EXPECT_EQ(std::u16string(allocated, length), u"Access is denied.\r\n");
	EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(allocated)), nullptr);

	WCHAR small[4];
	EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, 4, nullptr), 0u);
	EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
	EXPECT_EQ(errors_format(999999), u"");
	EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(Win32Errors, TheLastErrorBelongsToEachThread) {
	SetLastError(ERROR_ACCESS_DENIED);
	DWORD seen_elsewhere = 1;
	std::thread([&seen_elsewhere] { seen_elsewhere = GetLastError(); }).join();
	EXPECT_EQ(seen_elsewhere, ERROR_SUCCESS);
	EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Win32Paths, DrivePathsLongFormAndBackslashesReachTheFolder) {
	const std::u16string windows_form = u"C:" + errors_wide(folder);
	std::u16string backslashed = windows_form;
	for (char16_t &c : backslashed) {
		c = c == u'/' ? u'\\' : c;
	}
	for (const std::u16string &path : { backslashed, u"\\\\?\\" + backslashed, u"c:" + errors_wide(folder) }) {
		ASSERT_TRUE(SetCurrentDirectoryW(path.c_str()));
		EXPECT_EQ(errors_cwd(), folder);
		ASSERT_EQ(chdir("/"), 0);
	}

	// The current directory comes back in drive form, sized in two steps.
	ASSERT_TRUE(SetCurrentDirectoryW((backslashed + u"\\Sub").c_str()));
	const DWORD needed = GetCurrentDirectoryW(0, nullptr);
	EXPECT_EQ(needed, backslashed.size() + 5);
	std::u16string cwd(needed, u'\0');
	EXPECT_EQ(GetCurrentDirectoryW(needed, cwd.data()), needed - 1);
	cwd.resize(needed - 1);
	EXPECT_EQ(cwd, backslashed + u"\\Sub");
	// Paths are case-sensitive even where drive letters are not.
	EXPECT_FALSE(SetCurrentDirectoryW((backslashed + u"\\sub").c_str()));
	EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Win32Paths, OtherDrivesAndNetworkRootsGoThroughTheirMaps) {
	SetLastError(ERROR_SUCCESS);
	EXPECT_FALSE(SetCurrentDirectoryW(u"Q:\\Sub"));
	EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
	sim::map_drive(u'q', folder);
	ASSERT_TRUE(SetCurrentDirectoryW(u"Q:\\Sub"));
	EXPECT_EQ(errors_cwd(), folder + "/Sub");
	WCHAR buffer[512];
	ASSERT_GT(GetCurrentDirectoryW(512, buffer), 0u);
	EXPECT_EQ(std::u16string(buffer), u"Q:\\Sub"); // The closest drive root names it.

	EXPECT_FALSE(SetCurrentDirectoryW(u"\\\\server\\share\\Sub"));
	EXPECT_EQ(GetLastError(), ERROR_BAD_NETPATH);
	sim::map_network_root(u"\\\\Server\\Share", folder);
	ASSERT_TRUE(SetCurrentDirectoryW(u"\\\\server\\share\\Sub"));
	EXPECT_EQ(errors_cwd(), folder + "/Sub");
	ASSERT_TRUE(SetCurrentDirectoryW(u"\\\\?\\UNC\\server\\share"));
	EXPECT_EQ(errors_cwd(), folder);
	EXPECT_FALSE(SetCurrentDirectoryW(u"\\\\server\\shared"));
	EXPECT_EQ(GetLastError(), ERROR_BAD_NETPATH);
}

TEST_F(Win32Paths, LongPathNamesAreThePathsThemselvesWhenTheyExist) {
	const std::u16string path = u"C:" + errors_wide(folder) + u"/Sub";
	const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
	ASSERT_EQ(needed, path.size() + 1);
	std::u16string long_form(needed, u'\0');
	EXPECT_EQ(GetLongPathNameW(path.c_str(), long_form.data(), needed), needed - 1);
	EXPECT_EQ(long_form.c_str(), path);
	EXPECT_EQ(GetLongPathNameW((path + u"/missing").c_str(), nullptr, 0), 0u);
	EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}
