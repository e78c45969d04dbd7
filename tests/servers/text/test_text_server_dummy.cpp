// The dummy text server: its own neutral answers, the extension defaults it inherits, the operations
// that must be overridden, and what a script attached to it can change.

#include "servers/text/text_server_dummy.h"

#include "core/object/script_language.h"

#include "tests/core/object/script_test_stubs.h"
#include "tests/servers/text/text_test_servers.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A script whose methods answer fixed values by name.
class TextServerScriptInstance : public ScriptInstanceStub {
public:
	std::map<std::string, Variant> answers;

	bool has_method(const StringName &p_method) const override { return answers.count(narrow(p_method)) > 0; }

	Variant callp(
			const StringName &p_method, const Variant **p_args, int p_count, Callable::CallError &r_error) override {
		const auto found = answers.find(narrow(p_method));
		if (found == answers.end()) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return found->second;
	}

private:
	static std::string narrow(const StringName &p_name) { return String(p_name).to_utf8_bytes().get_data(); }
};

class TextServerDummyTest : public testing::Test {
protected:
	Ref<TextServerDummy> dummy;
	const RID font = RID::from_uint64(1234); // Never handed out: the dummy accepts it all the same.

	void SetUp() override {
		ensure_text_types_registered();
		dummy = Ref<TextServerDummy>(memnew(TextServerDummy));
	}
};

TEST_F(TextServerDummyTest, IdentityAndFeatures) {
	EXPECT_EQ(dummy->get_name(), "Dummy");
	EXPECT_EQ(dummy->get_features(), 0);
	EXPECT_FALSE(dummy->has_feature(TextServer::FEATURE_SHAPING));
	EXPECT_FALSE(dummy->has_feature(TextServer::FEATURE_SIMPLE_LAYOUT));
	EXPECT_EQ(dummy->get_class(), "TextServerDummy");
}

TEST_F(TextServerDummyTest, OwnAnswersAreEmptyOrNeutral) {
	ErrorCapture errors;
	EXPECT_FALSE(dummy->create_font().is_valid());
	EXPECT_FALSE(dummy->create_shaped_text(TextServer::DIRECTION_AUTO, TextServer::ORIENTATION_HORIZONTAL).is_valid());
	EXPECT_FALSE(dummy->has(font));
	dummy->free_rid(font);
	EXPECT_EQ(dummy->font_get_ascent(font, 16), 0.0);
	EXPECT_EQ(dummy->font_get_fixed_size_scale_mode(font), TextServer::FIXED_SIZE_SCALE_DISABLE);
	EXPECT_TRUE(dummy->font_get_size_cache_list(font).is_typed());
	EXPECT_TRUE(dummy->font_get_texture_image(font, Vector2i(16, 0), 0).is_null());
	EXPECT_EQ(dummy->shaped_text_get_ellipsis_glyph_count(font), -1);
	EXPECT_EQ(dummy->shaped_text_get_trim_pos(font), -1);
	EXPECT_EQ(dummy->shaped_text_get_ellipsis_pos(font), -1);
	EXPECT_EQ(dummy->shaped_text_get_object_glyph(font, 3), -1);
	EXPECT_EQ(dummy->shaped_text_get_glyph_count(font), 0);
	EXPECT_EQ(dummy->shaped_text_get_glyphs(font), nullptr);
	EXPECT_FALSE(dummy->shaped_text_add_string(font, "text", TypedArray<RID>(), 16, Dictionary(), "", Variant()));
	EXPECT_EQ(dummy->shaped_text_get_object_rect(font, 1), Rect2());
	EXPECT_TRUE(errors.empty());
}

