#include "core/object/script_backtrace.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string narrow(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

class ScriptBacktraceTest : public ::testing::Test {
protected:
	ScriptLanguageStub *language = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		language = memnew(ScriptLanguageStub("L", "l", "LScript"));
	}
	void TearDown() override { memdelete(language); }

	Ref<ScriptBacktrace> capture(bool p_include_variables = false) {
		return Ref<ScriptBacktrace>(memnew(ScriptBacktrace(language, p_include_variables)));
	}
};

TEST_F(ScriptBacktraceTest, FormatListsFramesWithTheirPlaceWhenTheyHaveAFile) {
	language->push_frame("_ready", "res://a", 3);
	language->push_frame("main", "", 9);
	const Ref<ScriptBacktrace> backtrace = capture();
	EXPECT_EQ(narrow(backtrace->format()),
			"L backtrace (most recent call first):\n"
			"    [0] _ready (res://a:3)\n"
			"    [1] main");
	EXPECT_EQ(narrow(backtrace->format(2, 1)),
			"  L backtrace (most recent call first):\n"
			"   [0] _ready (res://a:3)\n"
			"   [1] main");
	EXPECT_EQ(narrow(backtrace->_to_string()), narrow(backtrace->format(0, 4)));
	EXPECT_FALSE(backtrace->is_empty());
}

TEST_F(ScriptBacktraceTest, AnEmptyStackFormatsAsNothing) {
	const Ref<ScriptBacktrace> backtrace = capture(true);
	EXPECT_TRUE(backtrace->is_empty());
	EXPECT_EQ(narrow(backtrace->format()), "");
	EXPECT_EQ(narrow(backtrace->format(3, 7)), "");
	EXPECT_EQ(narrow(backtrace->get_language_name()), "L");
}

TEST_F(ScriptBacktraceTest, OutOfRangeIndexesReportAndAnswerTheirDefault) {
	language->push_frame("_ready", "res://a", 3);
	language->local_names.push_back("x");
	language->local_values.push_back(5);
	const Ref<ScriptBacktrace> backtrace = capture(true);
	ErrorCapture errors;

	EXPECT_EQ(backtrace->get_frame_line(-1), -1);
	EXPECT_EQ(errors.last().error, "Index p_index = -1 is out of bounds ((int)stack_frames.size() = 1).");
	EXPECT_EQ(errors.last().function, "get_frame_line");
	EXPECT_EQ(backtrace->get_frame_line(1), -1);
	EXPECT_EQ(errors.last().error, "Index p_index = 1 is out of bounds ((int)stack_frames.size() = 1).");

	const Variant missing = backtrace->get_local_variable_value(0, 1);
	EXPECT_EQ(missing.get_type(), Variant::STRING);
	EXPECT_EQ(narrow(missing), "");
	EXPECT_EQ(errors.last().error, "Index p_variable_index = 1 is out of bounds ((int)variables.size() = 1).");

	EXPECT_EQ(narrow(backtrace->get_local_variable_name(0, 2)), "");
	EXPECT_EQ(errors.last().error, "Index p_variable_index = 2 is out of bounds ((int)local_variables.size() = 1).");
	EXPECT_EQ(backtrace->get_member_variable_count(4), 0);
	EXPECT_EQ(errors.last().error, "Index p_frame_index = 4 is out of bounds ((int)stack_frames.size() = 1).");
	EXPECT_EQ(backtrace->get_global_variable_value(0).get_type(), Variant::STRING);
	EXPECT_EQ(errors.last().error, "Index p_variable_index = 0 is out of bounds ((int)global_variables.size() = 0).");
}

TEST_F(ScriptBacktraceTest, VariablesAreKeptOnlyWhenAskedForAndPairedUpToTheShorterList) {
	language->push_frame("f", "res://f", 1);
	language->push_frame("g", "res://g", 2);
	language->global_names.push_back("G");
	language->global_values.push_back(1);
	language->global_values.push_back(2); // One value more than names.
	language->local_names.push_back("a");
	language->local_names.push_back("b"); // One name more than values.
	language->local_values.push_back("va");
	language->member_names.push_back("m");
	language->member_values.push_back(7);

	const Ref<ScriptBacktrace> without = capture(false);
	EXPECT_EQ(without->get_global_variable_count(), 0);
	for (int frame = 0; frame < 2; frame++) {
		EXPECT_EQ(without->get_local_variable_count(frame), 0);
		EXPECT_EQ(without->get_member_variable_count(frame), 0);
	}

	const Ref<ScriptBacktrace> with = capture(true);
	EXPECT_EQ(with->get_global_variable_count(), 1);
	EXPECT_EQ(narrow(with->get_global_variable_name(0)), "G");
	EXPECT_EQ(int64_t(with->get_global_variable_value(0)), 1);
	EXPECT_EQ(with->get_local_variable_count(1), 1);
	EXPECT_EQ(narrow(with->get_local_variable_value(1, 0)), "va");
	EXPECT_EQ(narrow(with->get_member_variable_name(0, 0)), "m");
	EXPECT_EQ(int64_t(with->get_member_variable_value(0, 0)), 7);
	EXPECT_EQ(narrow(with->get_frame_function(1)), "g");
	EXPECT_EQ(narrow(with->get_frame_file(1)), "res://g");
}

TEST_F(ScriptBacktraceTest, ScriptsReadItThroughTheBoundMethods) {
	language->push_frame("_ready", "res://a", 3);
	const Ref<ScriptBacktrace> backtrace = capture();
	Array arguments;
	arguments.push_back(0);
	Variant result = backtrace->callv("get_frame_line", arguments);
	EXPECT_EQ(int64_t(result), 3);
	result = backtrace->callv("format", Array());
	EXPECT_EQ(narrow(result), narrow(backtrace->format()));
}

} // namespace
