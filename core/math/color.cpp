#include "core/math/color.h"

#include "core/math/color_oklab.h"
#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

#include <cmath>

namespace {

// A channel rounded half away from zero to a field of p_max (255 or 65535) and clamped to it. NaN
// gives 0.
uint32_t channel_field(float p_channel, float p_max) {
	const float rounded = Math::round(p_channel * p_max);
	return Math::float_to_int<uint32_t>(Math::clamp(rounded, 0.0f, p_max));
}

uint32_t channel8(float p_channel) {
	return channel_field(p_channel, 255.0f);
}

uint64_t channel16(float p_channel) {
	return channel_field(p_channel, 65535.0f);
}

struct NamedColor {
	const char *name;
	uint8_t r;
	uint8_t g;
	uint8_t b;
	uint8_t a;
};

constexpr NamedColor NAMED_COLORS[] = {
#include "core/math/color_names.inc"
};

constexpr int32_t NAMED_COLOR_COUNT = int32_t(sizeof(NAMED_COLORS) / sizeof(NAMED_COLORS[0]));
static_assert(NAMED_COLOR_COUNT == 146);

Color named_color_value(int32_t p_index) {
	const NamedColor &entry = NAMED_COLORS[p_index];
	return Color(float(entry.r) / 255.0f, float(entry.g) / 255.0f, float(entry.b) / 255.0f, float(entry.a) / 255.0f);
}

// The lookup form of a colour name: without separators and in upper case.
String normalized_color_name(const String &p_name) {
	return p_name.remove_chars(" -_'.").to_upper();
}

// Table names without "_" to table indices. Built once, on the first lookup; the language makes
// concurrent first lookups wait for that one build.
const HashMap<String, int32_t> &named_color_map() {
	static const HashMap<String, int32_t> map = [] {
		HashMap<String, int32_t> built;
		for (int32_t i = 0; i < NAMED_COLOR_COUNT; i++) {
			built.insert(String(NAMED_COLORS[i].name).remove_char('_'), i);
		}
		return built;
	}();
	return map;
}

// The value of a hex digit, -1 for any other character.
int32_t hex_digit_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int32_t(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int32_t(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int32_t(p_char - 'A') + 10;
	}
	return -1;
}

// Two hex digits as one byte, -1 when either is not a digit.
int32_t hex_pair_value(char32_t p_high, char32_t p_low) {
	const int32_t high = hex_digit_value(p_high);
	const int32_t low = hex_digit_value(p_low);
	if (high < 0 || low < 0) {
		return -1;
	}
	return high * 16 + low;
}

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void append_hex_byte(String &r_text, uint32_t p_byte) {
	r_text += char32_t(HEX_DIGITS[(p_byte >> 4) & 0xF]);
	r_text += char32_t(HEX_DIGITS[p_byte & 0xF]);
}

} // namespace

uint32_t Color::to_rgba32() const {
	return (channel8(r) << 24) | (channel8(g) << 16) | (channel8(b) << 8) | channel8(a);
}

uint32_t Color::to_argb32() const {
	return (channel8(a) << 24) | (channel8(r) << 16) | (channel8(g) << 8) | channel8(b);
}

uint32_t Color::to_abgr32() const {
	return (channel8(a) << 24) | (channel8(b) << 16) | (channel8(g) << 8) | channel8(r);
}

uint64_t Color::to_rgba64() const {
	return (channel16(r) << 48) | (channel16(g) << 32) | (channel16(b) << 16) | channel16(a);
}

uint64_t Color::to_argb64() const {
	return (channel16(a) << 48) | (channel16(r) << 32) | (channel16(g) << 16) | channel16(b);
}

uint64_t Color::to_abgr64() const {
	return (channel16(a) << 48) | (channel16(b) << 32) | (channel16(g) << 16) | channel16(r);
}

