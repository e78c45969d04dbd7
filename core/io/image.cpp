#include "core/io/image.h"

#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

#include <cstring>

namespace {

// Storage numbers of one format.
struct FormatInfo {
	const char *name;
	int32_t pixel_size; // Bytes per pixel before the shift.
	int32_t rshift; // Right shift of a level's byte count.
	int32_t block; // Side to which a level is rounded up.
};

constexpr FormatInfo FORMAT_INFO[Image::FORMAT_MAX] = {
	{ "Lum8", 1, 0, 1 },
	{ "LumAlpha8", 2, 0, 1 },
	{ "Red8", 1, 0, 1 },
	{ "RedGreen", 2, 0, 1 },
	{ "RGB8", 3, 0, 1 },
	{ "RGBA8", 4, 0, 1 },
	{ "RGBA4444", 2, 0, 1 },
	{ "RGBA5551", 2, 0, 1 },
	{ "RFloat", 4, 0, 1 },
	{ "RGFloat", 8, 0, 1 },
	{ "RGBFloat", 12, 0, 1 },
	{ "RGBAFloat", 16, 0, 1 },
	{ "RHalf", 2, 0, 1 },
	{ "RGHalf", 4, 0, 1 },
	{ "RGBHalf", 6, 0, 1 },
	{ "RGBAHalf", 8, 0, 1 },
	{ "RGBE9995", 4, 0, 1 },
	{ "DXT1 RGB8", 1, 1, 4 },
	{ "DXT3 RGBA8", 1, 0, 4 },
	{ "DXT5 RGBA8", 1, 0, 4 },
	{ "RGTC Red8", 1, 1, 4 },
	{ "RGTC RedGreen8", 1, 0, 4 },
	{ "BPTC_RGBA", 1, 0, 4 },
	{ "BPTC_RGBF", 1, 0, 4 },
	{ "BPTC_RGBFU", 1, 0, 4 },
	{ "ETC", 1, 1, 4 },
	{ "ETC2_R11", 1, 1, 4 },
	{ "ETC2_R11S", 1, 1, 4 },
	{ "ETC2_RG11", 1, 0, 4 },
	{ "ETC2_RG11S", 1, 0, 4 },
	{ "ETC2_RGB8", 1, 1, 4 },
	{ "ETC2_RGBA8", 1, 0, 4 },
	{ "ETC2_RGB8A1", 1, 1, 4 },
	{ "ETC2_RA_AS_RG", 1, 0, 4 },
	{ "FORMAT_DXT5_RA_AS_RG", 1, 0, 4 },
	{ "ASTC_4x4", 1, 0, 4 },
	{ "ASTC_4x4_HDR", 1, 0, 4 },
	{ "ASTC_8x8", 1, 2, 8 },
	// Shift 0, unlike ASTC_8x8: 64 bytes per 8×8 block. Stored data and every size check agree.
	{ "ASTC_8x8_HDR", 1, 0, 8 },
	{ "R16", 2, 0, 1 },
	{ "RG16", 4, 0, 1 },
	{ "RGB16", 6, 0, 1 },
	{ "RGBA16", 8, 0, 1 },
	{ "R16Int", 2, 0, 1 },
	{ "RG16Int", 4, 0, 1 },
	{ "RGB16Int", 6, 0, 1 },
	{ "RGBA16Int", 8, 0, 1 },
};

bool is_valid_format(Image::Format p_format) {
	return uint32_t(p_format) < uint32_t(Image::FORMAT_MAX);
}

// `p_value` rounded up to a multiple of `p_block`; negative sides count as 0.
int64_t round_up_to_block(int32_t p_value, int32_t p_block) {
	const int64_t value = p_value > 0 ? p_value : 0;
	const int64_t remainder = value % p_block;
	return remainder == 0 ? value : value + p_block - remainder;
}

// Sums and products of non-negative byte counts, held at INT64_MAX instead of overflowing.
int64_t saturating_add(int64_t p_a, int64_t p_b) {
	return p_b > INT64_MAX - p_a ? INT64_MAX : p_a + p_b;
}
int64_t saturating_mul(int64_t p_a, int64_t p_b) {
	return p_a != 0 && p_b > INT64_MAX / p_a ? INT64_MAX : p_a * p_b;
}

int32_t half_side(int32_t p_side) {
	const int32_t half = p_side >> 1;
	return half > 1 ? half : 1;
}

const char *const VALIDATE_3D_MESSAGES[] = {
	"Ok",
	"Empty Image found",
	"Missing Images",
	"Too many Images",
	"Image size mismatch",
	"Image format mismatch",
	"Image has included mipmaps",
};

} // namespace

