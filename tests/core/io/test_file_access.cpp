#include "core/io/file_access.h"

#include "tests/core/config/project_settings_test_support.h"
#include "core/io/dir_access.h"
#include "core/io/resource_uid.h"
#include "core/templates/span.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A kind that opens nothing and remembers what open_internal was handed.
class RecordingFile : public FileAccess {
	OVCLASS(RecordingFile, FileAccess);

public:
	static inline std::vector<std::pair<std::string, int>> opens;
	static inline Error open_result = OK;

	static Ref<FileAccess> create_recording() { return Ref<FileAccess>(memnew(RecordingFile)); }

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	Error open_internal(const String &p_path, int p_mode_flags) override {
		opens.emplace_back(utf8_of(p_path), p_mode_flags);
		return open_result;
	}
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }
	bool is_open() const override { return false; }
	void seek(uint64_t p_position) override {}
	void seek_end(int64_t p_position) override {}
	uint64_t get_position() const override { return 0; }
	uint64_t get_length() const override { return 0; }
	bool eof_reached() const override { return true; }
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override { return 0; }
	Error get_error() const override { return OK; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override {}
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override { return false; }
	void close() override {}
	bool file_exists(const String &p_name) override { return false; }
};

// Puts the create-function table back as the shared environment left it.
class FileAccessSlots {
	FileAccess::CreateFunc saved[FileAccess::ACCESS_MAX];

public:
	FileAccessSlots() {
		for (int i = 0; i < FileAccess::ACCESS_MAX; i++) {
			saved[i] = FileAccess::get_create_func(FileAccess::AccessType(i));
		}
	}
	~FileAccessSlots() {
		for (int i = 0; i < FileAccess::ACCESS_MAX; i++) {
			FileAccess::set_create_func(FileAccess::AccessType(i), saved[i]);
		}
	}
};

class FileAccessTest : public testing::Test {
protected:
	FileAccessSlots slots;

	void SetUp() override {
		ensure_object_model_ready();
		RecordingFile::opens.clear();
		RecordingFile::open_result = OK;
	}
};

String with_nul(const char *p_before, const char *p_after) {
	String text = p_before;
	const char32_t nul = 0;
	text.append_utf32_raw(Span<char32_t>(&nul, 1));
	return text + p_after;
}

TEST_F(FileAccessTest, CreateForPathPicksTheKindByTheExactPrefix) {
	struct Case {
		const char *path;
		FileAccess::AccessType kind;
	};
	const Case cases[] = {
		{ "res://a.png", FileAccess::ACCESS_RESOURCES },
		{ "uid://abc", FileAccess::ACCESS_RESOURCES },
		{ "user://x", FileAccess::ACCESS_USERDATA },
		{ "pipe://p", FileAccess::ACCESS_PIPE },
		{ "USER://x", FileAccess::ACCESS_FILESYSTEM },
		{ "Res://a", FileAccess::ACCESS_FILESYSTEM },
		{ "res:\\\\a", FileAccess::ACCESS_FILESYSTEM },
		{ "/tmp/x", FileAccess::ACCESS_FILESYSTEM },
		{ "", FileAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		const Ref<FileAccess> file = FileAccess::create_for_path(c.path);
		ASSERT_TRUE(file.is_valid()) << c.path;
		EXPECT_EQ(file->get_access_type(), c.kind) << c.path;
		EXPECT_FALSE(file->is_open()) << c.path;
	}
}

TEST_F(FileAccessTest, CreateReportsAKindOutOfRangeAndAnEmptySlot) {
	ErrorCapture errors;
	EXPECT_TRUE(FileAccess::create(FileAccess::AccessType(4)).is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_access = 4 is out of bounds (ACCESS_MAX = 4).");
	EXPECT_EQ(errors.last().function, "create");

	FileAccess::set_create_func(FileAccess::ACCESS_PIPE, nullptr);
	EXPECT_EQ(FileAccess::get_create_func(FileAccess::ACCESS_PIPE), nullptr);
	errors.clear();
	EXPECT_TRUE(FileAccess::create_for_path("pipe://x").is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"create_func[p_access]\" is null.");
	EXPECT_EQ(errors.last().function, "create");

	// Opening through the empty slot fails without a crash.
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("pipe://x", FileAccess::READ, &err).is_null());
	EXPECT_NE(err, OK);
	EXPECT_FALSE(FileAccess::exists("pipe://x"));
}

String resolve_as(FileAccess::AccessType p_kind, const char *p_path) {
	const Ref<FileAccess> file = FileAccess::create(p_kind);
	return file.is_valid() ? file->resolve_path(p_path) : String("<no object>");
}

TEST_F(FileAccessTest, ResolvePathOfResourcePaths) {
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "res://a\\b.png"), String("res://a/b.png"))
			<< "without settings, resource paths stay";

	ProjectSettingsScope settings;
	settings->set_resource_path("D:/game");
	struct Case {
		const char *path;
		const char *resolved;
	};
	const Case cases[] = {
		{ "res://a/b.png", "D:/game/a/b.png" },
		{ "res://a\\b.png", "D:/game/a/b.png" },
		{ "res://a/res://b", "D:/game/a/res://b" }, // Only the leading prefix.
		{ "a/b.png", "a/b.png" },
		{ "user://x", "user://x" },
		{ "uid://a", "" }, // No registry: no id is known.
	};
	for (const Case &c : cases) {
		EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, c.path), String(c.resolved)) << c.path;
	}

	settings->set_resource_path("");
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "res://a/b.png"), String("a/b.png"));
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "res://a/res://b"), String("a/res://b"));
}

