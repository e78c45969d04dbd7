#pragma once

#include "core/math/vector2.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

// The polygon clipping and offsetting calls the engine makes, on paths of double-precision points.
// Inside, every path is scaled to 64-bit integer coordinates for the clipping library; a path with a
// non-finite point or one that would leave the library's integer range once scaled is dropped before
// the library sees it, so it contributes nothing to the result.
class ClipperAdapter {
public:
	enum ClipType : int32_t {
		CLIP_UNION,
		CLIP_DIFFERENCE,
		CLIP_INTERSECTION,
		CLIP_XOR,
	};

	enum FillRule : int32_t {
		FILL_EVEN_ODD,
		FILL_NON_ZERO,
	};

	enum JoinType : int32_t {
		JOIN_SQUARE,
		JOIN_ROUND,
		JOIN_MITER,
	};

	enum EndType : int32_t {
		END_POLYGON, // A closed polygon, grown or shrunk.
		END_JOINED, // A polyline closed into a ring and outlined on both sides.
		END_BUTT,
		END_SQUARE,
		END_ROUND,
	};

	struct PointD {
		double x = 0.0;
		double y = 0.0;
	};
	typedef LocalVector<PointD> PathD;
	typedef LocalVector<PathD> PathsD;

	// Rounded arcs of offsets keep at most this many segments per full turn: past a radius of about
	// 23600 units (at a tolerance of 0.25) the arc tolerance grows with the radius, so that a huge
	// delta cannot make an offset run away in time and memory.
	static constexpr double MAX_ARC_STEPS_PER_TURN = 1024.0;

	// Clips subject paths by clip paths. Coordinates are scaled by a power of two near
	// 10^precision, so that scaling is exact.
	class Clipper {
		PathsD subjects;
		PathsD open_subjects;
		PathsD clips;
		double scale = 1.0;
		bool preserve_collinear = true;

	public:
		explicit Clipper(int32_t p_precision);
		void set_preserve_collinear(bool p_preserve) { preserve_collinear = p_preserve; }
		void add_subject(const PathD &p_path) { subjects.push_back(p_path); }
		void add_open_subject(const PathD &p_path) { open_subjects.push_back(p_path); }
		void add_clip(const PathD &p_path) { clips.push_back(p_path); }
		// Closed results only; false when the library fails.
		bool execute(ClipType p_clip_type, FillRule p_fill_rule, PathsD &r_closed) const;
		// Closed results, flattened from the library's tree of outlines and holes, and open results.
		bool execute(ClipType p_clip_type, FillRule p_fill_rule, PathsD &r_closed, PathsD &r_open) const;
	};

	// Grows (positive delta) or shrinks the paths, scaled by 10^precision; miter limit and arc
	// tolerance are in the caller's units. A delta of 0 returns the paths as they are.
	static PathsD inflate_paths(const PathsD &p_paths, double p_delta, JoinType p_join_type, EndType p_end_type,
			double p_miter_limit, int32_t p_precision, double p_arc_tolerance);
	// Merges all paths into outlines and holes.
	static PathsD union_paths(const PathsD &p_paths, FillRule p_fill_rule, int32_t p_precision);
	// Drops points that lie within p_epsilon of the line through their neighbours, the nearest
	// first, until every remaining point stands further off or two points are left.
	static PathD simplify_path(const PathD &p_path, double p_epsilon, bool p_is_closed);
	// Signed area, positive for counter-clockwise with y pointing up; 0 below three points.
	static double area(const PathD &p_path);

	static PathD to_path_d(const Vector<Vector2> &p_points);
	// Each coordinate narrowed to float.
	static Vector<Vector2> to_points(const PathD &p_path);
};
