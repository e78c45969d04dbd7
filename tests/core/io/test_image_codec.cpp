#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/half_float.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Writes `p_color` as pixel 0 of a fresh 1×1 image and returns it.
Ref<Image> written(Image::Format p_format, const Color &p_color) {
	Ref<Image> image = Image::create(1, 1, false, p_format);
	image->_set_color_at_ofs(image->ptrw(), 0, p_color);
	return image;
}

Color read_back(Image::Format p_format, std::initializer_list<uint8_t> p_bytes) {
	Ref<Image> image = make_image(1, 1, p_format, p_bytes);
	return image->_get_color_at_ofs(image->ptr(), 0);
}

TEST(ImageCodec, NormalizedStoresTruncate) {
	struct StoreCase {
		float value;
		uint8_t byte;
		uint16_t word;
	};
	const StoreCase cases[] = {
		{ 0.5f, 127, 32767 },
		{ 0.999f, 254, 65469 },
		{ 1.2f, 255, 65535 },
		{ -0.1f, 0, 0 },
		{ NOT_A_NUMBER, 0, 0 },
		{ 1.0f, 255, 65535 },
	};
	for (const StoreCase &c : cases) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(bytes_of(*written(Image::FORMAT_R8, Color(c.value, 0, 0))), std::vector<uint8_t>{ c.byte });
		EXPECT_EQ(bytes_of(*written(Image::FORMAT_RGBA8, Color(0, 0, 0, c.value)))[3], c.byte);
		EXPECT_EQ(u16s_of(*written(Image::FORMAT_R16, Color(c.value, 0, 0))), std::vector<uint16_t>{ c.word });
	}
}

TEST(ImageCodec, GreyFormatsStoreTheLargestChannel) {
	EXPECT_EQ(bytes_of(*written(Image::FORMAT_L8, Color(1, 0, 0, 1))), std::vector<uint8_t>{ 255 });
	EXPECT_EQ(bytes_of(*written(Image::FORMAT_L8, Color(0.2f, 0.9f, 0.4f, 1))), std::vector<uint8_t>{ 229 });
	EXPECT_EQ(bytes_of(*written(Image::FORMAT_LA8, Color(0, 0, 0.5f, 0.25f))), (std::vector<uint8_t>{ 127, 63 }));
}

TEST(ImageCodec, EightBitValuesSurviveAReadAndWrite) {
	Ref<Image> image = Image::create(256, 1, false, Image::FORMAT_LA8);
	uint8_t *bytes = image->ptrw();
	for (int32_t i = 0; i < 256; i++) {
		bytes[2 * i] = uint8_t(i);
		bytes[2 * i + 1] = uint8_t(255 - i);
	}
	const std::vector<uint8_t> before = bytes_of(*image);
	const Color first = image->_get_color_at_ofs(image->ptr(), 10);
	EXPECT_EQ(first, Color(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 245 / 255.0f));
	for (uint32_t i = 0; i < 256; i++) {
		image->_set_color_at_ofs(bytes, i, image->_get_color_at_ofs(bytes, i));
	}
	EXPECT_EQ(bytes_of(*image), before);
}

TEST(ImageCodec, PackedSixteenBitFormats) {
	EXPECT_EQ(read_back(Image::FORMAT_RGBA4444, { 0xF0, 0xF0 }), Color(1, 0, 1, 0));
	EXPECT_EQ(u16s_of(*written(Image::FORMAT_RGBA4444, Color(1, 0.5f, 0, 1))), std::vector<uint16_t>{ 0xF70F });
	// RGB565 has no alpha: it reads 1 and writing ignores it.
	EXPECT_EQ(read_back(Image::FORMAT_RGB565, { 0x1F, 0xF8 }), Color(1, 0, 1, 1));
	EXPECT_EQ(u16s_of(*written(Image::FORMAT_RGB565, Color(1, 1, 1, 0))), std::vector<uint16_t>{ 0xFFFF });
}

TEST(ImageCodec, HalfFloatEncoding) {
	struct HalfCase {
		float value;
		uint16_t half;
	};
	const HalfCase cases[] = {
		{ 1.0f, 0x3C00 },
		{ 1.0015f, 0x3C01 }, // Cut, not rounded.
		{ 65504.0f, 0x7BFF },
		{ 65535.0f, 0x7BFF },
		{ 65536.0f, 0x7C00 },
		{ INFINITE, 0x7C00 },
		{ -INFINITE, 0xFC00 },
		{ NOT_A_NUMBER, 0x7FFF },
		{ 0x1p-14f, 0x0400 },
		{ 0.00001f, 0x0000 },
		{ -0.00001f, 0x0000 },
		{ -2.0f, 0xC000 },
	};
	for (const HalfCase &c : cases) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(Math::float_to_half(c.value), c.half);
		EXPECT_EQ(u16s_of(*written(Image::FORMAT_RH, Color(c.value, 0, 0))), std::vector<uint16_t>{ c.half });
	}
}

