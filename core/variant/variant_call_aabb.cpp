#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

template <auto F>
void bind_aabb(const char *p_name) {
	register_fixed_builtin_method<AABB, F>(Variant::AABB, p_name, BuiltinMethodKind::CONST);
}

// The two queries that can miss answer Nil for a miss, else the point.
Variant aabb_intersects_segment(const AABB &p_box, const Vector3 &p_from, const Vector3 &p_to) {
	Vector3 point;
	return p_box.intersects_segment_bind(p_from, p_to, point) ? Variant(point) : Variant();
}

Variant aabb_intersects_ray(const AABB &p_box, const Vector3 &p_from, const Vector3 &p_direction) {
	Vector3 point;
	return p_box.intersects_ray_bind(p_from, p_direction, point) ? Variant(point) : Variant();
}

} // namespace

void register_builtin_methods_aabb() {
	bind_aabb<&AABB::abs>("abs");
	bind_aabb<&AABB::get_center>("get_center");
	bind_aabb<&AABB::get_volume>("get_volume");
	bind_aabb<&AABB::has_volume>("has_volume");
	bind_aabb<&AABB::has_surface>("has_surface");
	bind_aabb<&AABB::has_point>("has_point");
	bind_aabb<&AABB::is_equal_approx>("is_equal_approx");
	bind_aabb<&AABB::is_finite>("is_finite");
	bind_aabb<&AABB::intersects>("intersects");
	bind_aabb<&AABB::encloses>("encloses");
	bind_aabb<&AABB::intersects_plane>("intersects_plane");
	bind_aabb<&AABB::intersection>("intersection");
	bind_aabb<&AABB::merge>("merge");
	bind_aabb<&AABB::expand>("expand");
	bind_aabb<&AABB::grow>("grow");
	bind_aabb<&AABB::get_support>("get_support");
	bind_aabb<&AABB::get_longest_axis>("get_longest_axis");
	bind_aabb<&AABB::get_longest_axis_index>("get_longest_axis_index");
	bind_aabb<&AABB::get_longest_axis_size>("get_longest_axis_size");
	bind_aabb<&AABB::get_shortest_axis>("get_shortest_axis");
	bind_aabb<&AABB::get_shortest_axis_index>("get_shortest_axis_index");
	bind_aabb<&AABB::get_shortest_axis_size>("get_shortest_axis_size");
	bind_aabb<&AABB::get_endpoint>("get_endpoint");
	bind_aabb<aabb_intersects_segment>("intersects_segment");
	bind_aabb<aabb_intersects_ray>("intersects_ray");
}
