#include "core/math/face3.h"
#include "core/math/geometry_3d.h"

#include "math_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

const Vector3 T0(0, 0, 0);
const Vector3 T1(1, 0, 0);
const Vector3 T2(0, 1, 0);

std::set<std::tuple<int, int, int>> rounded_set(const Vector<Vector3> &p_points) {
	std::set<std::tuple<int, int, int>> set;
	for (int64_t i = 0; i < p_points.size(); i++) {
		set.insert({ int(Math::round(p_points[i].x * 1000)), int(Math::round(p_points[i].y * 1000)), int(Math::round(p_points[i].z * 1000)) });
	}
	return set;
}

bool geometry_3d_same_points(const Vector<Vector3> &p_a, const Vector<Vector3> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (p_a[i] != p_b[i]) {
			return false;
		}
	}
	return true;
}

} // namespace

TEST(Geometry3D, RayAgainstTriangle) {
	Vector3 hit(-9, -9, -9);
	EXPECT_TRUE(Geometry3D::ray_intersects_triangle(Vector3(0.25f, 0.25f, 2), Vector3(0, 0, -1), T0, T1, T2, &hit));
	expect_near(hit, Vector3(0.25f, 0.25f, 0));
	// On an edge (u + v = 1) still hits.
	EXPECT_TRUE(Geometry3D::ray_intersects_triangle(Vector3(0.5f, 0.5f, 2), Vector3(0, 0, -1), T0, T1, T2));
	EXPECT_TRUE(Geometry3D::ray_intersects_triangle(Vector3(0, 0.5f, 2), Vector3(0, 0, -1), T0, T1, T2));

	hit = Vector3(-9, -9, -9);
	// Starting on the plane (t = 0), parallel, behind, outside: no hit, and the point stays.
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(0.25f, 0.25f, 0), Vector3(0, 0, -1), T0, T1, T2, &hit));
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(1, 0, 0), T0, T1, T2, &hit));
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(0, 0, 1), T0, T1, T2, &hit));
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(2, 2, 1), Vector3(0, 0, -1), T0, T1, T2, &hit));
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(), T0, T1, T2, &hit));
	EXPECT_FALSE(Geometry3D::ray_intersects_triangle(Vector3(NAN, 0.25f, 1), Vector3(0, 0, -1), T0, T1, T2, &hit));
	EXPECT_EQ(hit, Vector3(-9, -9, -9));
}

TEST(Geometry3D, SegmentAgainstTriangle) {
	Vector3 hit;
	EXPECT_TRUE(Geometry3D::segment_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(0.25f, 0.25f, -1), T0, T1, T2, &hit));
	expect_near(hit, Vector3(0.25f, 0.25f, 0));
	// Ending exactly on the triangle (t = 1) hits; ending before it does not.
	EXPECT_TRUE(Geometry3D::segment_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(0.25f, 0.25f, 0), T0, T1, T2));
	EXPECT_FALSE(Geometry3D::segment_intersects_triangle(Vector3(0.25f, 0.25f, 1), Vector3(0.25f, 0.25f, 0.1f), T0, T1, T2));
	EXPECT_FALSE(Geometry3D::segment_intersects_triangle(Vector3(0.25f, 0.25f, 0), Vector3(0.25f, 0.25f, -1), T0, T1, T2));
}

TEST(Geometry3D, SegmentAgainstSphere) {
	Vector3 hit;
	Vector3 normal;
	EXPECT_TRUE(Geometry3D::segment_intersects_sphere(Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(), 1, &hit, &normal));
	expect_near(hit, Vector3(-1, 0, 0));
	expect_near(normal, Vector3(-1, 0, 0));
	// Ending exactly at the entry point is a hit; starting inside is not.
	EXPECT_TRUE(Geometry3D::segment_intersects_sphere(Vector3(-5, 0, 0), Vector3(-1, 0, 0), Vector3(), 1));
	EXPECT_FALSE(Geometry3D::segment_intersects_sphere(Vector3(0.5f, 0, 0), Vector3(5, 0, 0), Vector3(), 1));
	EXPECT_FALSE(Geometry3D::segment_intersects_sphere(Vector3(-5, 2, 0), Vector3(5, 2, 0), Vector3(), 1));
	EXPECT_FALSE(Geometry3D::segment_intersects_sphere(Vector3(-5, 0, 0), Vector3(-5, 0, 0), Vector3(), 1));
	EXPECT_FALSE(Geometry3D::segment_intersects_sphere(Vector3(-5, 0, 0), Vector3(-3, 0, 0), Vector3(), 1));
	EXPECT_FALSE(Geometry3D::segment_intersects_sphere(Vector3(-5, 0, 0), Vector3(5, NAN, 0), Vector3(), 1));
}

