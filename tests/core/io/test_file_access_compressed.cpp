#include "core/io/file_access_compressed.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_native(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_native(const std::string &p_path, const Bytes &p_bytes) {
	std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(p_bytes.data()), std::streamsize(p_bytes.size()));
}

uint32_t u32_at(const Bytes &p_bytes, size_t p_offset) {
	return uint32_t(p_bytes[p_offset]) | (uint32_t(p_bytes[p_offset + 1]) << 8) |
			(uint32_t(p_bytes[p_offset + 2]) << 16) | (uint32_t(p_bytes[p_offset + 3]) << 24);
}

void put_u32(Bytes &r_bytes, size_t p_offset, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes[p_offset + size_t(i)] = uint8_t(p_value >> (8 * i));
	}
}

Bytes pattern(size_t p_size) {
	Bytes data(p_size);
	for (size_t i = 0; i < p_size; i++) {
		data[i] = uint8_t((i * 31 + i / 7) % 253);
	}
	return data;
}

class FileAccessCompressedTest : public testing::Test {
protected:
	IoTempFolder folder;

	void SetUp() override { ensure_object_model_ready(); }

	String write_file(const char *p_name, const Bytes &p_data, FileAccess::CompressionMode p_mode) {
		const String path = folder.text_at(p_name);
		Ref<FileAccess> file = FileAccess::open_compressed(path, FileAccess::WRITE, p_mode);
		EXPECT_TRUE(file.is_valid());
		if (file.is_valid()) {
			EXPECT_TRUE(file->store_buffer(p_data.data(), p_data.size()));
			file->close();
		}
		return path;
	}

	Ref<FileAccess> open_read(const String &p_path, Error *r_error = nullptr) {
		Ref<FileAccess> file = FileAccess::open_compressed(p_path, FileAccess::READ);
		if (r_error) {
			*r_error = FileAccess::get_open_error();
		}
		return file;
	}
};

TEST_F(FileAccessCompressedTest, EmptyFileHasOneEmptyBlock) {
	const String path = write_file("empty", Bytes(), FileAccess::COMPRESSION_ZSTD);
	const Bytes raw = read_native(folder.at("empty"));
	ASSERT_GE(raw.size(), 24u);
	EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "OCPF");
	EXPECT_EQ(u32_at(raw, 4), 2u);
	EXPECT_EQ(u32_at(raw, 8), 4096u);
	EXPECT_EQ(u32_at(raw, 12), 0u);
	EXPECT_EQ(raw.size(), 16u + 4u + u32_at(raw, 16) + 4u);
	EXPECT_EQ(std::string(raw.end() - 4, raw.end()), "OCPF");

	Ref<FileAccess> file = open_read(path);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 0u);
	uint8_t byte;
	EXPECT_EQ(file->get_buffer(&byte, 1), 0u);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_buffer(&byte, 1), 0u);
	EXPECT_TRUE(file->eof_reached());
	Ref<FileAccess> again = open_read(path);
	uint8_t two[2];
	EXPECT_EQ(again->get_buffer(two, 2), 0u);
	EXPECT_TRUE(again->eof_reached());
}

TEST_F(FileAccessCompressedTest, ExactMultipleOfTheBlockSizeEndsWithAnEmptyBlock) {
	const Bytes data = pattern(4096);
	const String path = write_file("full", data, FileAccess::COMPRESSION_DEFLATE);
	const Bytes raw = read_native(folder.at("full"));
	EXPECT_EQ(u32_at(raw, 12), 4096u);
	EXPECT_EQ(raw.size(), 16u + 8u + u32_at(raw, 16) + u32_at(raw, 20) + 4u);
	Ref<FileAccess> file = open_read(path);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 4096u);
	Bytes out(4096);
	EXPECT_EQ(file->get_buffer(out.data(), 4096), 4096u);
	EXPECT_EQ(out, data);
}

TEST_F(FileAccessCompressedTest, RandomAccessAcrossBlocksInEveryWritingMode) {
	const Bytes data = pattern(10000);
	for (FileAccess::CompressionMode mode : { FileAccess::COMPRESSION_FASTLZ, FileAccess::COMPRESSION_DEFLATE,
				 FileAccess::COMPRESSION_ZSTD, FileAccess::COMPRESSION_GZIP }) {
		SCOPED_TRACE(testing::Message() << "mode " << mode);
		const std::string name = "mode" + std::to_string(mode);
		const String path = write_file(name.c_str(), data, mode);
		Ref<FileAccess> file = open_read(path);
		ASSERT_TRUE(file.is_valid());
		EXPECT_EQ(file->get_length(), 10000u);
		for (uint64_t position : { 9000u, 10u, 4090u, 8192u, 0u, 5000u }) {
			file->seek(position);
			EXPECT_EQ(file->get_position(), position);
			Bytes out(200);
			const uint64_t expected = position + 200 > 10000 ? 10000 - position : 200;
			ASSERT_EQ(file->get_buffer(out.data(), 200), expected);
			EXPECT_TRUE(std::equal(out.begin(), out.begin() + int64_t(expected), data.begin() + int64_t(position)));
		}
	}
}

