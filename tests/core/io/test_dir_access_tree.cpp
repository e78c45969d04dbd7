#include "core/io/dir_access.h"

#include "core/io/dir_access_windows.h"
#include "core/io/file_access.h"
#include "core/io/file_access_windows.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A directory class that answers make_dir from a set of existing paths and records every request.
class RecordingDir : public DirAccess {
	OVCLASS(RecordingDir, DirAccess);

public:
	String current;
	std::set<std::string> existing;
	std::string failing; // make_dir of this path answers ERR_CANT_CREATE.
	std::vector<std::string> asked;

	Error list_dir_begin() override { return OK; }
	String next_entry() override { return String(); }
	bool current_is_dir() const override { return false; }
	bool current_is_hidden() const override { return false; }
	void list_dir_end() override {}
	int drive_count() override { return 0; }
	String drive_name(int p_drive) override { return String(); }
	Error change_dir(String p_dir) override { return ERR_INVALID_PARAMETER; }
	String get_current_dir(bool p_include_drive) const override { return current; }
	Error make_dir(String p_dir) override {
		const std::string path = utf8_of(p_dir);
		asked.push_back(path);
		if (path == failing) {
			return ERR_CANT_CREATE;
		}
		return existing.insert(path).second ? OK : ERR_ALREADY_EXISTS;
	}
	bool file_exists(String p_file) override { return false; }
	bool dir_exists(String p_dir) override { return existing.count(utf8_of(p_dir)) > 0; }
	uint64_t get_space_left() override { return 0; }
	Error rename(String p_from, String p_to) override { return ERR_UNAVAILABLE; }
	Error remove(String p_name) override { return ERR_UNAVAILABLE; }
	bool is_link(String p_file) override { return false; }
	String read_link(String p_file) override { return p_file; }
	Error create_link(String p_source, String p_target) override { return ERR_UNAVAILABLE; }
	String get_filesystem_type() const override { return "TEST"; }
};

Ref<RecordingDir> recording_dir(const char *p_current) {
	ensure_object_model_ready();
	Ref<RecordingDir> da;
	da.instantiate();
	da->current = p_current;
	return da;
}

TEST(DirAccessTreeTest, MakeDirRecursiveAsksForEveryPrefixBelowTheBase) {
	struct Case {
		const char *current;
		const char *path;
		std::vector<std::string> asked;
	};
	const Case cases[] = {
		{ "D:/w", "", {} },
		{ "D:/w", "D:\\a\\b", { "D:/a", "D:/a/b" } },
		{ "D:/w", "a/b", { "D:/w", "D:/w/a", "D:/w/a/b" } },
		{ "D:/w", "//server/share/x", { "//server/share/x" } },
		{ "D:/w", "\\\\server\\share\\x\\y", { "//server/share/x", "//server/share/x/y" } },
		{ "D:/w", "res://a/../b", { "res://b" } },
		{ "D:/w", "res://", { "res://" } },
		{ "D:/w", "user://saves//slot", { "user://saves", "user://saves/slot" } },
		{ "/home/u", "x/./y", { "/home", "/home/u", "/home/u/x", "/home/u/x/y" } },
	};
	for (const Case &test : cases) {
		Ref<RecordingDir> da = recording_dir(test.current);
		ErrorCapture errors;
		EXPECT_EQ(da->make_dir_recursive(test.path), OK) << test.path;
		EXPECT_EQ(da->asked, test.asked) << test.path;
		// Everything exists now: every request answers ERR_ALREADY_EXISTS, which is fine.
		da->asked.clear();
		EXPECT_EQ(da->make_dir_recursive(test.path), OK) << test.path;
		EXPECT_EQ(da->asked, test.asked) << test.path;
		EXPECT_TRUE(errors.empty()) << test.path;
	}
}

