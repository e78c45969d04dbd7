#include "core/core_bind_geometry_2d.h"
#include "core/core_bind_geometry_3d.h"
#include "core/math/delaunay_tetrahedralizer.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Registers both classes once for the run, with one instance each as core registration makes them.
class CoreBindGeometry : public testing::Test {
protected:
	static inline CoreBind::Geometry2D *geometry_2d = nullptr;
	static inline CoreBind::Geometry3D *geometry_3d = nullptr;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			static testing::Environment *const cleanup =
					testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "Geometry2D", "Geometry3D" }));
			(void)cleanup;
			ClassDB::register_class<CoreBind::Geometry2D>();
			ClassDB::register_class<CoreBind::Geometry3D>();
		}
		geometry_2d = memnew(CoreBind::Geometry2D);
		geometry_3d = memnew(CoreBind::Geometry3D);
	}
	static void TearDownTestSuite() {
		memdelete(geometry_2d);
		memdelete(geometry_3d);
		geometry_2d = nullptr;
		geometry_3d = nullptr;
	}

	static Variant call_2d(const char *p_method, std::initializer_list<Variant> p_args) {
		return call_bound(geometry_2d, "Geometry2D", p_method, p_args);
	}
	static Variant call_3d(const char *p_method, std::initializer_list<Variant> p_args) {
		return call_bound(geometry_3d, "Geometry3D", p_method, p_args);
	}
};

