#include "core/math/clipper_adapter.h"
#include "core/math/geometry_2d_polygons.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Polygons and polylines from scripts and tile maps through every boolean operation, both polyline
// clips, every offset (all join and end types, any delta) and the union of a polygon set; and
// double-precision paths, 1e300 and NaN included, straight into the clipping adapter. Nothing may
// reach the clipping library that makes it throw, and no run may grow without bound.

namespace {

constexpr int32_t MAX_POINTS = 48;

struct Reader {
	const uint8_t *data;
	size_t size;

	uint8_t byte() {
		if (size == 0) {
			return 0;
		}
		size--;
		return *data++;
	}

	double raw_double() {
		uint64_t bits = 0;
		for (int32_t i = 0; i < 8; i++) {
			bits |= uint64_t(byte()) << (8 * i);
		}
		double value;
		memcpy(&value, &bits, sizeof(value));
		return value;
	}

	// Mostly small grid values so that shapes overlap; otherwise NaN, ±1e300 or raw bits.
	double coordinate() {
		const uint8_t kind = byte();
		if (kind < 200) {
			return double(int32_t(byte()) - 128) * 0.5;
		}
		switch (kind % 4) {
			case 0:
				return std::nan("");
			case 1:
				return (kind & 8) ? 1e300 : -1e300;
			default:
				return raw_double();
		}
	}

	Vector<Point2> points() {
		Vector<Point2> result;
		const int32_t count = byte() % (MAX_POINTS + 1);
		for (int32_t i = 0; i < count; i++) {
			const float x = float(coordinate());
			result.push_back(Point2(x, float(coordinate())));
		}
		return result;
	}

	ClipperAdapter::PathD path() {
		ClipperAdapter::PathD result;
		const int32_t count = byte() % (MAX_POINTS + 1);
		for (int32_t i = 0; i < count; i++) {
			const double x = coordinate();
			result.push_back(ClipperAdapter::PointD{ x, coordinate() });
		}
		return result;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader{ p_data, p_size };
	typedef Geometry2DPolygons G;

	const Vector<Point2> a = reader.points();
	const Vector<Point2> b = reader.points();
	for (int32_t operation = 0; operation < 5; operation++) {
		G::do_boolean_operation(G::PolyBooleanOperation(operation), a, b, false);
		G::do_boolean_operation(G::PolyBooleanOperation(operation), a, b, true);
	}

	const real_t delta = real_t(reader.coordinate());
	for (int32_t join = 0; join < 3; join++) {
		G::offset_polygon(a, delta, G::PolyJoinType(join));
		for (int32_t end = 1; end < 5; end++) {
			G::offset_polyline(b, delta, G::PolyJoinType(join), G::PolyEndType(end));
		}
	}

	Vector<Vector<Point2>> set;
	set.push_back(a);
	set.push_back(b);
	set.push_back(reader.points());
	Vector<Vector<Point2>> outlines;
	Vector<Vector<Point2>> holes;
	G::union_polygon_list(set, outlines, holes);
	G::decompose_polygon_in_convex(a);

	ClipperAdapter::Clipper clipper(5);
	clipper.add_subject(reader.path());
	clipper.add_open_subject(reader.path());
	clipper.add_clip(reader.path());
	ClipperAdapter::PathsD closed;
	ClipperAdapter::PathsD open;
	clipper.execute(ClipperAdapter::ClipType(reader.byte() % 4), ClipperAdapter::FillRule(reader.byte() % 2), closed, open);

	ClipperAdapter::PathsD paths;
	paths.push_back(reader.path());
	const double offset_delta = reader.coordinate();
	const ClipperAdapter::JoinType join = ClipperAdapter::JoinType(reader.byte() % 3);
	const ClipperAdapter::EndType end = ClipperAdapter::EndType(reader.byte() % 5);
	ClipperAdapter::inflate_paths(paths, offset_delta, join, end, 2.0, 5, 0.25);
	ClipperAdapter::simplify_path(paths[0], 0.01, reader.byte() & 1);
	return 0;
}
