#include "core/math/math_defs.h"
#include "core/math/quaternion.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_quaternion(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Quaternion, F>::binding(Variant::QUATERNION, p_name, true),
			builtin_argument_names(), p_defaults);
}

// The order arrives as the low 32 bits of the script's integer; an order outside the enum is the
// conversion's own report.
Vector3 get_euler(const Quaternion &p_quaternion, int32_t p_order) {
	return p_quaternion.get_euler(EulerOrder(p_order));
}

} // namespace

void register_builtin_methods_quaternion() {
	bind_quaternion<&Quaternion::length>("length");
	bind_quaternion<&Quaternion::length_squared>("length_squared");
	bind_quaternion<&Quaternion::normalized>("normalized");
	bind_quaternion<&Quaternion::is_normalized>("is_normalized");
	bind_quaternion<&Quaternion::is_equal_approx>("is_equal_approx");
	bind_quaternion<&Quaternion::is_finite>("is_finite");
	bind_quaternion<&Quaternion::inverse>("inverse");
	bind_quaternion<&Quaternion::log>("log");
	bind_quaternion<&Quaternion::exp>("exp");
	bind_quaternion<&Quaternion::angle_to>("angle_to");
	bind_quaternion<&Quaternion::dot>("dot");
	bind_quaternion<&Quaternion::slerp>("slerp");
	bind_quaternion<&Quaternion::slerpni>("slerpni");
	bind_quaternion<&Quaternion::spherical_cubic_interpolate>("spherical_cubic_interpolate");
	bind_quaternion<&Quaternion::spherical_cubic_interpolate_in_time>("spherical_cubic_interpolate_in_time");
	bind_quaternion<get_euler>("get_euler", defaults_int32(EULER_ORDER_YXZ));
	register_builtin_method(BuiltinStaticMethodEntries<Quaternion, &Quaternion::from_euler>::binding(
									Variant::QUATERNION, "from_euler", false),
			builtin_argument_names(), Vector<Variant>());
	bind_quaternion<&Quaternion::get_axis>("get_axis");
	bind_quaternion<&Quaternion::get_angle>("get_angle");
}
