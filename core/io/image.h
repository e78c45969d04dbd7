#pragma once

#include "core/io/resource.h"
#include "core/reporting/error_list.h"
#include "core/templates/vector.h"

#include <cstdint>

class Dictionary;
enum ClockDirection : int32_t;
struct Color;
struct Rect2i;
struct Vector2i;
class String;

// The engine's in-memory picture: a width, a height, a pixel format and one byte buffer holding
// level 0 and, when `mipmaps` is set, every further mipmap level back to back. The buffer is
// copy-on-write, so copies of an image share their bytes until one of them writes.
class Image : public Resource {
	OVCLASS(Image, Resource);

public:
	// The 47 pixel formats. Values 17 to 38 are block-compressed; the rest store pixel by pixel.
	enum Format : int32_t {
		FORMAT_L8,
		FORMAT_LA8,
		FORMAT_R8,
		FORMAT_RG8,
		FORMAT_RGB8,
		FORMAT_RGBA8,
		FORMAT_RGBA4444,
		FORMAT_RGB565,
		FORMAT_RF,
		FORMAT_RGF,
		FORMAT_RGBF,
		FORMAT_RGBAF,
		FORMAT_RH,
		FORMAT_RGH,
		FORMAT_RGBH,
		FORMAT_RGBAH,
		FORMAT_RGBE9995,
		FORMAT_DXT1,
		FORMAT_DXT3,
		FORMAT_DXT5,
		FORMAT_RGTC_R,
		FORMAT_RGTC_RG,
		FORMAT_BPTC_RGBA,
		FORMAT_BPTC_RGBF,
		FORMAT_BPTC_RGBFU,
		FORMAT_ETC,
		FORMAT_ETC2_R11,
		FORMAT_ETC2_R11S,
		FORMAT_ETC2_RG11,
		FORMAT_ETC2_RG11S,
		FORMAT_ETC2_RGB8,
		FORMAT_ETC2_RGBA8,
		FORMAT_ETC2_RGB8A1,
		FORMAT_ETC2_RA_AS_RG,
		FORMAT_DXT5_RA_AS_RG,
		FORMAT_ASTC_4x4,
		FORMAT_ASTC_4x4_HDR,
		FORMAT_ASTC_8x8,
		FORMAT_ASTC_8x8_HDR,
		FORMAT_R16,
		FORMAT_RG16,
		FORMAT_RGB16,
		FORMAT_RGBA16,
		FORMAT_R16I,
		FORMAT_RG16I,
		FORMAT_RGB16I,
		FORMAT_RGBA16I,
		FORMAT_MAX
	};

	// How `resize` samples the source.
	enum Interpolation : int32_t {
		INTERPOLATE_NEAREST,
		INTERPOLATE_BILINEAR,
		INTERPOLATE_CUBIC,
		INTERPOLATE_TRILINEAR,
		INTERPOLATE_LANCZOS,
	};

	// The outcome of checking a list of images meant to form a 3D texture.
	enum Validate3DResult : int32_t {
		VALIDATE_3D_OK,
		VALIDATE_3D_EMPTY_IMAGE,
		VALIDATE_3D_MISSING_IMAGES,
		VALIDATE_3D_TOO_MANY_IMAGES,
		VALIDATE_3D_SIZE_MISMATCH,
		VALIDATE_3D_FORMAT_MISMATCH,
		VALIDATE_3D_HAS_MIPMAPS,
	};

	enum CompressMode : int32_t {
		COMPRESS_S3TC,
		COMPRESS_ETC,
		COMPRESS_ETC2,
		COMPRESS_BPTC,
		COMPRESS_ASTC,
		COMPRESS_MAX,
	};

	enum CompressSource : int32_t {
		COMPRESS_SOURCE_GENERIC,
		COMPRESS_SOURCE_SRGB,
		COMPRESS_SOURCE_NORMAL,
		COMPRESS_SOURCE_MAX,
	};

	// The channels an image uses; each value equals the 8-bit format holding exactly those channels.
	enum UsedChannels : int32_t {
		USED_CHANNELS_L,
		USED_CHANNELS_LA,
		USED_CHANNELS_R,
		USED_CHANNELS_RG,
		USED_CHANNELS_RGB,
		USED_CHANNELS_RGBA,
	};

