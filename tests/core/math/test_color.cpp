#include "core/math/color.h"

#include "tests/core/math/math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {
void expect_near(const Color &p_actual, const Color &p_expected, float p_tolerance = 1e-6f) {
	EXPECT_NEAR(p_actual.r, p_expected.r, p_tolerance);
	EXPECT_NEAR(p_actual.g, p_expected.g, p_tolerance);
	EXPECT_NEAR(p_actual.b, p_expected.b, p_tolerance);
	EXPECT_NEAR(p_actual.a, p_expected.a, p_tolerance);
}

const Color RED(1, 0, 0, 1);
const Color WHITE(1, 1, 1, 1);
const Color BLACK(0, 0, 0, 1);
} // namespace

TEST(ColorHtml, ParsesEveryLength) {
	ErrorCapture errors;
	EXPECT_EQ(Color::html("#f00"), RED);
	EXPECT_EQ(Color::html("F008"), Color(1, 0, 0, 8.0f / 15.0f));
	EXPECT_EQ(Color::html("ff000080"), Color(1, 0, 0, 128.0f / 255.0f));
	EXPECT_EQ(Color::html("#00FF00"), Color(0, 1, 0, 1));
	EXPECT_EQ(Color::html("#12345678"), Color(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f));
	EXPECT_EQ(Color::html(""), BLACK);
	EXPECT_EQ(errors.count(), 0u);
}

TEST(ColorHtml, BadLengthReportsWithTheCode) {
	ErrorCapture errors;
	for (const char *code : { "#12345", "#", "1234567", "#123456789" }) {
		SCOPED_TRACE(code);
		errors.clear();
		EXPECT_EQ(Color::html(code), BLACK);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Color()");
		EXPECT_EQ(errors.last().message, std::string("Invalid color code: ") + code + ".");
		EXPECT_EQ(errors.last().function, "html");
	}
}

TEST(ColorHtml, BadDigitReportsTheFirstBadChannel) {
	ErrorCapture errors;
	const struct {
		const char *code;
		const char *error;
	} cases[] = {
		{ "#gg0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "#00gg00", "Condition \"g < 0.0f\" is true. Returning: Color()" },
		{ "#0000 0", "Condition \"b < 0.0f\" is true. Returning: Color()" },
		{ "#000000zz", "Condition \"a < 0.0f\" is true. Returning: Color()" },
		{ "x00", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "000-", "Condition \"a < 0.0f\" is true. Returning: Color()" },
		// One bad digit spoils its pair, whichever of the two it is.
		{ "#fg0000", "Condition \"r < 0.0f\" is true. Returning: Color()" },
		{ "#0f0g00", "Condition \"g < 0.0f\" is true. Returning: Color()" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.code);
		errors.clear();
		EXPECT_EQ(Color::html(c.code), BLACK);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, std::string("Invalid color code: ") + c.code + ".");
	}
}

TEST(ColorHtml, IsValidTable) {
	const struct {
		const char *code;
		bool valid;
	} cases[] = {
		{ "#abc", true },
		{ "ABCDEF01", true },
		{ "#aBc1", true },
		{ "123456", true },
		{ "#abcde", false },
		{ "#", false },
		{ "", false },
		{ "#ab cd e", false },
		{ "##abc", false },
		{ "#abg", false },
		{ "abc#", false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Color::html_is_valid(c.code), c.valid) << c.code;
	}
	EXPECT_FALSE(Color::html_is_valid(String(U"#ab\u00e9")));
}

