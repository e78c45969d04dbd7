#include "core/math/basis.h"
#include "core/math/math_defs.h"
#include "core/math/quaternion.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

#include <cstdint>

namespace {

template <auto F>
void bind_basis(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<Basis, F>(Variant::BASIS, p_name, BuiltinMethodKind::CONST, p_defaults);
}

template <auto F>
void bind_basis_static(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_static_builtin_method<Basis, F>(Variant::BASIS, p_name, p_defaults);
}

// The rotation about an axis; Basis has other rotated() forms (Euler angles, quaternion).
Basis basis_rotated(const Basis &p_basis, const Vector3 &p_axis, real_t p_angle) {
	return p_basis.rotated(p_axis, p_angle);
}

// An order arrives as the low 32 bits of the script's integer; the operations report any order
// outside the six and give their neutral result.
Vector3 basis_get_euler(const Basis &p_basis, int32_t p_order) {
	return p_basis.get_euler(EulerOrder(p_order));
}

Basis basis_from_euler(const Vector3 &p_euler, int32_t p_order) {
	return Basis::from_euler(p_euler, EulerOrder(p_order));
}

} // namespace

void register_builtin_methods_basis() {
	bind_basis<&Basis::inverse>("inverse");
	bind_basis<&Basis::transposed>("transposed");
	bind_basis<&Basis::orthonormalized>("orthonormalized");
	bind_basis<&Basis::determinant>("determinant");
	bind_basis<basis_rotated>("rotated");
	bind_basis<&Basis::scaled>("scaled");
	bind_basis<&Basis::scaled_local>("scaled_local");
	bind_basis<&Basis::get_scale>("get_scale");
	bind_basis<basis_get_euler>("get_euler", defaults_int(EULER_ORDER_YXZ));
	bind_basis<&Basis::tdotx>("tdotx");
	bind_basis<&Basis::tdoty>("tdoty");
	bind_basis<&Basis::tdotz>("tdotz");
	bind_basis<&Basis::slerp>("slerp");
	bind_basis<&Basis::is_conformal>("is_conformal");
	bind_basis<&Basis::is_equal_approx>("is_equal_approx");
	bind_basis<&Basis::is_finite>("is_finite");
	bind_basis<&Basis::is_orthonormal>("is_orthonormal");
	bind_basis<&Basis::get_rotation_quaternion>("get_rotation_quaternion");
	bind_basis_static<&Basis::looking_at>("looking_at", defaults_vector3_bool(Vector3(0, 1, 0), false));
	bind_basis_static<&Basis::from_scale>("from_scale");
	bind_basis_static<basis_from_euler>("from_euler", defaults_int(EULER_ORDER_YXZ));
}
