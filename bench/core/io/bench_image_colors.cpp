#include "core/io/image.h"
#include "core/os/thread.h"
#include "core/variant/dictionary.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Whole-image colour work on large pictures: the table-driven sRGB decoding against the standard's
// float formula per channel, the comparison metrics, and the alpha-edge fix on its worst case, an
// image that is almost all transparent.

namespace {

constexpr int32_t COLORS_SRGB_SIDE = 4096;
constexpr int32_t COLORS_METRICS_SIDE = 2048;
constexpr int32_t COLORS_EDGES_SIDE = 1024;

[[maybe_unused]] const bool image_colors_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	return true;
}();

Ref<Image> colors_bench_image(int32_t p_side, uint32_t p_seed) {
	Ref<Image> image = Image::create(p_side, p_side, false, Image::FORMAT_RGBA8);
	uint8_t *bytes = image->ptrw();
	uint32_t noise = p_seed;
	for (int64_t i = 0; i < image->get_data_size(); i++) {
		noise = noise * 1664525u + 1013904223u;
		bytes[i] = uint8_t(noise >> 24);
	}
	return image;
}

void BM_ImageSrgbToLinear(benchmark::State &state) {
	const Ref<Image> source = colors_bench_image(COLORS_SRGB_SIDE, 1);
	for (auto _ : state) {
		state.PauseTiming();
		Ref<Image> image = source->duplicate();
		image->ptrw(); // Take the private copy outside the timing.
		state.ResumeTiming();
		image->srgb_to_linear();
		benchmark::DoNotOptimize(image->ptr());
	}
}
BENCHMARK(BM_ImageSrgbToLinear)->Unit(benchmark::kMillisecond);

void BM_FloatFormulaSrgbToLinear(benchmark::State &state) {
	const Ref<Image> source = colors_bench_image(COLORS_SRGB_SIDE, 1);
	std::vector<uint8_t> bytes(size_t(source->get_data_size()));
	for (auto _ : state) {
		state.PauseTiming();
		memcpy(bytes.data(), source->ptr(), bytes.size());
		state.ResumeTiming();
		for (size_t i = 0; i < bytes.size(); i += 4) {
			for (size_t c = 0; c < 3; c++) {
				const float value = bytes[i + c] / 255.0f;
				const float linear =
						value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
				bytes[i + c] = uint8_t(linear * 255.0f);
			}
		}
		benchmark::DoNotOptimize(bytes.data());
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_FloatFormulaSrgbToLinear)->Unit(benchmark::kMillisecond);

void BM_ImageComputeMetrics(benchmark::State &state) {
	Ref<Image> a = colors_bench_image(COLORS_METRICS_SIDE, 1);
	const Ref<Image> b = colors_bench_image(COLORS_METRICS_SIDE, 2);
	for (auto _ : state) {
		const Dictionary metrics = a->compute_image_metrics(b, false);
		benchmark::DoNotOptimize(metrics.size());
	}
}
BENCHMARK(BM_ImageComputeMetrics)->Unit(benchmark::kMillisecond);

void BM_ImageFixAlphaEdgesMostlyTransparent(benchmark::State &state) {
	Ref<Image> source = Image::create(COLORS_EDGES_SIDE, COLORS_EDGES_SIDE, false, Image::FORMAT_RGBA8);
	// One visible pixel in every 64: nearly every pixel searches its whole window.
	uint8_t *bytes = source->ptrw();
	for (int64_t i = 0; i < source->get_data_size(); i += 4 * 64) {
		bytes[i] = 200;
		bytes[i + 3] = 255;
	}
	for (auto _ : state) {
		state.PauseTiming();
		Ref<Image> image = source->duplicate();
		state.ResumeTiming();
		image->fix_alpha_edges();
		benchmark::DoNotOptimize(image->ptr());
	}
}
BENCHMARK(BM_ImageFixAlphaEdgesMostlyTransparent)->Unit(benchmark::kMillisecond);

} // namespace
