#include "core/io/image.h"

#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct ChainCase {
	int32_t width;
	int32_t height;
	Image::Format format;
	int64_t data_size;
	int32_t mipmap_count;
	std::vector<int64_t> offsets;
};

TEST(ImageLayout, ChainSizesCountsAndOffsets) {
	const ChainCase cases[] = {
		{ 1, 1, Image::FORMAT_L8, 1, 0, { 0 } },
		{ 4, 2, Image::FORMAT_RGBA8, 44, 2, { 0, 32, 40 } },
		{ 5, 3, Image::FORMAT_RGBA8, 72, 2, { 0, 60, 68 } },
		{ 8, 8, Image::FORMAT_DXT1, 56, 3, { 0, 32, 40, 48 } },
		{ 16, 16, Image::FORMAT_ASTC_8x8, 128, 4, { 0, 64, 80, 96, 112 } },
		{ 16, 16, Image::FORMAT_ASTC_8x8_HDR, 512, 4, { 0, 256, 320, 384, 448 } },
		{ 256, 256, Image::FORMAT_RGBA8, 349524, 8, {} },
	};
	for (const ChainCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
		EXPECT_EQ(Image::get_image_data_size(c.width, c.height, c.format, true), c.data_size);
		EXPECT_EQ(Image::get_image_required_mipmaps(c.width, c.height, c.format), c.mipmap_count);

		Ref<Image> image = Image::create(c.width, c.height, true, c.format);
		ASSERT_FALSE(image->is_empty());
		EXPECT_EQ(image->get_mipmap_count(), c.mipmap_count);
		for (size_t level = 0; level < c.offsets.size(); level++) {
			EXPECT_EQ(image->get_mipmap_offset(int32_t(level)), c.offsets[level]) << "level " << level;
		}
		// The last level ends where the data ends.
		int64_t offset = 0;
		int64_t size = 0;
		image->get_mipmap_offset_and_size(c.mipmap_count, offset, size);
		EXPECT_EQ(offset + size, c.data_size);
	}
}

TEST(ImageLayout, SmallCompressedLevelsReportTheBlockSize) {
	Ref<Image> image = Image::create(8, 8, true, Image::FORMAT_DXT1);
	for (int32_t level = 1; level <= 3; level++) {
		int64_t offset = 0;
		int64_t size = 0;
		int32_t width = 0;
		int32_t height = 0;
		image->get_mipmap_offset_size_and_dimensions(level, offset, size, width, height);
		EXPECT_EQ(width, 4);
		EXPECT_EQ(height, 4);
		EXPECT_EQ(size, 8);
	}
	// The chain itself halves below the block: 4×4 DXT1 still has a 2×2 and a 1×1 level.
	EXPECT_EQ(Image::get_image_required_mipmaps(4, 4, Image::FORMAT_DXT1), 2);
	EXPECT_EQ(Image::get_image_data_size(5, 3, Image::FORMAT_DXT1, false), 16);
	EXPECT_EQ(Image::get_image_data_size(5, 3, Image::FORMAT_DXT1, true), 32);
}

TEST(ImageLayout, ChainWithALevelLimit) {
	int32_t levels = -1;
	int32_t next_width = 0;
	int32_t next_height = 0;
	// Levels 0 and 1 of 8×4 RGBA8: 128 + 32 bytes; the level after them is 2×1.
	EXPECT_EQ(Image::compute_mipmap_chain_size(8, 4, Image::FORMAT_RGBA8, levels, 1, &next_width, &next_height), 160);
	EXPECT_EQ(levels, 1);
	EXPECT_EQ(next_width, 2);
	EXPECT_EQ(next_height, 1);
	EXPECT_EQ(Image::compute_mipmap_chain_size(8, 4, Image::FORMAT_RGBA8, levels, 0), 128);
	EXPECT_EQ(levels, 0);
}

