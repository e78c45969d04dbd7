#include "core/math/face3.h"
#include "core/math/geometry_3d.h"
#include "core/math/plane.h"
#include "core/math/triangle_mesh.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "math_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace {

Vector<Vector3> faces_of(std::initializer_list<Vector3> p_corners) {
	Vector<Vector3> faces;
	for (const Vector3 &corner : p_corners) {
		faces.push_back(corner);
	}
	return faces;
}

// A square at height p_z, as two triangles.
void add_square(Vector<Vector3> &r_faces, real_t p_z, real_t p_half = 1) {
	const Vector3 a(-p_half, -p_half, p_z);
	const Vector3 b(p_half, -p_half, p_z);
	const Vector3 c(p_half, p_half, p_z);
	const Vector3 d(-p_half, p_half, p_z);
	for (const Vector3 &corner : { a, b, c, c, d, a }) {
		r_faces.push_back(corner);
	}
}

Vector<Vector3> random_soup(std::mt19937 &r_generator, int p_count, real_t p_extent) {
	std::uniform_real_distribution<float> position(-p_extent, p_extent);
	std::uniform_real_distribution<float> offset(-1, 1);
	Vector<Vector3> faces;
	for (int i = 0; i < p_count; i++) {
		const Vector3 center(position(r_generator), position(r_generator), position(r_generator));
		for (int j = 0; j < 3; j++) {
			faces.push_back(center + Vector3(offset(r_generator), offset(r_generator), offset(r_generator)));
		}
	}
	return faces;
}

// The nearest hit over every face, by the same key as the mesh, ignoring the hierarchy.
bool brute_force_ray(const TriangleMesh &p_mesh, const Vector3 &p_from, const Vector3 &p_dir, Vector3 &r_point, int32_t &r_face) {
	const Vector<Face3> faces = p_mesh.get_faces();
	real_t best = 1e20f;
	bool hit = false;
	for (int64_t i = 0; i < faces.size(); i++) {
		Vector3 point;
		if (faces[i].intersects_ray(p_from, p_dir, &point) && p_dir.dot(point) < best) {
			best = p_dir.dot(point);
			r_point = point;
			r_face = int32_t(i);
			hit = true;
		}
	}
	return hit;
}

} // namespace

TEST(TriangleMesh, WeldsCornersThatSnapToTheSamePosition) {
	// Two triangles sharing an edge whose corners differ below the snapping step.
	TriangleMesh mesh;
	mesh.create(faces_of({ Vector3(0, 0, 0), Vector3(1.00001f, 0, 0), Vector3(0, 1, 0),
			Vector3(1.00003f, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0) }));
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(mesh.get_vertices().size(), 4);

	TriangleMesh apart;
	apart.create(faces_of({ Vector3(0, 0, 0), Vector3(1.00001f, 0, 0), Vector3(0, 1, 0),
			Vector3(1.00006f, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0) }));
	ASSERT_TRUE(apart.is_valid());
	EXPECT_EQ(apart.get_vertices().size(), 5);

	Vector<int32_t> indices;
	mesh.get_indices(indices);
	const int32_t expected[] = { 0, 1, 2, 1, 3, 2 };
	ASSERT_EQ(indices.size(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(indices[i], expected[i]);
	}
	// The stored faces use the snapped positions.
	EXPECT_EQ(mesh.get_faces()[0].vertex[1], Vector3(1, 0, 0));
	const Vector<Vector3> corners = mesh.get_faces_bind();
	ASSERT_EQ(corners.size(), 6);
	EXPECT_EQ(corners[3], Vector3(1, 0, 0));
}

TEST(TriangleMesh, OneTriangleIsOneNodeAtDepthOne) {
	TriangleMesh mesh;
	mesh.create(faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }));
	ASSERT_TRUE(mesh.is_valid());
	ASSERT_EQ(mesh.get_bvh().size(), 1);
	EXPECT_EQ(mesh.get_bvh()[0].face_index, 0);
	EXPECT_EQ(mesh.get_max_depth(), 1);
	EXPECT_EQ(mesh.get_triangles()[0].normal, Vector3(0, 0, -1));
}

TEST(TriangleMesh, HierarchyKeepsLeavesFirstAndParentsAfterChildren) {
	std::mt19937 generator(5);
	TriangleMesh mesh;
	const int count = 333;
	mesh.create(random_soup(generator, count, 50));
	ASSERT_TRUE(mesh.is_valid());
	const Vector<TriangleMesh::BVHNode> &bvh = mesh.get_bvh();
	ASSERT_EQ(bvh.size(), 2 * count - 1);
	for (int i = 0; i < count; i++) {
		EXPECT_EQ(bvh[i].face_index, i);
		EXPECT_EQ(bvh[i].left, -1);
	}
	for (int i = count; i < bvh.size(); i++) {
		const TriangleMesh::BVHNode &node = bvh[i];
		EXPECT_EQ(node.face_index, -1);
		ASSERT_LT(node.left, i);
		ASSERT_LT(node.right, i);
		// Position and size store the box, so its end may round by an ulp.
		EXPECT_TRUE(node.aabb.grow(1e-4f).encloses(bvh[node.left].aabb));
		EXPECT_TRUE(node.aabb.grow(1e-4f).encloses(bvh[node.right].aabb));
	}
	EXPECT_EQ(mesh.get_max_depth(), 1 + 9); // ceil(log2 333) = 9
}