TEST(ImageCodec, HalfFloatDecodingIsExact) {
	EXPECT_EQ(Math::half_to_float(0x0001), 0x1p-24f);
	EXPECT_EQ(Math::half_to_float(0x03FF), 0x3FFp-24f);
	const float negative_zero = Math::half_to_float(0x8000);
	EXPECT_EQ(negative_zero, 0.0f);
	EXPECT_TRUE(std::signbit(negative_zero));
	EXPECT_EQ(Math::half_to_float(0x7BFF), 65504.0f);
	EXPECT_EQ(Math::half_to_float(0x7C00), INFINITE);
	EXPECT_TRUE(std::isnan(Math::half_to_float(0x7E00)));
	// Every finite half survives a trip through float.
	for (uint32_t half = 0; half < 0x10000; half++) {
		const uint32_t exponent = (half >> 10) & 0x1F;
		if (exponent == 0 || exponent == 0x1F) {
			continue; // Subnormals flush to +0 on the way back; infinities and NaNs are checked above.
		}
		ASSERT_EQ(Math::float_to_half(Math::half_to_float(uint16_t(half))), half);
	}
	EXPECT_EQ(read_back(Image::FORMAT_RGBAH, { 0x00, 0x3C, 0x00, 0xB8, 0x01, 0x00, 0x00, 0x00 }),
			Color(1.0f, -0.5f, 0x1p-24f, 0.0f));
	EXPECT_EQ(read_back(Image::FORMAT_RGH, { 0x00, 0x3C, 0x00, 0x40 }), Color(1, 2, 0, 1));
}

TEST(ImageCodec, SharedExponentEncoding) {
	struct RgbeCase {
		Color color;
		uint32_t bits;
	};
	const RgbeCase cases[] = {
		{ Color(1, 1, 1), 0x84020100 },
		{ Color(0.5f, 0.25f, 0.125f), 0x79010100 },
		{ Color(2, 1, 0), 0x88010100 },
		{ Color(0, 0, 0), 0x00000000 },
		{ Color(-1, 0.5f, 0), 0x78020000 },
		{ Color(65408, 0, 0), 0xF80001FF },
		{ Color(100000, 0, 0), 0xF80001FF },
	};
	for (const RgbeCase &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.bits);
		const std::vector<uint8_t> bytes = bytes_of(*written(Image::FORMAT_RGBE9995, c.color));
		EXPECT_EQ(uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24), c.bits);
	}
	EXPECT_EQ(read_back(Image::FORMAT_RGBE9995, { 0xFF, 0x01, 0x00, 0xF8 }), Color(65408, 0, 0, 1));
	EXPECT_EQ(read_back(Image::FORMAT_RGBE9995, { 0x00, 0x01, 0x02, 0x84 }), Color(1, 1, 1, 1));
}

TEST(ImageCodec, IntegerChannelsKeepTheirValues) {
	EXPECT_EQ(u16s_of(*written(Image::FORMAT_RGBA16I, Color(70000, -3, 2.9f, NOT_A_NUMBER))),
			(std::vector<uint16_t>{ 65535, 0, 2, 0 }));
	EXPECT_EQ(read_back(Image::FORMAT_RG16I, { 0xFF, 0xFF, 0x0C, 0x00 }), Color(65535, 12, 0, 1));
	EXPECT_EQ(read_back(Image::FORMAT_R16, { 0xFF, 0xFF }), Color(1, 0, 0, 1));
}

TEST(ImageCodec, FloatChannelsAreStoredAsTheyAre) {
	EXPECT_EQ(floats_of(*written(Image::FORMAT_RGBF, Color(-2.5f, 1e30f, 0.125f, 0.5f))),
			(std::vector<float>{ -2.5f, 1e30f, 0.125f }));
	Ref<Image> image = Image::create(1, 1, false, Image::FORMAT_RGF);
	write_floats(*image, { 3.5f, -1.0f });
	EXPECT_EQ(image->_get_color_at_ofs(image->ptr(), 0), Color(3.5f, -1.0f, 0, 1));
}

TEST(ImageCodec, CompressedFormatsHaveNoPixelEncoding) {
	Ref<Image> image = Image::create(4, 4, false, Image::FORMAT_DXT1);
	image->ptrw()[0] = 0x5A;
	const std::vector<uint8_t> before = bytes_of(*image);
	ErrorCapture errors;
	EXPECT_EQ(image->_get_color_at_ofs(image->ptr(), 0), Color(0, 0, 0, 1));
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Color()");
	EXPECT_EQ(errors.last().message, "Can't get_pixel() on compressed image, sorry.");
	EXPECT_EQ(errors.last().function, "_get_color_at_ofs");
	image->_set_color_at_ofs(image->ptrw(), 0, Color(1, 1, 1, 1));
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "Can't set_pixel() on compressed image, sorry.");
	EXPECT_EQ(errors.last().function, "_set_color_at_ofs");
	EXPECT_EQ(bytes_of(*image), before);
}

} // namespace
