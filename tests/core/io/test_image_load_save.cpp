#include "core/io/image.h"

#include "core/io/image_loader.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"

#include "file_access_test_support.h"
#include "tests/core/io/image_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// What the test hooks saw last.
struct ImageHookRecord {
	std::string path;
	const Image *image = nullptr;
	std::vector<uint8_t> image_bytes;
	bool lossy = false;
	float quality = -2.0f;
	bool grayscale = false;
	bool flag = false;
	float limit = 0.0f;
	std::vector<uint8_t> decoded_bytes;
	float scale = 0.0f;
	int calls = 0;
};

std::vector<uint8_t> image_hook_bytes(const Vector<uint8_t> &p_bytes) {
	return std::vector<uint8_t>(p_bytes.ptr(), p_bytes.ptr() + p_bytes.size());
}

ImageHookRecord &image_hook_record() {
	static ImageHookRecord record;
	return record;
}

void image_hook_saw(const String &p_path, const Ref<Image> &p_image) {
	ImageHookRecord &record = image_hook_record();
	record.calls++;
	record.path = utf8_of(p_path);
	record.image = p_image.ptr();
	record.image_bytes = bytes_of(*p_image);
}

Error image_hook_save_png(const String &p_path, const Ref<Image> &p_image) {
	image_hook_saw(p_path, p_image);
	return ERR_FILE_CANT_WRITE;
}

Vector<uint8_t> image_hook_save_png_buffer(const Ref<Image> &p_image) {
	image_hook_saw(String(), p_image);
	return Vector<uint8_t>{ 0x89, 'P' };
}

Error image_hook_save_jpg(const String &p_path, const Ref<Image> &p_image, float p_quality) {
	image_hook_saw(p_path, p_image);
	image_hook_record().quality = p_quality;
	return OK;
}

Error image_hook_save_webp(const String &p_path, const Ref<Image> &p_image, bool p_lossy, float p_quality) {
	image_hook_saw(p_path, p_image);
	image_hook_record().lossy = p_lossy;
	image_hook_record().quality = p_quality;
	return OK;
}

Vector<uint8_t> image_hook_save_webp_buffer(const Ref<Image> &p_image, bool p_lossy, float p_quality) {
	image_hook_saw(String(), p_image);
	image_hook_record().lossy = p_lossy;
	image_hook_record().quality = p_quality;
	return Vector<uint8_t>{ 'R', 'I' };
}

Error image_hook_save_exr(const String &p_path, const Ref<Image> &p_image, bool p_grayscale, bool p_flag,
		float p_limit) {
	image_hook_saw(p_path, p_image);
	image_hook_record().grayscale = p_grayscale;
	image_hook_record().flag = p_flag;
	image_hook_record().limit = p_limit;
	return OK;
}

// A "decoder" of a tiny raw format: width, height, then L8 pixels. Anything else is undecodable.
Ref<Image> image_hook_decode_raw(const uint8_t *p_data, int32_t p_size) {
	ImageHookRecord &record = image_hook_record();
	record.calls++;
	record.decoded_bytes.assign(p_data, p_data + p_size);
	if (p_size < 2 || p_size != 2 + p_data[0] * p_data[1] || p_data[0] == 0 || p_data[1] == 0) {
		return Ref<Image>();
	}
	Vector<uint8_t> pixels;
	pixels.resize(p_size - 2);
	memcpy(pixels.ptrw(), p_data + 2, size_t(p_size - 2));
	return Image::create_from_data(p_data[0], p_data[1], false, Image::FORMAT_L8, pixels);
}

Ref<Image> image_hook_decode_svg(const uint8_t *p_data, int32_t p_size, float p_scale) {
	image_hook_record().scale = p_scale;
	return image_hook_decode_raw(p_data, p_size);
}

} // namespace

// A registry loader for ".raw" files in the same format.
class ImageLoadSaveRawLoader : public ImageFormatLoader {
	OVCLASS(ImageLoadSaveRawLoader, ImageFormatLoader);

public:
	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override {
		const Vector<uint8_t> bytes = p_fileaccess->get_buffer(int64_t(p_fileaccess->get_length()));
		const Ref<Image> decoded = image_hook_decode_raw(bytes.ptr(), int32_t(bytes.size()));
		if (decoded.is_null()) {
			return ERR_FILE_CORRUPT;
		}
		p_image->copy_internals_from(decoded);
		return OK;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back("raw"); }
};

