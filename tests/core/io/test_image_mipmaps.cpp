#include "core/io/image.h"

#include "core/io/image_mip_reduce.h"
#include "core/math/color.h"
#include "core/math/half_float.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The single level-1 byte of a 2×2 L8 image.
uint8_t averaged_l8(std::initializer_list<uint8_t> p_pixels) {
	Ref<Image> image = make_image(2, 2, Image::FORMAT_L8, p_pixels);
	EXPECT_EQ(image->generate_mipmaps(), OK);
	return level_bytes(*image, 1)[0];
}

TEST(ImageMipmaps, EightBitAveragesRoundHalvesUp) {
	EXPECT_EQ(averaged_l8({ 0, 0, 0, 1 }), 0);
	EXPECT_EQ(averaged_l8({ 1, 1, 1, 0 }), 1);
	EXPECT_EQ(averaged_l8({ 0, 0, 1, 1 }), 1);
	EXPECT_EQ(averaged_l8({ 255, 255, 255, 254 }), 255);
}

TEST(ImageMipmaps, OddSidesDropTheLastRowAndColumn) {
	Ref<Image> image = make_image(3, 3, Image::FORMAT_L8, { 10, 20, 250, 30, 40, 250, 250, 250, 250 });
	ASSERT_EQ(image->generate_mipmaps(), OK);
	EXPECT_EQ(image->get_mipmap_count(), 1);
	EXPECT_EQ(level_bytes(*image, 1), std::vector<uint8_t>{ 25 });

	// One pixel high: each pixel is counted twice vertically.
	Ref<Image> strip = make_image(4, 1, Image::FORMAT_RGBA8,
			{ 0, 10, 20, 30, 1, 11, 21, 31, 100, 100, 100, 100, 200, 200, 200, 200 });
	ASSERT_EQ(strip->generate_mipmaps(), OK);
	EXPECT_EQ(level_bytes(*strip, 1), (std::vector<uint8_t>{ 1, 11, 21, 31, 150, 150, 150, 150 }));
	EXPECT_EQ(level_bytes(*strip, 2), (std::vector<uint8_t>{ 76, 81, 86, 91 }));
}

TEST(ImageMipmaps, OneByOneOnlySetsTheFlag) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 4, 5, 6 });
	EXPECT_EQ(image->generate_mipmaps(), OK);
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 4, 5, 6 }));
}

TEST(ImageMipmaps, TheWholeChainIsFilled) {
	Ref<Image> image = Image::create(8, 4, false, Image::FORMAT_RG16);
	uint8_t *bytes = image->ptrw();
	for (int32_t i = 0; i < 8 * 4 * 4; i++) {
		bytes[i] = uint8_t(i * 7);
	}
	ASSERT_EQ(image->generate_mipmaps(), OK);
	EXPECT_EQ(image->get_mipmap_count(), 3);
	const std::vector<uint8_t> once = bytes_of(*image);
	EXPECT_EQ(once.size(), size_t(Image::get_image_data_size(8, 4, Image::FORMAT_RG16, true)));
	// The last level is the average of the one before it.
	const std::vector<uint16_t> words = u16s_of(*image);
	const size_t level2 = size_t(image->get_mipmap_offset(2)) / 2;
	const size_t level3 = size_t(image->get_mipmap_offset(3)) / 2;
	EXPECT_EQ(words[level3], (uint32_t(words[level2]) * 2 + words[level2 + 2] * 2 + 2) >> 2);

	ASSERT_EQ(image->generate_mipmaps(), OK);
	EXPECT_EQ(bytes_of(*image), once);
}

