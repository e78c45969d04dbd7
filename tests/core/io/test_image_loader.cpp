#include "core/io/image_loader.h"

#include "core/io/file_access_memory.h"
#include "core/math/vector2i.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"

#include "file_access_test_support.h"
#include "tests/core/io/image_class_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void ensure_image_loader_classes() {
	ensure_image_classes_registered();
}

} // namespace

// A native loader for the listed extensions that answers a set result, reading one byte first and
// recording where the file stood.
class ImageLoaderTestDecoder : public ImageFormatLoader {
	OVCLASS(ImageLoaderTestDecoder, ImageFormatLoader);

public:
	Vector<String> extensions;
	Error answer = OK;
	int calls = 0;
	uint64_t position_seen = 0;
	int64_t flags_seen = -1;
	float scale_seen = 0.0f;

	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override {
		calls++;
		position_seen = p_fileaccess->get_position();
		p_fileaccess->get_8();
		flags_seen = int64_t(p_flags);
		scale_seen = p_scale;
		if (answer == OK) {
			p_image->initialize_data(1, 1, false, Image::FORMAT_L8);
		}
		return answer;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override {
		for (int64_t i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
};

// A loader that takes itself out of the registry while it is being asked.
class ImageLoaderSelfRemovingDecoder : public ImageLoaderTestDecoder {
	OVCLASS(ImageLoaderSelfRemovingDecoder, ImageLoaderTestDecoder);

public:
	Error load_image(Ref<Image> p_image, Ref<FileAccess> p_fileaccess, BitField<LoaderFlags> p_flags,
			float p_scale) override {
		ImageLoader::remove_image_format_loader(Ref<ImageFormatLoader>(this));
		return ImageLoaderTestDecoder::load_image(p_image, p_fileaccess, p_flags, p_scale);
	}
};

// A script answering only the methods a test gives it.
class ImageLoaderScriptInstance : public ScriptInstanceStub {
public:
	HashMap<StringName, Variant> answers;

	bool has_method(const StringName &p_method) const override { return answers.has(p_method); }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (!answers.has(p_method)) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return answers[p_method];
	}
};

class ImageLoaderTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_image_loader_classes(); }
	void SetUp() override { ImageLoader::cleanup(); }
	void TearDown() override { ImageLoader::cleanup(); }

	static Ref<ImageLoaderTestDecoder> add_decoder(std::initializer_list<const char *> p_extensions,
			Error p_answer = OK) {
		Ref<ImageLoaderTestDecoder> decoder;
		decoder.instantiate();
		for (const char *extension : p_extensions) {
			decoder->extensions.push_back(String(extension));
		}
		decoder->answer = p_answer;
		ImageLoader::add_image_format_loader(decoder);
		return decoder;
	}

	// A memory file over a few bytes the decoders may read.
	Ref<FileAccess> memory_file() {
		Ref<FileAccessMemory> file;
		file.instantiate();
		file->open_custom(bytes, sizeof(bytes));
		return file;
	}