TEST(Geometry3D, ClosestPointsBetweenSegments) {
	struct Case {
		Vector3 p0, p1, q0, q1, c1, c2;
	};
	const Case cases[] = {
		{ Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, -1, 1), Vector3(0, 1, 1), Vector3(0, 0, 0), Vector3(0, 0, 1) },
		{ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(0, 0, 0), Vector3(0, 1, 0) },
		{ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(1, 2, 0), Vector3(1, 0, 0), Vector3(1, 0, 0) },
		// A zero-length first segment projects onto the second.
		{ Vector3(0.5f, 1, 0), Vector3(0.5f, 1, 0), Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0.5f, 1, 0), Vector3(0.5f, 0, 0) },
		// Skew segments whose nearest points are ends of both.
		{ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 1, 1), Vector3(2, 3, 1), Vector3(1, 0, 0), Vector3(2, 1, 1) },
	};
	for (const Case &c : cases) {
		Vector3 c1;
		Vector3 c2;
		Geometry3D::get_closest_points_between_segments(c.p0, c.p1, c.q0, c.q1, c1, c2);
		expect_near(c1, c.c1, 1e-6f);
		expect_near(c2, c.c2, 1e-6f);
		EXPECT_NEAR(Geometry3D::closest_distance_between_segments(c.p0, c.p1, c.q0, c.q1), (c.c1 - c.c2).length(), 1e-6f);
	}
}

TEST(Geometry3D, ClosestPointToSegment) {
	const Vector3 a(1, 1, 1);
	const Vector3 b(3, 1, 1);
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment(Vector3(2, 5, -4), a, b), Vector3(2, 1, 1));
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment(Vector3(-4, 0, 0), a, b), a);
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment(Vector3(9, 0, 0), a, b), b);
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment_uncapped(Vector3(-4, 0, 0), a, b), Vector3(-4, 1, 1));
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment(Vector3(5, 5, 5), a, a), a);
	EXPECT_EQ(Geometry3D::get_closest_point_to_segment_uncapped(Vector3(5, 5, 5), a, a), a);
}

TEST(Geometry3D, TriangleBarycentricCoords) {
	const Vector3 a(0, 0, 0);
	const Vector3 b(2, 0, 0);
	const Vector3 c(0, 2, 0);
	EXPECT_EQ(Geometry3D::get_triangle_barycentric_coords(a, a, b, c), Vector3(1, 0, 0));
	EXPECT_EQ(Geometry3D::get_triangle_barycentric_coords(b, a, b, c), Vector3(0, 1, 0));
	EXPECT_EQ(Geometry3D::get_triangle_barycentric_coords(c, a, b, c), Vector3(0, 0, 1));
	expect_near(Geometry3D::get_triangle_barycentric_coords(Vector3(0.5f, 0.5f, 0), a, b, c), Vector3(0.5f, 0.25f, 0.25f));
	// Off the plane the point is projected; outside the triangle a weight goes negative.
	expect_near(Geometry3D::get_triangle_barycentric_coords(Vector3(0.5f, 0.5f, 7), a, b, c), Vector3(0.5f, 0.25f, 0.25f));
	expect_near(Geometry3D::get_triangle_barycentric_coords(Vector3(4, 0, 0), a, b, c), Vector3(-1, 2, 0));
	EXPECT_EQ(Geometry3D::get_triangle_barycentric_coords(Vector3(1, 1, 1), a, Vector3(1, 1, 1), Vector3(2, 2, 2)), Vector3());
}