namespace {

// Installs no hooks at first and restores every hook afterwards.
class ImageLoadSaveTest : public testing::Test {
protected:
	Image::ImageMemLoadFunc saved_png = Image::_png_mem_loader_func;
	Image::ImageMemLoadFunc saved_jpg = Image::_jpg_mem_loader_func;
	Image::ImageMemLoadFunc saved_tga = Image::_tga_mem_loader_func;
	Image::ScalableImageMemLoadFunc saved_svg = Image::_svg_scalable_mem_loader_func;
	Image::SavePNGFunc saved_save_png = Image::save_png_func;
	Image::SavePNGBufferFunc saved_save_png_buffer = Image::save_png_buffer_func;
	Image::SaveJPGFunc saved_save_jpg = Image::save_jpg_func;
	Image::SaveWebPFunc saved_save_webp = Image::save_webp_func;
	Image::SaveWebPBufferFunc saved_save_webp_buffer = Image::save_webp_buffer_func;
	Image::SaveEXRFunc saved_save_exr = Image::save_exr_func;

	void SetUp() override {
		ensure_object_model_ready();
		image_hook_record() = ImageHookRecord();
		Image::_png_mem_loader_func = nullptr;
		Image::_jpg_mem_loader_func = nullptr;
		Image::_tga_mem_loader_func = nullptr;
		Image::_svg_scalable_mem_loader_func = nullptr;
		Image::save_png_func = nullptr;
		Image::save_png_buffer_func = nullptr;
		Image::save_jpg_func = nullptr;
		Image::save_webp_func = nullptr;
		Image::save_webp_buffer_func = nullptr;
		Image::save_exr_func = nullptr;
	}
	void TearDown() override {
		Image::_png_mem_loader_func = saved_png;
		Image::_jpg_mem_loader_func = saved_jpg;
		Image::_tga_mem_loader_func = saved_tga;
		Image::_svg_scalable_mem_loader_func = saved_svg;
		Image::save_png_func = saved_save_png;
		Image::save_png_buffer_func = saved_save_png_buffer;
		Image::save_jpg_func = saved_save_jpg;
		Image::save_webp_func = saved_save_webp;
		Image::save_webp_buffer_func = saved_save_webp_buffer;
		Image::save_exr_func = saved_save_exr;
		ImageLoader::cleanup();
	}
};

TEST_F(ImageLoadSaveTest, SaversCallTheirHookOrAnswerUnavailableSilently) {
	Ref<Image> image = make_image(2, 1, Image::FORMAT_L8, { 7, 9 });
	ErrorCapture errors;
	EXPECT_EQ(image->save_png("a.png"), ERR_UNAVAILABLE);
	EXPECT_TRUE(image->save_png_to_buffer().is_empty());
	EXPECT_EQ(image->save_jpg("a.jpg"), ERR_UNAVAILABLE);
	EXPECT_TRUE(image->save_jpg_to_buffer().is_empty());
	EXPECT_EQ(image->save_webp("a.webp", true, 7.0f), ERR_UNAVAILABLE);
	EXPECT_TRUE(image->save_webp_to_buffer(true, 7.0f).is_empty());
	EXPECT_EQ(image->save_dds("a.dds"), ERR_UNAVAILABLE);
	EXPECT_TRUE(image->save_dds_to_buffer().is_empty());
	EXPECT_EQ(image->save_exr("a.exr"), ERR_UNAVAILABLE);
	EXPECT_TRUE(image->save_exr_to_buffer().is_empty());
	EXPECT_TRUE(errors.empty());

	Image::save_png_func = image_hook_save_png;
	Image::save_png_buffer_func = image_hook_save_png_buffer;
	Image::save_jpg_func = image_hook_save_jpg;
	Image::save_exr_func = image_hook_save_exr;
	// The hook's own answer passes through, and it sees this image's pixels.
	EXPECT_EQ(image->save_png("res://out.png"), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(image_hook_record().path, "res://out.png");
	EXPECT_EQ(image_hook_record().image_bytes, (std::vector<uint8_t>{ 7, 9 }));
	EXPECT_EQ(image_hook_bytes(image->save_png_to_buffer()), (std::vector<uint8_t>{ 0x89, 'P' }));
	EXPECT_EQ(image->save_jpg("b.jpg"), OK);
	EXPECT_EQ(image_hook_record().quality, 0.75f);
	// The JPEG quality is passed on untested.
	EXPECT_EQ(image->save_jpg("b.jpg", 3.0f), OK);
	EXPECT_EQ(image_hook_record().quality, 3.0f);
	EXPECT_EQ(image->save_exr("c.exr", true, true, 2.5f), OK);
	EXPECT_TRUE(image_hook_record().grayscale);
	EXPECT_TRUE(image_hook_record().flag);
	EXPECT_EQ(image_hook_record().limit, 2.5f);
	EXPECT_TRUE(errors.empty());

	// A stack image no Ref holds can be saved too.
	Image plain;
	plain.initialize_data(1, 1, false, Image::FORMAT_L8);
	EXPECT_EQ(plain.save_png("d.png"), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(image_hook_record().image_bytes, std::vector<uint8_t>{ 0 });
}

TEST_F(ImageLoadSaveTest, LossyWebPQualityMustLieWithinZeroAndOne) {
	Image::save_webp_func = image_hook_save_webp;
	Image::save_webp_buffer_func = image_hook_save_webp_buffer;
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	ErrorCapture errors;
	EXPECT_EQ(image->save_webp("a.webp", true, 1.5f), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error,
			"Condition \"p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f)\" is true. Returning: "
			"ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().message, "The WebP lossy quality was set to 1.500000, which is not valid. WebP lossy "
									 "quality must be between 0.0 and 1.0 (inclusive).");
	EXPECT_TRUE(image->save_webp_to_buffer(true, std::numeric_limits<float>::quiet_NaN()).is_empty());
	EXPECT_EQ(errors.last().error,
			"Condition \"p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f)\" is true. Returning: "
			"Vector<uint8_t>()");
	EXPECT_EQ(image_hook_record().calls, 0);

	errors.clear();
	EXPECT_EQ(image->save_webp("a.webp", false, 1.5f), OK);
	EXPECT_EQ(image_hook_record().quality, 1.5f);
	EXPECT_FALSE(image_hook_record().lossy);
	for (float quality : { 0.0f, 1.0f }) {
		EXPECT_EQ(image->save_webp("a.webp", true, quality), OK);
		EXPECT_EQ(image_hook_record().quality, quality);
	}
	EXPECT_EQ(image_hook_bytes(image->save_webp_to_buffer(true, 0.5f)), (std::vector<uint8_t>{ 'R', 'I' }));
	EXPECT_TRUE(image_hook_record().lossy);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ImageLoadSaveTest, MemoryLoadersReplaceTheImageOrLeaveIt) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	ErrorCapture errors;
	// Empty bytes are refused before the hook is looked at.
	EXPECT_EQ(image->load_png_from_buffer(Vector<uint8_t>()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Condition \"buffer_size == 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().function, "_load_from_buffer");
	EXPECT_EQ(image->load_jpg_from_buffer(Vector<uint8_t>{ 1 }), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Parameter \"p_loader\" is null.");

	Image::_jpg_mem_loader_func = image_hook_decode_raw;
	EXPECT_EQ(image->load_jpg_from_buffer(Vector<uint8_t>{ 9, 9, 9 }), ERR_PARSE_ERROR);
	EXPECT_EQ(errors.last().error, "Condition \"image.is_null()\" is true. Returning: ERR_PARSE_ERROR");
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3 }));
	EXPECT_EQ(errors.count(), 3u);

	EXPECT_EQ(image->load_jpg_from_buffer(Vector<uint8_t>{ 2, 1, 40, 50 }), OK);
	EXPECT_EQ(image->get_size(), Vector2i(2, 1));
	EXPECT_EQ(image->get_format(), Image::FORMAT_L8);
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 40, 50 }));
	EXPECT_EQ(image_hook_record().decoded_bytes, (std::vector<uint8_t>{ 2, 1, 40, 50 }));
	EXPECT_EQ(errors.count(), 3u);
}

