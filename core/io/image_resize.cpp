#include "core/io/image.h"

#include "core/io/image_pixel_codec.h"
#include "core/math/half_float.h"
#include "core/math/math_funcs.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"

#include <cmath>
#include <cstring>

namespace {

// Component types of the samplers. `load` widens a stored component to float; `store_rounded`
// narrows the result of cubic and Lanczos (nearest integer, ties to even, clamped), and
// `store_truncated` that of bilinear and the trilinear blend.
template <uint32_t MAX>
struct UnsignedComponent {
	using T = std::conditional_t<MAX == 255, uint8_t, uint16_t>;
	static float load(T p_value) { return float(p_value); }
	static T clamp_to_range(float p_value) {
		const float value = p_value < 0.0f ? 0.0f : (p_value > float(MAX) ? float(MAX) : p_value);
		return T(Math::float_to_int<uint32_t>(value));
	}
	static T store_rounded(float p_value) { return clamp_to_range(std::rint(p_value)); }
	static T store_truncated(float p_value) { return clamp_to_range(p_value); }
};
using ComponentU8 = UnsignedComponent<255>;
using ComponentU16 = UnsignedComponent<65535>;

struct ComponentHalf {
	using T = uint16_t;
	static float load(T p_value) { return Math::half_to_float(p_value); }
	static T store_rounded(float p_value) { return Math::float_to_half(p_value); }
	static T store_truncated(float p_value) { return Math::float_to_half(p_value); }
};

struct ComponentFloat {
	using T = float;
	static float load(T p_value) { return p_value; }
	static T store_rounded(float p_value) { return p_value; }
	static T store_truncated(float p_value) { return p_value; }
};

enum class ComponentKind {
	U8,
	U16,
	HALF,
	FLOAT,
};

// How a working format is sampled: its component type and channel count.
struct SampleLayout {
	ComponentKind kind;
	uint32_t channels;
};

SampleLayout sample_layout(Image::Format p_format) {
	const image_codec::PixelLayout layout = image_codec::pixel_layout(p_format);
	const uint32_t channels = uint32_t(layout.channels);
	switch (layout.kind) {
		case image_codec::ChannelKind::FLOAT32:
			return { ComponentKind::FLOAT, channels };
		case image_codec::ChannelKind::HALF:
			return { ComponentKind::HALF, channels };
		case image_codec::ChannelKind::UNORM16:
		case image_codec::ChannelKind::UINT16:
			return { ComponentKind::U16, channels };
		default:
			return { ComponentKind::U8, channels };
	}
}

// Calls `p_visit.template operator()<Component, CHANNELS>()` for the layout.
template <typename Visitor>
void visit_sample_layout(SampleLayout p_layout, Visitor &&p_visit) {
	auto with_channels = [&]<typename Component>() {
		switch (p_layout.channels) {
			case 1:
				p_visit.template operator()<Component, 1>();
				break;
			case 2:
				p_visit.template operator()<Component, 2>();
				break;
			case 3:
				p_visit.template operator()<Component, 3>();
				break;
			default:
				p_visit.template operator()<Component, 4>();
				break;
		}
	};
	switch (p_layout.kind) {
		case ComponentKind::U8:
			with_channels.template operator()<ComponentU8>();
			break;
		case ComponentKind::U16:
			with_channels.template operator()<ComponentU16>();
			break;
		case ComponentKind::HALF:
			with_channels.template operator()<ComponentHalf>();
			break;
		case ComponentKind::FLOAT:
			with_channels.template operator()<ComponentFloat>();
			break;
	}
}

// A scratch array of the engine allocator, freed when it goes out of scope. A refused allocation
// is reported by the allocator and leaves the array null.
template <typename T>
class ScratchArray {
	T *elements = nullptr;
	bool refused = false;

public:
	explicit ScratchArray(uint64_t p_count) {
		if (p_count == 0) {
			return;
		}
		if (p_count <= uint64_t(SIZE_MAX)) {
			elements = memnew_arr_template<T>(size_t(p_count));
		}
		refused = elements == nullptr;
	}
	~ScratchArray() {
		if (elements != nullptr) {
			memdelete_arr_template(elements);
		}
	}
	ScratchArray(const ScratchArray &) = delete;
	ScratchArray &operator=(const ScratchArray &) = delete;

