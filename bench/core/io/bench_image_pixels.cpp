#include "core/io/image.h"
#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Pixel paths on large pictures: fill_rect against std::fill over the same bytes, and the
// per-pixel accessors against reading and writing the bytes directly.

namespace {

constexpr int32_t PIXELS_FILL_SIDE = 4096;
constexpr int32_t PIXELS_ACCESS_SIDE = 1024;

[[maybe_unused]] const bool image_pixels_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	return true;
}();

void BM_ImageFillRect(benchmark::State &state) {
	Ref<Image> image = Image::create(PIXELS_FILL_SIDE, PIXELS_FILL_SIDE, false, Image::FORMAT_RGBA8);
	const Rect2i rect(0, 0, PIXELS_FILL_SIDE, PIXELS_FILL_SIDE);
	for (auto _ : state) {
		image->fill_rect(rect, Color(0.2f, 0.4f, 0.6f, 1.0f));
		benchmark::DoNotOptimize(image->ptr());
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_ImageFillRect)->Unit(benchmark::kMillisecond);

void BM_StdFillRgba8(benchmark::State &state) {
	std::vector<uint32_t> pixels(size_t(PIXELS_FILL_SIDE) * PIXELS_FILL_SIDE);
	const uint32_t colour = 0xFF996633u;
	for (auto _ : state) {
		std::fill(pixels.begin(), pixels.end(), colour);
		benchmark::DoNotOptimize(pixels.data());
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_StdFillRgba8)->Unit(benchmark::kMillisecond);

void BM_ImageGetSetPixel(benchmark::State &state) {
	Ref<Image> image = Image::create(PIXELS_ACCESS_SIDE, PIXELS_ACCESS_SIDE, false, Image::FORMAT_RGBA8);
	for (auto _ : state) {
		for (int32_t y = 0; y < PIXELS_ACCESS_SIDE; y++) {
			for (int32_t x = 0; x < PIXELS_ACCESS_SIDE; x++) {
				Color c = image->get_pixel(x, y);
				c.r = 1.0f - c.r;
				image->set_pixel(x, y, c);
			}
		}
		benchmark::DoNotOptimize(image->ptr());
	}
}
BENCHMARK(BM_ImageGetSetPixel)->Unit(benchmark::kMillisecond);

void BM_DirectPixelBytes(benchmark::State &state) {
	std::vector<uint8_t> bytes(size_t(PIXELS_ACCESS_SIDE) * PIXELS_ACCESS_SIDE * 4);
	for (auto _ : state) {
		for (size_t i = 0; i < bytes.size(); i += 4) {
			bytes[i] = uint8_t(255 - bytes[i]);
		}
		benchmark::DoNotOptimize(bytes.data());
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_DirectPixelBytes)->Unit(benchmark::kMillisecond);

} // namespace