TEST(TriangleMesh, SegmentReportsTheNearerHitWithItsNormalFacingBegin) {
	Vector<Vector3> faces;
	add_square(faces, 0);
	add_square(faces, 5);
	TriangleMesh mesh;
	mesh.create(faces);

	Vector3 point;
	Vector3 normal;
	int32_t face = -1;
	int32_t surface = -1;
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.3f, 10), Vector3(0.2f, 0.3f, -10), point, normal, &surface, &face));
	expect_near(point, Vector3(0.2f, 0.3f, 5));
	EXPECT_EQ(normal, Vector3(0, 0, 1));
	EXPECT_GE(face, 2);
	EXPECT_EQ(surface, 0);

	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.3f, -10), Vector3(0.2f, 0.3f, 10), point, normal));
	expect_near(point, Vector3(0.2f, 0.3f, 0));
	EXPECT_EQ(normal, Vector3(0, 0, -1));

	// Ends before the first square.
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0.2f, 0.3f, 10), Vector3(0.2f, 0.3f, 6), point, normal));
}

TEST(TriangleMesh, HitsBeyondTheStartingKeyAreNotReported) {
	// A square far along +z: the segment key is n·p with a unit n, the ray key dir·p.
	Vector<Vector3> far_faces;
	add_square(far_faces, 2e10f, 1e9f);
	TriangleMesh far;
	far.create(far_faces);
	Vector3 point;
	Vector3 normal;
	EXPECT_FALSE(far.intersect_segment(Vector3(0, 0, 1.5e10f), Vector3(0, 0, 2.5e10f), point, normal));

	Vector<Vector3> near_faces;
	add_square(near_faces, 2e9f, 1e8f);
	TriangleMesh near;
	near.create(near_faces);
	EXPECT_TRUE(near.intersect_segment(Vector3(0, 0, 1.5e9f), Vector3(0, 0, 2.5e9f), point, normal));

	// The ray's direction is not normalised, so its length scales the key.
	EXPECT_TRUE(far.intersect_ray(Vector3(0, 0, 0), Vector3(0, 0, 1), point, normal));
	EXPECT_FALSE(far.intersect_ray(Vector3(0, 0, 0), Vector3(0, 0, 1e11f), point, normal));
	EXPECT_FALSE(far.intersect_ray(Vector3(0, 0, 0), Vector3(), point, normal));
}

TEST(TriangleMesh, RayHitsMatchAFullSearch) {
	std::mt19937 generator(11);
	TriangleMesh mesh;
	mesh.create(random_soup(generator, 500, 20));
	ASSERT_TRUE(mesh.is_valid());
	std::uniform_real_distribution<float> coordinate(-30, 30);
	int hits = 0;
	for (int i = 0; i < 300; i++) {
		const Vector3 from(coordinate(generator), coordinate(generator), coordinate(generator));
		const Vector3 dir = (Vector3(coordinate(generator), coordinate(generator), coordinate(generator)) * 0.3f - from);
		Vector3 point;
		Vector3 normal;
		int32_t face = -1;
		Vector3 expected_point;
		int32_t expected_face = -1;
		const bool hit = mesh.intersect_ray(from, dir, point, normal, nullptr, &face);
		ASSERT_EQ(hit, brute_force_ray(mesh, from, dir, expected_point, expected_face)) << i;
		if (hit) {
			hits++;
			EXPECT_EQ(point, expected_point);
			EXPECT_LE(normal.dot(dir), 0.0f);
			EXPECT_TRUE(Math::abs(normal.dot(mesh.get_faces()[face].get_plane().normal)) > 0.999f);
		}
	}
	EXPECT_GT(hits, 30);
}

