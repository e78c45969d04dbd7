#include "core/io/dir_access_pack.h"
#include "core/io/dir_access_windows.h"
#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_pack.h"
#include "core/io/packed_source_pck.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class PackFilesTest : public PackTest {
protected:
	void mount(const std::vector<PackTestFile> &p_files, const PackTestHeader &p_header = {},
			const char *p_name = "game.pck") {
		ASSERT_EQ(registry->mount_pack(write(p_name, make_pack(p_files, p_header))), OK);
	}

	Ref<FileAccess> open(const char *p_path) {
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		EXPECT_TRUE(file.is_valid()) << p_path;
		return file;
	}
};

TEST_F(PackFilesTest, ReadsStopAtTheEndOfTheEntry) {
	mount({ { "first.bin", "0123456789" }, { "next.bin", "NEXT" } });
	Ref<FileAccess> file = open("res://first.bin");
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 10u);
	uint8_t buffer[4];
	std::vector<uint64_t> counts;
	for (int i = 0; i < 4; i++) {
		counts.push_back(file->get_buffer(buffer, 4));
	}
	EXPECT_EQ(counts, (std::vector<uint64_t>{ 4, 4, 2, 0 }));
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 2), "89");
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
}

TEST_F(PackFilesTest, SeekingToTheEndAndBeyond) {
	mount({ { "first.bin", "0123456789" }, { "next.bin", "NEXT" } });
	Ref<FileAccess> file = open("res://first.bin");
	ASSERT_TRUE(file.is_valid());
	file->seek(10);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_8(), 0);
	file->seek(11);
	EXPECT_TRUE(file->eof_reached());
	uint8_t byte = 0;
	EXPECT_EQ(file->get_buffer(&byte, 1), 0u);
	file->seek_end(-2);
	EXPECT_EQ(file->get_position(), 8u);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_8(), '8');
}

TEST_F(PackFilesTest, ATruncatedPackServesOnlyTheBytesItHas) {
	// The directory promises 100 bytes; the file holds 6.
	PackTestFile file = { "short.bin", "abcdef" };
	file.size_override = 100;
	mount({ file });
	Ref<FileAccess> opened = open("res://short.bin");
	ASSERT_TRUE(opened.is_valid());
	uint8_t buffer[64];
	EXPECT_EQ(opened->get_buffer(buffer, 64), 6u);
	EXPECT_TRUE(opened->eof_reached());
	EXPECT_EQ(opened->get_position(), 6u);
	EXPECT_EQ(opened->get_buffer(buffer, 64), 0u);
}

TEST_F(PackFilesTest, PackFilesAreReadOnlyAndCannotBeReopened) {
	mount({ { "a.txt", "text" } });
	Ref<FileAccess> file = open("res://a.txt");
	ASSERT_TRUE(file.is_valid());
	ErrorCapture errors;
	EXPECT_EQ(file->reopen("res://a.txt", FileAccess::READ), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().text(), "Can't open pack-referenced file.");
	EXPECT_FALSE(file->store_8(1));
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: false");
	EXPECT_EQ(file->resize(0), ERR_UNAVAILABLE);
	EXPECT_EQ(utf8_of(file->get_path()), "res://a.txt");

	file->close();
	errors.clear();
	uint8_t byte;
	EXPECT_EQ(file->get_buffer(&byte, 1), uint64_t(-1));
	EXPECT_EQ(errors.last().text(), "File must be opened before use.");
}

