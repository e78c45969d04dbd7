#include "core/io/image.h"

#include "core/math/color.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct MetricsExpected {
	double max, mean, mean_squared, root_mean_squared, peak_snr;
};

void metrics_expect(const Dictionary &p_result, const MetricsExpected &p_expected) {
	ASSERT_EQ(p_result.size(), 5);
	EXPECT_EQ(double(p_result["max"]), p_expected.max);
	EXPECT_DOUBLE_EQ(double(p_result["mean"]), p_expected.mean);
	EXPECT_DOUBLE_EQ(double(p_result["mean_squared"]), p_expected.mean_squared);
	EXPECT_DOUBLE_EQ(double(p_result["root_mean_squared"]), p_expected.root_mean_squared);
	EXPECT_NEAR(double(p_result["peak_snr"]), p_expected.peak_snr, 0.01);
}

// A decoder double for the block formats: a 4 × 4 DXT1 image decodes to grey RGBA8.
void metrics_decode_grey(Image *p_image) {
	Ref<Image> decoded = Image::create(p_image->get_width(), p_image->get_height(), false, Image::FORMAT_RGBA8);
	decoded->fill(Color::from_rgba8(100, 100, 100, 255));
	p_image->copy_internals_from(decoded);
}

TEST(ImageMetrics, IdenticalAndDifferingImages) {
	Ref<Image> a = make_image(2, 2, Image::FORMAT_RGBA8, { 1, 2, 3, 4, 5, 6, 7, 8 });
	metrics_expect(a->compute_image_metrics(a->duplicate(), false), { 0, 0, 0, 0, 1e10 });

	Ref<Image> red = make_image(1, 1, Image::FORMAT_RGBA8, { 20, 5, 5, 255 });
	Ref<Image> redder = make_image(1, 1, Image::FORMAT_RGBA8, { 30, 5, 5, 255 });
	metrics_expect(red->compute_image_metrics(redder, false), { 10, 2.5, 25, 5, 20 * std::log10(51.0) });

	Ref<Image> ten = make_image(1, 1, Image::FORMAT_RGB8, { 10, 0, 0 });
	Ref<Image> zero = make_image(1, 1, Image::FORMAT_RGB8, { 0, 0, 0 });
	metrics_expect(ten->compute_image_metrics(zero, true), { 2, 0.5, 1, 1, 20 * std::log10(255.0) });

	// Only the top-left overlap counts.
	Ref<Image> wide = make_image(3, 1, Image::FORMAT_RGBA8, { 20, 5, 5, 255, 0, 0, 0, 0, 9, 9, 9, 9 });
	metrics_expect(red->compute_image_metrics(wide, false), { 0, 0, 0, 0, 1e10 });
	// Formats may differ: pixels are compared as colours.
	Ref<Image> grey = make_image(1, 1, Image::FORMAT_L8, { 7 });
	Ref<Image> grey_rgba = make_image(1, 1, Image::FORMAT_RGBA8, { 7, 7, 7, 255 });
	metrics_expect(grey->compute_image_metrics(grey_rgba, false), { 0, 0, 0, 0, 1e10 });
}

TEST(ImageMetrics, EmptySidesAndHdr) {
	Ref<Image> empty;
	empty.instantiate();
	const Dictionary nothing = make_image(1, 1, Image::FORMAT_RGB8)->compute_image_metrics(empty, false);
	EXPECT_EQ(double(nothing["max"]), 0.0);
	EXPECT_TRUE(std::isnan(double(nothing["mean"])));
	EXPECT_TRUE(std::isnan(double(nothing["peak_snr"])));

	Ref<Image> floats = Image::create(1, 1, false, Image::FORMAT_RGBF);
	floats->set_pixel(0, 0, Color(0.5f, 1.0f, 0.0f, 1));
	metrics_expect(floats->compute_image_metrics(floats, false), { 0, 0, 0, 0, 1e10 });
	Ref<Image> bright = Image::create(1, 1, false, Image::FORMAT_RGBF);
	bright->set_pixel(0, 0, Color(1.5f, 0, 0, 1));
	ErrorCapture errors;
	EXPECT_TRUE(floats->compute_image_metrics(bright, false).is_empty());
	EXPECT_EQ(errors.last().error, "Condition \"color_b.r > 1.0f\" is true. Returning: Dictionary()");
	EXPECT_EQ(errors.last().message, "Can't compare HDR colors.");
	// Luma mode tests red only.
	Ref<Image> green = Image::create(1, 1, false, Image::FORMAT_RGBF);
	green->set_pixel(0, 0, Color(0, 3.0f, 0, 1));
	EXPECT_EQ(floats->compute_image_metrics(green, true).size(), 5);
	EXPECT_TRUE(floats->compute_image_metrics(green, false).is_empty());

	// A NaN channel stays within the histogram.
	Ref<Image> odd = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	odd->set_pixel(0, 0, Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1));
	EXPECT_EQ(odd->compute_image_metrics(odd, false).size(), 5);

	errors.clear();
	Ref<Image> halves = Image::create(1, 1, false, Image::FORMAT_RGBH);
	const Dictionary refused = halves->compute_image_metrics(floats, false);
	EXPECT_EQ(errors.last().message, "Metrics on HDR images are not supported.");
	EXPECT_EQ(errors.last().error, "Condition \"(compared_image->get_format() >= Image::FORMAT_RH) && "
								   "(compared_image->get_format() <= Image::FORMAT_RGBE9995)\" is true. Returning: "
								   "result");
	EXPECT_EQ(double(refused["max"]), std::numeric_limits<double>::infinity());
	EXPECT_EQ(double(refused["peak_snr"]), 0.0);
	floats->compute_image_metrics(Image::create(1, 1, false, Image::FORMAT_RGBE9995), false);
	EXPECT_NE(errors.last().error.find("source_image"), std::string::npos);

	floats->compute_image_metrics(Ref<Image>(), false);
	EXPECT_EQ(errors.last().error, "Condition \"p_compared_image.is_null()\" is true. Returning: result");
}

TEST(ImageMetrics, CompressedImagesAreComparedDecoded) {
	const Image::ImageDecompressFunc saved = Image::_image_decompress_bc_func;
	Image::_image_decompress_bc_func = nullptr;
	Ref<Image> blocks = Image::create(4, 4, false, Image::FORMAT_DXT1);
	Ref<Image> grey = Image::create(4, 4, false, Image::FORMAT_RGBA8);
	grey->fill(Color::from_rgba8(100, 100, 100, 255));
	ErrorCapture errors;
	const Dictionary refused = blocks->compute_image_metrics(grey, false);
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: result");
	EXPECT_EQ(double(refused["max"]), std::numeric_limits<double>::infinity());

	Image::_image_decompress_bc_func = metrics_decode_grey;
	metrics_expect(blocks->compute_image_metrics(grey, false), { 0, 0, 0, 0, 1e10 });
	EXPECT_EQ(blocks->get_format(), Image::FORMAT_DXT1);
	EXPECT_EQ(blocks->get_data_size(), 8);
	Image::_image_decompress_bc_func = saved;
}

} // namespace
