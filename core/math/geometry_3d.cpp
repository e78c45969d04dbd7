#include "core/math/geometry_3d.h"

#include "core/math/aabb.h"
#include "core/math/face3.h"
#include "core/reporting/error_macros.h"

namespace {

real_t geometry_3d_clamp_unit(real_t p_value) {
	return p_value < 0 ? 0 : (p_value > 1 ? 1 : p_value);
}

} // namespace

Vector3 Geometry3D::get_closest_point_to_segment(const Vector3 &p_point, const Vector3 &p_from, const Vector3 &p_to) {
	const Vector3 n = p_to - p_from;
	const real_t length_squared = n.length_squared();
	if (length_squared < 1e-20f) {
		return p_from;
	}
	const real_t d = n.dot(p_point - p_from) / length_squared;
	if (d <= 0) {
		return p_from;
	}
	if (d >= 1) {
		return p_to;
	}
	return p_from + n * d;
}

Vector3 Geometry3D::get_closest_point_to_segment_uncapped(const Vector3 &p_point, const Vector3 &p_from,
		const Vector3 &p_to) {
	const Vector3 n = p_to - p_from;
	const real_t length_squared = n.length_squared();
	if (length_squared < 1e-20f) {
		return p_from;
	}
	const real_t d = n.dot(p_point - p_from) / length_squared;
	return p_from + n * d;
}

Vector3 Geometry3D::get_triangle_barycentric_coords(const Vector3 &p_point, const Vector3 &p_a, const Vector3 &p_b,
		const Vector3 &p_c) {
	const Vector3 e0 = p_b - p_a;
	const Vector3 e1 = p_c - p_a;
	const Vector3 e2 = p_point - p_a;
	const real_t d00 = e0.dot(e0);
	const real_t d01 = e0.dot(e1);
	const real_t d11 = e1.dot(e1);
	const real_t d20 = e2.dot(e0);
	const real_t d21 = e2.dot(e1);
	const real_t denominator = d00 * d11 - d01 * d01;
	if (denominator == 0) {
		return Vector3();
	}
	const real_t v = (d11 * d20 - d01 * d21) / denominator;
	const real_t w = (d00 * d21 - d01 * d20) / denominator;
	return Vector3(1 - v - w, v, w);
}

bool Geometry3D::segment_intersects_convex(const Vector3 &p_from, const Vector3 &p_to, const Plane *p_planes,
		int64_t p_plane_count, Vector3 *r_result, Vector3 *r_normal) {
	const Vector3 rel = p_to - p_from;
	const real_t length = rel.length();
	if (length < COMPARE_EPSILON) {
		return false;
	}
	const Vector3 dir = rel / length;
	real_t near = -1e20f;
	real_t far = 1e20f;
	int64_t entered = -1;
	for (int64_t i = 0; i < p_plane_count; i++) {
		const Plane &plane = p_planes[i];
		const real_t den = plane.normal.dot(dir);
		if (Math::abs(den) <= COMPARE_EPSILON) {
			if (plane.is_point_over(p_from)) {
				return false; // Parallel and outside: the segment never gets in.
			}
			continue;
		}
		const real_t t = -plane.distance_to(p_from) / den;
		if (den > 0) {
			far = t < far ? t : far;
		} else if (t > near) {
			near = t;
			entered = i;
		}
	}
	if (far <= near || near < 0 || near > length || entered < 0) {
		return false;
	}
	if (r_result) {
		*r_result = p_from + dir * near;
	}
	if (r_normal) {
		*r_normal = p_planes[entered].normal;
	}
	return true;
}