Image::ImageMemLoadFunc Image::_png_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_jpg_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_webp_mem_loader_func = nullptr;

int32_t Image::get_format_pixel_size(Format p_format) {
	return is_valid_format(p_format) ? FORMAT_INFO[p_format].pixel_size : 0;
}

int32_t Image::get_format_pixel_rshift(Format p_format) {
	return is_valid_format(p_format) ? FORMAT_INFO[p_format].rshift : 0;
}

int32_t Image::get_format_block_size(Format p_format) {
	return is_valid_format(p_format) ? FORMAT_INFO[p_format].block : 1;
}

void Image::get_format_min_pixel_size(Format p_format, int32_t &r_width, int32_t &r_height) {
	r_width = get_format_block_size(p_format);
	r_height = r_width;
}

bool Image::is_format_compressed(Format p_format) {
	return uint32_t(p_format) - uint32_t(FORMAT_DXT1) < 22u;
}

String Image::get_format_name(Format p_format) {
	FAIL_INDEX_V(p_format, FORMAT_MAX, String());
	return String(FORMAT_INFO[p_format].name);
}

int64_t Image::_level_size(int32_t p_width, int32_t p_height, Format p_format) {
	const int32_t block = get_format_block_size(p_format);
	// Both sides stay below 2^31 + 8, so the area fits; the byte count is formed without overflow.
	const uint64_t area = uint64_t(round_up_to_block(p_width, block)) * uint64_t(round_up_to_block(p_height, block));
	const uint64_t pixel_size = uint64_t(get_format_pixel_size(p_format));
	if (pixel_size != 0 && area > uint64_t(INT64_MAX) / pixel_size) {
		return INT64_MAX;
	}
	return int64_t((area * pixel_size) >> get_format_pixel_rshift(p_format));
}

int64_t Image::compute_mipmap_chain_size(int32_t p_width, int32_t p_height, Format p_format, int32_t &r_mipmaps,
		int32_t p_mipmaps, int32_t *r_next_width, int32_t *r_next_height) {
	int32_t w = p_width;
	int32_t h = p_height;
	int64_t total = 0;
	int32_t levels = 0;
	while (true) {
		const int64_t level_size = _level_size(w, h, p_format);
		total = saturating_add(total, level_size);
		if (p_mipmaps < 0) {
			if (w == 1 && h == 1) {
				break;
			}
		} else if (levels == p_mipmaps) {
			w = half_side(w);
			h = half_side(h);
			break;
		} else if (w == 1 && h == 1) {
			// Every further level is 1×1 as well: count them at once.
			total = saturating_add(total, saturating_mul(level_size, int64_t(p_mipmaps) - levels));
			levels = p_mipmaps;
			break;
		}
		w = half_side(w);
		h = half_side(h);
		levels++;
	}
	if (p_mipmaps >= 0) {
		if (r_next_width != nullptr) {
			*r_next_width = w;
		}
		if (r_next_height != nullptr) {
			*r_next_height = h;
		}
	}
	r_mipmaps = levels;
	return total;
}

int64_t Image::get_image_data_size(int32_t p_width, int32_t p_height, Format p_format, bool p_mipmaps) {
	int32_t levels = 0;
	return compute_mipmap_chain_size(p_width, p_height, p_format, levels, p_mipmaps ? -1 : 0);
}

int32_t Image::get_image_required_mipmaps(int32_t p_width, int32_t p_height, Format p_format) {
	int32_t levels = 0;
	compute_mipmap_chain_size(p_width, p_height, p_format, levels, -1);
	return levels;
}

int64_t Image::get_image_mipmap_offset(int32_t p_width, int32_t p_height, Format p_format, int32_t p_mipmap) {
	if (p_mipmap <= 0) {
		return 0;
	}
	int32_t levels = 0;
	return compute_mipmap_chain_size(p_width, p_height, p_format, levels, p_mipmap - 1);
}

