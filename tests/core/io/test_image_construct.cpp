#include "core/io/image.h"

#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Vector<uint8_t> construct_test_bytes(int64_t p_size, uint8_t p_first = 0) {
	Vector<uint8_t> bytes;
	bytes.resize(p_size);
	for (int64_t i = 0; i < p_size; i++) {
		bytes.ptrw()[i] = uint8_t(p_first + i);
	}
	return bytes;
}

struct SizeRefusal {
	int32_t width;
	int32_t height;
	bool mipmaps;
	Image::Format format;
	int64_t given;
	const char *error;
	const char *message;
};

TEST(ImageConstruct, BytesFormRefusesWithItsTextsAndLeavesTheImageAsItWas) {
	const SizeRefusal cases[] = {
		{ 0, 4, false, Image::FORMAT_L8, 0, "Condition \"p_width <= 0\" is true.",
				"The Image width specified (0 pixels) must be greater than 0 pixels." },
		{ 4, -3, false, Image::FORMAT_L8, 0, "Condition \"p_height <= 0\" is true.",
				"The Image height specified (-3 pixels) must be greater than 0 pixels." },
		{ 16777217, 1, false, Image::FORMAT_R8, 0, "Condition \"p_width > MAX_WIDTH\" is true.",
				"The Image width specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		{ 1, 16777217, false, Image::FORMAT_R8, 0, "Condition \"p_height > MAX_HEIGHT\" is true.",
				"The Image height specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		{ 65536, 65536, false, Image::FORMAT_R8, 0, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				"Too many pixels for Image. Maximum is 16777216x16777216 = 268435456 pixels." },
		{ 4, 4, false, Image::FORMAT_MAX, 0, "Index p_format = 47 is out of bounds (FORMAT_MAX = 47).",
				"The Image format specified (47) is out of range. See Image's Format enum." },
		{ 4, 4, false, Image::Format(-1), 0, "Index p_format = -1 is out of bounds (FORMAT_MAX = 47).",
				"The Image format specified (-1) is out of range. See Image's Format enum." },
		{ 4, 4, false, Image::FORMAT_RGBA8, 10, "Method/function failed.",
				"Expected Image data size of 4x4x4 (RGBA8 without mipmaps) = 64 bytes, got 10 bytes instead." },
		{ 4, 4, true, Image::FORMAT_RGBA8, 64, "Method/function failed.",
				"Expected Image data size of 4x4x4 (RGBA8 with 2 mipmaps) = 84 bytes, got 64 bytes instead." },
		{ 2, 1, true, Image::FORMAT_L8, 0, "Method/function failed.",
				"Expected Image data size of 2x1x1 (Lum8 with 1 mipmap) = 3 bytes, got 0 bytes instead." },
		{ 1, 1, true, Image::FORMAT_RGBA8, 3, "Method/function failed.",
				"Expected Image data size of 1x1x4 (RGBA8 with 0 mipmaps) = 4 bytes, got 3 bytes instead." },
		{ 5, 3, false, Image::FORMAT_DXT1, 15, "Method/function failed.",
				"Expected Image data size of 5x3x1 (DXT1 RGB8 without mipmaps) = 16 bytes, got 15 bytes instead." },
	};
	for (const SizeRefusal &c : cases) {
		SCOPED_TRACE(c.message);
		Ref<Image> image = Image::create(2, 2, false, Image::FORMAT_LA8);
		const Vector<uint8_t> before = image->get_data();
		ErrorCapture errors;
		image->set_data(c.width, c.height, c.mipmaps, c.format, construct_test_bytes(c.given));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "initialize_data");
		EXPECT_EQ(image->get_width(), 2);
		EXPECT_EQ(image->get_format(), Image::FORMAT_LA8);
		EXPECT_EQ(image->get_data().ptr(), before.ptr());

		// The constructors leave a default image.
		Image constructed(c.width, c.height, c.mipmaps, c.format, construct_test_bytes(c.given));
		EXPECT_TRUE(constructed.is_empty());
		EXPECT_EQ(constructed.get_width(), 0);
		EXPECT_EQ(constructed.get_format(), Image::FORMAT_L8);
	}
}