bool Geometry3D::segment_intersects_cylinder(const Vector3 &p_from, const Vector3 &p_to, real_t p_height,
		real_t p_radius, Vector3 *r_result, Vector3 *r_normal, int32_t p_cylinder_axis) {
	const Vector3 rel = p_to - p_from;
	const real_t length = rel.length();
	if (length < COMPARE_EPSILON) {
		return false;
	}
	FAIL_COND_V(p_cylinder_axis < 0, false);
	FAIL_COND_V(p_cylinder_axis > 2, false);
	const int32_t k = p_cylinder_axis;
	Vector3 axis;
	axis[k] = 1;

	// The plane containing the axis and parallel to the segment decides how far off the axis it runs.
	const Vector3 crossing = (rel / length).cross(axis);
	const real_t crossing_length = crossing.length();
	Vector3 side;
	if (crossing_length < COMPARE_EPSILON) {
		side[(k + 1) % 3] = 1; // Parallel to the axis.
	} else {
		side = crossing / crossing_length;
	}
	const real_t distance = side.dot(p_from);
	if (distance >= p_radius) {
		return false;
	}
	const real_t half_width_squared = p_radius * p_radius - distance * distance;
	if (half_width_squared < COMPARE_EPSILON) {
		return false;
	}

	// In that plane the cylinder is a rectangle: across the axis, then along it.
	const real_t half[2] = { Math::sqrt(half_width_squared), p_height * 0.5f };
	const Vector3 across = side.cross(axis).normalized();
	const real_t from_2d[2] = { across.dot(p_from), p_from[k] };
	const real_t to_2d[2] = { across.dot(p_to), p_to[k] };

	real_t low = 0;
	real_t high = 1;
	int32_t entry_axis = -1;
	for (int32_t i = 0; i < 2; i++) {
		const real_t f = from_2d[i];
		const real_t t = to_2d[i];
		const real_t l = t - f;
		real_t cmin = 0;
		real_t cmax = 1;
		if (f < t) {
			if (f > half[i] || t < -half[i]) {
				return false;
			}
			cmin = f < -half[i] ? (-half[i] - f) / l : 0;
			cmax = t > half[i] ? (half[i] - f) / l : 1;
		} else {
			if (t > half[i] || f < -half[i]) {
				return false;
			}
			cmin = f > half[i] ? (half[i] - f) / l : 0;
			cmax = t < -half[i] ? (-half[i] - f) / l : 1;
		}
		if (cmin > low) {
			low = cmin;
			entry_axis = i;
		}
		if (cmax < high) {
			high = cmax;
		}
		if (high < low) {
			return false;
		}
	}

	const Vector3 point = p_from + rel * low;
	Vector3 normal = point;
	if (entry_axis == 0) {
		normal[k] = 0; // Through the side.
	} else {
		// Through a cap, or starting inside.
		normal[(k + 1) % 3] = 0;
		normal[(k + 2) % 3] = 0;
	}
	if (r_result) {
		*r_result = point;
	}
	if (r_normal) {
		*r_normal = normal.normalized();
	}
	return true;
}

Vector<Vector3> Geometry3D::clip_polygon(const Vector<Vector3> &p_polygon, const Plane &p_plane) {
	enum Side : uint8_t {
		SIDE_INSIDE,
		SIDE_ON,
		SIDE_OUTSIDE,
	};
	const int64_t count = p_polygon.size();
	if (count == 0) {
		return p_polygon;
	}
	const Vector3 *points = p_polygon.ptr();
	LocalVector<Side> sides;
	sides.resize(uint32_t(count));
	bool any_inside = false;
	bool any_outside = false;
	for (int64_t i = 0; i < count; i++) {
		const real_t distance = p_plane.distance_to(points[i]);
		sides[i] = distance < -COMPARE_EPSILON ? SIDE_INSIDE : (distance > COMPARE_EPSILON ? SIDE_OUTSIDE : SIDE_ON);
		any_inside = any_inside || sides[i] == SIDE_INSIDE;
		any_outside = any_outside || sides[i] == SIDE_OUTSIDE;
	}
	if (!any_outside) {
		return p_polygon;
	}
	if (!any_inside) {
		return Vector<Vector3>();
	}

	// Where the edge from the inside vertex to the outside one meets the plane.
	const auto crossing = [&p_plane](const Vector3 &p_inside, const Vector3 &p_outside) {
		const Vector3 segment = p_inside - p_outside;
		const real_t t = -p_plane.distance_to(p_inside) / p_plane.normal.dot(segment);
		return p_inside + segment * t;
	};
	Vector<Vector3> clipped;
	int64_t previous = count - 1;
	for (int64_t i = 0; i < count; i++) {
		if (sides[i] == SIDE_OUTSIDE) {
			if (sides[previous] == SIDE_INSIDE) {
				clipped.push_back(crossing(points[previous], points[i]));
			}
		} else {
			if (sides[i] == SIDE_INSIDE && sides[previous] == SIDE_OUTSIDE) {
				clipped.push_back(crossing(points[i], points[previous]));
			}
			clipped.push_back(points[i]);
		}
		previous = i;
	}
	return clipped;
}

void Geometry3D::get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
		const Vector3 &p_q1, Vector3 &r_c1, Vector3 &r_c2) {
	const Vector3 u = p_p1 - p_p0;
	const Vector3 v = p_q1 - p_q0;
	const Vector3 w = p_p0 - p_q0;
	const real_t a = u.dot(u);
	const real_t b = u.dot(v);
	const real_t c = v.dot(v);
	const real_t d = u.dot(w);
	const real_t e = v.dot(w);
	const real_t denom = a * c - b * b;

	// s on the first segment once t is fixed at an end of the second.
	const auto s_for_t0 = [&]() { return geometry_3d_clamp_unit(-d / a); };
	const auto s_for_t1 = [&]() { return geometry_3d_clamp_unit((b - d) / a); };

	real_t s = 0;
	real_t t = 0;
	if (double(denom) > 0.00001) {
		const real_t s_numer = b * e - c * d;
		const real_t t_numer = a * e - b * d;
		if (s_numer <= 0) {
			t = e / c;
			if (e <= 0) {
				t = 0;
				s = s_for_t0();
			} else if (e >= c) {
				t = 1;
				s = s_for_t1();
			} else {
				s = 0;
			}
		} else if (s_numer >= denom) {
			t = (e + b) / c;
			if (e + b <= 0) {
				t = 0;
				s = s_for_t0();
			} else if (e + b >= c) {
				t = 1;
				s = s_for_t1();
			} else {
				s = 1;
			}
		} else if (t_numer <= 0) {
			t = 0;
			s = s_for_t0();
		} else if (t_numer >= denom) {
			t = 1;
			s = s_for_t1();
		} else {
			s = s_numer / denom;
			t = t_numer / denom;
		}
	} else {
		// Parallel or nearly so.
		if (e <= 0) {
			t = 0;
			s = s_for_t0();
		} else if (e >= c) {
			t = 1;
			s = s_for_t1();
		} else {
			t = e / c;
			s = 0;
		}
	}
	r_c1 = p_p1 * s + p_p0 * (1 - s);
	r_c2 = p_q1 * t + p_q0 * (1 - t);
}