TEST_F(ImageLoadSaveTest, ModuleLoadersNameTheMissingModule) {
	struct ModuleCase {
		Error (Image::*load)(const Vector<uint8_t> &);
		const char *condition;
		const char *message;
	};
	const ModuleCase cases[] = {
		{ &Image::load_tga_from_buffer, "Parameter \"_tga_mem_loader_func\" is null.",
				"The TGA module isn't enabled. Recompile the Orvel editor or export template binary with the "
				"`module_tga_enabled=yes` build option." },
		{ &Image::load_bmp_from_buffer, "Parameter \"_bmp_mem_loader_func\" is null.",
				"The BMP module isn't enabled. Recompile the Orvel editor or export template binary with the "
				"`module_bmp_enabled=yes` build option." },
		{ &Image::load_ktx_from_buffer, "Parameter \"_ktx_mem_loader_func\" is null.",
				"The KTX module isn't enabled. Recompile the Orvel editor or export template binary with the "
				"`module_ktx_enabled=yes` build option." },
		{ &Image::load_dds_from_buffer, "Parameter \"_dds_mem_loader_func\" is null.",
				"The DDS module isn't enabled. Recompile the Orvel editor or export template binary with the "
				"`module_dds_enabled=yes` build option." },
		{ &Image::load_exr_from_buffer, "Parameter \"_exr_mem_loader_func\" is null.",
				"The TinyEXR module isn't enabled. Recompile the Orvel editor or export template binary with the "
				"`tinyexr_export_templates=yes` build option." },
	};
	Ref<Image> image;
	image.instantiate();
	for (const ModuleCase &c : cases) {
		SCOPED_TRACE(c.condition);
		ErrorCapture errors;
		// The missing module is reported even for empty bytes.
		EXPECT_EQ((image.ptr()->*c.load)(Vector<uint8_t>()), ERR_UNAVAILABLE);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.condition);
		EXPECT_EQ(errors.last().message, c.message);
	}

	ErrorCapture errors;
	EXPECT_EQ(image->load_svg_from_string("<svg/>"), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Parameter \"_svg_scalable_mem_loader_func\" is null.");

	Image::_tga_mem_loader_func = image_hook_decode_raw;
	EXPECT_EQ(image->load_tga_from_buffer(Vector<uint8_t>{ 1, 1, 77 }), OK);
	EXPECT_EQ(bytes_of(*image), std::vector<uint8_t>{ 77 });

	Image::_svg_scalable_mem_loader_func = image_hook_decode_svg;
	EXPECT_EQ(image->load_svg_from_string("", 1.0f), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Condition \"buffer_size == 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(image->load_svg_from_string("xy", 2.0f), ERR_PARSE_ERROR);
	EXPECT_EQ(image_hook_record().decoded_bytes, (std::vector<uint8_t>{ 'x', 'y' }));
	EXPECT_EQ(image_hook_record().scale, 2.0f);
	EXPECT_EQ(bytes_of(*image), std::vector<uint8_t>{ 77 });
	EXPECT_EQ(image->load_svg_from_buffer(Vector<uint8_t>{ 1, 2, 5, 6 }, 0.5f), OK);
	EXPECT_EQ(image->get_size(), Vector2i(1, 2));
}

