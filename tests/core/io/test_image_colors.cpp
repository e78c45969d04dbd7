#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/vector2i.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The sRGB byte (0..255, in RGB8) after srgb_to_linear or linear_to_srgb.
uint8_t colors_table_entry(uint8_t p_value, bool p_to_linear) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { p_value, p_value, p_value });
	if (p_to_linear) {
		image->srgb_to_linear();
	} else {
		image->linear_to_srgb();
	}
	return image->ptr()[0];
}

TEST(ImageColors, TablesRoundTheStandardCurvesDown) {
	const std::pair<uint8_t, uint8_t> to_linear[] = { { 12, 0 }, { 13, 1 }, { 64, 13 }, { 128, 55 }, { 192, 134 },
		{ 254, 252 }, { 255, 255 } };
	for (const auto &row : to_linear) {
		EXPECT_EQ(colors_table_entry(row.first, true), row.second) << int(row.first);
	}
	const std::pair<uint8_t, uint8_t> to_srgb[] = { { 1, 12 }, { 2, 21 }, { 3, 28 }, { 64, 137 }, { 128, 187 },
		{ 192, 224 }, { 254, 254 }, { 255, 255 } };
	for (const auto &row : to_srgb) {
		EXPECT_EQ(colors_table_entry(row.first, false), row.second) << int(row.first);
	}
}

TEST(ImageColors, ColourSpaceChangesKeepAlphaAndCoverEveryLevel) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGBA8, { 13, 128, 255, 77 });
	image->srgb_to_linear();
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 55, 255, 77 }));
	image->linear_to_srgb();
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 12, 127, 255, 77 }));

	Ref<Image> chain = make_image(2, 1, Image::FORMAT_RGB8, { 128, 128, 128, 128, 128, 128, 128, 128, 128 }, true);
	chain->srgb_to_linear();
	EXPECT_EQ(bytes_of(*chain), std::vector<uint8_t>(9, 55));

	ErrorCapture errors;
	Image empty;
	empty.srgb_to_linear();
	EXPECT_TRUE(errors.empty());
	Ref<Image> grey = make_image(1, 1, Image::FORMAT_L8, { 128 });
	grey->srgb_to_linear();
	grey->linear_to_srgb();
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"format != FORMAT_RGB8 && format != FORMAT_RGBA8\" is true.");
	EXPECT_EQ(grey->ptr()[0], 128);

	// A copy sharing the bytes keeps its pixels.
	Ref<Image> original = make_image(1, 1, Image::FORMAT_RGB8, { 128, 128, 128 });
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_internals_from(original);
	copy->srgb_to_linear();
	EXPECT_EQ(original->ptr()[0], 128);
}

TEST(ImageColors, SharedExponentImagesBecomeSrgbBytes) {
	Ref<Image> hdr = Image::create(2, 2, true, Image::FORMAT_RGBE9995);
	hdr->set_pixel(0, 0, Color(1, 0.5f, 0, 1));
	hdr->set_pixel(1, 1, Color(0.001f, 4, 0.25f, 1));
	Ref<Image> srgb = hdr->rgbe_to_srgb();
	ASSERT_TRUE(srgb.is_valid());
	EXPECT_EQ(srgb->get_format(), Image::FORMAT_RGB8);
	EXPECT_TRUE(srgb->has_mipmaps());
	EXPECT_EQ(hdr->get_format(), Image::FORMAT_RGBE9995);
	// 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354 and 0.25 gives 0.5371; 0.001 does not survive the shared
	// exponent of 4.
	EXPECT_EQ(level_bytes(*srgb, 0), (std::vector<uint8_t>{ 255, 187, 0, 0, 0, 0, 0, 0, 0, 0, 255, 136 }));

	ErrorCapture errors;
	EXPECT_TRUE(make_image(1, 1, Image::FORMAT_RGBA8)->rgbe_to_srgb().is_null());
	EXPECT_EQ(errors.last().error, "Condition \"format != FORMAT_RGBE9995\" is true. Returning: Ref<Image>()");
	Image empty;
	EXPECT_TRUE(empty.rgbe_to_srgb().is_null());
	EXPECT_EQ(errors.count(), 1u);
}

