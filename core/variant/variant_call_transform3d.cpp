#include "core/math/transform_3d.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

template <auto F>
void bind_transform3d(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<Transform3D, F>(Variant::TRANSFORM3D, p_name, BuiltinMethodKind::CONST,
			p_defaults);
}

} // namespace

void register_builtin_methods_transform3d() {
	bind_transform3d<&Transform3D::inverse>("inverse");
	bind_transform3d<&Transform3D::affine_inverse>("affine_inverse");
	bind_transform3d<&Transform3D::orthonormalized>("orthonormalized");
	bind_transform3d<&Transform3D::rotated>("rotated");
	bind_transform3d<&Transform3D::rotated_local>("rotated_local");
	bind_transform3d<&Transform3D::scaled>("scaled");
	bind_transform3d<&Transform3D::scaled_local>("scaled_local");
	bind_transform3d<&Transform3D::translated>("translated");
	bind_transform3d<&Transform3D::translated_local>("translated_local");
	bind_transform3d<&Transform3D::looking_at>("looking_at", defaults_vector3_bool(Vector3(0, 1, 0), false));
	bind_transform3d<&Transform3D::interpolate_with>("interpolate_with");
	bind_transform3d<&Transform3D::is_equal_approx>("is_equal_approx");
	bind_transform3d<&Transform3D::is_finite>("is_finite");
}