int64_t Image::get_image_mipmap_offset_and_dimensions(int32_t p_width, int32_t p_height, Format p_format,
		int32_t p_mipmap, int32_t &r_width, int32_t &r_height) {
	if (p_mipmap <= 0) {
		r_width = p_width;
		r_height = p_height;
		return 0;
	}
	int32_t levels = 0;
	return compute_mipmap_chain_size(p_width, p_height, p_format, levels, p_mipmap - 1, &r_width, &r_height);
}

Vector2i Image::get_image_mipmap_size(int32_t p_width, int32_t p_height, Format p_format, int32_t p_mipmap) {
	int32_t levels = 0;
	Vector2i size;
	compute_mipmap_chain_size(p_width, p_height, p_format, levels, p_mipmap, &size.x, &size.y);
	return size;
}

int32_t Image::get_mipmap_count() const {
	return mipmaps ? get_image_required_mipmaps(width, height, format) : 0;
}

void Image::_level_layout(int32_t p_width, int32_t p_height, Format p_format, int32_t p_level, int64_t &r_offset,
		int64_t &r_size, int32_t &r_level_width, int32_t &r_level_height) {
	const int32_t block = get_format_block_size(p_format);
	int32_t w = p_width;
	int32_t h = p_height;
	int64_t offset = 0;
	if (p_level < 0) {
		r_offset = 0;
		r_size = 0;
		r_level_width = w;
		r_level_height = h;
		return;
	}
	for (int32_t level = 0; level < p_level; level++) {
		const int64_t size = _level_size(w, h, p_format);
		if (w <= block && h <= block) {
			// Every further level has this same size: skip the rest of the walk at once.
			offset = saturating_add(offset, saturating_mul(size, int64_t(p_level) - level));
			w = block;
			h = block;
			break;
		}
		offset = saturating_add(offset, size);
		w = (w >> 1) > block ? w >> 1 : block;
		h = (h >> 1) > block ? h >> 1 : block;
	}
	r_offset = offset;
	r_size = _level_size(w, h, p_format);
	r_level_width = w;
	r_level_height = h;
}

int64_t Image::get_mipmap_offset(int32_t p_mipmap) const {
	FAIL_INDEX_V(p_mipmap, get_mipmap_count() + 1, -1);
	int64_t offset = 0;
	int64_t size = 0;
	get_mipmap_offset_and_size(p_mipmap, offset, size);
	return offset;
}

void Image::get_mipmap_offset_and_size(int32_t p_mipmap, int64_t &r_offset, int64_t &r_size) const {
	int32_t level_width = 0;
	int32_t level_height = 0;
	_level_layout(width, height, format, p_mipmap, r_offset, r_size, level_width, level_height);
}

void Image::get_mipmap_offset_size_and_dimensions(int32_t p_mipmap, int64_t &r_offset, int64_t &r_size,
		int32_t &r_width, int32_t &r_height) const {
	_level_layout(width, height, format, p_mipmap, r_offset, r_size, r_width, r_height);
}

void Image::initialize_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format) {
	FAIL_COND_MSG(p_width <= 0,
			vformat("The Image width specified (%d pixels) must be greater than 0 pixels.", p_width));
	FAIL_COND_MSG(p_height <= 0,
			vformat("The Image height specified (%d pixels) must be greater than 0 pixels.", p_height));
	FAIL_COND_MSG(p_width > MAX_WIDTH,
			vformat("The Image width specified (%d pixels) cannot be greater than %d pixels.", p_width, MAX_WIDTH));
	FAIL_COND_MSG(p_height > MAX_HEIGHT,
			vformat("The Image height specified (%d pixels) cannot be greater than %d pixels.", p_height,
					MAX_HEIGHT));
	// The product is formed at 64 bits: two sides within the limits can still overflow 32.
	if (int64_t(p_width) * int64_t(p_height) > MAX_PIXELS) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				vformat("Too many pixels for Image. Maximum is %dx%d = %d pixels.", MAX_WIDTH, MAX_HEIGHT,
						MAX_PIXELS));
		return;
	}
	FAIL_INDEX_MSG(p_format, FORMAT_MAX,
			vformat("The Image format specified (%d) is out of range. See Image's Format enum.", int32_t(p_format)));

	// A fresh buffer is zeroed as it is made; a buffer shared with another image is left to it.
	Vector<uint8_t> new_data;
	const Error err = new_data.resize(get_image_data_size(p_width, p_height, p_format, p_use_mipmaps));
	FAIL_COND(err != OK);

	data = new_data;
	width = p_width;
	height = p_height;
	mipmaps = p_use_mipmaps;
	format = p_format;
}

