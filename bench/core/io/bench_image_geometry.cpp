#include "core/io/image.h"
#include "core/math/math_defs.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Moving pixels of large pictures: blit_rect against copying the same rows with memcpy, and the
// in-place quarter turn against the textbook out-of-place loop into a second buffer.

namespace {

constexpr int32_t GEOMETRY_BLIT_SIDE = 2048;
constexpr int32_t GEOMETRY_TURN_WIDTH = 4096;
constexpr int32_t GEOMETRY_TURN_HEIGHT = 2048;

[[maybe_unused]] const bool image_geometry_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	return true;
}();

Ref<Image> geometry_bench_image(int32_t p_width, int32_t p_height) {
	Ref<Image> image = Image::create(p_width, p_height, false, Image::FORMAT_RGBA8);
	uint8_t *bytes = image->ptrw();
	const size_t size = size_t(image->get_data_size());
	for (size_t i = 0; i < size; i++) {
		bytes[i] = uint8_t(i * 31 + (i >> 12));
	}
	return image;
}

// A rectangle inset by one pixel on the left, so every row is a segment copy rather than one block.
const Rect2i GEOMETRY_BLIT_RECT(1, 0, GEOMETRY_BLIT_SIDE - 1, GEOMETRY_BLIT_SIDE);

void BM_ImageBlitRect(benchmark::State &state) {
	Ref<Image> source = geometry_bench_image(GEOMETRY_BLIT_SIDE, GEOMETRY_BLIT_SIDE);
	Ref<Image> target = Image::create(GEOMETRY_BLIT_SIDE, GEOMETRY_BLIT_SIDE, false, Image::FORMAT_RGBA8);
	for (auto _ : state) {
		target->blit_rect(source, GEOMETRY_BLIT_RECT, Vector2i(0, 0));
		benchmark::DoNotOptimize(target->ptr());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GEOMETRY_BLIT_SIDE - 1) * GEOMETRY_BLIT_SIDE * 4);
}
BENCHMARK(BM_ImageBlitRect)->Unit(benchmark::kMillisecond);

void BM_RowMemcpyBlit(benchmark::State &state) {
	const size_t stride = size_t(GEOMETRY_BLIT_SIDE) * 4;
	std::vector<uint8_t> source(stride * GEOMETRY_BLIT_SIDE, 7);
	std::vector<uint8_t> target(stride * GEOMETRY_BLIT_SIDE);
	for (auto _ : state) {
		for (size_t row = 0; row < size_t(GEOMETRY_BLIT_SIDE); row++) {
			memcpy(target.data() + row * stride, source.data() + row * stride + 4, stride - 4);
		}
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GEOMETRY_BLIT_SIDE - 1) * GEOMETRY_BLIT_SIDE * 4);
}
BENCHMARK(BM_RowMemcpyBlit)->Unit(benchmark::kMillisecond);

void BM_ImageRotate90InPlace(benchmark::State &state) {
	Ref<Image> image = geometry_bench_image(GEOMETRY_TURN_WIDTH, GEOMETRY_TURN_HEIGHT);
	for (auto _ : state) {
		image->rotate_90(CLOCKWISE);
		benchmark::DoNotOptimize(image->ptr());
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_ImageRotate90InPlace)->Unit(benchmark::kMillisecond);

void BM_Rotate90OutOfPlaceLoop(benchmark::State &state) {
	const size_t width = GEOMETRY_TURN_WIDTH;
	const size_t height = GEOMETRY_TURN_HEIGHT;
	std::vector<uint32_t> source(width * height, 0x11223344u);
	std::vector<uint32_t> target(width * height);
	for (auto _ : state) {
		// Clockwise: source (x, y) lands at (height - 1 - y, x) of the height-wide result.
		for (size_t y = 0; y < height; y++) {
			for (size_t x = 0; x < width; x++) {
				target[x * height + (height - 1 - y)] = source[y * width + x];
			}
		}
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
		source.swap(target);
	}
}
BENCHMARK(BM_Rotate90OutOfPlaceLoop)->Unit(benchmark::kMillisecond);

} // namespace