TEST(ImageLayout, LevelsFarPastTheChainAreCountedWithoutWalkingThem) {
	int32_t levels = 0;
	// One byte per 1×1 level: level 0 plus INT32_MAX more.
	EXPECT_EQ(Image::compute_mipmap_chain_size(1, 1, Image::FORMAT_L8, levels, INT32_MAX), int64_t(INT32_MAX) + 1);
	EXPECT_EQ(levels, INT32_MAX);

	Ref<Image> image = Image::create(8, 8, true, Image::FORMAT_DXT1);
	int64_t offset = 0;
	int64_t size = 0;
	image->get_mipmap_offset_and_size(INT32_MAX, offset, size);
	EXPECT_EQ(size, 8);
	EXPECT_EQ(offset, 32 + (int64_t(INT32_MAX) - 1) * 8);
	image->get_mipmap_offset_and_size(-1, offset, size);
	EXPECT_EQ(offset, 0);
	EXPECT_EQ(size, 0);
}

TEST(ImageLayout, MipmapOffsetOutsideTheChainIsAnIndexError) {
	Ref<Image> image = Image::create(4, 2, true, Image::FORMAT_RGBA8);
	ErrorCapture errors;
	EXPECT_EQ(image->get_mipmap_offset(-1), -1);
	EXPECT_EQ(errors.last().error, "Index p_mipmap = -1 is out of bounds (get_mipmap_count() + 1 = 3).");
	EXPECT_EQ(errors.last().function, "get_mipmap_offset");
	EXPECT_EQ(image->get_mipmap_offset(3), -1);
	EXPECT_EQ(errors.last().error, "Index p_mipmap = 3 is out of bounds (get_mipmap_count() + 1 = 3).");
	EXPECT_EQ(errors.count(), 2u);

	Ref<Image> flat = Image::create(4, 2, false, Image::FORMAT_RGBA8);
	EXPECT_EQ(flat->get_mipmap_offset(0), 0);
	EXPECT_EQ(flat->get_mipmap_offset(1), -1);
	EXPECT_EQ(errors.count(), 3u);
}

TEST(ImageLayout, FormatNumbers) {
	EXPECT_EQ(Image::get_format_pixel_size(Image::FORMAT_RGBAF), 16);
	EXPECT_EQ(Image::get_format_pixel_size(Image::FORMAT_DXT5), 1);
	EXPECT_EQ(Image::get_format_pixel_rshift(Image::FORMAT_ETC2_RGB8A1), 1);
	EXPECT_EQ(Image::get_format_pixel_rshift(Image::FORMAT_ASTC_8x8), 2);
	EXPECT_EQ(Image::get_format_pixel_rshift(Image::FORMAT_ASTC_8x8_HDR), 0);
	EXPECT_EQ(Image::get_format_block_size(Image::FORMAT_ASTC_4x4_HDR), 4);
	EXPECT_EQ(Image::get_format_block_size(Image::FORMAT_ASTC_8x8_HDR), 8);
	EXPECT_EQ(Image::get_format_block_size(Image::FORMAT_R16), 1);
	int32_t min_width = 0;
	int32_t min_height = 0;
	Image::get_format_min_pixel_size(Image::FORMAT_ASTC_8x8, min_width, min_height);
	EXPECT_EQ(min_width, 8);
	EXPECT_EQ(min_height, 8);
	// Out of range: 0 bytes, shift 0, block 1.
	for (Image::Format format : { Image::FORMAT_MAX, Image::Format(-1) }) {
		EXPECT_EQ(Image::get_format_pixel_size(format), 0);
		EXPECT_EQ(Image::get_format_pixel_rshift(format), 0);
		EXPECT_EQ(Image::get_format_block_size(format), 1);
		EXPECT_FALSE(Image::is_format_compressed(format));
	}
	EXPECT_FALSE(Image::is_format_compressed(Image::FORMAT_RGBE9995));
	EXPECT_TRUE(Image::is_format_compressed(Image::FORMAT_DXT1));
	EXPECT_TRUE(Image::is_format_compressed(Image::FORMAT_ASTC_8x8_HDR));
	EXPECT_FALSE(Image::is_format_compressed(Image::FORMAT_R16));
}

