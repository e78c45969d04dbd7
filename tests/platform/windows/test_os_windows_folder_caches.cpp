// The cache and temporary folders are found once per process, so each case runs in a process of its
// own (ctest lines in tests/CMakeLists.txt).
#include "platform/windows/os_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class FolderCachesOS : public OS_Windows {
public:
	FolderCachesOS() :
			OS_Windows(nullptr) {}
};

} // namespace

TEST(IsolatedOSWindowsCacheFromLocalAppData, TheFirstCallersOfAnyThreadFindTheSameFoldersForGood) {
	char folder[] = "/tmp/orvel_folder_caches_XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	setenv("TMPDIR", (std::string(folder) + "/").c_str(), 1);
	setenv("LOCALAPPDATA", "C:\\Users\\player\\AppData\\Local", 1);
	FolderCachesOS os;
	std::vector<std::thread> threads;
	std::vector<String> caches(4);
	std::vector<String> temps(4);
	for (size_t i = 0; i < 4; i++) {
		threads.emplace_back([&, i]() {
			caches[i] = os.get_cache_dir();
			temps[i] = os.get_temp_dir();
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(caches[i], "C:/Users/player/AppData/Local");
		EXPECT_EQ(temps[i], folder);
	}
	setenv("TMPDIR", "/var/tmp", 1);
	unsetenv("LOCALAPPDATA");
	EXPECT_EQ(os.get_cache_dir(), "C:/Users/player/AppData/Local");
	EXPECT_EQ(os.get_temp_dir(), folder);
	rmdir(folder);
}

TEST(IsolatedOSWindowsCacheFallsBackToTemp, AnEmptyLocalAppDataGivesTheTemporaryFolder) {
	// A folder that does not exist has no long form: the first answer stays.
	setenv("TMPDIR", "/nonexistent/orvel/tmp//", 1);
	setenv("LOCALAPPDATA", "", 1);
	FolderCachesOS os;
	EXPECT_EQ(os.get_cache_dir(), "/nonexistent/orvel/tmp");
	EXPECT_EQ(os.get_temp_dir(), "/nonexistent/orvel/tmp");
}
