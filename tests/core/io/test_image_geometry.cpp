#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/math_defs.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A 3 × 2 L8 image "a b c / d e f" with a..f = 1..6.
Ref<Image> geometry_abc_def() {
	return make_image(3, 2, Image::FORMAT_L8, { 1, 2, 3, 4, 5, 6 });
}

// An image whose every byte of level 0 differs from its neighbours'.
Ref<Image> geometry_numbered(int32_t p_width, int32_t p_height, Image::Format p_format, bool p_mipmaps = false) {
	Ref<Image> image = Image::create(p_width, p_height, p_mipmaps, p_format);
	uint8_t *bytes = image->ptrw();
	const int64_t size = Image::get_image_data_size(p_width, p_height, p_format, false);
	for (int64_t i = 0; i < size; i++) {
		bytes[i] = uint8_t(i * 13 + 7);
	}
	return image;
}

// Level 0 turned a quarter clockwise (or counter-clockwise) by the textbook out-of-place loop.
std::vector<uint8_t> geometry_turned_copy(const Image &p_image, bool p_clockwise) {
	const int32_t w = p_image.get_width();
	const int32_t h = p_image.get_height();
	const size_t pixel = size_t(Image::get_format_pixel_size(p_image.get_format()));
	std::vector<uint8_t> out(size_t(w) * h * pixel);
	for (int32_t sy = 0; sy < h; sy++) {
		for (int32_t sx = 0; sx < w; sx++) {
			const int32_t dx = p_clockwise ? h - 1 - sy : sy;
			const int32_t dy = p_clockwise ? sx : w - 1 - sx;
			memcpy(&out[(size_t(dy) * h + dx) * pixel], p_image.ptr() + (size_t(sy) * w + sx) * pixel, pixel);
		}
	}
	return out;
}

TEST(ImageGeometry, CropCutsAndExtendsWithZeroPixels) {
	Ref<Image> image = make_image(4, 2, Image::FORMAT_R8, { 1, 2, 3, 4, 5, 6, 7, 8 });
	image->crop_from_point(2, 0, 4, 2);
	EXPECT_EQ(image->get_size(), Vector2i(4, 2));
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 3, 4, 0, 0, 7, 8, 0, 0 }));

	Ref<Image> corner = make_image(4, 2, Image::FORMAT_RGB8, { 9, 8, 7, 6 });
	corner->crop(1, 1);
	EXPECT_EQ(bytes_of(*corner), (std::vector<uint8_t>{ 9, 8, 7 }));

	// Starting past the old image leaves only zeros; mipmaps are rebuilt for the new size.
	Ref<Image> beyond = make_image(2, 2, Image::FORMAT_L8, { 200, 200, 200, 200 }, true);
	beyond->crop_from_point(5, 5, 4, 2);
	EXPECT_TRUE(beyond->has_mipmaps());
	EXPECT_EQ(bytes_of(*beyond), std::vector<uint8_t>(8 + 2 + 1, 0));

	Ref<Image> mipmapped = make_image(2, 2, Image::FORMAT_L8, { 100, 100, 100, 100 }, true);
	mipmapped->crop(4, 2);
	EXPECT_EQ(mipmapped->get_mipmap_count(), 2);
	EXPECT_EQ(level_bytes(*mipmapped, 1), (std::vector<uint8_t>{ 100, 0 }));
}

