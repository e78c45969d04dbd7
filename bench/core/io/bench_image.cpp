#include "core/io/image.h"
#include "core/os/thread.h"

#include "bench/core/string/string_name_bench_setup.h"

#include <benchmark/benchmark.h>
#include <stb_image_resize.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The hot image paths on a large picture: resizing against stb_image_resize, mipmap generation,
// and conversion against a plain copy of the same bytes.

namespace {

constexpr int32_t SOURCE_SIDE = 4096;
constexpr int32_t TARGET_WIDTH = 1920;
constexpr int32_t TARGET_HEIGHT = 1080;
constexpr size_t SOURCE_BYTES = size_t(SOURCE_SIDE) * SOURCE_SIDE * 4;

[[maybe_unused]] const bool image_model_ready = [] {
	ensure_string_names_for_bench();
	Thread::make_main_thread();
	return true;
}();

// A photo-like RGBA8 picture: smooth gradients with some high-frequency detail.
const std::vector<uint8_t> &source_pixels() {
	static const std::vector<uint8_t> pixels = [] {
		std::vector<uint8_t> bytes(SOURCE_BYTES);
		uint32_t noise = 12345;
		for (int32_t y = 0; y < SOURCE_SIDE; y++) {
			for (int32_t x = 0; x < SOURCE_SIDE; x++) {
				noise = noise * 1664525u + 1013904223u;
				uint8_t *pixel = &bytes[(size_t(y) * SOURCE_SIDE + x) * 4];
				pixel[0] = uint8_t(x >> 4);
				pixel[1] = uint8_t(y >> 4);
				pixel[2] = uint8_t((x + y) >> 5) ^ uint8_t(noise >> 28);
				pixel[3] = 255;
			}
		}
		return bytes;
	}();
	return pixels;
}

Ref<Image> make_source(bool p_mipmaps = false) {
	Ref<Image> image = Image::create(SOURCE_SIDE, SOURCE_SIDE, p_mipmaps, Image::FORMAT_RGBA8);
	memcpy(image->ptrw(), source_pixels().data(), SOURCE_BYTES);
	return image;
}

void run_resize(benchmark::State &state, Image::Interpolation p_mode) {
	for (auto _ : state) {
		state.PauseTiming();
		Ref<Image> image = make_source();
		state.ResumeTiming();
		image->resize(TARGET_WIDTH, TARGET_HEIGHT, p_mode);
		benchmark::DoNotOptimize(image->ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SOURCE_BYTES));
}

void BM_ImageResizeBilinear(benchmark::State &state) {
	run_resize(state, Image::INTERPOLATE_BILINEAR);
}
BENCHMARK(BM_ImageResizeBilinear)->Unit(benchmark::kMillisecond);

void BM_ImageResizeCubic(benchmark::State &state) {
	run_resize(state, Image::INTERPOLATE_CUBIC);
}
BENCHMARK(BM_ImageResizeCubic)->Unit(benchmark::kMillisecond);

void BM_ImageResizeLanczos(benchmark::State &state) {
	run_resize(state, Image::INTERPOLATE_LANCZOS);
}
BENCHMARK(BM_ImageResizeLanczos)->Unit(benchmark::kMillisecond);

// The peer: stb's default filters on the same bytes and sizes.
void BM_StbResizeUint8(benchmark::State &state) {
	const std::vector<uint8_t> &source = source_pixels();
	std::vector<uint8_t> target(size_t(TARGET_WIDTH) * TARGET_HEIGHT * 4);
	for (auto _ : state) {
		const int ok = stbir_resize_uint8(source.data(), SOURCE_SIDE, SOURCE_SIDE, 0, target.data(), TARGET_WIDTH,
				TARGET_HEIGHT, 0, 4);
		benchmark::DoNotOptimize(ok);
		benchmark::DoNotOptimize(target.data());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SOURCE_BYTES));
}
BENCHMARK(BM_StbResizeUint8)->Unit(benchmark::kMillisecond);

void BM_ImageGenerateMipmaps(benchmark::State &state) {
	Ref<Image> image = make_source(true);
	for (auto _ : state) {
		image->generate_mipmaps();
		benchmark::DoNotOptimize(image->ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SOURCE_BYTES));
}
BENCHMARK(BM_ImageGenerateMipmaps)->Unit(benchmark::kMillisecond);

void run_convert(benchmark::State &state, Image::Format p_format) {
	for (auto _ : state) {
		state.PauseTiming();
		Ref<Image> image = make_source();
		state.ResumeTiming();
		image->convert(p_format);
		benchmark::DoNotOptimize(image->ptr());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SOURCE_BYTES));
}

void BM_ImageConvertRGBA8ToL8(benchmark::State &state) {
	run_convert(state, Image::FORMAT_L8);
}
BENCHMARK(BM_ImageConvertRGBA8ToL8)->Unit(benchmark::kMillisecond);

void BM_ImageConvertRGBA8ToRGBAF(benchmark::State &state) {
	run_convert(state, Image::FORMAT_RGBAF);
}
BENCHMARK(BM_ImageConvertRGBA8ToRGBAF)->Unit(benchmark::kMillisecond);

// The peer of the conversions: copying the same source bytes into a fresh buffer.
void BM_MemcpySourceBytes(benchmark::State &state) {
	const std::vector<uint8_t> &source = source_pixels();
	for (auto _ : state) {
		std::unique_ptr<uint8_t[]> target(new uint8_t[SOURCE_BYTES]);
		memcpy(target.get(), source.data(), SOURCE_BYTES);
		benchmark::DoNotOptimize(target.get());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SOURCE_BYTES));
}
BENCHMARK(BM_MemcpySourceBytes)->Unit(benchmark::kMillisecond);

} // namespace