TEST(DirAccessTreeTest, MakeDirRecursiveRefusesPathsWithoutABase) {
	struct Case {
		const char *current;
		const char *path;
		const char *error;
	};
	const Case cases[] = {
		{ "D:/w", "//server/share", "Condition \"pos < 0\" is true. Returning: ERR_INVALID_PARAMETER" },
		{ "D:/w", "//server", "Condition \"pos < 0\" is true. Returning: ERR_INVALID_PARAMETER" },
		{ "", "a/b", "Method/function failed. Returning: ERR_INVALID_PARAMETER" },
	};
	for (const Case &test : cases) {
		Ref<RecordingDir> da = recording_dir(test.current);
		ErrorCapture errors;
		EXPECT_EQ(da->make_dir_recursive(test.path), ERR_INVALID_PARAMETER) << test.path;
		EXPECT_TRUE(da->asked.empty()) << test.path;
		ASSERT_EQ(errors.count(), 1u) << test.path;
		EXPECT_EQ(errors.last().error, test.error);
		EXPECT_EQ(errors.last().function, "make_dir_recursive");
	}
}

TEST(DirAccessTreeTest, MakeDirRecursiveStopsAtTheFirstFailure) {
	Ref<RecordingDir> da = recording_dir("D:/w");
	da->failing = "D:/a/b";
	ErrorCapture errors;
	EXPECT_EQ(da->make_dir_recursive("D:/a/b/c"), ERR_CANT_CREATE);
	EXPECT_EQ(da->asked, (std::vector<std::string>{ "D:/a", "D:/a/b" }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: err");
	EXPECT_EQ(errors.last().message, "Could not create directory: 'D:/a/b'.");
	EXPECT_EQ(errors.last().function, "make_dir_recursive");
	EXPECT_TRUE(da->dir_exists("D:/a")); // What was made stays.
}

// The real file system.

bool is_native_dir(const std::string &p_path) {
	struct stat info;
	return stat(p_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_native_link(const std::string &p_path) {
	struct stat info;
	return lstat(p_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool exists_native(const std::string &p_path) {
	struct stat info;
	return lstat(p_path.c_str(), &info) == 0;
}

std::string native_link_target(const std::string &p_path) {
	char buffer[4096];
	const ssize_t length = readlink(p_path.c_str(), buffer, sizeof(buffer) - 1);
	return length < 0 ? std::string() : std::string(buffer, size_t(length));
}

class DirAccessTreeFilesTest : public testing::Test {
protected:
	IoTempFolder folder;

	void SetUp() override {
		ensure_object_model_ready();
		ASSERT_FALSE(folder.get().empty());
	}

	void make(const char *p_name) { ASSERT_EQ(mkdir(folder.at(p_name).c_str(), 0755), 0) << p_name; }
	void write(const char *p_name, const std::string &p_bytes) {
		ASSERT_TRUE(write_native_file(folder.at(p_name), p_bytes)) << p_name;
	}
	void link(const char *p_target, const char *p_name) {
		ASSERT_EQ(symlink(p_target, folder.at(p_name).c_str()), 0) << p_name;
	}
	Ref<DirAccess> open_at(const char *p_name) {
		Ref<DirAccess> da = DirAccess::open(folder.text_at(p_name));
		EXPECT_TRUE(da.is_valid()) << p_name;
		return da;
	}
};

TEST_F(DirAccessTreeFilesTest, MakeDirRecursiveCreatesTheMissingFolders) {
	make("have");
	Ref<DirAccess> da = open_at("have");
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(da->make_dir_recursive("x/y/z"), OK);
	EXPECT_TRUE(is_native_dir(folder.at("have/x/y/z")));
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(folder.text_at("abs/one")), OK);
	EXPECT_TRUE(is_native_dir(folder.at("abs/one")));

	write("blocker", "");
	ErrorCapture errors;
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(folder.text_at("blocker/inner")), ERR_CANT_CREATE);
	EXPECT_EQ(errors.last().message, "Could not create directory: '" + folder.at("blocker/inner") + "'.");
}

TEST_F(DirAccessTreeFilesTest, RemoveContentsEmptiesTheFolderAndLeavesLinkedFoldersAlone) {
	make("t");
	write("t/f", "x");
	write("t/.hidden", "h");
	make("t/sub");
	write("t/sub/g", "g");
	make("t/sub/deeper");
	write("t/sub/deeper/h", "h");
	make("keep");
	write("keep/precious", "p");
	link("../keep", "t/dirlink");
	link("..", "t/sub/uplink"); // Back up the tree: never entered.

	Ref<DirAccess> da = open_at("t");
	ASSERT_TRUE(da.is_valid());
	const String start = da->get_current_dir();
	EXPECT_EQ(da->remove_contents_recursive(), OK);
	EXPECT_EQ(da->get_current_dir(), start);
	EXPECT_TRUE(is_native_dir(folder.at("t")));
	da->set_include_hidden(true);
	EXPECT_TRUE(da->get_files().is_empty());
	EXPECT_TRUE(da->get_directories().is_empty());
	EXPECT_EQ(read_native_file(folder.at("keep/precious")), "p");
}

// The system's directory class, refusing to remove entries of one name.
class RefusingDir : public DirAccessWindows {
	OVCLASS(RefusingDir, DirAccessWindows);

public:
	String refused;

	Error remove(String p_name) override {
		return p_name.get_file() == refused ? ERR_FILE_NO_PERMISSION : DirAccessWindows::remove(p_name);
	}
};

TEST_F(DirAccessTreeFilesTest, RemoveContentsStopsAtAnEntryItCannotRemove) {
	struct Case {
		const char *refused;
		std::vector<const char *> left;
		std::vector<const char *> gone;
	};
	const Case cases[] = {
		// A file two levels down: nothing above it has been removed yet.
		{ "f", { "t/a/locked/f", "t/a/g", "t/z" }, {} },
		// The emptied directory itself: its contents are gone, the files beside it not yet.
		{ "locked", { "t/a/locked", "t/a/g", "t/z" }, { "t/a/locked/f" } },
	};
	for (const Case &test : cases) {
		make("t");
		make("t/a");
		make("t/a/locked");
		write("t/a/locked/f", "x");
		write("t/a/g", "g");
		write("t/z", "z");
		Ref<RefusingDir> da;
		da.instantiate();
		da->refused = test.refused;
		ASSERT_EQ(da->change_dir(folder.text_at("t")), OK);
		EXPECT_EQ(da->remove_contents_recursive(), ERR_FILE_NO_PERMISSION) << test.refused;
		EXPECT_EQ(utf8_of(da->get_current_dir()), folder.at("t")) << test.refused; // Stepped back out.
		for (const char *name : test.left) {
			EXPECT_TRUE(exists_native(folder.at(name))) << test.refused << " " << name;
		}
		for (const char *name : test.gone) {
			EXPECT_FALSE(exists_native(folder.at(name))) << test.refused << " " << name;
		}
		da->refused = String();
		ASSERT_EQ(da->remove_contents_recursive(), OK);
		ASSERT_EQ(rmdir(folder.at("t").c_str()), 0);
	}
}

// A file kind over the system's that records reads and permission requests, and can be told to fail.
class CountingFile : public FileAccessWindows {
	OVCLASS(CountingFile, FileAccessWindows);

public:
	static inline std::vector<std::pair<uint64_t, uint64_t>> reads; // (asked, returned).
	static inline std::vector<uint32_t> permissions;
	static inline Error permission_answer = OK;
	static inline bool reads_fail = false;

	static Ref<FileAccess> create_counting() { return Ref<FileAccess>(memnew(CountingFile)); }

	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override {
		const uint64_t read = reads_fail ? UINT64_MAX : FileAccessWindows::get_buffer(p_dst, p_length);
		reads.emplace_back(p_length, read);
		return read;
	}
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override {
		permissions.push_back(p_permissions);
		return permission_answer;
	}
};

class DirAccessCopyTest : public DirAccessTreeFilesTest {
protected:
	FileAccess::CreateFunc previous = nullptr;

	void SetUp() override {
		DirAccessTreeFilesTest::SetUp();
		CountingFile::reads.clear();
		CountingFile::permissions.clear();
		CountingFile::permission_answer = OK;
		CountingFile::reads_fail = false;
		previous = FileAccess::get_create_func(FileAccess::ACCESS_FILESYSTEM);
		FileAccess::set_create_func(FileAccess::ACCESS_FILESYSTEM, &CountingFile::create_counting);
	}
	void TearDown() override { FileAccess::set_create_func(FileAccess::ACCESS_FILESYSTEM, previous); }

	Error copy(const char *p_from, const char *p_to, int p_chmod_flags = -1) {
		Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
		return da->copy(folder.text_at(p_from), folder.text_at(p_to), p_chmod_flags);
	}
};

TEST_F(DirAccessCopyTest, CopyStreamsThroughOneBoundedBuffer) {
	std::string bytes(100000, '\0');
	for (size_t i = 0; i < bytes.size(); i++) {
		bytes[i] = char(i * 7 + i / 256);
	}
	write("big", bytes);
	EXPECT_EQ(copy("big", "copy"), OK);
	EXPECT_EQ(read_native_file(folder.at("copy")), bytes);
	const std::vector<std::pair<uint64_t, uint64_t>> expected = { { 65536, 65536 }, { 34464, 34464 } };
	EXPECT_EQ(CountingFile::reads, expected);
	EXPECT_TRUE(CountingFile::permissions.empty()); // -1 leaves them alone.

	CountingFile::reads.clear();
	write("empty", "");
	write("stale", "old contents");
	EXPECT_EQ(copy("empty", "stale"), OK);
	EXPECT_EQ(read_native_file(folder.at("stale")), "");
	EXPECT_TRUE(CountingFile::reads.empty());
}

TEST_F(DirAccessCopyTest, CopyRefusesTheSourceAsItsOwnDestination) {
	write("src", "precious");
	make("d");
	write("d/inner", "also precious");
	link("src", "alias");
	struct Case {
		std::string from;
		std::string to;
	};
	const Case cases[] = {
		{ folder.at("src"), folder.at("src") },
		{ folder.at("src"), folder.get() + "//src" },
		{ folder.at("src"), folder.at("d/../src") },
		{ folder.at("src"), folder.at("alias") },
		{ folder.at("alias"), folder.at("src") },
	};
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	for (const Case &test : cases) {
		ErrorCapture errors;
		EXPECT_EQ(da->copy(String(test.from.c_str()), String(test.to.c_str())), ERR_INVALID_PARAMETER) << test.to;
		ASSERT_EQ(errors.count(), 1u) << test.to;
		EXPECT_EQ(errors.last().error, "Condition \"p_from == p_to\" is true. Returning: ERR_INVALID_PARAMETER");
		EXPECT_EQ(errors.last().message, "Source and destination path are equal.");
		EXPECT_EQ(errors.last().function, "copy");
	}
	EXPECT_TRUE(CountingFile::reads.empty());
	EXPECT_EQ(read_native_file(folder.at("src")), "precious");

	// The same string is refused before anything is looked at, even for a missing file.
	ErrorCapture errors;
	EXPECT_EQ(copy("missing", "missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Source and destination path are equal.");
	EXPECT_FALSE(exists_native(folder.at("missing")));
}

TEST_F(DirAccessCopyTest, CopyReportsFilesItCannotOpen) {
	write("src", "data");
	make("a_dir");
	struct Case {
		const char *from;
		const char *to;
		Error result; // What the file kind answered.
		const char *named;
	};
	const Case cases[] = {
		{ "missing", "out", ERR_FILE_NOT_FOUND, "missing" },
		{ "src", "no_dir/out", ERR_FILE_NOT_FOUND, "no_dir/out" },
		{ "src", "a_dir", ERR_FILE_CANT_OPEN, "a_dir" },
	};
	for (const Case &test : cases) {
		ErrorCapture errors;
		EXPECT_EQ(copy(test.from, test.to), test.result) << test.to;
		ASSERT_EQ(errors.count(), 1u) << test.to;
		EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
		EXPECT_EQ(errors.last().message, "Failed to open '" + folder.at(test.named) + "'.");
		EXPECT_EQ(errors.last().function, "copy");
	}
	EXPECT_FALSE(exists_native(folder.at("out")));
	EXPECT_TRUE(is_native_dir(folder.at("a_dir")));
}

TEST_F(DirAccessCopyTest, CopyTreatsTheAllOnesCountAsAFailedRead) {
	write("src", "data");
	CountingFile::reads_fail = true;
	EXPECT_EQ(copy("src", "out", 0644), FAILED);
	EXPECT_EQ(CountingFile::reads.size(), 1u); // No endless loop, no second read.
	EXPECT_TRUE(CountingFile::permissions.empty()); // Not after a failure.
}

TEST_F(DirAccessCopyTest, CopyAppliesPermissionFlags) {
	write("src", "data");
	EXPECT_EQ(copy("src", "out", 0640), OK);
	EXPECT_EQ(CountingFile::permissions, (std::vector<uint32_t>{ 0640 }));

	CountingFile::permission_answer = ERR_UNAVAILABLE; // A platform without permissions.
	EXPECT_EQ(copy("src", "out2", 0600), OK);
	CountingFile::permission_answer = ERR_FILE_NO_PERMISSION;
	EXPECT_EQ(copy("src", "out3", 0600), ERR_FILE_NO_PERMISSION);
	EXPECT_EQ(read_native_file(folder.at("out3")), "data");

	// The system's own kind really changes them.
	FileAccess::set_create_func(FileAccess::ACCESS_FILESYSTEM, previous);
	EXPECT_EQ(copy("src", "real", 0604), OK);
	struct stat info;
	ASSERT_EQ(stat(folder.at("real").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0604u);
}

// Trees.

class DirAccessCopyDirTest : public DirAccessTreeFilesTest {
protected:
	void SetUp() override {
		DirAccessTreeFilesTest::SetUp();
		make("src");
		write("src/a.txt", "a");
		write("src/.hidden", "h");
		make("src/sub");
		write("src/sub/b.txt", "b");
		make("src/sub/empty");
		make("outside");
		write("outside/c.txt", "c");
		link("../outside", "src/dirlink");
		link("a.txt", "src/filelink");
		make("work");
	}
	Ref<DirAccess> worker() {
		Ref<DirAccess> da = open_at("work");
		return da;
	}
};

TEST_F(DirAccessCopyDirTest, CopyDirFollowsLinksWithoutTheFlag) {
	Ref<DirAccess> da = worker();
	ASSERT_TRUE(da.is_valid());
	const String start = da->get_current_dir();
	ErrorCapture errors;
	EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst/x/y")), OK);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(da->get_current_dir(), start);
	EXPECT_EQ(read_native_file(folder.at("dst/x/y/a.txt")), "a");
	EXPECT_EQ(read_native_file(folder.at("dst/x/y/.hidden")), "h");
	EXPECT_EQ(read_native_file(folder.at("dst/x/y/sub/b.txt")), "b");
	EXPECT_TRUE(is_native_dir(folder.at("dst/x/y/sub/empty")));
	EXPECT_FALSE(is_native_link(folder.at("dst/x/y/dirlink")));
	EXPECT_EQ(read_native_file(folder.at("dst/x/y/dirlink/c.txt")), "c");
	EXPECT_FALSE(is_native_link(folder.at("dst/x/y/filelink")));
	EXPECT_EQ(read_native_file(folder.at("dst/x/y/filelink")), "a");
}

TEST_F(DirAccessCopyDirTest, CopyDirRecreatesLinksWithTheFlag) {
	Ref<DirAccess> da = worker();
	ASSERT_TRUE(da.is_valid());
	// A relative source and a destination that exists already, given with its trailing slash.
	make("dst");
	EXPECT_EQ(da->copy_dir("../src", folder.text_at("dst/"), -1, true), OK);
	EXPECT_TRUE(is_native_link(folder.at("dst/dirlink")));
	EXPECT_EQ(native_link_target(folder.at("dst/dirlink")), "../outside");
	EXPECT_EQ(native_link_target(folder.at("dst/filelink")), "a.txt");
	EXPECT_EQ(read_native_file(folder.at("dst/sub/b.txt")), "b");
	EXPECT_EQ(read_native_file(folder.at("outside/c.txt")), "c");
	EXPECT_EQ(utf8_of(da->get_current_dir()), folder.at("work"));

	// A link that cannot be made is reported; the walk goes on.
	ErrorCapture errors;
	EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst"), -1, true), OK);
	EXPECT_TRUE(errors.has_error("Failed to copy symlink \"dirlink\".", "_copy_dir"));
}

TEST_F(DirAccessCopyDirTest, CopyDirFailuresKeepTheCurrentDirectory) {
	Ref<DirAccess> da = worker();
	ASSERT_TRUE(da.is_valid());
	const String start = da->get_current_dir();
	{
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("nothing"), folder.text_at("dst")), ERR_FILE_NOT_FOUND);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error,
				"Condition \"!dir_exists(p_from)\" is true. Returning: ERR_FILE_NOT_FOUND");
		EXPECT_EQ(errors.last().message, "Source directory doesn't exist.");
		EXPECT_EQ(errors.last().function, "copy_dir");
		EXPECT_FALSE(exists_native(folder.at("dst")));
	}
	{
		// A file where the copy of a subdirectory should go.
		make("dst");
		write("dst/sub", "in the way");
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst")), ERR_ALREADY_EXISTS);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
		EXPECT_EQ(errors.last().message, "Cannot create directory '" + folder.at("dst") + "/sub'.");
		EXPECT_EQ(errors.last().function, "_copy_dir");
		EXPECT_EQ(da->get_current_dir(), start);
		EXPECT_EQ(read_native_file(folder.at("dst/a.txt")), "a"); // What was copied stays.
	}
	{
		make("dst2");
		make("dst2/sub");
		write("dst2/sub/empty", "in the way, one level down");
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst2")), ERR_ALREADY_EXISTS);
		ASSERT_EQ(errors.count(), 2u);
		EXPECT_EQ(errors.reports()[0].message, "Cannot create directory '" + folder.at("dst2") + "/sub/empty'.");
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: err");
		EXPECT_EQ(errors.last().message, "Failed to copy recursively.");
		EXPECT_EQ(errors.last().function, "_copy_dir");
		EXPECT_EQ(da->get_current_dir(), start);
		EXPECT_EQ(read_native_file(folder.at("dst2/sub/b.txt")), "b");
	}
}

TEST_F(DirAccessCopyDirTest, CopyDirNeverWalksForever) {
	link("..", "src/sub/up"); // Back to src.
	link(".", "src/self");
	Ref<DirAccess> da = worker();
	ASSERT_TRUE(da.is_valid());
	{
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst")), OK);
		EXPECT_EQ(read_native_file(folder.at("dst/sub/b.txt")), "b");
		EXPECT_FALSE(exists_native(folder.at("dst/sub/up")));
		EXPECT_FALSE(exists_native(folder.at("dst/self")));
		EXPECT_EQ(errors.count(), 2u);
		EXPECT_EQ(errors.last().function, "_copy_dir");
	}
	{
		// Into itself, or into a folder of its own.
		for (const char *inside : { "src", "src/sub/new", "src/./sub/../x" }) {
			ErrorCapture errors;
			EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at(inside)), ERR_INVALID_PARAMETER) << inside;
			EXPECT_EQ(errors.last().function, "copy_dir");
		}
		EXPECT_FALSE(exists_native(folder.at("src/sub/new")));
		EXPECT_FALSE(exists_native(folder.at("src/x")));
	}
	{
		// A link inside the source that leads into the destination is not entered.
		make("dst3");
		link("../dst3", "src/todst");
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("src"), folder.text_at("dst3")), OK);
		EXPECT_FALSE(exists_native(folder.at("dst3/todst")));
		EXPECT_EQ(read_native_file(folder.at("dst3/a.txt")), "a");
	}
	{
		// A link to the folder above the source, whose own subfolder is the source again.
		make("outer");
		make("outer/src4");
		write("outer/src4/f", "f");
		link("..", "outer/src4/up");
		ErrorCapture errors;
		EXPECT_EQ(da->copy_dir(folder.text_at("outer/src4"), folder.text_at("dst4")), OK);
		EXPECT_EQ(read_native_file(folder.at("dst4/f")), "f");
		EXPECT_TRUE(is_native_dir(folder.at("dst4/up")));
		EXPECT_FALSE(exists_native(folder.at("dst4/up/src4")));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().text(), "Skipping directory '" + folder.at("outer/src4/up/src4") +
						"': it leads back into the tree being copied.");
	}
	EXPECT_EQ(utf8_of(da->get_current_dir()), folder.at("work"));
}