TEST(ImageConstruct, BytesFormSharesTheGivenBytes) {
	ErrorCapture errors;
	const Vector<uint8_t> chain = construct_test_bytes(84, 1);
	Ref<Image> image = Image::create_from_data(4, 4, true, Image::FORMAT_RGBA8, chain);
	EXPECT_EQ(image->get_data().ptr(), chain.ptr());
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(image->get_data_size(), 84);

	// Limits are inclusive.
	const Vector<uint8_t> widest = construct_test_bytes(16777216 * 16);
	image->initialize_data(16777216, 16, false, Image::FORMAT_R8, widest);
	EXPECT_EQ(image->get_width(), 16777216);
	EXPECT_EQ(image->get_height(), 16);
	EXPECT_FALSE(image->has_mipmaps());
	EXPECT_TRUE(errors.empty());
}

TEST(ImageConstruct, ChainArithmetic) {
	EXPECT_EQ(Image::get_image_mipmap_offset(8, 4, Image::FORMAT_RGBA8, 0), 0);
	EXPECT_EQ(Image::get_image_mipmap_offset(8, 4, Image::FORMAT_RGBA8, 1), 128);
	int32_t width = 0;
	int32_t height = 0;
	EXPECT_EQ(Image::get_image_mipmap_offset_and_dimensions(8, 4, Image::FORMAT_RGBA8, 2, width, height), 160);
	EXPECT_EQ(width, 2);
	EXPECT_EQ(height, 1);
	EXPECT_EQ(Image::get_image_mipmap_offset_and_dimensions(8, 4, Image::FORMAT_RGBA8, 0, width, height), 0);
	EXPECT_EQ(width, 8);
	EXPECT_EQ(height, 4);
	EXPECT_EQ(Image::get_image_mipmap_size(8, 4, Image::FORMAT_RGBA8, 0), Vector2i(4, 2));
	EXPECT_EQ(Image::get_image_mipmap_size(8, 4, Image::FORMAT_RGBA8, 2), Vector2i(1, 1));
}

TEST(ImageConstruct, FormatNamesAndTheDictionaryForm) {
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_RGB565), "RGBA5551");
	EXPECT_EQ(Image::get_format_name(Image::FORMAT_DXT5_RA_AS_RG), "FORMAT_DXT5_RA_AS_RG");
	{
		ErrorCapture errors;
		EXPECT_TRUE(Image::get_format_name(Image::FORMAT_MAX).is_empty());
		EXPECT_EQ(errors.last().error, "Index p_format = 47 is out of bounds (FORMAT_MAX = 47).");
	}

	Ref<Image> source = make_image(2, 1, Image::FORMAT_RGB565, { 1, 2, 3, 4 });
	const Dictionary stored = source->_get_data();
	EXPECT_EQ(String(stored["format"]), "RGBA5551");
	EXPECT_EQ(int64_t(stored["width"]), 2);
	EXPECT_EQ(int64_t(stored["height"]), 1);
	EXPECT_FALSE(bool(stored["mipmaps"]));

	Ref<Image> restored;
	restored.instantiate();
	restored->_set_data(stored);
	EXPECT_EQ(restored->get_format(), Image::FORMAT_RGB565);
	EXPECT_EQ(restored->get_size(), Vector2i(2, 1));
	EXPECT_EQ(bytes_of(*restored), bytes_of(*source));

	Dictionary wrong_name = stored.duplicate();
	wrong_name["format"] = "RGB565";
	ErrorCapture errors;
	Ref<Image> untouched = Image::create(1, 1, false, Image::FORMAT_L8);
	untouched->_set_data(wrong_name);
	EXPECT_EQ(errors.last().error, "Condition \"ddformat == FORMAT_MAX\" is true.");
	EXPECT_EQ(errors.last().function, "_set_data");
	EXPECT_EQ(untouched->get_format(), Image::FORMAT_L8);

	for (const char *key : { "width", "height", "format", "mipmaps", "data" }) {
		Dictionary missing = stored.duplicate();
		missing.erase(key);
		untouched->_set_data(missing);
		EXPECT_EQ(errors.last().error, "Condition \"!p_data.has(\"" + std::string(key) + "\")\" is true.");
		EXPECT_EQ(untouched->get_format(), Image::FORMAT_L8);
	}
}

