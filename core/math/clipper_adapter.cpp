#include "core/math/clipper_adapter.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

// The clipping library refuses (by throwing) coordinates beyond 2^62 − 1. Paths are kept well inside
// that, so that rounding and the few units the library adds around a path stay in range too.
constexpr double MAX_SCALED_COORDINATE = 2305843009213693952.0; // 2^61

// Room the library needs around an offset path besides the delta itself.
constexpr double OFFSET_SLACK = 16.0;

constexpr double PI = 3.14159265358979323846;

ClipperLib::ClipType to_library(ClipperAdapter::ClipType p_type) {
	switch (p_type) {
		case ClipperAdapter::CLIP_DIFFERENCE:
			return ClipperLib::ctDifference;
		case ClipperAdapter::CLIP_INTERSECTION:
			return ClipperLib::ctIntersection;
		case ClipperAdapter::CLIP_XOR:
			return ClipperLib::ctXor;
		case ClipperAdapter::CLIP_UNION:
			break;
	}
	return ClipperLib::ctUnion;
}

ClipperLib::PolyFillType to_library(ClipperAdapter::FillRule p_rule) {
	return p_rule == ClipperAdapter::FILL_NON_ZERO ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

ClipperLib::JoinType to_library(ClipperAdapter::JoinType p_type) {
	switch (p_type) {
		case ClipperAdapter::JOIN_ROUND:
			return ClipperLib::jtRound;
		case ClipperAdapter::JOIN_MITER:
			return ClipperLib::jtMiter;
		case ClipperAdapter::JOIN_SQUARE:
			break;
	}
	return ClipperLib::jtSquare;
}

ClipperLib::EndType to_library(ClipperAdapter::EndType p_type) {
	switch (p_type) {
		case ClipperAdapter::END_JOINED:
			return ClipperLib::etClosedLine;
		case ClipperAdapter::END_BUTT:
			return ClipperLib::etOpenButt;
		case ClipperAdapter::END_SQUARE:
			return ClipperLib::etOpenSquare;
		case ClipperAdapter::END_ROUND:
			return ClipperLib::etOpenRound;
		case ClipperAdapter::END_POLYGON:
			break;
	}
	return ClipperLib::etClosedPolygon;
}

// A power of two near 10^precision, so that scaling by it and back is exact.
double boolean_scale(int32_t p_precision) {
	return std::ldexp(1.0, std::ilogb(std::pow(10.0, double(p_precision))) + 1);
}

bool fits_scaled(double p_value, double p_scale, double p_margin) {
	return std::fabs(p_value * p_scale) + p_margin <= MAX_SCALED_COORDINATE;
}

// False, with r_path unusable, when a point is not finite or would leave the range once scaled.
bool scale_path(const ClipperAdapter::PathD &p_path, double p_scale, double p_margin, ClipperLib::Path &r_path) {
	r_path.clear();
	r_path.reserve(p_path.size());
	for (uint32_t i = 0; i < p_path.size(); i++) {
		const ClipperAdapter::PointD &point = p_path.ptr()[i];
		if (!fits_scaled(point.x, p_scale, p_margin) || !fits_scaled(point.y, p_scale, p_margin)) {
			return false;
		}
		r_path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::round(point.x * p_scale)),
				ClipperLib::cInt(std::round(point.y * p_scale))));
	}
	return true;
}

void add_paths(ClipperLib::Clipper &p_clipper, const ClipperAdapter::PathsD &p_paths, double p_scale,
		ClipperLib::PolyType p_type, bool p_closed) {
	ClipperLib::Path path;
	for (uint32_t i = 0; i < p_paths.size(); i++) {
		if (scale_path(p_paths.ptr()[i], p_scale, 0.0, path)) {
			p_clipper.AddPath(path, p_type, p_closed);
		}
	}
}

