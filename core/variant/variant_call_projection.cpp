#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

template <auto F>
void bind_projection(const char *p_name) {
	register_fixed_builtin_method<Projection, F>(Variant::PROJECTION, p_name, BuiltinMethodKind::CONST);
}

template <auto F>
void bind_projection_static(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_static_builtin_method<Projection, F>(Variant::PROJECTION, p_name, p_defaults);
}

} // namespace

void register_builtin_methods_projection() {
	bind_projection_static<&Projection::create_depth_correction>("create_depth_correction");
	bind_projection_static<&Projection::create_light_atlas_rect>("create_light_atlas_rect");
	bind_projection_static<&Projection::create_perspective>("create_perspective", defaults_bool(false));
	bind_projection_static<&Projection::create_perspective_hmd>("create_perspective_hmd");
	bind_projection_static<&Projection::create_for_hmd>("create_for_hmd");
	bind_projection_static<&Projection::create_orthogonal>("create_orthogonal");
	bind_projection_static<&Projection::create_orthogonal_aspect>("create_orthogonal_aspect", defaults_bool(false));
	bind_projection_static<&Projection::create_frustum>("create_frustum");
	bind_projection_static<&Projection::create_frustum_aspect>("create_frustum_aspect", defaults_bool(false));
	bind_projection_static<&Projection::create_fit_aabb>("create_fit_aabb");
	bind_projection<&Projection::determinant>("determinant");
	bind_projection<&Projection::perspective_znear_adjusted>("perspective_znear_adjusted");
	bind_projection<&Projection::get_projection_plane>("get_projection_plane");
	bind_projection<&Projection::flipped_y>("flipped_y");
	bind_projection<&Projection::jitter_offseted>("jitter_offseted");
	bind_projection_static<&Projection::get_fovy>("get_fovy");
	bind_projection<&Projection::get_z_far>("get_z_far");
	bind_projection<&Projection::get_z_near>("get_z_near");
	bind_projection<&Projection::get_aspect>("get_aspect");
	bind_projection<&Projection::get_fov>("get_fov");
	bind_projection<&Projection::is_orthogonal>("is_orthogonal");
	bind_projection<&Projection::get_viewport_half_extents>("get_viewport_half_extents");
	bind_projection<&Projection::get_far_plane_half_extents>("get_far_plane_half_extents");
	bind_projection<&Projection::inverse>("inverse");
	bind_projection<&Projection::get_pixels_per_meter>("get_pixels_per_meter");
	bind_projection<&Projection::get_lod_multiplier>("get_lod_multiplier");
}
