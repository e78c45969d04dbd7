#include "core/io/compression.h"

#include "tests/support/error_capture.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr Compression::Mode WRITABLE_MODES[] = { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE,
	Compression::MODE_ZSTD, Compression::MODE_GZIP };

Bytes sample(size_t p_size) {
	Bytes data(p_size);
	uint32_t state = 99;
	for (size_t i = 0; i < p_size; i++) {
		state = state * 1103515245u + 12345u;
		// Mostly small values, so every codec finds something to squeeze.
		data[i] = uint8_t((state >> 16) % 16 + (i % 64 == 0 ? 200 : 0));
	}
	return data;
}

Bytes compress(const Bytes &p_data, Compression::Mode p_mode) {
	const int64_t bound = Compression::get_max_compressed_buffer_size(int64_t(p_data.size()), p_mode);
	EXPECT_GT(bound, 0);
	Bytes out(static_cast<size_t>(bound));
	const int64_t written = Compression::compress(out.data(), p_data.data(), int64_t(p_data.size()), p_mode);
	EXPECT_GE(written, 0);
	EXPECT_LE(written, bound);
	out.resize(size_t(written < 0 ? 0 : written));
	return out;
}

Bytes brotli_encode(const Bytes &p_data) {
	size_t size = BrotliEncoderMaxCompressedSize(p_data.size());
	Bytes out(size);
	EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
			p_data.size(), p_data.data(), &size, out.data()));
	out.resize(size);
	return out;
}

class CompressionTest : public testing::Test {
protected:
	void TearDown() override {
		Compression::zstd_long_distance_matching = false;
		Compression::zstd_level = 3;
		Compression::zstd_window_log_size = 27;
		Compression::zlib_level = -1;
		Compression::gzip_level = -1;
	}
};

TEST_F(CompressionTest, SettingsStartAtTheirDefaults) {
	EXPECT_FALSE(Compression::zstd_long_distance_matching);
	EXPECT_EQ(Compression::zstd_level, 3);
	EXPECT_EQ(Compression::zstd_window_log_size, 27);
	EXPECT_EQ(Compression::zlib_level, -1);
	EXPECT_EQ(Compression::gzip_level, -1);
}

TEST_F(CompressionTest, RoundTripsInEveryWritableMode) {
	for (Compression::Mode mode : WRITABLE_MODES) {
		for (size_t size : { size_t(1), size_t(15), size_t(16), size_t(1000), size_t(200000) }) {
			SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << size << " bytes");
			const Bytes data = sample(size);
			const Bytes packed = compress(data, mode);
			Bytes out(size);
			EXPECT_EQ(Compression::decompress(out.data(), int64_t(size), packed.data(), int64_t(packed.size()), mode),
					int64_t(size));
			EXPECT_EQ(out, data);
		}
	}
}

TEST_F(CompressionTest, LevelSettingsReachTheLibraries) {
	Bytes data;
	for (int i = 0; i < 20000; i++) {
		const std::string word = std::to_string(i * 7919 % 1000) + (i % 3 ? " apples, " : " pears; ");
		data.insert(data.end(), word.begin(), word.end());
	}
	Compression::zlib_level = 1;
	const Bytes fast = compress(data, Compression::MODE_DEFLATE);
	Compression::zlib_level = 9;
	const Bytes best = compress(data, Compression::MODE_DEFLATE);
	EXPECT_LT(best.size(), fast.size());
	Compression::zstd_level = 1;
	const Bytes zstd_fast = compress(data, Compression::MODE_ZSTD);
	Compression::zstd_level = 19;
	const Bytes zstd_best = compress(data, Compression::MODE_ZSTD);
	EXPECT_LT(zstd_best.size(), zstd_fast.size());
}

TEST_F(CompressionTest, FastLZBoundAndShortInputs) {
	for (int64_t size = 0; size <= 63; size++) {
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(size, Compression::MODE_FASTLZ), 66) << size;
	}
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(64, Compression::MODE_FASTLZ), 67);
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(100, Compression::MODE_FASTLZ), 106);

	const Bytes ten = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
	const Bytes packed = compress(ten, Compression::MODE_FASTLZ);
	Bytes out(10);
	EXPECT_EQ(Compression::decompress(out.data(), 10, packed.data(), int64_t(packed.size()), Compression::MODE_FASTLZ), 10);
	EXPECT_EQ(out, ten);
	// The padding to 16 bytes comes back when there is room for it.
	Bytes wide(16);
	EXPECT_EQ(Compression::decompress(wide.data(), 16, packed.data(), int64_t(packed.size()), Compression::MODE_FASTLZ), 16);
	EXPECT_EQ(wide[10], 0);
}

