#include "core/io/image.h"

#include "core/math/color.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

std::vector<uint8_t> resized_bytes(Ref<Image> p_image, int32_t p_width, int32_t p_height,
		Image::Interpolation p_mode) {
	p_image->resize(p_width, p_height, p_mode);
	EXPECT_EQ(p_image->get_width(), p_width);
	EXPECT_EQ(p_image->get_height(), p_height);
	return bytes_of(*p_image);
}

TEST(ImageResize, BilinearEightBit) {
	EXPECT_EQ(resized_bytes(make_image(2, 1, Image::FORMAT_L8, { 0, 255 }), 4, 1, Image::INTERPOLATE_BILINEAR),
			(std::vector<uint8_t>{ 0, 63, 191, 255 }));
	EXPECT_EQ(resized_bytes(make_image(2, 2, Image::FORMAT_L8, { 10, 20, 30, 40 }), 3, 3,
					  Image::INTERPOLATE_BILINEAR),
			(std::vector<uint8_t>{ 10, 15, 20, 20, 25, 30, 30, 35, 40 }));
	// Channels are interpolated separately.
	EXPECT_EQ(resized_bytes(make_image(2, 1, Image::FORMAT_RG8, { 0, 255, 255, 0 }), 4, 1,
					  Image::INTERPOLATE_BILINEAR),
			(std::vector<uint8_t>{ 0, 255, 63, 191, 191, 63, 255, 0 }));
}