ClipperAdapter::PathsD unscale_paths(const ClipperLib::Paths &p_paths, double p_scale) {
	const double inverse = 1.0 / p_scale;
	ClipperAdapter::PathsD result;
	result.resize(uint32_t(p_paths.size()));
	for (size_t i = 0; i < p_paths.size(); i++) {
		const ClipperLib::Path &from = p_paths[i];
		ClipperAdapter::PathD &to = result.ptr()[i];
		to.resize(uint32_t(from.size()));
		for (size_t j = 0; j < from.size(); j++) {
			to.ptr()[j] = ClipperAdapter::PointD{ double(from[j].X) * inverse, double(from[j].Y) * inverse };
		}
	}
	return result;
}

double line_distance_squared(const ClipperAdapter::PointD &p_point, const ClipperAdapter::PointD &p_a,
		const ClipperAdapter::PointD &p_b) {
	const double dx = p_b.x - p_a.x;
	const double dy = p_b.y - p_a.y;
	const double px = p_point.x - p_a.x;
	const double py = p_point.y - p_a.y;
	const double length_squared = dx * dx + dy * dy;
	if (length_squared == 0.0) {
		return px * px + py * py;
	}
	const double cross = px * dy - py * dx;
	return cross * cross / length_squared;
}

} // namespace

// Clipper

ClipperAdapter::Clipper::Clipper(int32_t p_precision) :
		scale(boolean_scale(p_precision)) {}

bool ClipperAdapter::Clipper::execute(ClipType p_clip_type, FillRule p_fill_rule, PathsD &r_closed) const {
	PathsD open;
	return execute(p_clip_type, p_fill_rule, r_closed, open);
}

bool ClipperAdapter::Clipper::execute(ClipType p_clip_type, FillRule p_fill_rule, PathsD &r_closed, PathsD &r_open) const {
	ClipperLib::Clipper clipper;
	clipper.PreserveCollinear(preserve_collinear);
	add_paths(clipper, subjects, scale, ClipperLib::ptSubject, true);
	add_paths(clipper, open_subjects, scale, ClipperLib::ptSubject, false);
	add_paths(clipper, clips, scale, ClipperLib::ptClip, true);

	const ClipperLib::PolyFillType fill = to_library(p_fill_rule);
	ClipperLib::Paths closed;
	ClipperLib::Paths open;
	bool succeeded;
	if (open_subjects.is_empty()) {
		succeeded = clipper.Execute(to_library(p_clip_type), closed, fill, fill);
	} else {
		// Open subjects can only be executed into a tree.
		ClipperLib::PolyTree tree;
		succeeded = clipper.Execute(to_library(p_clip_type), tree, fill, fill);
		ClipperLib::ClosedPathsFromPolyTree(tree, closed);
		ClipperLib::OpenPathsFromPolyTree(tree, open);
	}
	r_closed = unscale_paths(closed, scale);
	r_open = unscale_paths(open, scale);
	return succeeded;
}

// Free operations

ClipperAdapter::PathsD ClipperAdapter::inflate_paths(const PathsD &p_paths, double p_delta, JoinType p_join_type,
		EndType p_end_type, double p_miter_limit, int32_t p_precision, double p_arc_tolerance) {
	if (p_delta == 0.0) {
		return p_paths;
	}
	const double scale = std::pow(10.0, double(p_precision));
	const double delta = p_delta * scale;
	// Joins and caps reach out at most the miter limit (and never less than √2) times the delta.
	const double reach = std::fabs(delta) * (p_miter_limit > 2.0 ? p_miter_limit : 2.0) + OFFSET_SLACK;
	if (!(reach <= MAX_SCALED_COORDINATE)) {
		return PathsD();
	}

	// The library rounds each join's step count, which can stretch a step to 1.5 times its nominal
	// angle and the chord's deviation from the arc to 2.25 times; it gets a tolerance shrunk by that
	// much, so that the caller's holds.
	const double arc_tolerance = p_arc_tolerance * scale / 2.25;
	const double arc_floor = std::fabs(delta) * (1.0 - std::cos(PI / MAX_ARC_STEPS_PER_TURN));
	ClipperLib::ClipperOffset offset(p_miter_limit, arc_tolerance > arc_floor ? arc_tolerance : arc_floor);
	ClipperLib::Path path;
	for (uint32_t i = 0; i < p_paths.size(); i++) {
		if (scale_path(p_paths.ptr()[i], scale, reach, path)) {
			offset.AddPath(path, to_library(p_join_type), to_library(p_end_type));
		}
	}
	ClipperLib::Paths solution;
	offset.Execute(solution, delta);
	return unscale_paths(solution, scale);
}