TEST(Geometry3D, SegmentAgainstConvex) {
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(1, 1, 1));
	Vector3 point;
	Vector3 normal;
	ASSERT_TRUE(Geometry3D::segment_intersects_convex(Vector3(-3, 0.5f, 0), Vector3(3, 0.5f, 0), box.ptr(), box.size(), &point, &normal));
	expect_near(point, Vector3(-1, 0.5f, 0));
	EXPECT_EQ(normal, Vector3(-1, 0, 0));
	ASSERT_TRUE(Geometry3D::segment_intersects_convex(Vector3(0, 0, 5), Vector3(0, 0, -5), box.ptr(), box.size(), &point, &normal));
	expect_near(point, Vector3(0, 0, 1));
	EXPECT_EQ(normal, Vector3(0, 0, 1));

	const struct {
		const char *name;
		Vector3 from, to;
		int64_t plane_count;
	} misses[] = {
		{ "no planes", Vector3(-3, 0, 0), Vector3(3, 0, 0), 0 },
		{ "starts inside", Vector3(0, 0, 0), Vector3(3, 0, 0), 6 },
		{ "parallel outside a plane", Vector3(-3, 2, 0), Vector3(3, 2, 0), 6 },
		{ "stops short", Vector3(-3, 0, 0), Vector3(-2, 0, 0), 6 },
		{ "passes by", Vector3(-3, 0, 0), Vector3(0, 3, 0), 6 },
		{ "zero length", Vector3(-3, 0, 0), Vector3(-3, 0, 0), 6 },
	};
	for (const auto &miss : misses) {
		SCOPED_TRACE(miss.name);
		EXPECT_FALSE(Geometry3D::segment_intersects_convex(miss.from, miss.to, box.ptr(), miss.plane_count, &point, &normal));
	}
}

TEST(Geometry3D, SegmentAgainstCylinder) {
	// Radius 1, height 4 along z.
	Vector3 point;
	Vector3 normal;
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 0, 0), Vector3(3, 0, 0), 4, 1, &point, &normal));
	expect_near(point, Vector3(-1, 0, 0));
	expect_near(normal, Vector3(-1, 0, 0));
	// Along the axis through either cap.
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(0, 0, 5), Vector3(0, 0, -5), 4, 1, &point, &normal));
	expect_near(point, Vector3(0, 0, 2));
	EXPECT_EQ(normal, Vector3(0, 0, 1));
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(0.5f, 0, -5), Vector3(0.5f, 0, 5), 4, 1, &point, &normal));
	expect_near(point, Vector3(0.5f, 0, -2));
	EXPECT_EQ(normal, Vector3(0, 0, -1));
	// From inside: the start, with the normal of its axis coordinate alone (zero on the middle plane).
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(0.2f, 0.1f, 0.5f), Vector3(3, 0, 0), 4, 1, &point, &normal));
	EXPECT_EQ(point, Vector3(0.2f, 0.1f, 0.5f));
	EXPECT_EQ(normal, Vector3(0, 0, 1));
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(0.2f, 0.1f, 0), Vector3(3, 0, 0), 4, 1, &point, &normal));
	EXPECT_EQ(normal, Vector3());
	// Along the y axis: the side normal drops y.
	ASSERT_TRUE(Geometry3D::segment_intersects_cylinder(Vector3(0, 0.5f, 3), Vector3(0, 0.5f, -3), 4, 1, &point, &normal, Vector3::AXIS_Y));
	expect_near(point, Vector3(0, 0.5f, 1));
	expect_near(normal, Vector3(0, 0, 1));

	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(1, 0, 0), Vector3(1, 0, 5e-6f), 4, 1, &point, &normal));
	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 2, 0), Vector3(3, 2, 0), 4, 1, &point, &normal));
	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 0, 3), Vector3(3, 0, 3), 4, 1, &point, &normal));
	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 0, 0), Vector3(-2, 0, 0), 4, 1, &point, &normal));

	ErrorCapture capture;
	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 0, 0), Vector3(3, 0, 0), 4, 1, &point, &normal, -1));
	EXPECT_TRUE(capture.has_error("Condition \"p_cylinder_axis < 0\" is true. Returning: false", "segment_intersects_cylinder"));
	EXPECT_FALSE(Geometry3D::segment_intersects_cylinder(Vector3(-3, 0, 0), Vector3(3, 0, 0), 4, 1, &point, &normal, 3));
	EXPECT_TRUE(capture.has_error("Condition \"p_cylinder_axis > 2\" is true. Returning: false", "segment_intersects_cylinder"));
	EXPECT_EQ(capture.count(), 2u);
}

