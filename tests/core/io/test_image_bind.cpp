#include "core/io/image.h"

#include "core/math/color.h"
#include "core/math/vector2i.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/variant.h"

#include "tests/core/io/image_class_test_support.h"
#include "tests/core/io/image_test_support.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the WebP test hook was given.
struct ImageBindWebPCall {
	bool lossy = true;
	float quality = 0.0f;
};

ImageBindWebPCall &image_bind_webp_call() {
	static ImageBindWebPCall call;
	return call;
}

Error image_bind_save_webp(const String &p_path, const Ref<Image> &p_image, bool p_lossy, float p_quality) {
	image_bind_webp_call() = { p_lossy, p_quality };
	return OK;
}

std::string image_bind_text(const String &p_text) {
	std::string text;
	for (int64_t i = 0; i < p_text.length(); i++) {
		text += char(p_text[i]);
	}
	return text;
}

class ImageBind : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_image_classes_registered(); }
};

TEST_F(ImageBind, MethodsAreRegisteredInOrder) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("Image", &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *e = methods.front(); e != nullptr; e = e->next()) {
		names.push_back(image_bind_text(e->get().name));
	}
	ASSERT_EQ(names.size(), 78u);
	EXPECT_EQ(names[0], "get_width");
	EXPECT_EQ(names[13], "crop");
	EXPECT_EQ(names[18], "create");
	EXPECT_EQ(names[51], "compute_image_metrics");
	EXPECT_EQ(names[60], "copy_from");
	EXPECT_EQ(names[77], "load_svg_from_string");

	EXPECT_TRUE(ClassDB::get_method("Image", "create")->is_static());
	EXPECT_TRUE(ClassDB::get_method("Image", "get_region")->is_const());
	EXPECT_FALSE(ClassDB::get_method("Image", "rgbe_to_srgb")->is_const());
	// Float defaults are 64-bit float variants.
	const Variant quality = ClassDB::get_method("Image", "save_jpg")->get_default_argument(1);
	EXPECT_EQ(quality.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(quality), 0.75);
	// `compress` with a mode alone uses the generic source and 4x4 ASTC blocks.
	const MethodBind *compress = ClassDB::get_method("Image", "compress");
	ASSERT_EQ(compress->get_default_argument_count(), 2);
	EXPECT_EQ(compress->get_default_argument(1), Variant(int64_t(Image::COMPRESS_SOURCE_GENERIC)));
	EXPECT_EQ(compress->get_default_argument(2), Variant(int64_t(Image::ASTC_FORMAT_4x4)));
	EXPECT_EQ(ClassDB::get_method("Image", "resize")->get_default_argument(2),
			Variant(int64_t(Image::INTERPOLATE_BILINEAR)));
}

TEST_F(ImageBind, ConstantsAndEnums) {
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "FORMAT_MAX", &found), 47);
	EXPECT_TRUE(found);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "FORMAT_RGBA16I"), 46);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "COMPRESS_MAX"), 5);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "MAX_WIDTH"), 16777216);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "MAX_HEIGHT"), 16777216);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "INTERPOLATE_LANCZOS"), 4);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "ASTC_FORMAT_8x8"), 1);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Image", "USED_CHANNELS_RGBA"), StringName("UsedChannels"));
	ClassDB::get_integer_constant("Image", "COMPRESS_SOURCE_MAX", &found);
	EXPECT_FALSE(found);
	EXPECT_TRUE(ClassDB::has_method("Image", "_get_data"));
}

TEST_F(ImageBind, ScriptCallsUseTheDefaults) {
	Ref<Image> image = make_image(3, 1, Image::FORMAT_RGBA8, { 10, 20, 30, 255, 200, 100, 0, 255 });
	Ref<Image> direct = image->duplicate();
	call_bound(image.ptr(), "Image", "resize", { 6, 2 });
	direct->resize(6, 2, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(bytes_of(*image), bytes_of(*direct));

	Ref<Image> po2 = Image::create(3, 5, false, Image::FORMAT_L8);
	call_bound(po2.ptr(), "Image", "resize_to_po2", {});
	EXPECT_EQ(po2->get_size(), Vector2i(4, 8));

	const Image::SaveWebPFunc saved = Image::save_webp_func;
	Image::save_webp_func = image_bind_save_webp;
	EXPECT_EQ(int64_t(call_bound(image.ptr(), "Image", "save_webp", { "a.webp" })), OK);
	EXPECT_FALSE(image_bind_webp_call().lossy);
	EXPECT_EQ(image_bind_webp_call().quality, 0.75f);
	call_bound(image.ptr(), "Image", "save_webp", { "a.webp", true });
	EXPECT_TRUE(image_bind_webp_call().lossy);
	EXPECT_EQ(image_bind_webp_call().quality, 0.75f);
	Image::save_webp_func = saved;

	const Variant made = call_bound(nullptr, "Image", "create", { 2, 3, false, int64_t(Image::FORMAT_RGB8) });
	const Variant empty = call_bound(nullptr, "Image", "create_empty", { 2, 3, false, int64_t(Image::FORMAT_RGB8) });
	const Ref<Image> a = made;
	const Ref<Image> b = empty;
	ASSERT_TRUE(a.is_valid() && b.is_valid());
	EXPECT_EQ(a->get_size(), b->get_size());
	EXPECT_EQ(bytes_of(*a), bytes_of(*b));

	// The metrics' flag has no default.
	const Variant other = image;
	const Variant *arguments[] = { &other };
	Callable::CallError error;
	ClassDB::get_method("Image", "compute_image_metrics")->call(image.ptr(), arguments, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);

	// The data property round-trips through the dictionary form.
	Ref<Image> copy;
	copy.instantiate();
	bool valid = false;
	copy->set("data", image->get("data", &valid), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(bytes_of(*copy), bytes_of(*image));
}

} // namespace
