#include "core/io/file_access_compressed.h"
#include "core/io/file_access_memory.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put_u32(Bytes &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

// The header after the magic: mode, block size, total, then the size table and the block bytes.
Bytes header(Compression::Mode p_mode, uint32_t p_block_size, uint32_t p_total, const std::vector<uint32_t> &p_sizes) {
	Bytes bytes;
	put_u32(bytes, uint32_t(p_mode));
	put_u32(bytes, p_block_size);
	put_u32(bytes, p_total);
	uint32_t data = 0;
	for (uint32_t size : p_sizes) {
		put_u32(bytes, size);
		data += size;
	}
	bytes.resize(bytes.size() + data, 0);
	return bytes;
}

Error open_over(Bytes &r_bytes) {
	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_custom(r_bytes.data(), r_bytes.size());
	Ref<FileAccessCompressed> file;
	file.instantiate();
	return file->open_after_magic(base);
}

TEST(FileAccessCompressedExpansion, BlocksClaimingMoreThanTheirBytesCanHoldAreRefused) {
	ensure_object_model_ready();
	struct Case {
		const char *name;
		Compression::Mode mode;
		uint32_t block_size;
		uint32_t total;
		std::vector<uint32_t> sizes;
	};
	const Case cases[] = {
		{ "zstd, 4 GiB blocks from 8 bytes", Compression::MODE_ZSTD, 0xFFFFFFF0u, 0xFFFFFFF0u, { 8, 0 } },
		{ "deflate, one 1 GiB block from 100 bytes", Compression::MODE_DEFLATE, 0x40000001u, 0x40000000u, { 100 } },
		{ "gzip, 64 MiB from 1000 bytes", Compression::MODE_GZIP, 0x04000000u, 0x04000000u, { 1000, 0 } },
		{ "fastlz, 1 MiB from 16 bytes", Compression::MODE_FASTLZ, 0x00100000u, 0x00100000u, { 16, 0 } },
		{ "fastlz, short last block", Compression::MODE_FASTLZ, 4096, 4096 + 4000, { 2000, 4 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Bytes bytes = header(c.mode, c.block_size, c.total, c.sizes);
		ErrorCapture errors;
		EXPECT_EQ(open_over(bytes), ERR_FILE_CORRUPT);
		ASSERT_FALSE(errors.empty());
		EXPECT_EQ(errors.last().message, "Compressed file '' claims more data than its blocks can hold.");
	}

	// A claim the blocks could hold gets as far as decoding them.
	Bytes plausible = header(Compression::MODE_ZSTD, 4096, 100, { 9 });
	ErrorCapture errors;
	EXPECT_EQ(open_over(plausible), ERR_FILE_CORRUPT);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.message.find("claims more data"), std::string::npos);
	}
}

} // namespace