TEST(ImageConstruct, CopiesShareBytesUntilOneWrites) {
	Ref<Image> source = make_image(2, 2, Image::FORMAT_L8, { 1, 2, 3, 4 });
	source->set_name("source");
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_internals_from(source);
	EXPECT_EQ(copy->ptr(), source->ptr());
	EXPECT_TRUE(copy->get_name().is_empty());
	copy->ptrw()[0] = 9;
	EXPECT_EQ(source->ptr()[0], 1);
	EXPECT_EQ(copy->ptr()[0], 9);

	Ref<Image> duplicate = source->duplicate();
	ASSERT_TRUE(duplicate.is_valid());
	EXPECT_EQ(duplicate->ptr(), source->ptr());
	EXPECT_EQ(duplicate->get_size(), Vector2i(2, 2));
	EXPECT_TRUE(duplicate->get_name().is_empty());

	ErrorCapture errors;
	copy->copy_internals_from(Ref<Image>());
	EXPECT_EQ(errors.last().error, "Condition \"p_image.is_null()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot copy image internals: invalid Image object.");
	EXPECT_EQ(copy->ptr()[0], 9);
}

TEST(ImageConstruct, ClearMipmapsAndLevelsAsImages) {
	Ref<Image> image = Image::create_from_data(4, 2, true, Image::FORMAT_L8, construct_test_bytes(11, 1));
	Ref<Image> level = image->get_image_from_mipmap(1);
	ASSERT_TRUE(level.is_valid());
	EXPECT_EQ(level->get_size(), Vector2i(2, 1));
	EXPECT_FALSE(level->has_mipmaps());
	EXPECT_EQ(bytes_of(*level), (std::vector<uint8_t>{ 9, 10 }));

	{
		ErrorCapture errors;
		EXPECT_TRUE(image->get_image_from_mipmap(3).is_null());
		EXPECT_EQ(errors.last().error, "Index p_mipmap = 3 is out of bounds (get_mipmap_count() + 1 = 3).");
		EXPECT_TRUE(Image::create(4, 2, false, Image::FORMAT_L8)->get_image_from_mipmap(1).is_null());
		EXPECT_EQ(errors.count(), 2u);
	}

	image->clear_mipmaps();
	EXPECT_FALSE(image->has_mipmaps());
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
	image->clear_mipmaps();
	EXPECT_EQ(image->get_data_size(), 8);
	Image empty;
	empty.clear_mipmaps();
	EXPECT_TRUE(empty.is_empty());
}

Ref<Image> construct_test_png_hook(const uint8_t *p_data, int32_t p_size) {
	return p_size == 1 && p_data[0] == 'P' ? Image::create(3, 1, false, Image::FORMAT_R8) : Ref<Image>();
}

Ref<Image> construct_test_jpg_hook(const uint8_t *, int32_t) {
	return Image::create(1, 2, false, Image::FORMAT_RGB8);
}

