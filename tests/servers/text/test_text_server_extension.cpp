// A text server supplied by a native extension class: its operations reach the extension's
// implementations in the raw calling form, glyph buffers included, and a script comes first.

#include "servers/text/text_server_extension.h"

#include "core/object/object_ov_extension.h"

#include "tests/core/object/object_test_access.h"
#include "tests/servers/text/text_test_servers.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An extension class implemented in the test: its record answers look-ups by name.
struct TextServerNativeClass {
	ObjectOVExtension record;
	std::map<std::string, void *> implementations;
	std::vector<std::string> lookups;

	static void *get_virtual(void *p_class_userdata, const StringName *p_name, uint32_t p_hash) {
		TextServerNativeClass *self = static_cast<TextServerNativeClass *>(p_class_userdata);
		const std::string name = String(*p_name).to_utf8_bytes().get_data();
		self->lookups.push_back(name);
		const auto found = self->implementations.find(name);
		return found == self->implementations.end() ? nullptr : found->second;
	}

	TextServerNativeClass() {
		record.class_userdata = this;
		record.get_virtual = &get_virtual;
	}

	void attach(Object *p_object) { ObjectTestAccess::set_extension(p_object, &record, p_object); }
};

Glyph text_extension_glyphs[2];

TEST(TextServerExtensionNative, OperationsReachTheExtensionsImplementations) {
	ensure_text_types_registered();
	text_extension_glyphs[0].start = 0;
	text_extension_glyphs[0].index = 31;
	text_extension_glyphs[1].start = 1;
	text_extension_glyphs[1].index = 32;

	TextServerNativeClass native;
	native.implementations["_font_get_weight"] =
			reinterpret_cast<void *>(+[](void *, const void **, void *r_ret) { *static_cast<int64_t *>(r_ret) = 300; });
	native.implementations["_shaped_text_get_glyphs"] = reinterpret_cast<void *>(
			+[](void *, const void **, void *r_ret) { *static_cast<const Glyph **>(r_ret) = text_extension_glyphs; });
	native.implementations["_shaped_text_get_glyph_count"] =
			reinterpret_cast<void *>(+[](void *, const void **, void *r_ret) { *static_cast<int64_t *>(r_ret) = 2; });

	Ref<TextServerExtension> server = memnew(TextServerExtension);
	native.attach(server.ptr());
	const RID shaped = RID::from_uint64(4);

	ErrorCapture errors;
	EXPECT_EQ(server->font_get_weight(shaped), 300);
	const Array glyphs = call_bound(server.ptr(), "TextServer", "shaped_text_get_glyphs", { shaped });
	ASSERT_EQ(glyphs.size(), 2);
	EXPECT_EQ(Dictionary(glyphs[1])["index"], Variant(32));
	EXPECT_EQ(call_bound(server.ptr(), "TextServer", "shaped_text_has_visible_chars", { shaped }), Variant(true));
	// What the extension does not supply answers the default.
	EXPECT_EQ(server->font_get_stretch(shaped), 100);
	EXPECT_TRUE(errors.empty());

	ObjectTestAccess::set_extension(server.ptr(), nullptr, nullptr);
}

} // namespace
