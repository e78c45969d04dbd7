#include "core/string/ustring.h"

#include "core/templates/vector.h"

#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

static_assert(is_relocatable_v<String>, "Vector<String> moves its strings bytewise");

namespace {

// An empty string whose buffer holds only the terminator, the second empty form.
String terminator_only() {
	String s;
	EXPECT_EQ(s.resize(1), OK);
	s.ptrw()[0] = 0;
	return s;
}

} // namespace

TEST(StringStorage, BothEmptyFormsAreEqualAndReadAZero) {
	const String no_buffer;
	const String assigned_empty = "";
	const String only_terminator = terminator_only();

	EXPECT_EQ(no_buffer.size(), 0);
	EXPECT_EQ(only_terminator.size(), 1);
	for (const String *s : { &no_buffer, &assigned_empty, &only_terminator }) {
		EXPECT_EQ(s->length(), 0);
		EXPECT_TRUE(s->is_empty());
		ASSERT_NE(s->get_data(), nullptr);
		EXPECT_EQ(s->get_data()[0], U'\0');
		EXPECT_EQ((*s)[0], U'\0'); // Index 0 is the terminator, or size() of a string without a buffer.
		EXPECT_EQ(*s, no_buffer);
		EXPECT_EQ(*s, "");
		EXPECT_FALSE(*s < no_buffer);
	}
	EXPECT_EQ(only_terminator[1], U'\0'); // Index size() reads a zero.
}

TEST(StringStorage, ByteStringsAreLatin1) {
	const String e_acute = "\xE9";
	EXPECT_EQ(e_acute.length(), 1);
	EXPECT_EQ(e_acute[0], char32_t(0xE9));
	EXPECT_EQ(e_acute, U"é");
	EXPECT_EQ(e_acute, "\xE9");
	EXPECT_EQ(String("abc"), "abc");
	EXPECT_NE(String("abc"), "abd");
	EXPECT_NE(String("abc"), "ab");
	EXPECT_TRUE("abc" == String("abc")); // Both argument orders.
	EXPECT_EQ(String("a\xFF", 2), U"a\u00FF");
	EXPECT_EQ(String(static_cast<const char *>(nullptr)), "");
	EXPECT_EQ(String("abc", -1), "");
}

TEST(StringStorage, LengthAndTerminator) {
	String s = "hello";
	EXPECT_EQ(s.length(), 5);
	EXPECT_EQ(s.size(), 6);
	EXPECT_EQ(s[5], U'\0');
	EXPECT_EQ(s[6], U'\0');
	EXPECT_EQ(s.get_data()[5], U'\0');
}

TEST(StringStorage, CopiesShareUntilWritten) {
	String original = "shared";
	String copy = original;
	EXPECT_EQ(copy.ptr(), original.ptr());

	copy.set(0, U'S');
	EXPECT_NE(copy.ptr(), original.ptr());
	EXPECT_EQ(original, "shared");
	EXPECT_EQ(copy, "Shared");

	String writer = original;
	writer.ptrw()[1] = U'H';
	EXPECT_EQ(original, "shared");
	EXPECT_EQ(writer, "sHared");
}

TEST(StringStorage, SetOutsideTheSizeIsReportedAndWritesNothing) {
	ErrorCapture errors;
	String s = "ab";
	s.set(3, U'x');
	EXPECT_EQ(s, "ab");
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (size() = 3).", "set"));
}

TEST(StringStorageDeathTest, ReadingPastTheSizeIsFatal) {
	const String s = "abc";
	EXPECT_DEATH((void)s[5], "FATAL: Index p_index = 5 is out of bounds \\(size\\(\\) = 4\\)\\.");
	EXPECT_DEATH((void)s[-1], "FATAL: Index p_index = -1 is out of bounds");
	const String empty;
	EXPECT_DEATH((void)empty[1], "FATAL: Index p_index = 1 is out of bounds \\(size\\(\\) = 0\\)\\.");
}

TEST(StringStorage, StringsInAVectorSurviveGrowth) {
	Vector<String> strings;
	for (int i = 0; i < 40; i++) {
		strings.push_back(String::chr(U'A' + char32_t(i % 26)) + "-item");
	}
	strings.insert(0, String("first"));
	strings.remove_at(1);
	EXPECT_EQ(strings[0], "first");
	EXPECT_EQ(strings[1], "B-item");
	EXPECT_EQ(strings[39], "N-item");
}

// Appending.

TEST(StringAppend, ZeroByteBecomesReplacementWithOneCriticalReport) {
	String s;
	const char bytes[] = { 0x61, 0x00, 0x62 };
	const std::vector<std::string> lines = stderr_lines_of([&] { s.append_char_span(Span<char>(bytes, 3)); });
	EXPECT_EQ(s, U"a\uFFFDb");
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0], CRITICAL_UNICODE_REPORT + "Unexpected NUL character");
}

