#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

template <auto F>
void bind_transform2d(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<Transform2D, F>(Variant::TRANSFORM2D, p_name, BuiltinMethodKind::CONST,
			p_defaults);
}

Vector2 transform2d_get_origin(const Transform2D &p_transform) {
	return p_transform.columns[2];
}

Vector2 transform2d_basis_xform(const Transform2D &p_transform, const Vector2 &p_vector) {
	return p_transform.basis_xform(p_vector);
}

Vector2 transform2d_basis_xform_inv(const Transform2D &p_transform, const Vector2 &p_vector) {
	return p_transform.basis_xform_inv(p_vector);
}

} // namespace

void register_builtin_methods_transform2d() {
	bind_transform2d<&Transform2D::inverse>("inverse");
	bind_transform2d<&Transform2D::affine_inverse>("affine_inverse");
	bind_transform2d<&Transform2D::get_rotation>("get_rotation");
	bind_transform2d<transform2d_get_origin>("get_origin");
	bind_transform2d<&Transform2D::get_scale>("get_scale");
	bind_transform2d<&Transform2D::get_skew>("get_skew");
	bind_transform2d<&Transform2D::orthonormalized>("orthonormalized");
	bind_transform2d<&Transform2D::rotated>("rotated");
	bind_transform2d<&Transform2D::rotated_local>("rotated_local");
	bind_transform2d<&Transform2D::scaled>("scaled");
	bind_transform2d<&Transform2D::scaled_local>("scaled_local");
	bind_transform2d<&Transform2D::translated>("translated");
	bind_transform2d<&Transform2D::translated_local>("translated_local");
	bind_transform2d<&Transform2D::determinant>("determinant");
	bind_transform2d<transform2d_basis_xform>("basis_xform");
	bind_transform2d<transform2d_basis_xform_inv>("basis_xform_inv");
	bind_transform2d<&Transform2D::interpolate_with>("interpolate_with");
	bind_transform2d<&Transform2D::is_conformal>("is_conformal");
	bind_transform2d<&Transform2D::is_equal_approx>("is_equal_approx");
	bind_transform2d<&Transform2D::is_finite>("is_finite");
	bind_transform2d<&Transform2D::looking_at>("looking_at", defaults_vector2(Vector2(0, 0)));
}
