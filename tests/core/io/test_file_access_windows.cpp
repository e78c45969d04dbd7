#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/file_access_windows_pipe.h"

#include "tests/core/config/project_settings_test_support.h"
#include "core/templates/span.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SystemFileTest : public testing::Test {
protected:
	IoTempFolder folder;

	void SetUp() override { ensure_object_model_ready(); }

	Ref<FileAccess> open(const char *p_name, int p_mode, Error *r_error = nullptr) {
		return FileAccess::open(folder.text_at(p_name), p_mode, r_error);
	}
	static std::string read_all(const Ref<FileAccess> &p_file) {
		std::string bytes(p_file->get_length(), '\0');
		p_file->seek(0);
		bytes.resize(p_file->get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size()));
		return bytes;
	}
	static bool store(const Ref<FileAccess> &p_file, const std::string &p_bytes) {
		return p_file->store_buffer(reinterpret_cast<const uint8_t *>(p_bytes.data()), p_bytes.size());
	}
};

TEST_F(SystemFileTest, TheFourModes) {
	struct Case {
		int mode;
		Error on_missing;
		const char *after_writing_j; // The file after storing "J" into "hello" at the start.
		bool readable;
	};
	const Case cases[] = {
		{ FileAccess::READ, ERR_FILE_NOT_FOUND, nullptr, true },
		{ FileAccess::WRITE, OK, "J", false },
		{ FileAccess::READ_WRITE, ERR_FILE_NOT_FOUND, "Jello", true },
		{ FileAccess::WRITE_READ, OK, "J", true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.mode);
		unlink(folder.at("m").c_str());
		Error err = ERR_BUG;
		Ref<FileAccess> created = open("m", c.mode, &err);
		EXPECT_EQ(err, c.on_missing);
		EXPECT_EQ(created.is_valid(), c.on_missing == OK);
		created.unref();

		ASSERT_TRUE(write_native_file(folder.at("m"), "hello"));
		Ref<FileAccess> file = open("m", c.mode, &err);
		ASSERT_TRUE(file.is_valid());
		EXPECT_TRUE(file->is_open());
		if (c.readable && c.mode != FileAccess::WRITE_READ) {
			EXPECT_EQ(read_all(file), "hello");
			file->seek(0);
		}
		if (c.after_writing_j != nullptr) {
			EXPECT_TRUE(store(file, "J"));
			if (c.readable) {
				EXPECT_EQ(read_all(file), c.after_writing_j);
			}
		} else {
			EXPECT_FALSE(store(file, "J")) << "read-only";
			EXPECT_EQ(file->get_error(), ERR_FILE_CANT_WRITE);
		}
		file->close();
		EXPECT_FALSE(file->is_open());
		EXPECT_EQ(read_native_file(folder.at("m")), c.after_writing_j ? c.after_writing_j : "hello");
	}
}

TEST_F(SystemFileTest, MissingIsNotFoundAndEveryOtherFailureCannotOpen) {
	ASSERT_TRUE(write_native_file(folder.at("plain"), "x"));
	ASSERT_EQ(mkdir(folder.at("dir").c_str(), 0755), 0);
	struct Case {
		const char *name;
		int mode;
		Error error;
	};
	const Case cases[] = {
		{ "none", FileAccess::READ, ERR_FILE_NOT_FOUND },
		{ "none/deeper", FileAccess::WRITE, ERR_FILE_NOT_FOUND },
		{ "dir", FileAccess::READ, ERR_FILE_CANT_OPEN },
		{ "dir", FileAccess::WRITE, ERR_FILE_CANT_OPEN },
		{ "plain/below", FileAccess::READ, ERR_FILE_CANT_OPEN },
		{ "plain/below", FileAccess::WRITE_READ, ERR_FILE_CANT_OPEN },
	};
	for (const Case &c : cases) {
		Error err = OK;
		EXPECT_TRUE(open(c.name, c.mode, &err).is_null()) << c.name;
		EXPECT_EQ(err, c.error) << c.name << " " << c.mode;
	}
}