TEST(StringAppend, InvalidCodePointsBecomeReplacementsAndParseError) {
	String s;
	const char32_t units[] = { 0x41, 0xD800, 0x110000, 0x42 };
	Error err = OK;
	const std::vector<std::string> lines = stderr_lines_of([&] { err = s.append_utf32_span(Span<char32_t>(units, 4)); });
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_EQ(s, U"A\uFFFD\uFFFDB");
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL_UNICODE_REPORT + "Unpaired surrogate (d800)",
							 CRITICAL_UNICODE_REPORT + "Invalid unicode codepoint (110000)" }));

	String nul;
	const char32_t zero = 0;
	const std::vector<std::string> nul_lines =
			stderr_lines_of([&] { err = nul.append_utf32_span(Span<char32_t>(&zero, 1)); });
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_EQ(nul, U"\uFFFD");
	EXPECT_EQ(nul_lines, (std::vector<std::string>{ CRITICAL_UNICODE_REPORT + "Unexpected NUL character" }));
}

TEST(StringAppend, ValidUnitsAndEmptySpans) {
	String s = "x";
	const char32_t units[] = { 0x10FFFF, 0xE000, 0xD7FF, 0x1 };
	EXPECT_EQ(s.append_utf32_span(Span<char32_t>(units, 4)), OK);
	EXPECT_EQ(s, U"x\U0010FFFF\uE000\uD7FF\u0001");

	const char32_t *before = s.ptr();
	EXPECT_EQ(s.append_utf32_span(Span<char32_t>()), OK);
	s.append_char_span(Span<char>());
	EXPECT_EQ(s.ptr(), before);
	EXPECT_EQ(s.length(), 5);
}

TEST(StringAppend, RawUnitsAreNotValidated) {
	String s = "a";
	const char32_t units[] = { 0xD800, 0x110000, 0 };
	const std::vector<std::string> lines = stderr_lines_of([&] { s.append_utf32_raw(Span<char32_t>(units, 3)); });
	EXPECT_TRUE(lines.empty());
	ASSERT_EQ(s.length(), 4);
	EXPECT_EQ(s[1], char32_t(0xD800));
	EXPECT_EQ(s[2], char32_t(0x110000));
	EXPECT_EQ(s[3], char32_t(0));
	EXPECT_EQ(s[4], char32_t(0));
}

TEST(StringAppend, UnitsFromTheStringItself) {
	// Growing moves the buffer the units are read from; ASan catches a read of the freed one.
	String s = "abcdef";
	s.append_utf32_span(Span<char32_t>(s.ptr() + 2, 3));
	EXPECT_EQ(s, "abcdefcde");
	s.append_utf32_raw(Span<char32_t>(s.ptr(), s.length()));
	EXPECT_EQ(s, "abcdefcdeabcdefcde");
	s += s;
	EXPECT_EQ(s.length(), 36);
}

TEST(StringAppend, ChrValidates) {
	EXPECT_EQ(String::chr(U'é'), U"é");
	EXPECT_EQ(String::chr(0x1F600), U"\U0001F600");
	String bad;
	const std::vector<std::string> lines = stderr_lines_of([&] { bad = String::chr(0xDFFF); });
	EXPECT_EQ(bad, U"\uFFFD");
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL_UNICODE_REPORT + "Unpaired surrogate (dfff)" }));
}

// Concatenation.

TEST(StringConcatenation, AllOperandKinds) {
	const String hello = "hello";
	EXPECT_EQ(hello + String(" world"), "hello world");
	EXPECT_EQ(hello + " world", "hello world");
	EXPECT_EQ(hello + U" wörld", U"hello wörld");
	EXPECT_EQ(hello + u" w\u00F6rld", U"hello wörld");
	EXPECT_EQ(hello + U'!', "hello!");
	EXPECT_EQ("say " + hello, "say hello");
	EXPECT_EQ(u"say " + hello, "say hello");
	EXPECT_EQ(U'>' + hello, ">hello");
	EXPECT_EQ(hello + static_cast<const char *>(nullptr), "hello");
	EXPECT_EQ(hello, "hello"); // + leaves its left operand alone.

	String built;
	built += "a";
	built += U"b";
	built += u"c";
	built += U'd';
	built += String("e");
	EXPECT_EQ(built, "abcde");
}

TEST(StringConcatenation, AppendingToAnEmptyStringShares) {
	const String text = "text";
	String target;
	target += text;
	EXPECT_EQ(target.ptr(), text.ptr());
	String terminator = terminator_only();
	terminator += text;
	EXPECT_EQ(terminator.ptr(), text.ptr());
	const String joined = String() + text;
	EXPECT_EQ(joined.ptr(), text.ptr());
}