	enum ASTCFormat : int32_t {
		ASTC_FORMAT_4x4,
		ASTC_FORMAT_8x8,
	};

	enum AlphaMode : int32_t {
		ALPHA_NONE,
		ALPHA_BIT,
		ALPHA_BLEND,
	};

	static constexpr int32_t MAX_WIDTH = 1 << 24;
	static constexpr int32_t MAX_HEIGHT = 1 << 24;
	// The largest width × height.
	static constexpr int32_t MAX_PIXELS = 1 << 28;

private:
	Format format = FORMAT_L8;
	Vector<uint8_t> data;
	int32_t width = 0;
	int32_t height = 0;
	bool mipmaps = false;

	// Bytes of one level of the given size, its sides rounded up to the format's block.
	static int64_t _level_size(int32_t p_width, int32_t p_height, Format p_format);
	// Offset, size and dimensions of level `p_level` of a w × h image; halving stops at the block.
	static void _level_layout(int32_t p_width, int32_t p_height, Format p_format, int32_t p_level, int64_t &r_offset,
			int64_t &r_size, int32_t &r_level_width, int32_t &r_level_height);
	// Rewrites every level of an uncompressed image into `p_dst_format`. Fails only when the new
	// buffer cannot be allocated (reported).
	static Error _convert_levels(const Vector<uint8_t> &p_src, Format p_src_format, int32_t p_width, int32_t p_height,
			bool p_mipmaps, Format p_dst_format, Vector<uint8_t> &r_dst);
	// Fills levels 1 and up of `p_data`, which holds the whole chain, from level 0.
	static void _generate_levels(uint8_t *p_data, int32_t p_width, int32_t p_height, Format p_format,
			bool p_renormalize);
	// Halves one level of an uncompressed format (both sides at least 1) with the 2×2 box filter
	// into max(1, width / 2) × max(1, height / 2) pixels; does nothing for a compressed format.
	static void _reduce_level(const uint8_t *p_src, uint8_t *p_dst, int32_t p_width, int32_t p_height,
			Format p_format);

	// A new image sharing this one's bytes, for calls that take a reference to an image: this image
	// itself may not be held by one.
	Ref<Image> _shared_copy() const;

protected:
	// The script interface: methods, the `data` property, the size limits and the enums.
	static void _bind_methods();
	// A new image sharing this one's bytes; nothing of the resource part is copied.
	Ref<Resource> _duplicate(const DuplicationRequest &p_params) const override;

public:
	// Decoders of encoded bytes, installed by the format drivers; null until then. Each returns a new
	// image, or null when the bytes cannot be decoded.
	typedef Ref<Image> (*ImageMemLoadFunc)(const uint8_t *p_data, int32_t p_size);
	static ImageMemLoadFunc _png_mem_loader_func;
	static ImageMemLoadFunc _jpg_mem_loader_func;
	static ImageMemLoadFunc _webp_mem_loader_func;
	static ImageMemLoadFunc _tga_mem_loader_func;
	static ImageMemLoadFunc _bmp_mem_loader_func;
	static ImageMemLoadFunc _ktx_mem_loader_func;
	static ImageMemLoadFunc _dds_mem_loader_func;
	static ImageMemLoadFunc _exr_mem_loader_func;
	// Decodes SVG bytes at a scale.
	typedef Ref<Image> (*ScalableImageMemLoadFunc)(const uint8_t *p_data, int32_t p_size, float p_scale);
	static ScalableImageMemLoadFunc _svg_scalable_mem_loader_func;

