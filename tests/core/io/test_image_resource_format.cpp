#include "core/io/image_resource_format.h"

#include "core/io/file_access.h"
#include "core/io/image.h"
#include "core/io/image_loader.h"
#include "core/io/resource.h"

#include "file_access_test_support.h"
#include "tests/core/io/image_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A loader of a tiny raw format (width, height, L8 pixels) under the extensions it is given, read
// from where the file stands.
class ImageResourceRawLoader : public ImageFormatLoader {
	OVCLASS(ImageResourceRawLoader, ImageFormatLoader);

public:
	String extension = "png";
	Error answer = OK;
	int calls = 0;

	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override {
		calls++;
		if (answer != OK) {
			return answer;
		}
		const int32_t width = p_fileaccess->get_8();
		const int32_t height = p_fileaccess->get_8();
		const Vector<uint8_t> pixels = p_fileaccess->get_buffer(int64_t(width) * height);
		if (width == 0 || height == 0 || pixels.size() != int64_t(width) * height) {
			return ERR_FILE_CORRUPT;
		}
		p_image->set_data(width, height, false, Image::FORMAT_L8, pixels);
		return OK;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override { p_extensions->push_back(extension); }
};

namespace {

// "OVIM", the length-prefixed format text, then the carried bytes.
std::string image_resource_file(const std::string &p_format, const std::string &p_data,
		uint32_t p_length = UINT32_MAX) {
	const uint32_t length = p_length == UINT32_MAX ? uint32_t(p_format.size()) : p_length;
	std::string bytes = "OVIM";
	for (int i = 0; i < 4; i++) {
		bytes.push_back(char((length >> (8 * i)) & 0xFF));
	}
	return bytes + p_format + p_data;
}

class ImageResourceFormatTest : public testing::Test {
protected:
	IoTempFolder folder;
	Ref<ResourceFormatLoaderImage> format;

	void SetUp() override {
		ensure_object_model_ready();
		ImageLoader::cleanup();
		format.instantiate();
	}
	void TearDown() override { ImageLoader::cleanup(); }

	Ref<ImageResourceRawLoader> add_loader(const char *p_extension, Error p_answer = OK) {
		Ref<ImageResourceRawLoader> loader;
		loader.instantiate();
		loader->extension = p_extension;
		loader->answer = p_answer;
		ImageLoader::add_image_format_loader(loader);
		return loader;
	}
	String write(const char *p_name, const std::string &p_bytes) {
		EXPECT_TRUE(write_native_file(folder.at(p_name), p_bytes));
		return folder.text_at(p_name);
	}
};

TEST_F(ImageResourceFormatTest, TheCarriedFormatChoosesTheLoader) {
	add_loader("webp");
	Ref<ImageResourceRawLoader> png = add_loader("png");
	const String path = write("a.image", image_resource_file("PNG", std::string("\x02\x01\x0a\x14", 4)));
	ErrorCapture errors;
	Error err = FAILED;
	Ref<Resource> resource = format->load(path, path, &err);
	EXPECT_EQ(err, OK);
	Ref<Image> image = resource;
	ASSERT_TRUE(image.is_valid());
	EXPECT_EQ(bytes_of(*image), (std::vector<uint8_t>{ 10, 20 }));
	EXPECT_EQ(png->calls, 1);
	EXPECT_TRUE(errors.empty());

	// The loader's own failure comes back as it is, with no report added.
	png->answer = ERR_FILE_CORRUPT;
	EXPECT_TRUE(format->load(path, path, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ImageResourceFormatTest, OnlyTheFirstRecognisingLoaderIsTried) {
	Ref<ImageResourceRawLoader> first = add_loader("png", ERR_FILE_UNRECOGNIZED);
	Ref<ImageResourceRawLoader> second = add_loader("png");
	const String path = write("a.image", image_resource_file("png", std::string("\x01\x01\x05", 3)));
	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(format->load(path, path, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(first->calls, 1);
	EXPECT_EQ(second->calls, 0);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ImageResourceFormatTest, BadFilesAreRefused) {
	add_loader("png");
	struct BadFile {
		const char *name;
		std::string bytes;
	};
	const BadFile files[] = {
		{ "magic.image", "OVIN" + image_resource_file("png", "\x01\x01\x05").substr(4) },
		{ "short.image", "OVI" },
		{ "empty.image", "" },
		{ "no_format.image", image_resource_file("", "\x01\x01\x05") },
		{ "unknown.image", image_resource_file("bmp", "\x01\x01\x05") },
		// A length past the end of the file reads what is there, here the carried bytes as well.
		{ "long.image", image_resource_file("png", "\x01\x01\x05", 0xFFFFFFF0u) },
	};
	for (const BadFile &file : files) {
		SCOPED_TRACE(file.name);
		const String path = write(file.name, file.bytes);
		ErrorCapture errors;
		Error err = OK;
		EXPECT_TRUE(format->load(path, path, &err).is_null());
		EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<Resource>()");
		// Without an error out-parameter the result is the same.
		EXPECT_TRUE(format->load(path).is_null());
	}

	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(format->load(folder.text_at("missing.image"), String(), &err).is_null());
	EXPECT_EQ(err, ERR_CANT_OPEN);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ImageResourceFormatTest, TypeQueries) {
	List<String> extensions;
	format->get_recognized_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 1);
	EXPECT_EQ(extensions.front()->get(), "image");
	EXPECT_EQ(format->get_resource_type("res://photo.IMAGE"), "Image");
	EXPECT_EQ(format->get_resource_type("res://photo.img"), "");
	EXPECT_TRUE(format->handles_type("Image"));
	EXPECT_FALSE(format->handles_type("image"));
	EXPECT_FALSE(format->handles_type("Resource"));
}

} // namespace