void Image::initialize_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	FAIL_COND_MSG(p_width <= 0,
			vformat("The Image width specified (%d pixels) must be greater than 0 pixels.", p_width));
	FAIL_COND_MSG(p_height <= 0,
			vformat("The Image height specified (%d pixels) must be greater than 0 pixels.", p_height));
	FAIL_COND_MSG(p_width > MAX_WIDTH,
			vformat("The Image width specified (%d pixels) cannot be greater than %d pixels.", p_width, MAX_WIDTH));
	FAIL_COND_MSG(p_height > MAX_HEIGHT,
			vformat("The Image height specified (%d pixels) cannot be greater than %d pixels.", p_height,
					MAX_HEIGHT));
	if (int64_t(p_width) * int64_t(p_height) > MAX_PIXELS) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"p_width * p_height > MAX_PIXELS\" is true.",
				vformat("Too many pixels for Image. Maximum is %dx%d = %d pixels.", MAX_WIDTH, MAX_HEIGHT,
						MAX_PIXELS));
		return;
	}
	FAIL_INDEX_MSG(p_format, FORMAT_MAX,
			vformat("The Image format specified (%d) is out of range. See Image's Format enum.", int32_t(p_format)));

	int32_t levels = 0;
	const int64_t expected = compute_mipmap_chain_size(p_width, p_height, p_format, levels, p_use_mipmaps ? -1 : 0);
	if (p_data.size() != expected) [[unlikely]] {
		String mipmap_text = "without mipmaps";
		if (p_use_mipmaps) {
			mipmap_text = levels == 1 ? String("with 1 mipmap") : vformat("with %d mipmaps", levels);
		}
		const String description = vformat("%dx%dx%d (%s)", p_width, p_height, get_format_pixel_size(p_format),
				get_format_name(p_format) + " " + mipmap_text);
		FAIL_FUNC_MSG(vformat("Expected Image data size of %s = %d bytes, got %d bytes instead.", description,
				expected, p_data.size()));
	}

	height = p_height;
	width = p_width;
	format = p_format;
	data = p_data;
	mipmaps = p_use_mipmaps;
}

void Image::set_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	initialize_data(p_width, p_height, p_use_mipmaps, p_format, p_data);
}

Ref<Image> Image::create_from_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	Ref<Image> image;
	image.instantiate(p_width, p_height, p_use_mipmaps, p_format, p_data);
	return image;
}

void Image::copy_internals_from(const Ref<Image> &p_image) {
	FAIL_COND_MSG(p_image.is_null(), "Cannot copy image internals: invalid Image object.");
	format = p_image->format;
	width = p_image->width;
	height = p_image->height;
	mipmaps = p_image->mipmaps;
	data = p_image->data;
}

Ref<Image> Image::_shared_copy() const {
	Ref<Image> copy;
	copy.instantiate();
	copy->format = format;
	copy->width = width;
	copy->height = height;
	copy->mipmaps = mipmaps;
	copy->data = data;
	return copy;
}

void Image::clear_mipmaps() {
	if (!mipmaps || data.is_empty()) {
		return;
	}
	const Error err = data.resize(get_image_data_size(width, height, format, false));
	FAIL_COND(err != OK);
	mipmaps = false;
}

Ref<Image> Image::get_image_from_mipmap(int32_t p_mipmap) const {
	FAIL_INDEX_V(p_mipmap, get_mipmap_count() + 1, Ref<Image>());
	int64_t offset = 0;
	int64_t size = 0;
	int32_t level_width = 0;
	int32_t level_height = 0;
	get_mipmap_offset_size_and_dimensions(p_mipmap, offset, size, level_width, level_height);
	// An empty image holds no level at all.
	FAIL_COND_V(offset + size > data.size(), Ref<Image>());

	Vector<uint8_t> level_data;
	FAIL_COND_V(level_data.resize(size) != OK, Ref<Image>());
	memcpy(level_data.ptrw(), data.ptr() + offset, size_t(size));
	return create_from_data(level_width, level_height, false, format, level_data);
}