TEST(ImageGeometry, CropRefusals) {
	struct CropCase {
		Image::Format format;
		int32_t x, y, width, height;
		std::string error;
		std::string message;
	};
	const CropCase cases[] = {
		{ Image::FORMAT_DXT1, 0, 0, 4, 4, "Condition \"is_compressed()\" is true.",
				"Cannot crop in compressed image formats." },
		{ Image::FORMAT_L8, -1, 0, 1, 1, "Condition \"p_x < 0\" is true.", "Start x position cannot be smaller than 0." },
		{ Image::FORMAT_L8, 0, -1, 1, 1, "Condition \"p_y < 0\" is true.", "Start y position cannot be smaller than 0." },
		{ Image::FORMAT_L8, 0, 0, 0, 1, "Condition \"p_width <= 0\" is true.", "Width of image must be greater than 0." },
		{ Image::FORMAT_L8, 0, 0, 1, -3, "Condition \"p_height <= 0\" is true.",
				"Height of image must be greater than 0." },
		{ Image::FORMAT_L8, 16777215, 0, 2, 1, "Condition \"p_x + p_width > MAX_WIDTH\" is true.",
				"End x position cannot be greater than 16777216." },
		// Sums past the 32-bit range are still caught.
		{ Image::FORMAT_L8, INT32_MAX, 0, INT32_MAX, 1, "Condition \"p_x + p_width > MAX_WIDTH\" is true.",
				"End x position cannot be greater than 16777216." },
		{ Image::FORMAT_L8, 0, 16777216, 1, 1, "Condition \"p_y + p_height > MAX_HEIGHT\" is true.",
				"End y position cannot be greater than 16777216." },
		// Within both side limits but too many pixels: refused before anything is allocated.
		{ Image::FORMAT_L8, 0, 0, 16777216, 17, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				"Too many pixels for Image. Maximum is 16777216x16777216 = 268435456 pixels." },
	};
	for (const CropCase &c : cases) {
		SCOPED_TRACE(c.message);
		Ref<Image> image = geometry_numbered(4, 4, c.format);
		const std::vector<uint8_t> before = bytes_of(*image);
		ErrorCapture errors;
		image->crop_from_point(c.x, c.y, c.width, c.height);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "crop_from_point");
		EXPECT_EQ(image->get_size(), Vector2i(4, 4));
		EXPECT_EQ(bytes_of(*image), before);
	}

	// Cropping to the image's own size is silent and keeps the shared bytes.
	Ref<Image> image = geometry_numbered(3, 2, Image::FORMAT_RGBA8);
	const Vector<uint8_t> shared = image->get_data();
	ErrorCapture errors;
	image->crop(3, 2);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(image->ptr(), shared.ptr());
}

TEST(ImageGeometry, QuarterTurnsMovePixelsAsDescribed) {
	Ref<Image> clockwise = geometry_abc_def();
	clockwise->rotate_90(CLOCKWISE);
	EXPECT_EQ(clockwise->get_size(), Vector2i(2, 3));
	// d a / e b / f c
	EXPECT_EQ(bytes_of(*clockwise), (std::vector<uint8_t>{ 4, 1, 5, 2, 6, 3 }));

	Ref<Image> counter = geometry_abc_def();
	counter->rotate_90(COUNTERCLOCKWISE);
	// c f / b e / a d
	EXPECT_EQ(bytes_of(*counter), (std::vector<uint8_t>{ 3, 6, 2, 5, 1, 4 }));

	// Any other direction turns counter-clockwise.
	Ref<Image> other = geometry_abc_def();
	other->rotate_90(ClockDirection(7));
	EXPECT_EQ(bytes_of(*other), bytes_of(*counter));

	Ref<Image> four = geometry_abc_def();
	for (int32_t i = 0; i < 4; i++) {
		four->rotate_90(CLOCKWISE);
	}
	EXPECT_EQ(four->get_size(), Vector2i(3, 2));
	EXPECT_EQ(bytes_of(*four), bytes_of(*geometry_abc_def()));
}

TEST(ImageGeometry, InPlaceTurnsMatchAnOutOfPlaceLoop) {
	// Squares (odd and even) take the four-cycle path, other shapes the permutation cycles; the pixel
	// sizes cover every size a format has.
	const Vector2i sizes[] = { Vector2i(1, 1), Vector2i(4, 4), Vector2i(5, 5), Vector2i(1, 7), Vector2i(7, 1),
		Vector2i(6, 4), Vector2i(5, 3), Vector2i(16, 9) };
	const Image::Format formats[] = { Image::FORMAT_L8, Image::FORMAT_RG8, Image::FORMAT_RGB8, Image::FORMAT_RGBA8,
		Image::FORMAT_RGBH, Image::FORMAT_RGBAH, Image::FORMAT_RGBF, Image::FORMAT_RGBAF };
	for (const Vector2i &size : sizes) {
		for (Image::Format format : formats) {
			for (bool clockwise : { true, false }) {
				SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " format " +
						std::to_string(format) + (clockwise ? " cw" : " ccw"));
				Ref<Image> image = geometry_numbered(size.x, size.y, format);
				const std::vector<uint8_t> expected = geometry_turned_copy(*image, clockwise);
				image->rotate_90(clockwise ? CLOCKWISE : COUNTERCLOCKWISE);
				ASSERT_EQ(image->get_size(), Vector2i(size.y, size.x));
				ASSERT_EQ(bytes_of(*image), expected);
			}
		}
	}
}