TEST_F(TextServerDummyTest, InheritedOperationsAnswerTheExtensionDefaults) {
	ErrorCapture errors;
	EXPECT_EQ(dummy->font_get_weight(font), 400);
	EXPECT_EQ(dummy->font_get_face_count(font), 1);
	EXPECT_EQ(dummy->font_get_stretch(font), 100);
	EXPECT_TRUE(dummy->font_get_keep_rounding_remainders(font));
	EXPECT_EQ(dummy->font_get_oversampling(font), -1.0);
	EXPECT_EQ(dummy->font_get_global_oversampling(), 1.0);
	EXPECT_EQ(dummy->font_get_transform(font), Transform2D());
	EXPECT_EQ(dummy->shaped_text_get_direction(font), TextServer::DIRECTION_AUTO);
	EXPECT_EQ(dummy->shaped_text_get_inferred_direction(font), TextServer::DIRECTION_LTR);
	EXPECT_EQ(dummy->shaped_get_run_direction(font, 0), TextServer::DIRECTION_LTR);
	EXPECT_EQ(dummy->is_confusable("a", PackedStringArray()), -1);
	EXPECT_FALSE(dummy->spoof_check("a"));
	EXPECT_EQ(dummy->string_to_upper("MiXeD", ""), "MiXeD");
	EXPECT_EQ(dummy->string_to_title("word", "en"), "word");
	EXPECT_TRUE(errors.empty());
}

TEST_F(TextServerDummyTest, ScriptWrappersSeeNoGlyphs) {
	EXPECT_TRUE(Array(call_bound(dummy.ptr(), "TextServer", "shaped_text_get_glyphs", { font })).is_empty());
	EXPECT_TRUE(Array(call_bound(dummy.ptr(), "TextServer", "shaped_text_get_ellipsis_glyphs", { font })).is_empty());
	EXPECT_TRUE(Array(call_bound(dummy.ptr(), "TextServer", "shaped_text_sort_logical", { font })).is_empty());
	EXPECT_EQ(call_bound(dummy.ptr(), "TextServer", "shaped_text_has_visible_chars", { font }), Variant(false));
}

TEST_F(TextServerDummyTest, TextOperationsWithoutDefaultReportOnlyTheFirstTime) {
	ErrorCapture errors;
	EXPECT_EQ(dummy->shaped_get_text(font), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(),
			"Required virtual method TextServerDummy::_shaped_get_text must be overridden "
			"before calling.");
	EXPECT_EQ(dummy->shaped_get_text(font), "");
	EXPECT_EQ(errors.count(), 1u);

	EXPECT_EQ(dummy->shaped_get_span_object(font, 0), Variant());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().text(),
			"Required virtual method TextServerDummy::_shaped_get_span_object must be "
			"overridden before calling.");
}

TEST_F(TextServerDummyTest, AScriptSuppliesInheritedOperationsButNotTheDummysOwn) {
	TextServerScriptInstance *script = memnew(TextServerScriptInstance);
	script->answers["_font_get_weight"] = 700;
	script->answers["_font_get_ascent"] = 12.0;
	script->answers["_string_to_upper"] = "UP";
	dummy->set_script_instance(script);

	EXPECT_EQ(dummy->font_get_weight(font), 700);
	EXPECT_EQ(dummy->string_to_upper("up", ""), "UP");
	EXPECT_EQ(dummy->font_get_ascent(font, 16), 0.0);
	EXPECT_EQ(call_bound(dummy.ptr(), "TextServer", "font_get_weight", { font }), Variant(700));
}

TEST_F(TextServerDummyTest, AnExtensionServerWithoutOverridesFallsBackToTheSharedImplementations) {
	Ref<TextServerExtension> extension = memnew(TextServerExtension);
	ErrorCapture errors;
	EXPECT_EQ(extension->font_get_global_oversampling(), 1.0);
	EXPECT_FALSE(extension->is_locale_using_support_data("en"));
	EXPECT_EQ(extension->get_name(), "");
	EXPECT_FALSE(extension->create_font().is_valid());
	EXPECT_TRUE(errors.empty());
	EXPECT_TRUE(ClassDB::is_class_exposed("TextServerExtension"));
}

} // namespace