TEST(ImageConstruct, EncodedBytesGoThroughTheInstalledLoaders) {
	const uint8_t png[] = { 'P' };
	ErrorCapture errors;
	{
		Image nothing_installed(png, 1);
		EXPECT_TRUE(nothing_installed.is_empty());
		EXPECT_TRUE(errors.empty());
	}
	Image::_png_mem_loader_func = construct_test_png_hook;
	Image::_jpg_mem_loader_func = construct_test_jpg_hook;
	Image from_png(png, 1);
	EXPECT_EQ(from_png.get_format(), Image::FORMAT_R8);
	EXPECT_TRUE(errors.empty());
	// The PNG loader's refusal is reported, then the next loader is tried.
	const uint8_t other[] = { 'J' };
	Image from_jpg(other, 1);
	EXPECT_EQ(from_jpg.get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(errors.last().message, "Cannot copy image internals: invalid Image object.");
	Image::_png_mem_loader_func = nullptr;
	Image::_jpg_mem_loader_func = nullptr;
}

TEST(ImageConstruct, XpmPictures) {
	const char *plain[] = { "2 2 2 1", "a c #FF0000", "b\tc\t#00ff80", "ab", "ba" };
	Image image(plain, 5);
	EXPECT_EQ(image.get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(bytes_of(image), (std::vector<uint8_t>{ 255, 0, 0, 0, 255, 128, 0, 255, 128, 255, 0, 0 }));

	const char *transparent[] = { "2 1 2 2", "..  c #FF00FF", "##  c #0A0B0C", "..##" };
	Image with_alpha(transparent, 4);
	EXPECT_EQ(with_alpha.get_format(), Image::FORMAT_RGBA8);
	EXPECT_EQ(bytes_of(with_alpha), (std::vector<uint8_t>{ 0, 0, 0, 0, 10, 11, 12, 255 }));
}

TEST(ImageConstruct, XpmRefusals) {
	struct XpmCase {
		std::vector<const char *> lines;
		const char *error;
	};
	const XpmCase cases[] = {
		{ { "1 1 32767 1" }, "Condition \"colormap_size > 32766\" is true." },
		{ { "1 1 1 6" }, "Condition \"pixelchars > 5\" is true." },
		{ { "32768 1 1 1" }, "Condition \"size_width > 32767\" is true." },
		{ { "1 32768 1 1" }, "Condition \"size_height > 32767\" is true." },
		{ { "1 1 1 0", "a c #000000", "a" }, "Condition \"pixelchars < 1\" is true." },
		{ { "0 1 1 1", "a c #000000", "a" }, "Condition \"size_width < 1 || size_height < 1\" is true." },
		{ { "1 1 2 1", "a c #000000" }, "Index line = 2 is out of bounds (p_line_count = 2)." },
		{ { "1 1 1 2", "a", "aa" }, "Condition \"strnlen(colour_line, size_t(pixelchars)) < size_t(pixelchars)\" is true." },
		{ { "1 1 1 1", "a c red", "a" }, "Parameter \"colorptr\" is null." },
		{ { "1 1 1 1", "a c #000000", "b" }, "Parameter \"colorptr\" is null." },
	};
	for (const XpmCase &c : cases) {
		SCOPED_TRACE(c.error);
		ErrorCapture errors;
		Image image(c.lines.data(), int64_t(c.lines.size()));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
	}
}

TEST(ImageConstruct, XpmStopsAtAMissingKeyOrRowKeepingWhatItWrote) {
	const char *lines[] = { "2 3 1 1", "x c #102030", "xx", "x?", "xx" };
	ErrorCapture errors;
	Image image(lines, 5);
	EXPECT_EQ(errors.last().error, "Parameter \"colorptr\" is null.");
	EXPECT_EQ(bytes_of(image), (std::vector<uint8_t>{ 16, 32, 48, 16, 32, 48, 16, 32, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

	Image short_picture(lines, 3);
	EXPECT_EQ(errors.last().error, "Index line = 3 is out of bounds (p_line_count = 3).");
	EXPECT_EQ(short_picture.get_size(), Vector2i(2, 3));
	EXPECT_EQ(short_picture.ptr()[3], 16);

	const char *short_row[] = { "2 1 1 1", "x c #102030", "x" };
	Image truncated(short_row, 3);
	EXPECT_EQ(errors.last().error, "Condition \"strnlen(row, row_chars) < row_chars\" is true.");
}

} // namespace