TEST(ImageLayout, FormatNames) {
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_RGB565), "RGBA5551");
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_DXT5_RA_AS_RG), "FORMAT_DXT5_RA_AS_RG");
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_L8), "Lum8");
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_RGBA16I), "RGBA16Int");

	ErrorCapture errors;
	EXPECT_TRUE(Image::get_format_name(Image::FORMAT_MAX).is_empty());
	EXPECT_EQ(errors.last().error, "Index p_format = 47 is out of bounds (FORMAT_MAX = 47).");
	EXPECT_EQ(errors.last().function, "get_format_name");
}

// A 3×2 RGBA8 image whose bytes are not all zero, to see refusals leave it alone.
Ref<Image> make_marked_image() {
	Ref<Image> image = Image::create(3, 2, true, Image::FORMAT_RGBA8);
	image->ptrw()[0] = 42;
	return image;
}

void expect_marked_image(const Ref<Image> &p_image) {
	EXPECT_EQ(p_image->get_width(), 3);
	EXPECT_EQ(p_image->get_height(), 2);
	EXPECT_EQ(p_image->get_format(), Image::FORMAT_RGBA8);
	EXPECT_TRUE(p_image->has_mipmaps());
	EXPECT_EQ(p_image->ptr()[0], 42);
}

TEST(ImageLayout, InitializeDataRefusesInOrder) {
	struct RefusalCase {
		int32_t width;
		int32_t height;
		Image::Format format;
		const char *error;
		const char *message;
	};
	const RefusalCase cases[] = {
		{ 0, -5, Image::FORMAT_MAX, "Condition \"p_width <= 0\" is true.",
				"The Image width specified (0 pixels) must be greater than 0 pixels." },
		{ 3, -5, Image::FORMAT_MAX, "Condition \"p_height <= 0\" is true.",
				"The Image height specified (-5 pixels) must be greater than 0 pixels." },
		{ 16777217, 16777217, Image::FORMAT_MAX, "Condition \"p_width > MAX_WIDTH\" is true.",
				"The Image width specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		{ 1, 16777217, Image::FORMAT_MAX, "Condition \"p_height > MAX_HEIGHT\" is true.",
				"The Image height specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		// The 32-bit product of 65536 × 65536 would be 0.
		{ 65536, 65536, Image::FORMAT_MAX, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				"Too many pixels for Image. Maximum is 16777216x16777216 = 268435456 pixels." },
		{ 4, 4, Image::FORMAT_MAX, "Index p_format = 47 is out of bounds (FORMAT_MAX = 47).",
				"The Image format specified (47) is out of range. See Image's Format enum." },
		{ 4, 4, Image::Format(-1), "Index p_format = -1 is out of bounds (FORMAT_MAX = 47).",
				"The Image format specified (-1) is out of range. See Image's Format enum." },
	};
	Ref<Image> image = make_marked_image();
	for (const RefusalCase &c : cases) {
		SCOPED_TRACE(c.error);
		ErrorCapture errors;
		image->initialize_data(c.width, c.height, false, c.format);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "initialize_data");
		expect_marked_image(image);
	}
}

TEST(ImageLayout, InitializeDataAtTheLimitsAndZeroFill) {
	ErrorCapture errors;
	{
		// Exactly MAX_PIXELS.
		Ref<Image> image = Image::create(16777216, 16, false, Image::FORMAT_R8);
		EXPECT_EQ(image->get_width(), 16777216);
		EXPECT_EQ(image->get_height(), 16);
	}
	Ref<Image> image = make_marked_image();
	image->initialize_data(2, 2, false, Image::FORMAT_LA8);
	EXPECT_EQ(errors.count(), 0u);
	EXPECT_EQ(image->get_format(), Image::FORMAT_LA8);
	EXPECT_FALSE(image->has_mipmaps());
	EXPECT_EQ(image->get_size(), Vector2i(2, 2));
	EXPECT_EQ(bytes_of(*image), std::vector<uint8_t>(8, 0));
}