real_t Geometry3D::closest_distance_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
		const Vector3 &p_q1) {
	Vector3 c1;
	Vector3 c2;
	get_closest_points_between_segments(p_p0, p_p1, p_q0, p_q1, c1, c2);
	return (c1 - c2).length();
}

bool Geometry3D::segment_intersects_sphere(const Vector3 &p_from, const Vector3 &p_to, const Vector3 &p_sphere_pos,
		real_t p_sphere_radius, Vector3 *r_result, Vector3 *r_normal) {
	const Vector3 rel = p_to - p_from;
	const real_t length = rel.length();
	if (!(length >= COMPARE_EPSILON)) {
		return false; // Both ends are the same point.
	}
	const Vector3 direction = rel / length;
	const Vector3 to_center = p_sphere_pos - p_from;
	const real_t center_along = direction.dot(to_center);
	const real_t line_distance = (direction * center_along - to_center).length();
	if (!(line_distance < p_sphere_radius)) {
		return false;
	}
	const real_t half_chord_squared = p_sphere_radius * p_sphere_radius - line_distance * line_distance;
	real_t entry = center_along;
	if (half_chord_squared >= COMPARE_EPSILON) {
		entry -= Math::sqrt(half_chord_squared);
	}
	if (!(entry >= 0 && entry <= length)) {
		return false;
	}
	const Vector3 hit = p_from + direction * entry;
	if (r_result) {
		*r_result = hit;
	}
	if (r_normal) {
		*r_normal = (hit - p_sphere_pos).normalized();
	}
	return true;
}

Vector<Plane> Geometry3D::build_box_planes(const Vector3 &p_extents) {
	Vector<Plane> planes;
	planes.push_back(Plane(Vector3(1, 0, 0), p_extents.x));
	planes.push_back(Plane(Vector3(-1, 0, 0), p_extents.x));
	planes.push_back(Plane(Vector3(0, 1, 0), p_extents.y));
	planes.push_back(Plane(Vector3(0, -1, 0), p_extents.y));
	planes.push_back(Plane(Vector3(0, 0, 1), p_extents.z));
	planes.push_back(Plane(Vector3(0, 0, -1), p_extents.z));
	return planes;
}

namespace {

// The unit vector at p_angle in the plane across p_axis.
Vector3 ring_normal(int32_t p_axis, double p_angle) {
	Vector3 normal;
	normal[(p_axis + 1) % 3] = real_t(Math::cos(p_angle));
	normal[(p_axis + 2) % 3] = real_t(Math::sin(p_angle));
	return normal;
}

Vector3 axis_vector(int32_t p_axis) {
	Vector3 axis;
	axis[p_axis] = 1;
	return axis;
}

// Mirrors a vector through the plane across p_axis.
Vector3 axis_mirror(int32_t p_axis) {
	Vector3 mirror(1, 1, 1);
	mirror[p_axis] = -1;
	return mirror;
}

} // namespace

Vector<Plane> Geometry3D::build_cylinder_planes(real_t p_radius, real_t p_height, int32_t p_sides, int32_t p_axis) {
	FAIL_INDEX_V(p_axis, 3, Vector<Plane>());
	Vector<Plane> planes;
	const double step = p_sides > 0 ? Math::TAU / p_sides : 0.0;
	for (int32_t i = 0; i < p_sides; i++) {
		planes.push_back(Plane(ring_normal(p_axis, step * i), p_radius));
	}
	const Vector3 axis = axis_vector(p_axis);
	planes.push_back(Plane(axis, p_height * 0.5f));
	planes.push_back(Plane(-axis, p_height * 0.5f));
	return planes;
}

Vector<Plane> Geometry3D::build_sphere_planes(real_t p_radius, int32_t p_lats, int32_t p_lons, int32_t p_axis) {
	FAIL_INDEX_V(p_axis, 3, Vector<Plane>());
	Vector<Plane> planes;
	const Vector3 axis = axis_vector(p_axis);
	const Vector3 mirror = axis_mirror(p_axis);
	const double step = p_lons > 0 ? Math::TAU / p_lons : 0.0;
	for (int32_t i = 0; i < p_lons; i++) {
		const Vector3 normal = ring_normal(p_axis, step * i);
		planes.push_back(Plane(normal, p_radius));
		for (int32_t j = 1; j <= p_lats; j++) {
			const Vector3 latitude = normal.lerp(axis, j / real_t(p_lats)).normalized();
			planes.push_back(Plane(latitude, p_radius));
			planes.push_back(Plane(latitude * mirror, p_radius));
		}
	}
	return planes;
}