TEST_F(FileAccessTest, ResolvePathLooksUpResourceIds) {
	ProjectSettingsScope settings;
	settings->set_resource_path("D:/game");
	ResourceUID registry;
	registry.add_id(25, "res://icons/x.png");
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "uid://0"), String("D:/game/icons/x.png"));
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "uid://z"), String("D:/game/icons/x.png"));
	ErrorCapture capture;
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "uid://b"), String("")) << "unknown id";
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_RESOURCES, "uid://B!"), String("")) << "not an id";
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Unrecognized UID: \"uid://b\".");
	EXPECT_EQ(capture.reports()[1].message, "Invalid UID.");
}

TEST_F(FileAccessTest, ResolvePathOfUserAndOtherPaths) {
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_USERDATA, "user://s.cfg"), String("s.cfg")) << "no OS layer";
	{
		FolderTestOS os;
		os.user_data_dir = "/home/u/data";
		EXPECT_EQ(resolve_as(FileAccess::ACCESS_USERDATA, "user://s.cfg"), String("/home/u/data/s.cfg"));
		EXPECT_EQ(resolve_as(FileAccess::ACCESS_USERDATA, "user://a/user://b"), String("/home/u/data/a/user://b"));
		EXPECT_EQ(resolve_as(FileAccess::ACCESS_USERDATA, "res://x"), String("res://x"));
		os.user_data_dir = "";
		EXPECT_EQ(resolve_as(FileAccess::ACCESS_USERDATA, "user://s.cfg"), String("s.cfg"));
	}
	ProjectSettingsScope settings;
	settings->set_resource_path("/game");
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_FILESYSTEM, "res://x\\y"), String("res://x/y"));
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_FILESYSTEM, "C:\\a\\..\\b"), String("C:/a/../b"));
	EXPECT_EQ(resolve_as(FileAccess::ACCESS_PIPE, "user://x"), String("user://x"));
}