	// Encoders installed by the format drivers and modules; null until then. The file forms write
	// the path, the buffer forms return the encoded bytes.
	typedef Error (*SavePNGFunc)(const String &p_path, const Ref<Image> &p_image);
	typedef Vector<uint8_t> (*SavePNGBufferFunc)(const Ref<Image> &p_image);
	typedef Error (*SaveJPGFunc)(const String &p_path, const Ref<Image> &p_image, float p_quality);
	typedef Vector<uint8_t> (*SaveJPGBufferFunc)(const Ref<Image> &p_image, float p_quality);
	typedef Error (*SaveWebPFunc)(const String &p_path, const Ref<Image> &p_image, bool p_lossy, float p_quality);
	typedef Vector<uint8_t> (*SaveWebPBufferFunc)(const Ref<Image> &p_image, bool p_lossy, float p_quality);
	typedef Error (*SaveDDSFunc)(const String &p_path, const Ref<Image> &p_image);
	typedef Vector<uint8_t> (*SaveDDSBufferFunc)(const Ref<Image> &p_image);
	typedef Error (*SaveEXRFunc)(const String &p_path, const Ref<Image> &p_image, bool p_grayscale, bool p_flag,
			float p_limit);
	typedef Vector<uint8_t> (*SaveEXRBufferFunc)(const Ref<Image> &p_image, bool p_grayscale, bool p_flag,
			float p_limit);
	static SavePNGFunc save_png_func;
	static SavePNGBufferFunc save_png_buffer_func;
	static SaveJPGFunc save_jpg_func;
	static SaveJPGBufferFunc save_jpg_buffer_func;
	static SaveWebPFunc save_webp_func;
	static SaveWebPBufferFunc save_webp_buffer_func;
	static SaveDDSFunc save_dds_func;
	static SaveDDSBufferFunc save_dds_buffer_func;
	static SaveEXRFunc save_exr_func;
	static SaveEXRBufferFunc save_exr_buffer_func;

	// Decoders of block-compressed images, installed by the codec modules; each rewrites the image
	// in place. Null until then.
	typedef void (*ImageDecompressFunc)(Image *p_image);
	static ImageDecompressFunc _image_decompress_bc_func;
	static ImageDecompressFunc _image_decompress_bptc_func;
	static ImageDecompressFunc _image_decompress_etc1_func;
	static ImageDecompressFunc _image_decompress_etc2_func;
	static ImageDecompressFunc _image_decompress_astc_func;

	// Encoders into block-compressed formats, installed by codec modules; null until then. The two
	// graphics-device forms answer OK when they handled the image.
	typedef void (*ImageCompressChannelsFunc)(Image *p_image, UsedChannels p_channels);
	typedef void (*ImageCompressFunc)(Image *p_image);
	typedef void (*ImageCompressExtraFunc)(Image *p_image, UsedChannels p_channels, int32_t p_extra);
	typedef void (*ImageCompressASTCFunc)(Image *p_image, ASTCFormat p_format);
	typedef Error (*ImageCompressDeviceFunc)(Image *p_image, UsedChannels p_channels, int32_t p_extra);
	static ImageCompressChannelsFunc _image_compress_bc_func;
	static ImageCompressFunc _image_compress_etc1_func;
	static ImageCompressChannelsFunc _image_compress_etc2_func;
	static ImageCompressExtraFunc _image_compress_bptc_func;
	static ImageCompressASTCFunc _image_compress_astc_func;
	static ImageCompressDeviceFunc _image_compress_bc_rd_func;
	static ImageCompressDeviceFunc _image_compress_bptc_rd_func;

	// Bytes per pixel (1 for block formats, 0 for a value out of range).
	static int32_t get_format_pixel_size(Format p_format);
	// Right shift applied to a level's byte count: 1 for 4-bit block formats, 2 for ASTC 8x8.
	static int32_t get_format_pixel_rshift(Format p_format);
	// The side to which level sizes are rounded: 4 or 8 for block formats, 1 otherwise.
	static int32_t get_format_block_size(Format p_format);
	// The smallest width and height the level layout reports for the format.
	static void get_format_min_pixel_size(Format p_format, int32_t &r_width, int32_t &r_height);
	static bool is_format_compressed(Format p_format);
	// The display name; a value out of range is reported and gives an empty string.
	static String get_format_name(Format p_format);

	// Byte size of levels 0 to `p_mipmaps` (the whole chain when negative); writes the number of
	// levels after level 0, and the size of the level after the last one counted.
	static int64_t compute_mipmap_chain_size(int32_t p_width, int32_t p_height, Format p_format, int32_t &r_mipmaps,
			int32_t p_mipmaps = -1, int32_t *r_next_width = nullptr, int32_t *r_next_height = nullptr);
	static int64_t get_image_data_size(int32_t p_width, int32_t p_height, Format p_format, bool p_mipmaps);
	// Levels after level 0 in a full chain.
	static int32_t get_image_required_mipmaps(int32_t p_width, int32_t p_height, Format p_format);
	// Byte offset of level `p_mipmap` (0 for levels below 1).
	static int64_t get_image_mipmap_offset(int32_t p_width, int32_t p_height, Format p_format, int32_t p_mipmap);
	// The offset of level `p_mipmap` with its width and height (level 0 for levels below 1).
	static int64_t get_image_mipmap_offset_and_dimensions(int32_t p_width, int32_t p_height, Format p_format,
			int32_t p_mipmap, int32_t &r_width, int32_t &r_height);
	// The size of the level after `p_mipmap`.
	static Vector2i get_image_mipmap_size(int32_t p_width, int32_t p_height, Format p_format, int32_t p_mipmap);