Vector<Plane> Geometry3D::build_capsule_planes(real_t p_radius, real_t p_height, int32_t p_sides, int32_t p_lats,
		int32_t p_axis) {
	FAIL_INDEX_V(p_axis, 3, Vector<Plane>());
	Vector<Plane> planes;
	const Vector3 axis = axis_vector(p_axis);
	const Vector3 mirror = axis_mirror(p_axis);
	const double step = p_sides > 0 ? Math::TAU / p_sides : 0.0;
	for (int32_t i = 0; i < p_sides; i++) {
		const Vector3 normal = ring_normal(p_axis, step * i);
		planes.push_back(Plane(normal, p_radius));
		for (int32_t j = 1; j <= p_lats; j++) {
			const Vector3 latitude = normal.lerp(axis, j / real_t(p_lats)).normalized();
			const Vector3 point = axis * (p_height * 0.5f) + latitude * p_radius;
			planes.push_back(Plane(latitude, latitude.dot(point)));
			const Vector3 mirrored = latitude * mirror;
			planes.push_back(Plane(mirrored, mirrored.dot(point * mirror)));
		}
	}
	return planes;
}

Vector<Vector3> Geometry3D::compute_convex_mesh_points(const Plane *p_planes, int32_t p_plane_count) {
	Vector<Vector3> points;
	for (int32_t i = p_plane_count - 1; i >= 0; i--) {
		for (int32_t j = i - 1; j >= 0; j--) {
			for (int32_t k = j - 1; k >= 0; k--) {
				Vector3 corner;
				if (!p_planes[i].intersect_3(p_planes[j], p_planes[k], &corner)) {
					continue;
				}
				bool excluded = false;
				for (int32_t m = 0; m < p_plane_count && !excluded; m++) {
					if (m != i && m != j && m != k) {
						excluded = p_planes[m].normal.dot(corner) - p_planes[m].d > COMPARE_EPSILON;
					}
				}
				if (!excluded) {
					points.push_back(corner);
				}
			}
		}
	}
	return points;
}

namespace {

int32_t find_or_add_vertex(LocalVector<Vector3> &r_vertices, const Vector3 &p_point) {
	for (uint32_t k = 0; k < r_vertices.size(); k++) {
		if (r_vertices[k].distance_to(p_point) < 0.001f) {
			return int32_t(k);
		}
	}
	r_vertices.push_back(p_point);
	return int32_t(r_vertices.size() - 1);
}

void add_face_edges(Geometry3D::PolyhedronData &r_mesh, const LocalVector<int32_t> &p_indices, int32_t p_face) {
	const uint32_t count = p_indices.size();
	for (uint32_t j = 0; j < count; j++) {
		const int32_t a = p_indices[j];
		const int32_t b = p_indices[(j + 1) % count];
		bool found = false;
		for (uint32_t k = 0; k < r_mesh.edges.size() && !found; k++) {
			Geometry3D::PolyhedronEdge &edge = r_mesh.edges[k];
			if ((edge.first_vertex == a && edge.second_vertex == b) || (edge.first_vertex == b && edge.second_vertex == a)) {
				edge.second_face = p_face;
				found = true;
			}
		}
		if (!found) {
			Geometry3D::PolyhedronEdge edge;
			edge.first_vertex = a;
			edge.second_vertex = b;
			edge.first_face = p_face;
			edge.second_face = -1;
			r_mesh.edges.push_back(edge);
		}
	}
}

} // namespace

Geometry3D::PolyhedronData Geometry3D::polyhedron_from_planes(const Vector<Plane> &p_planes) {
	// Half the side of the square each face starts from.
	constexpr real_t SUBPLANE_SIZE = 1024;
	// Planes whose normals agree this closely do not clip each other.
	constexpr real_t SAME_DIRECTION = 0.95f;

	PolyhedronData mesh;
	const int64_t plane_count = p_planes.size();
	const Plane *planes = p_planes.ptr();
	for (int64_t i = 0; i < plane_count; i++) {
		const Plane &plane = planes[i];
		Vector3 reference(0, 1, 0);
		if (Math::abs(plane.normal.dot(reference)) > SAME_DIRECTION) {
			reference = Vector3(0, 0, 1);
		}
		const Vector3 right = plane.normal.cross(reference).normalized();
		const Vector3 up = plane.normal.cross(right).normalized();
		const Vector3 center = plane.normal * plane.d;

		// Clockwise seen from the side the normal points to.
		Vector<Vector3> polygon;
		polygon.push_back(center - up * SUBPLANE_SIZE + right * SUBPLANE_SIZE);
		polygon.push_back(center - up * SUBPLANE_SIZE - right * SUBPLANE_SIZE);
		polygon.push_back(center + up * SUBPLANE_SIZE - right * SUBPLANE_SIZE);
		polygon.push_back(center + up * SUBPLANE_SIZE + right * SUBPLANE_SIZE);

		for (int64_t j = 0; j < plane_count; j++) {
			if (j == i || planes[j].normal.dot(plane.normal) > SAME_DIRECTION) {
				continue;
			}
			if (polygon.size() < 3) {
				break;
			}
			polygon = clip_polygon(polygon, planes[j]);
		}
		if (polygon.size() < 3) {
			continue;
		}

		PolyhedronFace face;
		face.plane = plane;
		for (int64_t k = 0; k < polygon.size(); k++) {
			face.indices.push_back(find_or_add_vertex(mesh.vertices, polygon[k]));
		}
		const int32_t face_index = int32_t(mesh.faces.size());
		mesh.faces.push_back(face);
		add_face_edges(mesh, face.indices, face_index);
	}
	return mesh;
}