TEST_F(FileAccessTest, OpenHandsTheKindTheUnresolvedPathWithoutTheSkipPackBit) {
	FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &RecordingFile::create_recording);
	Error err = ERR_BUG;
	Ref<FileAccess> file = FileAccess::open("res://a\\b.png", FileAccess::READ | FileAccess::SKIP_PACK, &err);
	EXPECT_TRUE(file.is_valid());
	EXPECT_EQ(err, OK);
	ASSERT_EQ(RecordingFile::opens.size(), 1u);
	EXPECT_EQ(RecordingFile::opens[0].first, "res://a\\b.png");
	EXPECT_EQ(RecordingFile::opens[0].second, FileAccess::READ);
	EXPECT_EQ(file->get_access_type(), FileAccess::ACCESS_RESOURCES);

	// Writing never goes to a pack: the kind gets the mode as asked.
	FileAccess::open("uid://a", FileAccess::READ_WRITE);
	ASSERT_EQ(RecordingFile::opens.size(), 2u);
	EXPECT_EQ(RecordingFile::opens[1].second, FileAccess::READ_WRITE);

	// reopen goes to the same object and keeps its kind.
	EXPECT_EQ(file->reopen("res://c.png", FileAccess::WRITE), OK);
	ASSERT_EQ(RecordingFile::opens.size(), 3u);
	EXPECT_EQ(RecordingFile::opens[2].first, "res://c.png");
	EXPECT_EQ(RecordingFile::opens[2].second, FileAccess::WRITE);
	EXPECT_EQ(file->get_access_type(), FileAccess::ACCESS_RESOURCES);
}

