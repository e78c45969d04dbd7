#include "core/io/image.h"

#include "core/math/color.h"
#include "core/string/ustring.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

int analysis_test_decoded = 0;

void analysis_test_decoder(Image *p_image) {
	analysis_test_decoded++;
	p_image->initialize_data(1, 1, false, Image::FORMAT_RGBA8);
}

TEST(ImageAnalysis, DecompressionGoesThroughTheFamilyHook) {
	Ref<Image> rgba = Image::create(4, 4, false, Image::FORMAT_RGBA8);
	Ref<Image> ra_as_rg = Image::create(4, 4, false, Image::FORMAT_DXT5_RA_AS_RG);
	ErrorCapture errors;
	EXPECT_EQ(rgba->decompress(), ERR_UNAVAILABLE);
	EXPECT_EQ(ra_as_rg->decompress(), ERR_UNAVAILABLE);
	EXPECT_FALSE(Image::can_decompress("s3tc"));

	Image::_image_decompress_bc_func = analysis_test_decoder;
	EXPECT_TRUE(Image::can_decompress("s3tc"));
	EXPECT_FALSE(Image::can_decompress("S3TC"));
	EXPECT_FALSE(Image::can_decompress("bptc"));
	EXPECT_EQ(rgba->decompress(), ERR_UNAVAILABLE);
	EXPECT_EQ(ra_as_rg->decompress(), OK);
	EXPECT_EQ(ra_as_rg->get_format(), Image::FORMAT_RGBA8);
	EXPECT_EQ(Image::create(8, 8, false, Image::FORMAT_ETC2_RGB8)->decompress(), ERR_UNAVAILABLE);
	EXPECT_EQ(analysis_test_decoded, 1);
	Image::_image_decompress_bc_func = nullptr;
	EXPECT_TRUE(errors.empty());
}

TEST(ImageAnalysis, UsedChannels) {
	Ref<Image> grey = make_image(2, 1, Image::FORMAT_RGBA8, { 128, 128, 128, 255, 128, 128, 128, 255 });
	EXPECT_EQ(grey->detect_used_channels(), Image::USED_CHANNELS_L);
	grey->ptrw()[7] = 128;
	EXPECT_EQ(grey->detect_used_channels(), Image::USED_CHANNELS_LA);
	EXPECT_EQ(grey->detect_used_channels(Image::COMPRESS_SOURCE_NORMAL), Image::USED_CHANNELS_RG);

	Ref<Image> red = make_image(1, 1, Image::FORMAT_RGB8, { 255, 0, 0 });
	EXPECT_EQ(red->detect_used_channels(), Image::USED_CHANNELS_R);
	EXPECT_EQ(red->detect_used_channels(Image::COMPRESS_SOURCE_SRGB), Image::USED_CHANNELS_RGB);

	Ref<Image> rg = Image::create(1, 1, false, Image::FORMAT_RGF);
	write_floats(*rg, { 0.5f, 0.001f });
	EXPECT_EQ(rg->detect_used_channels(), Image::USED_CHANNELS_RG);
	Ref<Image> nearly_opaque = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	write_floats(*nearly_opaque, { 0.1f, 0.2f, 0.3f, 0.999f });
	EXPECT_EQ(nearly_opaque->detect_used_channels(), Image::USED_CHANNELS_RGB);
	EXPECT_EQ(Image::create(1, 1, false, Image::FORMAT_RF)->detect_used_channels(), Image::USED_CHANNELS_R);

	ErrorCapture errors;
	Image empty;
	EXPECT_EQ(empty.detect_used_channels(), Image::USED_CHANNELS_RGBA);
	EXPECT_EQ(errors.last().error, "Condition \"data.is_empty()\" is true. Returning: USED_CHANNELS_RGBA");
	EXPECT_EQ(Image::create(4, 4, false, Image::FORMAT_DXT1)->detect_used_channels(), Image::USED_CHANNELS_RGBA);
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true. Returning: USED_CHANNELS_RGBA");
}