TEST(ImageGeometry, TurnsAndMirrorsRebuildMipmaps) {
	Ref<Image> image = geometry_numbered(4, 2, Image::FORMAT_RGBA8, true);
	ASSERT_EQ(image->generate_mipmaps(), OK);
	image->rotate_90(CLOCKWISE);
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(image->get_size(), Vector2i(2, 4));
	Ref<Image> rebuilt = Image::create_from_data(2, 4, false, Image::FORMAT_RGBA8, image->get_data().slice(0, 32));
	ASSERT_EQ(rebuilt->generate_mipmaps(), OK);
	EXPECT_EQ(bytes_of(*image), bytes_of(*rebuilt));

	// A one-pixel-wide mirror changes no pixel, yet the levels are still rebuilt from level 0.
	Ref<Image> strip = make_image(1, 2, Image::FORMAT_L8, { 10, 30, 99 }, true);
	strip->flip_x();
	EXPECT_EQ(bytes_of(*strip), (std::vector<uint8_t>{ 10, 30, 20 }));
	Ref<Image> row = make_image(2, 1, Image::FORMAT_L8, { 10, 30, 99 }, true);
	row->flip_y();
	EXPECT_EQ(bytes_of(*row), (std::vector<uint8_t>{ 10, 30, 20 }));
}

TEST(ImageGeometry, HalfTurnsAndMirrors) {
	Ref<Image> single = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	single->rotate_180();
	EXPECT_EQ(bytes_of(*single), (std::vector<uint8_t>{ 1, 2, 3 }));
	Ref<Image> pair = make_image(2, 1, Image::FORMAT_RGB8, { 1, 2, 3, 4, 5, 6 });
	pair->rotate_180();
	EXPECT_EQ(bytes_of(*pair), (std::vector<uint8_t>{ 4, 5, 6, 1, 2, 3 }));
	Ref<Image> half = geometry_abc_def();
	half->rotate_180();
	EXPECT_EQ(bytes_of(*half), (std::vector<uint8_t>{ 6, 5, 4, 3, 2, 1 }));

	Ref<Image> mirrored = geometry_abc_def();
	mirrored->flip_x();
	EXPECT_EQ(bytes_of(*mirrored), (std::vector<uint8_t>{ 3, 2, 1, 6, 5, 4 }));
	mirrored->flip_y();
	EXPECT_EQ(bytes_of(*mirrored), (std::vector<uint8_t>{ 6, 5, 4, 3, 2, 1 }));

	Ref<Image> tall = make_image(2, 3, Image::FORMAT_LA8, { 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6 });
	tall->flip_y();
	EXPECT_EQ(bytes_of(*tall), (std::vector<uint8_t>{ 5, 5, 6, 6, 3, 3, 4, 4, 1, 1, 2, 2 }));

	// A mirror writes into its own copy of shared bytes.
	Ref<Image> original = geometry_abc_def();
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_internals_from(original);
	copy->flip_x();
	EXPECT_EQ(bytes_of(*original), bytes_of(*geometry_abc_def()));
}