TEST_F(SystemFileTest, PositionLengthAndEndOfFile) {
	Ref<FileAccess> file = open("p", FileAccess::WRITE_READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_TRUE(store(file, "0123456789"));
	EXPECT_EQ(file->get_position(), 10u);
	EXPECT_EQ(file->get_length(), 10u);
	file->seek_end(-3);
	EXPECT_EQ(file->get_position(), 7u);
	uint8_t bytes[8] = {};
	EXPECT_EQ(file->get_buffer(bytes, 8), 3u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
	file->seek(2);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_8(), '2');
	EXPECT_EQ(file->resize(4), OK);
	EXPECT_EQ(file->get_length(), 4u);
	file->seek(0);
	EXPECT_EQ(read_all(file), "0123");
}

// Resets the class-wide flag whatever the test does.
struct SaveAndSwap {
	SaveAndSwap() { FileAccess::set_use_save_and_swap(true); }
	~SaveAndSwap() { FileAccess::set_use_save_and_swap(false); }
};

TEST_F(SystemFileTest, SaveAndSwapLeavesTheTargetAloneUntilClose) {
	ASSERT_TRUE(write_native_file(folder.at("t"), "old"));
	SaveAndSwap swap;
	Ref<FileAccess> file = open("t", FileAccess::WRITE);
	ASSERT_TRUE(file.is_valid());
	EXPECT_TRUE(store(file, "new"));
	file->flush();
	EXPECT_EQ(read_native_file(folder.at("t")), "old");
	EXPECT_EQ(read_native_file(folder.at("t.tmp")), "new");
	EXPECT_EQ(file->get_path(), folder.text_at("t"));
	file.unref();
	EXPECT_EQ(read_native_file(folder.at("t")), "new");
	EXPECT_NE(access(folder.at("t.tmp").c_str(), F_OK), 0);

	// Only exactly WRITE swaps.
	file = open("t", FileAccess::WRITE_READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_TRUE(store(file, "direct"));
	file->flush();
	EXPECT_EQ(read_native_file(folder.at("t")), "direct");
}

TEST_F(SystemFileTest, TimesSizeAndPermissions) {
	ASSERT_TRUE(write_native_file(folder.at("f"), "12345"));
	struct stat info;
	ASSERT_EQ(stat(folder.at("f").c_str(), &info), 0);
	Ref<FileAccess> kind = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	const String path = folder.text_at("f");
	EXPECT_EQ(kind->_get_modified_time(path), uint64_t(info.st_mtime));
	EXPECT_EQ(kind->_get_access_time(path), uint64_t(info.st_atime));
	EXPECT_EQ(kind->_get_size(path), 5);
	const String missing = folder.text_at("none");
	EXPECT_EQ(kind->_get_modified_time(missing), 0u);
	EXPECT_EQ(kind->_get_size(missing), -1);

	EXPECT_EQ(kind->_set_unix_permissions(path, 0640), OK);
	EXPECT_EQ(kind->_get_unix_permissions(path), 0640u);
	EXPECT_EQ(kind->_set_unix_permissions(missing, 0640), FAILED);
	EXPECT_EQ(kind->_get_unix_permissions(missing), 0u);

	EXPECT_FALSE(kind->_get_read_only_attribute(path));
	EXPECT_EQ(kind->_set_read_only_attribute(path, true), OK);
	EXPECT_TRUE(kind->_get_read_only_attribute(path));
	EXPECT_EQ(kind->_set_read_only_attribute(path, false), OK);
	EXPECT_FALSE(kind->_get_read_only_attribute(path));

	EXPECT_TRUE(kind->_get_hidden_attribute(folder.text_at(".dot")));
	EXPECT_FALSE(kind->_get_hidden_attribute(path));
	EXPECT_EQ(kind->_set_hidden_attribute(path, true), ERR_UNAVAILABLE);
}

TEST_F(SystemFileTest, ExtendedAttributesLiveInTheUserNamespace) {
	ASSERT_TRUE(write_native_file(folder.at("x"), ""));
	Ref<FileAccess> kind = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	const String path = folder.text_at("x");
	PackedByteArray data;
	data.push_back(1);
	data.push_back(0);
	data.push_back(2);
	const Error err = kind->_set_extended_attribute(path, "orvel.test", data);
	if (err == ERR_UNAVAILABLE) {
		GTEST_SKIP() << "the file system here has no user extended attributes";
	}
	ASSERT_EQ(err, OK);
	const PackedByteArray read = kind->_get_extended_attribute(path, "orvel.test");
	ASSERT_EQ(read.size(), 3);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(read.ptr()), 3), std::string("\x01\x00\x02", 3));
	EXPECT_EQ(utf8_list(kind->_get_extended_attributes_list(path)), (std::vector<std::string>{ "orvel.test" }));
	EXPECT_EQ(kind->_remove_extended_attribute(path, "orvel.test"), OK);
	EXPECT_TRUE(kind->_get_extended_attribute(path, "orvel.test").is_empty());
	EXPECT_TRUE(kind->_get_extended_attributes_list(path).is_empty());
	EXPECT_NE(kind->_remove_extended_attribute(path, "orvel.test"), OK);
}