TEST_F(FileAccessTest, AFailedOpenGivesNullAndTheKindsError) {
	FileAccess::set_create_func(FileAccess::ACCESS_USERDATA, &RecordingFile::create_recording);
	RecordingFile::open_result = ERR_FILE_CORRUPT;
	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("user://x", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	EXPECT_TRUE(FileAccess::open("user://x", FileAccess::READ).is_null()) << "the pointer is optional";
	EXPECT_TRUE(errors.empty()) << "open reports nothing itself";
}

TEST_F(FileAccessTest, OpenAndExistsOnTheSystemKind) {
	IoTempFolder folder;
	const String path = folder.text_at("data.bin");
	EXPECT_FALSE(FileAccess::exists(path));
	Error err = OK;
	EXPECT_TRUE(FileAccess::open(path, FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);

	Ref<FileAccess> file = FileAccess::open(path, FileAccess::WRITE, &err);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(file->get_path(), path);
	EXPECT_EQ(file->get_path_absolute(), path);
	EXPECT_TRUE(file->store_string(U"h\u00e9"));
	file.unref();
	EXPECT_TRUE(FileAccess::exists(path));
	EXPECT_EQ(read_native_file(folder.at("data.bin")), "h\xc3\xa9");
	EXPECT_FALSE(FileAccess::exists(folder.text())) << "a folder is not a file";
}

TEST_F(FileAccessTest, ResourceAndUserPathsReachTheirFolders) {
	IoTempFolder folder;
	ASSERT_TRUE(write_native_file(folder.at("r.txt"), "res"));
	ProjectSettingsScope settings;
	settings->set_resource_path(folder.text());
	FolderTestOS os;
	os.user_data_dir = folder.text();
	EXPECT_TRUE(FileAccess::exists("res://r.txt"));
	EXPECT_TRUE(FileAccess::exists("user://r.txt"));
	Ref<FileAccess> file = FileAccess::open("res://r.txt", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_path(), String("res://r.txt"));
	EXPECT_EQ(file->get_path_absolute(), folder.text_at("r.txt"));
	EXPECT_EQ(file->get_length(), 3u);
}

class FileAccessTempTest : public FileAccessTest {
protected:
	IoTempFolder folder;
	FolderTestOS os;

	void SetUp() override {
		FileAccessTest::SetUp();
		os.temp_dir = folder.text();
		os.local_datetime.year = 2024;
		os.local_datetime.month = MONTH_MARCH;
		os.local_datetime.day = 5;
		os.local_datetime.hour = 7;
		os.local_datetime.minute = 8;
		os.local_datetime.second = 9;
		os.utc_datetime = os.local_datetime;
		os.utc_datetime.hour = 20; // Must not be used.
		os.ticks_usec = 123456;
	}

	std::string expected(const char *p_name) const { return folder.at(p_name); }
};

TEST_F(FileAccessTempTest, NameCarriesPrefixDateTicksAndExtension) {
	Error err = ERR_BUG;
	Ref<FileAccess> file = FileAccess::create_temp(FileAccess::WRITE, "log", ".txt", false, &err);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(err, OK);
	const std::string path = expected("log-20240305070809123456.txt");
	EXPECT_EQ(utf8_of(file->get_path_absolute()), path);
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
	EXPECT_TRUE(file->store_8(42));

	// The same instant again: the first name is taken, the counter follows the tick count.
	Ref<FileAccess> second = FileAccess::create_temp(FileAccess::WRITE_READ);
	ASSERT_TRUE(second.is_valid());
	EXPECT_EQ(utf8_of(second->get_path_absolute()), expected("20240305070809123456"));
	Ref<FileAccess> third = FileAccess::create_temp(FileAccess::WRITE_READ);
	ASSERT_TRUE(third.is_valid());
	EXPECT_EQ(utf8_of(third->get_path_absolute()), expected("202403050708091234561"));
}

TEST_F(FileAccessTempTest, DeletedWithTheLastReferenceUnlessKept) {
	Ref<FileAccess> file = FileAccess::create_temp(FileAccess::WRITE, "gone");
	ASSERT_TRUE(file.is_valid());
	const std::string gone = utf8_of(file->get_path_absolute());
	Ref<FileAccess> other = file;
	file.unref();
	EXPECT_EQ(access(gone.c_str(), F_OK), 0) << "another reference holds it";
	other.unref();
	EXPECT_NE(access(gone.c_str(), F_OK), 0);

	Ref<FileAccess> kept = FileAccess::create_temp(FileAccess::WRITE, "kept", "", true);
	ASSERT_TRUE(kept.is_valid());
	const std::string stays = utf8_of(kept->get_path_absolute());
	kept.unref();
	EXPECT_EQ(access(stays.c_str(), F_OK), 0);
}

TEST_F(FileAccessTempTest, PlantedNamesAreSkippedAndNeverFollowed) {
	// Another process took the first candidate with a file and the second with a link to a file of
	// its choosing.
	ASSERT_TRUE(write_native_file(expected("t-20240305070809123456"), "theirs"));
	const std::string target = expected("target");
	ASSERT_EQ(symlink(target.c_str(), expected("t-202403050708091234561").c_str()), 0);

	Ref<FileAccess> file = FileAccess::create_temp(FileAccess::WRITE, "t");
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(utf8_of(file->get_path_absolute()), expected("t-202403050708091234562"));
	EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link was followed";
	EXPECT_EQ(read_native_file(expected("t-20240305070809123456")), "theirs");
}

TEST_F(FileAccessTempTest, BadPrefixOrExtensionIsRefused) {
	struct Case {
		const char *prefix;
		const char *extension;
		const char *message;
	};
	const Case cases[] = {
		{ "a/b", "", "Error while creating temporary file: \"a/b\" is not a valid prefix." },
		{ "ok", "x/y", "Error while creating temporary file: \"x/y\" is not a valid extension." },
		{ "a:b", "", "Error while creating temporary file: \"a:b\" is not a valid prefix." },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		Error err = OK;
		EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE, c.prefix, c.extension, false, &err).is_null());
		EXPECT_EQ(err, ERR_FILE_BAD_PATH) << c.prefix;
		ASSERT_EQ(errors.count(), 1u) << c.prefix;
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<FileAccess>()");
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "create_temp");
	}
	EXPECT_TRUE(std::filesystem::is_empty(folder.get()));
}

TEST_F(FileAccessTempTest, AMissingTemporaryFolderIsReported) {
	os.temp_dir = folder.text_at("missing");
	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE, "x", "", false, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Error while creating temporary file: could not create \"" +
					utf8_of(folder.text_at("missing")) + "/x-20240305070809123456\".");
}