TEST(ColorHtml, ToHtmlRoundsAndClamps) {
	EXPECT_EQ(ascii_text(Color(1, 0.5f, 0, 1).to_html()), "ff8000ff");
	EXPECT_EQ(ascii_text(Color(1, 0.5f, 0, 1).to_html(false)), "ff8000");
	EXPECT_EQ(ascii_text(Color(2, -1, 0.2f, 0.5f).to_html()), "ff003380");
	EXPECT_EQ(ascii_text(Color(NAN, 0, 0, 1).to_html()), "000000ff");
	const Color parsed = Color::html(Color(0.2f, 0.4f, 0.6f, 0.8f).to_html());
	expect_near(parsed, Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(ColorPacked, FieldOrders) {
	EXPECT_EQ(RED.to_argb32(), 0xFFFF0000u);
	EXPECT_EQ(RED.to_abgr32(), 0xFF0000FFu);
	EXPECT_EQ(RED.to_rgba32(), 0xFF0000FFu);
	EXPECT_EQ(Color::hex(0xFF0000FF), RED);
	EXPECT_EQ(RED.to_rgba64(), 0xFFFF00000000FFFFull);
	EXPECT_EQ(RED.to_argb64(), 0xFFFFFFFF00000000ull);
	EXPECT_EQ(RED.to_abgr64(), 0xFFFF00000000FFFFull);
	EXPECT_EQ(Color::hex64(0xFFFF00000000FFFFull), RED);

	const Color mixed(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f);
	EXPECT_EQ(mixed.to_rgba32(), 0x12345678u);
	EXPECT_EQ(mixed.to_argb32(), 0x78123456u);
	EXPECT_EQ(mixed.to_abgr32(), 0x78563412u);
	EXPECT_EQ(Color::hex(0x12345678), mixed);
	const Color wide = Color::hex64(0x1234567890ABCDEFull);
	EXPECT_EQ(wide.to_rgba64(), 0x1234567890ABCDEFull);
	EXPECT_EQ(wide.to_argb64(), 0xCDEF1234567890ABull);
	EXPECT_EQ(wide.to_abgr64(), 0xCDEF90AB56781234ull);
}

TEST(ColorPacked, OutOfRangeChannelsStayInTheirField) {
	// 2 * 255 would spill into the neighbouring byte; it is clamped to 255 instead.
	EXPECT_EQ(Color(2, 0, 0, 1).to_rgba32(), 0xFF0000FFu);
	EXPECT_EQ(Color(0, -1, 0, 1).to_rgba32(), 0x000000FFu);
	EXPECT_EQ(Color(0, 0, 1e30f, 0).to_rgba64(), 0x00000000FFFF0000ull);
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(Color(nan, nan, nan, nan).to_rgba32(), 0u);
	EXPECT_EQ(Color(INFINITY, -INFINITY, 0, 1).to_argb64(), 0xFFFFFFFF00000000ull);
	// Rounding is half away from zero.
	EXPECT_EQ(Color(0.5f / 255.0f, 0, 0, 0).to_rgba32() >> 24, 1u);
}

TEST(ColorPacked, EightBitMembersAndOtherForms) {
	Color color(0.5f, 2.0f, -0.25f, 1);
	EXPECT_EQ(color.get_r8(), 128);
	EXPECT_EQ(color.get_g8(), 255);
	EXPECT_EQ(color.get_b8(), 0);
	EXPECT_EQ(color.get_a8(), 255);
	color.set_r8(51);
	color.set_g8(0);
	color.set_b8(255);
	color.set_a8(300);
	EXPECT_EQ(color, Color(0.2f, 0, 1, 300.0f / 255.0f));

	EXPECT_EQ(Color::from_rgba8(255, 0, 510), Color(1, 0, 2, 1));
	// Exponent 24 is a scale of one; 25 doubles.
	EXPECT_EQ(Color::from_rgbe9995((24u << 27) | 1u | (2u << 9) | (3u << 18)), Color(1, 2, 3, 1));
	EXPECT_EQ(Color::from_rgbe9995((25u << 27) | 511u), Color(1022, 0, 0, 1));
	EXPECT_EQ(Color::from_rgbe9995(256u), Color(256.0f / 16777216.0f, 0, 0, 1));
}

TEST(ColorNamed, NormalisedNames) {
	ErrorCapture errors;
	EXPECT_EQ(Color::named("dark gray"), Color::from_rgba8(169, 169, 169));
	EXPECT_EQ(Color::named("Rebecca-Purple"), Color::from_rgba8(102, 51, 153));
	for (const char *name : { "Alice Blue", "alice-blue", "aliceblue", "ALICE_BLUE", "a.l'i_c-e blue" }) {
		EXPECT_EQ(Color::named_color_index(name), 0) << name;
	}
	EXPECT_EQ(Color::named("Navy.Blue"), Color::from_rgba8(0, 0, 128));
	EXPECT_EQ(Color::named("transparent"), Color(1, 1, 1, 0));
	EXPECT_EQ(Color::named("gray"), Color::from_rgba8(190, 190, 190));
	EXPECT_EQ(Color::named("web gray"), Color::from_rgba8(128, 128, 128));
	EXPECT_EQ(errors.count(), 0u);

	EXPECT_EQ(Color::named("nope"), BLACK);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Color()");
	EXPECT_EQ(errors.last().message, "Invalid color name: nope.");
	EXPECT_EQ(errors.last().function, "named");

	errors.clear();
	EXPECT_EQ(Color::named("nope", WHITE), WHITE);
	EXPECT_EQ(Color::named("red", WHITE), RED);
	EXPECT_EQ(Color::named_color_index("nope"), -1);
	EXPECT_EQ(Color::named_color_index(""), -1);
	EXPECT_EQ(errors.count(), 0u);
}

TEST(ColorNamed, FromStringNeverReports) {
	ErrorCapture errors;
	EXPECT_EQ(Color::from_string("nope", WHITE), WHITE);
	EXPECT_EQ(Color::from_string("#f00", WHITE), RED);
	EXPECT_EQ(Color::from_string("ff0000", WHITE), RED);
	EXPECT_EQ(Color::from_string("Red", WHITE), RED);
	EXPECT_EQ(Color::from_string("", WHITE), WHITE);
	EXPECT_EQ(Color::from_string("#12345", WHITE), WHITE);
	// Six hex digits win over the name they might also spell.
	EXPECT_EQ(Color::from_string("bad", WHITE), Color::html("bad"));
	EXPECT_EQ(errors.count(), 0u);
}

TEST(ColorNamed, TableAccessors) {
	EXPECT_EQ(Color::get_named_color_count(), 146);
	EXPECT_EQ(ascii_text(Color::get_named_color_name(0)), "ALICE_BLUE");
	EXPECT_EQ(Color::get_named_color(0), Color::from_rgba8(240, 248, 255));
	EXPECT_EQ(ascii_text(Color::get_named_color_name(145)), "YELLOW_GREEN");

	// The table is sorted with underscores ignored, and every name finds its own entry.
	String previous;
	for (int32_t i = 0; i < Color::get_named_color_count(); i++) {
		const String name = Color::get_named_color_name(uint32_t(i));
		SCOPED_TRACE(ascii_text(name));
		EXPECT_EQ(Color::named_color_index(name), i);
		EXPECT_EQ(Color::named(name), Color::get_named_color(uint32_t(i)));
		const String key = name.remove_char('_');
		EXPECT_TRUE(previous < key);
		previous = key;
		const Color color = Color::get_named_color(uint32_t(i));
		EXPECT_EQ(color.a, name == "TRANSPARENT" ? 0.0f : 1.0f);
	}

	ErrorCapture errors;
	EXPECT_EQ(ascii_text(Color::get_named_color_name(146)), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_idx = 146 is out of bounds (get_named_color_count() = 146).");
	EXPECT_EQ(errors.last().function, "get_named_color_name");
	EXPECT_EQ(Color::get_named_color(uint32_t(-1)), BLACK);
	EXPECT_EQ(errors.last().error, "Index p_idx = 4294967295 is out of bounds (get_named_color_count() = 146).");
	EXPECT_EQ(errors.last().function, "get_named_color");
}

TEST(ColorHsv, HueSaturationValue) {
	const struct {
		Color color;
		float h;
		float s;
		float v;
	} cases[] = {
		{ Color(1, 0, 0), 0.0f, 1.0f, 1.0f },
		{ Color(0, 1, 0), 1.0f / 3.0f, 1.0f, 1.0f },
		{ Color(0, 0, 1), 2.0f / 3.0f, 1.0f, 1.0f },
		{ Color(1, 0, 1), 5.0f / 6.0f, 1.0f, 1.0f },
		{ Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f },
		{ Color(0, 0, 0), 0.0f, 0.0f, 0.0f },
		{ Color(0.3f, 0.3f, 0.3f), 0.0f, 0.0f, 0.3f },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(ascii_text(String(c.color)));
		EXPECT_NEAR(c.color.get_h(), c.h, 1e-6f);
		EXPECT_NEAR(c.color.get_s(), c.s, 1e-6f);
		EXPECT_NEAR(c.color.get_v(), c.v, 1e-6f);
		if (c.s > 0) {
			expect_near(Color::from_hsv(c.h, c.s, c.v), c.color, 1e-6f);
		}
	}
	// A full turn is red again: fmod(6, 6) is 0.
	EXPECT_EQ(Color::from_hsv(1.0f, 1, 1, 1), RED);
	EXPECT_EQ(Color::from_hsv(0.5f, 0, 0.25f, 0.5f), Color(0.25f, 0.25f, 0.25f, 0.5f));
	// A negative hue lands in the last sector's formula.
	expect_near(Color::from_hsv(-0.25f, 1, 1), Color(1, 0, 0.5f));
}

TEST(ColorHsv, SettersKeepTheOtherComponents) {
	Color color = Color::from_hsv(0.25f, 0.5f, 0.8f, 0.3f);
	color.set_h(0.75f);
	EXPECT_NEAR(color.get_h(), 0.75f, 1e-6f);
	EXPECT_NEAR(color.get_s(), 0.5f, 1e-6f);
	EXPECT_NEAR(color.get_v(), 0.8f, 1e-6f);
	EXPECT_EQ(color.a, 0.3f);
	color.set_s(1);
	color.set_v(0.4f);
	expect_near(color, Color::from_hsv(0.75f, 1, 0.4f, 0.3f), 1e-6f);
}

TEST(ColorOkhsl, EndsAndRoundTrips) {
	EXPECT_NEAR(WHITE.get_ok_hsl_l(), 1.0f, 1e-5f);
	EXPECT_EQ(BLACK.get_ok_hsl_l(), 0.0f);
	EXPECT_EQ(BLACK.get_ok_hsl_h(), 0.0f);
	EXPECT_EQ(BLACK.get_ok_hsl_s(), 0.0f);
	EXPECT_EQ(Color::from_ok_hsl(0, 0, 1, 1), WHITE);
	EXPECT_EQ(Color::from_ok_hsl(0.3f, 1, 0, 0.5f), Color(0, 0, 0, 0.5f));
	// A grey has no hue; its views stay in range instead of NaN.
	const Color grey(0.5f, 0.5f, 0.5f);
	EXPECT_EQ(grey.get_ok_hsl_h(), 0.0f);
	EXPECT_GE(grey.get_ok_hsl_s(), 0.0f);
	EXPECT_GT(grey.get_ok_hsl_l(), 0.5f);

	// Pure sRGB red sits on the gamut's edge at about 29.2 degrees of Oklab hue.
	EXPECT_NEAR(RED.get_ok_hsl_h(), 0.0812f, 1e-3f);
	EXPECT_NEAR(RED.get_ok_hsl_s(), 1.0f, 2e-3f);
	EXPECT_NEAR(RED.get_ok_hsl_l(), 0.5681f, 1e-3f);

	const float hues[] = { 0.05f, 0.3f, 0.55f, 0.8f };
	for (const float h : hues) {
		SCOPED_TRACE(h);
		const Color color = Color::from_ok_hsl(h, 0.6f, 0.5f, 0.75f);
		EXPECT_EQ(color.a, 0.75f);
		EXPECT_NEAR(color.get_ok_hsl_h(), h, 1e-3f);
		EXPECT_NEAR(color.get_ok_hsl_s(), 0.6f, 1e-3f);
		EXPECT_NEAR(color.get_ok_hsl_l(), 0.5f, 1e-3f);
	}
	// Lightness climbs with the channels.
	EXPECT_LT(Color(0.2f, 0.2f, 0.2f).get_ok_hsl_l(), Color(0.6f, 0.6f, 0.6f).get_ok_hsl_l());

	Color edited = Color::from_ok_hsl(0.3f, 0.6f, 0.5f, 0.75f);
	edited.set_ok_hsl_l(0.7f);
	EXPECT_NEAR(edited.get_ok_hsl_l(), 0.7f, 1e-3f);
	EXPECT_NEAR(edited.get_ok_hsl_h(), 0.3f, 1e-3f);
	EXPECT_EQ(edited.a, 0.75f);
}

TEST(ColorOkhsv, ClampedAndOrdered) {
	const Color color = Color::from_ok_hsv(0.1f, 0.8f, 0.9f, 2.0f);
	for (int32_t i = 0; i < 4; i++) {
		EXPECT_GE(color[i], 0.0f);
		EXPECT_LE(color[i], 1.0f);
	}
	EXPECT_EQ(color.a, 1.0f);
	// Hue 0.1 is a red-orange: red is the strongest channel.
	EXPECT_GT(color.r, color.g);
	EXPECT_GT(color.r, color.b);
	expect_near(Color::from_ok_hsv(0.4f, 0, 1, 1), WHITE, 1e-4f);
	EXPECT_EQ(Color::from_ok_hsv(0.4f, 0.5f, 0, 1), BLACK);
}

TEST(ColorArithmetic, ChannelOperations) {
	const Color color(0.2f, 0.4f, 0.6f, 0.8f);
	expect_near(color.inverted(), Color(0.8f, 0.6f, 0.4f, 0.8f));
	Color inverted = color;
	inverted.invert();
	EXPECT_EQ(inverted, color.inverted());
	expect_near(color.lerp(Color(1, 1, 1, 0), 0.5f), Color(0.6f, 0.7f, 0.8f, 0.4f));
	expect_near(color.lightened(0.5f), Color(0.6f, 0.7f, 0.8f, 0.8f));
	expect_near(color.darkened(0.5f), Color(0.1f, 0.2f, 0.3f, 0.8f));
	EXPECT_EQ(Color(-1, 0.5f, 2, 3).clamp(), Color(0, 0.5f, 1, 1));
	EXPECT_EQ(Color(0.1f, 0.5f, 0.9f, 0.5f).clamp(Color(0.2f, 0.2f, 0.2f, 0.2f), Color(0.8f, 0.8f, 0.8f, 0.8f)),
			Color(0.2f, 0.5f, 0.8f, 0.5f));
	EXPECT_NEAR(WHITE.get_luminance(), 1.0f, 1e-6f);
	EXPECT_NEAR(Color(0, 1, 0).get_luminance(), 0.7152f, 1e-6f);

	// Opaque over anything is itself; transparent over anything changes nothing.
	EXPECT_EQ(color.blend(RED), RED);
	expect_near(color.blend(Color(0, 0, 0, 0)), color);
	EXPECT_EQ(Color(1, 1, 1, 0).blend(Color(1, 1, 1, 0)), Color(0, 0, 0, 0));
	expect_near(Color(0, 0, 1, 1).blend(Color(1, 0, 0, 0.5f)), Color(0.5f, 0, 0.5f, 1));

	EXPECT_EQ(Color(1, 0.5f, 0, 1) / 2.0f, Color(0.5f, 0.25f, 0, 0.5f));
	EXPECT_EQ(Color(1, 1, 1, 1) * Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.25f, 0, 1));
	EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.5f) + Color(0.25f, 0, 0, 0.5f), Color(0.75f, 0.5f, 0.5f, 1));
}

