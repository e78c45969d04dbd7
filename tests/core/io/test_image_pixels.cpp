#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(ImagePixels, SetPixelStoresThroughTheCodecAndGetPixelReadsBack) {
	Ref<Image> rgba = Image::create(2, 2, false, Image::FORMAT_RGBA8);
	rgba->set_pixel(1, 0, Color(0.5f, 0.5f, 0.5f, 1.0f));
	rgba->set_pixelv(Vector2i(0, 1), Color(1.5f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f));
	EXPECT_EQ(bytes_of(*rgba), (std::vector<uint8_t>{ 0, 0, 0, 0, 127, 127, 127, 255, 255, 0, 0, 255, 0, 0, 0, 0 }));
	EXPECT_EQ(rgba->get_pixelv(Vector2i(0, 1)), Color(1, 0, 0, 1));

	Ref<Image> grey = Image::create(1, 1, false, Image::FORMAT_L8);
	grey->set_pixel(0, 0, Color(0.2f, 0.9f, 0.4f, 1.0f));
	EXPECT_EQ(grey->ptr()[0], 229);

	Ref<Image> integers = Image::create(2, 1, false, Image::FORMAT_R16I);
	integers->set_pixel(0, 0, Color(70000.7f, 0, 0, 1));
	integers->set_pixel(1, 0, Color(12.9f, 0, 0, 1));
	EXPECT_EQ(u16s_of(*integers), (std::vector<uint16_t>{ 65535, 12 }));
	EXPECT_EQ(integers->get_pixel(1, 0).r, 12.0f);

	Ref<Image> halves = Image::create(3, 1, false, Image::FORMAT_RH);
	halves->set_pixel(0, 0, Color(1e-5f, 0, 0, 1));
	halves->set_pixel(1, 0, Color(70000.0f, 0, 0, 1));
	halves->set_pixel(2, 0, Color(-1e-5f, 0, 0, 1));
	EXPECT_EQ(u16s_of(*halves), (std::vector<uint16_t>{ 0, 0x7C00, 0 }));
	EXPECT_EQ(halves->get_pixel(0, 0).r, 0.0f);
}

TEST(ImagePixels, CopiesKeepTheirOwnPixelsAfterAWrite) {
	Ref<Image> source = make_image(2, 1, Image::FORMAT_R8, { 10, 20 });
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_internals_from(source);
	copy->set_pixel(0, 0, Color(1, 0, 0, 1));
	EXPECT_EQ(source->ptr()[0], 10);
	EXPECT_EQ(copy->ptr()[0], 255);
}

TEST(ImagePixels, AccessOutsideTheImageIsReportedAndHarmless) {
	Ref<Image> image = make_image(2, 3, Image::FORMAT_R8, { 1, 2, 3, 4, 5, 6 });
	ErrorCapture errors;
	EXPECT_EQ(image->get_pixel(2, 0), Color());
	EXPECT_EQ(errors.last().error, "Index p_x = 2 is out of bounds (width = 2).");
	EXPECT_EQ(errors.last().function, "get_pixel");
	EXPECT_EQ(image->get_pixelv(Vector2i(0, -1)), Color());
	EXPECT_EQ(errors.last().error, "Index p_y = -1 is out of bounds (height = 3).");
	image->set_pixel(0, 3, Color(1, 1, 1, 1));
	EXPECT_EQ(errors.last().function, "set_pixel");
	image->set_pixelv(Vector2i(-1, 0), Color(1, 1, 1, 1));
	EXPECT_EQ(errors.count(), 4u);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3, 4, 5, 6 }));

	Image empty;
	EXPECT_EQ(empty.get_pixel(0, 0), Color());
	EXPECT_EQ(errors.count(), 5u);
}

TEST(ImagePixels, CompressedImagesAreRefused) {
	Ref<Image> image = Image::create(4, 4, false, Image::FORMAT_DXT1);
	ErrorCapture errors;
	EXPECT_EQ(image->get_pixel(0, 0), Color(0, 0, 0, 1));
	EXPECT_EQ(errors.last().message, "Can't get_pixel() on compressed image, sorry.");
	image->set_pixel(0, 0, Color(1, 1, 1, 1));
	EXPECT_EQ(errors.last().message, "Can't set_pixel() on compressed image, sorry.");

	image->fill(Color(1, 1, 1, 1));
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot fill in compressed image formats.");
	image->fill_rect(Rect2i(0, 0, 2, 2), Color(1, 1, 1, 1));
	EXPECT_EQ(errors.last().message, "Cannot fill rect in compressed image formats.");
	image->adjust_bcs(1, 1, 1);
	EXPECT_EQ(errors.last().message, "Cannot adjust_bcs in compressed image formats.");
	EXPECT_EQ(bytes_of(*image), std::vector<uint8_t>(8, 0));
}