TEST(ImageMipmaps, RenormalisedEightBitNormals) {
	struct NormalCase {
		uint8_t value[3];
		uint8_t expected[3];
	};
	const NormalCase cases[] = {
		{ { 128, 128, 128 }, { 201, 201, 201 } },
		{ { 127, 127, 127 }, { 54, 54, 54 } },
		{ { 255, 128, 128 }, { 255, 128, 128 } },
		{ { 128, 128, 255 }, { 128, 128, 255 } },
	};
	for (const NormalCase &c : cases) {
		SCOPED_TRACE(int(c.value[0]));
		const uint8_t r = c.value[0], g = c.value[1], b = c.value[2];
		Ref<Image> image = make_image(2, 2, Image::FORMAT_RGB8, { r, g, b, r, g, b, r, g, b, r, g, b });
		ASSERT_EQ(image->generate_mipmaps(true), OK);
		EXPECT_EQ(level_bytes(*image, 1), (std::vector<uint8_t>{ c.expected[0], c.expected[1], c.expected[2] }));

		// Without renormalisation the average stays.
		Ref<Image> plain = make_image(2, 2, Image::FORMAT_RGB8, { r, g, b, r, g, b, r, g, b, r, g, b });
		ASSERT_EQ(plain->generate_mipmaps(false), OK);
		EXPECT_EQ(level_bytes(*plain, 1), (std::vector<uint8_t>{ r, g, b }));
	}
	// Alpha is only averaged.
	Ref<Image> rgba = make_image(2, 2, Image::FORMAT_RGBA8,
			{ 128, 128, 128, 0, 128, 128, 128, 1, 128, 128, 128, 1, 128, 128, 128, 1 });
	ASSERT_EQ(rgba->generate_mipmaps(true), OK);
	EXPECT_EQ(level_bytes(*rgba, 1), (std::vector<uint8_t>{ 201, 201, 201, 1 }));
	// Two-channel formats cannot be renormalised.
	Ref<Image> two = make_image(2, 1, Image::FORMAT_RG8, { 128, 128, 128, 128 });
	ASSERT_EQ(two->generate_mipmaps(true), OK);
	EXPECT_EQ(level_bytes(*two, 1), (std::vector<uint8_t>{ 128, 128 }));
}

TEST(ImageMipmaps, TheZeroVectorMapsToTheMiddle) {
	Ref<Image> floats = Image::create(1, 1, false, Image::FORMAT_RGBF);
	write_floats(*floats, { 0.5f, 0.5f, 0.5f });
	ASSERT_EQ(floats->generate_mipmaps(true), OK);
	float texel[3] = { 0.5f, 0.5f, 0.5f };
	renormalize_texel_float(texel);
	EXPECT_EQ(texel[0], 0.5f);

	// Halves: the zero vector, an infinity and a NaN all become 0.5.
	for (uint16_t odd : { uint16_t(0x3800), uint16_t(0x7C00), uint16_t(0x7E00) }) {
		SCOPED_TRACE(odd);
		Ref<Image> halves = Image::create(2, 1, false, Image::FORMAT_RGBH);
		write_u16s(*halves, { odd, 0x3800, 0x3800, odd, 0x3800, 0x3800 });
		ASSERT_EQ(halves->generate_mipmaps(true), OK);
		EXPECT_EQ(u16s_of(*halves),
				(std::vector<uint16_t>{ odd, 0x3800, 0x3800, odd, 0x3800, 0x3800, 0x3800, 0x3800, 0x3800 }));
	}
	// Integer channels cannot hold the exact middle; their mapping puts it at 128 and 32768.
	EXPECT_EQ(unnormalize_unsigned(0.0f, 255.0f), 128u);
	EXPECT_EQ(unnormalize_unsigned(0.0f, 65535.0f), 32768u);

	Ref<Image> words = Image::create(2, 1, false, Image::FORMAT_RGB16);
	write_u16s(*words, { 65535, 32768, 32768, 65535, 32768, 32768 });
	ASSERT_EQ(words->generate_mipmaps(true), OK);
	EXPECT_EQ(u16s_of(*words)[6], 65535);
}