Color Color::hex(uint32_t p_hex) {
	const float alpha = float(p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float blue = float(p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float green = float(p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float red = float(p_hex & 0xFF) / 255.0f;
	return Color(red, green, blue, alpha);
}

Color Color::hex64(uint64_t p_hex) {
	const float alpha = float(p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float blue = float(p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float green = float(p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float red = float(p_hex & 0xFFFF) / 65535.0f;
	return Color(red, green, blue, alpha);
}

Color Color::from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8) {
	return Color(float(p_r8) / 255.0f, float(p_g8) / 255.0f, float(p_b8) / 255.0f, float(p_a8) / 255.0f);
}

Color Color::from_rgbe9995(uint32_t p_rgbe) {
	const int32_t exponent = int32_t(p_rgbe >> 27);
	// 2^(e - 24): the exponent's bias of 15 and the mantissas' 9 bits.
	const float scale = std::ldexp(1.0f, exponent - 24);
	const float red = float(p_rgbe & 0x1FF) * scale;
	const float green = float((p_rgbe >> 9) & 0x1FF) * scale;
	const float blue = float((p_rgbe >> 18) & 0x1FF) * scale;
	return Color(red, green, blue, 1.0f);
}

int32_t Color::get_r8() const {
	return int32_t(channel8(r));
}

int32_t Color::get_g8() const {
	return int32_t(channel8(g));
}

int32_t Color::get_b8() const {
	return int32_t(channel8(b));
}

int32_t Color::get_a8() const {
	return int32_t(channel8(a));
}

Color Color::clamp(const Color &p_min, const Color &p_max) const {
	return Color(Math::clamp(r, p_min.r, p_max.r), Math::clamp(g, p_min.g, p_max.g), Math::clamp(b, p_min.b, p_max.b),
			Math::clamp(a, p_min.a, p_max.a));
}

void Color::invert() {
	r = 1.0f - r;
	g = 1.0f - g;
	b = 1.0f - b;
}

Color Color::inverted() const {
	Color color = *this;
	color.invert();
	return color;
}

Color Color::lerp(const Color &p_to, float p_weight) const {
	return Color(Math::lerp(r, p_to.r, p_weight), Math::lerp(g, p_to.g, p_weight), Math::lerp(b, p_to.b, p_weight),
			Math::lerp(a, p_to.a, p_weight));
}

Color Color::lightened(float p_amount) const {
	return Color(r + (1.0f - r) * p_amount, g + (1.0f - g) * p_amount, b + (1.0f - b) * p_amount, a);
}

Color Color::darkened(float p_amount) const {
	return Color(r * (1.0f - p_amount), g * (1.0f - p_amount), b * (1.0f - p_amount), a);
}

Color Color::blend(const Color &p_over) const {
	const float under_weight = a * (1.0f - p_over.a);
	const float alpha = under_weight + p_over.a;
	if (alpha == 0) {
		return Color(0, 0, 0, 0);
	}
	return Color((r * under_weight + p_over.r * p_over.a) / alpha, (g * under_weight + p_over.g * p_over.a) / alpha,
			(b * under_weight + p_over.b * p_over.a) / alpha, alpha);
}

namespace {
float srgb_channel_to_linear(float p_channel) {
	if (p_channel < 0.04045f) {
		return p_channel * 0.07739938f; // 1 / 12.92.
	}
	return Math::pow(float((double(p_channel) + 0.055) * (1.0 / 1.055)), 2.4f);
}

float linear_channel_to_srgb(float p_channel) {
	if (p_channel < 0.0031308f) {
		return 12.92f * p_channel;
	}
	return float(1.055 * double(Math::pow(p_channel, 0.41666666f)) - 0.055);
}
} // namespace

Color Color::srgb_to_linear() const {
	return Color(srgb_channel_to_linear(r), srgb_channel_to_linear(g), srgb_channel_to_linear(b), a);
}

Color Color::linear_to_srgb() const {
	return Color(linear_channel_to_srgb(r), linear_channel_to_srgb(g), linear_channel_to_srgb(b), a);
}

float Color::get_h() const {
	float min = r < g ? r : g;
	min = min < b ? min : b;
	float max = r > g ? r : g;
	max = max > b ? max : b;
	const float delta = max - min;
	if (delta == 0) {
		return 0;
	}

	float hue;
	if (r == max) {
		hue = (g - b) / delta; // Between yellow and magenta.
	} else if (g == max) {
		hue = 2 + (b - r) / delta; // Between cyan and yellow.
	} else {
		hue = 4 + (r - g) / delta; // Between magenta and cyan.
	}
	hue /= 6.0f;
	if (hue < 0) {
		hue += 1.0f;
	}
	return hue;
}

float Color::get_s() const {
	float min = r < g ? r : g;
	min = min < b ? min : b;
	float max = r > g ? r : g;
	max = max > b ? max : b;
	const float delta = max - min;
	return max == 0 ? 0 : delta / max;
}

float Color::get_v() const {
	float max = r > g ? r : g;
	return max > b ? max : b;
}

void Color::set_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	a = p_alpha;
	if (p_s == 0) {
		r = g = b = p_v; // Grey.
		return;
	}

	const float h6 = Math::fmod(p_h * 6.0f, 6.0f);
	const float sector = Math::floor(h6);
	const float f = h6 - sector;
	const float p = p_v * (1.0f - p_s);
	const float q = p_v * (1.0f - p_s * f);
	const float t = p_v * (1.0f - p_s * (1.0f - f));

	switch (Math::float_to_int<int32_t>(sector)) {
		case 0: // Red to yellow.
			r = p_v;
			g = t;
			b = p;
			break;
		case 1: // Yellow to green.
			r = q;
			g = p_v;
			b = p;
			break;
		case 2: // Green to cyan.
			r = p;
			g = p_v;
			b = t;
			break;
		case 3: // Cyan to blue.
			r = p;
			g = q;
			b = p_v;
			break;
		case 4: // Blue to magenta.
			r = t;
			g = p;
			b = p_v;
			break;
		default: // Magenta to red, and what a negative hue gives.
			r = p_v;
			g = p;
			b = q;
			break;
	}
}

Color Color::from_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	Color color;
	color.set_hsv(p_h, p_s, p_v, p_alpha);
	return color;
}

namespace {
// A view component where the model has no answer (NaN) is 0; all are kept in [0, 1].
float ok_view_component(float p_value) {
	if (Math::is_nan(p_value)) {
		return 0.0f;
	}
	return Math::clamp(p_value, 0.0f, 1.0f);
}

Oklab::Hsx okhsl_of(const Color &p_color) {
	return Oklab::srgb_to_okhsl({ p_color.r, p_color.g, p_color.b });
}

Color clamped_color(const Oklab::Rgb &p_rgb, float p_alpha) {
	return Color(p_rgb.r, p_rgb.g, p_rgb.b, p_alpha).clamp();
}
} // namespace

float Color::get_ok_hsl_h() const {
	return ok_view_component(okhsl_of(*this).h);
}

float Color::get_ok_hsl_s() const {
	return ok_view_component(okhsl_of(*this).s);
}

float Color::get_ok_hsl_l() const {
	return ok_view_component(okhsl_of(*this).x);
}

void Color::set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	*this = clamped_color(Oklab::okhsl_to_srgb({ p_h, p_s, p_l }), p_alpha);
}

Color Color::from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	Color color;
	color.set_ok_hsl(p_h, p_s, p_l, p_alpha);
	return color;
}

void Color::set_ok_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	*this = clamped_color(Oklab::okhsv_to_srgb({ p_h, p_s, p_v }), p_alpha);
}