namespace {

std::vector<std::string> core_bind_method_names(const char *p_class) {
	List<MethodInfo> methods;
	ClassDB::get_method_list(p_class, &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *e = methods.front(); e; e = e->next()) {
		const String name = e->get().name;
		std::string text;
		for (int64_t i = 0; i < name.length(); i++) {
			text += char(name[i]);
		}
		names.push_back(text);
	}
	return names;
}

PackedVector2Array core_bind_points_2d(std::initializer_list<Vector2> p_points) {
	PackedVector2Array points;
	for (const Vector2 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

PackedVector3Array core_bind_points_3d(std::initializer_list<Vector3> p_points) {
	PackedVector3Array points;
	for (const Vector3 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

} // namespace

TEST_F(CoreBindGeometry, SingletonsAreTheirInstances) {
	EXPECT_EQ(CoreBind::Geometry2D::get_singleton(), geometry_2d);
	EXPECT_EQ(CoreBind::Geometry3D::get_singleton(), geometry_3d);
	EXPECT_EQ(geometry_2d->get_class(), "Geometry2D");
	EXPECT_EQ(geometry_3d->get_class(), "Geometry3D");
}

TEST_F(CoreBindGeometry, Geometry2DBindsItsMethodsInOrder) {
	const std::vector<std::string> expected = { "is_point_in_circle", "segment_intersects_circle",
		"segment_intersects_segment", "line_intersects_line", "get_closest_points_between_segments",
		"get_closest_point_to_segment", "get_closest_point_to_segment_uncapped", "point_is_inside_triangle",
		"is_polygon_clockwise", "is_point_in_polygon", "triangulate_polygon", "triangulate_delaunay", "convex_hull",
		"decompose_polygon_in_convex", "merge_polygons", "clip_polygons", "intersect_polygons", "exclude_polygons",
		"clip_polyline_with_polygon", "intersect_polyline_with_polygon", "offset_polygon", "offset_polyline",
		"make_atlas", "bresenham_line" };
	EXPECT_EQ(core_bind_method_names("Geometry2D"), expected);

	for (const std::string &name : expected) {
		MethodBind *bind = ClassDB::get_method("Geometry2D", name.c_str());
		ASSERT_NE(bind, nullptr) << name;
		EXPECT_EQ(bind->is_const(), name == "point_is_inside_triangle") << name;
		EXPECT_FALSE(bind->is_static()) << name;
		EXPECT_TRUE(bind->has_return()) << name;
	}

	MethodBind *offset_polyline = ClassDB::get_method("Geometry2D", "offset_polyline");
	ASSERT_EQ(offset_polyline->get_argument_count(), 4);
	ASSERT_EQ(offset_polyline->get_default_argument_count(), 2);
	EXPECT_EQ(offset_polyline->get_default_arguments()[0].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(offset_polyline->get_default_arguments()[0]), 0);
	EXPECT_EQ(int64_t(offset_polyline->get_default_arguments()[1]), 3);
	const PropertyInfo join = offset_polyline->get_argument_info(2);
	EXPECT_EQ(join.type, Variant::INT);
	EXPECT_TRUE(join.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
	EXPECT_EQ(join.class_name, StringName("Geometry2D.PolyJoinType"));
	EXPECT_EQ(offset_polyline->get_argument_info(3).class_name, StringName("Geometry2D.PolyEndType"));
	EXPECT_EQ(offset_polyline->get_return_info().hint_string, "PackedVector2Array");

	MethodBind *offset_polygon = ClassDB::get_method("Geometry2D", "offset_polygon");
	ASSERT_EQ(offset_polygon->get_default_argument_count(), 1);
	EXPECT_EQ(offset_polygon->get_default_arguments()[0].get_type(), Variant::INT);
	EXPECT_EQ(ClassDB::get_method("Geometry2D", "bresenham_line")->get_return_info().hint_string, "Vector2i");
	EXPECT_EQ(ClassDB::get_method("Geometry2D", "segment_intersects_segment")->get_return_info().usage &
					PROPERTY_USAGE_NIL_IS_VARIANT,
			uint32_t(PROPERTY_USAGE_NIL_IS_VARIANT));
}

TEST_F(CoreBindGeometry, Geometry2DEnumConstants) {
	const struct {
		const char *enumeration;
		const char *name;
		int64_t value;
	} constants[] = {
		{ "PolyBooleanOperation", "OPERATION_UNION", 0 },
		{ "PolyBooleanOperation", "OPERATION_DIFFERENCE", 1 },
		{ "PolyBooleanOperation", "OPERATION_INTERSECTION", 2 },
		{ "PolyBooleanOperation", "OPERATION_XOR", 3 },
		{ "PolyJoinType", "JOIN_SQUARE", 0 },
		{ "PolyJoinType", "JOIN_ROUND", 1 },
		{ "PolyJoinType", "JOIN_MITER", 2 },
		{ "PolyEndType", "END_POLYGON", 0 },
		{ "PolyEndType", "END_JOINED", 1 },
		{ "PolyEndType", "END_BUTT", 2 },
		{ "PolyEndType", "END_SQUARE", 3 },
		{ "PolyEndType", "END_ROUND", 4 },
	};
	for (const auto &c : constants) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("Geometry2D", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("Geometry2D", c.name), StringName(c.enumeration)) << c.name;
	}
}

TEST_F(CoreBindGeometry, Geometry2DPointResultsAreNullWithoutAPoint) {
	const Variant crossing = call_2d("segment_intersects_segment", { Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0) });
	ASSERT_EQ(crossing.get_type(), Variant::VECTOR2);
	EXPECT_EQ(Vector2(crossing), Vector2(1, 1));
	EXPECT_EQ(call_2d("segment_intersects_segment", { Vector2(0, 0), Vector2(2, 0), Vector2(0, 1), Vector2(2, 1) }).get_type(),
			Variant::NIL);
	EXPECT_EQ(Vector2(call_2d("line_intersects_line", { Vector2(0, 0), Vector2(1, 1), Vector2(0, 2), Vector2(1, -1) })),
			Vector2(1, 1));
	// Coinciding lines are parallel too.
	EXPECT_EQ(call_2d("line_intersects_line", { Vector2(0, 0), Vector2(1, 0), Vector2(5, 0), Vector2(-2, 0) }).get_type(),
			Variant::NIL);

	const PackedVector2Array closest = call_2d("get_closest_points_between_segments",
			{ Vector2(0, 0), Vector2(2, 0), Vector2(1, 1), Vector2(1, 3) });
	ASSERT_EQ(closest.size(), 2);
	EXPECT_EQ(closest[0], Vector2(1, 0));
	EXPECT_EQ(closest[1], Vector2(1, 1));
	EXPECT_TRUE(bool(call_2d("is_point_in_circle", { Vector2(0, 2), Vector2(0, 0), 2.0 })));
	EXPECT_FLOAT_EQ(float(call_2d("segment_intersects_circle", { Vector2(0, 0), Vector2(4, 0), Vector2(0, 0), 1.0 })), 0.25f);
	EXPECT_FALSE(bool(call_2d("point_is_inside_triangle", { Vector2(1, 0), Vector2(0, 0), Vector2(2, 0), Vector2(0, 2) })));
}

TEST_F(CoreBindGeometry, Geometry2DPolygonResultsAreTypedArrays) {
	const PackedVector2Array square = core_bind_points_2d({ Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) });
	const PackedVector2Array shifted = core_bind_points_2d({ Vector2(1, 1), Vector2(3, 1), Vector2(3, 3), Vector2(1, 3) });
	for (const char *method : { "merge_polygons", "clip_polygons", "intersect_polygons", "exclude_polygons",
				 "clip_polyline_with_polygon", "intersect_polyline_with_polygon" }) {
		SCOPED_TRACE(method);
		const Array paths = call_2d(method, { square, shifted });
		EXPECT_TRUE(paths.is_typed());
		EXPECT_EQ(paths.get_typed_builtin(), Variant::PACKED_VECTOR2_ARRAY);
		EXPECT_FALSE(paths.is_empty());
	}
	const Array intersection = call_2d("intersect_polygons", { square, shifted });
	ASSERT_EQ(intersection.size(), 1);
	EXPECT_EQ(PackedVector2Array(intersection[0]).size(), 4);

	const Array grown = call_2d("offset_polygon", { square, 1.0 });
	ASSERT_EQ(grown.size(), 1);
	const Array decomposed = call_2d("decompose_polygon_in_convex", { square });
	EXPECT_EQ(decomposed.get_typed_builtin(), Variant::PACKED_VECTOR2_ARRAY);
	EXPECT_EQ(decomposed.size(), 1);

	EXPECT_EQ(PackedInt32Array(call_2d("triangulate_polygon", { square })).size(), 6);
	EXPECT_EQ(PackedInt32Array(call_2d("triangulate_polygon", { core_bind_points_2d({ Vector2(0, 0), Vector2(1, 1) }) })).size(), 0);
	const PackedInt32Array delaunay = call_2d("triangulate_delaunay", { core_bind_points_2d({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }) });
	ASSERT_EQ(delaunay.size(), 3);
	EXPECT_EQ(delaunay[0] + delaunay[1] + delaunay[2], 3);
	EXPECT_TRUE(PackedInt32Array(call_2d("triangulate_delaunay", { core_bind_points_2d({ Vector2(0, 0), Vector2(1, 0) }) })).is_empty());
	EXPECT_EQ(PackedVector2Array(call_2d("convex_hull", { square })).size(), 5);
	EXPECT_FALSE(bool(call_2d("is_polygon_clockwise", { square })));
	EXPECT_TRUE(bool(call_2d("is_point_in_polygon", { Vector2(1, 1), square })));
}

TEST_F(CoreBindGeometry, OffsetPolylineRefusesThePolygonEnd) {
	const PackedVector2Array line = core_bind_points_2d({ Vector2(0, 0), Vector2(4, 0) });
	ErrorCapture capture;
	const Array refused = call_2d("offset_polyline", { line, 1.0, int64_t(CoreBind::Geometry2D::JOIN_SQUARE),
																int64_t(CoreBind::Geometry2D::END_POLYGON) });
	EXPECT_TRUE(refused.is_empty());
	EXPECT_TRUE(refused.is_typed());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "offset_polyline");
	EXPECT_EQ(capture.last().message, "Attempt to offset a polyline like a polygon (use offset_polygon instead).");
	EXPECT_EQ(capture.last().error, "Condition \"p_end_type == END_POLYGON\" is true. Returning: Vector<Vector<Point2>>()");

	// The defaults (square joins, square ends) outline the line; offset_polygon never refuses.
	EXPECT_EQ(Array(call_2d("offset_polyline", { line, 1.0 })).size(), 1);
	EXPECT_EQ(Array(call_2d("offset_polygon", { core_bind_points_2d({ Vector2(0, 0), Vector2(4, 0), Vector2(4, 4) }), 1.0 })).size(), 1);
	EXPECT_EQ(capture.count(), 1u);
}

TEST_F(CoreBindGeometry, MakeAtlasTruncatesSizes) {
	const Dictionary atlas = call_2d("make_atlas", { core_bind_points_2d({ Vector2(4.9f, 2), Vector2(2, 2.5f) }) });
	const PackedVector2Array points = atlas["points"];
	ASSERT_EQ(points.size(), 2);
	const Vector2i size = atlas["size"];
	EXPECT_GE(size.x, 4);
	EXPECT_GE(size.y, 2);
	EXPECT_EQ(atlas["size"].get_type(), Variant::VECTOR2I);

	ErrorCapture capture;
	const Dictionary refused = call_2d("make_atlas", { core_bind_points_2d({ Vector2(0.9f, 5) }) });
	EXPECT_TRUE(PackedVector2Array(refused["points"]).is_empty());
	EXPECT_EQ(Vector2i(refused["size"]), Vector2i(0, 0));
	EXPECT_TRUE(capture.has_error("Condition \"p_rects[i].width <= 0\" is true.", "make_atlas"));
	const Dictionary empty = call_2d("make_atlas", { PackedVector2Array() });
	EXPECT_TRUE(PackedVector2Array(empty["points"]).is_empty());
	EXPECT_EQ(Vector2i(empty["size"]), Vector2i(0, 0));
}

TEST_F(CoreBindGeometry, BresenhamLineIncludesBothEnds) {
	const Array cells = call_2d("bresenham_line", { Vector2i(0, 0), Vector2i(3, 1) });
	EXPECT_EQ(cells.get_typed_builtin(), Variant::VECTOR2I);
	ASSERT_EQ(cells.size(), 4);
	EXPECT_EQ(Vector2i(cells[0]), Vector2i(0, 0));
	EXPECT_EQ(Vector2i(cells[3]), Vector2i(3, 1));
	const Array one = call_2d("bresenham_line", { Vector2i(5, 5), Vector2i(5, 5) });
	ASSERT_EQ(one.size(), 1);
	EXPECT_EQ(Vector2i(one[0]), Vector2i(5, 5));
}

TEST_F(CoreBindGeometry, Geometry3DBindsItsMethodsInOrder) {
	const std::vector<std::string> expected = { "compute_convex_mesh_points", "build_box_planes",
		"build_cylinder_planes", "build_capsule_planes", "get_closest_points_between_segments",
		"get_closest_point_to_segment", "get_closest_point_to_segment_uncapped", "get_triangle_barycentric_coords",
		"ray_intersects_triangle", "segment_intersects_triangle", "segment_intersects_sphere",
		"segment_intersects_cylinder", "segment_intersects_convex", "clip_polygon", "tetrahedralize_delaunay" };
	EXPECT_EQ(core_bind_method_names("Geometry3D"), expected);
	List<String> constants;
	ClassDB::get_integer_constant_list("Geometry3D", &constants, true);
	EXPECT_TRUE(constants.is_empty());

	for (const char *name : { "build_cylinder_planes", "build_capsule_planes" }) {
		MethodBind *bind = ClassDB::get_method("Geometry3D", name);
		ASSERT_EQ(bind->get_default_argument_count(), 1) << name;
		EXPECT_EQ(bind->get_default_arguments()[0].get_type(), Variant::INT) << name;
		EXPECT_EQ(int64_t(bind->get_default_arguments()[0]), 2) << name;
		EXPECT_EQ(bind->get_return_info().hint_string, "Plane") << name;
	}
	// The default axis is Z: the caps face along z.
	const Array cylinder = call_3d("build_cylinder_planes", { 1.0, 4.0, int64_t(4) });
	ASSERT_EQ(cylinder.size(), 6);
	EXPECT_EQ(cylinder.get_typed_builtin(), Variant::PLANE);
	EXPECT_EQ(Plane(cylinder[4]), Plane(Vector3(0, 0, 1), 2));
	const Array capsule = call_3d("build_capsule_planes", { 1.0, 4.0, int64_t(4), int64_t(0) });
	ASSERT_EQ(capsule.size(), 4);
	EXPECT_EQ(Plane(capsule[0]).normal.z, 0);
}

TEST_F(CoreBindGeometry, Geometry3DConvertsPlanesAndPairs) {
	const Array box = call_3d("build_box_planes", { Vector3(1, 1, 1) });
	ASSERT_EQ(box.size(), 6);
	EXPECT_EQ(PackedVector3Array(call_3d("compute_convex_mesh_points", { box })).size(), 8);

	const PackedVector3Array hit = call_3d("segment_intersects_convex", { Vector3(-3, 0, 0), Vector3(3, 0, 0), box });
	ASSERT_EQ(hit.size(), 2);
	EXPECT_EQ(hit[0], Vector3(-1, 0, 0));
	EXPECT_EQ(hit[1], Vector3(-1, 0, 0));
	EXPECT_TRUE(PackedVector3Array(call_3d("segment_intersects_convex", { Vector3(-3, 0, 0), Vector3(3, 0, 0), Array() })).is_empty());
	EXPECT_TRUE(PackedVector3Array(call_3d("segment_intersects_convex", { Vector3(0, 0, 0), Vector3(3, 0, 0), box })).is_empty());
	// An untyped array of planes converts element by element.
	Array untyped;
	untyped.push_back(Plane(Vector3(-1, 0, 0), 1));
	EXPECT_EQ(PackedVector3Array(call_3d("segment_intersects_convex", { Vector3(-3, 0, 0), Vector3(3, 0, 0), untyped })).size(), 2);

	const PackedVector3Array cap = call_3d("segment_intersects_cylinder", { Vector3(0, 0, 5), Vector3(0, 0, -5), 4.0, 1.0 });
	ASSERT_EQ(cap.size(), 2);
	EXPECT_EQ(cap[1], Vector3(0, 0, 1));
	EXPECT_TRUE(PackedVector3Array(call_3d("segment_intersects_cylinder", { Vector3(0, 0, 5), Vector3(0, 0, 5), 4.0, 1.0 })).is_empty());
	const PackedVector3Array sphere = call_3d("segment_intersects_sphere", { Vector3(-3, 0, 0), Vector3(3, 0, 0), Vector3(), 1.0 });
	ASSERT_EQ(sphere.size(), 2);
	EXPECT_EQ(sphere[1], Vector3(-1, 0, 0));

	EXPECT_EQ(Vector3(call_3d("ray_intersects_triangle", { Vector3(0.2f, 0.2f, 1), Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) })),
			Vector3(0.2f, 0.2f, 0));
	EXPECT_EQ(call_3d("segment_intersects_triangle", { Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, 0.5f), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }).get_type(),
			Variant::NIL);
	EXPECT_EQ(Vector3(call_3d("get_triangle_barycentric_coords", { Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) })),
			Vector3(0, 1, 0));
	EXPECT_EQ(Vector3(call_3d("get_closest_point_to_segment", { Vector3(5, 5, 5), Vector3(1, 1, 1), Vector3(1, 1, 1) })), Vector3(1, 1, 1));
	EXPECT_EQ(PackedVector3Array(call_3d("get_closest_points_between_segments", { Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 1, -1), Vector3(1, 1, 1) })).size(), 2);

	const PackedVector3Array clipped = call_3d("clip_polygon",
			{ core_bind_points_3d({ Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 2, 0), Vector3(0, 2, 0) }), Plane(Vector3(1, 0, 0), 1) });
	EXPECT_EQ(clipped.size(), 4);
}

TEST_F(CoreBindGeometry, TetrahedralizeDelaunayFlattensTheRecords) {
	const PackedVector3Array unit = core_bind_points_3d({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) });
	const PackedInt32Array indices = call_3d("tetrahedralize_delaunay", { unit });
	ASSERT_EQ(indices.size(), 4);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(indices[i], i);
	}
	EXPECT_TRUE(PackedInt32Array(call_3d("tetrahedralize_delaunay", { core_bind_points_3d({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }) })).is_empty());

	PackedVector3Array cube;
	for (int i = 0; i < 8; i++) {
		cube.push_back(Vector3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
	}
	const PackedInt32Array flattened = call_3d("tetrahedralize_delaunay", { cube });
	const Vector<DelaunayTetrahedralizer::OutputSimplex> records = DelaunayTetrahedralizer::tetrahedralize(cube);
	ASSERT_EQ(flattened.size(), 4 * records.size());
	for (int64_t i = 0; i < flattened.size(); i++) {
		EXPECT_EQ(uint32_t(flattened[i]), records[i / 4].points[i % 4]);
	}
}
