#include "core/math/color.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_color(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Color, F>::binding(Variant::COLOR, p_name, true),
			builtin_argument_names(), p_defaults);
}

template <auto F>
void bind_color_static(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinStaticMethodEntries<Color, F>::binding(Variant::COLOR, p_name, false),
			builtin_argument_names(), p_defaults);
}

} // namespace

void register_builtin_methods_color() {
	bind_color<&Color::to_argb32>("to_argb32");
	bind_color<&Color::to_abgr32>("to_abgr32");
	bind_color<&Color::to_rgba32>("to_rgba32");
	bind_color<&Color::to_argb64>("to_argb64");
	bind_color<&Color::to_abgr64>("to_abgr64");
	bind_color<&Color::to_rgba64>("to_rgba64");
	bind_color<&Color::to_html>("to_html", defaults_bool(true));
	bind_color<&Color::clamp>("clamp", defaults_colors(Color(0, 0, 0, 0), Color(1, 1, 1, 1)));
	bind_color<&Color::inverted>("inverted");
	bind_color<&Color::lerp>("lerp");
	bind_color<&Color::lightened>("lightened");
	bind_color<&Color::darkened>("darkened");
	bind_color<&Color::blend>("blend");
	bind_color<&Color::get_luminance>("get_luminance");
	bind_color<&Color::srgb_to_linear>("srgb_to_linear");
	bind_color<&Color::linear_to_srgb>("linear_to_srgb");
	bind_color<&Color::is_equal_approx>("is_equal_approx");

	bind_color_static<&Color::hex>("hex");
	bind_color_static<&Color::hex64>("hex64");
	bind_color_static<&Color::html>("html");
	bind_color_static<&Color::html_is_valid>("html_is_valid");
	bind_color_static<&Color::from_string>("from_string");
	bind_color_static<&Color::from_hsv>("from_hsv", defaults_float(1.0));
	bind_color_static<&Color::from_ok_hsl>("from_ok_hsl", defaults_float(1.0));
	bind_color_static<&Color::from_rgbe9995>("from_rgbe9995");
	bind_color_static<&Color::from_rgba8>("from_rgba8", defaults_int(255));
}