TEST_F(FileAccessCompressedTest, EndOfFileFlags) {
	const String path = write_file("tail", pattern(100), FileAccess::COMPRESSION_ZSTD);
	Ref<FileAccess> file = open_read(path);
	ASSERT_TRUE(file.is_valid());
	uint8_t out[10];
	file->seek(91);
	EXPECT_EQ(file->get_buffer(out, 10), 9u);
	EXPECT_FALSE(file->eof_reached());
	file->seek(92);
	EXPECT_EQ(file->get_buffer(out, 10), 8u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);

	file->seek(100);
	EXPECT_EQ(file->get_buffer(out, 1), 0u);
	EXPECT_TRUE(file->eof_reached());
	file->seek(50);
	EXPECT_FALSE(file->eof_reached());
	EXPECT_EQ(file->get_8(), pattern(100)[50]);
}

TEST_F(FileAccessCompressedTest, OpeningModesAndHeaders) {
	ErrorCapture errors;
	const String path = folder.text_at("modes");
	EXPECT_TRUE(FileAccess::open_compressed(path, FileAccess::READ_WRITE).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_UNAVAILABLE);
	Ref<FileAccess> file = FileAccess::open_compressed(path, FileAccess::WRITE_READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_TRUE(file->store_32(7));
	file->close();
	EXPECT_EQ(open_read(path)->get_32(), 7u);

	write_native(folder.at("other"), { 'R', 'S', 'C', 'C', 2, 0, 0, 0 });
	Error err = OK;
	EXPECT_TRUE(open_read(folder.text_at("other"), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);

	Bytes raw = read_native(folder.at("modes"));
	put_u32(raw, 8, 0);
	write_native(folder.at("zero"), raw);
	errors.clear();
	EXPECT_TRUE(open_read(folder.text_at("zero"), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	EXPECT_EQ(errors.last().error,
			"Can't open compressed file '" + utf8_of(folder.text_at("zero")) + "' with block size 0, it is corrupted.");
}

TEST_F(FileAccessCompressedTest, HeadersTheFileCannotHoldAreRefused) {
	ErrorCapture errors;
	write_file("base", pattern(5000), FileAccess::COMPRESSION_ZSTD);
	const Bytes raw = read_native(folder.at("base"));
	struct Damage {
		const char *name;
		size_t offset;
		uint32_t value;
	};
	for (const Damage &damage : { Damage{ "huge total", 12, 0xFFFFFFFFu }, Damage{ "block size 1", 8, 1 },
				 Damage{ "block past the end", 16, 0x7FFFFFFFu }, Damage{ "unknown mode", 4, 9 } }) {
		SCOPED_TRACE(damage.name);
		Bytes bad = raw;
		put_u32(bad, damage.offset, damage.value);
		write_native(folder.at("bad"), bad);
		Error err = OK;
		EXPECT_TRUE(open_read(folder.text_at("bad"), &err).is_null());
		EXPECT_EQ(err, ERR_FILE_CORRUPT);
	}
}

TEST_F(FileAccessCompressedTest, DamagedBlockIsCorruption) {
	ErrorCapture errors;
	for (FileAccess::CompressionMode mode : { FileAccess::COMPRESSION_FASTLZ, FileAccess::COMPRESSION_ZSTD,
				 FileAccess::COMPRESSION_DEFLATE }) {
		SCOPED_TRACE(testing::Message() << "mode " << mode);
		write_file("damaged", pattern(9000), mode);
		Bytes raw = read_native(folder.at("damaged"));
		// Block 1 starts after the three sizes and block 0.
		const size_t block1 = 16 + 12 + u32_at(raw, 16);
		for (size_t i = block1; i < block1 + u32_at(raw, 20); i++) {
			raw[i] = uint8_t(raw[i] * 7 + 3);
		}
		write_native(folder.at("damaged"), raw);
		Ref<FileAccess> file = open_read(folder.text_at("damaged"));
		ASSERT_TRUE(file.is_valid());
		Bytes out(5000);
		errors.clear();
		EXPECT_EQ(file->get_buffer(out.data(), 5000), uint64_t(-1));
		EXPECT_EQ(errors.last().message, "Compressed file is corrupt.");
	}
}

TEST_F(FileAccessCompressedTest, WritingGrowsTheBufferAndOverwritesAfterASeek) {
	const String path = folder.text_at("grow");
	Ref<FileAccess> file = FileAccess::open_compressed(path, FileAccess::WRITE);
	ASSERT_TRUE(file.is_valid());
	const Bytes data = pattern(300);
	EXPECT_TRUE(file->store_buffer(data.data(), 300));
	EXPECT_EQ(file->get_length(), 300u);
	file->seek(10);
	EXPECT_TRUE(file->store_8(0xEE));
	EXPECT_EQ(file->get_length(), 300u);
	EXPECT_EQ(file->get_position(), 11u);
	file->close();
	Ref<FileAccess> read = open_read(path);
	ASSERT_TRUE(read.is_valid());
	Bytes out(300);
	EXPECT_EQ(read->get_buffer(out.data(), 300), 300u);
	Bytes expected = data;
	expected[10] = 0xEE;
	EXPECT_EQ(out, expected);
}

TEST_F(FileAccessCompressedTest, BrotliCannotWriteAndTheFailedCloseLetsGo) {
	ErrorCapture errors;
	const String path = folder.text_at("brotli");
	Ref<FileAccess> file = FileAccess::open_compressed(path, FileAccess::WRITE, FileAccess::COMPRESSION_BROTLI);
	ASSERT_TRUE(file.is_valid());
	file->store_8(1);
	file->close();
	EXPECT_EQ(errors.last().message, "FileAccessCompressed: Error compressing data.");
	EXPECT_FALSE(file->is_open());
	errors.clear();
	file->close();
	EXPECT_TRUE(errors.empty());
}

} // namespace
