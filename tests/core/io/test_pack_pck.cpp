#include "core/io/file_access.h"
#include "core/io/packed_source_directory.h"
#include "core/io/packed_source_pck.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// A platform whose executable has its "pck" section where the test says.
class SectionTestOS : public FolderTestOS {
public:
	uint64_t section = 0;
	uint64_t get_embedded_pack_offset() const override { return section; }
};

class PackReaderTest : public PackTest {
protected:
	bool mount(const String &p_path, uint64_t p_offset = 0, bool p_replace = true) {
		return registry->mount_pack(p_path, p_replace, p_offset) == OK;
	}
};

const std::vector<PackTestFile> TWO_FILES = { { "a/b.png", "PNGDATA" }, { "c.txt", "hello" } };

TEST_F(PackReaderTest, AStandAlonePackMountsAndServesItsFiles) {
	const String pack = write("game.pck", make_pack(TWO_FILES));
	ASSERT_TRUE(mount(pack));
	EXPECT_EQ(read_path("res://a/b.png"), "PNGDATA");
	EXPECT_EQ(read_path("res://c.txt"), "hello");
	EXPECT_EQ(read_path("res://missing.txt"), "<null>");
}

TEST_F(PackReaderTest, AnAppendedPackMountsFromTheEndOfItsHost) {
	const String host = write("game.bin", append_pack(std::string(777, 'x'), make_pack(TWO_FILES)));
	ASSERT_TRUE(mount(host));
	EXPECT_EQ(read_path("res://c.txt"), "hello");
}

TEST_F(PackReaderTest, AnEmbeddedPackIsFoundWithinEightBytesOfItsSection) {
	SectionTestOS os;
	os.section = 64;
	const std::string pack = make_pack(TWO_FILES);
	const String near = write("near.exe", std::string(64 + 3, 'z') + pack);
	const String far = write("far.exe", std::string(64 + 8, 'z') + pack);
	EXPECT_TRUE(mount(near));
	EXPECT_EQ(read_path("res://c.txt"), "hello");
	registry->clear_all();
	EXPECT_FALSE(mount(far));
	EXPECT_FALSE(registry->contains_file("c.txt"));
}

TEST_F(PackReaderTest, FormatTwoDataBaseIsAbsoluteUnlessRelative) {
	for (const uint32_t flags : { 0u, 2u }) {
		SCOPED_TRACE(flags);
		registry->clear_all();
		PackTestHeader header;
		header.version = 2;
		header.flags = flags;
		header.placed_at = 1000;
		const String exe = write("old.exe", std::string(1000, 'p') + make_pack(TWO_FILES, header));
		ASSERT_TRUE(mount(exe, 1000));
		EXPECT_EQ(read_path("res://a/b.png"), "PNGDATA");
	}
}

TEST_F(PackReaderTest, VersionsOutsideTheReadRangeAreRefused) {
	const struct {
		uint32_t version, major, minor, patch;
		bool mounts;
		const char *message;
	} cases[] = {
		{ 5, 4, 7, 2, false, "Pack version unsupported: 5." },
		{ 1, 4, 7, 2, false, "Pack version unsupported: 1." },
		{ 4, 4, 8, 0, false, "Pack created with a newer version of the engine: 4.8.0." },
		{ 4, 5, 0, 0, false, "Pack created with a newer version of the engine: 5.0.0." },
		{ 4, 4, 7, 9, true, nullptr },
		{ 3, 3, 9, 0, true, nullptr },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.version * 1000 + c.major * 100 + c.minor * 10 + c.patch);
		PackTestHeader header;
		header.version = c.version;
		header.ver_major = c.major;
		header.ver_minor = c.minor;
		header.ver_patch = c.patch;
		const String pack = write("v.pck", make_pack(TWO_FILES, header));
		ErrorCapture errors;
		EXPECT_EQ(mount(pack), c.mounts);
		if (c.message != nullptr) {
			ASSERT_EQ(errors.count(), 1);
			EXPECT_EQ(errors.last().text(), c.message);
		} else {
			EXPECT_EQ(errors.count(), 0);
		}
	}
}

