#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/format_arg.h"
#include "core/string/vformat.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// sprintf over views of `p_args`, which must outlive the call.
template <typename... Args>
String sprintf_of(const String &p_format, bool &r_error, const Args &...p_args) {
	if constexpr (sizeof...(Args) == 0) {
		return p_format.sprintf(Span<FormatArg>(), &r_error);
	} else {
		const FormatArg views[] = { format_arg(p_args)... };
		return p_format.sprintf(Span<FormatArg>(views, sizeof...(Args)), &r_error);
	}
}

struct StringFormatCase {
	const char *format;
	std::vector<FormatArg> args;
	const char *expected;
};

String run(const StringFormatCase &p_case, bool &r_error) {
	return String(p_case.format).sprintf(Span<FormatArg>(p_case.args.data(), p_case.args.size()), &r_error);
}

const double INF = std::numeric_limits<double>::infinity();

} // namespace

TEST(StringSprintf, IntegerConversionsPadAndSign) {
	const StringFormatCase cases[] = {
		{ "%5d", { format_arg(-42) }, "  -42" },
		{ "%05d", { format_arg(-42) }, "-0042" },
		{ "%-5d|", { format_arg(-42) }, "-42  |" },
		{ "%+d", { format_arg(5) }, "+5" },
		{ "%+05d", { format_arg(5) }, "+0005" },
		{ "%x", { format_arg(255) }, "ff" },
		{ "%X", { format_arg(255) }, "FF" },
		{ "%o", { format_arg(8) }, "10" },
		{ "%x", { format_arg(-255) }, "-ff" },
		{ "%ux", { format_arg(-1) }, "ffffffff" },
		{ "%ux", { format_arg(int64_t(INT32_MIN) - 1) }, "ffffffff7fffffff" },
		{ "%ud", { format_arg(-1) }, "18446744073709551615" },
		{ "%d", { format_arg(INT64_MIN) }, "-9223372036854775808" },
		{ "%x", { format_arg(INT64_MIN) }, "-8000000000000000" },
		{ "%d", { format_arg(uint64_t(UINT64_MAX)) }, "-1" },
		{ "%d", { format_arg(3.9) }, "3" },
		{ "%d", { format_arg(-3.9) }, "-3" },
		{ "%d", { format_arg(std::nan("")) }, "-9223372036854775808" },
		{ "%3d|%-3d|", { format_arg(1), format_arg(2) }, "  1|2  |" },
		{ "a%%b", {}, "a%b" },
		{ "no directives", {}, "no directives" },
		{ "", {}, "" },
	};
	for (const StringFormatCase &c : cases) {
		bool error = true;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_FALSE(error) << c.format;
	}
}

TEST(StringSprintf, FloatConversions) {
	const StringFormatCase cases[] = {
		{ "%.2f", { format_arg(3.14159) }, "3.14" },
		{ "%08.3f", { format_arg(-1.5) }, "-001.500" },
		{ "%f", { format_arg(-0.0) }, "-0.000000" },
		{ "%f", { format_arg(1) }, "1.000000" },
		{ "%.1f", { format_arg(0.25f) }, "0.2" },
		{ "%+.1f", { format_arg(2.0) }, "+2.0" },
		{ "%.0f", { format_arg(7.0) }, "7" },
		{ "%05f", { format_arg(INF) }, "  inf" },
		{ "%6f", { format_arg(-INF) }, "  -inf" },
		{ "%-6f|", { format_arg(INF) }, "inf   |" },
		{ "%.40f", { format_arg(0.5) }, "0.5000000000000000000000000000000000000000" },
	};
	for (const StringFormatCase &c : cases) {
		bool error = true;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_FALSE(error) << c.format;
	}
}