	bool is_refused() const { return refused; }
	T *ptr() { return elements; }
	T &operator[](size_t p_index) { return elements[p_index]; }
};

// Everything a sampler needs: the source level and the destination, both row after row with
// interleaved channels and no padding.
struct SampleJob {
	const uint8_t *src;
	uint8_t *dst;
	uint32_t src_width;
	uint32_t src_height;
	uint32_t dst_width;
	uint32_t dst_height;
};

// ---- Nearest -------------------------------------------------------------------------------

// The source row (or column) whose span covers the centre of destination row `p_dst`.
uint32_t nearest_source(uint32_t p_dst, uint32_t p_src_size, uint32_t p_dst_size) {
	return Math::float_to_int<uint32_t>(((double(p_dst) + 0.5) * double(p_src_size)) / double(p_dst_size));
}

template <size_t PIXEL_BYTES>
bool sample_nearest(const SampleJob &p_job) {
	ScratchArray<uint32_t> columns(p_job.dst_width);
	if (columns.is_refused()) {
		return false;
	}
	for (uint32_t x = 0; x < p_job.dst_width; x++) {
		columns[x] = nearest_source(x, p_job.src_width, p_job.dst_width);
	}
	uint8_t *dst = p_job.dst;
	for (uint32_t y = 0; y < p_job.dst_height; y++) {
		const uint32_t source_row = nearest_source(y, p_job.src_height, p_job.dst_height);
		const uint8_t *row = p_job.src + size_t(source_row) * p_job.src_width * PIXEL_BYTES;
		for (uint32_t x = 0; x < p_job.dst_width; x++) {
			memcpy(dst, row + size_t(columns[x]) * PIXEL_BYTES, PIXEL_BYTES);
			dst += PIXEL_BYTES;
		}
	}
	return true;
}

// Whole pixels are copied, so only the pixel size matters.
bool sample_nearest_by_size(const SampleJob &p_job, size_t p_pixel_bytes) {
	switch (p_pixel_bytes) {
		case 1:
			return sample_nearest<1>(p_job);
		case 2:
			return sample_nearest<2>(p_job);
		case 3:
			return sample_nearest<3>(p_job);
		case 4:
			return sample_nearest<4>(p_job);
		case 6:
			return sample_nearest<6>(p_job);
		case 8:
			return sample_nearest<8>(p_job);
		case 12:
			return sample_nearest<12>(p_job);
		default:
			return sample_nearest<16>(p_job);
	}
}

// ---- Bilinear ------------------------------------------------------------------------------

// The two source rows (or columns) around a destination position and the distance from the centre
// of the first, in 1/256 pixel.
struct BilinearTap {
	uint32_t near;
	uint32_t far;
	uint32_t weight;
};

BilinearTap bilinear_tap(uint32_t p_dst, uint32_t p_src_size, uint32_t p_dst_size) {
	const uint32_t position = Math::float_to_int<uint32_t>(
			((double(p_dst) + 0.5) * double(p_src_size) * 256.0) / double(p_dst_size));
	BilinearTap tap;
	tap.near = position >= 128 ? (position - 128) >> 8 : 0;
	const uint64_t far = (uint64_t(position) + 128) >> 8;
	tap.far = far < p_src_size - 1 ? uint32_t(far) : p_src_size - 1;
	const uint32_t fraction = position & 255;
	tap.weight = fraction >= 128 ? fraction - 128 : fraction + 128;
	return tap;
}

// 8-bit channels interpolate in integers with 8 fractional bits.
template <uint32_t CHANNELS>
inline void bilinear_pixel_u8(const uint8_t *p00, const uint8_t *p10, const uint8_t *p01, const uint8_t *p11,
		int32_t p_fx, int32_t p_fy, uint8_t *p_dst) {
	for (uint32_t c = 0; c < CHANNELS; c++) {
		const int32_t a = int32_t(p00[c]) << 8;
		const int32_t b = int32_t(p10[c]) << 8;
		const int32_t cc = int32_t(p01[c]) << 8;
		const int32_t d = int32_t(p11[c]) << 8;
		const int32_t top = a + (((b - a) * p_fx) >> 8);
		const int32_t bottom = cc + (((d - cc) * p_fx) >> 8);
		const int32_t value = top + (((bottom - top) * p_fy) >> 8);
		p_dst[c] = uint8_t(value >> 8);
	}
}

template <class Component, uint32_t CHANNELS>
inline void bilinear_pixel(const typename Component::T *p00, const typename Component::T *p10,
		const typename Component::T *p01, const typename Component::T *p11, uint32_t p_fx, uint32_t p_fy,
		typename Component::T *p_dst) {
	if constexpr (std::is_same_v<Component, ComponentU8>) {
		bilinear_pixel_u8<CHANNELS>(p00, p10, p01, p11, int32_t(p_fx), int32_t(p_fy), p_dst);
	} else {
		const float gx = float(p_fx) * 0.00390625f;
		const float gy = float(p_fy) * 0.00390625f;
		for (uint32_t c = 0; c < CHANNELS; c++) {
			const float v00 = Component::load(p00[c]);
			const float v10 = Component::load(p10[c]);
			const float v01 = Component::load(p01[c]);
			const float v11 = Component::load(p11[c]);
			const float top = (v10 - v00) * gx + v00;
			const float bottom = (v11 - v01) * gx + v01;
			p_dst[c] = Component::store_truncated((bottom - top) * gy + top);
		}
	}
}

template <class Component, uint32_t CHANNELS>
bool sample_bilinear(const SampleJob &p_job) {
	using T = typename Component::T;
	ScratchArray<BilinearTap> columns(p_job.dst_width);
	if (columns.is_refused()) {
		return false;
	}
	for (uint32_t x = 0; x < p_job.dst_width; x++) {
		columns[x] = bilinear_tap(x, p_job.src_width, p_job.dst_width);
	}
	const T *src = reinterpret_cast<const T *>(p_job.src);
	T *dst = reinterpret_cast<T *>(p_job.dst);
	const size_t src_stride = size_t(p_job.src_width) * CHANNELS;
	for (uint32_t y = 0; y < p_job.dst_height; y++) {
		const BilinearTap row = bilinear_tap(y, p_job.src_height, p_job.dst_height);
		const T *up = src + row.near * src_stride;
		const T *down = src + row.far * src_stride;
		for (uint32_t x = 0; x < p_job.dst_width; x++) {
			const BilinearTap &column = columns[x];
			const size_t left = size_t(column.near) * CHANNELS;
			const size_t right = size_t(column.far) * CHANNELS;
			bilinear_pixel<Component, CHANNELS>(up + left, up + right, down + left, down + right, column.weight,
					row.weight, dst);
			dst += CHANNELS;
		}
	}
	return true;
}

// ---- Trilinear blend -----------------------------------------------------------------------

// Blends the pass from the finer level (weight w/256) with the pass from the coarser one, writing
// the result over the first.
template <class Component>
void blend_levels(uint8_t *p_first, const uint8_t *p_second, size_t p_components, uint32_t p_weight) {
	using T = typename Component::T;
	T *first = reinterpret_cast<T *>(p_first);
	const T *second = reinterpret_cast<const T *>(p_second);
	if constexpr (std::is_same_v<Component, ComponentU8>) {
		for (size_t i = 0; i < p_components; i++) {
			first[i] = T((uint32_t(first[i]) * p_weight + uint32_t(second[i]) * (256 - p_weight)) >> 8);
		}
	} else {
		const float first_share = float(p_weight) / 256.0f;
		const float second_share = float(256 - p_weight) / 256.0f;
		for (size_t i = 0; i < p_components; i++) {
			first[i] = Component::store_truncated(
					Component::load(first[i]) * first_share + Component::load(second[i]) * second_share);
		}
	}
}

// ---- Cubic ---------------------------------------------------------------------------------

// Cubic convolution with a = -0.5.
double cubic_weight(double p_t) {
	const double a = std::fabs(p_t);
	if (a <= 1.0) {
		return (1.5 * a - 2.5) * a * a + 1.0;
	}
	if (a < 2.0) {
		return ((-0.5 * a + 2.5) * a - 4.0) * a + 2.0;
	}
	return 0.0;
}

// The four source rows (or columns) around a position and their weights. The position is cut
// toward zero, not floored: just left of the first centre it still counts as inside.
struct CubicTaps {
	uint32_t index[4];
	double weight[4];
};

CubicTaps cubic_taps(uint32_t p_dst, double p_scale, uint32_t p_src_size, bool p_weight_as_row) {
	const double position = (double(p_dst) + 0.5) * p_scale - 0.5;
	const int32_t base = Math::float_to_int<int32_t>(position);
	const double fraction = position - double(base);
	CubicTaps taps;
	for (int32_t n = -1; n <= 2; n++) {
		int32_t index = base + n;
		index = index < 0 ? 0 : (index > int32_t(p_src_size) - 1 ? int32_t(p_src_size) - 1 : index);
		taps.index[n + 1] = uint32_t(index);
		taps.weight[n + 1] = p_weight_as_row ? cubic_weight(fraction - double(n)) : cubic_weight(double(n) - fraction);
	}
	return taps;
}

template <class Component, uint32_t CHANNELS>
bool sample_cubic(const SampleJob &p_job) {
	using T = typename Component::T;
	const T *src = reinterpret_cast<const T *>(p_job.src);
	T *dst = reinterpret_cast<T *>(p_job.dst);
	const double x_scale = double(p_job.src_width) / double(p_job.dst_width);
	const double y_scale = double(p_job.src_height) / double(p_job.dst_height);
	for (uint32_t y = 0; y < p_job.dst_height; y++) {
		const CubicTaps rows = cubic_taps(y, y_scale, p_job.src_height, true);
		for (uint32_t x = 0; x < p_job.dst_width; x++) {
			const CubicTaps columns = cubic_taps(x, x_scale, p_job.src_width, false);
			double sum[CHANNELS] = {};
			for (int32_t n = 0; n < 4; n++) {
				const T *row = src + size_t(rows.index[n]) * p_job.src_width * CHANNELS;
				for (int32_t m = 0; m < 4; m++) {
					const double weight = rows.weight[n] * columns.weight[m];
					const T *pixel = row + size_t(columns.index[m]) * CHANNELS;
					for (uint32_t c = 0; c < CHANNELS; c++) {
						sum[c] += double(Component::load(pixel[c])) * weight;
					}
				}
			}
			for (uint32_t c = 0; c < CHANNELS; c++) {
				dst[c] = Component::store_rounded(float(sum[c]));
			}
			dst += CHANNELS;
		}
	}
	return true;
}

// ---- Lanczos -------------------------------------------------------------------------------

constexpr float LANCZOS_LOBES = 3.0f;
constexpr float LANCZOS_PI = 3.1415927f;

float lanczos_weight(float p_t) {
	if (std::fabs(p_t) >= LANCZOS_LOBES) {
		return 0.0f;
	}
	const float p = p_t * LANCZOS_PI;
	const float q = (p_t / LANCZOS_LOBES) * LANCZOS_PI;
	const float sinc_p = p == 0.0f ? 1.0f : std::sin(p) / p;
	const float sinc_q = q == 0.0f ? 1.0f : std::sin(q) / q;
	return sinc_p * sinc_q;
}

// The filter along one axis: how far it reaches and where each destination position starts.
struct LanczosAxis {
	float step; // Source pixels per destination pixel.
	float scale; // The filter is widened by this when shrinking.
	int32_t half_kernel;
	uint32_t max_taps; // At most 2 × half_kernel, and never more than the source has.