// Deep trees are walked where the engine's threads run, on a 1 MiB stack, and refused past the limit.
void run_on_small_stack(void (*p_body)(void *), void *p_data) {
	struct Run {
		void (*body)(void *);
		void *data;
	} run = { p_body, p_data };
	ASSERT_TRUE(run_with_test_stack(
			[](void *p_run) -> void * {
				Run *inner = static_cast<Run *>(p_run);
				inner->body(inner->data);
				return nullptr;
			},
			&run));
}

std::string make_chain(const std::string &p_root, int p_depth) {
	std::string path = p_root;
	mkdir(path.c_str(), 0755);
	for (int i = 0; i < p_depth; i++) {
		path += "/d";
		mkdir(path.c_str(), 0755);
	}
	return path;
}

struct DeepWalk {
	std::string root;
	std::string destination;
	Error removed = OK;
	Error copied = OK;
	String current_after;
};

TEST_F(DirAccessTreeFilesTest, DeepTreesEndAtTheDepthLimit) {
	DeepWalk walk;
	walk.root = folder.at("deep");
	walk.destination = folder.at("copy");
	const std::string bottom = make_chain(walk.root, 1000);
	ASSERT_TRUE(write_native_file(bottom + "/f", "x"));
	run_on_small_stack(
			[](void *p_walk) {
				DeepWalk *deep = static_cast<DeepWalk *>(p_walk);
				Ref<DirAccess> da = DirAccess::open(String(deep->root.c_str()));
				deep->removed = da.is_valid() ? da->remove_contents_recursive() : FAILED;
			},
			&walk);
	EXPECT_EQ(walk.removed, OK);
	EXPECT_TRUE(is_native_dir(walk.root));
	EXPECT_FALSE(exists_native(walk.root + "/d"));

	make_chain(walk.root, 1100);
	ErrorCapture errors;
	run_on_small_stack(
			[](void *p_walk) {
				DeepWalk *deep = static_cast<DeepWalk *>(p_walk);
				Ref<DirAccess> da = DirAccess::open(String(deep->root.c_str()));
				if (da.is_null()) {
					return;
				}
				deep->removed = da->remove_contents_recursive();
				deep->copied = da->copy_dir(String(deep->root.c_str()), String(deep->destination.c_str()));
				deep->current_after = da->get_current_dir();
			},
			&walk);
	EXPECT_EQ(walk.removed, FAILED);
	EXPECT_EQ(walk.copied, FAILED);
	EXPECT_EQ(utf8_of(walk.current_after), walk.root);
	EXPECT_TRUE(exists_native(walk.root + "/d/d/d"));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: FAILED", "remove_contents_recursive"));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: FAILED", "_copy_dir"));
	EXPECT_EQ(errors.reports()[0].message.rfind("Directory tree deeper than 1024 levels at '" + walk.root + "/d/d/", 0), 0u);
}