TEST(ImagePixels, FillCoversEveryLevel) {
	for (int32_t width : { 1, 3, 5, 8 }) {
		Ref<Image> image = Image::create(width, 3, true, Image::FORMAT_RGB8);
		image->fill(Color(1, 0, 0.2f, 1));
		const std::vector<uint8_t> bytes = bytes_of(*image);
		ASSERT_EQ(bytes.size() % 3, 0u);
		for (size_t i = 0; i < bytes.size(); i += 3) {
			ASSERT_EQ(bytes[i], 255) << "width " << width << " byte " << i;
			ASSERT_EQ(bytes[i + 1], 0);
			ASSERT_EQ(bytes[i + 2], 51);
		}
	}
	Image empty;
	ErrorCapture errors;
	empty.fill(Color(1, 1, 1, 1));
	empty.fill_rect(Rect2i(0, 0, 1, 1), Color(1, 1, 1, 1));
	EXPECT_TRUE(errors.empty());
}

// The 4×4 L8 image after fill_rect, as rows of 0 and 1.
std::vector<uint8_t> pixels_after_fill_rect(const Rect2i &p_rect) {
	Ref<Image> image = Image::create(4, 4, true, Image::FORMAT_L8);
	image->fill_rect(p_rect, Color(1, 1, 1, 1));
	std::vector<uint8_t> bytes = bytes_of(*image);
	// The mipmap levels stay untouched.
	for (size_t i = 16; i < bytes.size(); i++) {
		EXPECT_EQ(bytes[i], 0);
	}
	bytes.resize(16);
	for (uint8_t &byte : bytes) {
		byte = byte == 255 ? 1 : byte;
	}
	return bytes;
}

TEST(ImagePixels, FillRectClipsAndNormalisesTheRectangle) {
	const std::vector<uint8_t> all(16, 1);
	const std::vector<uint8_t> none(16, 0);
	const std::vector<uint8_t> top_left = { 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	const std::vector<uint8_t> middle_rows = { 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0 };
	const std::vector<uint8_t> inner = { 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0 };
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(-5, -5, 10, 10)), all);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(-2, -2, 4, 4)), top_left);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(2, 2, -4, -4)), top_left);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(-1, 1, 6, 2)), middle_rows);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(1, 1, 2, 2)), inner);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(4, 0, 2, 2)), none);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(-3, 0, 3, 2)), none);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(1, 1, 0, 3)), none);
	// Sums that would overflow 32 bits.
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(INT32_MAX, 0, INT32_MAX, 4)), none);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(INT32_MIN, 0, INT32_MIN, 4)), none);
	EXPECT_EQ(pixels_after_fill_rect(Rect2i(-5, -1, INT32_MAX, INT32_MAX)), all);
}

TEST(ImagePixels, AdjustBcs) {
	Ref<Image> image = make_image(2, 1, Image::FORMAT_RGB8, { 1, 1, 1, 30, 60, 90 });
	image->adjust_bcs(1, 1, 1);
	EXPECT_EQ(image->ptr()[0], 0);
	image = make_image(1, 1, Image::FORMAT_RGBA8, { 30, 60, 90, 77 });
	image->adjust_bcs(1, 1, 0);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 59, 59, 59, 77 }));
	// Brightness 2 with contrast 0 leaves the middle grey everywhere, mipmap levels included.
	image = Image::create(2, 2, true, Image::FORMAT_RGBAF);
	image->adjust_bcs(2, 0, 1);
	for (float value : floats_of(*image)) {
		EXPECT_TRUE(value == 0.5f || value == 0.0f) << value;
	}
	EXPECT_EQ(floats_of(*image)[4 * 4 + 0], 0.5f);
}

TEST(ImagePixels, NormalizeNormals) {
	Ref<Image> image = Image::create(3, 1, false, Image::FORMAT_RGBAF);
	write_floats(*image, { 1, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 1, 1, 0.5f, 1 });
	image->normalize_normals();
	const std::vector<float> values = floats_of(*image);
	const std::vector<float> expected = { 1, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 0.853553f, 0.853553f, 0.5f, 1 };
	ASSERT_EQ(values.size(), expected.size());
	for (size_t i = 0; i < values.size(); i++) {
		EXPECT_NEAR(values[i], expected[i], 1e-5f) << "float " << i;
	}

	// With mipmaps, the levels are rebuilt from the renormalised level 0.
	Ref<Image> chain = Image::create(2, 1, true, Image::FORMAT_RGB8);
	chain->fill(Color(1, 0.5f, 0.5f, 1));
	chain->set_pixel(1, 0, Color(0.5f, 1, 0.5f, 1));
	chain->normalize_normals();
	EXPECT_TRUE(chain->has_mipmaps());
	EXPECT_EQ(chain->get_data_size(), 9);
	const Color level = chain->get_image_from_mipmap(1)->get_pixel(0, 0);
	EXPECT_NEAR(level.r, level.g, 0.01f);
	EXPECT_GT(level.r, 0.8f);
}