TEST(ImageMipmaps, PackedFormats) {
	EXPECT_EQ(box_average_rgba4444(0x1111, 0x1111, 0x1111, 0x2222), 0x1111); // 1.25 truncated.
	EXPECT_EQ(box_average_rgba4444(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0xFFFF);
	// 1/31 × 31 falls just below 1 in single precision: a uniform 1 in a 5-bit field becomes 0,
	// while the 6-bit field keeps its value.
	EXPECT_EQ(box_average_rgb565(0x0001, 0x0001, 0x0001, 0x0001), 0x0000);
	EXPECT_EQ(box_average_rgb565(0x0020, 0x0020, 0x0020, 0x0020), 0x0020);

	// RGBE9995 ignores the renormalisation flag.
	Ref<Image> with = Image::create(2, 2, false, Image::FORMAT_RGBE9995);
	Ref<Image> without = Image::create(2, 2, false, Image::FORMAT_RGBE9995);
	for (Image *image : { with.ptr(), without.ptr() }) {
		for (uint32_t i = 0; i < 4; i++) {
			image->_set_color_at_ofs(image->ptrw(), i, Color(0.1f * float(i + 1), 2.0f, 0.0f));
		}
	}
	ASSERT_EQ(with->generate_mipmaps(true), OK);
	ASSERT_EQ(without->generate_mipmaps(false), OK);
	EXPECT_EQ(bytes_of(*with), bytes_of(*without));
	const Color average = with->_get_color_at_ofs(with->ptr() + with->get_mipmap_offset(1), 0);
	EXPECT_NEAR(average.r, 0.25f, 0.01f);
	EXPECT_EQ(average.g, 2.0f);
}

TEST(ImageMipmaps, HalfAndFloatAverages) {
	EXPECT_EQ(box_average_half(0x7BFF, 0x7BFF, 0x7BFF, 0x7BFF), 0x7BFF);
	EXPECT_EQ(box_average_half(0x0001, 0x0001, 0x0001, 0x0001), 0x0000);
	// A 1×1 half level yields itself, except that subnormals and -0 come out as +0.
	EXPECT_EQ(box_average_half(0x8000, 0x8000, 0x8000, 0x8000), 0x0000);
	EXPECT_EQ(box_average_half(0x3C00, 0x3C00, 0x4000, 0x4000), 0x3E00);
	EXPECT_EQ(box_average_float(1.0f, 2.0f, 3.0f, 4.0f), 2.5f);

	Ref<Image> floats = Image::create(2, 2, false, Image::FORMAT_RF);
	write_floats(*floats, { 1.0f, 2.0f, 3.0f, 4.0f });
	ASSERT_EQ(floats->generate_mipmaps(), OK);
	EXPECT_EQ(floats_of(*floats).back(), 2.5f);
}

TEST(ImageMipmaps, RefusedImagesStayAsTheyWere) {
	ErrorCapture errors;
	Ref<Image> compressed = Image::create(4, 4, false, Image::FORMAT_DXT1);
	EXPECT_EQ(compressed->generate_mipmaps(), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true. Returning: ERR_UNAVAILABLE");
	EXPECT_EQ(errors.last().message, "Cannot generate mipmaps from compressed image formats.");
	EXPECT_EQ(errors.last().function, "generate_mipmaps");
	EXPECT_FALSE(compressed->has_mipmaps());
	EXPECT_EQ(bytes_of(*compressed).size(), 8u);

	Ref<Image> blank;
	blank.instantiate();
	EXPECT_EQ(blank->generate_mipmaps(), ERR_UNCONFIGURED);
	EXPECT_EQ(errors.last().error, "Condition \"width == 0 || height == 0\" is true. Returning: ERR_UNCONFIGURED");
	EXPECT_EQ(errors.last().message, "Cannot generate mipmaps with width or height equal to 0.");
	EXPECT_FALSE(blank->has_mipmaps());
	EXPECT_TRUE(blank->is_empty());
	EXPECT_EQ(errors.count(), 2u);
}

} // namespace