TEST_F(ImageLoadSaveTest, FilesLoadThroughTheRegistry) {
	Ref<ImageLoadSaveRawLoader> loader;
	loader.instantiate();
	ImageLoader::add_image_format_loader(loader);
	IoTempFolder folder;
	ASSERT_TRUE(write_native_file(folder.at("ok.raw"), std::string("\x02\x02\x01\x02\x03\x04", 6)));
	ASSERT_TRUE(write_native_file(folder.at("bad.raw"), "zz"));
	ASSERT_TRUE(write_native_file(folder.at("other.xyz"), "zz"));

	ErrorCapture errors;
	Ref<Image> loaded = Image::load_from_file(folder.text_at("ok.raw"));
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(bytes_of(*loaded), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(Image::load_from_file(folder.text_at("other.xyz")).is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<Image>()");
	EXPECT_EQ(errors.last().message, "Failed to load image. Error 15");
	EXPECT_EQ(errors.last().function, "load_from_file");

	// `load` fills this image and returns the registry's error without a report of its own.
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGB8, { 1, 2, 3 });
	errors.clear();
	EXPECT_EQ(image->load(folder.text_at("other.xyz")), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3 }));
	EXPECT_EQ(image->load(folder.text_at("bad.raw")), ERR_FILE_CORRUPT);
	EXPECT_EQ(errors.count(), 1u); // The registry's "Error loading image" report.
	EXPECT_EQ(image->load(folder.text_at("ok.raw")), OK);
	EXPECT_EQ(image->get_size(), Vector2i(2, 2));
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
}

} // namespace
