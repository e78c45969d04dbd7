// Files whose size puts the block boundaries at their edges (empty, exactly one block, two blocks, a
// short last block) read back byte for byte in every compression mode.

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_memory.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t COMPRESSED_BLOCKS_BLOCK_SIZE = 4096;

Bytes compressed_blocks_pattern(size_t p_size) {
	Bytes data(p_size);
	for (size_t i = 0; i < p_size; i++) {
		data[i] = uint8_t((i * 131 + i / 5) % 251);
	}
	return data;
}

struct CompressedBlocksSize {
	const char *name;
	size_t size;
};

// The sizes whose block boundaries are the edge cases: a lone empty block, a full block followed by an
// empty one, two full blocks and an empty one, a block shorter than FastLZ's 16-byte minimum alone and
// after a full block.
constexpr CompressedBlocksSize COMPRESSED_BLOCKS_SIZES[] = {
	{ "empty", 0 },
	{ "one short block", 5 },
	{ "exactly one block", COMPRESSED_BLOCKS_BLOCK_SIZE },
	{ "exactly two blocks", 2 * COMPRESSED_BLOCKS_BLOCK_SIZE },
	{ "short last block", COMPRESSED_BLOCKS_BLOCK_SIZE + 5 },
	{ "longer last block", COMPRESSED_BLOCKS_BLOCK_SIZE + 700 },
};

// Reads the whole file in one request, then block by block after seeks, and checks the end.
void expect_reads_back(FileAccess &p_file, const Bytes &p_data) {
	ASSERT_EQ(p_file.get_length(), p_data.size());
	Bytes out(p_data.size() + 8, 0xEE);
	EXPECT_EQ(p_file.get_buffer(out.data(), out.size()), p_data.size());
	out.resize(p_data.size());
	EXPECT_EQ(out, p_data);
	EXPECT_TRUE(p_file.eof_reached());

	for (size_t start = 0; start < p_data.size(); start += COMPRESSED_BLOCKS_BLOCK_SIZE / 2) {
		SCOPED_TRACE(testing::Message() << "from " << start);
		p_file.seek(start);
		EXPECT_FALSE(p_file.eof_reached());
		Bytes part(p_data.size() - start);
		ASSERT_EQ(p_file.get_buffer(part.data(), part.size()), part.size());
		EXPECT_TRUE(std::equal(part.begin(), part.end(), p_data.begin() + int64_t(start)));
	}
	p_file.seek(p_data.size());
	uint8_t two[2];
	EXPECT_EQ(p_file.get_buffer(two, 2), 0u);
	EXPECT_TRUE(p_file.eof_reached());
}

TEST(FileAccessCompressedBlocks, BoundarySizesReadBackInEveryWritingMode) {
	ensure_object_model_ready();
	IoTempFolder folder;
	for (FileAccess::CompressionMode mode : { FileAccess::COMPRESSION_FASTLZ, FileAccess::COMPRESSION_DEFLATE,
				 FileAccess::COMPRESSION_ZSTD, FileAccess::COMPRESSION_GZIP }) {
		for (const CompressedBlocksSize &size : COMPRESSED_BLOCKS_SIZES) {
			SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << size.name);
			const Bytes data = compressed_blocks_pattern(size.size);
			const std::string name = "mode" + std::to_string(mode) + "_" + std::to_string(size.size);
			const String path = folder.text_at(name.c_str());
			{
				Ref<FileAccess> writer = FileAccess::open_compressed(path, FileAccess::WRITE, mode);
				ASSERT_TRUE(writer.is_valid());
				EXPECT_TRUE(writer->store_buffer(data.data(), data.size()));
				writer->close();
			}
			ErrorCapture errors;
			Ref<FileAccess> reader = FileAccess::open_compressed(path, FileAccess::READ, mode);
			ASSERT_TRUE(reader.is_valid()) << "open error " << int(FileAccess::get_open_error());
			expect_reads_back(*reader.ptr(), data);
			EXPECT_TRUE(errors.empty()) << errors.last().text();
		}
	}
}