TEST(ImageColors, PremultiplyRoundsAndLeavesMipmaps) {
	Ref<Image> image = make_image(2, 1, Image::FORMAT_RGBA8, { 255, 128, 1, 128, 200, 100, 50, 0, 9, 9, 9, 9 }, true);
	image->premultiply_alpha();
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 128, 64, 1, 128, 0, 0, 0, 0, 9, 9, 9, 9 }));
	Ref<Image> opaque = make_image(1, 1, Image::FORMAT_RGBA8, { 7, 130, 255, 255 });
	opaque->premultiply_alpha();
	EXPECT_EQ(bytes_of(*opaque), (std::vector<uint8_t>{ 7, 130, 255, 255 }));

	ErrorCapture errors;
	Ref<Image> rgb = make_image(1, 1, Image::FORMAT_RGB8, { 7, 8, 9 });
	rgb->premultiply_alpha();
	rgb->fix_alpha_edges();
	EXPECT_EQ(bytes_of(*rgb), (std::vector<uint8_t>{ 7, 8, 9 }));
	EXPECT_TRUE(errors.empty());
}

// A 10 × 1 RGBA8 image: every pixel transparent grey unless given.
Ref<Image> colors_alpha_row(std::initializer_list<std::pair<int, std::vector<uint8_t>>> p_pixels, int p_height = 1) {
	Ref<Image> image = Image::create(10, p_height, false, Image::FORMAT_RGBA8);
	image->fill(Color::from_rgba8(50, 50, 50, 0));
	for (const auto &pixel : p_pixels) {
		memcpy(image->ptrw() + pixel.first * 4, pixel.second.data(), 4);
	}
	return image;
}

TEST(ImageColors, AlphaEdgesTakeTheNearestVisibleColour) {
	Ref<Image> image = colors_alpha_row({ { 0, { 200, 10, 10, 20 } }, { 3, { 1, 2, 3, 19 } }, { 9, { 5, 5, 5, 255 } } });
	image->fix_alpha_edges();
	const std::vector<uint8_t> bytes = bytes_of(*image);
	// The donor keeps its colour; alpha never changes.
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{ 200, 10, 10, 20 }));
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16), (std::vector<uint8_t>{ 200, 10, 10, 19 }));
	// Pixel 4 is 4 columns from the donor at 0 and 5 from the one at 9; pixel 5 is 4 from 9.
	EXPECT_EQ(bytes[16], 200);
	EXPECT_EQ(bytes[20], 5);
	// Fixed pixels do not donate: pixel 4 read pixel 3 as it was.
	Ref<Image> far = colors_alpha_row({ { 0, { 200, 10, 10, 255 } } });
	far->fix_alpha_edges();
	EXPECT_EQ(far->ptr()[4 * 4], 200);
	EXPECT_EQ(far->ptr()[5 * 4], 50); // 5 columns away: unchanged.

	// Equal distances above and below: the upper donor wins.
	Ref<Image> column = Image::create(1, 3, false, Image::FORMAT_RGBA8);
	const uint8_t pixels[] = { 10, 0, 0, 255, 0, 0, 0, 0, 90, 0, 0, 255 };
	memcpy(column->ptrw(), pixels, sizeof(pixels));
	column->fix_alpha_edges();
	EXPECT_EQ(column->ptr()[4], 10);

	Ref<Image> clear = colors_alpha_row({}, 3);
	const std::vector<uint8_t> before = bytes_of(*clear);
	clear->fix_alpha_edges();
	EXPECT_EQ(bytes_of(*clear), before);
}