void Geometry3D::PolyhedronData::compact_vertices() {
	const uint32_t old_count = vertices.size();
	LocalVector<int32_t> remap;
	remap.resize(old_count);
	for (uint32_t i = 0; i < old_count; i++) {
		remap[i] = -1;
	}
	LocalVector<Vector3> new_vertices;
	const auto map_index = [&](int32_t &r_index) {
		if (r_index < 0 || uint32_t(r_index) >= old_count) {
			return;
		}
		if (remap[r_index] < 0) {
			remap[r_index] = int32_t(new_vertices.size());
			new_vertices.push_back(vertices[r_index]);
		}
		r_index = remap[r_index];
	};
	for (uint32_t i = 0; i < faces.size(); i++) {
		for (uint32_t j = 0; j < faces[i].indices.size(); j++) {
			map_index(faces[i].indices[j]);
		}
	}
	for (uint32_t i = 0; i < edges.size(); i++) {
		map_index(edges[i].first_vertex);
		map_index(edges[i].second_vertex);
	}
	vertices = new_vertices;
}

namespace {

// A cell byte of the voxel wrap: bit 0 solid, bit 1 exterior. While the flood fill runs, bits 2 to 4
// hold the direction being tried from the cell and bits 5 to 7 the direction back to where it was
// entered from. Directions: 1 +y, 2 −y, 3 +x, 4 −x, 5 +z, 6 −z.
constexpr uint8_t CELL_SOLID = 1;
constexpr uint8_t CELL_EXTERIOR = 2;
constexpr uint8_t CELL_STEP_SHIFT = 2;
constexpr uint8_t CELL_STEP_MASK = 7 << CELL_STEP_SHIFT;
constexpr uint8_t CELL_STEP_NONE = 0;
constexpr uint8_t CELL_STEP_DONE = 7;
constexpr uint8_t CELL_BACK_SHIFT = 5;
constexpr uint8_t CELL_BACK_FIRST = 7;

enum CellDirection : uint8_t {
	DIRECTION_Y_POS = 1,
	DIRECTION_Y_NEG,
	DIRECTION_X_POS,
	DIRECTION_X_NEG,
	DIRECTION_Z_POS,
	DIRECTION_Z_NEG,
};

// The most cells along one axis of the wrap grid.
constexpr int32_t WRAP_MAX_CELLS = 20;
// The wanted size of one wrap cell.
constexpr real_t WRAP_CELL_SIZE = 1.0f;

struct VoxelGrid {
	int32_t len_x = 0;
	int32_t len_y = 0;
	int32_t len_z = 0;
	LocalVector<uint8_t> cells;