void compressed_blocks_put_u32(Bytes &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

Bytes compressed_blocks_brotli(const uint8_t *p_data, size_t p_size) {
	size_t size = BrotliEncoderMaxCompressedSize(p_size);
	Bytes out(size);
	EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, p_size,
			p_data, &size, out.data()));
	out.resize(size);
	return out;
}

// Brotli is read but never written: the file after its magic is put together here, as a writer with
// a Brotli encoder would lay it out.
Bytes compressed_blocks_brotli_file(const Bytes &p_data) {
	const uint32_t count = uint32_t(p_data.size() / COMPRESSED_BLOCKS_BLOCK_SIZE + 1);
	Bytes file;
	compressed_blocks_put_u32(file, uint32_t(Compression::MODE_BROTLI));
	compressed_blocks_put_u32(file, COMPRESSED_BLOCKS_BLOCK_SIZE);
	compressed_blocks_put_u32(file, uint32_t(p_data.size()));
	std::vector<Bytes> blocks;
	for (uint32_t i = 0; i < count; i++) {
		const size_t start = size_t(i) * COMPRESSED_BLOCKS_BLOCK_SIZE;
		const size_t plain = std::min<size_t>(COMPRESSED_BLOCKS_BLOCK_SIZE, p_data.size() - start);
		blocks.push_back(compressed_blocks_brotli(p_data.data() + start, plain));
		compressed_blocks_put_u32(file, uint32_t(blocks.back().size()));
	}
	for (const Bytes &block : blocks) {
		file.insert(file.end(), block.begin(), block.end());
	}
	return file;
}

TEST(FileAccessCompressedBlocks, BoundarySizesReadBackFromBrotli) {
	ensure_object_model_ready();
	for (const CompressedBlocksSize &size : COMPRESSED_BLOCKS_SIZES) {
		SCOPED_TRACE(size.name);
		const Bytes data = compressed_blocks_pattern(size.size);
		Bytes file = compressed_blocks_brotli_file(data);
		Ref<FileAccessMemory> base;
		base.instantiate();
		ASSERT_EQ(base->open_custom(file.data(), file.size()), OK);
		Ref<FileAccessCompressed> reader;
		reader.instantiate();
		ErrorCapture errors;
		ASSERT_EQ(reader->open_after_magic(base), OK);
		expect_reads_back(*reader.ptr(), data);
		EXPECT_TRUE(errors.empty()) << errors.last().text();
	}
}

// A block that decodes to fewer bytes than its place in the file holds is corruption, reported when the
// read reaches it; FastLZ's padded short blocks decode to more and are cut, as the tests above show.
TEST(FileAccessCompressedBlocks, ABlockDecodingShortIsCorrupt) {
	ensure_object_model_ready();
	const Bytes data = compressed_blocks_pattern(COMPRESSED_BLOCKS_BLOCK_SIZE + 700);
	Bytes file = compressed_blocks_brotli_file(data);
	// Block 1 claims 700 plain bytes; give it the stream of 600 instead.
	const Bytes short_block = compressed_blocks_brotli(data.data() + COMPRESSED_BLOCKS_BLOCK_SIZE, 600);
	const uint32_t first_size = uint32_t(file[12]) | (uint32_t(file[13]) << 8) | (uint32_t(file[14]) << 16) |
			(uint32_t(file[15]) << 24);
	file.resize(12 + 4 * 2 + first_size);
	for (int i = 0; i < 4; i++) {
		file[16 + size_t(i)] = uint8_t(uint32_t(short_block.size()) >> (8 * i));
	}
	file.insert(file.end(), short_block.begin(), short_block.end());

	Ref<FileAccessMemory> base;
	base.instantiate();
	ASSERT_EQ(base->open_custom(file.data(), file.size()), OK);
	Ref<FileAccessCompressed> reader;
	reader.instantiate();
	ASSERT_EQ(reader->open_after_magic(base), OK);
	Bytes out(data.size());
	ErrorCapture errors;
	EXPECT_EQ(reader->get_buffer(out.data(), out.size()), uint64_t(-1));
	EXPECT_TRUE(errors.has_error("Condition \"!loaded\" is true. Returning: -1", "get_buffer"));
	EXPECT_EQ(errors.last().message, "Compressed file is corrupt.");
}

} // namespace