class PipeTest : public SystemFileTest {
protected:
	FolderTestOS os;

	void SetUp() override {
		SystemFileTest::SetUp();
		os.temp_dir = folder.text();
	}
};

TEST_F(PipeTest, ANamedPipeCarriesBytesBetweenItsEnds) {
	Error err = ERR_BUG;
	Ref<FileAccess> reader = FileAccess::open("pipe://chan", FileAccess::READ, &err);
	ASSERT_TRUE(reader.is_valid());
	EXPECT_EQ(err, OK);
	struct stat info;
	ASSERT_EQ(stat(folder.at("chan").c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));

	Ref<FileAccess> writer = FileAccess::open("pipe://chan", FileAccess::WRITE, &err);
	ASSERT_TRUE(writer.is_valid());
	EXPECT_EQ(writer->get_path(), String("pipe://chan"));
	EXPECT_TRUE(store(writer, "ping"));
	uint8_t bytes[4] = {};
	EXPECT_EQ(reader->get_buffer(bytes, 4), 4u);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), 4), "ping");

	// The writer goes: the reader sees the end.
	writer.unref();
	EXPECT_EQ(reader->get_buffer(bytes, 1), 0u);
	EXPECT_TRUE(reader->eof_reached());

	// The reader goes: writing fails instead of ending the process.
	writer = FileAccess::open("pipe://chan", FileAccess::WRITE);
	ASSERT_TRUE(writer.is_valid());
	reader.unref();
	EXPECT_FALSE(store(writer, "lost"));
	EXPECT_EQ(writer->get_error(), ERR_FILE_CANT_WRITE);
}