TEST(ImageGeometry, TurnAndMirrorRefusals) {
	Ref<Image> compressed = Image::create(4, 4, true, Image::FORMAT_DXT5);
	ErrorCapture errors;
	compressed->rotate_90(CLOCKWISE);
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot rotate in compressed image formats.");
	EXPECT_EQ(errors.last().function, "rotate_90");
	compressed->rotate_180();
	EXPECT_EQ(errors.last().message, "Cannot rotate in compressed image formats.");
	EXPECT_EQ(errors.last().function, "rotate_180");
	compressed->flip_x();
	EXPECT_EQ(errors.last().message, "Cannot flip_x in compressed image formats.");
	compressed->flip_y();
	EXPECT_EQ(errors.last().message, "Cannot flip_y in compressed image formats.");
	EXPECT_TRUE(compressed->has_mipmaps());
	EXPECT_EQ(errors.count(), 4u);

	Image empty;
	empty.rotate_90(CLOCKWISE);
	EXPECT_EQ(errors.last().error, "Condition \"width <= 0\" is true.");
	EXPECT_EQ(errors.last().message, "The Image width specified (0 pixels) must be greater than 0 pixels.");
	empty.rotate_180();
	EXPECT_EQ(errors.last().function, "rotate_180");
	EXPECT_EQ(errors.count(), 6u);
	// Mirrors of an empty image have nothing to do.
	empty.flip_x();
	empty.flip_y();
	EXPECT_EQ(errors.count(), 6u);
}

TEST(ImageGeometry, ShrinkHalvesWithTheBoxFilter) {
	Ref<Image> image = make_image(4, 2, Image::FORMAT_RGBA8,
			{ 0, 0, 0, 0, 1, 1, 1, 1, 10, 10, 10, 10, 20, 20, 20, 20, //
					1, 1, 1, 1, 1, 1, 1, 1, 30, 30, 30, 30, 42, 42, 42, 42 });
	image->shrink_x2();
	EXPECT_EQ(image->get_size(), Vector2i(2, 1));
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 1, 1, 1, 26, 26, 26, 26 }));

	// With mipmaps level 1 becomes level 0 and the rest of the chain moves up with it.
	Ref<Image> chain = geometry_numbered(1, 5, Image::FORMAT_L8);
	ASSERT_EQ(chain->generate_mipmaps(), OK);
	const std::vector<uint8_t> levels = bytes_of(*chain);
	chain->shrink_x2();
	EXPECT_EQ(chain->get_size(), Vector2i(1, 2));
	EXPECT_TRUE(chain->has_mipmaps());
	EXPECT_EQ(bytes_of(*chain), std::vector<uint8_t>(levels.begin() + 5, levels.end()));

	// Compressed images keep whole levels, so dropping level 0 works for them too.
	Ref<Image> blocks = Image::create(8, 8, true, Image::FORMAT_DXT1);
	blocks->shrink_x2();
	EXPECT_EQ(blocks->get_size(), Vector2i(4, 4));
	EXPECT_EQ(blocks->get_data_size(), Image::get_image_data_size(4, 4, Image::FORMAT_DXT1, true));
}