TEST(ImagePixels, RoughnessMipmapsFromAFlatMapStayAsTheyAre) {
	Ref<Image> roughness = Image::create(4, 4, true, Image::FORMAT_RGBA8);
	// Grey, since channel 4 writes its result into red, green and blue alike.
	roughness->fill(Color(0.6f, 0.6f, 0.6f, 0.8f));
	const std::vector<uint8_t> before = bytes_of(*roughness);
	for (int32_t side : { 4, 2, 1 }) {
		Ref<Image> flat = Image::create(side, side, false, Image::FORMAT_RGBF);
		flat->fill(Color(0.5f, 0.5f, 1, 1));
		for (int32_t channel = 0; channel <= 4; channel++) {
			ErrorCapture errors;
			EXPECT_EQ(roughness->generate_mipmap_roughness(channel, flat), OK);
			EXPECT_TRUE(errors.empty());
			EXPECT_EQ(bytes_of(*roughness), before) << "side " << side << " channel " << channel;
		}
	}
}

TEST(ImagePixels, RoughnessMipmapsGrowWithTheVarianceOfTheNormals) {
	Ref<Image> roughness = Image::create(2, 2, true, Image::FORMAT_RF);
	Ref<Image> normals = Image::create(2, 2, false, Image::FORMAT_RGBF);
	write_floats(*normals, { 0, 0.5f, 0, 1, 0.5f, 0, 0, 0.5f, 0, 1, 0.5f, 0 });
	ASSERT_EQ(roughness->generate_mipmap_roughness(0, normals), OK);
	// Level 0 stays; level 1 averages opposite normals to zero, so the whole 0.4 is added.
	EXPECT_EQ(floats_of(*roughness), (std::vector<float>{ 0, 0, 0, 0, std::sqrt(0.16000001f) }));

	Ref<Image> coloured = Image::create(2, 2, true, Image::FORMAT_RGBAF);
	coloured->fill(Color(0.1f, 0.3f, 0.2f, 0.9f));
	ASSERT_EQ(coloured->generate_mipmap_roughness(4, normals), OK);
	const std::vector<float> level = floats_of(*coloured->get_image_from_mipmap(1));
	const float expected = std::sqrt(0.16000001f + 0.09f);
	EXPECT_EQ(level, (std::vector<float>{ expected, expected, expected, 0.9f }));
	EXPECT_EQ(coloured->get_pixel(1, 1), Color(0.1f, 0.3f, 0.2f, 0.9f));
}

TEST(ImagePixels, RoughnessMipmapsRefuseWhatTheyCannotUse) {
	Ref<Image> roughness = Image::create(2, 2, true, Image::FORMAT_RGBA8);
	roughness->fill(Color(0.2f, 0.2f, 0.2f, 0.2f));
	const std::vector<uint8_t> before = bytes_of(*roughness);
	Ref<Image> normals = Image::create(2, 2, false, Image::FORMAT_RGB8);
	ErrorCapture errors;

	EXPECT_EQ(roughness->generate_mipmap_roughness(0, Ref<Image>()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Must provide a valid normal map for roughness mipmaps");
	EXPECT_EQ(errors.last().error,
			"Condition \"p_normal_map.is_null() || p_normal_map->is_empty()\" is true. Returning: ERR_INVALID_PARAMETER");
	Ref<Image> empty;
	empty.instantiate();
	EXPECT_EQ(roughness->generate_mipmap_roughness(0, empty), ERR_INVALID_PARAMETER);

	EXPECT_EQ(roughness->generate_mipmap_roughness(5, normals), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Index p_roughness_channel = 5 is out of bounds (5 = 5).");
	EXPECT_EQ(roughness->generate_mipmap_roughness(-1, normals), ERR_INVALID_PARAMETER);

	Ref<Image> without_chain = Image::create(2, 2, false, Image::FORMAT_RGBA8);
	EXPECT_EQ(without_chain->generate_mipmap_roughness(0, normals), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Roughness mipmaps need an image that holds its mipmaps.");

	const size_t before_compressed = errors.count();
	EXPECT_EQ(roughness->generate_mipmap_roughness(0, Image::create(8, 8, false, Image::FORMAT_DXT5)),
			ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.count(), before_compressed + 1);
	EXPECT_EQ(errors.last().message, "Cannot decompress the normal map for roughness mipmaps.");
	EXPECT_EQ(bytes_of(*roughness), before);
}

} // namespace