TEST(StringSprintf, VectorConversions) {
	const Vector2i v2i(1, 2);
	const Vector2 v2(-0.5f, 2.0f);
	const Vector3 v3(-0.0f, 1.25f, -3.0f);
	const Vector3i v3i(-1, 0, 7);
	const Vector4 v4(1.0f, 2.0f, 3.0f, 4.0f);
	const Vector4i v4i(1, -2, 3, -4);
	const Vector2 v_inf(INFINITY, 1.0f);
	const StringFormatCase cases[] = {
		{ "%v", { format_arg(v2i) }, "(1.000000, 2.000000)" },
		{ "%.1v", { format_arg(v2) }, "(-0.5, 2.0)" },
		{ "%.2v", { format_arg(v3) }, "(0.00, 1.25, -3.00)" },
		{ "%+.0v", { format_arg(v3i) }, "(-1, 0, 7)" },
		{ "%5.1v", { format_arg(v2) }, "( -0.5,   2.0)" },
		{ "%05.1v", { format_arg(v2) }, "(-00.5, 002.0)" },
		{ "%.0v", { format_arg(v4) }, "(1, 2, 3, 4)" },
		{ "%.0v", { format_arg(v4i) }, "(1, -2, 3, -4)" },
		{ "%05.1v", { format_arg(v_inf) }, "(  inf, 001.0)" },
	};
	for (const StringFormatCase &c : cases) {
		bool error = true;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_FALSE(error) << c.format;
	}
}

TEST(StringSprintf, TextAndCharacterConversions) {
	const String word = U"wörd";
	const Vector2 v(1.5f, 2.0f);
	const StringFormatCase cases[] = {
		{ "%s", { format_arg(word) }, nullptr },
		{ "[%6s]", { format_arg("ab") }, "[    ab]" },
		{ "[%-6s]", { format_arg("ab") }, "[ab    ]" },
		{ "[%06.2s]", { format_arg("ab") }, "[    ab]" },
		{ "%s %s %s %s", { format_arg(true), format_arg(5), format_arg(2.0), format_arg(0.5) }, "true 5 2.0 0.5" },
		{ "%s", { format_arg(v) }, "(1.5, 2.0)" },
		{ "%s", { format_arg(static_cast<const char *>(nullptr)) }, "" },
		{ "%c", { format_arg(65) }, "A" },
		{ "%c", { format_arg(66.7) }, "B" },
		{ "%3c|%-3c|", { format_arg("x"), format_arg(U"\u00e9") }, nullptr },
		{ "%c", { format_arg(0x10FFFF) }, nullptr },
		{ "[%2c]", { format_arg(0) }, "[  ]" },
	};
	for (const StringFormatCase &c : cases) {
		bool error = true;
		const String result = run(c, error);
		EXPECT_FALSE(error) << c.format;
		if (c.expected) {
			EXPECT_EQ(result, String(c.expected)) << c.format;
		}
	}
	bool error = true;
	EXPECT_EQ(sprintf_of("<%s>", error, word), String(U"<wörd>"));
	EXPECT_EQ(sprintf_of("%3c|%-3c|", error, "x", U"\u00e9"), String(U"  x|\u00e9  |"));
	EXPECT_EQ(sprintf_of("%c", error, 0x10FFFF), String(U"\U0010FFFF"));
	EXPECT_FALSE(error);
}

TEST(StringSprintf, PositionalAndStarArguments) {
	const StringFormatCase cases[] = {
		{ "%2$s %1$s", { format_arg("a"), format_arg("b") }, "b a" },
		{ "%1$s %1$s", { format_arg("a") }, "a a" },
		{ "%2$05d %1$d", { format_arg(3), format_arg(7) }, "00007 3" },
		{ "%*d", { format_arg(4), format_arg(7) }, "   7" },
		{ "%.*f", { format_arg(1), format_arg(0.5) }, "0.5" },
		{ "%-*d|", { format_arg(3.9), format_arg(1) }, "1  |" },
		{ "%*d", { format_arg(-4), format_arg(7) }, "7" },
	};
	for (const StringFormatCase &c : cases) {
		bool error = true;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_FALSE(error) << c.format;
	}
}