TEST_F(CompressionTest, FastLZShortMaximumPassesTheCodecFailureOn) {
	const Bytes garbage = { 0xFF, 0x01 };
	Bytes out(8, 0xAA);
	EXPECT_EQ(Compression::decompress(out.data(), 8, garbage.data(), 2, Compression::MODE_FASTLZ), 0);
	EXPECT_EQ(out, Bytes(8, 0xAA));
}

TEST_F(CompressionTest, BrotliIsDecodeOnly) {
	ErrorCapture errors;
	uint8_t buffer[64];
	const uint8_t source[4] = {};
	EXPECT_EQ(Compression::compress(buffer, source, 4, Compression::MODE_BROTLI), -1);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: -1");
	EXPECT_EQ(errors.last().message, "Only brotli decompression is supported.");
	errors.clear();
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(4, Compression::MODE_BROTLI), -1);
	EXPECT_EQ(errors.last().message, "Only brotli decompression is supported.");

	const Bytes data = sample(50000);
	const Bytes packed = brotli_encode(data);
	Bytes out(data.size());
	EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()),
					  Compression::MODE_BROTLI),
			int64_t(data.size()));
	EXPECT_EQ(out, data);
	Vector<uint8_t> dynamic;
	EXPECT_EQ(Compression::decompress_dynamic(&dynamic, -1, packed.data(), int64_t(packed.size()), Compression::MODE_BROTLI), 0);
	ASSERT_EQ(dynamic.size(), int64_t(data.size()));
	EXPECT_EQ(Bytes(dynamic.ptr(), dynamic.ptr() + dynamic.size()), data);
}

TEST_F(CompressionTest, UnknownModeFails) {
	ErrorCapture errors;
	uint8_t buffer[64] = {};
	const Compression::Mode bad = Compression::Mode(5);
	EXPECT_EQ(Compression::compress(buffer, buffer, 4, bad), -1);
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(4, bad), -1);
	EXPECT_EQ(Compression::decompress(buffer, 64, buffer, 4, bad), -1);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: -1");
}

TEST_F(CompressionTest, ZstdContextIsRemadeWhenItsSettingsChange) {
	const Bytes data = sample(5000);
	const Bytes packed = compress(data, Compression::MODE_ZSTD);
	Bytes out(data.size());
	auto decompress_counting = [&]() {
		const uint64_t before = Compression::get_zstd_context_creations();
		EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()),
						  Compression::MODE_ZSTD),
				int64_t(data.size()));
		EXPECT_EQ(out, data);
		return Compression::get_zstd_context_creations() - before;
	};
	decompress_counting();
	EXPECT_EQ(decompress_counting(), 0u);
	Compression::zstd_long_distance_matching = true;
	EXPECT_EQ(decompress_counting(), 1u);
	EXPECT_EQ(decompress_counting(), 0u);
	Compression::zstd_window_log_size = 28;
	EXPECT_EQ(decompress_counting(), 1u);
	Compression::zstd_long_distance_matching = false;
	Compression::zstd_window_log_size = 27;
	EXPECT_EQ(decompress_counting(), 1u);
}

TEST_F(CompressionTest, ZstdLongDistanceSettingsRoundTrip) {
	Compression::zstd_long_distance_matching = true;
	Compression::zstd_window_log_size = 20;
	const Bytes data = sample(300000);
	const Bytes packed = compress(data, Compression::MODE_ZSTD);
	Bytes out(data.size());
	EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()),
					  Compression::MODE_ZSTD),
			int64_t(data.size()));
	EXPECT_EQ(out, data);
}