TEST(TriangleMesh, InvalidInputReportsAndEveryQueryIsEmpty) {
	ErrorCapture errors;
	TriangleMesh mesh;
	EXPECT_FALSE(mesh.create_from_faces(faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 1) })));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_TRUE(errors.has_error("Condition \"!fc || ((fc % 3) != 0)\" is true.", "create"));
	EXPECT_FALSE(mesh.create_from_faces(Vector<Vector3>()));
	EXPECT_EQ(errors.count(), 2u);

	Vector3 point;
	Vector3 normal;
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0, 0, 1), Vector3(0, 0, -1), point, normal));
	EXPECT_FALSE(mesh.intersect_ray(Vector3(0, 0, 1), Vector3(0, 0, -1), point, normal));
	EXPECT_TRUE(mesh.get_faces().is_empty());
	EXPECT_TRUE(mesh.get_faces_bind().is_empty());
	Vector<int32_t> indices;
	indices.push_back(42);
	mesh.get_indices(indices);
	ASSERT_EQ(indices.size(), 1);
	EXPECT_EQ(indices[0], 42);
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(10, 10, 10));
	const Vector3 corner(10, 10, 10);
	EXPECT_FALSE(mesh.inside_convex_shape(box.ptr(), int32_t(box.size()), &corner, 1, Vector3(1, 1, 1)));
	EXPECT_EQ(errors.count(), 2u); // Queries do not report.

	// A valid mesh made invalid by a later bad create.
	mesh.create(faces_of({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }));
	EXPECT_TRUE(mesh.is_valid());
	mesh.create(faces_of({ Vector3(0, 0, 0) }));
	EXPECT_FALSE(mesh.is_valid());
	EXPECT_FALSE(mesh.intersect_ray(Vector3(0.1f, 0.1f, 1), Vector3(0, 0, -1), point, normal));
}

TEST(TriangleMesh, SurfaceIndices) {
	ErrorCapture errors;
	Vector<Vector3> faces;
	add_square(faces, 0);
	Vector<int32_t> surfaces;
	surfaces.push_back(3);
	TriangleMesh mesh;
	mesh.create(faces, surfaces);
	EXPECT_FALSE(mesh.is_valid());
	EXPECT_TRUE(errors.has_error("Condition \"p_surface_indices.size() && p_surface_indices.size() != p_faces.size()\" is true.", "create"));

	// As long as the faces: triangle i takes entry 3·i.
	surfaces.resize(0);
	for (int i = 0; i < 6; i++) {
		surfaces.push_back(10 + i);
	}
	mesh.create(faces, surfaces);
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(mesh.get_triangles()[0].surface_index, 10);
	EXPECT_EQ(mesh.get_triangles()[1].surface_index, 13);
}

TEST(TriangleMesh, InsideConvexShape) {
	Vector<Vector3> faces;
	add_square(faces, 0);
	add_square(faces, 1, 0.5f);
	TriangleMesh mesh;
	mesh.create(faces);
	const Vector<Plane> box = Geometry3D::build_box_planes(Vector3(2, 2, 2));
	const Vector<Vector3> corners = Geometry3D::compute_convex_mesh_points(box.ptr(), int32_t(box.size()));

	EXPECT_TRUE(mesh.inside_convex_shape(box.ptr(), int32_t(box.size()), corners.ptr(), int32_t(corners.size()), Vector3(1, 1, 1)));
	// Scaled up threefold, the squares poke out of the box.
	EXPECT_FALSE(mesh.inside_convex_shape(box.ptr(), int32_t(box.size()), corners.ptr(), int32_t(corners.size()), Vector3(3, 3, 3)));
	EXPECT_FALSE(mesh.inside_convex_shape(box.ptr(), int32_t(box.size()), corners.ptr(), 0, Vector3(1, 1, 1)));

	// A region beside the mesh.
	Vector<Plane> moved = box;
	for (int64_t i = 0; i < moved.size(); i++) {
		moved.write[i].d += moved[i].normal.dot(Vector3(10, 0, 0));
	}
	const Vector<Vector3> moved_corners = Geometry3D::compute_convex_mesh_points(moved.ptr(), int32_t(moved.size()));
	EXPECT_FALSE(mesh.inside_convex_shape(moved.ptr(), int32_t(moved.size()), moved_corners.ptr(), int32_t(moved_corners.size()), Vector3(1, 1, 1)));
}

TEST(TriangleMesh, NonFiniteCornersNeverLeaveTheArrays) {
	std::mt19937 generator(3);
	Vector<Vector3> faces = random_soup(generator, 64, 5);
	for (int64_t i = 0; i < faces.size(); i += 5) {
		faces.write[i] = Vector3(NAN, i % 2 ? INFINITY : 1e38f, -INFINITY);
	}
	TriangleMesh mesh;
	mesh.create(faces);
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(mesh.get_bvh().size(), 2 * 64 - 1);
	EXPECT_LE(mesh.get_max_depth(), 8);
	Vector3 point;
	Vector3 normal;
	mesh.intersect_ray(Vector3(0, 0, -20), Vector3(0, 0, 1), point, normal);
	mesh.intersect_segment(Vector3(0, 0, -20), Vector3(NAN, 0, 20), point, normal);
}