TEST(ImageAnalysis, AlphaAndInvisibility) {
	struct AlphaCase {
		uint8_t first;
		uint8_t second;
		Image::AlphaMode mode;
	};
	const AlphaCase cases[] = {
		{ 255, 254, Image::ALPHA_NONE },
		{ 255, 1, Image::ALPHA_BIT },
		{ 0, 2, Image::ALPHA_BLEND },
	};
	for (const AlphaCase &c : cases) {
		EXPECT_EQ(make_image(2, 1, Image::FORMAT_LA8, { 9, c.first, 9, c.second })->detect_alpha(), c.mode);
		EXPECT_EQ(make_image(2, 1, Image::FORMAT_RGBA8, { 1, 2, 3, c.first, 1, 2, 3, c.second })->detect_alpha(),
				c.mode);
	}
	EXPECT_EQ(Image::create(4, 4, false, Image::FORMAT_DXT5)->detect_alpha(), Image::ALPHA_BLEND);
	EXPECT_EQ(Image::create(1, 1, false, Image::FORMAT_RGBAF)->detect_alpha(), Image::ALPHA_NONE);

	Image empty;
	EXPECT_TRUE(empty.is_invisible());
	EXPECT_FALSE(Image::create(1, 1, false, Image::FORMAT_RGB8)->is_invisible());
	Ref<Image> clear = make_image(2, 1, Image::FORMAT_RGBA8, { 255, 255, 255, 0, 7, 7, 7, 0 });
	EXPECT_TRUE(clear->is_invisible());
	clear->ptrw()[7] = 1;
	EXPECT_FALSE(clear->is_invisible());
	Ref<Image> halves = Image::create(1, 1, false, Image::FORMAT_RGBAH);
	write_u16s(*halves, { 0x3C00, 0x3C00, 0x3C00, 0x8000 });
	EXPECT_TRUE(halves->is_invisible());
	Ref<Image> floats = Image::create(1, 1, false, Image::FORMAT_RGBAF);
	write_floats(*floats, { 1, 1, 1, -0.0f });
	EXPECT_TRUE(floats->is_invisible());
	Ref<Image> packed = make_image(1, 1, Image::FORMAT_RGBA4444, { 0xF0, 0xFF });
	EXPECT_TRUE(packed->is_invisible());
}

TEST(ImageAnalysis, SignAndComponentMasks) {
	Ref<Image> image = Image::create(1, 1, false, Image::FORMAT_RF);
	write_floats(*image, { -0.0f });
	EXPECT_FALSE(image->detect_signed());
	write_floats(*image, { -1.0f });
	EXPECT_TRUE(image->detect_signed());

	// Only the mipmap levels hold a negative half.
	Ref<Image> chain = Image::create(2, 1, true, Image::FORMAT_RH);
	write_u16s(*chain, { 0x3C00, 0x3C00, 0xBC00 });
	EXPECT_FALSE(chain->detect_signed(false));
	EXPECT_TRUE(chain->detect_signed(true));

	ErrorCapture errors;
	EXPECT_FALSE(Image::create(4, 4, false, Image::FORMAT_DXT1)->detect_signed());
	EXPECT_EQ(errors.last().error, "Condition \"is_compressed()\" is true. Returning: false");

	EXPECT_EQ(Image::get_format_component_mask(Image::FORMAT_L8), 7u);
	EXPECT_EQ(Image::get_format_component_mask(Image::FORMAT_LA8), 15u);
	EXPECT_EQ(Image::get_format_component_mask(Image::FORMAT_ETC2_RA_AS_RG), 3u);
	EXPECT_EQ(Image::get_format_component_mask(Image::FORMAT_RGBA16I), 15u);
	EXPECT_EQ(Image::get_format_component_mask(Image::FORMAT_MAX), 15u);
	EXPECT_EQ(errors.last().message, "Unhandled format.");
}

int analysis_test_compressed = 0;