// Every failure returns its message, leaves the flag set and reports nothing.
TEST(StringSprintf, FailureMessages) {
	const Vector2 v(1, 2);
	const StringFormatCase cases[] = {
		{ "%s %s", { format_arg("a") }, "not enough arguments for format string" },
		{ "%3$s", { format_arg("a"), format_arg("b") }, "not enough arguments for format string" },
		{ "%d", { format_arg("x") }, "a number is required" },
		{ "%f", { format_arg(true) }, "a number is required" },
		{ "%*d", { format_arg("4"), format_arg(1) }, "* wants number or vector" },
		{ "%.2.3f", { format_arg(1.0) }, "too many decimal points in format" },
		{ "%v", { format_arg(1) }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)" },
		{ "%c", { format_arg(-1) }, "unsigned integer is lower than minimum" },
		{ "%c", { format_arg(-1.0) }, "unsigned integer is lower than minimum" },
		{ "%c", { format_arg(55296) }, "unsigned integer is invalid Unicode character" },
		{ "%c", { format_arg(0xDFFF) }, "unsigned integer is invalid Unicode character" },
		{ "%c", { format_arg(0x110000) }, "unsigned integer is greater than maximum" },
		{ "%c", { format_arg("ab") }, "%c requires number or single-character string" },
		{ "%c", { format_arg("") }, "%c requires number or single-character string" },
		{ "%c", { format_arg(v) }, "%c requires number or single-character string" },
		{ "%q", {}, "unsupported format character" },
		{ "%5", { format_arg(1) }, "incomplete format" },
		{ "text %", {}, "incomplete format" },
		{ "%s", { format_arg("a"), format_arg("b") }, "not all arguments converted during string formatting" },
	};
	ErrorCapture errors;
	for (const StringFormatCase &c : cases) {
		bool error = false;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_TRUE(error) << c.format;
	}
	EXPECT_TRUE(errors.empty());
}

TEST(StringSprintf, ZeroFlagAfterMinusWarns) {
	ErrorCapture errors;
	bool error = true;
	EXPECT_EQ(sprintf_of("%-05d|", error, 3), String("3    |"));
	EXPECT_FALSE(error);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "'0' flag ignored with '-' flag in string format");
	EXPECT_EQ(errors.last().function, "sprintf");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
}

// A width beyond the 32-bit range saturates instead of wrapping: 2^32 + 2 would wrap to 2 and
// name the second argument.
TEST(StringSprintf, WidthSaturates) {
	bool error = false;
	EXPECT_EQ(sprintf_of("%4294967298$s", error, "a", "b"), String("not enough arguments for format string"));
	EXPECT_TRUE(error);
	EXPECT_EQ(sprintf_of("%99999999999999999999$s", error, "a"), String("not enough arguments for format string"));
}

TEST(StringSprintf, WithoutErrorFlag) {
	const FormatArg arg = format_arg(5);
	EXPECT_EQ(String("%d").sprintf(Span<FormatArg>(&arg, 1)), String("5"));
	EXPECT_EQ(String("%q").sprintf(Span<FormatArg>()), String("unsupported format character"));
}

TEST(Vformat, FormatsEngineTypes) {
	enum Small : uint8_t { SMALL_SEVEN = 7 };
	const String name = U"nöme";
	EXPECT_EQ(vformat("%s has %d items (%.1f%%) at %v", name, int64_t(3), 12.25f, Vector2i(4, 5)),
			String(U"nöme has 3 items (12.2%) at (4.000000, 5.000000)"));
	EXPECT_EQ(vformat("%d %d %d %s", SMALL_SEVEN, uint8_t(200), 'A', "latin"), String("7 200 65 latin"));
	EXPECT_EQ(vformat(String("plain")), String("plain"));
	EXPECT_EQ(vformat("%s|%s", U"\u00fc", false), String(U"\u00fc|false"));
}

TEST(Vformat, ReportsFormatErrors) {
	ErrorCapture errors;
	EXPECT_EQ(vformat("Value %d.", "x"), String());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "vformat");
	EXPECT_EQ(errors.last().error, "Condition \"error\" is true. Returning: String()");
	EXPECT_EQ(errors.last().message, "Formatting error in string \"Value %d.\": a number is required.");

	errors.clear();
	EXPECT_EQ(vformat("%s and %s", 1), String());
	EXPECT_EQ(errors.last().message,
			"Formatting error in string \"%s and %s\": not enough arguments for format string.");
}

