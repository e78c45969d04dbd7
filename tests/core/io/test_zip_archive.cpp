#include "core/io/file_access.h"
#include "core/io/file_access_zip.h"
#include "core/io/zip_archive.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/core/io/zip_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string long_text() {
	std::string text;
	for (int i = 0; i < 3000; i++) {
		text += std::to_string(i) + ",";
	}
	return text;
}

class ZipArchiveTest : public PackTest {
protected:
	void SetUp() override {
		PackTest::SetUp();
		registry->register_source(ZipArchive::get_singleton());
	}
};

TEST_F(ZipArchiveTest, ArchivesAreTakenByTheirExtension) {
	const std::string zip = make_zip({ { "a.txt", "A" } });
	EXPECT_EQ(registry->mount_pack(write("game.PCZ", zip)), OK);
	EXPECT_EQ(registry->mount_pack(write("data.Zip", zip)), OK);
	EXPECT_EQ(registry->mount_pack(write("data.pck", zip)), ERR_FILE_UNRECOGNIZED);

	ErrorCapture errors;
	EXPECT_EQ(registry->mount_pack(write("data.zip", zip), true, 16), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(errors.last().text(),
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	EXPECT_EQ(errors.last().error, "Condition \"p_offset != 0\" is true. Returning: false");

	EXPECT_EQ(registry->mount_pack(write("broken.zip", "PK but nothing else")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(errors.last().error, "Parameter \"zfile\" is null.");
}

TEST_F(ZipArchiveTest, MembersAreFilesUnderTheProjectRoot) {
	ASSERT_EQ(registry->mount_pack(write("assets.zip", make_zip({ { "textures/a.png", "png bytes" },
											 { "readme.txt", "hello", true } }))),
			OK);
	EXPECT_EQ(read_path("res://textures/a.png"), "png bytes");
	EXPECT_EQ(read_path("res://textures/./a.png"), "png bytes");
	EXPECT_EQ(read_path("res://readme.txt"), "hello");
	EXPECT_TRUE(FileAccess::exists("res://textures/a.png"));
	EXPECT_EQ(FileAccess::get_size("res://textures/a.png"), 0);
}

TEST_F(ZipArchiveTest, ReadingToTheEndOfAMember) {
	ASSERT_EQ(registry->mount_pack(write("a.zip", make_zip({ { "f.bin", "0123456789", true } }))), OK);
	Ref<FileAccess> file = FileAccess::open("res://f.bin", FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 10u);
	uint8_t buffer[8];
	EXPECT_EQ(file->get_buffer(buffer, 8), 8u);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_buffer(buffer, 8), 2u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(file->get_buffer(buffer, 8), 0u);
}

TEST_F(ZipArchiveTest, SeekingBackwardsInADeflatedMember) {
	const std::string text = long_text();
	for (const bool deflate : { true, false }) {
		SCOPED_TRACE(deflate);
		registry->clear_all();
		ASSERT_EQ(registry->mount_pack(write(deflate ? "d.zip" : "s.zip", make_zip({ { "t.txt", text, deflate } }))), OK);
		Ref<FileAccess> file = FileAccess::open("res://t.txt", FileAccess::READ);
		ASSERT_TRUE(file.is_valid());
		file->seek(5000);
		EXPECT_EQ(file->get_position(), 5000u);
		EXPECT_EQ(file->get_8(), uint8_t(text[5000]));
		file->seek(10);
		EXPECT_EQ(file->get_position(), 10u);
		const PackedByteArray bytes = file->get_buffer(6);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.ptr()), 6), text.substr(10, 6));
		file->seek_end(-3);
		const PackedByteArray tail = file->get_buffer(10);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(tail.ptr()), size_t(tail.size())), text.substr(text.size() - 3));
	}
}

TEST_F(ZipArchiveTest, MembersAreReadOnly) {
	ASSERT_EQ(registry->mount_pack(write("a.zip", make_zip({ { "f.bin", "data" } }))), OK);
	Ref<FileAccessZip> file = memnew(FileAccessZip("res://f.bin"));
	ASSERT_TRUE(file->is_open());
	ErrorCapture errors;
	EXPECT_EQ(file->reopen("res://f.bin", FileAccess::WRITE), FAILED);
	EXPECT_EQ(errors.last().error, "Condition \"p_mode_flags & FileAccess::WRITE\" is true. Returning: FAILED");
	EXPECT_FALSE(file->is_open());
	EXPECT_EQ(file->get_error(), ERR_UNCONFIGURED);
	EXPECT_FALSE(file->store_buffer(reinterpret_cast<const uint8_t *>("x"), 1));
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: false");

	errors.clear();
	Ref<FileAccessZip> missing = memnew(FileAccessZip("res://nope.bin"));
	EXPECT_FALSE(missing->is_open());
	EXPECT_TRUE(errors.has_error("Condition \"!file_exists(p_file)\" is true. Returning: nullptr"));
	Error err = OK;
	registry->register_file("a.zip", "res://ghost.bin", 1, 0, nullptr, ZipArchive::get_singleton(), true);
	EXPECT_TRUE(FileAccess::open("res://ghost.bin", FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
}

TEST_F(ZipArchiveTest, ReplaceFilesDecidesWhichArchiveIsRead) {
	const String first = write("first.zip", make_zip({ { "same.txt", "first" } }));
	const String second = write("second.zip", make_zip({ { "same.txt", "second" } }));
	ASSERT_EQ(registry->mount_pack(first), OK);
	ASSERT_EQ(registry->mount_pack(second, false), OK);
	EXPECT_EQ(read_path("res://same.txt"), "first");
	ASSERT_EQ(registry->mount_pack(second, true), OK);
	EXPECT_EQ(read_path("res://same.txt"), "second");
}

TEST_F(ZipArchiveTest, MembersOutsideTheProjectAreRefused) {
	ErrorCapture errors;
	const String zip = write("evil.zip", make_zip({ { "fine.txt", "ok" }, { "../../escape.txt", "x" } }));
	EXPECT_EQ(registry->mount_pack(zip), ERR_FILE_UNRECOGNIZED);
	EXPECT_FALSE(registry->contains_file("res://fine.txt"));
	EXPECT_EQ(errors.count(), 1u);
}

} // namespace
