#include "core/io/image_mip_reduce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The reduction kernels called directly, with the component types and counts the formats use.

namespace {

TEST(ImageMipReduce, EightBitTexelsRoundHalvesUp) {
	const uint8_t src[16] = { 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
	uint8_t dst[4] = {};
	mip_reduce_2x2<uint8_t, 4, box_average_uint8>(src, dst, 2, 2);
	EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{ 1, 1, 1, 1 })); // (3 + 2) >> 2

	const uint8_t pairs[4] = { 0, 0, 1, 1 };
	mip_reduce_2x2<uint8_t, 1, box_average_uint8>(pairs, dst, 2, 2);
	EXPECT_EQ(dst[0], 1); // (2 + 2) >> 2
	const uint8_t single[4] = { 0, 0, 0, 1 };
	mip_reduce_2x2<uint8_t, 1, box_average_uint8>(single, dst, 2, 2);
	EXPECT_EQ(dst[0], 0);
	EXPECT_EQ(box_average_uint16(65535, 65535, 65535, 65534), 65535);
}

TEST(ImageMipReduce, OddSidesLeaveTheLastColumnAndRowUnread) {
	// 5 × 3: column 4 and row 2 hold values that would show in any average that read them.
	std::vector<uint16_t> src(15, 60000);
	const uint16_t top_left_block[2][4] = { { 4, 8, 12, 16 }, { 100, 200, 300, 400 } };
	for (int32_t x = 0; x < 4; x++) {
		src[size_t(x)] = top_left_block[0][x];
		src[size_t(5 + x)] = top_left_block[1][x];
	}
	uint16_t dst[3] = { 7, 7, 7 };
	mip_reduce_2x2<uint16_t, 1, box_average_uint16>(src.data(), dst, 5, 3);
	EXPECT_EQ(dst[0], (4 + 8 + 100 + 200 + 2) >> 2);
	EXPECT_EQ(dst[1], (12 + 16 + 300 + 400 + 2) >> 2);
	EXPECT_EQ(dst[2], 7); // 2 × 1 texels written, no more.

	// 1 × 4: each output averages two vertically adjacent texels, each counted twice.
	const float column[4] = { 1.0f, 3.0f, 10.0f, 20.0f };
	float halves[2] = {};
	mip_reduce_2x2<float, 1, box_average_float>(column, halves, 1, 4);
	EXPECT_EQ(halves[0], 2.0f);
	EXPECT_EQ(halves[1], 15.0f);
}

TEST(ImageMipReduce, OneTexelLevelsCopyThemselves) {
	const uint8_t bytes[3] = { 1, 128, 255 };
	uint8_t byte_copy[3] = {};
	mip_reduce_2x2<uint8_t, 3, box_average_uint8>(bytes, byte_copy, 1, 1);
	EXPECT_EQ(std::vector<uint8_t>(byte_copy, byte_copy + 3), std::vector<uint8_t>(bytes, bytes + 3));

	const uint16_t words[2] = { 1, 65535 };
	uint16_t word_copy[2] = {};
	mip_reduce_2x2<uint16_t, 2, box_average_uint16>(words, word_copy, 1, 1);
	EXPECT_EQ(word_copy[0], 1);
	EXPECT_EQ(word_copy[1], 65535);

	const float floats[4] = { -0.0f, 1e-40f, 3.5f, -7.25f };
	float float_copy[4] = {};
	mip_reduce_2x2<float, 4, box_average_float>(floats, float_copy, 1, 1);
	for (int32_t i = 0; i < 4; i++) {
		EXPECT_EQ(std::signbit(float_copy[i]), std::signbit(floats[i]));
		EXPECT_EQ(float_copy[i], floats[i]);
	}

	// Halves: -0 and subnormals come out as +0, normal values stay.
	const uint16_t halves[4] = { 0x8000, 0x0001, 0x83FF, 0x3C00 };
	uint16_t half_copy[4] = {};
	mip_reduce_2x2<uint16_t, 4, box_average_half>(halves, half_copy, 1, 1);
	EXPECT_EQ(std::vector<uint16_t>(half_copy, half_copy + 4), (std::vector<uint16_t>{ 0, 0, 0, 0x3C00 }));
}

