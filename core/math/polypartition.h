#pragma once

#include "core/math/vector2.h"
#include "core/templates/list.h"

#include <cstdint>

// Winding of a polygon by the sign of its shoelace sum; CCW is counter-clockwise with y pointing up.
enum PolygonOrientation : int32_t {
	ORIENTATION_CW = -1,
	ORIENTATION_NONE = 0,
	ORIENTATION_CCW = 1,
};

// A closed polygon (the last point joins the first) that may be marked as a hole of an outline.
// Point access is unchecked: callers stay within 0 … get_point_count() − 1.
class PartitionPolygon {
	Vector2 *points = nullptr;
	int32_t point_count = 0;
	bool hole = false;

	void copy_from(const PartitionPolygon &p_other);
	// Twice the signed area, accumulated in double from float terms.
	double shoelace_sum() const;

public:
	// Replaces the points by p_point_count points at (0, 0) and clears the hole flag.
	void init(int32_t p_point_count);
	// Frees the points and clears the hole flag.
	void clear();
	void make_triangle(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c);

	int32_t get_point_count() const { return point_count; }
	Vector2 *get_points() { return points; }
	const Vector2 *get_points() const { return points; }
	Vector2 &operator[](int32_t p_index) { return points[p_index]; }
	const Vector2 &operator[](int32_t p_index) const { return points[p_index]; }

	bool is_hole() const { return hole; }
	void set_hole(bool p_hole) { hole = p_hole; }

	PolygonOrientation get_orientation() const;
	// Reverses the points when their winding has a non-zero area of the other sign (ORIENTATION_NONE
	// reverses every polygon of non-zero area).
	void set_orientation(PolygonOrientation p_orientation);
	// Reverses the point order in place.
	void invert();

	PartitionPolygon() = default;
	PartitionPolygon(const PartitionPolygon &p_other);
	PartitionPolygon &operator=(const PartitionPolygon &p_other);
	~PartitionPolygon();
};

typedef List<PartitionPolygon> PartitionPolygonList;

// One vertex of the ring that ear clipping and the optimal partition shrink.
struct ChainVertex {
	bool active = false; // Still part of the remaining polygon.
	bool convex = false;
	bool ear = false;
	Vector2 position;
	double cosine = 0.0; // Of the angle at the vertex, computed in float; the greatest is the sharpest.
	ChainVertex *prev = nullptr;
	ChainVertex *next = nullptr;
};

// One cell of the minimum-length triangulation table: the diagonal between two vertices.
struct TriangulationState {
	bool visible = false;
	double weight = 0.0; // Total diagonal length of the best triangulation found below this diagonal.
	int32_t best_vertex = -1; // The third corner of the triangle on this diagonal, −1 for none.
};

// Two vertex indices: a diagonal, or the reach of the pieces next to one.
struct IndexPair {
	int32_t first = 0;
	int32_t second = 0;
};

// Cuts simple polygons, with or without holes, into triangles or convex pieces. Input outlines run
// counter-clockwise with the hole flag clear; holes run clockwise, are flagged, and lie inside an
// outline. Every operation returns 1 on success and 0 on failure, appends to its output list without
// clearing it, and reports nothing.
class PolygonPartitioner {
public:
	// The optimal partition and the minimum-length triangulation need tables quadratic in the point
	// count and cubic time; above this many points they refuse the polygon, because glyph contours
	// from font files reach them.
	static constexpr int32_t MAX_TABLE_POINTS = 512;

	// Strict left turn at p_p2.
	static bool is_convex(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3);
	// Strict right turn at p_p2. Collinear points are neither convex nor reflex.
	static bool is_reflex(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3);
	// Inside or on the boundary of a counter-clockwise triangle.
	static bool is_inside(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3, const Vector2 &p_p);
	// Whether p_p lies in the interior angle at the apex p_p2 between p_p1 and p_p3.
	static bool in_cone(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3, const Vector2 &p_p);
	static bool in_cone(const ChainVertex *p_vertex, const Vector2 &p_p);
	static Vector2 normalize(const Vector2 &p_v);
	static double distance(const Vector2 &p_a, const Vector2 &p_b);
	// 0 when the segments share an endpoint or lie apart, 1 when they touch or cross elsewhere.
	static int32_t segments_intersect(const Vector2 &p_p11, const Vector2 &p_p12, const Vector2 &p_p21, const Vector2 &p_p22);
	// Recomputes convex, cosine and ear of a ring entry against every entry of the array.
	static void update_vertex(ChainVertex *p_vertex, const ChainVertex *p_vertices, int32_t p_count);
	// Marks a ring entry convex unless it is a strict right turn.
	static void update_reflexity(ChainVertex *p_vertex);

	// Joins every hole to an outline by a two-way bridge; nothing is appended on failure.
	static int32_t bridge_holes(const PartitionPolygonList &p_in, PartitionPolygonList &r_out);

	static int32_t triangulate_ear_clipping(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles);
	static int32_t triangulate_ear_clipping(const PartitionPolygonList &p_in, PartitionPolygonList &r_triangles);
	// The triangulation of least total diagonal length; a polygon without holes.
	static int32_t triangulate_min_length(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles);

	// Triangulates, then removes the diagonals that are not needed for convexity.
	static int32_t partition_convex(const PartitionPolygon &p_polygon, PartitionPolygonList &r_parts);
	static int32_t partition_convex(const PartitionPolygonList &p_in, PartitionPolygonList &r_parts);
	// The fewest convex pieces using diagonals between vertices; nothing is appended on failure.
	static int32_t partition_convex_min(const PartitionPolygon &p_polygon, PartitionPolygonList &r_parts);

	// Cuts outlines with holes into y-monotone pieces; nothing is appended on failure.
	static int32_t partition_monotone(const PartitionPolygonList &p_in, PartitionPolygonList &r_pieces);
	static int32_t triangulate_monotone_piece(const PartitionPolygon &p_piece, PartitionPolygonList &r_triangles);
	static int32_t triangulate_monotone(const PartitionPolygonList &p_in, PartitionPolygonList &r_triangles);
	static int32_t triangulate_monotone(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles);
};