	uint8_t bytes[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
};

TEST_F(ImageLoaderTest, LoadersAreChosenByExtensionIgnoringCase) {
	Ref<ImageLoaderTestDecoder> png = add_decoder({ "png" });
	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(ImageLoader::load_image("photo.PNG", image, memory_file(), ImageFormatLoader::FLAG_FORCE_LINEAR, 2.0f),
			OK);
	EXPECT_EQ(png->calls, 1);
	EXPECT_EQ(png->flags_seen, ImageFormatLoader::FLAG_FORCE_LINEAR);
	EXPECT_EQ(png->scale_seen, 2.0f);
	EXPECT_EQ(image->get_size(), Vector2i(1, 1));

	// Whole extensions only; a path without a dot has the empty extension.
	EXPECT_EQ(ImageLoader::load_image("photo.png.bak", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(ImageLoader::load_image("photo", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(ImageLoader::load_image("photo.pn", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(png->calls, 1);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(ImageLoader::recognize("PnG"), Ref<ImageFormatLoader>(png));
	EXPECT_TRUE(ImageLoader::recognize("jpg").is_null());
}

TEST_F(ImageLoaderTest, OnlyAnUnrecognisedAnswerPassesTheFileOn) {
	Ref<ImageLoaderTestDecoder> first = add_decoder({ "img" }, ERR_FILE_UNRECOGNIZED);
	Ref<ImageLoaderTestDecoder> other = add_decoder({ "tga" });
	Ref<ImageLoaderTestDecoder> second = add_decoder({ "bmp", "img" });
	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(ImageLoader::load_image("a.img", image, memory_file()), OK);
	EXPECT_EQ(first->calls, 1);
	EXPECT_EQ(other->calls, 0);
	EXPECT_EQ(second->calls, 1);
	// Not rewound: the second loader reads on from where the first stopped.
	EXPECT_EQ(first->position_seen, 0u);
	EXPECT_EQ(second->position_seen, 1u);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Error loading image: 'a.img'.");
	EXPECT_EQ(errors.last().function, "load_image");

	// Any other failure ends the search with that error.
	first->answer = ERR_FILE_CORRUPT;
	errors.clear();
	EXPECT_EQ(ImageLoader::load_image("a.img", image, memory_file()), ERR_FILE_CORRUPT);
	EXPECT_EQ(second->calls, 1);
	EXPECT_EQ(errors.count(), 1u);

	// Every recognising loader unrecognised: each failure once, then ERR_FILE_UNRECOGNIZED.
	first->answer = ERR_FILE_UNRECOGNIZED;
	second->answer = ERR_FILE_UNRECOGNIZED;
	errors.clear();
	EXPECT_EQ(ImageLoader::load_image("a.img", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(errors.count(), 2u);
}

TEST_F(ImageLoaderTest, FilesAreOpenedOnlyWhenNoneIsGiven) {
	Ref<ImageLoaderTestDecoder> raw = add_decoder({ "raw" });
	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	// A caller's file: the path only names the extension, even when nothing exists there.
	EXPECT_EQ(ImageLoader::load_image("/no/such/folder/a.raw", image, memory_file()), OK);
	EXPECT_TRUE(errors.empty());

	IoTempFolder folder;
	ASSERT_TRUE(write_native_file(folder.at("b.raw"), "xyz"));
	EXPECT_EQ(ImageLoader::load_image(folder.text_at("b.raw"), image), OK);
	EXPECT_EQ(raw->calls, 2);

	const String missing = folder.text_at("missing.raw");
	EXPECT_EQ(ImageLoader::load_image(missing, image), ERR_FILE_NOT_FOUND);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"f.is_null()\" is true. Returning: err");
	EXPECT_EQ(errors.last().message, utf8_of("Error opening file '" + missing + "'."));

	EXPECT_EQ(ImageLoader::load_image("a.raw", Ref<Image>(), memory_file()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Condition \"p_image.is_null()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().message, "Can't load an image: invalid Image object.");
	EXPECT_EQ(raw->calls, 2);
}

TEST_F(ImageLoaderTest, RemovalAndCleanup) {
	Ref<ImageLoaderTestDecoder> twice = add_decoder({ "a" }, ERR_FILE_UNRECOGNIZED);
	ImageLoader::add_image_format_loader(twice);
	Ref<ImageLoaderTestDecoder> stranger;
	stranger.instantiate();
	ImageLoader::remove_image_format_loader(stranger);
	ImageLoader::remove_image_format_loader(twice);

	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(ImageLoader::load_image("x.a", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(twice->calls, 1); // One entry was left.

	List<String> extensions;
	add_decoder({ "b", "c" });
	ImageLoader::get_recognized_extensions(&extensions);
	EXPECT_EQ(extensions.size(), 3);

	ImageLoader::cleanup();
	EXPECT_EQ(ImageLoader::load_image("x.a", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(ImageLoader::load_image("x.b", image, memory_file()), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(twice->calls, 1);
	EXPECT_EQ(twice->get_reference_count(), 1);
}

TEST_F(ImageLoaderTest, LoadersMayChangeTheListWhileALoadWalksIt) {
	Ref<ImageLoaderSelfRemovingDecoder> leaving;
	leaving.instantiate();
	leaving->extensions.push_back("q");
	leaving->answer = ERR_FILE_UNRECOGNIZED;
	ImageLoader::add_image_format_loader(leaving);
	Ref<ImageLoaderTestDecoder> staying = add_decoder({ "q" });

	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(ImageLoader::load_image("x.q", image, memory_file()), OK);
	EXPECT_EQ(leaving->calls, 1);
	EXPECT_EQ(staying->calls, 1);
	EXPECT_EQ(ImageLoader::load_image("x.q", image, memory_file()), OK);
	EXPECT_EQ(leaving->calls, 1);
	EXPECT_EQ(staying->calls, 2);
}

TEST_F(ImageLoaderTest, ExtensionLoadersAnswerThroughTheirScript) {
	Ref<ImageFormatLoaderExtension> loader;
	loader.instantiate();
	ImageLoaderScriptInstance *script = memnew(ImageLoaderScriptInstance);
	loader->set_script_instance(script);
	PackedStringArray extensions;
	extensions.push_back("ext");
	script->answers[StringName("_get_recognized_extensions")] = extensions;
	loader->add_format_loader();
	Ref<ImageLoaderTestDecoder> later = add_decoder({ "ext" });

	Ref<Image> image;
	image.instantiate();
	ErrorCapture errors;
	// Without `_load_image` every load of its extensions fails and the search stops there.
	EXPECT_EQ(ImageLoader::load_image("pic.ext", image, memory_file()), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Error loading image: 'pic.ext'.");
	EXPECT_EQ(later->calls, 0);

	script->answers[StringName("_load_image")] = int64_t(OK);
	EXPECT_EQ(ImageLoader::load_image("pic.ext", image, memory_file()), OK);

	// Bound for scripts: the flags and both registry methods.
	EXPECT_EQ(ClassDB::get_integer_constant("ImageFormatLoader", "FLAG_CONVERT_COLORS"), 2);
	EXPECT_TRUE(ClassDB::is_enum_bitfield("ImageFormatLoader", "LoaderFlags"));
	EXPECT_TRUE(ClassDB::has_method("ImageFormatLoaderExtension", "add_format_loader"));

	loader->remove_format_loader();
	EXPECT_EQ(ImageLoader::load_image("pic.ext", image, memory_file()), OK);
	EXPECT_EQ(later->calls, 1);
	loader->set_script_instance(nullptr);
}
