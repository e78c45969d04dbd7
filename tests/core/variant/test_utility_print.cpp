// The print, push_error and push_warning utility functions, called by name: what reaches standard
// output and standard error, what the print handlers and error handlers are told.

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/os/atomic_flag.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CallError = Callable::CallError;

namespace {

// One line as a print handler received it: "out:", "err:" or "rich:" and the text.
class PrintLines {
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool p_rich) {
		const char *kind = p_error ? "err:" : (p_rich ? "rich:" : "out:");
		static_cast<PrintLines *>(p_user_data)->lines.push_back(kind + std::string(p_string.to_utf8_bytes().get_data()));
	}

public:
	std::vector<std::string> lines;

	PrintLines() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintLines() { remove_print_handler(&record); }
	PrintLines(const PrintLines &) = delete;
	PrintLines &operator=(const PrintLines &) = delete;
};

struct Written {
	std::string out;
	std::string err;
};

template <class F>
Written written_by(F p_action) {
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	p_action();
	Written written;
	written.err = testing::internal::GetCapturedStderr();
	written.out = testing::internal::GetCapturedStdout();
	return written;
}

struct SwitchOff {
	AtomicFlag &flag;
	explicit SwitchOff(AtomicFlag &p_flag) :
			flag(p_flag) { flag.clear(); }
	~SwitchOff() { flag.set(); }
};

// Counts how often it is turned into text.
class TextCounter : public Object {
	OVCLASS(TextCounter, Object);

public:
	int conversions = 0;
	String _to_string() override {
		conversions++;
		return "counted";
	}
};

} // namespace

class UtilityPrint : public UtilityFunctionTest {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		UtilityFunctionTest::SetUpTestSuite();
	}

	TestOS os;
};

TEST_F(UtilityPrint, RegistrationRows) {
	for (const char *name : { "print", "print_rich", "printerr", "printt", "prints", "printraw", "print_verbose",
				 "push_error", "push_warning" }) {
		EXPECT_TRUE(Variant::is_utility_function_vararg(name)) << name;
		EXPECT_FALSE(Variant::has_utility_function_return_value(name)) << name;
		EXPECT_EQ(Variant::get_utility_function_argument_count(name), 1) << name;
		EXPECT_EQ(Variant::get_utility_function_type(name), UTILITY_CATEGORY_GENERAL) << name;
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, 0), Variant::NIL) << name;
	}
	const MethodInfo info = Variant::get_utility_function_info("print");
	EXPECT_EQ(info.flags, 17u);
	EXPECT_TRUE(info.arguments.is_empty());

	ErrorCapture errors;
	EXPECT_TRUE(Variant::get_utility_function_argument_name("print", 0).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_arg = 0 is out of bounds (bfi->argnames.size() = 0).");
}

TEST_F(UtilityPrint, JoiningAndSeparators) {
	struct Case {
		const char *function;
		std::vector<Variant> args;
		const char *line;
	};
	const Variant a("a");
	const Variant one(int64_t(1));
	const Variant yes(true);
	const Case cases[] = {
		{ "print", {}, "" },
		{ "printt", {}, "" },
		{ "prints", {}, "" },
		{ "print", { a, one, yes }, "a1true" },
		{ "printt", { a, one, yes }, "a\t1\ttrue" },
		{ "prints", { a, one, yes }, "a 1 true" },
		{ "printt", { a }, "a" },
		{ "print", { Variant(), yes }, "<null>true" },
	};
	for (const Case &c : cases) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		PrintLines handled;
		Variant result = Variant("untouched");
		CallError error;
		const Written written = written_by([&] {
			Variant::call_utility_function(c.function, &result, pointers.data(), int32_t(pointers.size()), error);
		});
		EXPECT_EQ(error.error, CallError::CALL_OK) << c.function;
		EXPECT_TRUE(same_value(result, Variant("untouched"))) << c.function;
		EXPECT_EQ(written.out, std::string(c.line) + "\n") << c.function;
		EXPECT_EQ(written.err, "") << c.function;
		EXPECT_EQ(handled.lines, std::vector<std::string>{ std::string("out:") + c.line }) << c.function;
	}
}