TEST(Geometry3D, ClipPolygon) {
	Vector<Vector3> square;
	square.push_back(Vector3(0, 0, 0));
	square.push_back(Vector3(2, 0, 0));
	square.push_back(Vector3(2, 2, 0));
	square.push_back(Vector3(0, 2, 0));

	// Keeps x < 1: the crossing on the way out, the one on the way back, and the inner corners.
	const Vector<Vector3> half = Geometry3D::clip_polygon(square, Plane(Vector3(1, 0, 0), 1));
	ASSERT_EQ(half.size(), 4);
	expect_near(half[0], Vector3(0, 0, 0));
	expect_near(half[1], Vector3(1, 0, 0));
	expect_near(half[2], Vector3(1, 2, 0));
	expect_near(half[3], Vector3(0, 2, 0));

	// A corner cut off.
	const Vector<Vector3> corner = Geometry3D::clip_polygon(square, Plane(Vector3(1, 1, 0).normalized(), 3 / Math::sqrt(2.0f)));
	ASSERT_EQ(corner.size(), 5);
	expect_near(corner[2], Vector3(2, 1, 0), 1e-5f);
	expect_near(corner[3], Vector3(1, 2, 0), 1e-5f);

	// Every vertex within the tolerance: unchanged; all outside: empty; none outside: unchanged.
	const Vector<Vector3> on_plane = Geometry3D::clip_polygon(square, Plane(Vector3(0, 0, 1), 5e-6f));
	EXPECT_TRUE(geometry_3d_same_points(on_plane, square));
	EXPECT_TRUE(Geometry3D::clip_polygon(square, Plane(Vector3(0, 0, 1), -1)).is_empty());
	EXPECT_TRUE(geometry_3d_same_points(Geometry3D::clip_polygon(square, Plane(Vector3(0, 0, 1), 1)), square));
	EXPECT_TRUE(Geometry3D::clip_polygon(Vector<Vector3>(), Plane(Vector3(0, 0, 1), 1)).is_empty());
	// Vertices on the plane stay, outside ones go.
	const Vector<Vector3> touching = Geometry3D::clip_polygon(square, Plane(Vector3(1, 0, 0), 0));
	EXPECT_TRUE(touching.is_empty());
	const Vector<Vector3> edge_kept = Geometry3D::clip_polygon(square, Plane(Vector3(1, 0, 0), 2 - 5e-6f));
	EXPECT_TRUE(geometry_3d_same_points(edge_kept, square));
}

TEST(Geometry3DPlanes, BoxCylinderSphereCapsule) {
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(1, 2, 3));
	ASSERT_EQ(box.size(), 6);
	const real_t box_d[] = { 1, 1, 2, 2, 3, 3 };
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(box[i].d, box_d[i]);
		EXPECT_EQ(box[i].normal[i / 2], i % 2 ? -1.0f : 1.0f);
	}

	const Vector<Plane> cylinder = Geometry3D::build_cylinder_planes(2, 6, 4, Vector3::AXIS_Z);
	ASSERT_EQ(cylinder.size(), 6);
	const Vector3 sides[] = { Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, -1, 0) };
	for (int i = 0; i < 4; i++) {
		expect_near(cylinder[i].normal, sides[i], 1e-6f);
		EXPECT_EQ(cylinder[i].d, 2.0f);
	}
	EXPECT_EQ(cylinder[4], Plane(Vector3(0, 0, 1), 3));
	EXPECT_EQ(cylinder[5], Plane(Vector3(0, 0, -1), 3));
	EXPECT_EQ(Geometry3D::build_cylinder_planes(2, 6, 0).size(), 2); // The caps alone.
	EXPECT_EQ(Geometry3D::build_cylinder_planes(2, 6, -3).size(), 2);

	// lats = 1: per longitude the equator plane, then both poles.
	const Vector<Plane> sphere = Geometry3D::build_sphere_planes(5, 1, 3, Vector3::AXIS_Y);
	ASSERT_EQ(sphere.size(), 9);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(sphere[3 * i].normal.y, 0.0f);
		EXPECT_EQ(sphere[3 * i + 1], Plane(Vector3(0, 1, 0), 5));
		EXPECT_EQ(sphere[3 * i + 2], Plane(Vector3(0, -1, 0), 5));
	}
	// lats = 2: the first latitude halfway between equator and pole.
	const Vector<Plane> sphere2 = Geometry3D::build_sphere_planes(5, 2, 1, Vector3::AXIS_Z);
	ASSERT_EQ(sphere2.size(), 5);
	expect_near(sphere2[1].normal, Vector3(1, 0, 1).normalized(), 1e-6f);
	expect_near(sphere2[2].normal, Vector3(1, 0, -1).normalized(), 1e-6f);
	EXPECT_TRUE(Geometry3D::build_sphere_planes(5, 2, 0).is_empty());
	EXPECT_EQ(Geometry3D::build_sphere_planes(5, 0, 4).size(), 4);

	const Vector<Plane> capsule = Geometry3D::build_capsule_planes(1, 4, 2, 1, Vector3::AXIS_X);
	ASSERT_EQ(capsule.size(), 6);
	EXPECT_EQ(capsule[0].d, 1.0f);
	EXPECT_EQ(capsule[1], Plane(Vector3(1, 0, 0), 3)); // height/2 + radius
	EXPECT_EQ(capsule[2], Plane(Vector3(-1, 0, 0), 3));
	EXPECT_TRUE(Geometry3D::build_capsule_planes(1, 4, 0, 3).is_empty());
}