TEST(StringConcatenation, ZeroCodePointIsReplaced) {
	String s = "a";
	const std::vector<std::string> lines = stderr_lines_of([&] { s += char32_t(0); });
	EXPECT_EQ(s, U"a\uFFFD");
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL_UNICODE_REPORT + "Unexpected NUL character" }));
}

// Comparison.

TEST(StringComparison, Ordering) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		bool less;
	};
	const Case cases[] = {
		{ U"ab", U"abc", true },
		{ U"abc", U"abd", true },
		{ U"", U"a", true },
		{ U"a", U"", false },
		{ U"", U"", false },
		{ U"abc", U"abc", false },
		{ U"b", U"abc", false },
		{ U"Z", U"a", true },
		{ U"a", U"é", true }, // Unsigned, so U+00E9 follows every ASCII unit.
		{ U"\U0001F600", U"\uE000", false },
	};
	for (const Case &c : cases) {
		const String a = c.a;
		const String b = c.b;
		SCOPED_TRACE(testing::PrintToString(a) + " < " + testing::PrintToString(b));
		EXPECT_EQ(a < b, c.less);
		EXPECT_EQ(a < c.b, c.less);
		EXPECT_EQ(a > b, b < a);
		EXPECT_EQ(a <= b, !(b < a));
		EXPECT_EQ(a >= b, !(a < b));
		EXPECT_EQ(a == b, !(a < b) && !(b < a));
		EXPECT_EQ(a == c.b, a == b);
		EXPECT_EQ(a == Span<char32_t>(b.ptr(), b.length()), a == b);
	}
}

TEST(StringComparison, ByteAndWideOperandsCompareAsCodePoints) {
	EXPECT_TRUE(String("a") < "\xE9"); // Bytes read as unsigned.
	EXPECT_FALSE(String("\xE9") < "a");
	EXPECT_TRUE(String("ab") < "abc");
	EXPECT_FALSE(String("abc") < "ab");
	EXPECT_TRUE(String() < "a");
	EXPECT_FALSE(String("a") < static_cast<const char *>(nullptr));

	// Wide text is decoded first: U+1F600 (D83D DE00) is above U+E000 even though D83D is below it.
	EXPECT_FALSE(String(U"\U0001F600") < u"\uE000");
	EXPECT_TRUE(String(U"\uE000") < u"\U0001F600");
	EXPECT_EQ(String(U"\U0001F600"), u"\U0001F600");
	EXPECT_TRUE(u"\U0001F600" == String(U"\U0001F600"));
	EXPECT_NE(String("a"), u"b");
}

// Editors.

TEST(StringEditors, Substr) {
	const String hello = "hello";
	EXPECT_EQ(hello.substr(2), "llo");
	EXPECT_EQ(hello.substr(1, 100), "ello");
	EXPECT_EQ(hello.substr(1, 3), "ell");
	EXPECT_EQ(hello.substr(5), "");
	EXPECT_EQ(hello.substr(-1, 2), "");
	EXPECT_EQ(hello.substr(0, 0), "");
	EXPECT_EQ(hello.substr(1, -2), "");
	EXPECT_EQ(String().substr(0), "");
	EXPECT_EQ(hello.substr(0).ptr(), hello.ptr());
	EXPECT_EQ(hello.substr(0, 99).ptr(), hello.ptr());
}

TEST(StringEditors, Left) {
	const String hello = "hello";
	EXPECT_EQ(hello.left(-2), "hel");
	EXPECT_EQ(hello.left(-9), "");
	EXPECT_EQ(hello.left(0), "");
	EXPECT_EQ(hello.left(2), "he");
	EXPECT_EQ(hello.left(10), "hello");
	EXPECT_EQ(hello.left(10).ptr(), hello.ptr());
}

TEST(StringEditors, Insert) {
	const String hello = "hello";
	EXPECT_EQ(hello.insert(99, "!"), "hello!");
	EXPECT_EQ(hello.insert(0, ">"), ">hello");
	EXPECT_EQ(hello.insert(2, U"é"), U"heéllo");
	EXPECT_EQ(hello.insert(-1, "x").ptr(), hello.ptr());
	EXPECT_EQ(hello.insert(2, "").ptr(), hello.ptr());
	EXPECT_EQ(String().insert(0, "new"), "new");
	EXPECT_EQ(hello, "hello");
}

TEST(StringEditors, Erase) {
	const String hello = "hello";
	EXPECT_EQ(hello.erase(1, 2), "hlo");
	EXPECT_EQ(hello.erase(0), "ello");
	EXPECT_EQ(hello.erase(4, 100), "hell");
	EXPECT_EQ(hello.erase(9, 1), "hello");
	EXPECT_EQ(hello.erase(2, INT64_MAX), "he");
	EXPECT_EQ(hello.erase(1, 0), "hello");
}