TEST(ImageColors, BumpMapsBecomeNormalMaps) {
	Ref<Image> flat = make_image(3, 2, Image::FORMAT_L8, { 90, 90, 90, 90, 90, 90 }, true);
	flat->bump_map_to_normal_map();
	EXPECT_EQ(flat->get_format(), Image::FORMAT_RGBA8);
	EXPECT_FALSE(flat->has_mipmaps());
	EXPECT_EQ(flat->get_size(), Vector2i(3, 2));
	for (int32_t i = 0; i < 6; i++) {
		EXPECT_EQ(flat->get_pixel(i % 3, i / 3), Color::from_rgba8(127, 127, 255, 255));
	}

	// A single raised pixel: its left neighbour slopes up to the right, and the rightmost column
	// compares with the leftmost one, the bottom row with the top one.
	Ref<Image> bump = Image::create(3, 2, false, Image::FORMAT_RF);
	bump->set_pixel(0, 0, Color(1, 0, 0, 1));
	bump->bump_map_to_normal_map(1.0f);
	const std::vector<uint8_t> bytes = bytes_of(*bump);
	// (2, 0): a = h(0, 0) - h(2, 0) = 1 with n = (-1, 0, 1) / sqrt(2).
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{ 37, 127, 217, 255 }));
	// (0, 1): u = h(0, 1) - h(0, 0) = -1 with n = (0, 1, 1) / sqrt(2).
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16), (std::vector<uint8_t>{ 127, 217, 217, 255 }));

	Ref<Image> wild = Image::create(2, 1, false, Image::FORMAT_RF);
	wild->set_pixel(0, 0, Color(std::numeric_limits<float>::infinity(), 0, 0, 1));
	wild->bump_map_to_normal_map();
	EXPECT_EQ(bytes_of(*wild), (std::vector<uint8_t>{ 127, 127, 127, 255, 127, 127, 127, 255 }));

	ErrorCapture errors;
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	blocks->bump_map_to_normal_map();
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(blocks->get_format(), Image::FORMAT_DXT1);
	Image empty;
	empty.bump_map_to_normal_map();
	EXPECT_EQ(errors.last().error, "Parameter \"rp\" is null.");
	EXPECT_TRUE(empty.is_empty());
}

TEST(ImageColors, NormalMapsPackIntoTwoChannels) {
	Ref<Image> normals = make_image(1, 1, Image::FORMAT_RGBA8, { 10, 200, 30, 255 }, true);
	normals->normal_map_to_xy();
	EXPECT_EQ(normals->get_format(), Image::FORMAT_LA8);
	EXPECT_EQ(level_bytes(*normals, 0), (std::vector<uint8_t>{ 200, 10 }));

	ErrorCapture errors;
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	blocks->normal_map_to_xy();
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(blocks->get_format(), Image::FORMAT_DXT1);
}

TEST(ImageColors, ChannelRearrangements) {
	Ref<Image> ra = make_image(1, 1, Image::FORMAT_RGBA8, { 9, 1, 2, 77 }, true);
	ra->convert_ra_rgba8_to_rg();
	EXPECT_EQ(level_bytes(*ra, 0), (std::vector<uint8_t>{ 9, 77, 0, 255 }));
	Ref<Image> rg = make_image(2, 1, Image::FORMAT_RGBA8, { 9, 77, 3, 4, 1, 2, 3, 4 });
	rg->convert_rg_to_ra_rgba8();
	EXPECT_EQ(bytes_of(*rg), (std::vector<uint8_t>{ 9, 0, 0, 77, 1, 0, 0, 2 }));
	Ref<Image> bgra = make_image(2, 2, Image::FORMAT_RGBA8, { 1, 2, 3, 4, 5, 6, 7, 8 }, true);
	const std::vector<uint8_t> before = bytes_of(*bgra);
	bgra->convert_rgba8_to_bgra8();
	const std::vector<uint8_t> swapped = bytes_of(*bgra);
	EXPECT_EQ(std::vector<uint8_t>(swapped.begin(), swapped.begin() + 4), (std::vector<uint8_t>{ 3, 2, 1, 4 }));
	bgra->convert_rgba8_to_bgra8();
	EXPECT_EQ(bytes_of(*bgra), before);

	ErrorCapture errors;
	Ref<Image> rgb = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	rgb->convert_rgba8_to_bgra8();
	EXPECT_EQ(errors.last().error, "Condition \"format != FORMAT_RGBA8\" is true.");
	Ref<Image> empty;
	empty.instantiate();
	empty->convert_ra_rgba8_to_rg();
	EXPECT_EQ(errors.last().error, "Condition \"format != FORMAT_RGBA8\" is true.");
	Image none;
	none.zero_all_pixels();
	bgra->zero_all_pixels();
	EXPECT_EQ(bytes_of(*bgra), std::vector<uint8_t>(before.size(), 0));
	EXPECT_TRUE(bgra->has_mipmaps());
}

} // namespace