TEST_F(PackFilesTest, OpenRoutesByModeFlags) {
	mount({ { "data.txt", "packed" } });
	write("data.txt", "folder");
	EXPECT_EQ(read_path("res://data.txt"), "packed");

	Error err = FAILED;
	Ref<FileAccess> skipped = FileAccess::open("res://data.txt", FileAccess::READ | FileAccess::SKIP_PACK, &err);
	ASSERT_TRUE(skipped.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(read_all(skipped), "folder");

	for (const int mode : { int(FileAccess::WRITE), int(FileAccess::READ_WRITE) }) {
		Ref<FileAccess> written = FileAccess::open("res://data.txt", mode);
		ASSERT_TRUE(written.is_valid()) << mode;
		EXPECT_TRUE(written->store_string("disk"));
		written->close();
		EXPECT_EQ(read_native_file(folder.at("data.txt")), "disk");
	}
	EXPECT_EQ(read_path("res://data.txt"), "packed");

	EXPECT_TRUE(FileAccess::exists("res://data.txt"));
	EXPECT_FALSE(std::filesystem::exists(folder.at("only.txt")));
	mount({ { "only.txt", "x" } }, {}, "second.pck");
	EXPECT_TRUE(FileAccess::exists("res://only.txt"));
}

TEST_F(PackFilesTest, AnUnreadablePackGivesNoFile) {
	mount({ { "gone.txt", "soon gone" } });
	ASSERT_EQ(unlink(folder.at("game.pck").c_str()), 0);
	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("res://gone.txt", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	EXPECT_EQ(errors.last().text(), "Can't open pack-referenced file \"res://gone.txt\" from pack \"" +
					folder.at("game.pck") + "\" due to error \"File not found\".");
	EXPECT_EQ(errors.last().function, "open_pack_file");
}

TEST_F(PackFilesTest, APackInsideItselfIsRefusedNotRecursed) {
	write("self.pck", make_pack({ { "self.pck", "inner" } }));
	ASSERT_EQ(registry->mount_pack("res://self.pck"), OK);
	ErrorCapture errors;
	EXPECT_EQ(read_path("res://self.pck"), "<null>");
	EXPECT_GE(errors.count(), 1u);
}

TEST_F(PackFilesTest, SparseEntriesReadTheirOwnFileFromTheProjectFolder) {
	PackTestHeader plain;
	plain.flags = 2 | PackedSourcePCK::PACK_FLAG_SPARSE;
	PackTestFile beside = { "a/b.png", "" };
	beside.size_override = 15;
	mount({ beside }, plain);
	ASSERT_EQ(mkdir(folder.at("a").c_str(), 0700), 0);
	write("a/b.png", "beside the pack");
	EXPECT_EQ(read_path("res://a/b.png"), "beside the pack");
	EXPECT_EQ(read_path("res://a/./b.png"), "beside the pack");

	registry->clear_all();
	const std::string salt = "0123456789abcdef0123456789abcdef";
	PackTestHeader salted;
	salted.flags = 2 | PackedSourcePCK::PACK_FLAG_SPARSE | PackedSourcePCK::PACK_FLAG_ENCRYPTED_DIRECTORY;
	salted.salt = salt;
	// An encrypted directory with no entries needs no key.
	ASSERT_EQ(registry->mount_pack(write("salted.pck", make_pack({}, salted))), OK);
	// The salt reaches the entries; register one by hand as the reader would.
	registry->register_file(folder.text_at("salted.pck"), "res://s/t.bin", 0, 12, nullptr,
			nullptr, true, false, true, false, String(salt.c_str()));
	PackedFileEntry entry;
	ASSERT_TRUE(registry->get_entry("res://s/t.bin", entry));
	const String hashed = ("res://s/t.bin" + String(salt.c_str())).sha256_text();
	write(utf8_of(hashed).c_str(), "salted bytes");
	Ref<FileAccessPack> file = memnew(FileAccessPack("res://s/t.bin", entry));
	ASSERT_TRUE(file->is_open());
	EXPECT_EQ(read_all(file), "salted bytes");
}

TEST_F(PackFilesTest, ASparseEntryNeverReadsAnotherPack) {
	PackTestHeader sparse;
	sparse.flags = 2 | PackedSourcePCK::PACK_FLAG_SPARSE;
	mount({ { "x.txt", "" } }, sparse);
	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(FileAccess::open("res://x.txt", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	EXPECT_EQ(errors.last().text(), "Can't open pack-referenced file \"res://x.txt\" from sparse pack \"" +
					utf8_of(folder.text_at("game.pck")) + "\" due to error \"File not found\".");
}

class PackDirectoryTest : public PackFilesTest {
protected:
	Ref<DirAccessPack> dir;

	void SetUp() override {
		PackFilesTest::SetUp();
		mount({ { "a/x.txt", "x" }, { "a/b/y.txt", "y" } });
		dir.instantiate();
	}

	std::vector<std::string> list() {
		std::vector<std::string> names;
		dir->list_dir_begin();
		for (String name = dir->next_entry(); !name.is_empty(); name = dir->next_entry()) {
			names.push_back(utf8_of(name) + (dir->current_is_dir() ? "/" : ""));
		}
		dir->list_dir_end();
		return names;
	}
};

TEST_F(PackDirectoryTest, ListsFoldersFirstAndWalksTheTree) {
	EXPECT_EQ(list(), std::vector<std::string>{ "a/" });
	EXPECT_EQ(dir->change_dir(".."), ERR_INVALID_PARAMETER);
	ASSERT_EQ(dir->change_dir("res://a"), OK);
	EXPECT_EQ(list(), (std::vector<std::string>{ "b/", "x.txt" }));
	ASSERT_EQ(dir->change_dir("b"), OK);
	EXPECT_EQ(utf8_of(dir->get_current_dir()), "res://a/b");
	ASSERT_EQ(dir->change_dir(".."), OK);
	EXPECT_EQ(utf8_of(dir->get_current_dir()), "res://a");
	EXPECT_EQ(dir->change_dir("nowhere"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(dir->change_dir("/a/b/../b\\"), OK);
	EXPECT_EQ(utf8_of(dir->get_current_dir()), "res://a/b");
	ASSERT_EQ(dir->change_dir("res://"), OK);
	EXPECT_EQ(utf8_of(dir->get_current_dir()), "res://");
}

TEST_F(PackDirectoryTest, ExistenceIsAnsweredFromTheTree) {
	EXPECT_TRUE(dir->file_exists("res://a/x.txt"));
	EXPECT_FALSE(dir->file_exists("res://a/y.txt"));
	EXPECT_TRUE(dir->dir_exists("res://a/b"));
	ASSERT_EQ(dir->change_dir("res://a"), OK);
	EXPECT_TRUE(dir->file_exists("x.txt"));
	EXPECT_TRUE(dir->dir_exists("b"));
	EXPECT_FALSE(dir->dir_exists("x.txt"));
}

TEST_F(PackDirectoryTest, ServesResourcePathsOnceInstalled) {
	write("disk_only.txt", "d");
	struct SystemKindsBack {
		~SystemKindsBack() { DirAccessWindows::initialize(); }
	} restore;
	DirAccess::set_create_func(DirAccess::ACCESS_RESOURCES, &DirAccessPack::create);
	Ref<DirAccess> opened = DirAccess::open("res://a");
	ASSERT_TRUE(opened.is_valid());
	EXPECT_EQ(utf8_list(opened->get_files()), std::vector<std::string>{ "x.txt" });
	EXPECT_EQ(utf8_list(opened->get_directories()), std::vector<std::string>{ "b" });
	EXPECT_FALSE(DirAccess::dir_exists_absolute("res://nowhere"));
}

TEST_F(PackDirectoryTest, EveryChangeIsRefused) {
	EXPECT_EQ(dir->make_dir("new"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir->make_dir_recursive("new/deeper"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir->rename("a", "c"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir->remove("a/x.txt"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir->create_link("a", "l"), FAILED);
	EXPECT_EQ(utf8_of(dir->get_filesystem_type()), "PCK");
	EXPECT_EQ(utf8_of(dir->read_link("a")), "a");
}

} // namespace

namespace {

// Encrypted directories and entries, in a key the test chooses.
class EncryptedPackTest : public PackFilesTest {
protected:
	uint8_t saved_key[32] = {};

	void SetUp() override {
		PackFilesTest::SetUp();
		memcpy(saved_key, pack_encryption_key, 32);
		for (int i = 0; i < 32; i++) {
			pack_encryption_key[i] = uint8_t(0xA0 + i);
		}
	}
	void TearDown() override {
		memcpy(pack_encryption_key, saved_key, 32);
		PackFilesTest::TearDown();
	}

	// The bytes in the encrypted-file format without magic, in the pack key.
	std::string encrypt(const std::string &p_plain) {
		const String scratch = folder.text_at("scratch.bin");
		{
			Ref<FileAccessEncrypted> writer;
			writer.instantiate();
			Vector<uint8_t> key;
			key.resize(32);
			memcpy(key.ptrw(), pack_encryption_key, 32);
			EXPECT_EQ(writer->open_and_parse(FileAccess::open(scratch, FileAccess::WRITE), key,
							  FileAccessEncrypted::MODE_WRITE_AES256, false),
					OK);
			writer->store_buffer(reinterpret_cast<const uint8_t *>(p_plain.data()), p_plain.size());
			writer->close();
		}
		return read_native_file(folder.at("scratch.bin"));
	}

	// A format 4 pack whose directory after the count is encrypted; the data follows it.
	std::string encrypted_pack(const std::vector<PackTestFile> &p_files, const std::string &p_data) {
		PackTestHeader header;
		header.flags = 2 | PackedSourcePCK::PACK_FLAG_ENCRYPTED_DIRECTORY;
		const std::string plain = make_pack(p_files, header);
		const size_t entries_start = 104 + 4;
		size_t entries_end = entries_start;
		for (const PackTestFile &file : p_files) {
			entries_end += 4 + (file.path.size() + 3) / 4 * 4 + 8 + 8 + 16 + 4;
		}
		std::string pack = plain.substr(0, entries_start) + encrypt(plain.substr(entries_start, entries_end - entries_start));
		patch_64(pack, 24, pack.size());
		return pack + p_data;
	}
};

TEST_F(EncryptedPackTest, EncryptedDirectoriesAndEntriesReadInThePackKey) {
	const std::string secret = encrypt("secret contents");
	PackTestFile encrypted = { "enc.txt", secret, PackedSourcePCK::PACK_FILE_FLAG_ENCRYPTED };
	encrypted.size_override = 15;
	const std::vector<PackTestFile> files = { { "plain.txt", "open" }, encrypted };
	ASSERT_EQ(registry->mount_pack(write("enc.pck", encrypted_pack(files, "open" + secret))), OK);
	EXPECT_EQ(read_path("res://plain.txt"), "open");
	Ref<FileAccess> file = FileAccess::open("res://enc.txt", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 15u);
	EXPECT_EQ(read_all(file), "secret contents");
}

TEST_F(EncryptedPackTest, AWrongKeyMountsNothing) {
	const std::string pack = encrypted_pack({ { "plain.txt", "open" } }, "open");
	pack_encryption_key[0] ^= 1;
	ErrorCapture errors;
	EXPECT_EQ(registry->mount_pack(write("enc.pck", pack)), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(errors.last().text(), "Can't open encrypted pack directory.");
	EXPECT_FALSE(registry->contains_file("plain.txt"));
}

} // namespace