TEST_F(FileAccessTempTest, ScriptFormStoresItsError) {
	EXPECT_TRUE(FileAccess::create_temp_bind(FileAccess::WRITE, "a/b").is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_BAD_PATH);
	EXPECT_TRUE(FileAccess::create_temp_bind(FileAccess::WRITE).is_valid());
	EXPECT_EQ(FileAccess::get_open_error(), OK);
}

TEST_F(FileAccessTest, OpenErrorIsPerThread) {
	IoTempFolder folder;
	ASSERT_TRUE(write_native_file(folder.at("here"), "x"));
	EXPECT_TRUE(FileAccess::open_bind(folder.text_at("missing"), FileAccess::READ).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	Error before = ERR_BUG;
	Error after = ERR_BUG;
	bool opened = false;
	std::thread other([&]() {
		before = FileAccess::get_open_error();
		opened = FileAccess::open_bind(folder.text_at("here"), FileAccess::READ).is_valid();
		after = FileAccess::get_open_error();
	});
	other.join();
	EXPECT_EQ(before, OK);
	EXPECT_TRUE(opened);
	EXPECT_EQ(after, OK);
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);
}

TEST_F(FileAccessTest, EncryptedAndCompressedOpenersRefusePlainFiles) {
	IoTempFolder folder;
	const String path = folder.text_at("plain");
	ErrorCapture errors;
	FileAccess::open_bind(path, FileAccess::WRITE);
	EXPECT_EQ(FileAccess::get_open_error(), OK);
	EXPECT_TRUE(FileAccess::open_encrypted_with_pass(path, FileAccess::READ, "pass").is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(FileAccess::open_compressed(path, FileAccess::READ).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_UNRECOGNIZED) << "a plain file is no compressed file";
}

TEST_F(FileAccessTest, BadPathsFailWithoutReachingTheSystemCutShort) {
	IoTempFolder folder;
	const String cut = with_nul((folder.get() + "/cut").c_str(), "tail");
	ASSERT_NE(cut.find_char(0), -1);
	Error err = OK;
	EXPECT_TRUE(FileAccess::open(cut, FileAccess::WRITE, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_BAD_PATH);
	EXPECT_NE(access(folder.at("cut").c_str(), F_OK), 0);
	EXPECT_FALSE(FileAccess::exists(cut));

	// Backslashes and ".." are plain path text on the file system.
	ASSERT_EQ(mkdir(folder.at("sub").c_str(), 0755), 0);
	ASSERT_TRUE(write_native_file(folder.at("f"), "1"));
	EXPECT_TRUE(FileAccess::exists(folder.text() + "\\sub\\..\\f"));
	// Names that are not UTF-8 come back with replacement characters, never a crash.
	ErrorCapture errors;
	String bad;
	bad.append_utf8("\xff\xfe");
	EXPECT_TRUE(FileAccess::open(folder.text().path_join(bad), FileAccess::WRITE).is_valid());
}

TEST_F(FileAccessTest, NumbersFollowTheFilesByteOrder) {
	IoTempFolder folder;
	Ref<FileAccess> file = FileAccess::open(folder.text_at("n"), FileAccess::WRITE_READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_TRUE(file->store_32(0x01020304));
	file->set_big_endian(true);
	EXPECT_TRUE(file->store_32(0x01020304));
	EXPECT_TRUE(file->store_half(1.0f));
	EXPECT_TRUE(file->store_8(0xAB));
	file->flush();
	EXPECT_EQ(read_native_file(folder.at("n")), std::string("\x04\x03\x02\x01\x01\x02\x03\x04\x3c\x00\xab", 11));

	file->seek(4);
	EXPECT_EQ(file->get_32(), 0x01020304u);
	EXPECT_EQ(file->get_half(), 1.0f);
	EXPECT_EQ(file->get_16(), 0xAB00u) << "one byte left";
	EXPECT_TRUE(file->eof_reached());
	file->set_big_endian(false);
	file->seek(0);
	EXPECT_EQ(file->get_32(), 0x01020304u);
	EXPECT_FALSE(file->eof_reached());
}

} // namespace
