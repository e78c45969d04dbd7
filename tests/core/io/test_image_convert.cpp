#include "core/io/image.h"

#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageConvert, EightBitToGreyUsesLuminance) {
	struct LuminanceCase {
		uint8_t r, g, b;
		uint8_t grey;
	};
	const LuminanceCase cases[] = {
		{ 255, 0, 0, 54 },
		{ 0, 255, 0, 182 },
		{ 0, 0, 255, 18 },
		{ 255, 255, 255, 255 },
		{ 128, 64, 32, 75 },
		{ 77, 77, 77, 77 },
	};
	for (const LuminanceCase &c : cases) {
		SCOPED_TRACE(testing::Message() << int(c.r) << " " << int(c.g) << " " << int(c.b));
		Ref<Image> grey = make_image(1, 1, Image::FORMAT_RGBA8, { c.r, c.g, c.b, 200 });
		grey->convert(Image::FORMAT_L8);
		EXPECT_EQ(grey->get_format(), Image::FORMAT_L8);
		EXPECT_EQ(bytes_of(*grey), std::vector<uint8_t>{ c.grey });

		Ref<Image> with_alpha = make_image(1, 1, Image::FORMAT_RGB8, { c.r, c.g, c.b });
		with_alpha->convert(Image::FORMAT_LA8);
		EXPECT_EQ(bytes_of(*with_alpha), (std::vector<uint8_t>{ c.grey, 255 }));
	}
}

TEST(ImageConvert, EightBitChannelsMoveAndFill) {
	struct ChannelCase {
		Image::Format from;
		std::initializer_list<uint8_t> bytes;
		Image::Format to;
		std::vector<uint8_t> expected;
	};
	const ChannelCase cases[] = {
		{ Image::FORMAT_L8, { 77 }, Image::FORMAT_RGBA8, { 77, 77, 77, 255 } },
		{ Image::FORMAT_LA8, { 90, 10 }, Image::FORMAT_L8, { 90 } },
		{ Image::FORMAT_LA8, { 90, 10 }, Image::FORMAT_RGBA8, { 90, 90, 90, 10 } },
		{ Image::FORMAT_RGB8, { 10, 20, 30 }, Image::FORMAT_RG8, { 10, 20 } },
		{ Image::FORMAT_RG8, { 10, 20 }, Image::FORMAT_RGBA8, { 10, 20, 0, 255 } },
		{ Image::FORMAT_R8, { 10 }, Image::FORMAT_RGB8, { 10, 0, 0 } },
		{ Image::FORMAT_RGBA8, { 1, 2, 3, 4 }, Image::FORMAT_R8, { 1 } },
	};
	for (const ChannelCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
		Ref<Image> image = make_image(1, 1, c.from, c.bytes);
		image->convert(c.to);
		EXPECT_EQ(bytes_of(*image), c.expected);
	}
}

TEST(ImageConvert, WiderFamiliesCopyChannelsBitForBit) {
	Ref<Image> floats = Image::create(1, 1, false, Image::FORMAT_RF);
	write_floats(*floats, { 2.5f });
	floats->convert(Image::FORMAT_RGBAF);
	EXPECT_EQ(floats_of(*floats), (std::vector<float>{ 2.5f, 0.0f, 0.0f, 1.0f }));

	// Halves move as raw patterns, a missing alpha becoming half 1.0.
	Ref<Image> halves = Image::create(1, 1, false, Image::FORMAT_RH);
	write_u16s(*halves, { 0x3555 });
	halves->convert(Image::FORMAT_RGBAH);
	EXPECT_EQ(u16s_of(*halves), (std::vector<uint16_t>{ 0x3555, 0x0000, 0x0000, 0x3C00 }));

	Ref<Image> words = Image::create(1, 1, false, Image::FORMAT_R16);
	write_u16s(*words, { 3 });
	words->convert(Image::FORMAT_RG16);
	EXPECT_EQ(u16s_of(*words), (std::vector<uint16_t>{ 3, 0 }));
	words->convert(Image::FORMAT_R16);
	EXPECT_EQ(u16s_of(*words), std::vector<uint16_t>{ 3 });
	words->convert(Image::FORMAT_RGBA16);
	EXPECT_EQ(u16s_of(*words), (std::vector<uint16_t>{ 3, 0, 0, 65535 }));

	Ref<Image> integers = Image::create(1, 1, false, Image::FORMAT_R16I);
	write_u16s(*integers, { 7 });
	integers->convert(Image::FORMAT_RGBA16I);
	EXPECT_EQ(u16s_of(*integers), (std::vector<uint16_t>{ 7, 0, 0, 1 }));
}