void analysis_test_bc_encoder(Image *p_image, Image::UsedChannels p_channels) {
	analysis_test_compressed++;
	p_image->initialize_data(4, 4, false, Image::FORMAT_DXT1);
}

TEST(ImageAnalysis, CompressionRefusalsAndHooks) {
	Ref<Image> image = make_image(4, 4, Image::FORMAT_RGBA8);
	ErrorCapture errors;
	EXPECT_EQ(image->compress(Image::COMPRESS_S3TC), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Parameter \"_image_compress_bc_func\" is null.");
	EXPECT_EQ(image->compress(Image::COMPRESS_ASTC), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Parameter \"_image_compress_astc_func\" is null.");

	Image empty;
	EXPECT_EQ(empty.compress(Image::COMPRESS_S3TC), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Condition \"data.is_empty()\" is true. Returning: ERR_INVALID_DATA");

	EXPECT_EQ(image->compress(Image::CompressMode(5)), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Invalid compress mode.");
	EXPECT_EQ(image->compress(Image::COMPRESS_S3TC, Image::CompressSource(3)), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Invalid compress source.");
	// Past the end is refused as compress refuses it, not taken as done.
	EXPECT_EQ(image->compress_from_channels(Image::CompressMode(7), Image::USED_CHANNELS_RGBA), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().message, "Invalid compress mode.");
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGBA8);

	Image::_image_compress_bc_func = analysis_test_bc_encoder;
	EXPECT_EQ(image->compress(Image::COMPRESS_S3TC), OK);
	EXPECT_EQ(image->get_format(), Image::FORMAT_DXT1);
	EXPECT_EQ(analysis_test_compressed, 1);
	Image::_image_compress_bc_func = nullptr;
}

Error analysis_test_device_answer = OK;
int analysis_test_device_calls = 0;

Error analysis_test_device_encoder(Image *p_image, Image::UsedChannels p_channels, int32_t p_extra) {
	analysis_test_device_calls++;
	return analysis_test_device_answer;
}

TEST(ImageAnalysis, TheGraphicsDeviceIsTriedFirstWhenTheProjectAsksForIt) {
	ProjectSettingsScope settings;
	Image::_image_compress_bc_func = analysis_test_bc_encoder;
	Image::_image_compress_bc_rd_func = analysis_test_device_encoder;
	analysis_test_compressed = 0;

	// Off by default: the device hook is not asked.
	EXPECT_EQ(make_image(4, 4, Image::FORMAT_RGBA8)->compress(Image::COMPRESS_S3TC), OK);
	EXPECT_EQ(analysis_test_device_calls, 0);
	EXPECT_EQ(analysis_test_compressed, 1);

	settings->set_setting("rendering/textures/vram_compression/compress_with_gpu", true);
	analysis_test_device_answer = OK;
	Ref<Image> on_device = make_image(4, 4, Image::FORMAT_RGBA8);
	EXPECT_EQ(on_device->compress(Image::COMPRESS_S3TC), OK);
	EXPECT_EQ(analysis_test_device_calls, 1);
	EXPECT_EQ(analysis_test_compressed, 1);

	analysis_test_device_answer = ERR_CANT_CREATE;
	EXPECT_EQ(make_image(4, 4, Image::FORMAT_RGBA8)->compress(Image::COMPRESS_S3TC), OK);
	EXPECT_EQ(analysis_test_device_calls, 2);
	EXPECT_EQ(analysis_test_compressed, 2);

	Image::_image_compress_bc_func = nullptr;
	Image::_image_compress_bc_rd_func = nullptr;
}

TEST(ImageAnalysis, ConvertToUsedChannels) {
	Ref<Image> image = make_image(1, 1, Image::FORMAT_RGBA8, { 255, 0, 0, 255 });
	image->convert_to_used_channels();
	EXPECT_EQ(image->get_format(), Image::FORMAT_R8);
	EXPECT_EQ(image->ptr()[0], 255);
}

} // namespace
