#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_rect2(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Rect2, F>::binding(Variant::RECT2, p_name, true),
			builtin_argument_names(), p_defaults);
}

template <auto F>
void bind_rect2i(const char *p_name) {
	register_builtin_method(BuiltinMethodEntries<Rect2i, F>::binding(Variant::RECT2I, p_name, true),
			builtin_argument_names(), Vector<Variant>());
}

// The exact product: two 32-bit sizes always fit in 64 bits.
int64_t rect2i_get_area(const Rect2i &p_rect) {
	return int64_t(p_rect.size.x) * int64_t(p_rect.size.y);
}

} // namespace

void register_builtin_methods_rect2() {
	bind_rect2<&Rect2::get_center>("get_center");
	bind_rect2<&Rect2::get_area>("get_area");
	bind_rect2<&Rect2::has_area>("has_area");
	bind_rect2<&Rect2::has_point>("has_point");
	bind_rect2<&Rect2::is_equal_approx>("is_equal_approx");
	bind_rect2<&Rect2::is_finite>("is_finite");
	bind_rect2<&Rect2::intersects>("intersects", defaults_bool(false));
	bind_rect2<&Rect2::encloses>("encloses");
	bind_rect2<&Rect2::intersection>("intersection");
	bind_rect2<&Rect2::merge>("merge");
	bind_rect2<&Rect2::expand>("expand");
	bind_rect2<&Rect2::get_support>("get_support");
	bind_rect2<&Rect2::grow>("grow");
	bind_rect2<&Rect2::grow_side>("grow_side");
	bind_rect2<&Rect2::grow_individual>("grow_individual");
	bind_rect2<&Rect2::abs>("abs");
}

void register_builtin_methods_rect2i() {
	bind_rect2i<&Rect2i::get_center>("get_center");
	bind_rect2i<rect2i_get_area>("get_area");
	bind_rect2i<&Rect2i::has_area>("has_area");
	bind_rect2i<&Rect2i::has_point>("has_point");
	bind_rect2i<&Rect2i::intersects>("intersects");
	bind_rect2i<&Rect2i::encloses>("encloses");
	bind_rect2i<&Rect2i::intersection>("intersection");
	bind_rect2i<&Rect2i::merge>("merge");
	bind_rect2i<&Rect2i::expand>("expand");
	bind_rect2i<&Rect2i::grow>("grow");
	bind_rect2i<&Rect2i::grow_side>("grow_side");
	bind_rect2i<&Rect2i::grow_individual>("grow_individual");
	bind_rect2i<&Rect2i::abs>("abs");
}