	LanczosAxis(uint32_t p_src_size, uint32_t p_dst_size) {
		step = float(p_src_size) / float(p_dst_size);
		scale = step > 1.0f ? step : 1.0f;
		half_kernel = Math::float_to_int<int32_t>(LANCZOS_LOBES * scale);
		const uint64_t taps = 2 * uint64_t(half_kernel > 0 ? half_kernel : 0);
		max_taps = taps < p_src_size ? uint32_t(taps) : p_src_size;
	}

	// Fills `r_kernel` for destination position `p_dst`; returns the first source index and writes
	// the tap count.
	uint32_t kernel(uint32_t p_dst, uint32_t p_src_size, float *r_kernel, uint32_t &r_taps) const {
		const float center = (float(p_dst) + 0.5f) * step;
		const int32_t center_index = Math::float_to_int<int32_t>(center);
		const int64_t first = int64_t(center_index) - half_kernel + 1;
		const int64_t last = int64_t(center_index) + half_kernel;
		const int64_t start = first > 0 ? first : 0;
		const int64_t end = last < int64_t(p_src_size) - 1 ? last : int64_t(p_src_size) - 1;
		r_taps = end >= start ? uint32_t(end - start + 1) : 0;
		for (uint32_t t = 0; t < r_taps; t++) {
			r_kernel[t] = lanczos_weight((float(start + t) + 0.5f - center) / scale);
		}
		return uint32_t(start);
	}
};

// Pass 1 for one source row: every destination column of it, filtered horizontally.
template <class Component, uint32_t CHANNELS>
void lanczos_filter_row(const typename Component::T *p_src_row, const float *p_column_kernels, uint32_t p_max_taps,
		const uint32_t *p_column_starts, const uint32_t *p_column_taps, const float *p_column_weight_sums,
		uint32_t p_dst_width, float *r_out) {
	for (uint32_t j = 0; j < p_dst_width; j++) {
		const float *kernel = p_column_kernels + size_t(j) * p_max_taps;
		const typename Component::T *taps = p_src_row + size_t(p_column_starts[j]) * CHANNELS;
		float sum[CHANNELS] = {};
		for (uint32_t t = 0; t < p_column_taps[j]; t++) {
			for (uint32_t c = 0; c < CHANNELS; c++) {
				sum[c] += Component::load(taps[t * CHANNELS + c]) * kernel[t];
			}
		}
		for (uint32_t c = 0; c < CHANNELS; c++) {
			r_out[c] = sum[c] / p_column_weight_sums[j];
		}
		r_out += CHANNELS;
	}
}

template <class Component, uint32_t CHANNELS>
bool sample_lanczos(const SampleJob &p_job) {
	using T = typename Component::T;
	const uint32_t sw = p_job.src_width;
	const uint32_t sh = p_job.src_height;
	const uint32_t dw = p_job.dst_width;
	const uint32_t dh = p_job.dst_height;
	const LanczosAxis horizontal(sw, dw);
	const LanczosAxis vertical(sh, dh);
	const size_t row_components = size_t(dw) * CHANNELS;

	// Horizontally filtered rows. The windows of consecutive destination rows only move down, so a
	// ring of as many rows as the vertical kernel has taps holds every row still needed: each row is
	// filtered once, as if the whole intermediate image were kept. The count is formed at 64 bits
	// and may well be refused.
	const uint32_t ring_rows = vertical.max_taps;
	ScratchArray<float> ring(uint64_t(ring_rows) * dw * CHANNELS);
	if (ring.is_refused()) {
		return false;
	}
	// Every destination column's kernel, computed once and used for every row.
	ScratchArray<float> column_kernels(uint64_t(dw) * horizontal.max_taps);
	ScratchArray<uint32_t> column_starts(dw);
	ScratchArray<uint32_t> column_taps(dw);
	ScratchArray<float> column_weight_sums(dw);
	ScratchArray<float> row_kernel(vertical.max_taps);
	ScratchArray<float> row_sums(uint64_t(dw) * CHANNELS);
	if (column_kernels.is_refused() || column_starts.is_refused() || column_taps.is_refused() ||
			column_weight_sums.is_refused() || row_kernel.is_refused() || row_sums.is_refused()) {
		return false;
	}
	for (uint32_t j = 0; j < dw; j++) {
		float *kernel = column_kernels.ptr() + size_t(j) * horizontal.max_taps;
		column_starts[j] = horizontal.kernel(j, sw, kernel, column_taps[j]);
		float weight_sum = 0.0f;
		for (uint32_t t = 0; t < column_taps[j]; t++) {
			weight_sum += kernel[t];
		}
		column_weight_sums[j] = weight_sum;
	}

	const T *src = reinterpret_cast<const T *>(p_job.src);
	T *dst = reinterpret_cast<T *>(p_job.dst);
	uint32_t next_row = 0; // The next source row to filter into the ring.
	for (uint32_t i = 0; i < dh; i++) {
		uint32_t taps = 0;
		const uint32_t start = vertical.kernel(i, sh, row_kernel.ptr(), taps);
		next_row = next_row > start ? next_row : start;
		for (; next_row < start + taps; next_row++) {
			lanczos_filter_row<Component, CHANNELS>(src + size_t(next_row) * sw * CHANNELS, column_kernels.ptr(),
					horizontal.max_taps, column_starts.ptr(), column_taps.ptr(), column_weight_sums.ptr(), dw,
					ring.ptr() + size_t(next_row % ring_rows) * row_components);
		}

		// Pass 2: each destination sum adds its taps in source-row order, walking whole rows.
		float weight_sum = 0.0f;
		memset(row_sums.ptr(), 0, row_components * sizeof(float));
		for (uint32_t t = 0; t < taps; t++) {
			const float weight = row_kernel[t];
			const float *in = ring.ptr() + size_t((start + t) % ring_rows) * row_components;
			for (size_t k = 0; k < row_components; k++) {
				row_sums[k] += in[k] * weight;
			}
			weight_sum += weight;
		}
		for (size_t k = 0; k < row_components; k++) {
			dst[k] = Component::store_rounded(row_sums[k] / weight_sum);
		}
		dst += row_components;
	}
	return true;
}

// ---- Dispatch ------------------------------------------------------------------------------

// Runs one sampler; false when its scratch storage was refused (already reported).
bool sample(Image::Interpolation p_mode, SampleLayout p_layout, size_t p_pixel_bytes, const SampleJob &p_job) {
	if (p_mode == Image::INTERPOLATE_NEAREST) {
		return sample_nearest_by_size(p_job, p_pixel_bytes);
	}
	bool done = false;
	visit_sample_layout(p_layout, [&]<class Component, uint32_t CHANNELS>() {
		switch (p_mode) {
			case Image::INTERPOLATE_CUBIC:
				done = sample_cubic<Component, CHANNELS>(p_job);
				break;
			case Image::INTERPOLATE_LANCZOS:
				done = sample_lanczos<Component, CHANNELS>(p_job);
				break;
			default: // Bilinear, and each pass of trilinear.
				done = sample_bilinear<Component, CHANNELS>(p_job);
				break;
		}
	});
	return done;
}

void blend(SampleLayout p_layout, uint8_t *p_first, const uint8_t *p_second, size_t p_components,
		uint32_t p_weight) {
	switch (p_layout.kind) {
		case ComponentKind::U8:
			blend_levels<ComponentU8>(p_first, p_second, p_components, p_weight);
			break;
		case ComponentKind::U16:
			blend_levels<ComponentU16>(p_first, p_second, p_components, p_weight);
			break;
		case ComponentKind::HALF:
			blend_levels<ComponentHalf>(p_first, p_second, p_components, p_weight);
			break;
		case ComponentKind::FLOAT:
			blend_levels<ComponentFloat>(p_first, p_second, p_components, p_weight);
			break;
	}
}

// The format a format is filtered in: packed formats widen for the duration of the resize.
Image::Format working_format(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_RGBA4444:
		case Image::FORMAT_RGB565:
			return Image::FORMAT_RGBA8;
		case Image::FORMAT_RGBE9995:
			return Image::FORMAT_RGBH;
		default:
			return p_format;
	}
}