TEST(Geometry3DPlanes, AxisOutOfRangeReportsFromEachBuilder) {
	ErrorCapture errors;
	EXPECT_TRUE(Geometry3D::build_cylinder_planes(1, 1, 4, 3).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_axis = 3 is out of bounds (3 = 3).", "build_cylinder_planes"));
	EXPECT_TRUE(Geometry3D::build_sphere_planes(1, 1, 4, 3).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_axis = 3 is out of bounds (3 = 3).", "build_sphere_planes"));
	EXPECT_TRUE(Geometry3D::build_capsule_planes(1, 1, 4, 1, -1).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_axis = -1 is out of bounds (3 = 3).", "build_capsule_planes"));
	EXPECT_EQ(errors.count(), 3u);
}

TEST(Geometry3DPlanes, ConvexMeshPoints) {
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(1, 1, 1));
	const Vector<Vector3> corners = Geometry3D::compute_convex_mesh_points(box.ptr(), int32_t(box.size()));
	EXPECT_EQ(corners.size(), 8);
	EXPECT_EQ(rounded_set(corners).size(), 8u);
	for (int64_t i = 0; i < corners.size(); i++) {
		EXPECT_EQ(corners[i].abs(), Vector3(1, 1, 1));
	}

	// A square pyramid: its apex is where four planes meet, listed once per qualifying triple.
	Vector<Plane> pyramid;
	pyramid.push_back(Plane(Vector3(0, -1, 0), 0));
	for (const Vector3 &n : { Vector3(1, 1, 0), Vector3(-1, 1, 0), Vector3(0, 1, 1), Vector3(0, 1, -1) }) {
		pyramid.push_back(Plane(n.normalized(), n.normalized().dot(Vector3(0, 1, 0))));
	}
	const Vector<Vector3> pyramid_points = Geometry3D::compute_convex_mesh_points(pyramid.ptr(), int32_t(pyramid.size()));
	int apex = 0;
	for (int64_t i = 0; i < pyramid_points.size(); i++) {
		apex += pyramid_points[i].is_equal_approx(Vector3(0, 1, 0)) ? 1 : 0;
	}
	EXPECT_EQ(apex, 4);
	EXPECT_EQ(rounded_set(pyramid_points).size(), 5u);
	EXPECT_TRUE(Geometry3D::compute_convex_mesh_points(box.ptr(), 2).is_empty());
}

TEST(Geometry3DPlanes, PolyhedronFromBoxPlanes) {
	const Geometry3D::PolyhedronData mesh = Geometry3D::polyhedron_from_planes(Geometry3D::build_box_planes(Vector3(1, 2, 3)));
	ASSERT_EQ(mesh.faces.size(), 6u);
	EXPECT_EQ(mesh.vertices.size(), 8u);
	ASSERT_EQ(mesh.edges.size(), 12u);
	for (uint32_t i = 0; i < mesh.faces.size(); i++) {
		EXPECT_EQ(mesh.faces[i].indices.size(), 4u);
	}
	for (uint32_t i = 0; i < mesh.edges.size(); i++) {
		EXPECT_GE(mesh.edges[i].first_face, 0);
		EXPECT_GE(mesh.edges[i].second_face, 0);
		EXPECT_NE(mesh.edges[i].first_face, mesh.edges[i].second_face);
	}
	for (uint32_t i = 0; i < mesh.vertices.size(); i++) {
		expect_near(mesh.vertices[i].abs(), Vector3(1, 2, 3), 1e-4f);
	}
	// Clockwise seen from outside.
	const Geometry3D::PolyhedronFace &face = mesh.faces[0];
	const Plane clockwise(mesh.vertices[face.indices[0]], mesh.vertices[face.indices[1]], mesh.vertices[face.indices[2]]);
	expect_near(clockwise.normal, face.plane.normal, 1e-5f);
}

TEST(Geometry3DPlanes, PolyhedronEdgeCases) {
	// A duplicate plane does not clip its twin and gives a duplicate face.
	Vector<Plane> planes = Geometry3D::build_box_planes(Vector3(1, 1, 1));
	planes.push_back(planes[0]);
	EXPECT_EQ(Geometry3D::polyhedron_from_planes(planes).faces.size(), 7u);

	// Two half-spaces that share nothing enclose nothing.
	Vector<Plane> apart;
	apart.push_back(Plane(Vector3(1, 0, 0), -1));
	apart.push_back(Plane(Vector3(-1, 0, 0), -1));
	const Geometry3D::PolyhedronData empty = Geometry3D::polyhedron_from_planes(apart);
	EXPECT_EQ(empty.faces.size(), 0u);
	EXPECT_EQ(empty.vertices.size(), 0u);
	EXPECT_EQ(empty.edges.size(), 0u);

	// Faces start as squares of half-size 1024: a box wider than that comes out cut short.
	const Geometry3D::PolyhedronData wide = Geometry3D::polyhedron_from_planes(Geometry3D::build_box_planes(Vector3(2000, 2000, 2000)));
	ASSERT_EQ(wide.faces.size(), 6u);
	real_t largest = 0;
	for (uint32_t i = 0; i < wide.vertices.size(); i++) {
		for (int axis = 0; axis < 3; axis++) {
			if (Math::abs(wide.vertices[i][axis]) < 1999) {
				largest = std::max(largest, Math::abs(wide.vertices[i][axis]));
			}
		}
	}
	EXPECT_NEAR(largest, 1024.0f, 0.01f);
}

TEST(Geometry3DPlanes, CompactVertices) {
	Geometry3D::PolyhedronData mesh;
	for (int i = 0; i < 5; i++) {
		mesh.vertices.push_back(Vector3(real_t(i), 0, 0));
	}
	Geometry3D::PolyhedronFace face;
	face.indices.push_back(3);
	face.indices.push_back(1);
	face.indices.push_back(3);
	mesh.faces.push_back(face);
	Geometry3D::PolyhedronEdge edge;
	edge.first_vertex = 4;
	edge.second_vertex = 1;
	mesh.edges.push_back(edge);

	mesh.compact_vertices();
	ASSERT_EQ(mesh.vertices.size(), 3u);
	EXPECT_EQ(mesh.vertices[0].x, 3.0f);
	EXPECT_EQ(mesh.vertices[1].x, 1.0f);
	EXPECT_EQ(mesh.vertices[2].x, 4.0f);
	EXPECT_EQ(mesh.faces[0].indices[0], 0);
	EXPECT_EQ(mesh.faces[0].indices[1], 1);
	EXPECT_EQ(mesh.faces[0].indices[2], 0);
	EXPECT_EQ(mesh.edges[0].first_vertex, 2);
	EXPECT_EQ(mesh.edges[0].second_vertex, 1);
}

TEST(Geometry3DVoxels, WrapWithoutTrianglesGivesNothing) {
	real_t error = 0;
	EXPECT_TRUE(Geometry3D::wrap_in_voxels(Vector<Face3>(), &error).is_empty());
	EXPECT_NEAR(error, 0.034641f, 1e-6f);
}

TEST(Geometry3DVoxels, WrapOfOneSmallTriangleIsOneCellBox) {
	Vector<Face3> faces;
	faces.push_back(Face3(Vector3(0, 0, 0), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0)));
	real_t error = 0;
	const Vector<Face3> wrapped = Geometry3D::wrap_in_voxels(faces, &error);
	ASSERT_EQ(wrapped.size(), 12); // Six sides of one cell.
	real_t area = 0;
	for (int64_t i = 0; i < wrapped.size(); i++) {
		area += wrapped[i].get_area();
		for (int j = 0; j < 3; j++) {
			EXPECT_GE(wrapped[i].vertex[j].x, -0.0101f);
			EXPECT_LE(wrapped[i].vertex[j].x, 0.5101f);
		}
	}
	EXPECT_NEAR(area, 2 * (0.52f * 0.52f) + 4 * (0.52f * 0.02f), 1e-4f);
}

TEST(Geometry3DVoxels, LargeSoupIsCappedAtTwentyCells) {
	Vector<Face3> faces;
	faces.push_back(Face3(Vector3(0, 0, 0), Vector3(100, 0, 0), Vector3(0, 50, 30)));
	real_t error = 0;
	const Vector<Face3> wrapped = Geometry3D::wrap_in_voxels(faces, &error);
	EXPECT_FALSE(wrapped.is_empty());
	const Vector3 size(100.02f, 50.02f, 30.02f);
	EXPECT_NEAR(error, (size / 20.0f).length(), 1e-3f);
	// Corners lie on multiples of the voxel size from the grown bounds.
	const Vector3 voxel = size / 20.0f;
	for (int64_t i = 0; i < wrapped.size(); i++) {
		const real_t cells = (wrapped[i].vertex[0].x + 0.01f) / voxel.x;
		EXPECT_NEAR(cells, Math::round(cells), 1e-3f);
	}
}

TEST(Geometry3DVoxels, WrapOfAClosedShellKeepsOnlyItsOutside) {
	// The six faces of a 6-unit cube: interior cells are enclosed, so only the outer surface remains.
	Vector<Face3> faces;
	const real_t s = 6;
	const Vector3 c[8] = { Vector3(0, 0, 0), Vector3(0, 0, s), Vector3(0, s, 0), Vector3(0, s, s), Vector3(s, 0, 0), Vector3(s, 0, s), Vector3(s, s, 0), Vector3(s, s, s) };
	const int quads[6][4] = { { 0, 1, 3, 2 }, { 4, 6, 7, 5 }, { 0, 4, 5, 1 }, { 2, 3, 7, 6 }, { 0, 2, 6, 4 }, { 1, 5, 7, 3 } };
	for (const auto &q : quads) {
		faces.push_back(Face3(c[q[0]], c[q[1]], c[q[2]]));
		faces.push_back(Face3(c[q[2]], c[q[3]], c[q[0]]));
	}
	const Vector<Face3> wrapped = Geometry3D::wrap_in_voxels(faces);
	// 7 cells per axis: the outer surface has 6 · 7 · 7 squares, two triangles each.
	EXPECT_EQ(wrapped.size(), 6 * 7 * 7 * 2);
}

TEST(Geometry3DDistanceFields, EdfAndSdf8) {
	Vector<bool> voxels;
	voxels.push_back(true);
	voxels.push_back(false);
	voxels.push_back(false);
	const Vector<uint32_t> positive = Geometry3D::generate_edf(voxels, Vector3i(3, 1, 1), false);
	const Vector<uint32_t> negative = Geometry3D::generate_edf(voxels, Vector3i(3, 1, 1), true);
	ASSERT_EQ(positive.size(), 3);
	ASSERT_EQ(negative.size(), 3);
	EXPECT_EQ(positive[0], 0u);
	EXPECT_EQ(positive[1], 1u);
	EXPECT_EQ(positive[2], 2u);
	EXPECT_EQ(negative[0], 1u);
	EXPECT_EQ(negative[1], 0u);
	EXPECT_EQ(negative[2], 0u);
	const Vector<int8_t> sdf = Geometry3D::generate_sdf8(negative, positive);
	ASSERT_EQ(sdf.size(), 3);
	EXPECT_EQ(sdf[0], 1);
	const Vector<int8_t> signed_field = Geometry3D::generate_sdf8(positive, negative);
	EXPECT_EQ(signed_field[0], -1);
	EXPECT_EQ(signed_field[1], 1);
	EXPECT_EQ(signed_field[2], 2);
}

TEST(Geometry3DDistanceFields, EdfInThreeDimensionsAndLongLines) {
	// One plotted cell in a 4 x 3 x 2 grid: truncated Euclidean distances.
	Vector<bool> voxels;
	voxels.resize(24);
	voxels.set(0, true);
	const Vector<uint32_t> field = Geometry3D::generate_edf(voxels, Vector3i(4, 3, 2), false);
	ASSERT_EQ(field.size(), 24);
	for (int z = 0; z < 2; z++) {
		for (int y = 0; y < 3; y++) {
			for (int x = 0; x < 4; x++) {
				EXPECT_EQ(field[x + y * 4 + z * 12], uint32_t(Math::sqrt(float(x * x + y * y + z * z))));
			}
		}
	}

	// A line longer than the stack work arrays.
	Vector<bool> line;
	line.resize(1000);
	line.set(999, true);
	const Vector<uint32_t> far = Geometry3D::generate_edf(line, Vector3i(1000, 1, 1), false);
	ASSERT_EQ(far.size(), 1000);
	for (int i = 0; i < 1000; i++) {
		EXPECT_EQ(far[i], uint32_t(999 - i));
	}
}

TEST(Geometry3DDistanceFields, GridWithoutPlottedCellsStaysPositive) {
	Vector<bool> voxels;
	voxels.resize(8);
	const Vector<uint32_t> field = Geometry3D::generate_edf(voxels, Vector3i(2, 2, 2), false);
	ASSERT_EQ(field.size(), 8);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(field[i], 2147483647u);
	}
	const Vector<uint32_t> inside = Geometry3D::generate_edf(voxels, Vector3i(2, 2, 2), true);
	const Vector<int8_t> sdf = Geometry3D::generate_sdf8(field, inside);
	EXPECT_EQ(sdf[0], 127);
}

