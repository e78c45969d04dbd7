#include "core/string/locale_number_formatting.h"
#include "core/string/locale_tables.h"
#include "core/string/ustring.h"

#include "string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class LocaleNumberFormattingTest : public testing::Test {
protected:
	static void SetUpTestSuite() { fill_locale_tables(); }
};

struct FormatCase {
	const char *locale;
	const char *text;
	const char32_t *formatted;
};

TEST_F(LocaleNumberFormattingTest, FormatsDigitsSeparatorsAndExponents) {
	const FormatCase cases[] = {
		// The grouping comma and the point both become the Arabic decimal separator.
		{ "ar", "1,234.5", U"\u0661\u066B\u0662\u0663\u0664\u066B\u0665" },
		{ "ar_EG", "-0.75%", U"-\u0660\u066B\u0667\u0665%" }, // The percent sign is not a digit.
		{ "fa", "1e10", U"\u06F1\u0627\u0633\u06F1\u06F0" },
		{ "fa_IR", "2E3", U"\u06F2\u0627\u0633\u06F3" },
		{ "bn", "1e10", U"\u09E7e\u09E7\u09E6" },
		{ "bn", "3.5", U"\u09E9.\u09EB" },
		{ "ne_NP", "90", U"\u096F\u0966" },
		{ "dz", "7", U"\u0F27" },
		{ "sat_Olck_IN", "12", U"\u1C51\u1C52" },
		{ "my", "0,5", U"\u1040.\u1045" },
		{ "ccp", "9", U"\U0001113F" },
		{ "ff", "8e1", U"\U0001E958\U0001E909\U0001E951" }, // Adlam, though ff is mostly written in Latin.
		{ "ff_Adlm_SN", "4E2", U"\U0001E954\U0001E909\U0001E952" },
		// Letters other than the exponent marks stay.
		{ "ar", "one", U"on\u0627\u0633" },
		{ "ar", "", U"" },
	};
	for (const FormatCase &c : cases) {
		SCOPED_TRACE(std::string(c.locale) + " " + c.text);
		EXPECT_EQ(LocaleNumberFormatting::format_number(c.text, c.locale), c.formatted);
	}
}

TEST_F(LocaleNumberFormattingTest, LocaleMustMatchAKeyExactly) {
	const char *const locales[] = { "ar-EG", "ar_eg", "ar_Arab_EG", "en", "AR", "fa_ir" };
	for (const char *locale : locales) {
		SCOPED_TRACE(locale);
		EXPECT_EQ(LocaleNumberFormatting::format_number("1,234.5e6", locale), "1,234.5e6");
		EXPECT_EQ(LocaleNumberFormatting::parse_number(U"\u0661\u066B\u0662", locale), U"\u0661\u066B\u0662");
		EXPECT_EQ(LocaleNumberFormatting::get_percent_sign(locale), "%");
	}
}

TEST_F(LocaleNumberFormattingTest, ParsesBackToAsciiButIsNoExactInverse) {
	const String formatted = LocaleNumberFormatting::format_number("1,234.5", "ar");
	EXPECT_EQ(LocaleNumberFormatting::parse_number(formatted, "ar"), "1.234.5");
	// An ASCII comma given to parse_number is left alone.
	EXPECT_EQ(LocaleNumberFormatting::parse_number(U"\u0661,\u0662", "ar"), "1,2");

	const FormatCase cases[] = {
		{ "fa", "1e10", U"\u06F1\u0627\u0633\u06F1\u06F0" }, // The two-letter mark becomes "e" (lower first).
		{ "bn", "1e10", U"\u09E7e\u09E7\u09E6" },
		{ "bn", "3.5", U"\u09E9.\u09EB" },
		{ "ff", "8e1", U"\U0001E958\U0001E909\U0001E951" },
		{ "ccp_BD", "0.9", U"\U00011136.\U0001113F" },
	};
	for (const FormatCase &c : cases) {
		SCOPED_TRACE(std::string(c.locale) + " " + c.text);
		EXPECT_EQ(LocaleNumberFormatting::parse_number(String(c.formatted), c.locale), c.text);
	}
	// Digits of another system are not this locale's.
	EXPECT_EQ(LocaleNumberFormatting::parse_number(U"\u0661\u06F1", "fa"), U"\u06611");
}

TEST_F(LocaleNumberFormattingTest, PercentSigns) {
	EXPECT_EQ(LocaleNumberFormatting::get_percent_sign("ar"), U"\u066A");
	EXPECT_EQ(LocaleNumberFormatting::get_percent_sign("fa_IR"), U"\u066A");
	EXPECT_EQ(LocaleNumberFormatting::get_percent_sign("bn"), "%");
	EXPECT_EQ(LocaleNumberFormatting::get_percent_sign("en"), "%");
}

TEST_F(LocaleNumberFormattingTest, EmptyLocaleIsReportedAndPassesTextThrough) {
	ErrorCapture errors;
	EXPECT_EQ(LocaleNumberFormatting::format_number("1.5", ""), "1.5");
	EXPECT_TRUE(errors.has_error("Condition \"p_locale.is_empty()\" is true. Returning: p_string", "format_number"));
	EXPECT_EQ(LocaleNumberFormatting::parse_number("1.5", ""), "1.5");
	EXPECT_TRUE(errors.has_error("Condition \"p_locale.is_empty()\" is true. Returning: p_string", "parse_number"));
	EXPECT_EQ(LocaleNumberFormatting::get_percent_sign(""), "%");
	EXPECT_TRUE(errors.has_error("Condition \"p_locale.is_empty()\" is true. Returning: \"%\"", "get_percent_sign"));
	EXPECT_EQ(errors.count(), 3u);

	errors.clear();
	EXPECT_EQ(LocaleNumberFormatting::format_number("", "ar"), "");
	EXPECT_EQ(LocaleNumberFormatting::parse_number("", "xx"), "");
	EXPECT_TRUE(errors.empty());
}

} // namespace
