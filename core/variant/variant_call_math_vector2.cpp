#include "core/math/vector2.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_vector2(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Vector2, F>::binding(Variant::VECTOR2, p_name, true),
			builtin_argument_names(), p_defaults);
}

} // namespace

void register_builtin_methods_vector2() {
	bind_vector2<&Vector2::angle>("angle");
	bind_vector2<&Vector2::angle_to>("angle_to");
	bind_vector2<&Vector2::angle_to_point>("angle_to_point");
	bind_vector2<&Vector2::direction_to>("direction_to");
	bind_vector2<&Vector2::distance_to>("distance_to");
	bind_vector2<&Vector2::distance_squared_to>("distance_squared_to");
	bind_vector2<&Vector2::length>("length");
	bind_vector2<&Vector2::length_squared>("length_squared");
	bind_vector2<&Vector2::limit_length>("limit_length", defaults_float(1.0));
	bind_vector2<&Vector2::normalized>("normalized");
	bind_vector2<&Vector2::is_normalized>("is_normalized");
	bind_vector2<&Vector2::is_equal_approx>("is_equal_approx");
	bind_vector2<&Vector2::is_zero_approx>("is_zero_approx");
	bind_vector2<&Vector2::is_finite>("is_finite");
	bind_vector2<&Vector2::posmod>("posmod");
	bind_vector2<&Vector2::posmodv>("posmodv");
	bind_vector2<&Vector2::project>("project");
	bind_vector2<&Vector2::lerp>("lerp");
	bind_vector2<&Vector2::slerp>("slerp");
	bind_vector2<&Vector2::cubic_interpolate>("cubic_interpolate");
	bind_vector2<&Vector2::cubic_interpolate_in_time>("cubic_interpolate_in_time");
	bind_vector2<&Vector2::bezier_interpolate>("bezier_interpolate");
	bind_vector2<&Vector2::bezier_derivative>("bezier_derivative");
	bind_vector2<&Vector2::max_axis_index>("max_axis_index");
	bind_vector2<&Vector2::min_axis_index>("min_axis_index");
	bind_vector2<&Vector2::move_toward>("move_toward");
	bind_vector2<&Vector2::rotated>("rotated");
	bind_vector2<&Vector2::orthogonal>("orthogonal");
	bind_vector2<&Vector2::floor>("floor");
	bind_vector2<&Vector2::ceil>("ceil");
	bind_vector2<&Vector2::round>("round");
	bind_vector2<&Vector2::aspect>("aspect");
	bind_vector2<&Vector2::dot>("dot");
	bind_vector2<&Vector2::slide>("slide");
	bind_vector2<&Vector2::bounce>("bounce");
	bind_vector2<&Vector2::reflect>("reflect");
	bind_vector2<&Vector2::cross>("cross");
	bind_vector2<&Vector2::abs>("abs");
	bind_vector2<&Vector2::sign>("sign");
	bind_vector2<&Vector2::clamp>("clamp");
	bind_vector2<&Vector2::clampf>("clampf");
	bind_vector2<&Vector2::snapped>("snapped");
	bind_vector2<&Vector2::snappedf>("snappedf");
	bind_vector2<&Vector2::min>("min");
	bind_vector2<&Vector2::minf>("minf");
	bind_vector2<&Vector2::max>("max");
	bind_vector2<&Vector2::maxf>("maxf");
	register_builtin_method(BuiltinStaticMethodEntries<Vector2, &Vector2::from_angle>::binding(Variant::VECTOR2,
									"from_angle", false),
			builtin_argument_names(), Vector<Variant>());
}