TEST_F(CompressionTest, DynamicDecompressionKeepsToItsMaximum) {
	const Bytes data = sample(20000);
	for (Compression::Mode mode : { Compression::MODE_DEFLATE, Compression::MODE_GZIP }) {
		const Bytes packed = compress(data, mode);
		Vector<uint8_t> out;
		EXPECT_EQ(Compression::decompress_dynamic(&out, 100, packed.data(), int64_t(packed.size()), mode), -5);
		EXPECT_EQ(out.size(), 0);
		EXPECT_EQ(Compression::decompress_dynamic(&out, -1, packed.data(), int64_t(packed.size()), mode), 0);
		ASSERT_EQ(out.size(), 20000);
		EXPECT_EQ(Bytes(out.ptr(), out.ptr() + out.size()), data);
	}
	const Bytes brotli = brotli_encode(data);
	Vector<uint8_t> out;
	EXPECT_EQ(Compression::decompress_dynamic(&out, 100, brotli.data(), int64_t(brotli.size()), Compression::MODE_BROTLI), -5);
	EXPECT_EQ(out.size(), 0);
}

TEST_F(CompressionTest, DynamicDecompressionRefusesOtherModesAndEmptyInput) {
	ErrorCapture errors;
	const Bytes packed = compress(sample(100), Compression::MODE_ZSTD);
	for (Compression::Mode mode : { Compression::MODE_FASTLZ, Compression::MODE_ZSTD }) {
		Vector<uint8_t> out;
		errors.clear();
		EXPECT_EQ(Compression::decompress_dynamic(&out, -1, packed.data(), int64_t(packed.size()), mode), -1);
		EXPECT_EQ(errors.last().message,
				"Dynamic decompression is only supported with gzip, DEFLATE, and Brotli compression methods.");
	}
	Vector<uint8_t> out;
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, packed.data(), 0, Compression::MODE_GZIP), -3);
	EXPECT_EQ(errors.last().error, "Condition \"p_src_size <= 0\" is true. Returning: -3");
}

TEST_F(CompressionTest, DynamicDecompressionOfTruncatedAndTrailingStreams) {
	ErrorCapture errors;
	const Bytes data = sample(30000);
	Bytes deflate = compress(data, Compression::MODE_DEFLATE);
	deflate.resize(deflate.size() / 2);
	Bytes brotli = brotli_encode(data);
	brotli.resize(brotli.size() / 2);
	Vector<uint8_t> out;
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, deflate.data(), int64_t(deflate.size()), Compression::MODE_DEFLATE), -5);
	EXPECT_EQ(out.size(), 0);
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, brotli.data(), int64_t(brotli.size()), Compression::MODE_BROTLI), -5);
	EXPECT_EQ(out.size(), 0);

	Bytes gzip = compress(data, Compression::MODE_GZIP);
	gzip.insert(gzip.end(), { 'm', 'o', 'r', 'e' });
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, gzip.data(), int64_t(gzip.size()), Compression::MODE_GZIP), 0);
	EXPECT_EQ(Bytes(out.ptr(), out.ptr() + out.size()), data);

	const Bytes garbage = { 1, 2, 3, 4, 5, 6, 7, 8 };
	EXPECT_EQ(Compression::decompress_dynamic(&out, -1, garbage.data(), 8, Compression::MODE_DEFLATE), -3);
	EXPECT_EQ(out.size(), 0);
}

TEST_F(CompressionTest, DamagedInputNeverOverrunsTheDestination) {
	ErrorCapture errors;
	const Bytes data = sample(5000);
	std::vector<std::pair<Compression::Mode, Bytes>> streams;
	for (Compression::Mode mode : WRITABLE_MODES) {
		streams.emplace_back(mode, compress(data, mode));
	}
	streams.emplace_back(Compression::MODE_BROTLI, brotli_encode(data));
	for (const auto &[mode, packed] : streams) {
		for (size_t cut : { size_t(1), packed.size() / 3, packed.size() - 1 }) {
			for (int64_t room : { int64_t(0), int64_t(10), int64_t(4999), int64_t(6000) }) {
				Bytes damaged(packed.begin(), packed.begin() + cut);
				damaged[cut / 2] ^= 0x5A;
				Bytes out(size_t(room) + 1, 0xCC);
				const int64_t result =
						Compression::decompress(out.data(), room, damaged.data(), int64_t(damaged.size()), mode);
				EXPECT_LE(result, room);
				EXPECT_EQ(out[size_t(room)], 0xCC);
			}
		}
		// Deflate, gzip and Brotli always answer -1 on damage.
		if (mode == Compression::MODE_DEFLATE || mode == Compression::MODE_GZIP || mode == Compression::MODE_BROTLI) {
			Bytes out(data.size());
			EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size() - 1), mode), -1);
		}
	}
}

} // namespace