// The two mipmap levels a trilinear shrink reads and the share of the first, both in single
// precision. Enlarging, or keeping the average size, reads level 0 alone.
struct TrilinearLevels {
	int32_t first = 0;
	int32_t second = 0;
	uint32_t weight = 256;
};

TrilinearLevels trilinear_levels(int32_t p_src_width, int32_t p_src_height, int32_t p_dst_width,
		int32_t p_dst_height, int32_t p_mipmap_count) {
	TrilinearLevels levels;
	const float average = (float(p_dst_width) / float(p_src_width) + float(p_dst_height) / float(p_src_height)) * 0.5f;
	if (average >= 1.0f) {
		return levels;
	}
	const float level = std::log(1.0f / average) / 0.6931472f;
	auto clamp_level = [&](float p_level) {
		const int32_t index = Math::float_to_int<int32_t>(p_level);
		return index < 0 ? 0 : (index > p_mipmap_count ? p_mipmap_count : index);
	};
	levels.first = clamp_level(std::floor(level));
	levels.second = clamp_level(std::ceil(level));
	const float weight = (float(levels.first) - level) + 1.0f;
	const int32_t scaled = Math::float_to_int<int32_t>(weight * 256.0f);
	levels.weight = scaled > 255 ? 256 : (scaled < 0 ? 0 : uint32_t(scaled));
	return levels;
}

} // namespace