	VoxelGrid(int32_t p_len_x, int32_t p_len_y, int32_t p_len_z) :
			len_x(p_len_x), len_y(p_len_y), len_z(p_len_z) {
		cells.resize(uint32_t(p_len_x * p_len_y * p_len_z));
	}
	uint8_t &at(int32_t p_x, int32_t p_y, int32_t p_z) { return cells[uint32_t((p_x * len_y + p_y) * len_z + p_z)]; }
	bool contains(int32_t p_x, int32_t p_y, int32_t p_z) const {
		return p_x >= 0 && p_x < len_x && p_y >= 0 && p_y < len_y && p_z >= 0 && p_z < len_z;
	}
};

// The first part of a region of p_length cells when it is halved.
void split_axis(int32_t p_part, int32_t p_parts, int32_t p_start, int32_t p_length, int32_t &r_start,
		int32_t &r_length) {
	if (p_parts == 1) {
		r_start = p_start;
		r_length = 1;
	} else if (p_part == 0) {
		r_start = p_start;
		r_length = p_length / 2;
	} else {
		r_start = p_start + p_length / 2;
		r_length = p_length - p_length / 2;
	}
}

// Marks as solid every cell of the region that the face touches, halving the region down to cells.
void plot_face(VoxelGrid &r_grid, int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_len_x, int32_t p_len_y,
		int32_t p_len_z, const Vector3 &p_voxel_size, const Face3 &p_face) {
	const AABB region(Vector3(real_t(p_x), real_t(p_y), real_t(p_z)) * p_voxel_size,
			Vector3(real_t(p_len_x), real_t(p_len_y), real_t(p_len_z)) * p_voxel_size);
	if (!p_face.overlaps_aabb(region)) {
		return;
	}
	if (p_len_x == 1 && p_len_y == 1 && p_len_z == 1) {
		r_grid.at(p_x, p_y, p_z) = CELL_SOLID;
		return;
	}
	const int32_t parts_x = p_len_x > 1 ? 2 : 1;
	const int32_t parts_y = p_len_y > 1 ? 2 : 1;
	const int32_t parts_z = p_len_z > 1 ? 2 : 1;
	for (int32_t i = 0; i < parts_x; i++) {
		int32_t x = 0;
		int32_t len_x = 0;
		split_axis(i, parts_x, p_x, p_len_x, x, len_x);
		for (int32_t j = 0; j < parts_y; j++) {
			int32_t y = 0;
			int32_t len_y = 0;
			split_axis(j, parts_y, p_y, p_len_y, y, len_y);
			for (int32_t k = 0; k < parts_z; k++) {
				int32_t z = 0;
				int32_t len_z = 0;
				split_axis(k, parts_z, p_z, p_len_z, z, len_z);
				plot_face(r_grid, x, y, z, len_x, len_y, len_z, p_voxel_size, p_face);
			}
		}
	}
}

// Moves one cell in a direction; returns the direction leading back.
uint8_t step_toward(uint8_t p_direction, int32_t &r_x, int32_t &r_y, int32_t &r_z) {
	switch (p_direction) {
		case DIRECTION_Y_POS:
			r_y++;
			return DIRECTION_Y_NEG;
		case DIRECTION_Y_NEG:
			r_y--;
			return DIRECTION_Y_POS;
		case DIRECTION_X_POS:
			r_x++;
			return DIRECTION_X_NEG;
		case DIRECTION_X_NEG:
			r_x--;
			return DIRECTION_X_POS;
		case DIRECTION_Z_POS:
			r_z++;
			return DIRECTION_Z_NEG;
		case DIRECTION_Z_NEG:
			r_z--;
			return DIRECTION_Z_POS;
		default:
			return 0;
	}
}

// Depth-first flood fill of the exterior from one cell, keeping the whole walk in the cell bytes.
void _mark_outside(VoxelGrid &r_grid, int32_t x, int32_t y, int32_t z) {
	const int32_t len_x = r_grid.len_x;
	const int32_t len_y = r_grid.len_y;
	const int32_t len_z = r_grid.len_z;
	if (r_grid.at(x, y, z) & (CELL_SOLID | CELL_EXTERIOR)) {
		return;
	}
	r_grid.at(x, y, z) = uint8_t(CELL_BACK_FIRST << CELL_BACK_SHIFT);

	while (true) {
		uint8_t &cell = r_grid.at(x, y, z);
		uint8_t step = uint8_t((cell & CELL_STEP_MASK) >> CELL_STEP_SHIFT);
		if (step != CELL_STEP_DONE) {
			if (step == CELL_STEP_NONE) {
				cell |= CELL_EXTERIOR;
			}
			step++;
			cell = uint8_t((cell & ~CELL_STEP_MASK) | (step << CELL_STEP_SHIFT));
		}

		if (step == CELL_STEP_DONE) {
			const uint8_t back = uint8_t(cell >> CELL_BACK_SHIFT);
			switch (back) {
				case CELL_BACK_FIRST:
					return;
				case DIRECTION_Y_POS:
					y++;
					FAIL_COND(y >= len_y);
					break;
				case DIRECTION_Y_NEG:
					y--;
					FAIL_COND(y < 0);
					break;
				case DIRECTION_X_POS:
					x++;
					FAIL_COND(x >= len_x);
					break;
				case DIRECTION_X_NEG:
					x--;
					FAIL_COND(x < 0);
					break;
				case DIRECTION_Z_POS:
					z++;
					FAIL_COND(z >= len_z);
					break;
				case DIRECTION_Z_NEG:
					z--;
					FAIL_COND(z < 0);
					break;
				default:
					FAIL_FUNC();
			}
			continue;
		}

		int32_t next_x = x;
		int32_t next_y = y;
		int32_t next_z = z;
		const uint8_t back = step_toward(step, next_x, next_y, next_z);
		if (!r_grid.contains(next_x, next_y, next_z) ||
				(r_grid.at(next_x, next_y, next_z) & (CELL_SOLID | CELL_EXTERIOR))) {
			continue;
		}
		x = next_x;
		y = next_y;
		z = next_z;
		r_grid.at(x, y, z) |= uint8_t(back << CELL_BACK_SHIFT);
	}
}

// Emits two triangles for each side of a non-exterior cell that faces the exterior or the grid's edge.
void build_cell_faces(VoxelGrid &r_grid, int32_t p_x, int32_t p_y, int32_t p_z, Vector<Face3> &r_faces) {
	// Corner c lies at (bit 2, bit 1, bit 0) of c.
	static const Vector3 corners[8] = {
		Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(0, 1, 1),
		Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(1, 1, 0), Vector3(1, 1, 1)
	};
	// Sides in the order +x, +y, +z, −x, −y, −z.
	static const int32_t side_corners[6][4] = {
		{ 7, 6, 4, 5 }, { 7, 3, 2, 6 }, { 7, 5, 1, 3 }, { 0, 2, 3, 1 }, { 0, 1, 5, 4 }, { 0, 4, 6, 2 }
	};
	if (r_grid.at(p_x, p_y, p_z) & CELL_EXTERIOR) {
		return;
	}
	for (int32_t side = 0; side < 6; side++) {
		const int32_t sign = side < 3 ? 1 : -1;
		const int32_t axis = side % 3;
		const int32_t next_x = p_x + (axis == 0 ? sign : 0);
		const int32_t next_y = p_y + (axis == 1 ? sign : 0);
		const int32_t next_z = p_z + (axis == 2 ? sign : 0);
		if (r_grid.contains(next_x, next_y, next_z) && !(r_grid.at(next_x, next_y, next_z) & CELL_EXTERIOR)) {
			continue;
		}
		const Vector3 origin = Vector3(real_t(p_x), real_t(p_y), real_t(p_z));
		Vector3 points[4];
		for (int32_t j = 0; j < 4; j++) {
			points[j] = corners[side_corners[side][j]] + origin;
		}
		r_faces.push_back(Face3(points[0], points[1], points[2]));
		r_faces.push_back(Face3(points[2], points[3], points[0]));
	}
}

int32_t wrap_cell_count(real_t p_size) {
	if (p_size / WRAP_CELL_SIZE < WRAP_MAX_CELLS) {
		return Math::float_to_int<int32_t>(p_size / WRAP_CELL_SIZE) + 1;
	}
	return WRAP_MAX_CELLS;
}

} // namespace