TEST(ImageLayout, CreateAndEmptyImages) {
	Ref<Image> blank;
	blank.instantiate();
	EXPECT_TRUE(blank->is_empty());
	EXPECT_EQ(blank->get_width(), 0);
	EXPECT_EQ(blank->get_format(), Image::FORMAT_L8);
	EXPECT_FALSE(blank->has_mipmaps());
	EXPECT_EQ(blank->get_mipmap_count(), 0);

	ErrorCapture errors;
	Ref<Image> refused = Image::create_empty(0, 4, false, Image::FORMAT_RGB8);
	ASSERT_TRUE(refused.is_valid());
	EXPECT_TRUE(refused->is_empty());
	EXPECT_EQ(errors.count(), 1u);

	Ref<Image> made = Image::create_empty(4, 8, false, Image::FORMAT_RGB8);
	EXPECT_EQ(bytes_of(*made).size(), 96u);
	EXPECT_TRUE(made->is_size_po2());
	EXPECT_FALSE(Image::create(3, 8, false, Image::FORMAT_L8)->is_size_po2());
	EXPECT_FALSE(blank->is_size_po2());
}

TEST(ImageLayout, Validate3DImageList) {
	// A 4×4×2 volume with mipmaps: two 4×4 slices, one 2×2, one 1×1.
	Vector<Ref<Image>> images;
	for (int32_t side : { 4, 4, 2, 1 }) {
		images.push_back(Image::create(side, side, false, Image::FORMAT_RGBA8));
	}
	const Image::Format f = Image::FORMAT_RGBA8;
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, images), Image::VALIDATE_3D_OK);

	Vector<Ref<Image>> three = images;
	three.remove_at(3);
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, three), Image::VALIDATE_3D_MISSING_IMAGES);

	Vector<Ref<Image>> five = images;
	five.push_back(Image::create(1, 1, false, f));
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, five), Image::VALIDATE_3D_TOO_MANY_IMAGES);

	// Without mipmaps only the two slices of level 0 belong.
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, false, images), Image::VALIDATE_3D_TOO_MANY_IMAGES);

	// Wrong format and wrong size in one image: the format is reported.
	Vector<Ref<Image>> mismatched = images;
	mismatched.set(0, Image::create(8, 8, false, Image::FORMAT_RGB8));
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, mismatched), Image::VALIDATE_3D_FORMAT_MISMATCH);
	mismatched.set(0, Image::create(8, 8, false, f));
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, mismatched), Image::VALIDATE_3D_SIZE_MISMATCH);
	mismatched.set(0, Image::create(4, 4, true, f));
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, mismatched), Image::VALIDATE_3D_HAS_MIPMAPS);
	mismatched.set(0, Ref<Image>());
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, mismatched), Image::VALIDATE_3D_EMPTY_IMAGE);
	Ref<Image> empty;
	empty.instantiate();
	mismatched.set(0, empty);
	EXPECT_EQ(Image::validate_3d_image(f, 4, 4, 2, true, mismatched), Image::VALIDATE_3D_EMPTY_IMAGE);
}

TEST(ImageLayout, Validate3DMessages) {
	EXPECT_EQ(Image::get_3d_validation_message(Image::VALIDATE_3D_OK), "Ok");
	EXPECT_EQ(Image::get_3d_validation_message(Image::VALIDATE_3D_MISSING_IMAGES), "Missing Images");
	EXPECT_EQ(Image::get_3d_validation_message(Image::VALIDATE_3D_HAS_MIPMAPS), "Image has included mipmaps");
	EXPECT_TRUE(Image::get_3d_validation_message(Image::Validate3DResult(7)).is_empty());
	EXPECT_TRUE(Image::get_3d_validation_message(Image::Validate3DResult(-1)).is_empty());
}

} // namespace
