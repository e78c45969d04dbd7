#pragma once

#include "core/math/face3.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>


// Stateless 3D routines: segment, ray and sphere tests, closest points, plane sets of primitive
// solids, convex polyhedra from planes, voxel wrapping and distance fields.
class Geometry3D {
public:
	// One face of a convex polyhedron: its outward plane and its vertex indices, clockwise seen from
	// outside.
	struct PolyhedronFace {
		Plane plane;
		LocalVector<int32_t> indices;
	};

	// An edge between two vertices with the faces on either side (-1 where there is none yet).
	struct PolyhedronEdge {
		int32_t first_vertex = 0;
		int32_t second_vertex = 0;
		int32_t first_face = -1;
		int32_t second_face = -1;
	};

	// A convex polyhedron as vertices, undirected edges and faces.
	struct PolyhedronData {
		LocalVector<PolyhedronFace> faces;
		LocalVector<PolyhedronEdge> edges;
		LocalVector<Vector3> vertices;

		// Drops every vertex that no face or edge refers to and renumbers the rest in order of first use.
		void compact_vertices();
	};

	// The points of the two segments nearest each other.
	static void get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
			const Vector3 &p_q1, Vector3 &r_c1, Vector3 &r_c2);
	static real_t closest_distance_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
			const Vector3 &p_q1);

	// The segment's point nearest p_point; a segment of (almost) zero length gives its start.
	static Vector3 get_closest_point_to_segment(const Vector3 &p_point, const Vector3 &p_from, const Vector3 &p_to);
	// As above on the infinite line through the segment.
	static Vector3 get_closest_point_to_segment_uncapped(const Vector3 &p_point, const Vector3 &p_from,
			const Vector3 &p_to);

	// The weights (u, v, w) of corners a, b and c that give p_point, taken in the triangle's plane
	// (the point is not checked to lie there); a degenerate triangle gives (0, 0, 0).
	static Vector3 get_triangle_barycentric_coords(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b,
			const Vector3 &p_c);

	// Where the segment enters the convex body the planes enclose (inside: normal · p <= d), with the
	// entered plane's normal. A segment that starts inside, or runs parallel to a plane it starts
	// over, does not hit; neither does an empty plane list.
	static bool segment_intersects_convex(const Vector3 &p_from, const Vector3 &p_to, const Plane *p_planes,
			int64_t p_plane_count, Vector3 *r_result = nullptr, Vector3 *r_normal = nullptr);

	// The entry into the cylinder centred at the origin along coordinate p_cylinder_axis (0..2),
	// reaching p_height / 2 each way. A segment that starts inside hits at its start, with the normal
	// of its position's axis coordinate alone.
	static bool segment_intersects_cylinder(const Vector3 &p_from, const Vector3 &p_to, real_t p_height,
			real_t p_radius, Vector3 *r_result = nullptr, Vector3 *r_normal = nullptr,
			int32_t p_cylinder_axis = Vector3::AXIS_Z);

	// The part of the convex polygon on the plane's inner side (signed distance negative). Vertices
	// within COMPARE_EPSILON of the plane count as on it: a polygon with none outside comes back
	// unchanged, one with none inside comes back empty.
	static Vector<Vector3> clip_polygon(const Vector<Vector3> &p_polygon, const Plane &p_plane);

	// Möller–Trumbore: a hit at or behind the origin (t <= COMPARE_EPSILON) does not count.
	static bool ray_intersects_triangle(const Vector3 &p_from, const Vector3 &p_dir, const Vector3 &p_v0,
			const Vector3 &p_v1, const Vector3 &p_v2, Vector3 *r_result = nullptr) {
		real_t t = 0;
		if (!_triangle_hit_distance(p_from, p_dir, p_v0, p_v1, p_v2, t) || !(t > COMPARE_EPSILON)) {
			return false;
		}
		if (r_result) {
			*r_result = p_from + p_dir * t;
		}
		return true;
	}

	// As the ray test over the segment's length: COMPARE_EPSILON < t <= 1.
	static bool segment_intersects_triangle(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_v0,
			const Vector3 &p_v1, const Vector3 &p_v2, Vector3 *r_result = nullptr) {
		const Vector3 rel = p_to - p_from;
		real_t t = 0;
		if (!_triangle_hit_distance(p_from, rel, p_v0, p_v1, p_v2, t) || !(t > COMPARE_EPSILON && t <= 1)) {
			return false;
		}
		if (r_result) {
			*r_result = p_from + rel * t;
		}
		return true;
	}

	// The entry point and outward normal where the segment enters the sphere. A segment that starts
	// inside is not reported.
	static bool segment_intersects_sphere(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_sphere_pos,
			real_t p_sphere_radius, Vector3 *r_result = nullptr, Vector3 *r_normal = nullptr);

	// Plane sets of primitive solids; the inside is where normal · p <= d. p_axis is 0 (x), 1 (y) or 2 (z).
	static Vector<Plane> build_box_planes(const Vector3 &p_extents);
	static Vector<Plane> build_cylinder_planes(real_t p_radius, real_t p_height, int32_t p_sides,
			int32_t p_axis = Vector3::AXIS_Z);
	static Vector<Plane> build_sphere_planes(real_t p_radius, int32_t p_lats, int32_t p_lons,
			int32_t p_axis = Vector3::AXIS_Z);
	static Vector<Plane> build_capsule_planes(real_t p_radius, real_t p_height, int32_t p_sides, int32_t p_lats,
			int32_t p_axis = Vector3::AXIS_Z);

	// The corners of the region the planes enclose, once for every triple of planes meeting there.
	static Vector<Vector3> compute_convex_mesh_points(const Plane *p_planes, int32_t p_plane_count);

	// The polyhedron the planes enclose. Each face starts as a square of half-size 1024 around the
	// plane's centre before the other planes clip it, so faces of solids wider than about 2048 units
	// come out cut short.
	static PolyhedronData polyhedron_from_planes(const Vector<Plane> &p_planes);

	// The outer surface, as triangles, of the voxels (at most 20 per axis) that the faces touch.
	// r_error receives the length of one voxel's diagonal.
	static Vector<Face3> wrap_in_voxels(const Vector<Face3> &p_faces, real_t *r_error = nullptr);

	// Per cell (x fastest, then y, then z) the distance in cells to the nearest plotted cell, truncated:
	// plotted cells are the true voxels, or the false ones when p_negative is set. Without any plotted
	// cell every cell holds 2147483647.
	static Vector<uint32_t> generate_edf(const Vector<bool> &p_voxels, const Vector3i &p_size, bool p_negative);

	// positive − negative per cell, clamped to [-128, 127].
	static Vector<int8_t> generate_sdf8(const Vector<uint32_t> &p_positive, const Vector<uint32_t> &p_negative);

private:
	// The ray parameter t of the hit of origin + dir · t with the triangle, unbounded along the ray.
	static bool _triangle_hit_distance(const Vector3 &p_from, const Vector3 &p_dir, const Vector3 &p_v0,
			const Vector3 &p_v1, const Vector3 &p_v2, real_t &r_t) {
		const Vector3 e1 = p_v1 - p_v0;
		const Vector3 e2 = p_v2 - p_v0;
		const Vector3 h = p_dir.cross(e2);
		const real_t a = e1.dot(h);
		if (Math::abs(a) < COMPARE_EPSILON) {
			return false; // Parallel to the triangle's plane.
		}
		const real_t f = 1.0f / a;
		const Vector3 s = p_from - p_v0;
		const real_t u = f * s.dot(h);
		if (u < 0 || u > 1) {
			return false;
		}
		const Vector3 q = s.cross(e1);
		const real_t v = f * p_dir.dot(q);
		if (v < 0 || u + v > 1) {
			return false;
		}
		r_t = f * e2.dot(q);
		return true;
	}
};