void Image::resize(int32_t p_width, int32_t p_height, Interpolation p_interpolation) {
	FAIL_COND_MSG(data.is_empty(), "Cannot resize image before creating it, use set_data() first.");
	FAIL_COND_MSG(is_compressed(), "Cannot resize in compressed image formats.");
	FAIL_COND_MSG(p_width <= 0, "Image width must be greater than 0.");
	FAIL_COND_MSG(p_height <= 0, "Image height must be greater than 0.");
	FAIL_COND_MSG(p_width > MAX_WIDTH, vformat("Image width cannot be greater than %d pixels.", MAX_WIDTH));
	FAIL_COND_MSG(p_height > MAX_HEIGHT, vformat("Image height cannot be greater than %d pixels.", MAX_HEIGHT));
	// The product is formed at 64 bits: two sides within the limits can still overflow 32.
	if (int64_t(p_width) * int64_t(p_height) > MAX_PIXELS) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				vformat("Too many pixels for image, maximum is %d pixels.", MAX_PIXELS));
		return;
	}
	// An unknown mode would leave the picture blank; refuse it instead.
	FAIL_COND_MSG(p_interpolation < INTERPOLATE_NEAREST || p_interpolation > INTERPOLATE_LANCZOS,
			vformat("Unknown interpolation mode %d.", int32_t(p_interpolation)));
	if (p_width == width && p_height == height) {
		return;
	}

	// Everything happens on copies: the image changes only once the result is complete.
	const Format work_format = working_format(format);
	Vector<uint8_t> source = data;
	if (work_format != format &&
			_convert_levels(data, format, width, height, mipmaps, work_format, source) != OK) {
		return;
	}

	TrilinearLevels levels;
	if (p_interpolation == INTERPOLATE_TRILINEAR) {
		levels = trilinear_levels(width, height, p_width, p_height, get_mipmap_count());
	}
	const bool blends_two_levels = levels.first != levels.second;

	// Room for the whole chain when the image keeps mipmaps; the sampler writes level 0.
	Vector<uint8_t> result;
	FAIL_COND(result.resize_uninitialized(get_image_data_size(p_width, p_height, work_format, mipmaps)) != OK);
	Vector<uint8_t> second_pass;
	if (blends_two_levels) {
		FAIL_COND(second_pass.resize_uninitialized(_level_size(p_width, p_height, work_format)) != OK);
	}

	const SampleLayout layout = sample_layout(work_format);
	const size_t pixel_bytes = size_t(get_format_pixel_size(work_format));
	auto run_pass = [&](int32_t p_level, uint8_t *p_dst) {
		int64_t offset = 0;
		int64_t size = 0;
		int32_t level_width = 0;
		int32_t level_height = 0;
		_level_layout(width, height, work_format, p_level, offset, size, level_width, level_height);
		const SampleJob job = { source.ptr() + offset, p_dst, uint32_t(level_width), uint32_t(level_height),
			uint32_t(p_width), uint32_t(p_height) };
		return sample(p_interpolation, layout, pixel_bytes, job);
	};
	// Nearest, cubic and Lanczos read level 0; bilinear and trilinear the chosen level.
	if (!run_pass(levels.first, result.ptrw())) {
		return;
	}
	if (blends_two_levels) {
		if (!run_pass(levels.second, second_pass.ptrw())) {
			return;
		}
		blend(layout, result.ptrw(), second_pass.ptr(), size_t(p_width) * size_t(p_height) * layout.channels,
				levels.weight);
	}

	if (mipmaps) {
		_generate_levels(result.ptrw(), p_width, p_height, work_format, false);
	}
	if (work_format != format &&
			_convert_levels(result, work_format, p_width, p_height, mipmaps, format, result) != OK) {
		return;
	}

	data = result;
	width = p_width;
	height = p_height;
}

void Image::resize_to_po2(bool p_square, Interpolation p_interpolation) {
	FAIL_COND_MSG(is_compressed(), "Cannot resize in compressed image formats.");
	auto next_power_of_2 = [](int32_t p_side) {
		uint32_t value = uint32_t(p_side) - 1;
		value |= value >> 1;
		value |= value >> 2;
		value |= value >> 4;
		value |= value >> 8;
		value |= value >> 16;
		return int32_t(value + 1);
	};
	int32_t w = next_power_of_2(width);
	int32_t h = next_power_of_2(height);
	if (p_square) {
		w = h = w > h ? w : h;
	}
	if (w == width && h == height) {
		return;
	}
	resize(w, h, p_interpolation);
}
