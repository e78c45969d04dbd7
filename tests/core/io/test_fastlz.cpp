#include "core/io/fastlz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> decode(const std::vector<uint8_t> &p_block, int32_t p_max) {
	std::vector<uint8_t> out(size_t(p_max) + 1);
	const int32_t produced = FastLZ::decompress(p_block.data(), int32_t(p_block.size()), out.data(), p_max);
	out.resize(size_t(produced));
	return out;
}

std::vector<uint8_t> fastlz_bytes_of(const std::string &p_text) {
	return std::vector<uint8_t>(p_text.begin(), p_text.end());
}

std::vector<uint8_t> round_trip(int p_level, const std::vector<uint8_t> &p_data, int32_t *r_compressed_size) {
	const int64_t size = int64_t(p_data.size());
	const int64_t bound = size + size * 6 / 100 < 66 ? 66 : size + size * 6 / 100;
	std::vector<uint8_t> packed(static_cast<size_t>(bound));
	*r_compressed_size = FastLZ::compress_level(p_level, p_data.data(), int32_t(size), packed.data());
	EXPECT_LE(*r_compressed_size, bound);
	packed.resize(size_t(*r_compressed_size));
	return decode(packed, int32_t(size));
}

struct DecodeVector {
	const char *name;
	std::vector<uint8_t> block;
	std::vector<uint8_t> expected;
};

// Blocks written by hand from the format: control byte ccc xxxxx; ccc = 0 is a literal run of
// xxxxx + 1 bytes, otherwise a match of ccc + 2 bytes (ccc = 7: more length follows) whose distance
// minus one is xxxxx and the next byte; the first byte's top bits carry the level minus one.
TEST(FastLZFormat, DecodesHandWrittenBlocksAtBothLevels) {
	std::vector<uint8_t> far_block;
	std::vector<uint8_t> far_expected;
	far_block.reserve(10000);
	for (int i = 0; i < 9000; i++) {
		far_expected.push_back(uint8_t((i * 7) % 251));
	}
	for (int run = 0; run < 9000; run += 32) {
		const int count = 9000 - run < 32 ? 9000 - run : 32;
		far_block.push_back(uint8_t(count - 1));
		far_block.insert(far_block.end(), far_expected.begin() + run, far_expected.begin() + run + count);
	}
	far_block[0] |= 0x20;
	// Level 2 far match: length 4, distance 9000 = 8191 + 808 + 1.
	far_block.insert(far_block.end(), { 0x5F, 255, 3, 40 });
	far_expected.insert(far_expected.end(), far_expected.begin(), far_expected.begin() + 4);

	const std::vector<DecodeVector> vectors = {
		{ "level 1 literal run", { 0x02, 'a', 'b', 'c' }, fastlz_bytes_of("abc") },
		{ "level 1 short match", { 0x02, 'a', 'b', 'c', 0x80, 0x02 }, fastlz_bytes_of("abcabcabc") },
		{ "level 1 long match", { 0x00, 'a', 0xE0, 90, 0x00 }, std::vector<uint8_t>(100, 'a') },
		{ "level 1 match then literal", { 0x01, 'x', 'y', 0x20, 0x01, 0x00, 'z' }, fastlz_bytes_of("xyxyxz") },
		{ "level 2 literal run", { 0x22, 'a', 'b', 'c' }, fastlz_bytes_of("abc") },
		{ "level 2 short match", { 0x22, 'a', 'b', 'c', 0x80, 0x02 }, fastlz_bytes_of("abcabcabc") },
		{ "level 2 long match", { 0x20, 'a', 0xE0, 255, 36, 0x00 }, std::vector<uint8_t>(301, 'a') },
		{ "level 2 far match", far_block, far_expected },
	};
	for (const DecodeVector &vector : vectors) {
		SCOPED_TRACE(vector.name);
		EXPECT_EQ(decode(vector.block, int32_t(vector.expected.size())), vector.expected);
	}
}

TEST(FastLZFormat, RefusesMalformedBlocks) {
	const std::vector<std::vector<uint8_t>> blocks = {
		{ 0x40, 'a' }, // level 3
		{ 0x05, 'a', 'b' }, // literal run longer than the block
		{ 0x00, 'a', 0x20, 0x05 }, // match reaching before the start
		{ 0x00, 'a', 0x20 }, // match without its distance byte
		{ 0x20, 'a', 0xE0, 255 }, // level 2 length cut short
		{ 0x20, 'a', 0x5F, 255, 3 }, // far distance cut short
	};
	for (const std::vector<uint8_t> &block : blocks) {
		std::vector<uint8_t> out(64);
		EXPECT_EQ(FastLZ::decompress(block.data(), int32_t(block.size()), out.data(), 64), 0);
	}
	// Output that would pass the caller's maximum.
	const std::vector<uint8_t> long_match = { 0x00, 'a', 0xE0, 90, 0x00 };
	std::vector<uint8_t> out(99);
	EXPECT_EQ(FastLZ::decompress(long_match.data(), int32_t(long_match.size()), out.data(), 99), 0);
}

TEST(FastLZCodec, RoundTripsAtBothLevelsWithinTheBound) {
	std::vector<std::vector<uint8_t>> inputs;
	inputs.push_back(fastlz_bytes_of("x"));
	inputs.push_back(std::vector<uint8_t>(100000, 'q'));
	std::vector<uint8_t> noise(70000);
	uint32_t state = 12345;
	for (uint8_t &b : noise) {
		state = state * 1664525u + 1013904223u;
		b = uint8_t(state >> 24);
	}
	inputs.push_back(noise);
	// A block repeated 20,000 bytes later: only level 2 reaches it.
	std::vector<uint8_t> far = noise;
	far.resize(20000);
	far.insert(far.end(), noise.begin(), noise.begin() + 5000);
	inputs.push_back(far);
	std::vector<uint8_t> text;
	for (int i = 0; i < 3000; i++) {
		const std::string line = "line " + std::to_string(i % 97) + " of some text\n";
		text.insert(text.end(), line.begin(), line.end());
	}
	inputs.push_back(text);

	for (int level : { 1, 2 }) {
		for (const std::vector<uint8_t> &input : inputs) {
			SCOPED_TRACE(testing::Message() << "level " << level << ", " << input.size() << " bytes");
			int32_t compressed = 0;
			EXPECT_EQ(round_trip(level, input, &compressed), input);
		}
	}
	int32_t level1_size = 0;
	int32_t level2_size = 0;
	round_trip(1, far, &level1_size);
	round_trip(2, far, &level2_size);
	EXPECT_LT(level2_size, level1_size - 4000);
}

TEST(FastLZCodec, AutomaticLevelFollowsTheInputSize) {
	for (const auto &[size, level_bits] : std::vector<std::pair<int32_t, uint8_t>>{ { 100, 0x00 }, { 65535, 0x00 }, { 65536, 0x20 } }) {
		std::vector<uint8_t> input(size_t(size), 'z');
		std::vector<uint8_t> packed(size_t(size) + size_t(size) / 10 + 66);
		ASSERT_GT(FastLZ::compress(input.data(), size, packed.data()), 0);
		EXPECT_EQ(packed[0] & 0xE0, level_bits) << size;
	}
}

} // namespace
