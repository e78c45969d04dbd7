#pragma once

#include "core/math/polypartition.h"
#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

typedef std::vector<Vector2> Ring;

inline PartitionPolygon make_partition_polygon(std::initializer_list<Vector2> p_points, bool p_hole = false) {
	PartitionPolygon polygon;
	polygon.init(int32_t(p_points.size()));
	int32_t i = 0;
	for (const Vector2 &point : p_points) {
		polygon[i++] = point;
	}
	polygon.set_hole(p_hole);
	return polygon;
}

inline Ring ring_of(const PartitionPolygon &p_polygon) {
	return Ring(p_polygon.get_points(), p_polygon.get_points() + p_polygon.get_point_count());
}

inline Ring ring_of(const Vector<Vector2> &p_points) {
	return Ring(p_points.ptr(), p_points.ptr() + p_points.size());
}

inline std::vector<Ring> rings_of(const PartitionPolygonList &p_list) {
	std::vector<Ring> rings;
	for (const PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		rings.push_back(ring_of(e->get()));
	}
	return rings;
}

inline std::vector<Ring> rings_of(const Vector<Vector<Vector2>> &p_paths) {
	std::vector<Ring> rings;
	for (int64_t i = 0; i < p_paths.size(); i++) {
		rings.push_back(ring_of(p_paths[i]));
	}
	return rings;
}

inline Vector<Vector2> points_of(std::initializer_list<Vector2> p_points) {
	Vector<Vector2> points;
	for (const Vector2 &point : p_points) {
		points.push_back(point);
	}
	return points;
}

// Positive for counter-clockwise with y pointing up.
inline double signed_area(const Ring &p_ring) {
	double sum = 0.0;
	for (size_t i = 0; i < p_ring.size(); i++) {
		const Vector2 &a = p_ring[i];
		const Vector2 &b = p_ring[(i + 1) % p_ring.size()];
		sum += double(a.x) * double(b.y) - double(a.y) * double(b.x);
	}
	return sum * 0.5;
}

inline double total_signed_area(const std::vector<Ring> &p_rings) {
	double sum = 0.0;
	for (const Ring &ring : p_rings) {
		sum += signed_area(ring);
	}
	return sum;
}

// The same points in the same cyclic order, from any start point.
inline bool same_cycle(const Ring &p_actual, const Ring &p_expected, float p_tolerance = 0.0f) {
	if (p_actual.size() != p_expected.size()) {
		return false;
	}
	const size_t n = p_actual.size();
	for (size_t start = 0; start < n; start++) {
		bool all = true;
		for (size_t i = 0; i < n && all; i++) {
			const Vector2 &a = p_actual[(start + i) % n];
			const Vector2 &b = p_expected[i];
			all = std::abs(a.x - b.x) <= p_tolerance && std::abs(a.y - b.y) <= p_tolerance;
		}
		if (all) {
			return true;
		}
	}
	return n == 0;
}

inline bool is_convex_ring(const Ring &p_ring) {
	const size_t n = p_ring.size();
	for (size_t i = 0; i < n; i++) {
		if (PolygonPartitioner::is_reflex(p_ring[(i + n - 1) % n], p_ring[i], p_ring[(i + 1) % n])) {
			return false;
		}
	}
	return true;
}