TEST(ImageGeometry, ShrinkRefusals) {
	ErrorCapture errors;
	Ref<Image> strip = geometry_numbered(1, 5, Image::FORMAT_L8);
	strip->shrink_x2();
	EXPECT_EQ(errors.last().error, "Condition \"data.is_empty() || new_data.is_empty()\" is true.");
	EXPECT_EQ(errors.last().function, "shrink_x2");
	EXPECT_EQ(strip->get_size(), Vector2i(1, 5));

	Image empty;
	empty.shrink_x2();
	EXPECT_EQ(errors.last().error, "Condition \"data.is_empty()\" is true.");

	Ref<Image> blocks = Image::create(8, 8, false, Image::FORMAT_DXT1);
	blocks->shrink_x2();
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(blocks->get_size(), Vector2i(8, 8));

	// A single pixel with the mipmap flag has no level 1 to become level 0.
	Ref<Image> dot = make_image(1, 1, Image::FORMAT_RGBA8, { 1, 2, 3, 4 }, true);
	dot->shrink_x2();
	EXPECT_EQ(errors.last().error, "Condition \"get_mipmap_count() < 1\" is true.");
	EXPECT_EQ(bytes_of(*dot), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
	EXPECT_EQ(errors.count(), 4u);
}

TEST(ImageGeometry, RegionsCopyTheRectangleAndRebuildMipmaps) {
	Ref<Image> image = geometry_numbered(4, 4, Image::FORMAT_L8);
	Ref<Image> region = image->get_region(Rect2i(1, 2, 2, 2));
	EXPECT_EQ(region->get_size(), Vector2i(2, 2));
	const std::vector<uint8_t> source = bytes_of(*image);
	EXPECT_EQ(bytes_of(*region), (std::vector<uint8_t>{ source[9], source[10], source[13], source[14] }));

	// A region hanging over the edge is zero there.
	Ref<Image> edge = image->get_region(Rect2i(3, 3, 2, 1));
	EXPECT_EQ(bytes_of(*edge), (std::vector<uint8_t>{ source[15], 0 }));

	// The result's levels come from its own level 0.
	Ref<Image> mipmapped = make_image(4, 2, Image::FORMAT_L8, { 40, 40, 0, 0, 40, 40, 0, 0 }, true);
	Ref<Image> left = mipmapped->get_region(Rect2i(0, 0, 2, 2));
	EXPECT_TRUE(left->has_mipmaps());
	EXPECT_EQ(bytes_of(*left), (std::vector<uint8_t>{ 40, 40, 40, 40, 40 }));

	// This works on an image no Ref holds.
	Image plain;
	plain.initialize_data(2, 1, false, Image::FORMAT_R8);
	plain.fill(Color(1, 0, 0, 1));
	EXPECT_EQ(bytes_of(*plain.get_region(Rect2i(1, 0, 1, 1))), std::vector<uint8_t>{ 255 });

	ErrorCapture errors;
	Ref<Image> nothing = image->get_region(Rect2i(0, 0, 0, 2));
	EXPECT_TRUE(nothing->is_empty());
	EXPECT_EQ(errors.last().error, "Condition \"dsize == 0\" is true.");
	EXPECT_EQ(errors.last().function, "blit_rect");
}

TEST(ImageGeometry, UsedRectBoundsTheVisiblePixels) {
	Ref<Image> clear = Image::create(4, 3, false, Image::FORMAT_RGBA8);
	EXPECT_EQ(clear->get_used_rect(), Rect2i());
	clear->set_pixel(1, 2, Color(0, 0, 0, 0.01f));
	clear->set_pixel(3, 1, Color(1, 1, 1, 1));
	EXPECT_EQ(clear->get_used_rect(), Rect2i(1, 1, 3, 2));

	Ref<Image> grey = make_image(3, 3, Image::FORMAT_LA8, { 0, 0, 0, 0, 0, 0, 0, 0, 5, 1 });
	EXPECT_EQ(grey->get_used_rect(), Rect2i(1, 1, 1, 1));

	// Formats without a usable alpha give the whole image without looking at the pixels.
	EXPECT_EQ(Image::create(5, 2, false, Image::FORMAT_RGB8)->get_used_rect(), Rect2i(0, 0, 5, 2));
	EXPECT_EQ(Image::create(5, 2, false, Image::FORMAT_RGB565)->get_used_rect(), Rect2i(0, 0, 5, 2));
	EXPECT_EQ(Image::create(5, 2, false, Image::FORMAT_RGBA16)->get_used_rect(), Rect2i(0, 0, 5, 2));
	Image none;
	EXPECT_EQ(none.get_used_rect(), Rect2i());
	EXPECT_EQ(Image::create(2, 2, false, Image::FORMAT_RGBAH)->get_used_rect(), Rect2i());
}

TEST(ImageGeometry, BlitClipsAgainstBothImages) {
	Ref<Image> source = geometry_numbered(4, 4, Image::FORMAT_L8);
	const std::vector<uint8_t> s = bytes_of(*source);

	Ref<Image> target = Image::create(4, 4, false, Image::FORMAT_L8);
	target->blit_rect(source, Rect2i(-2, -2, 4, 4), Vector2i(0, 0));
	std::vector<uint8_t> expected(16, 0);
	expected[10] = s[0];
	expected[11] = s[1];
	expected[14] = s[4];
	expected[15] = s[5];
	EXPECT_EQ(bytes_of(*target), expected);

	Ref<Image> shifted = Image::create(4, 4, false, Image::FORMAT_L8);
	shifted->blit_rect(source, Rect2i(0, 0, 2, 2), Vector2i(-1, 0));
	expected.assign(16, 0);
	expected[0] = s[1];
	expected[4] = s[5];
	EXPECT_EQ(bytes_of(*shifted), expected);

	// Whole rows of equal width go as one block.
	Ref<Image> rows = Image::create(4, 4, false, Image::FORMAT_L8);
	rows->blit_rect(source, Rect2i(0, 1, 4, 8), Vector2i(0, 2));
	expected.assign(16, 0);
	for (int32_t i = 0; i < 8; i++) {
		expected[8 + i] = s[4 + i];
	}
	EXPECT_EQ(bytes_of(*rows), expected);

	// Rectangles that clip to nothing do nothing and say nothing, however far out they are.
	ErrorCapture errors;
	Ref<Image> untouched = Image::create(4, 4, true, Image::FORMAT_L8);
	const std::vector<uint8_t> zeros = bytes_of(*untouched);
	const Rect2i empty_rects[] = { Rect2i(0, 0, 0, 4), Rect2i(0, 0, 4, -1), Rect2i(4, 0, 2, 2),
		Rect2i(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect2i(INT32_MAX, 0, INT32_MAX, 4) };
	for (const Rect2i &rect : empty_rects) {
		untouched->blit_rect(source, rect, Vector2i());
	}
	untouched->blit_rect(source, Rect2i(0, 0, 4, 4), Vector2i(INT32_MAX, 0));
	untouched->blit_rect(source, Rect2i(0, 0, 4, 4), Vector2i(INT32_MIN, INT32_MIN));
	EXPECT_EQ(bytes_of(*untouched), zeros);
	EXPECT_TRUE(errors.empty());
}

TEST(ImageGeometry, BlitWritesOnlyLevelZeroOfItsOwnBytes) {
	Ref<Image> source = make_image(2, 2, Image::FORMAT_RGBA8, {}, false);
	source->fill(Color(1, 1, 1, 1));
	Ref<Image> target = Image::create(2, 2, true, Image::FORMAT_RGBA8);
	Ref<Image> sharer;
	sharer.instantiate();
	sharer->copy_internals_from(target);
	target->blit_rect(source, Rect2i(0, 0, 2, 2), Vector2i());
	EXPECT_EQ(level_bytes(*target, 0), std::vector<uint8_t>(16, 255));
	EXPECT_EQ(level_bytes(*target, 1), std::vector<uint8_t>(4, 0));
	EXPECT_EQ(bytes_of(*sharer), std::vector<uint8_t>(20, 0));

	// Blitting an image onto itself moves overlapping rows safely.
	Ref<Image> self = make_image(3, 1, Image::FORMAT_L8, { 1, 2, 3 });
	self->blit_rect(self, Rect2i(0, 0, 2, 1), Vector2i(1, 0));
	EXPECT_EQ(bytes_of(*self), (std::vector<uint8_t>{ 1, 1, 2 }));
}

TEST(ImageGeometry, BlitRefusals) {
	Ref<Image> image = Image::create(2, 2, false, Image::FORMAT_L8);
	Ref<Image> other_format = Image::create(2, 2, false, Image::FORMAT_LA8);
	Ref<Image> blank;
	blank.instantiate();
	ErrorCapture errors;
	image->blit_rect(Ref<Image>(), Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"p_src.is_null()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot blit_rect an image: invalid source Image object.");
	blank->blit_rect(image, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"dsize == 0\" is true.");
	image->blit_rect(blank, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"srcdsize == 0\" is true.");
	image->blit_rect(other_format, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"format != p_src->format\" is true.");
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	blocks->blit_rect(blocks, Rect2i(0, 0, 4, 4), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot blit_rect in compressed image formats.");
	EXPECT_EQ(errors.last().function, "blit_rect");
	EXPECT_EQ(errors.count(), 5u);
}

TEST(ImageGeometry, MaskedBlitCopiesWhereTheMaskShows) {
	Ref<Image> source = geometry_numbered(3, 2, Image::FORMAT_RGB8);
	Ref<Image> target = Image::create(3, 2, false, Image::FORMAT_RGB8);

	Ref<Image> hidden = Image::create(3, 2, false, Image::FORMAT_LA8);
	target->blit_rect_mask(source, hidden, Rect2i(0, 0, 3, 2), Vector2i());
	EXPECT_EQ(bytes_of(*target), std::vector<uint8_t>(18, 0));

	// The mask is read at the source's coordinates, in its own format.
	Ref<Image> mask = Image::create(3, 2, false, Image::FORMAT_RGBAF);
	mask->set_pixel(1, 0, Color(0, 0, 0, 0.5f));
	mask->set_pixel(2, 1, Color(0, 0, 0, std::numeric_limits<float>::quiet_NaN()));
	target->blit_rect_mask(source, mask, Rect2i(1, 0, 2, 2), Vector2i(0, 0));
	const std::vector<uint8_t> s = bytes_of(*source);
	std::vector<uint8_t> expected(18, 0);
	for (int32_t c = 0; c < 3; c++) {
		expected[0 + c] = s[3 + c]; // source (1, 0) at (0, 0)
		expected[12 + c] = s[15 + c]; // source (2, 1) at (1, 1): a NaN alpha counts as shown
	}
	EXPECT_EQ(bytes_of(*target), expected);
}

TEST(ImageGeometry, MaskedRefusals) {
	Ref<Image> image = Image::create(2, 2, false, Image::FORMAT_RGBA8);
	Ref<Image> mask = Image::create(2, 2, false, Image::FORMAT_LA8);
	Ref<Image> narrow = Image::create(1, 2, false, Image::FORMAT_LA8);
	Ref<Image> short_mask = Image::create(2, 1, false, Image::FORMAT_LA8);
	Ref<Image> other_format = Image::create(2, 2, false, Image::FORMAT_RGB8);
	Ref<Image> blank;
	blank.instantiate();
	struct MaskCase {
		Image *target;
		Ref<Image> source;
		Ref<Image> mask;
		std::string error;
		std::string message;
	};
	const MaskCase cases[] = {
		{ image.ptr(), Ref<Image>(), mask, "Condition \"p_src.is_null()\" is true.",
				"Cannot %s an image: invalid source Image object." },
		{ image.ptr(), image, Ref<Image>(), "Condition \"p_mask.is_null()\" is true.",
				"Cannot %s an image: invalid mask Image object." },
		{ blank.ptr(), image, mask, "Condition \"dsize == 0\" is true.", "" },
		{ image.ptr(), blank, mask, "Condition \"srcdsize == 0\" is true.", "" },
		{ image.ptr(), image, blank, "Condition \"maskdsize == 0\" is true.", "" },
		{ image.ptr(), image, narrow, "Condition \"p_src->width != p_mask->width\" is true.",
				"Source image width is different from mask width." },
		{ image.ptr(), image, short_mask, "Condition \"p_src->height != p_mask->height\" is true.",
				"Source image height is different from mask height." },
		{ image.ptr(), other_format, mask, "Condition \"format != p_src->format\" is true.", "" },
	};
	for (bool blend : { false, true }) {
		const std::string name = blend ? "blend_rect_mask" : "blit_rect_mask";
		for (const MaskCase &c : cases) {
			SCOPED_TRACE(name + " " + c.error);
			ErrorCapture errors;
			if (blend) {
				c.target->blend_rect_mask(c.source, c.mask, Rect2i(0, 0, 2, 2), Vector2i());
			} else {
				c.target->blit_rect_mask(c.source, c.mask, Rect2i(0, 0, 2, 2), Vector2i());
			}
			ASSERT_EQ(errors.count(), 1u);
			EXPECT_EQ(errors.last().error, c.error);
			std::string message = c.message;
			if (message.find("%s") != std::string::npos) {
				message.replace(message.find("%s"), 2, name);
			}
			EXPECT_EQ(errors.last().message, message);
			EXPECT_EQ(errors.last().function, name);
		}
	}

	// Block-compressed data has no pixel-sized pieces to copy.
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	Ref<Image> block_mask = Image::create(4, 4, false, Image::FORMAT_LA8);
	block_mask->fill(Color(1, 1, 1, 1));
	ErrorCapture errors;
	blocks->blit_rect_mask(blocks, block_mask, Rect2i(0, 0, 4, 4), Vector2i());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot blit_rect_mask in compressed image formats.");
}

TEST(ImageGeometry, BlendsComposeTheSourceOverThePixels) {
	Ref<Image> source = Image::create(2, 1, false, Image::FORMAT_RGBAF);
	source->set_pixel(0, 0, Color(1, 0, 0, 0.5f));
	source->set_pixel(1, 0, Color(1, 0, 0, 0.5f));
	Ref<Image> target = Image::create(3, 1, false, Image::FORMAT_RGBAF);
	target->set_pixel(1, 0, Color(0, 0, 1, 1));
	target->set_pixel(2, 0, Color(0.3f, 0.3f, 0.3f, 0.7f));
	target->blend_rect(source, Rect2i(0, 0, 2, 1), Vector2i(0, 0));
	// Over a transparent pixel the source colour stays, with its alpha.
	EXPECT_EQ(target->get_pixel(0, 0), Color(1, 0, 0, 0.5f));
	// Over an opaque one the two colours average.
	EXPECT_EQ(target->get_pixel(1, 0), Color(0.5f, 0, 0.5f, 1));
	EXPECT_EQ(target->get_pixel(2, 0), Color(0.3f, 0.3f, 0.3f, 0.7f));

	// A transparent source pixel leaves the pixel below as it was, even an odd one.
	Ref<Image> clear = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	Ref<Image> odd = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	odd->set_pixel(0, 0, Color(2, -1, 0.25f, 0));
	odd->blend_rect(clear, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(odd->get_pixel(0, 0), Color(2, -1, 0.25f, 0));

	// The masked form blends only where the mask shows.
	Ref<Image> base = Image::create(2, 1, false, Image::FORMAT_RGBA8);
	base->fill(Color(0, 0, 1, 1));
	Ref<Image> red = Image::create(2, 1, false, Image::FORMAT_RGBA8);
	red->fill(Color(1, 0, 0, 1));
	Ref<Image> mask = make_image(2, 1, Image::FORMAT_LA8, { 0, 0, 0, 1 });
	base->blend_rect_mask(red, mask, Rect2i(0, 0, 2, 1), Vector2i());
	EXPECT_EQ(bytes_of(*base), (std::vector<uint8_t>{ 0, 0, 255, 255, 255, 0, 0, 255 }));
}

TEST(ImageGeometry, BlendRefusalsAndCompressedPixels) {
	Ref<Image> image = Image::create(2, 2, false, Image::FORMAT_RGBA8);
	Ref<Image> blank;
	blank.instantiate();
	ErrorCapture errors;
	image->blend_rect(Ref<Image>(), Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().message, "Cannot blend_rect an image: invalid source Image object.");
	blank->blend_rect(image, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"dsize == 0\" is true.");
	image->blend_rect(blank, Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"srcdsize == 0\" is true.");
	image->blend_rect(Image::create(2, 2, false, Image::FORMAT_RGB8), Rect2i(0, 0, 1, 1), Vector2i());
	EXPECT_EQ(errors.last().error, "Condition \"format != p_src->format\" is true.");
	EXPECT_EQ(errors.last().function, "blend_rect");
	EXPECT_EQ(errors.count(), 4u);

	// Compressed pixels go through the codec, which reports each one and writes nothing.
	errors.clear();
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	blocks->blend_rect(blocks, Rect2i(0, 0, 1, 1), Vector2i());
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.reports().front().message, "Can't get_pixel() on compressed image, sorry.");
	EXPECT_EQ(errors.last().message, "Can't set_pixel() on compressed image, sorry.");
	EXPECT_EQ(bytes_of(*blocks), std::vector<uint8_t>(8, 0));
}

} // namespace