Dictionary Image::_get_data() const {
	Dictionary d;
	d["width"] = width;
	d["height"] = height;
	d["format"] = get_format_name(format);
	d["mipmaps"] = mipmaps;
	d["data"] = data;
	return d;
}

void Image::_set_data(const Dictionary &p_data) {
	FAIL_COND(!p_data.has("width"));
	FAIL_COND(!p_data.has("height"));
	FAIL_COND(!p_data.has("format"));
	FAIL_COND(!p_data.has("mipmaps"));
	FAIL_COND(!p_data.has("data"));

	const int32_t dwidth = p_data["width"];
	const int32_t dheight = p_data["height"];
	const String dformat = p_data["format"];
	const bool dmipmaps = p_data["mipmaps"];
	const Vector<uint8_t> ddata = p_data["data"];
	Format ddformat = FORMAT_MAX;
	for (int32_t i = 0; i < FORMAT_MAX; i++) {
		if (dformat == FORMAT_INFO[i].name) {
			ddformat = Format(i);
			break;
		}
	}
	FAIL_COND(ddformat == FORMAT_MAX);

	initialize_data(dwidth, dheight, dmipmaps, ddformat, ddata);
}

Ref<Resource> Image::_duplicate(const DuplicationRequest &p_params) const {
	(void)p_params;
	return _shared_copy();
}

Ref<Image> Image::create(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format) {
	Ref<Image> image;
	image.instantiate(p_width, p_height, p_use_mipmaps, p_format);
	return image;
}

Ref<Image> Image::create_empty(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format) {
	return create(p_width, p_height, p_use_mipmaps, p_format);
}

Vector2i Image::get_size() const {
	return Vector2i(width, height);
}

bool Image::is_size_po2() const {
	const uint32_t w = uint32_t(width);
	const uint32_t h = uint32_t(height);
	return w != 0 && (w & (w - 1)) == 0 && h != 0 && (h & (h - 1)) == 0;
}

Image::Validate3DResult Image::validate_3d_image(Format p_format, int32_t p_width, int32_t p_height,
		int32_t p_depth, bool p_mipmaps, const Vector<Ref<Image>> &p_images) {
	int32_t w = p_width;
	int32_t h = p_height;
	int32_t d = p_depth;
	int64_t next = 0;
	const int64_t count = p_images.size();
	while (true) {
		for (int32_t slice = 0; slice < d; slice++) {
			const int64_t index = next + slice;
			if (index >= count) {
				return VALIDATE_3D_MISSING_IMAGES;
			}
			const Ref<Image> &image = p_images[index];
			if (image.is_null() || image->is_empty()) {
				return VALIDATE_3D_EMPTY_IMAGE;
			}
			if (image->get_format() != p_format) {
				return VALIDATE_3D_FORMAT_MISMATCH;
			}
			if (image->get_width() != w || image->get_height() != h) {
				return VALIDATE_3D_SIZE_MISMATCH;
			}
			if (image->has_mipmaps()) {
				return VALIDATE_3D_HAS_MIPMAPS;
			}
		}
		next += d > 0 ? d : 0;
		if (!p_mipmaps || (w == 1 && h == 1 && d == 1)) {
			break;
		}
		w = half_side(w);
		h = half_side(h);
		d = half_side(d);
	}
	return count != next ? VALIDATE_3D_TOO_MANY_IMAGES : VALIDATE_3D_OK;
}

String Image::get_3d_validation_message(Validate3DResult p_result) {
	if (uint32_t(p_result) > uint32_t(VALIDATE_3D_HAS_MIPMAPS)) {
		return String();
	}
	return String(VALIDATE_3D_MESSAGES[p_result]);
}

Image::Image(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format) {
	initialize_data(p_width, p_height, p_use_mipmaps, p_format);
}

Image::Image(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	initialize_data(p_width, p_height, p_use_mipmaps, p_format, p_data);
}

Image::Image(const uint8_t *p_mem_png_jpg, int32_t p_len) {
	for (ImageMemLoadFunc loader : { _png_mem_loader_func, _jpg_mem_loader_func, _webp_mem_loader_func }) {
		if (is_empty() && loader != nullptr) {
			copy_internals_from(loader(p_mem_png_jpg, p_len));
		}
	}
}

Image::Image(const char *const *p_xpm, int64_t p_line_count) {
	initialize_data(p_xpm, p_line_count);
}

Image::~Image() {}