TEST_F(PipeTest, OpeningRefusesWhatIsNotAPipeOfItsFolder) {
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("pipe://lonely", FileAccess::WRITE, &err).is_null()) << "nobody reads";
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	ASSERT_TRUE(write_native_file(folder.at("plain"), "x"));
	EXPECT_TRUE(FileAccess::open("pipe://plain", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	for (const char *name : { "pipe://../escape", "pipe://a/b", "pipe://" }) {
		EXPECT_TRUE(FileAccess::open(name, FileAccess::READ_WRITE, &err).is_null()) << name;
		EXPECT_EQ(err, ERR_FILE_BAD_PATH) << name;
	}
	Ref<FileAccess> both = FileAccess::open("pipe://both", FileAccess::READ_WRITE, &err);
	ASSERT_TRUE(both.is_valid());
	EXPECT_EQ(both->get_length(), 0u);
	EXPECT_EQ(both->resize(1), ERR_UNAVAILABLE);
	EXPECT_EQ(both->_get_size("pipe://both"), -1);
}

class SystemDirTest : public SystemFileTest {
protected:
	Ref<DirAccess> dir;

	void SetUp() override {
		SystemFileTest::SetUp();
		dir = DirAccess::open(folder.text());
		ASSERT_TRUE(dir.is_valid());
	}
	std::vector<std::string> raw_listing() {
		std::vector<std::string> names;
		dir->list_dir_begin();
		for (String name = dir->next_entry(); !name.is_empty(); name = dir->next_entry()) {
			names.push_back(utf8_of(name));
		}
		dir->list_dir_end();
		std::sort(names.begin(), names.end());
		return names;
	}
};

TEST_F(SystemDirTest, ListingReportsNavigationalEntriesAndHiddenNames) {
	ASSERT_EQ(dir->make_dir("sub"), OK);
	ASSERT_TRUE(write_native_file(folder.at(".hidden"), ""));
	ASSERT_TRUE(write_native_file(folder.at("file"), ""));
	ASSERT_EQ(symlink("sub", folder.at("link").c_str()), 0);
	EXPECT_EQ(raw_listing(), (std::vector<std::string>{ ".", "..", ".hidden", "file", "link", "sub" }));
	EXPECT_EQ(utf8_list(dir->get_directories()), (std::vector<std::string>{ "link", "sub" })) << "a link counts as its target";
	EXPECT_EQ(utf8_list(dir->get_files()), (std::vector<std::string>{ "file" }));
	dir->set_include_hidden(true);
	dir->set_include_navigational(true);
	EXPECT_EQ(utf8_list(dir->get_files()), (std::vector<std::string>{ ".hidden", "file" }));
	EXPECT_EQ(utf8_list(dir->get_directories()), (std::vector<std::string>{ ".", "..", "link", "sub" }));
}

TEST_F(SystemDirTest, MakeDirChangeDirAndRemove) {
	EXPECT_EQ(dir->make_dir("a"), OK);
	EXPECT_EQ(dir->make_dir("a"), ERR_ALREADY_EXISTS);
	EXPECT_EQ(dir->make_dir("/"), ERR_ALREADY_EXISTS);
	EXPECT_EQ(dir->make_dir("none/b"), ERR_CANT_CREATE);
	EXPECT_TRUE(dir->dir_exists("a"));
	EXPECT_FALSE(dir->file_exists("a"));
	EXPECT_EQ(DirAccess::make_dir_absolute(folder.text_at("abs")), OK);
	EXPECT_TRUE(DirAccess::dir_exists_absolute(folder.text_at("abs")));

	EXPECT_EQ(dir->change_dir("a"), OK);
	EXPECT_EQ(dir->get_current_dir(), folder.text_at("a"));
	EXPECT_EQ(dir->change_dir(".."), OK);
	EXPECT_EQ(dir->get_current_dir(), folder.text());
	EXPECT_EQ(dir->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(dir->get_current_dir(), folder.text());
	EXPECT_EQ(dir->change_dir("a\\..\\a"), OK) << "backslashes are separators";
	EXPECT_EQ(dir->change_dir(".."), OK);

	ASSERT_TRUE(write_native_file(folder.at("a/f"), "x"));
	EXPECT_EQ(dir->remove("a"), FAILED) << "not empty";
	EXPECT_EQ(dir->rename("a/f", "g"), OK);
	EXPECT_TRUE(dir->file_exists("g"));
	EXPECT_EQ(dir->remove("a"), OK);
	EXPECT_EQ(DirAccess::remove_absolute(folder.text_at("g")), OK);
	EXPECT_FALSE(dir->file_exists("g"));
	EXPECT_EQ(dir->remove("g"), FAILED);
}

TEST_F(SystemDirTest, LinksSpaceAndFileSystem) {
	ASSERT_TRUE(write_native_file(folder.at("target"), "t"));
	EXPECT_EQ(dir->create_link("target", "link"), OK);
	EXPECT_TRUE(dir->is_link("link"));
	EXPECT_FALSE(dir->is_link("target"));
	EXPECT_EQ(dir->read_link("link"), String("target"));
	EXPECT_EQ(read_native_file(folder.at("link")), "t");
	EXPECT_TRUE(dir->is_equivalent("link", folder.text() + "//target"));
	EXPECT_FALSE(dir->is_equivalent("link", "."));
	EXPECT_GT(dir->get_space_left(), 0u);
	EXPECT_FALSE(dir->get_filesystem_type().is_empty());
	EXPECT_EQ(dir->drive_count(), 1);
	EXPECT_EQ(dir->drive_name(0), String("/"));
	EXPECT_EQ(dir->get_current_drive(), 0);
}

TEST_F(SystemDirTest, ResourceObjectsStayInsideTheirRoot) {
	ASSERT_EQ(mkdir(folder.at("proj").c_str(), 0755), 0);
	ASSERT_EQ(mkdir(folder.at("proj/art").c_str(), 0755), 0);
	ProjectSettingsScope settings;
	settings->set_resource_path(folder.text_at("proj"));
	Ref<DirAccess> res = DirAccess::create_by_path("res://art");
	ASSERT_TRUE(res.is_valid());
	EXPECT_EQ(res->get_current_dir(), String("res://"));
	EXPECT_EQ(res->change_dir("res://art"), OK);
	EXPECT_EQ(res->get_current_dir(), String("res://art"));
	EXPECT_EQ(res->change_dir("../.."), ERR_INVALID_PARAMETER);
	EXPECT_EQ(res->change_dir("res://.."), ERR_INVALID_PARAMETER);
	EXPECT_EQ(res->get_current_dir(), String("res://art"));
	EXPECT_EQ(DirAccess::resolve_full_path("res://art", DirAccess::ACCESS_RESOURCES), String("res://art"));
	EXPECT_TRUE(res->dir_exists("res://art"));
}

TEST_F(SystemDirTest, RenameAbsoluteMixesVirtualAndNativePaths) {
	ASSERT_EQ(mkdir(folder.at("proj").c_str(), 0755), 0);
	ASSERT_EQ(mkdir(folder.at("user").c_str(), 0755), 0);
	ASSERT_TRUE(write_native_file(folder.at("proj/a"), "a"));
	ProjectSettingsScope settings;
	settings->set_resource_path(folder.text_at("proj"));
	FolderTestOS os;
	os.user_data_dir = folder.text_at("user");
	EXPECT_EQ(DirAccess::rename_absolute("res://a", "user://b"), OK);
	EXPECT_EQ(read_native_file(folder.at("user/b")), "a");
	EXPECT_EQ(DirAccess::rename_absolute("user://b", folder.text_at("c")), OK);
	EXPECT_EQ(read_native_file(folder.at("c")), "a");
	EXPECT_EQ(DirAccess::rename_absolute("res://none", "user://x"), FAILED);
	EXPECT_EQ(DirAccess::copy_absolute(folder.text_at("c"), "user://d"), OK);
	EXPECT_EQ(read_native_file(folder.at("user/d")), "a");
	EXPECT_EQ(DirAccess::copy_absolute("user://d", "res://e"), OK);
	EXPECT_EQ(read_native_file(folder.at("proj/e")), "a");
}

TEST_F(SystemDirTest, BadNamesGiveErrorsOrReplacementCharacters) {
	ASSERT_TRUE(write_native_file(folder.at("\xff\xfe"), ""));
	ErrorCapture errors;
	const PackedStringArray files = dir->get_files();
	ASSERT_EQ(files.size(), 1);
	EXPECT_EQ(files[0], String(U"\ufffd\ufffd"));

	String cut = folder.text() + "/cut";
	const char32_t nul = 0;
	cut.append_utf32_raw(Span<char32_t>(&nul, 1));
	cut += "tail";
	EXPECT_EQ(dir->make_dir(cut), ERR_FILE_BAD_PATH);
	EXPECT_EQ(dir->change_dir(cut), ERR_INVALID_PARAMETER);
	EXPECT_EQ(dir->remove(cut), ERR_FILE_BAD_PATH);
	EXPECT_FALSE(dir->dir_exists(cut));
	EXPECT_NE(access(folder.at("cut").c_str(), F_OK), 0);
}

} // namespace