TEST(ImageConvert, OtherPairsGoThroughColours) {
	// The same red differs by path: luminance inside the 8-bit family, the largest channel here.
	Ref<Image> red = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	write_floats(*red, { 1, 0, 0, 1 });
	red->convert(Image::FORMAT_L8);
	EXPECT_EQ(bytes_of(*red), std::vector<uint8_t>{ 255 });

	Ref<Image> half_grey = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	write_floats(*half_grey, { 0.5f, 0.5f, 0.5f, 0.5f });
	half_grey->convert(Image::FORMAT_RGBA8);
	EXPECT_EQ(bytes_of(*half_grey), (std::vector<uint8_t>{ 127, 127, 127, 127 }));

	// Fields 1, 8, 15 and 0 of an RGBA4444 pixel.
	Ref<Image> packed = Image::create(1, 1, false, Image::FORMAT_RGBA4444);
	write_u16s(*packed, { 0x18F0 });
	packed->convert(Image::FORMAT_RGBA8);
	EXPECT_EQ(bytes_of(*packed), (std::vector<uint8_t>{ 17, 136, 255, 0 }));

	// Between two families: 8-bit to float and half to float.
	Ref<Image> bytes = make_image(1, 1, Image::FORMAT_RG8, { 51, 255 });
	bytes->convert(Image::FORMAT_RGBF);
	EXPECT_EQ(floats_of(*bytes), (std::vector<float>{ 0.2f, 1.0f, 0.0f }));
	Ref<Image> half = Image::create(1, 1, false, Image::FORMAT_RH);
	write_u16s(*half, { 0x3800 });
	half->convert(Image::FORMAT_RF);
	EXPECT_EQ(floats_of(*half), std::vector<float>{ 0.5f });
}

TEST(ImageConvert, EveryLevelIsConvertedFromItsOldLevel) {
	// 2×2 RGBA8 with its 1×1 level: red pixels, then a blue level.
	Ref<Image> image = make_image(2, 2, Image::FORMAT_RGBA8,
			{ 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255 }, true);
	image->convert(Image::FORMAT_LA8);
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(image->get_mipmap_count(), 1);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 54, 255, 54, 255, 54, 255, 54, 255, 18, 255 }));

	Ref<Image> through_colours = make_image(2, 1, Image::FORMAT_RGB8, { 0, 0, 0, 255, 255, 255, 51, 51, 51 }, true);
	through_colours->convert(Image::FORMAT_RF);
	EXPECT_EQ(floats_of(*through_colours), (std::vector<float>{ 0.0f, 1.0f, 0.2f }));
}

TEST(ImageConvert, RefusalsLeaveTheImageAlone) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	ErrorCapture errors;
	image->convert(Image::FORMAT_MAX);
	EXPECT_EQ(errors.last().error, "Index p_new_format = 47 is out of bounds (FORMAT_MAX = 47).");
	EXPECT_EQ(errors.last().message, "The Image format specified (47) is out of range. See Image's Format enum.");
	EXPECT_EQ(errors.last().function, "convert");
	image->convert(Image::Format(-1));
	EXPECT_EQ(errors.last().message, "The Image format specified (-1) is out of range. See Image's Format enum.");
	image->convert(Image::FORMAT_DXT1);
	EXPECT_EQ(errors.last().error,
			"Condition \"Image::is_format_compressed(format) || Image::is_format_compressed(p_new_format)\" is true.");
	EXPECT_EQ(errors.last().message,
			"Cannot convert to (or from) compressed formats. Use compress() and decompress() instead.");
	EXPECT_EQ(errors.count(), 3u);
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3 }));

	// A compressed image reports even when asked for its own format.
	Ref<Image> compressed = Image::create(4, 4, false, Image::FORMAT_DXT5);
	compressed->convert(Image::FORMAT_DXT5);
	EXPECT_EQ(errors.count(), 4u);
	EXPECT_EQ(compressed->get_format(), Image::FORMAT_DXT5);
}

TEST(ImageConvert, NothingToDoIsSilent) {
	ErrorCapture errors;
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	image->convert(Image::FORMAT_RGB8);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3 }));
	Ref<Image> empty;
	empty.instantiate();
	empty->convert(Image::FORMAT_RGBAF);
	EXPECT_TRUE(empty->is_empty());
	EXPECT_EQ(empty->get_format(), Image::FORMAT_L8);
	EXPECT_EQ(errors.count(), 0u);
}

} // namespace