Color Color::from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	Color color;
	color.set_ok_hsv(p_h, p_s, p_v, p_alpha);
	return color;
}

String Color::to_html(bool p_with_alpha) const {
	String text;
	append_hex_byte(text, channel8(r));
	append_hex_byte(text, channel8(g));
	append_hex_byte(text, channel8(b));
	if (p_with_alpha) {
		append_hex_byte(text, channel8(a));
	}
	return text;
}

Color Color::html(const String &p_code) {
	const int64_t full_length = p_code.length();
	if (full_length == 0) {
		return Color();
	}
	const char32_t *digits = p_code.get_data();
	int64_t length = full_length;
	if (digits[0] == '#') {
		digits++;
		length--;
	}

	const bool one_digit_channels = length == 3 || length == 4;
	const bool alpha = length == 4 || length == 8;
	if (!one_digit_channels && length != 6 && length != 8) {
		FAIL_FUNC_V_MSG(Color(), "Invalid color code: " + p_code + ".");
	}

	float r;
	float g;
	float b;
	float a = 1.0f;
	if (one_digit_channels) {
		r = float(hex_digit_value(digits[0])) / 15.0f;
		g = float(hex_digit_value(digits[1])) / 15.0f;
		b = float(hex_digit_value(digits[2])) / 15.0f;
		if (alpha) {
			a = float(hex_digit_value(digits[3])) / 15.0f;
		}
	} else {
		r = float(hex_pair_value(digits[0], digits[1])) / 255.0f;
		g = float(hex_pair_value(digits[2], digits[3])) / 255.0f;
		b = float(hex_pair_value(digits[4], digits[5])) / 255.0f;
		if (alpha) {
			a = float(hex_pair_value(digits[6], digits[7])) / 255.0f;
		}
	}
	FAIL_COND_V_MSG(r < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	FAIL_COND_V_MSG(g < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	FAIL_COND_V_MSG(b < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	FAIL_COND_V_MSG(a < 0.0f, Color(), "Invalid color code: " + p_code + ".");
	return Color(r, g, b, a);
}

bool Color::html_is_valid(const String &p_code) {
	const char32_t *digits = p_code.get_data();
	int64_t length = p_code.length();
	if (length > 0 && digits[0] == '#') {
		digits++;
		length--;
	}
	if (length != 3 && length != 4 && length != 6 && length != 8) {
		return false;
	}
	for (int64_t i = 0; i < length; i++) {
		if (hex_digit_value(digits[i]) < 0) {
			return false;
		}
	}
	return true;
}

int32_t Color::named_color_index(const String &p_name) {
	const int32_t *index = named_color_map().getptr(normalized_color_name(p_name));
	return index ? *index : -1;
}

Color Color::named(const String &p_name) {
	const int32_t index = named_color_index(p_name);
	if (index < 0) {
		FAIL_FUNC_V_MSG(Color(), "Invalid color name: " + p_name + ".");
	}
	return named_color_value(index);
}

Color Color::named(const String &p_name, const Color &p_default) {
	const int32_t index = named_color_index(p_name);
	return index < 0 ? p_default : named_color_value(index);
}

Color Color::from_string(const String &p_text, const Color &p_default) {
	if (html_is_valid(p_text)) {
		return html(p_text);
	}
	return named(p_text, p_default);
}

int32_t Color::get_named_color_count() {
	return NAMED_COLOR_COUNT;
}

namespace {
// Reports an index past the named-colour table as coming from p_function; true when the index is
// inside the table.
bool check_named_color_index(const char *p_function, uint32_t p_idx) {
	if (p_idx < uint32_t(NAMED_COLOR_COUNT)) {
		return true;
	}
	report_index_error(p_function, __FILE__, __LINE__, p_idx, NAMED_COLOR_COUNT, "p_idx", "get_named_color_count()");
	return false;
}
} // namespace

String Color::get_named_color_name(uint32_t p_idx) {
	if (!check_named_color_index(__FUNCTION__, p_idx)) {
		return String();
	}
	return NAMED_COLORS[p_idx].name;
}

Color Color::get_named_color(uint32_t p_idx) {
	if (!check_named_color_index(__FUNCTION__, p_idx)) {
		return Color();
	}
	return named_color_value(int32_t(p_idx));
}

bool Color::is_equal_approx(const Color &p_color) const {
	return Math::is_equal_approx(r, p_color.r) && Math::is_equal_approx(g, p_color.g) &&
			Math::is_equal_approx(b, p_color.b) && Math::is_equal_approx(a, p_color.a);
}

bool Color::is_same(const Color &p_color) const {
	return Math::is_identical(r, p_color.r) && Math::is_identical(g, p_color.g) && Math::is_identical(b, p_color.b) &&
			Math::is_identical(a, p_color.a);
}

Color::operator String() const {
	return "(" + String::num(r, 4) + ", " + String::num(g, 4) + ", " + String::num(b, 4) + ", " + String::num(a, 4) +
			")";
}