TEST(TriangleMesh, ConcurrentQueriesAgree) {
	std::mt19937 generator(23);
	TriangleMesh mesh;
	mesh.create(random_soup(generator, 2000, 40));
	std::uniform_real_distribution<float> coordinate(-50, 50);
	std::vector<Vector3> origins;
	for (int i = 0; i < 400; i++) {
		origins.push_back(Vector3(coordinate(generator), coordinate(generator), coordinate(generator)));
	}
	std::vector<Vector3> reference(origins.size());
	for (size_t i = 0; i < origins.size(); i++) {
		Vector3 normal;
		reference[i] = Vector3(NAN, NAN, NAN);
		mesh.intersect_segment(origins[i], -origins[i], reference[i], normal);
	}

	std::vector<std::thread> threads;
	std::vector<int> mismatches(4, 0);
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&, t]() {
			for (int round = 0; round < 5; round++) {
				for (size_t i = 0; i < origins.size(); i++) {
					Vector3 point(NAN, NAN, NAN);
					Vector3 normal;
					mesh.intersect_segment(origins[i], -origins[i], point, normal);
					if (!point.is_same(reference[i])) {
						mismatches[t]++;
					}
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (int t = 0; t < 4; t++) {
		EXPECT_EQ(mismatches[t], 0);
	}
}

namespace {

[[maybe_unused]] testing::Environment *const triangle_mesh_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "TriangleMesh" }));

void register_triangle_mesh() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<TriangleMesh>();
	}
}

} // namespace

TEST(TriangleMeshClass, IsARegisteredRefCountedWithFourScriptMethods) {
	register_triangle_mesh();
	EXPECT_TRUE(ClassDB::class_exists("TriangleMesh"));
	EXPECT_TRUE(ClassDB::is_parent_class("TriangleMesh", "RefCounted"));
	const struct {
		const char *name;
		int arguments;
		bool is_const;
	} methods[] = {
		{ "create_from_faces", 1, false },
		{ "get_faces", 0, true },
		{ "intersect_segment", 2, true },
		{ "intersect_ray", 2, true },
	};
	for (const auto &method : methods) {
		MethodBind *bind = ClassDB::get_method("TriangleMesh", method.name);
		ASSERT_NE(bind, nullptr) << method.name;
		EXPECT_EQ(bind->get_argument_count(), method.arguments) << method.name;
		EXPECT_EQ(bind->is_const(), method.is_const) << method.name;
	}
}

TEST(TriangleMeshClass, ScriptMethodsGiveFacesAndHitDictionaries) {
	register_triangle_mesh();
	Ref<TriangleMesh> mesh(Object::cast_to<TriangleMesh>(ClassDB::instantiate("TriangleMesh")));
	ASSERT_TRUE(mesh.is_valid());

	// Before any build every query is empty.
	EXPECT_TRUE(Dictionary(call_bound(mesh.ptr(), "TriangleMesh",
				"intersect_ray", { Vector3(0, 0, 5), Vector3(0, 0, -1) })).is_empty());

	Vector<Vector3> faces;
	add_square(faces, 0);
	EXPECT_TRUE(bool(call_bound(mesh.ptr(), "TriangleMesh", "create_from_faces", { Variant(faces) })));
	const PackedVector3Array stored = call_bound(mesh.ptr(), "TriangleMesh", "get_faces", {});
	EXPECT_EQ(stored.size(), 6);

	const Dictionary hit = call_bound(mesh.ptr(), "TriangleMesh",
				"intersect_segment", { Vector3(0.5f, 0.25f, 5), Vector3(0.5f, 0.25f, -5) });
	ASSERT_EQ(hit.size(), 3);
	const LocalVector<Variant> keys = hit.keys_in_order();
	EXPECT_EQ(String(keys[0]), String("position"));
	EXPECT_EQ(String(keys[1]), String("normal"));
	EXPECT_EQ(String(keys[2]), String("face_index"));
	expect_near(Vector3(hit["position"]), Vector3(0.5f, 0.25f, 0));
	EXPECT_EQ(Vector3(hit["normal"]), Vector3(0, 0, 1));
	EXPECT_EQ(int64_t(hit["face_index"]), 0);

	const Dictionary ray_hit = call_bound(mesh.ptr(), "TriangleMesh",
				"intersect_ray", { Vector3(-0.5f, 0.25f, -5), Vector3(0, 0, 1) });
	ASSERT_EQ(ray_hit.size(), 3);
	EXPECT_EQ(Vector3(ray_hit["normal"]), Vector3(0, 0, -1));
	EXPECT_EQ(int64_t(ray_hit["face_index"]), 1);

	EXPECT_TRUE(Dictionary(call_bound(mesh.ptr(), "TriangleMesh",
				"intersect_segment", { Vector3(5, 5, 5), Vector3(5, 5, -5) })).is_empty());
}
