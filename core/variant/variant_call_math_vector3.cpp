#include "core/math/basis.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_vector3(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Vector3, F>::binding(Variant::VECTOR3, p_name, true),
			builtin_argument_names(), p_defaults);
}

} // namespace

void register_builtin_methods_vector3() {
	bind_vector3<&Vector3::min_axis_index>("min_axis_index");
	bind_vector3<&Vector3::max_axis_index>("max_axis_index");
	bind_vector3<&Vector3::angle_to>("angle_to");
	bind_vector3<&Vector3::signed_angle_to>("signed_angle_to");
	bind_vector3<&Vector3::direction_to>("direction_to");
	bind_vector3<&Vector3::distance_to>("distance_to");
	bind_vector3<&Vector3::distance_squared_to>("distance_squared_to");
	bind_vector3<&Vector3::length>("length");
	bind_vector3<&Vector3::length_squared>("length_squared");
	bind_vector3<&Vector3::limit_length>("limit_length", defaults_float(1.0));
	bind_vector3<&Vector3::normalized>("normalized");
	bind_vector3<&Vector3::is_normalized>("is_normalized");
	bind_vector3<&Vector3::is_equal_approx>("is_equal_approx");
	bind_vector3<&Vector3::is_zero_approx>("is_zero_approx");
	bind_vector3<&Vector3::is_finite>("is_finite");
	bind_vector3<&Vector3::inverse>("inverse");
	bind_vector3<&Vector3::clamp>("clamp");
	bind_vector3<&Vector3::clampf>("clampf");
	bind_vector3<&Vector3::snapped>("snapped");
	bind_vector3<&Vector3::snappedf>("snappedf");
	bind_vector3<&Vector3::rotated>("rotated");
	bind_vector3<&Vector3::lerp>("lerp");
	bind_vector3<&Vector3::slerp>("slerp");
	bind_vector3<&Vector3::cubic_interpolate>("cubic_interpolate");
	bind_vector3<&Vector3::cubic_interpolate_in_time>("cubic_interpolate_in_time");
	bind_vector3<&Vector3::bezier_interpolate>("bezier_interpolate");
	bind_vector3<&Vector3::bezier_derivative>("bezier_derivative");
	bind_vector3<&Vector3::move_toward>("move_toward");
	bind_vector3<&Vector3::dot>("dot");
	bind_vector3<&Vector3::cross>("cross");
	bind_vector3<&Vector3::outer>("outer");
	bind_vector3<&Vector3::abs>("abs");
	bind_vector3<&Vector3::floor>("floor");
	bind_vector3<&Vector3::ceil>("ceil");
	bind_vector3<&Vector3::round>("round");
	bind_vector3<&Vector3::posmod>("posmod");
	bind_vector3<&Vector3::posmodv>("posmodv");
	bind_vector3<&Vector3::project>("project");
	bind_vector3<&Vector3::slide>("slide");
	bind_vector3<&Vector3::bounce>("bounce");
	bind_vector3<&Vector3::reflect>("reflect");
	bind_vector3<&Vector3::sign>("sign");
	bind_vector3<&Vector3::octahedron_encode>("octahedron_encode");
	bind_vector3<&Vector3::min>("min");
	bind_vector3<&Vector3::minf>("minf");
	bind_vector3<&Vector3::max>("max");
	bind_vector3<&Vector3::maxf>("maxf");
	register_builtin_method(BuiltinStaticMethodEntries<Vector3, &Vector3::octahedron_decode>::binding(Variant::VECTOR3,
									"octahedron_decode", false),
			builtin_argument_names(), Vector<Variant>());
}