TEST_F(PackReaderTest, EmptyPaddedAndRemovalEntries) {
	EXPECT_TRUE(mount(write("empty.pck", make_pack({}))));
	EXPECT_TRUE(registry->collect_file_paths().is_empty());

	// The writer pads paths with NULs; decoding stops at the first.
	const std::vector<PackTestFile> padded = { { std::string("a/b.png\0\0", 9), "X" } };
	ASSERT_TRUE(mount(write("padded.pck", make_pack(padded))));
	EXPECT_TRUE(registry->contains_file("res://a/b.png"));

	const std::vector<PackTestFile> removal = { { "a/b.png", "", PackedSourcePCK::PACK_FILE_FLAG_REMOVAL },
		{ "a/c.png", "", PackedSourcePCK::PACK_FILE_FLAG_REMOVAL } };
	ASSERT_TRUE(mount(write("removal.pck", make_pack(removal))));
	EXPECT_FALSE(registry->contains_file("res://a/b.png"));
	EXPECT_TRUE(registry->contains_directory("res://a"));

	const std::vector<PackTestFile> again = { { "a/b.png", "", PackedSourcePCK::PACK_FILE_FLAG_REMOVAL },
		{ "a/b.png", "Y" } };
	ASSERT_TRUE(mount(write("again.pck", make_pack(again))));
	EXPECT_EQ(read_path("res://a/b.png"), "Y");
}

TEST_F(PackReaderTest, FilesWithoutAPackAreLeftToOtherSources) {
	ErrorCapture errors;
	EXPECT_FALSE(mount(write("plain.txt", "just some text that is no pack")));
	EXPECT_FALSE(mount(folder.text_at("missing.pck")));
	EXPECT_EQ(errors.count(), 0);

	EXPECT_FALSE(mount(write("offset.pck", make_pack(TWO_FILES)), 5));
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().text(), "Loading self-contained executable with offset not supported.");
}

TEST_F(PackReaderTest, ADamagedDirectoryRegistersNothing) {
	const std::string pack = make_pack(TWO_FILES);
	const struct {
		const char *name;
		std::string bytes;
	} cases[] = {
		// Cut inside the second entry.
		{ "cut", pack.substr(0, 104 + 4 + 4 + 8 + 40 + 20) },
		// A count far beyond what the bytes can hold.
		{ "count", [&] {
			 PackTestHeader header;
			 header.count_override = 0x7FFFFFFF;
			 return make_pack(TWO_FILES, header);
		 }() },
		// A path length beyond the file.
		{ "length", [&] {
			 std::string bytes = pack;
			 bytes[108] = char(0xF0);
			 bytes[111] = char(0x7F);
			 return bytes;
		 }() },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ErrorCapture errors;
		EXPECT_FALSE(mount(write("bad.pck", c.bytes)));
		EXPECT_GE(errors.count(), 1);
		EXPECT_TRUE(registry->collect_file_paths().is_empty());
	}
}

TEST_F(PackReaderTest, EntriesOutsideTheProjectAreRefused) {
	for (const char *path : { "../outside.txt", "a/../../outside.txt", "/etc/passwd", "user://save.dat" }) {
		SCOPED_TRACE(path);
		ErrorCapture errors;
		const std::vector<PackTestFile> files = { { "fine.txt", "ok" }, { path, "evil" } };
		EXPECT_FALSE(mount(write("escape.pck", make_pack(files))));
		EXPECT_EQ(errors.count(), 1);
		EXPECT_FALSE(registry->contains_file("fine.txt"));
	}
}

TEST_F(PackReaderTest, TheFolderSourceTakesOnlyTheProjectRoot) {
	registry->register_source(memnew(PackedSourceDirectory));
	write(".hidden", "h");
	ASSERT_EQ(mkdir(folder.at(".secret").c_str(), 0700), 0);
	write(".secret/inner.txt", "in");
	ErrorCapture errors;
	EXPECT_EQ(registry->mount_pack("res://", false, 3), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(errors.last().text(),
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
	EXPECT_EQ(registry->mount_pack("res://sub", false, 0), ERR_FILE_UNRECOGNIZED);
	ASSERT_EQ(registry->mount_pack("res://", false, 0), OK);
	EXPECT_TRUE(registry->contains_file("res://.hidden"));
	EXPECT_EQ(read_path("res://.secret/inner.txt"), "in");
	EXPECT_EQ(FileAccess::get_size("res://.hidden"), -1);
}

} // namespace
