#pragma once

#include <cstdint>

class String;

// The engine's colour: four float channels, nominally in [0, 1] but free to leave that range
// (over-bright colours, negative ones in blending). The default is opaque black, which is also what
// every failed conversion gives.
struct [[nodiscard]] Color {
	union {
		struct {
			float r;
			float g;
			float b;
			float a;
		};
		float components[4] = { 0, 0, 0, 1 };
	};

	constexpr Color() {}
	constexpr Color(float p_r, float p_g, float p_b, float p_a = 1.0f) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}

	// p_index is 0 to 3 (r, g, b, a).
	constexpr float &operator[](int32_t p_index) { return components[p_index]; }
	constexpr const float &operator[](int32_t p_index) const { return components[p_index]; }

	// Packed forms, most significant field first. Each channel is rounded half away from zero to
	// its field (c * 255 or c * 65535) and clamped to the field, so out-of-range channels never
	// spill into their neighbours.
	uint32_t to_rgba32() const;
	uint32_t to_argb32() const;
	uint32_t to_abgr32() const;
	uint64_t to_rgba64() const;
	uint64_t to_argb64() const;
	uint64_t to_abgr64() const;
	// The inverses of to_rgba32 and to_rgba64.
	static Color hex(uint32_t p_hex);
	static Color hex64(uint64_t p_hex);
	// Each integer divided by 255, without clamping.
	static Color from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8 = 255);
	// Nine-bit mantissas with a shared five-bit exponent (HDR lightmap texels); alpha 1.
	static Color from_rgbe9995(uint32_t p_rgbe);

	// The 8-bit fields of to_rgba32; the setters divide by 255.
	int32_t get_r8() const;
	int32_t get_g8() const;
	int32_t get_b8() const;
	int32_t get_a8() const;
	void set_r8(int32_t p_r8) { r = float(p_r8) / 255.0f; }
	void set_g8(int32_t p_g8) { g = float(p_g8) / 255.0f; }
	void set_b8(int32_t p_b8) { b = float(p_b8) / 255.0f; }
	void set_a8(int32_t p_a8) { a = float(p_a8) / 255.0f; }

	// Every channel, alpha included.
	Color clamp(const Color &p_min = Color(0, 0, 0, 0), const Color &p_max = Color(1, 1, 1, 1)) const;
	// 1 - c for r, g and b; alpha unchanged.
	void invert();
	Color inverted() const;
	Color lerp(const Color &p_to, float p_weight) const;
	Color lightened(float p_amount) const;
	Color darkened(float p_amount) const;
	// This colour seen through p_over, by the alpha of both.
	Color blend(const Color &p_over) const;
	float get_luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
	// The sRGB transfer function and its inverse on r, g and b; alpha unchanged.
	Color srgb_to_linear() const;
	Color linear_to_srgb() const;

	// HSV views, the hue in [0, 1) for a full turn. Setting one keeps the other two and alpha.
	float get_h() const;
	float get_s() const;
	float get_v() const;
	void set_h(float p_h) { set_hsv(p_h, get_s(), get_v(), a); }
	void set_s(float p_s) { set_hsv(get_h(), p_s, get_v(), a); }
	void set_v(float p_v) { set_hsv(get_h(), get_s(), p_v, a); }
	void set_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);
	static Color from_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	// Okhsl views, perceptually even hue, saturation and lightness, each in [0, 1] (0 where the
	// model has no answer, as for the hue of a grey). Setting one keeps the other two and alpha.
	float get_ok_hsl_h() const;
	float get_ok_hsl_s() const;
	float get_ok_hsl_l() const;
	void set_ok_hsl_h(float p_h) { set_ok_hsl(p_h, get_ok_hsl_s(), get_ok_hsl_l(), a); }
	void set_ok_hsl_s(float p_s) { set_ok_hsl(get_ok_hsl_h(), p_s, get_ok_hsl_l(), a); }
	void set_ok_hsl_l(float p_l) { set_ok_hsl(get_ok_hsl_h(), get_ok_hsl_s(), p_l, a); }
	// All four channels of the result are clamped to [0, 1].
	void set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	static Color from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	void set_ok_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);
	static Color from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	// Six or eight lower-case hex digits (r, g, b, then a), without "#".
	String to_html(bool p_with_alpha = true) const;
	// Parses "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (the "#" optional). An empty code gives
	// the default colour quietly; any other bad code reports and gives it.
	static Color html(const String &p_code);
	static bool html_is_valid(const String &p_code);

	// Names match with spaces, "-", "_", "'" and "." ignored and in any case: "Alice Blue",
	// "alice-blue" and "ALICE_BLUE" are one colour.
	// Reports an unknown name and gives the default colour.
	static Color named(const String &p_name);
	// p_default, quietly, for an unknown name.
	static Color named(const String &p_name, const Color &p_default);
	// An HTML code when the text is one, else a named colour, else p_default; never reports.
	static Color from_string(const String &p_text, const Color &p_default);
	// The table index of a name, -1 when it is not there.
	static int32_t named_color_index(const String &p_name);
	static int32_t get_named_color_count();
	// The table name ("ALICE_BLUE"); an index past the table reports and gives "".
	static String get_named_color_name(uint32_t p_idx);
	// An index past the table reports and gives the default colour.
	static Color get_named_color(uint32_t p_idx);

	bool is_equal_approx(const Color &p_color) const;
	// Equal channels, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Color &p_color) const;

	constexpr Color operator+(const Color &p_color) const { return Color(r + p_color.r, g + p_color.g, b + p_color.b, a + p_color.a); }
	constexpr Color operator-(const Color &p_color) const { return Color(r - p_color.r, g - p_color.g, b - p_color.b, a - p_color.a); }
	constexpr Color operator*(const Color &p_color) const { return Color(r * p_color.r, g * p_color.g, b * p_color.b, a * p_color.a); }
	constexpr Color operator/(const Color &p_color) const { return Color(r / p_color.r, g / p_color.g, b / p_color.b, a / p_color.a); }
	constexpr Color operator*(float p_scalar) const { return Color(r * p_scalar, g * p_scalar, b * p_scalar, a * p_scalar); }
	constexpr Color operator/(float p_scalar) const { return Color(r / p_scalar, g / p_scalar, b / p_scalar, a / p_scalar); }
	constexpr Color &operator+=(const Color &p_color) { return *this = *this + p_color; }
	constexpr Color &operator-=(const Color &p_color) { return *this = *this - p_color; }
	constexpr Color &operator*=(const Color &p_color) { return *this = *this * p_color; }
	constexpr Color &operator/=(const Color &p_color) { return *this = *this / p_color; }
	constexpr Color &operator*=(float p_scalar) { return *this = *this * p_scalar; }
	constexpr Color &operator/=(float p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Color &p_color) const {
		return r == p_color.r && g == p_color.g && b == p_color.b && a == p_color.a;
	}
	constexpr bool operator!=(const Color &p_color) const { return !(*this == p_color); }

	// "(r, g, b, a)", each channel with at most four decimals.
	operator String() const;
};

constexpr Color operator*(float p_scalar, const Color &p_color) {
	return p_color * p_scalar;
}

static_assert(sizeof(Color) == 16);