TEST(ColorTransfer, SrgbAndLinear) {
	const Color encoded(0.5f, 0.02f, 1, 0.3f);
	const Color linear = encoded.srgb_to_linear();
	EXPECT_NEAR(linear.r, 0.21404114f, 1e-6f);
	EXPECT_NEAR(linear.g, 0.02f / 12.92f, 1e-8f);
	EXPECT_NEAR(linear.b, 1.0f, 1e-6f);
	EXPECT_EQ(linear.a, 0.3f);
	expect_near(linear.linear_to_srgb(), encoded, 1e-6f);
	EXPECT_NEAR(Color(0.001f, 0, 0).linear_to_srgb().r, 0.01292f, 1e-8f);
}

TEST(ColorCompare, ApproxAndSame) {
	EXPECT_TRUE(RED.is_equal_approx(Color(1.000001f, 0, 0.000001f, 1)));
	EXPECT_FALSE(RED.is_equal_approx(Color(1, 0.001f, 0, 1)));
	const Color with_nan(NAN, 0, 0, 1);
	EXPECT_NE(with_nan, with_nan);
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan.is_same(RED));
}

TEST(ColorText, FourDecimals) {
	EXPECT_EQ(ascii_text(String(Color(1, 0.5f, 0.25f, 1))), "(1.0, 0.5, 0.25, 1.0)");
	EXPECT_EQ(ascii_text(String(Color(0.123456f, 0, -2, 0.1f))), "(0.1235, 0.0, -2.0, 0.1)");
	EXPECT_EQ(ascii_text(String(BLACK)), "(0.0, 0.0, 0.0, 1.0)");
}

// The name map is built on the first lookup; several threads making that first lookup at once
// must all find their names. Needs a fresh process so that the map does not exist yet.
TEST(IsolatedColorNamedFirstLookup, ConcurrentFirstLookups) {
	constexpr int THREADS = 8;
	std::vector<int32_t> found(THREADS, -2);
	std::vector<std::thread> threads;
	for (int i = 0; i < THREADS; i++) {
		threads.emplace_back([&found, i] {
			found[i] = Color::named_color_index(Color::get_named_color_name(uint32_t(i * 17)));
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (int i = 0; i < THREADS; i++) {
		EXPECT_EQ(found[i], i * 17);
	}
}