TEST(StringPads, PadZeros) {
	const struct {
		const char *text;
		int digits;
		const char *expected;
	} cases[] = {
		{ "-5.3", 3, "-005.3" },
		{ ".5", 2, ".5" },
		{ "12", 4, "0012" },
		{ "+7", 3, "+007" },
		{ "123", 2, "123" },
		{ "123.45", 3, "123.45" },
		{ "", 3, "" },
		{ "-", 2, "-00" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.text).pad_zeros(c.digits), String(c.expected)) << c.text << " " << c.digits;
	}
	const String unchanged = "123";
	EXPECT_EQ(unchanged.pad_zeros(2).ptr(), unchanged.ptr());
}

TEST(StringPads, PadDecimals) {
	const struct {
		const char *text;
		int digits;
		const char *expected;
	} cases[] = {
		{ "12.3456", 2, "12.34" },
		{ "12", 2, "12.00" },
		{ "12.5", 0, "12" },
		{ "12", 0, "12" },
		{ "1.5", -1, "1" },
		{ "1.", 2, "1.00" },
		{ "1.50", 2, "1.50" },
		{ "", 1, ".0" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.text).pad_decimals(c.digits), String(c.expected)) << c.text << " " << c.digits;
	}
	const String unchanged = "1.50";
	EXPECT_EQ(unchanged.pad_decimals(2).ptr(), unchanged.ptr());
}

TEST(StringPads, LpadAndRpad) {
	EXPECT_EQ(String("ab").lpad(5), String("   ab"));
	EXPECT_EQ(String("ab").rpad(5, "-"), String("ab---"));
	EXPECT_EQ(String("ab").lpad(5, "xy"), String("xyxyxyab"));
	EXPECT_EQ(String("ab").rpad(1), String("ab"));
	EXPECT_EQ(String("ab").lpad(-3), String("ab"));
	EXPECT_EQ(String("ab").lpad(5, ""), String("ab"));
	EXPECT_EQ(String().lpad(2, U"\u00e9"), String(U"\u00e9\u00e9"));
	const String unchanged = "abc";
	EXPECT_EQ(unchanged.lpad(3).ptr(), unchanged.ptr());
}

// Two-unit padding to the largest width would pass 2^31 - 1 units: refused, not wrapped.
TEST(StringPads, OversizedPaddingIsRefused) {
	ErrorCapture errors;
	EXPECT_EQ(String("ab").lpad(INT32_MAX, "xy"), String());
	EXPECT_EQ(String("ab").rpad(INT32_MAX, "xy"), String());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "lpad");
	EXPECT_EQ(errors.reports()[1].function, "rpad");
	EXPECT_EQ(errors.last().message, "The padded text would be longer than 2147483647 characters.");
}

TEST(StringPads, HumanizeSize) {
	const struct {
		uint64_t size;
		const char *expected;
	} cases[] = {
		{ 0, "0 B" },
		{ 1024, "1024 B" },
		{ 1025, "1.00 KiB" },
		{ 1536, "1.50 KiB" },
		{ uint64_t(1024) * 1024, "1024 KiB" },
		{ uint64_t(1024) * 1024 + 1, "1.00 MiB" },
		{ uint64_t(10) << 20, "10.00 MiB" },
		{ uint64_t(200) << 30, "200.0 GiB" },
		{ uint64_t(3) << 40, "3.00 TiB" },
		{ uint64_t(5) << 50, "5.00 PiB" },
		{ UINT64_MAX, "16.00 EiB" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String::humanize_size(c.size), String(c.expected)) << c.size;
	}
}

TEST(StringPads, NumberTextAndTranslation) {
	EXPECT_EQ(uint_to_string(0), String("0"));
	EXPECT_EQ(uint_to_string(UINT64_MAX), String("18446744073709551615"));
	EXPECT_EQ(real_to_string(0.1), String("0.1"));
	EXPECT_EQ(real_to_string(-2.0), String("-2.0"));
	// No translation server: messages come back unchanged.
	EXPECT_EQ(runtime_translate("Open"), String("Open"));
	EXPECT_EQ(runtime_translate("Open", "menu"), String("Open"));
	EXPECT_EQ(runtime_translate_plural("file", "files", 1), String("file"));
	EXPECT_EQ(runtime_translate_plural("file", "files", 0), String("files"));
	EXPECT_EQ(runtime_translate_plural("file", "files", 2, "ctx"), String("files"));
}