TEST(StringEditors, ExtremeArgumentsAreClamped) {
	const String hello = "hello";
	EXPECT_EQ(hello.substr(INT64_MIN), "");
	EXPECT_EQ(hello.substr(INT64_MAX), "");
	EXPECT_EQ(hello.substr(1, INT64_MAX), "ello");
	EXPECT_EQ(hello.left(INT64_MIN), "");
	EXPECT_EQ(hello.left(INT64_MAX), "hello");
	EXPECT_EQ(hello.insert(INT64_MAX, "!"), "hello!");
	EXPECT_EQ(hello.erase(INT64_MAX, INT64_MAX), "hello");
}

TEST(StringEditors, EraseReportsNegativeArguments) {
	const String hello = "hello";
	ErrorCapture errors;
	EXPECT_EQ(hello.erase(-1), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "erase");
	EXPECT_EQ(errors.last().message,
			"Invalid starting position for `String.erase()`: -1. Starting position must be positive or zero.");

	EXPECT_EQ(hello.erase(1, -1), "");
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().function, "erase");
	EXPECT_EQ(errors.last().message,
			"Invalid character count for `String.erase()`: -1. Character count must be positive or zero.");
}

TEST(StringEditors, RemoveCharAndChars) {
	const String text = "hello world";
	EXPECT_EQ(text.remove_chars("lo"), "he wrd");
	EXPECT_EQ(text.remove_chars(String("lo")), "he wrd");
	EXPECT_EQ(text.remove_char(U'l'), "heo word");
	EXPECT_EQ(text.remove_chars("l"), "heo word");
	EXPECT_EQ(text.remove_chars("helo wrd"), "");
	EXPECT_EQ(String(U"né\u00E9e").remove_chars("\xE9"), "ne"); // A byte set is Latin-1 too.

	// Nothing to remove: the receiver's buffer comes back.
	EXPECT_EQ(text.remove_char(0).ptr(), text.ptr());
	EXPECT_EQ(text.remove_char(U'z').ptr(), text.ptr());
	EXPECT_EQ(text.remove_chars("xyz").ptr(), text.ptr());
	EXPECT_EQ(text.remove_chars("").ptr(), text.ptr());
	EXPECT_EQ(text, "hello world");
}

// Reports that take String texts.

TEST(StringReports, StringTextsReachHandlersAsUtf8) {
	ErrorCapture errors;
	testing::internal::CaptureStderr();
	report_error("f", "file.cpp", 1, String(U"Condition \"é\" is true."), "plain");
	report_error("f", "file.cpp", 2, "error", String(U"message €"));
	report_error("f", "file.cpp", 3, String("e"), String(U"m\U0001F600"), true, ERROR_TYPE_WARNING);
	report_error("f", "file.cpp", 4, String("only error"));
	report_index_error("f", "file.cpp", 5, 7, 2, "p_index", "size()", String(U"é"), false, false);
	const std::string written = testing::internal::GetCapturedStderr();

	ASSERT_EQ(errors.count(), 5u);
	const std::vector<CapturedError> &r = errors.reports();
	EXPECT_EQ(r[0].error, "Condition \"\xC3\xA9\" is true.");
	EXPECT_EQ(r[0].message, "plain");
	EXPECT_EQ(r[1].message, "message \xE2\x82\xAC");
	EXPECT_EQ(r[2].error, "e");
	EXPECT_EQ(r[2].message, "m\xF0\x9F\x98\x80");
	EXPECT_TRUE(r[2].editor_notify);
	EXPECT_EQ(r[2].kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(r[3].error, "only error");
	EXPECT_EQ(r[3].message, "");
	EXPECT_EQ(r[4].error, "Index p_index = 7 is out of bounds (size() = 2).");
	EXPECT_EQ(r[4].message, "\xC3\xA9");
	EXPECT_NE(written.find("WARNING: m\xF0\x9F\x98\x80\n"), std::string::npos);
}

TEST(StringReports, ImmediateReportTakesAString) {
	ErrorCapture errors;
	const std::vector<std::string> lines =
			stderr_lines_of([] { report_error_immediate(String(U"Immediate ü"), ERROR_TYPE_SCRIPT); });
	EXPECT_EQ(lines, (std::vector<std::string>{ "SCRIPT ERROR: Immediate \xC3\xBC" }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Immediate \xC3\xBC");
	EXPECT_EQ(errors.last().function, "");
	EXPECT_EQ(errors.last().line, 0);
}

TEST(StringReports, UnicodeReportForms) {
	const std::vector<std::string> lines = stderr_lines_of([] {
		report_unicode_error("first", true);
		report_unicode_error(String(U"second é"), false);
	});
	EXPECT_EQ(lines, (std::vector<std::string>{ CRITICAL_UNICODE_REPORT + "first",
							 PLAIN_UNICODE_REPORT + "second \xC3\xA9" }));
}
