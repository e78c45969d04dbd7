#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/math_funcs.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Rec. 709 luma of 8-bit channels, weights scaled to a sum of 65536.
int32_t image_metrics_luma(const Color &p_color) {
	return (13938 * p_color.get_r8() + 46869 * p_color.get_g8() + 4729 * p_color.get_b8() + 32768) >> 16;
}

// Decodes a compressed working copy in place; false when no decoder is installed for it.
bool image_metrics_decompress(const Ref<Image> &p_image) {
	return !p_image->is_compressed() || p_image->decompress() == OK;
}

} // namespace

Dictionary Image::compute_image_metrics(const Ref<Image> &p_compared_image, bool p_luma_metric) {
	const double infinity = std::numeric_limits<double>::infinity();
	Dictionary result;
	result["max"] = infinity;
	result["mean"] = infinity;
	result["mean_squared"] = infinity;
	result["root_mean_squared"] = infinity;
	result["peak_snr"] = 0.0;

	FAIL_COND_V(p_compared_image.is_null(), result);
	// Working copies share the callers' bytes until decompression gives them their own.
	const Ref<Image> compared_image = duplicate(true);
	Error err = image_metrics_decompress(compared_image) ? OK : ERR_UNAVAILABLE;
	FAIL_COND_V(err != OK, result);
	const Ref<Image> source_image = p_compared_image->duplicate(true);
	err = image_metrics_decompress(source_image) ? OK : ERR_UNAVAILABLE;
	FAIL_COND_V(err != OK, result);

	FAIL_COND_V_MSG((compared_image->get_format() >= Image::FORMAT_RH) &&
					(compared_image->get_format() <= Image::FORMAT_RGBE9995),
			result, "Metrics on HDR images are not supported.");
	FAIL_COND_V_MSG((source_image->get_format() >= Image::FORMAT_RH) &&
					(source_image->get_format() <= Image::FORMAT_RGBE9995),
			result, "Metrics on HDR images are not supported.");

	const int32_t w = std::min(compared_image->get_width(), source_image->get_width());
	const int32_t h = std::min(compared_image->get_height(), source_image->get_height());
	double histogram[256] = {};
	if (w != 0 && h != 0) {
		for (int32_t y = 0; y < h; y++) {
			for (int32_t x = 0; x < w; x++) {
				const Color color_a = compared_image->get_pixel(x, y);
				const Color color_b = source_image->get_pixel(x, y);
				if (p_luma_metric) {
					FAIL_COND_V_MSG(color_a.r > 1.0f, Dictionary(), "Can't compare HDR colors.");
					FAIL_COND_V_MSG(color_b.r > 1.0f, Dictionary(), "Can't compare HDR colors.");
					histogram[std::abs(image_metrics_luma(color_a) - image_metrics_luma(color_b))] += 1.0;
					continue;
				}
				FAIL_COND_V_MSG(color_a.r > 1.0f, Dictionary(), "Can't compare HDR colors.");
				FAIL_COND_V_MSG(color_b.r > 1.0f, Dictionary(), "Can't compare HDR colors.");
				histogram[std::abs(color_a.get_r8() - color_b.get_r8())] += 1.0;
				FAIL_COND_V_MSG(color_a.g > 1.0f, Dictionary(), "Can't compare HDR colors.");
				FAIL_COND_V_MSG(color_b.g > 1.0f, Dictionary(), "Can't compare HDR colors.");
				histogram[std::abs(color_a.get_g8() - color_b.get_g8())] += 1.0;
				FAIL_COND_V_MSG(color_a.b > 1.0f, Dictionary(), "Can't compare HDR colors.");
				FAIL_COND_V_MSG(color_b.b > 1.0f, Dictionary(), "Can't compare HDR colors.");
				histogram[std::abs(color_a.get_b8() - color_b.get_b8())] += 1.0;
				FAIL_COND_V_MSG(color_a.a > 1.0f, Dictionary(), "Can't compare HDR colors.");
				FAIL_COND_V_MSG(color_b.a > 1.0f, Dictionary(), "Can't compare HDR colors.");
				histogram[std::abs(color_a.get_a8() - color_b.get_a8())] += 1.0;
			}
		}
	}

	double image_metric_max = 0.0;
	double sum = 0.0;
	double sum2 = 0.0;
	for (int32_t k = 0; k < 256; k++) {
		const double count = histogram[k];
		if (count == 0.0) {
			continue;
		}
		image_metric_max = k;
		sum += count * k;
		sum2 += (count * k) * k;
	}
	// Four components per pixel in both modes, although luma counts one per pixel.
	const double total = 4.0 * double(w) * double(h);
	const double mean = Math::clamp(sum / total, 0.0, 255.0);
	double mean_squared = sum2 / total;
	mean_squared = mean_squared < 0.0 ? 0.0 : (mean_squared > 65025.0 ? 65025.0 : mean_squared);
	const double root_mean_squared = std::sqrt(mean_squared);
	const double peak_snr =
			root_mean_squared == 0.0 ? 1e10 : Math::clamp(20.0 * std::log10(255.0 / root_mean_squared), 0.0, 500.0);

	result["max"] = image_metric_max;
	result["mean"] = mean;
	result["mean_squared"] = mean_squared;
	result["root_mean_squared"] = root_mean_squared;
	result["peak_snr"] = peak_snr;
	return result;
}
