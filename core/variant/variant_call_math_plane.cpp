#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <auto F>
void bind_plane(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Plane, F>::binding(Variant::PLANE, p_name, true),
			builtin_argument_names(), p_defaults);
}

// The intersections answer Nil when there is no point, else the point.
Variant intersect_3(const Plane &p_plane, const Plane &p_plane1, const Plane &p_plane2) {
	Vector3 point;
	return p_plane.intersect_3(p_plane1, p_plane2, &point) ? Variant(point) : Variant();
}

Variant intersects_ray(const Plane &p_plane, const Vector3 &p_from, const Vector3 &p_dir) {
	Vector3 point;
	return p_plane.intersects_ray(p_from, p_dir, &point) ? Variant(point) : Variant();
}

Variant intersects_segment(const Plane &p_plane, const Vector3 &p_begin, const Vector3 &p_end) {
	Vector3 point;
	return p_plane.intersects_segment(p_begin, p_end, &point) ? Variant(point) : Variant();
}

} // namespace

void register_builtin_methods_plane() {
	bind_plane<&Plane::normalized>("normalized");
	bind_plane<&Plane::get_center>("get_center");
	bind_plane<&Plane::is_equal_approx>("is_equal_approx");
	bind_plane<&Plane::is_finite>("is_finite");
	bind_plane<&Plane::is_point_over>("is_point_over");
	bind_plane<&Plane::distance_to>("distance_to");
	bind_plane<&Plane::has_point>("has_point", defaults_float(1e-05));
	bind_plane<&Plane::project>("project");
	bind_plane<intersect_3>("intersect_3");
	bind_plane<intersects_ray>("intersects_ray");
	bind_plane<intersects_segment>("intersects_segment");
}