// Temporary directories.

class DirAccessTempTest : public DirAccessTreeFilesTest {
protected:
	FolderTestOS os;

	void SetUp() override {
		DirAccessTreeFilesTest::SetUp();
		os.temp_dir = folder.text();
		os.local_datetime.year = 2026;
		os.local_datetime.month = MONTH_MARCH;
		os.local_datetime.day = 4;
		os.local_datetime.hour = 5;
		os.local_datetime.minute = 6;
		os.local_datetime.second = 7;
		os.ticks_usec = 890;
	}
};

TEST_F(DirAccessTempTest, CreateTempNamesFromTheClock) {
	Error err = FAILED;
	Ref<DirAccess> plain = DirAccess::create_temp("", true, &err);
	ASSERT_TRUE(plain.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(utf8_of(plain->get_current_dir()), folder.at("20260304050607890"));

	Ref<DirAccess> again = DirAccess::create_temp("", true, &err);
	ASSERT_TRUE(again.is_valid());
	EXPECT_EQ(utf8_of(again->get_current_dir()), folder.at("202603040506078901"));

	Ref<DirAccess> job = DirAccess::create_temp("job", true, &err);
	ASSERT_TRUE(job.is_valid());
	EXPECT_EQ(utf8_of(job->get_current_dir()), folder.at("job-20260304050607890"));

	// A file of the name does not count as taken by the check, but make_dir finds it.
	os.ticks_usec = 5;
	write("job-202603040506075", "");
	Ref<DirAccess> clash = DirAccess::create_temp("job", true, &err);
	ASSERT_TRUE(clash.is_valid());
	EXPECT_EQ(utf8_of(clash->get_current_dir()), folder.at("job-2026030405060751"));
}

TEST_F(DirAccessTempTest, CreateTempRefusesAnInvalidPrefix) {
	for (const char *prefix : { "a/b", "a:b", "x*" }) {
		Error err = OK;
		ErrorCapture errors;
		EXPECT_TRUE(DirAccess::create_temp(prefix, false, &err).is_null()) << prefix;
		EXPECT_EQ(err, ERR_FILE_BAD_PATH);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<DirAccess>()");
		EXPECT_EQ(errors.last().message,
				std::string("Error while creating temporary directory: \"") + prefix + "\" is not a valid prefix.");
		EXPECT_EQ(errors.last().function, "create_temp");
	}
	// The script form records the outcome, success included.
	ErrorCapture errors;
	EXPECT_TRUE(DirAccess::create_temp_bind("a/b").is_null());
	EXPECT_EQ(DirAccess::get_open_error(), ERR_FILE_BAD_PATH);
	EXPECT_TRUE(DirAccess::create_temp_bind("ok", true).is_valid());
	EXPECT_EQ(DirAccess::get_open_error(), OK);
}

TEST_F(DirAccessTempTest, CreateTempReportsATemporaryFolderItCannotUse) {
	os.temp_dir = folder.text_at("missing");
	Error err = OK;
	ErrorCapture errors;
	EXPECT_TRUE(DirAccess::create_temp("", false, &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER); // What opening the folder answered.
	EXPECT_EQ(errors.last().function, "create_temp");

	// A folder that can be entered but where no directory can be made, whoever runs the test.
	os.temp_dir = "/proc";
	errors.clear();
	EXPECT_TRUE(DirAccess::create_temp("", false, &err).is_null());
	EXPECT_EQ(err, ERR_CANT_CREATE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<DirAccess>()");
	EXPECT_EQ(errors.last().message,
			"Error while creating temporary directory: \"/proc\" couldn't create directory \"20260304050607890\".");
	EXPECT_EQ(errors.last().function, "create_temp");
}

TEST_F(DirAccessTempTest, TemporaryDirectoryGoesWithItsLastReferenceUnlessKept) {
	std::string gone;
	{
		Error err = FAILED;
		Ref<DirAccess> temp = DirAccess::create_temp("t", false, &err);
		ASSERT_TRUE(temp.is_valid());
		gone = utf8_of(temp->get_current_dir());
		ASSERT_EQ(temp->make_dir_recursive("a/b"), OK);
		ASSERT_TRUE(write_native_file(gone + "/a/b/f", "x"));
		ASSERT_TRUE(write_native_file(gone + "/.h", "x"));
		ASSERT_EQ(symlink(folder.get().c_str(), (gone + "/up").c_str()), 0);
		Ref<DirAccess> second = temp;
		temp.unref();
		EXPECT_TRUE(is_native_dir(gone));
	}
	EXPECT_FALSE(exists_native(gone));
	EXPECT_TRUE(is_native_dir(folder.get())); // The link out was removed, not followed.

	std::string kept;
	{
		Error err = FAILED;
		Ref<DirAccess> temp = DirAccess::create_temp("k", true, &err);
		ASSERT_TRUE(temp.is_valid());
		kept = utf8_of(temp->get_current_dir());
		ASSERT_TRUE(write_native_file(kept + "/f", "x"));
	}
	EXPECT_EQ(read_native_file(kept + "/f"), "x");
}

// Packs mount at run time while other threads create directory objects: each creation sees one
// whole create function, the old or the new.
class FirstKindDir : public RecordingDir {
	OVCLASS(FirstKindDir, RecordingDir);

public:
	static Ref<DirAccess> create_first() { return Ref<DirAccess>(memnew(FirstKindDir)); }
};

class SecondKindDir : public RecordingDir {
	OVCLASS(SecondKindDir, RecordingDir);

public:
	static Ref<DirAccess> create_second() { return Ref<DirAccess>(memnew(SecondKindDir)); }
};

TEST(DirAccessTreeTest, SwitchingTheResourcesKindWhileCreating) {
	ensure_object_model_ready();
	// Set before the switching starts, so that every object made is of one of the two kinds.
	DirAccess::set_create_func(DirAccess::ACCESS_RESOURCES, &FirstKindDir::create_first);
	std::atomic<bool> stop = false;
	std::thread switcher([&stop]() {
		for (int i = 0; i < 20000; i++) {
			DirAccess::set_create_func(DirAccess::ACCESS_RESOURCES,
					(i % 2) ? &FirstKindDir::create_first : &SecondKindDir::create_second);
		}
		stop = true;
	});
	int made = 0;
	int wrong = 0;
	while (!stop || made == 0) {
		Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_RESOURCES);
		made++;
		if (da.is_null() || (Object::cast_to<FirstKindDir>(da.ptr()) == nullptr &&
									Object::cast_to<SecondKindDir>(da.ptr()) == nullptr)) {
			wrong++;
		}
	}
	switcher.join();
	EXPECT_EQ(wrong, 0);
	DirAccessWindows::initialize();
}

} // namespace