ClipperAdapter::PathsD ClipperAdapter::union_paths(const PathsD &p_paths, FillRule p_fill_rule, int32_t p_precision) {
	Clipper clipper(p_precision);
	for (uint32_t i = 0; i < p_paths.size(); i++) {
		clipper.add_subject(p_paths.ptr()[i]);
	}
	PathsD result;
	clipper.execute(CLIP_UNION, p_fill_rule, result);
	return result;
}

ClipperAdapter::PathD ClipperAdapter::simplify_path(const PathD &p_path, double p_epsilon, bool p_is_closed) {
	const int32_t count = int32_t(p_path.size());
	const int32_t min_count = p_is_closed ? 3 : 2;
	if (count <= min_count) {
		return p_path;
	}
	const PointD *points = p_path.ptr();
	const double epsilon_squared = p_epsilon * p_epsilon;

	LocalVector<int32_t> prev;
	LocalVector<int32_t> next;
	LocalVector<bool> removed;
	prev.resize(uint32_t(count));
	next.resize(uint32_t(count));
	removed.resize(uint32_t(count));
	for (int32_t i = 0; i < count; i++) {
		prev[uint32_t(i)] = i == 0 ? count - 1 : i - 1;
		next[uint32_t(i)] = i + 1 == count ? 0 : i + 1;
	}
	auto is_removable = [&](int32_t p_i) {
		if (removed[uint32_t(p_i)] || (!p_is_closed && (p_i == 0 || p_i == count - 1))) {
			return false;
		}
		const PointD &a = points[prev[uint32_t(p_i)]];
		const PointD &b = points[next[uint32_t(p_i)]];
		return line_distance_squared(points[p_i], a, b) < epsilon_squared;
	};

	// Points are checked in path order; dropping one puts its neighbours back up for a check.
	LocalVector<int32_t> pending;
	for (int32_t i = count - 1; i >= 0; i--) {
		pending.push_back(i);
	}
	int32_t remaining = count;
	while (!pending.is_empty() && remaining > min_count) {
		const int32_t i = pending[pending.size() - 1];
		pending.resize(pending.size() - 1);
		if (!is_removable(i)) {
			continue;
		}
		removed[uint32_t(i)] = true;
		remaining--;
		const int32_t before = prev[uint32_t(i)];
		const int32_t after = next[uint32_t(i)];
		next[uint32_t(before)] = after;
		prev[uint32_t(after)] = before;
		pending.push_back(after);
		pending.push_back(before);
	}

	PathD result;
	for (int32_t i = 0; i < count; i++) {
		if (!removed[uint32_t(i)]) {
			result.push_back(points[i]);
		}
	}
	return result;
}

double ClipperAdapter::area(const PathD &p_path) {
	const uint32_t count = p_path.size();
	if (count < 3) {
		return 0.0;
	}
	const PointD *points = p_path.ptr();
	double sum = 0.0;
	for (uint32_t i = 0, j = count - 1; i < count; j = i++) {
		sum += (points[j].y + points[i].y) * (points[j].x - points[i].x);
	}
	return sum * 0.5;
}

ClipperAdapter::PathD ClipperAdapter::to_path_d(const Vector<Vector2> &p_points) {
	PathD path;
	path.resize(uint32_t(p_points.size()));
	const Vector2 *from = p_points.ptr();
	for (uint32_t i = 0; i < path.size(); i++) {
		path.ptr()[i] = PointD{ double(from[i].x), double(from[i].y) };
	}
	return path;
}

Vector<Vector2> ClipperAdapter::to_points(const PathD &p_path) {
	Vector<Vector2> points;
	if (points.resize(int64_t(p_path.size())) != OK) {
		return points;
	}
	Vector2 *to = points.ptrw();
	for (uint32_t i = 0; i < p_path.size(); i++) {
		to[i] = Vector2(real_t(p_path.ptr()[i].x), real_t(p_path.ptr()[i].y));
	}
	return points;
}