TEST_F(UtilityPrint, PrintrawWritesNoLineEndAndTellsNoHandler) {
	PrintLines handled;
	const Written written = written_by([] {
		utility("printraw", { Variant("a") });
		utility("printraw", { Variant("b") });
	});
	EXPECT_EQ(written.out, "ab");
	EXPECT_TRUE(handled.lines.empty());
}

TEST_F(UtilityPrint, PrinterrGoesToStandardErrorAndHasItsOwnSwitch) {
	PrintLines handled;
	const Written written = written_by([] { utility("printerr", { Variant("bad"), Variant(int64_t(2)) }); });
	EXPECT_EQ(written.err, "bad2\n");
	EXPECT_EQ(written.out, "");
	EXPECT_EQ(handled.lines, std::vector<std::string>{ "err:bad2" });

	SwitchOff errors_off(print_error_messages_enabled);
	const Written switched = written_by([] {
		utility("printerr", { Variant("dropped") });
		utility("print", { Variant("kept") });
	});
	EXPECT_EQ(switched.err, "");
	EXPECT_EQ(switched.out, "kept\n");
}

TEST_F(UtilityPrint, PrintVerboseConvertsNothingWhileVerboseIsOff) {
	TextCounter *counter = memnew(TextCounter);
	const Variant argument(counter);

	PrintLines handled;
	const Written quiet = written_by([&] { utility("print_verbose", { argument, Variant("x") }); });
	EXPECT_EQ(counter->conversions, 0);
	EXPECT_EQ(quiet.out, "");
	EXPECT_TRUE(handled.lines.empty());

	os.set_stdout_verbose(true);
	const Written loud = written_by([&] { utility("print_verbose", { argument, Variant("x") }); });
	os.set_stdout_verbose(false);
	EXPECT_EQ(counter->conversions, 1);
	EXPECT_EQ(loud.out, "countedx\n");
	EXPECT_EQ(handled.lines, std::vector<std::string>{ "out:countedx" });
	memdelete(counter);
}

TEST_F(UtilityPrint, PrintRichConvertsTagsOnTheTerminalOnly) {
	PrintLines handled;
	const Written written = written_by([] { utility("print_rich", { Variant("[b]bold[/b]"), Variant("!") }); });
	EXPECT_EQ(written.out, "\033[1mbold\033[22m!\033[0m\n");
	EXPECT_EQ(handled.lines, std::vector<std::string>{ "rich:[b]bold[/b]!" });
}

TEST_F(UtilityPrint, PushReportsTheJoinedTextUnderItsOwnName) {
	ErrorCapture errors;
	written_by([] { utility("push_warning", { Variant("a"), Variant(int64_t(1)) }); });
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "push_warning");
	EXPECT_EQ(errors.last().error, "a1");
	EXPECT_EQ(errors.last().message, "");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_FALSE(errors.last().editor_notify);
	const std::string first_file = errors.last().file;
	const int first_line = errors.last().line;
	written_by([] { utility("push_warning", { Variant("b") }); });
	EXPECT_EQ(errors.last().file, first_file);
	EXPECT_EQ(errors.last().line, first_line);

	errors.clear();
	UtilityCallResult empty;
	written_by([&] { empty = call_utility("push_error", {}); });
	EXPECT_EQ(empty.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(empty.error.expected, 1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "push_error");
	EXPECT_EQ(errors.last().error, "");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_ERROR);

	// Without a status record the missing argument shows only as the empty report.
	errors.clear();
	written_by([] { Variant::get_validated_utility_function("push_error")(nullptr, nullptr, 0); });
	EXPECT_EQ(errors.count(), 1u);
}