Vector<Face3> Geometry3D::wrap_in_voxels(const Vector<Face3> &p_faces, real_t *r_error) {
	const int64_t face_count = p_faces.size();
	const Face3 *faces = p_faces.ptr();

	AABB bounds;
	for (int64_t i = 0; i < face_count; i++) {
		if (i == 0) {
			bounds = faces[i].get_aabb();
		} else {
			bounds.merge_with(faces[i].get_aabb());
		}
	}
	bounds = bounds.grow(0.01f); // Keeps faces on the bounds off the grid's outer walls.

	const int32_t len_x = wrap_cell_count(bounds.size.x);
	const int32_t len_y = wrap_cell_count(bounds.size.y);
	const int32_t len_z = wrap_cell_count(bounds.size.z);
	const Vector3 voxel_size = bounds.size / Vector3(real_t(len_x), real_t(len_y), real_t(len_z));

	VoxelGrid grid(len_x, len_y, len_z);
	for (int64_t i = 0; i < face_count; i++) {
		Face3 face = faces[i];
		for (int32_t j = 0; j < 3; j++) {
			face.vertex[j] -= bounds.position;
		}
		plot_face(grid, 0, 0, 0, len_x, len_y, len_z, voxel_size, face);
	}

	for (int32_t x = 0; x < len_x; x++) {
		for (int32_t y = 0; y < len_y; y++) {
			_mark_outside(grid, x, y, 0);
			_mark_outside(grid, x, y, len_z - 1);
		}
	}
	for (int32_t z = 0; z < len_z; z++) {
		for (int32_t y = 0; y < len_y; y++) {
			_mark_outside(grid, 0, y, z);
			_mark_outside(grid, len_x - 1, y, z);
		}
	}
	for (int32_t x = 0; x < len_x; x++) {
		for (int32_t z = 0; z < len_z; z++) {
			_mark_outside(grid, x, 0, z);
			_mark_outside(grid, x, len_y - 1, z);
		}
	}

	Vector<Face3> wrapped;
	for (int32_t x = 0; x < len_x; x++) {
		for (int32_t y = 0; y < len_y; y++) {
			for (int32_t z = 0; z < len_z; z++) {
				build_cell_faces(grid, x, y, z, wrapped);
			}
		}
	}

	Face3 *w = wrapped.ptrw();
	for (int64_t i = 0; i < wrapped.size(); i++) {
		for (int32_t j = 0; j < 3; j++) {
			w[i].vertex[j] = w[i].vertex[j] * voxel_size + bounds.position;
		}
	}
	if (r_error) {
		*r_error = voxel_size.length();
	}
	return wrapped;
}