TEST(ImageResize, BilinearWiderComponents) {
	Ref<Image> words = Image::create(2, 1, false, Image::FORMAT_R16);
	write_u16s(*words, { 0, 65535 });
	words->resize(4, 1, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(u16s_of(*words), (std::vector<uint16_t>{ 0, 16383, 49151, 65535 }));

	Ref<Image> halves = Image::create(2, 1, false, Image::FORMAT_RH);
	write_u16s(*halves, { 0x0000, 0x3C00 });
	halves->resize(4, 1, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(u16s_of(*halves), (std::vector<uint16_t>{ 0x0000, 0x3400, 0x3A00, 0x3C00 }));

	Ref<Image> floats = Image::create(2, 1, false, Image::FORMAT_RF);
	write_floats(*floats, { 0.0f, 1.0f });
	floats->resize(4, 1, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(floats_of(*floats), (std::vector<float>{ 0.0f, 0.25f, 0.75f, 1.0f }));
}

TEST(ImageResize, NearestCopiesWholePixels) {
	EXPECT_EQ(resized_bytes(make_image(2, 2, Image::FORMAT_L8, { 1, 2, 3, 4 }), 4, 4, Image::INTERPOLATE_NEAREST),
			(std::vector<uint8_t>{ 1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4 }));
	EXPECT_EQ(resized_bytes(make_image(4, 1, Image::FORMAT_L8, { 10, 11, 12, 13 }), 2, 1, Image::INTERPOLATE_NEAREST),
			(std::vector<uint8_t>{ 11, 13 }));

	Ref<Image> halves = Image::create(2, 1, false, Image::FORMAT_RGBH);
	write_u16s(*halves, { 1, 2, 3, 4, 5, 6 });
	halves->resize(1, 1, Image::INTERPOLATE_NEAREST);
	EXPECT_EQ(u16s_of(*halves), (std::vector<uint16_t>{ 4, 5, 6 }));
}

TEST(ImageResize, Cubic) {
	// Cutting the first position toward zero leaves four weights summing to 1.0234375 per axis.
	EXPECT_EQ(resized_bytes(make_image(1, 1, Image::FORMAT_L8, { 200 }), 2, 2, Image::INTERPOLATE_CUBIC),
			(std::vector<uint8_t>{ 209, 205, 205, 200 }));

	// Shrinking a constant image keeps the constant; growing keeps it past the first row and column.
	Ref<Image> shrunk = Image::create(8, 8, false, Image::FORMAT_RGBA8);
	memset(shrunk->ptrw(), 77, 8 * 8 * 4);
	EXPECT_EQ(resized_bytes(shrunk, 3, 5, Image::INTERPOLATE_CUBIC), std::vector<uint8_t>(3 * 5 * 4, 77));
	Ref<Image> grown = Image::create(2, 2, false, Image::FORMAT_L8);
	memset(grown->ptrw(), 77, 4);
	const std::vector<uint8_t> bytes = resized_bytes(grown, 5, 5, Image::INTERPOLATE_CUBIC);
	for (int32_t y = 1; y < 5; y++) {
		for (int32_t x = 1; x < 5; x++) {
			EXPECT_EQ(bytes[size_t(y * 5 + x)], 77) << x << ", " << y;
		}
	}

	// Overshoot is clamped to the channel's range.
	EXPECT_EQ(resized_bytes(make_image(4, 1, Image::FORMAT_L8, { 0, 0, 255, 255 }), 8, 1, Image::INTERPOLATE_CUBIC),
			(std::vector<uint8_t>{ 0, 0, 0, 52, 203, 255, 255, 255 }));
}

TEST(ImageResize, LanczosKeepsConstantsAndRanges) {
	for (Image::Format format : { Image::FORMAT_L8, Image::FORMAT_RGB8, Image::FORMAT_RGBA16 }) {
		SCOPED_TRACE(format);
		for (int32_t size : { 3, 13 }) {
			Ref<Image> image = Image::create(5, 7, false, format);
			memset(image->ptrw(), 77, bytes_of(*image).size());
			const std::vector<uint8_t> bytes = resized_bytes(image, size, size + 1, Image::INTERPOLATE_LANCZOS);
			EXPECT_EQ(bytes, std::vector<uint8_t>(bytes.size(), 77));
		}
	}
	// A step is filtered symmetrically: the kernel is cut at the borders, not mirrored there.
	const std::vector<uint8_t> edge = resized_bytes(make_image(4, 1, Image::FORMAT_L8, { 0, 0, 255, 255 }), 16, 1,
			Image::INTERPOLATE_LANCZOS);
	EXPECT_EQ(edge.front(), 12);
	for (size_t i = 0; i < edge.size(); i++) {
		EXPECT_NEAR(int(edge[i]) + int(edge[edge.size() - 1 - i]), 255, 1) << "pixel " << i;
	}
}

// Lanczos for 8-bit channels written out plainly, kernel by kernel, over the whole intermediate
// image: the oracle for the resize's separable, row-streaming form.
float reference_lanczos_weight(float p_t) {
	if (std::fabs(p_t) >= 3.0f) {
		return 0.0f;
	}
	const float p = p_t * 3.1415927f;
	const float q = (p_t / 3.0f) * 3.1415927f;
	return (p == 0.0f ? 1.0f : std::sin(p) / p) * (q == 0.0f ? 1.0f : std::sin(q) / q);
}

std::vector<float> reference_lanczos_pass(const std::vector<float> &p_src, int32_t p_lines, int32_t p_src_size,
		int32_t p_dst_size, int32_t p_stride_along, int32_t p_stride_across, int32_t p_channels, bool p_vertical) {
	// Filters along one axis; `p_lines` lines across it.
	const float step = float(p_src_size) / float(p_dst_size);
	const float scale = step > 1.0f ? step : 1.0f;
	const int32_t half = int32_t(3.0f * scale);
	std::vector<float> out(size_t(p_lines) * p_dst_size * p_channels);
	for (int32_t j = 0; j < p_dst_size; j++) {
		const float center = (float(j) + 0.5f) * step;
		const int32_t start = std::max(0, int32_t(center) - half + 1);
		const int32_t end = std::min(p_src_size - 1, int32_t(center) + half);
		for (int32_t line = 0; line < p_lines; line++) {
			for (int32_t c = 0; c < p_channels; c++) {
				float sum = 0.0f;
				float weight_sum = 0.0f;
				for (int32_t t = start; t <= end; t++) {
					const float weight = reference_lanczos_weight((float(t) + 0.5f - center) / scale);
					sum += p_src[size_t(t) * p_stride_along + size_t(line) * p_stride_across + c] * weight;
					weight_sum += weight;
				}
				const size_t at = p_vertical ? (size_t(j) * p_lines + line) * p_channels + c
											 : (size_t(line) * p_dst_size + j) * p_channels + c;
				out[at] = sum / weight_sum;
			}
		}
	}
	return out;
}

std::vector<uint8_t> reference_lanczos(const std::vector<uint8_t> &p_src, int32_t p_sw, int32_t p_sh,
		int32_t p_channels, int32_t p_dw, int32_t p_dh) {
	const std::vector<float> src(p_src.begin(), p_src.end());
	const std::vector<float> rows =
			reference_lanczos_pass(src, p_sh, p_sw, p_dw, p_channels, p_sw * p_channels, p_channels, false);
	const std::vector<float> both =
			reference_lanczos_pass(rows, p_dw, p_sh, p_dh, p_dw * p_channels, p_channels, p_channels, true);
	std::vector<uint8_t> out(both.size());
	for (size_t i = 0; i < both.size(); i++) {
		out[i] = uint8_t(std::min(255.0f, std::max(0.0f, std::rint(both[i]))));
	}
	return out;
}

TEST(ImageResize, LanczosMatchesThePlainFilter) {
	struct LanczosCase {
		int32_t sw, sh, dw, dh;
		Image::Format format;
	};
	const LanczosCase cases[] = {
		{ 37, 23, 11, 7, Image::FORMAT_L8 },
		{ 9, 13, 31, 29, Image::FORMAT_RGBA8 },
		{ 40, 5, 13, 17, Image::FORMAT_RGB8 },
		{ 3, 64, 8, 5, Image::FORMAT_LA8 },
	};
	uint32_t noise = 7;
	for (const LanczosCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
		Ref<Image> image = Image::create(c.sw, c.sh, false, c.format);
		const int32_t channels = Image::get_format_pixel_size(c.format);
		std::vector<uint8_t> pixels(size_t(c.sw) * c.sh * channels);
		for (uint8_t &byte : pixels) {
			noise = noise * 1664525u + 1013904223u;
			byte = uint8_t(noise >> 24);
		}
		memcpy(image->ptrw(), pixels.data(), pixels.size());
		image->resize(c.dw, c.dh, Image::INTERPOLATE_LANCZOS);
		EXPECT_EQ(bytes_of(*image), reference_lanczos(pixels, c.sw, c.sh, channels, c.dw, c.dh));
	}
}

TEST(ImageResize, TrilinearReadsMipmapLevels) {
	const std::initializer_list<uint8_t> level0 = {
		0, 40, 80, 120, 20, 60, 100, 140, 250, 10, 30, 90, 5, 200, 70, 180
	};
	Ref<Image> source = make_image(4, 4, Image::FORMAT_L8, level0, true);
	ASSERT_EQ(source->generate_mipmaps(), OK);
	const std::vector<uint8_t> level1 = level_bytes(*source, 1);

	// To half the size: level 1 alone (the level is exactly 1.0).
	Ref<Image> halved = make_image(4, 4, Image::FORMAT_L8, level0, true);
	ASSERT_EQ(halved->generate_mipmaps(), OK);
	halved->resize(2, 2, Image::INTERPOLATE_TRILINEAR);
	EXPECT_EQ(level_bytes(*halved, 0), level1);
	EXPECT_TRUE(halved->has_mipmaps());

	// To three quarters: level 0 counts 149/256, level 1 107/256.
	Ref<Image> from_level0 = make_image(4, 4, Image::FORMAT_L8, level0);
	from_level0->resize(3, 3, Image::INTERPOLATE_BILINEAR);
	Ref<Image> from_level1 = make_image(2, 2, Image::FORMAT_L8, { level1[0], level1[1], level1[2], level1[3] });
	from_level1->resize(3, 3, Image::INTERPOLATE_BILINEAR);
	Ref<Image> blended = make_image(4, 4, Image::FORMAT_L8, level0, true);
	ASSERT_EQ(blended->generate_mipmaps(), OK);
	blended->resize(3, 3, Image::INTERPOLATE_TRILINEAR);
	const std::vector<uint8_t> first = bytes_of(*from_level0);
	const std::vector<uint8_t> second = bytes_of(*from_level1);
	const std::vector<uint8_t> result = level_bytes(*blended, 0);
	ASSERT_EQ(result.size(), 9u);
	for (size_t i = 0; i < result.size(); i++) {
		EXPECT_EQ(result[i], (first[i] * 149 + second[i] * 107) >> 8) << "pixel " << i;
	}

	// Growing, or an image without mipmaps, samples level 0 like bilinear.
	for (int32_t size : { 6, 3 }) {
		Ref<Image> bilinear = make_image(4, 4, Image::FORMAT_L8, level0);
		bilinear->resize(size, size, Image::INTERPOLATE_BILINEAR);
		Ref<Image> trilinear = make_image(4, 4, Image::FORMAT_L8, level0);
		trilinear->resize(size, size, Image::INTERPOLATE_TRILINEAR);
		EXPECT_EQ(bytes_of(*trilinear), bytes_of(*bilinear));
	}
}

TEST(ImageResize, PackedFormatsEndInTheirOwnFormat) {
	for (Image::Format format : { Image::FORMAT_RGBA4444, Image::FORMAT_RGB565, Image::FORMAT_RGBE9995 }) {
		SCOPED_TRACE(format);
		Ref<Image> image = Image::create(4, 4, true, format);
		for (uint32_t i = 0; i < 16; i++) {
			image->_set_color_at_ofs(image->ptrw(), i, Color(1.0f, 0.0f, 1.0f, 1.0f));
		}
		image->resize(2, 3, Image::INTERPOLATE_CUBIC);
		EXPECT_EQ(image->get_format(), format);
		EXPECT_TRUE(image->has_mipmaps());
		EXPECT_EQ(int64_t(bytes_of(*image).size()), Image::get_image_data_size(2, 3, format, true));
		for (uint32_t i = 0; i < 6; i++) {
			const Color color = image->_get_color_at_ofs(image->ptr(), i);
			EXPECT_EQ(color.r, 1.0f);
			EXPECT_EQ(color.g, 0.0f);
		}
	}
}

TEST(ImageResize, TheMipmapChainFollowsTheNewSize) {
	Ref<Image> with = Image::create(4, 4, true, Image::FORMAT_RGBA8);
	with->resize(8, 2, Image::INTERPOLATE_BILINEAR);
	EXPECT_TRUE(with->has_mipmaps());
	EXPECT_EQ(with->get_mipmap_count(), 3);
	EXPECT_EQ(int64_t(bytes_of(*with).size()), Image::get_image_data_size(8, 2, Image::FORMAT_RGBA8, true));

	Ref<Image> without = Image::create(4, 4, false, Image::FORMAT_RGBA8);
	without->resize(8, 2, Image::INTERPOLATE_LANCZOS);
	EXPECT_FALSE(without->has_mipmaps());
	EXPECT_EQ(bytes_of(*without).size(), 64u);
}

TEST(ImageResize, GuardsInOrder) {
	struct GuardCase {
		int32_t width;
		int32_t height;
		int32_t mode;
		const char *error;
		const char *message;
	};
	const char *const BAD_MODE =
			"Condition \"p_interpolation < INTERPOLATE_NEAREST || p_interpolation > INTERPOLATE_LANCZOS\" is true.";
	const GuardCase cases[] = {
		{ 0, 0, 7, "Condition \"p_width <= 0\" is true.", "Image width must be greater than 0." },
		{ 2, -1, 7, "Condition \"p_height <= 0\" is true.", "Image height must be greater than 0." },
		{ 16777217, 16777217, 7, "Condition \"p_width > MAX_WIDTH\" is true.",
				"Image width cannot be greater than 16777216 pixels." },
		{ 1, 16777217, 7, "Condition \"p_height > MAX_HEIGHT\" is true.",
				"Image height cannot be greater than 16777216 pixels." },
		{ 65536, 65536, 7, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				"Too many pixels for image, maximum is 268435456 pixels." },
		// An unknown mode would leave a blank picture: it is refused.
		{ 4, 4, 7, BAD_MODE, "Unknown interpolation mode 7." },
		{ 2, 2, -1, BAD_MODE, "Unknown interpolation mode -1." },
	};
	Ref<Image> image = make_image(2, 2, Image::FORMAT_L8, { 1, 2, 3, 4 });
	for (const GuardCase &c : cases) {
		SCOPED_TRACE(c.message);
		ErrorCapture errors;
		image->resize(c.width, c.height, Image::Interpolation(c.mode));
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "resize");
		EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
		EXPECT_EQ(image->get_width(), 2);
	}

	ErrorCapture errors;
	Ref<Image> blank;
	blank.instantiate();
	blank->resize(0, 0);
	EXPECT_EQ(errors.last().error, "Condition \"data.is_empty()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot resize image before creating it, use set_data() first.");

	// A compressed image is refused even at its own size.
	Ref<Image> compressed = Image::create(4, 4, false, Image::FORMAT_DXT1);
	compressed->resize(4, 4);
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot resize in compressed image formats.");
	EXPECT_EQ(errors.count(), 2u);

	// The same size changes nothing and says nothing.
	image->resize(2, 2, Image::INTERPOLATE_CUBIC);
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
}

TEST(ImageResize, RefusedLanczosScratchLeavesTheImage) {
	// Source height × destination width = 2^40 floats: far more than can be had.
	Ref<Image> tall = Image::create(1, 16777216, false, Image::FORMAT_L8);
	tall->ptrw()[0] = 9;
	ErrorCapture errors;
	tall->resize(65536, 1, Image::INTERPOLATE_LANCZOS);
	EXPECT_TRUE(errors.has_error("Parameter \"mem\" is null.", "memnew_arr_template"));
	EXPECT_EQ(tall->get_width(), 1);
	EXPECT_EQ(tall->get_height(), 16777216);
	EXPECT_EQ(tall->ptr()[0], 9);
}

TEST(ImageResize, ToPowerOfTwo) {
	Ref<Image> image = Image::create(3, 5, false, Image::FORMAT_RGB8);
	image->resize_to_po2();
	EXPECT_EQ(image->get_width(), 4);
	EXPECT_EQ(image->get_height(), 8);
	Ref<Image> square = Image::create(3, 5, false, Image::FORMAT_RGB8);
	square->resize_to_po2(true);
	EXPECT_EQ(square->get_width(), 8);
	EXPECT_EQ(square->get_height(), 8);

	ErrorCapture errors;
	Ref<Image> already = Image::create(4, 4, false, Image::FORMAT_RGB8);
	already->resize_to_po2(true, Image::Interpolation(9));
	EXPECT_EQ(errors.count(), 0u);

	Ref<Image> compressed = Image::create(4, 8, false, Image::FORMAT_ETC2_RGBA8);
	compressed->resize_to_po2();
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true.");
	EXPECT_EQ(errors.last().function, "resize_to_po2");

	// 32768 × 16384 is over the pixel limit.
	Ref<Image> large = Image::create(16385, 16383, false, Image::FORMAT_L8);
	large->resize_to_po2();
	EXPECT_EQ(errors.last().message, "Too many pixels for image, maximum is 268435456 pixels.");
	EXPECT_EQ(errors.last().function, "resize");
	EXPECT_EQ(large->get_width(), 16385);
}

} // namespace