	// Levels after level 0 that `data` holds.
	int32_t get_mipmap_count() const;
	// Byte offset of a held level; -1 (reported) for any other.
	int64_t get_mipmap_offset(int32_t p_mipmap) const;
	// Unchecked: a negative level gives offset and size 0; levels past the chain continue the
	// recurrence at the minimum size.
	void get_mipmap_offset_and_size(int32_t p_mipmap, int64_t &r_offset, int64_t &r_size) const;
	void get_mipmap_offset_size_and_dimensions(int32_t p_mipmap, int64_t &r_offset, int64_t &r_size,
			int32_t &r_width, int32_t &r_height) const;

	// Zero-filled storage for the size and format; a refused size or format is reported and leaves
	// the image as it was.
	void initialize_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format);
	// A new image set up by initialize_data; without pixels when that refused.
	static Ref<Image> create(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format);
	static Ref<Image> create_empty(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format);
	// Takes a shared reference to `p_data` once the size, format and byte count check out; a refusal
	// is reported and leaves the image as it was.
	void initialize_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
			const Vector<uint8_t> &p_data);
	// Builds the image from the lines of an XPM picture: header, colour lines, pixel rows.
	void initialize_data(const char *const *p_xpm, int64_t p_line_count);
	void set_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
			const Vector<uint8_t> &p_data);
	static Ref<Image> create_from_data(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format,
			const Vector<uint8_t> &p_data);

	Vector<uint8_t> get_data() const { return data; }
	int64_t get_data_size() const { return data.size(); }
	// Takes the other image's format, size, mipmap flag and (shared) bytes.
	void copy_internals_from(const Ref<Image> &p_image);
	// Drops every level after level 0.
	void clear_mipmaps();
	// A held level as an image of its own, without mipmaps; null (reported) for any other level.
	Ref<Image> get_image_from_mipmap(int32_t p_mipmap) const;

	// The dictionary form stored in resource files.
	Dictionary _get_data() const;
	void _set_data(const Dictionary &p_data);

	int32_t get_width() const { return width; }
	int32_t get_height() const { return height; }
	Vector2i get_size() const;
	Format get_format() const { return format; }
	bool has_mipmaps() const { return mipmaps; }
	bool is_empty() const { return data.is_empty(); }
	bool is_compressed() const { return is_format_compressed(format); }
	// True when width and height each have exactly one bit set.
	bool is_size_po2() const;
	const uint8_t *ptr() const { return data.ptr(); }
	// Makes the bytes this image's own first.
	uint8_t *ptrw() { return data.ptrw(); }

	static Validate3DResult validate_3d_image(Format p_format, int32_t p_width, int32_t p_height, int32_t p_depth,
			bool p_mipmaps, const Vector<Ref<Image>> &p_images);
	static String get_3d_validation_message(Validate3DResult p_result);

	// The colour of pixel `p_ofs` of the level starting at `p_ptr`, in this image's format. Bounds
	// are the caller's; a compressed format is reported and reads as Color().
	Color _get_color_at_ofs(const uint8_t *p_ptr, uint32_t p_ofs) const;
	// Writes `p_color` in this image's format; a compressed format is reported and writes nothing.
	void _set_color_at_ofs(uint8_t *p_ptr, uint32_t p_ofs, const Color &p_color) const;

	// Pixels of level 0; coordinates outside it are reported and read as Color() or write nothing.
	Color get_pixel(int32_t p_x, int32_t p_y) const;
	Color get_pixelv(const Vector2i &p_point) const;
	void set_pixel(int32_t p_x, int32_t p_y, const Color &p_color);
	void set_pixelv(const Vector2i &p_point, const Color &p_color);
	// Every pixel of every level.
	void fill(const Color &p_color);
	// The pixels of level 0 inside the rectangle (a negative side extends it left or up).
	void fill_rect(const Rect2i &p_rect, const Color &p_color);
	// Brightness, contrast and saturation of every pixel of every level.
	void adjust_bcs(float p_brightness, float p_contrast, float p_saturation);
	// Renormalises level 0 as a normal map and rebuilds any mipmaps from it.
	void normalize_normals();
	// Raises the roughness in channel `p_roughness_channel` (0-3 for R, G, B, A; 4 for the colour's
	// value) of each mipmap level by the variance of the normals of `p_normal_map` below it.
	Error generate_mipmap_roughness(int32_t p_roughness_channel, const Ref<Image> &p_normal_map);
	Error compress(CompressMode p_mode, CompressSource p_source = COMPRESS_SOURCE_GENERIC,
			ASTCFormat p_astc_format = ASTC_FORMAT_4x4);
	Error compress_from_channels(CompressMode p_mode, UsedChannels p_channels,
			ASTCFormat p_astc_format = ASTC_FORMAT_4x4);
	// Tries the graphics device first when the project asks for it, then the processor encoder.
	Error _compress_from_channels(CompressMode p_mode, UsedChannels p_channels, ASTCFormat p_astc_format,
			int32_t p_extra);
	// Decodes a block-compressed image through its family's hook; ERR_UNAVAILABLE (unreported) for
	// an uncompressed image or a missing hook.
	Error decompress();
	// Whether a decoder is installed for the texture-format tag "astc", "bptc", "etc2" or "s3tc".
	static bool can_decompress(const String &p_format_tag);

	// Which channels level 0 uses; compressed or empty images are reported and give RGBA.
	UsedChannels detect_used_channels(CompressSource p_source = COMPRESS_SOURCE_GENERIC) const;
	AlphaMode detect_alpha() const;
	// True when level 0 holds no pixel with a non-zero alpha (or no pixel at all).
	bool is_invisible() const;
	// Whether a float or half-float image holds a negative value, in level 0 or in every level.
	bool detect_signed(bool p_include_mipmaps = false) const;
	// The channels of a format as bits: R 1, G 2, B 4, A 8.
	static uint32_t get_format_component_mask(Format p_format);
	// Converts to the 8-bit format that holds exactly the used channels.
	void convert_to_used_channels();

	// Rewrites every level into the new format. Compressed formats are refused.
	void convert(Format p_new_format);
	// Fills the whole chain from level 0 with a 2×2 box filter, optionally renormalising RGB normals.
	Error generate_mipmaps(bool p_renormalize = false);
	// Resamples level 0 to the new size; the format stays and a mipmap chain is rebuilt.
	void resize(int32_t p_width, int32_t p_height, Interpolation p_interpolation = INTERPOLATE_BILINEAR);
	// Resizes each side to the next power of two (both to the larger with `p_square`).
	void resize_to_po2(bool p_square = false, Interpolation p_interpolation = INTERPOLATE_BILINEAR);

	// The width × height area starting at (x, y); parts outside the old image become zero bytes.
	void crop_from_point(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height);
	void crop(int32_t p_width, int32_t p_height);
	// Quarter and half turns and mirrors, in place; mipmaps are rebuilt when present.
	void rotate_90(ClockDirection p_direction);
	void rotate_180();
	void flip_x();
	void flip_y();
	// Halves width and height; with mipmaps, level 1 becomes level 0.
	void shrink_x2();
	// A new image holding the rectangle, with this image's format and mipmap flag.
	Ref<Image> get_region(const Rect2i &p_region) const;
	// The smallest rectangle holding every pixel whose alpha is above 0; the whole image for formats
	// without a meaningful alpha.
	Rect2i get_used_rect() const;
	// Rectangle operations on level 0: the source rectangle is clipped against both images, then
	// copied, or alpha-blended, onto this image at `p_dest`; the mask forms act only where the mask's
	// alpha is not 0. The source and mask keep their own bytes.
	void blit_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Vector2i &p_dest);
	void blit_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
			const Vector2i &p_dest);
	void blend_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Vector2i &p_dest);
	void blend_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
			const Vector2i &p_dest);

	// Colour channels of RGB8 and RGBA8 images, every level, through 256-entry tables; alpha stays.
	void srgb_to_linear();
	void linear_to_srgb();
	// A new RGB8 sRGB image from a shared-exponent one (null, reported, for any other format).
	Ref<Image> rgbe_to_srgb();
	// RGBA8 level 0 only; other formats are left alone.
	void premultiply_alpha();
	// Gives nearly transparent RGBA8 pixels the colour of the nearest visible pixel within 4 pixels,
	// so filtering does not pull dark fringes in at transparent edges.
	void fix_alpha_edges();
	// Turns a height map (any uncompressed format, read as one float) into an RGBA8 tangent-space
	// normal map without mipmaps; the map wraps at the right and bottom edges.
	void bump_map_to_normal_map(float p_bump_scale = 1.0f);
	// Packs a normal map into LA8: luminance holds the normal's Y (green), alpha its X (red).
	void normal_map_to_xy();
	// Channel rearrangements of RGBA8 data for the block codecs: (R, 0, 0, G), (R, A, 0, 255) and
	// (B, G, R, A).
	void convert_rg_to_ra_rgba8();
	void convert_ra_rgba8_to_rg();
	void convert_rgba8_to_bgra8();
	// Every byte of every level becomes 0.
	void zero_all_pixels();

	// How far `p_compared_image` differs from this image over the area both cover: the largest, mean
	// and mean squared 8-bit difference per channel (or of luma), its root and the peak
	// signal-to-noise ratio. Compressed images are compared decompressed; neither image changes.
	Dictionary compute_image_metrics(const Ref<Image> &p_compared_image, bool p_luma_metric);

	// Loading through the image-loader registry: a new image (null, reported, on failure), or this
	// one (the registry's error, unreported).
	static Ref<Image> load_from_file(const String &p_path);
	Error load(const String &p_path);
	// Savers call their hook with a reference to this image; a missing hook gives ERR_UNAVAILABLE or
	// an empty array, silently.
	Error save_png(const String &p_path) const;
	Vector<uint8_t> save_png_to_buffer() const;
	Error save_jpg(const String &p_path, float p_quality = 0.75f) const;
	Vector<uint8_t> save_jpg_to_buffer(float p_quality = 0.75f) const;
	// A lossy quality outside 0..1 is refused.
	Error save_webp(const String &p_path, bool p_lossy = false, float p_quality = 0.75f) const;
	Vector<uint8_t> save_webp_to_buffer(bool p_lossy = false, float p_quality = 0.75f) const;
	Error save_dds(const String &p_path) const;
	Vector<uint8_t> save_dds_to_buffer() const;
	Error save_exr(const String &p_path, bool p_grayscale = false, bool p_flag = false, float p_limit = -1.0f) const;
	Vector<uint8_t> save_exr_to_buffer(bool p_grayscale = false, bool p_flag = false, float p_limit = -1.0f) const;
	// Replace this image with the decoded bytes; on failure it keeps what it held.
	Error load_png_from_buffer(const Vector<uint8_t> &p_array);
	Error load_jpg_from_buffer(const Vector<uint8_t> &p_array);
	Error load_webp_from_buffer(const Vector<uint8_t> &p_array);
	Error load_tga_from_buffer(const Vector<uint8_t> &p_array);
	Error load_bmp_from_buffer(const Vector<uint8_t> &p_array);
	Error load_ktx_from_buffer(const Vector<uint8_t> &p_array);
	Error load_dds_from_buffer(const Vector<uint8_t> &p_array);
	Error load_exr_from_buffer(const Vector<uint8_t> &p_array);
	Error load_svg_from_buffer(const Vector<uint8_t> &p_array, float p_scale = 1.0f);
	Error load_svg_from_string(const String &p_svg_str, float p_scale = 1.0f);
	Error _load_from_buffer(const Vector<uint8_t> &p_array, ImageMemLoadFunc p_loader);

	Image() {}
	Image(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format);
	Image(int32_t p_width, int32_t p_height, bool p_use_mipmaps, Format p_format, const Vector<uint8_t> &p_data);
	// Decodes PNG, JPEG or WebP bytes through whichever loader is installed; stays empty otherwise.
	Image(const uint8_t *p_mem_png_jpg, int32_t p_len = -1);
	Image(const char *const *p_xpm, int64_t p_line_count);
	~Image() override;
};