namespace {

// A cell not yet reached by any plotted cell.
constexpr float EDF_FAR = 1e20f;
// Lines up to this length keep their work arrays on the stack.
constexpr int32_t EDF_STACK_LINE = 256;

float edf_square(int64_t p_value) {
	return float(p_value * p_value);
}

// Squared distance transform of one line in place: the lower envelope of the parabolas rooted at
// every cell.
void squared_distance_line(float *r_line, int64_t p_stride, int32_t p_length) {
	float stack_distances[EDF_STACK_LINE];
	int32_t stack_sites[EDF_STACK_LINE];
	float stack_bounds[EDF_STACK_LINE + 1];
	LocalVector<float> heap_distances;
	LocalVector<int32_t> heap_sites;
	LocalVector<float> heap_bounds;
	float *distances = stack_distances;
	int32_t *sites = stack_sites;
	float *bounds = stack_bounds;
	if (p_length > EDF_STACK_LINE) {
		heap_distances.resize(uint32_t(p_length));
		heap_sites.resize(uint32_t(p_length));
		heap_bounds.resize(uint32_t(p_length) + 1);
		distances = heap_distances.ptr();
		sites = heap_sites.ptr();
		bounds = heap_bounds.ptr();
	}

	const auto value_at = [&](int32_t p_q) { return r_line[p_q * p_stride]; };
	const auto crossing = [&](int32_t p_q, int32_t p_site) {
		return ((value_at(p_q) + edf_square(p_q)) - (value_at(p_site) + edf_square(p_site))) /
				float(2 * int64_t(p_q) - 2 * int64_t(p_site));
	};

	int32_t k = 0;
	sites[0] = 0;
	bounds[0] = -EDF_FAR;
	bounds[1] = EDF_FAR;
	for (int32_t q = 1; q < p_length; q++) {
		float s = crossing(q, sites[k]);
		while (k > 0 && s <= bounds[k]) {
			k--;
			s = crossing(q, sites[k]);
		}
		k++;
		sites[k] = q;
		bounds[k] = s;
		bounds[k + 1] = EDF_FAR;
	}
	k = 0;
	for (int32_t q = 0; q < p_length; q++) {
		while (bounds[k + 1] < float(q)) {
			k++;
		}
		distances[q] = edf_square(int64_t(q) - sites[k]) + value_at(sites[k]);
	}
	for (int32_t q = 0; q < p_length; q++) {
		r_line[q * p_stride] = distances[q];
	}
}

// x · y · z in 64 bits; a negative size gives -1 so that no array length matches it.
int64_t cell_count_of(const Vector3i &p_size) {
	if (p_size.x < 0 || p_size.y < 0 || p_size.z < 0) {
		return -1;
	}
	const uint64_t xy = uint64_t(p_size.x) * uint64_t(p_size.y);
	if (p_size.z != 0 && xy > uint64_t(INT64_MAX) / uint64_t(p_size.z)) {
		return -1;
	}
	return int64_t(xy * uint64_t(p_size.z));
}

} // namespace

Vector<uint32_t> Geometry3D::generate_edf(const Vector<bool> &p_voxels, const Vector3i &p_size, bool p_negative) {
	const int64_t float_count = cell_count_of(p_size);
	FAIL_COND_V((uint32_t)p_voxels.size() != float_count, Vector<uint32_t>());

	LocalVector<float> work;
	work.resize(uint32_t(float_count));
	const bool *voxels = p_voxels.ptr();
	bool any_plotted = false;
	for (int64_t i = 0; i < float_count; i++) {
		const bool plotted = voxels[i] != p_negative;
		work[uint32_t(i)] = plotted ? 0.0f : EDF_FAR;
		any_plotted = any_plotted || plotted;
	}

	Vector<uint32_t> result;
	result.resize(float_count);
	uint32_t *w = result.ptrw();
	if (!any_plotted) {
		for (int64_t i = 0; i < float_count; i++) {
			w[i] = 2147483647u;
		}
		return result;
	}

	const int64_t y_stride = p_size.x;
	const int64_t z_stride = y_stride * p_size.y;
	float *cells = work.ptr();
	for (int32_t x = 0; x < p_size.x; x++) {
		for (int32_t y = 0; y < p_size.y; y++) {
			squared_distance_line(&cells[x + y * y_stride], z_stride, p_size.z);
		}
	}
	for (int32_t z = 0; z < p_size.z; z++) {
		for (int32_t x = 0; x < p_size.x; x++) {
			squared_distance_line(&cells[x + z * z_stride], y_stride, p_size.y);
		}
	}
	for (int32_t z = 0; z < p_size.z; z++) {
		for (int32_t y = 0; y < p_size.y; y++) {
			squared_distance_line(&cells[y * y_stride + z * z_stride], 1, p_size.x);
		}
	}
	for (int64_t i = 0; i < float_count; i++) {
		w[i] = uint32_t(Math::float_to_int<int64_t>(Math::sqrt(cells[i])));
	}
	return result;
}

Vector<int8_t> Geometry3D::generate_sdf8(const Vector<uint32_t> &p_positive, const Vector<uint32_t> &p_negative) {
	FAIL_COND_V(p_positive.size() != p_negative.size(), Vector<int8_t>());
	const int64_t count = p_positive.size();
	Vector<int8_t> sdf;
	sdf.resize(count);
	int8_t *w = sdf.ptrw();
	const uint32_t *positive = p_positive.ptr();
	const uint32_t *negative = p_negative.ptr();
	for (int64_t i = 0; i < count; i++) {
		const int64_t difference = int64_t(int32_t(positive[i])) - int64_t(int32_t(negative[i]));
		w[i] = int8_t(Math::clamp<int64_t>(difference, -128, 127));
	}
	return sdf;
}