TEST(ImageMipReduce, HalfNarrowingCutsAndSaturates) {
	EXPECT_EQ(box_average_half(0x7BFF, 0x7BFF, 0x7BFF, 0x7BFF), 0x7BFF); // 65504
	EXPECT_EQ(box_average_half(0x0001, 0x0001, 0x0001, 0x0001), 0x0000);
	// Infinities keep their sign; a NaN keeps its sign with every mantissa bit set.
	EXPECT_EQ(box_average_half(0xFC00, 0x3C00, 0x3C00, 0x3C00), 0xFC00);
	EXPECT_EQ(box_average_half(0x7C00, 0xFC00, 0x3C00, 0x3C00) & 0x7FFF, 0x7FFF);
	// 1 + 2^-10 and 1: their average needs an eleventh mantissa bit, which is cut.
	EXPECT_EQ(box_average_half(0x3C01, 0x3C00, 0x3C00, 0x3C00), 0x3C00);
}

TEST(ImageMipReduce, PackedUnits) {
	EXPECT_EQ(box_average_rgba4444(0x1111, 0x1111, 0x1111, 0x2222), 0x1111);
	EXPECT_EQ(box_average_rgba4444(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0xFFFF);
	// Each field is averaged on its own.
	EXPECT_EQ(box_average_rgba4444(0xF000, 0x0F00, 0x00F0, 0x000F), 0x3333);
	EXPECT_EQ(box_average_rgb565(0x0001, 0x0001, 0x0001, 0x0001), 0x0000);
	EXPECT_EQ(box_average_rgb565(0x0020, 0x0020, 0x0020, 0x0020), 0x0020);
	EXPECT_EQ(box_average_rgb565(0x07E0, 0x07E0, 0x07E0, 0x07E0), 0x07E0);

	// Shared-exponent units decode, average per channel and encode again.
	const uint32_t one = image_codec::encode_rgbe9995(1.0f, 0.5f, 0.0f);
	EXPECT_EQ(box_average_rgbe9995(one, one, one, one), one);
	const uint32_t top = image_codec::encode_rgbe9995(65408.0f, 65408.0f, 65408.0f);
	EXPECT_EQ(box_average_rgbe9995(top, top, top, top), top);
	const Color average = Color::from_rgbe9995(
			box_average_rgbe9995(image_codec::encode_rgbe9995(2.0f, 0, 0), 0, 0, image_codec::encode_rgbe9995(2.0f, 0, 0)));
	EXPECT_EQ(average.r, 1.0f);
}

TEST(ImageMipReduce, RenormalisingVariants) {
	// A unit normal stays; the average of two opposed ones (the zero vector) maps to the middle.
	const uint8_t up[12] = { 128, 128, 255, 128, 128, 255, 128, 128, 255, 128, 128, 255 };
	uint8_t dst[4] = {};
	mip_reduce_2x2<uint8_t, 3, box_average_uint8, renormalize_texel_uint8>(up, dst, 2, 2);
	EXPECT_EQ(std::vector<uint8_t>(dst, dst + 3), (std::vector<uint8_t>{ 128, 128, 255 }));

	// A long vector shrinks to unit length; the fourth component is left as averaged.
	const uint16_t shortened[4] = { 65535, 65535, 32768, 1000 };
	uint16_t words[4] = {};
	mip_reduce_2x2<uint16_t, 4, box_average_uint16, renormalize_texel_uint16>(shortened, words, 1, 1);
	EXPECT_EQ(std::vector<uint16_t>(words, words + 4), (std::vector<uint16_t>{ 55938, 55938, 32768, 1000 }));

	float floats[3] = { 0.5f, 0.5f, 0.5f };
	renormalize_texel_float(floats);
	EXPECT_EQ(floats[0], 0.5f);
	float tilted[3] = { 1.0f, 0.5f, 1.0f };
	renormalize_texel_float(tilted);
	EXPECT_FLOAT_EQ(tilted[0], 0.5f + 0.5f * 0.70710678f);
	EXPECT_FLOAT_EQ(tilted[2], 0.5f + 0.5f * 0.70710678f);

	for (uint16_t odd : { uint16_t(0x3800), uint16_t(0x7C00), uint16_t(0x7E00) }) {
		uint16_t halves[3] = { odd, 0x3800, 0x3800 };
		renormalize_texel_half(halves);
		EXPECT_EQ(std::vector<uint16_t>(halves, halves + 3), (std::vector<uint16_t>{ 0x3800, 0x3800, 0x3800 }));
	}
}

} // namespace
