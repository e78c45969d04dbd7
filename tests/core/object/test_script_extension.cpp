#include "core/math/vector2i.h"
#include "core/object/script_backtrace.h"
#include "core/object/script_language_extension.h"
#include "core/string/narrow_string.h"
#include "core/variant/dictionary.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

std::string extension_narrow(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

// A script instance whose methods are test functions, standing in for a language written as a script.
class OverrideInstance : public ScriptInstanceStub {
public:
	std::map<std::string, std::function<Variant(const Variant **, int)>> methods;

	bool has_method(const StringName &p_method) const override { return methods.count(extension_narrow(p_method)) > 0; }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		const auto found = methods.find(extension_narrow(p_method));
		if (found == methods.end()) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return found->second(p_args, p_argcount);
	}
};

class ScriptExtensionTest : public ::testing::Test {
protected:
	ScriptLanguageExtension *language = nullptr;
	OverrideInstance *overrides = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		language = memnew(ScriptLanguageExtension);
		overrides = memnew(OverrideInstance);
		language->set_script_instance(overrides);
	}
	void TearDown() override { memdelete(language); }

	void answer(const char *p_method, const Variant &p_value) {
		overrides->methods[p_method] = [p_value](const Variant **, int) { return p_value; };
	}
};

TEST_F(ScriptExtensionTest, SlotsForwardToTheUnderscoredOverrides) {
	answer("_get_name", "Scripted");
	answer("_get_extension", "sx");
	EXPECT_EQ(extension_narrow(language->get_name()), "Scripted");
	EXPECT_EQ(extension_narrow(language->get_extension()), "sx");
	// Not overridden: the base behaviour.
	EXPECT_EQ(language->open_in_external_editor(Ref<Script>(), 0, 0), ERR_UNAVAILABLE);
	EXPECT_TRUE(language->can_make_function());
}

TEST_F(ScriptExtensionTest, AnUnknownCasingFallsBackToSnakeCase) {
	answer("_preferred_file_name_casing", int64_t(1));
	EXPECT_EQ(language->preferred_file_name_casing(), ScriptLanguage::SCRIPT_NAME_CASING_PASCAL_CASE);
	answer("_preferred_file_name_casing", int64_t(99));
	EXPECT_EQ(language->preferred_file_name_casing(), ScriptLanguage::SCRIPT_NAME_CASING_SNAKE_CASE);
}

TEST_F(ScriptExtensionTest, CompletionOptionsAreReadDefensively) {
	Dictionary option;
	option["display"] = "get_node";
	option["kind"] = int64_t(42); // Unknown kind.
	Array matches;
	matches.push_back(Vector2i(0, 3));
	matches.push_back(Vector2i(100, 5)); // Far outside the display text.
	matches.push_back("not a segment");
	option["matches"] = matches;
	Array options;
	options.push_back(option);
	options.push_back(7); // Not a dictionary.
	Dictionary result;
	result["result"] = int64_t(OK);
	result["options"] = options;
	result["call_hint"] = 5; // Wrong type: read as empty.
	answer("_complete_code", result);

	List<ScriptLanguage::CodeCompletionOption> completed;
	bool force = true;
	String hint = "old";
	EXPECT_EQ(language->complete_code("", "", nullptr, &completed, force, hint), OK);
	ASSERT_EQ(completed.size(), 2);
	ScriptLanguage::CodeCompletionOption &first = completed.front()->get();
	EXPECT_EQ(first.kind, ScriptLanguage::CODE_COMPLETION_KIND_PLAIN_TEXT);
	ASSERT_EQ(first.matches.size(), 2);
	const TypedArray<int64_t> key = first.get_option_characteristics("get_x");
	EXPECT_EQ(int64_t(key[2]), 5); // The segment outside the text differs throughout.
	EXPECT_FALSE(force);
	EXPECT_EQ(extension_narrow(hint), "");
}

TEST_F(ScriptExtensionTest, UnequalDebuggerListsArePairedUpToTheShorterOne) {
	answer("_get_name", "Scripted");
	Dictionary level;
	level["file"] = "res://s";
	level["func"] = "run";
	level["line"] = int64_t(4);
	Array stack;
	stack.push_back(level);
	answer("_debug_get_current_stack_info", stack);
	Dictionary globals;
	PackedStringArray names;
	names.push_back("a");
	names.push_back("b");
	globals["globals"] = names;
	Array values;
	values.push_back(1);
	globals["values"] = values;
	answer("_debug_get_globals", globals);
	answer("_debug_get_stack_level_locals", Dictionary());
	answer("_debug_get_stack_level_members", Dictionary());

	const Ref<ScriptBacktrace> backtrace = Ref<ScriptBacktrace>(memnew(ScriptBacktrace(language, true)));
	EXPECT_EQ(extension_narrow(backtrace->format()), "Scripted backtrace (most recent call first):\n    [0] run (res://s:4)");
	EXPECT_EQ(backtrace->get_global_variable_count(), 1);
	EXPECT_EQ(backtrace->get_local_variable_count(0), 0);
}

TEST_F(ScriptExtensionTest, TheLookupAndCompletionConstantsAreBound) {
	EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguageExtension", "LOOKUP_RESULT_MAX"), 11);
	EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguageExtension", "LOCATION_OTHER_USER_CODE"), 512);
	EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguageExtension", "CODE_COMPLETION_KIND_KEYWORD"), 10);

	// As argument types the enumerations are integers named after the class that publishes them.
	const struct {
		PropertyInfo info;
		const char *class_name;
	} descriptions[] = {
		{ MethodArg<ScriptLanguage::ScriptNameCasing>::info(), "ScriptLanguage.ScriptNameCasing" },
		{ MethodArg<ScriptLanguageExtension::LookupResultType>::info(), "ScriptLanguageExtension.LookupResultType" },
		{ MethodArg<ScriptLanguageExtension::CodeCompletionLocation>::info(),
				"ScriptLanguageExtension.CodeCompletionLocation" },
		{ MethodArg<ScriptLanguageExtension::CodeCompletionKind>::info(), "ScriptLanguageExtension.CodeCompletionKind" },
	};
	for (const auto &description : descriptions) {
		EXPECT_EQ(description.info.type, Variant::INT);
		EXPECT_TRUE(description.info.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
		EXPECT_EQ(extension_narrow(description.info.class_name), description.class_name);
	}
}

} // namespace