TEST(Geometry3DDistanceFields, Sdf8Clamps) {
	Vector<uint32_t> a;
	Vector<uint32_t> b;
	a.push_back(500);
	b.push_back(0);
	a.push_back(0);
	b.push_back(500);
	a.push_back(0x7fffffffu);
	b.push_back(0x80000000u); // Read as INT32_MIN: the 64-bit difference stays positive.
	const Vector<int8_t> sdf = Geometry3D::generate_sdf8(a, b);
	ASSERT_EQ(sdf.size(), 3);
	EXPECT_EQ(sdf[0], 127);
	EXPECT_EQ(sdf[1], -128);
	EXPECT_EQ(sdf[2], 127);
}

TEST(Geometry3DDistanceFields, LengthMismatchesReport) {
	ErrorCapture errors;
	Vector<bool> voxels;
	voxels.resize(3);
	EXPECT_TRUE(Geometry3D::generate_edf(voxels, Vector3i(2, 2, 1), false).is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"(uint32_t)p_voxels.size() != float_count\" is true. Returning: Vector<uint32_t>()", "generate_edf"));
	// Negative and wrapping sizes never match a short array.
	EXPECT_TRUE(Geometry3D::generate_edf(voxels, Vector3i(-1, -3, 1), false).is_empty());
	EXPECT_TRUE(Geometry3D::generate_edf(voxels, Vector3i(65536, 65536, 1), false).is_empty());
	Vector<bool> none;
	EXPECT_TRUE(Geometry3D::generate_edf(none, Vector3i(65536, 65536, 1), false).is_empty());
	EXPECT_EQ(errors.count(), 4u);

	Vector<uint32_t> one;
	one.push_back(1);
	EXPECT_TRUE(Geometry3D::generate_sdf8(one, Vector<uint32_t>()).is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"p_positive.size() != p_negative.size()\" is true. Returning: Vector<int8_t>()", "generate_sdf8"));
}
