#include "core/math/convex_hull_internal.h"

#include "core/math/aabb.h"
#include "core/templates/sort_array.h"

using WideInt = ConvexHullInternal::WideInt;
using Ratio64 = ConvexHullInternal::Ratio64;
using Ratio128 = ConvexHullInternal::Ratio128;

namespace {

typedef unsigned __int128 uint128_t;

WideInt from_uint128(uint128_t p_value) {
	return WideInt(uint64_t(p_value), uint64_t(p_value >> 64));
}

uint64_t magnitude_of(int64_t p_value) {
	return p_value < 0 ? uint64_t(0) - uint64_t(p_value) : uint64_t(p_value);
}

} // namespace

// WideInt

WideInt WideInt::multiply(uint64_t p_a, uint64_t p_b) {
	return from_uint128(uint128_t(p_a) * p_b);
}

WideInt WideInt::multiply(int64_t p_a, int64_t p_b) {
	const WideInt product = multiply(magnitude_of(p_a), magnitude_of(p_b));
	return ((p_a < 0) != (p_b < 0)) ? -product : product;
}

WideInt WideInt::times(int64_t p_b) const {
	const bool negative = get_sign() < 0;
	const WideInt a = negative ? -*this : *this;
	const uint64_t b = magnitude_of(p_b);
	WideInt result = multiply(a.low, b);
	result.high += a.high * b;
	return (negative != (p_b < 0)) ? -result : result;
}

real_t WideInt::to_real() const {
	if (int64_t(high) >= 0) {
		return real_t(high) * (real_t(4294967296.0f) * real_t(4294967296.0f)) + real_t(low);
	}
	const WideInt negated = -*this;
	if (int64_t(negated.high) < 0) {
		return -1.7014118e38f; // -2^127, which has no positive counterpart.
	}
	return -negated.to_real();
}

void ConvexHullInternal::wide_product(const WideInt &p_a, const WideInt &p_b, WideInt &r_low, WideInt &r_high) {
	// Schoolbook multiplication of the 64-bit halves.
	const uint128_t low_low = uint128_t(p_a.low) * p_b.low;
	const uint128_t low_high = uint128_t(p_a.low) * p_b.high;
	const uint128_t high_low = uint128_t(p_a.high) * p_b.low;
	const uint128_t high_high = uint128_t(p_a.high) * p_b.high;

	const uint128_t middle = (low_low >> 64) + uint64_t(low_high) + uint64_t(high_low);
	r_low = WideInt(uint64_t(low_low), uint64_t(middle));
	const uint128_t upper = high_high + (low_high >> 64) + (high_low >> 64) + (middle >> 64);
	r_high = from_uint128(upper);
}

// Ratio64

Ratio64::Ratio64(int64_t p_numerator, int64_t p_denominator) {
	sign = p_numerator > 0 ? 1 : (p_numerator < 0 ? -1 : 0);
	numerator = magnitude_of(p_numerator);
	if (p_denominator > 0) {
		denominator = uint64_t(p_denominator);
	} else if (p_denominator < 0) {
		sign = -sign;
		denominator = magnitude_of(p_denominator);
	} else {
		denominator = 0;
	}
}

int32_t Ratio64::compare(const Ratio64 &p_b) const {
	if (sign != p_b.sign) {
		return sign - p_b.sign;
	}
	if (sign == 0) {
		return 0;
	}
	return sign * WideInt::multiply(numerator, p_b.denominator).ucmp(WideInt::multiply(denominator, p_b.numerator));
}

// Ratio128

Ratio128::Ratio128(int64_t p_value) {
	sign = p_value > 0 ? 1 : (p_value < 0 ? -1 : 0);
	numerator = WideInt(magnitude_of(p_value));
	denominator = WideInt(uint64_t(1));
	is_small = true;
}

Ratio128::Ratio128(const WideInt &p_numerator, const WideInt &p_denominator) {
	sign = p_numerator.get_sign();
	numerator = sign >= 0 ? p_numerator : -p_numerator;
	if (p_denominator.get_sign() >= 0) {
		denominator = p_denominator;
	} else {
		sign = -sign;
		denominator = -p_denominator;
	}
	is_small = false;
}

int32_t Ratio128::compare(const Ratio128 &p_b) const {
	if (sign != p_b.sign) {
		return sign - p_b.sign;
	}
	if (sign == 0) {
		return 0;
	}
	if (is_small) {
		return -p_b.compare(int64_t(uint64_t(sign) * numerator.low));
	}
	WideInt left_low;
	WideInt left_high;
	WideInt right_low;
	WideInt right_high;
	wide_product(numerator, p_b.denominator, left_low, left_high);
	wide_product(denominator, p_b.numerator, right_low, right_high);
	const int32_t cmp = left_high.ucmp(right_high);
	if (cmp) {
		return cmp * sign;
	}
	return left_low.ucmp(right_low) * sign;
}

int32_t Ratio128::compare(int64_t p_b) const {
	if (is_small) {
		const int64_t a = int64_t(uint64_t(sign) * numerator.low);
		return a > p_b ? 1 : (a < p_b ? -1 : 0);
	}
	if (p_b > 0) {
		if (sign <= 0) {
			return -1;
		}
	} else if (p_b < 0) {
		if (sign >= 0) {
			return 1;
		}
	} else {
		return sign;
	}
	// Both sides now share the sign: compare magnitudes.
	const WideInt product = denominator.times(p_b);
	return numerator.ucmp(p_b < 0 ? -product : product) * sign;
}

// Records

ConvexHullInternal::Ratio128 ConvexHullInternal::Vertex::dot_exact(const GridVector64 &p_normal) const {
	if (point.index >= 0) {
		return Ratio128(point.dot(p_normal));
	}
	return Ratio128(exact_point.x.times(p_normal.x) + exact_point.y.times(p_normal.y) + exact_point.z.times(p_normal.z),
			exact_point.denominator);
}

void ConvexHullInternal::Face::set_from(Vertex *p_a, const Vertex *p_b, const Vertex *p_c) {
	anchor_vertex = p_a;
	origin = p_a->point;
	span0 = *p_b - *p_a;
	span1 = *p_c - *p_a;
	if (p_a->last_near_face) {
		p_a->last_near_face->next_on_anchor = this;
	} else {
		p_a->first_near_face = this;
	}
	p_a->last_near_face = this;
}

void ConvexHullInternal::take_near_faces(Vertex *p_vertex, Vertex *p_source) {
	if (p_vertex->last_near_face) {
		p_vertex->last_near_face->next_on_anchor = p_source->first_near_face;
	} else {
		p_vertex->first_near_face = p_source->first_near_face;
	}
	if (p_source->last_near_face) {
		p_vertex->last_near_face = p_source->last_near_face;
	}
	for (Face *face = p_source->first_near_face; face; face = face->next_on_anchor) {
		face->anchor_vertex = p_vertex;
	}
	p_source->first_near_face = nullptr;
	p_source->last_near_face = nullptr;
}

ConvexHullInternal::Edge *ConvexHullInternal::create_edge_pair(Vertex *p_from, Vertex *p_to) {
	Edge *e = edge_pool.alloc();
	Edge *r = edge_pool.alloc();
	e->reverse = r;
	r->reverse = e;
	e->mark = stamp;
	r->mark = stamp;
	e->target = p_to;
	r->target = p_from;
	e->face = nullptr;
	r->face = nullptr;
	return e;
}

void ConvexHullInternal::delete_edge_pair(Edge *p_edge) {
	Edge *next = p_edge->next;
	Edge *r = p_edge->reverse;
	if (next != p_edge) {
		next->prev = p_edge->prev;
		p_edge->prev->next = next;
		r->target->edges = next;
	} else {
		r->target->edges = nullptr;
	}
	next = r->next;
	if (next != r) {
		next->prev = r->prev;
		r->prev->next = next;
		p_edge->target->edges = next;
	} else {
		p_edge->target->edges = nullptr;
	}
	edge_pool.free(p_edge);
	edge_pool.free(r);
}

// Grid and world

Vector3 ConvexHullInternal::to_world_point(const Vertex *p_vertex) const {
	Vector3 grid;
	if (p_vertex->point.index >= 0) {
		grid = Vector3(real_t(p_vertex->point.x), real_t(p_vertex->point.y), real_t(p_vertex->point.z));
	} else {
		const real_t denominator = p_vertex->exact_point.denominator.to_real();
		grid = Vector3(p_vertex->exact_point.x.to_real() / denominator, p_vertex->exact_point.y.to_real() / denominator,
				p_vertex->exact_point.z.to_real() / denominator);
	}
	Vector3 world;
	world[middle_axis] = grid.x;
	world[major_axis] = grid.y;
	world[minor_axis] = grid.z;
	return world * scaling + grid_origin;
}

Vector3 ConvexHullInternal::to_world_offset(const GridPoint &p_offset) const {
	Vector3 world;
	world[middle_axis] = real_t(p_offset.x);
	world[major_axis] = real_t(p_offset.y);
	world[minor_axis] = real_t(p_offset.z);
	return world * scaling;
}

Vector3 ConvexHullInternal::face_world_normal(const Face *p_face) const {
	return to_world_offset(p_face->span0).cross(to_world_offset(p_face->span1)).normalized();
}

// Build

namespace {

struct GridPointOrder {
	bool operator()(const ConvexHullInternal::GridPoint &p_a, const ConvexHullInternal::GridPoint &p_b) const {
		if (p_a.y != p_b.y) {
			return p_a.y < p_b.y;
		}
		if (p_a.x != p_b.x) {
			return p_a.x < p_b.x;
		}
		return p_a.z < p_b.z;
	}
};

// Truncates a grid coordinate and keeps it on the grid even where float rounding overshoots.
int32_t to_grid(real_t p_value) {
	const int32_t value = Math::float_to_int<int32_t>(p_value);
	return Math::clamp(value, -ConvexHullInternal::GRID_EXTENT, ConvexHullInternal::GRID_EXTENT);
}

} // namespace

void ConvexHullInternal::build(const Vector3 *p_points, int32_t p_count) {
	AABB box;
	if (p_count > 0) {
		box.position = p_points[0];
	}
	for (int32_t i = 1; i < p_count; i++) {
		box.expand_to(p_points[i]);
	}
	const Vector3 size = box.size;
	major_axis = size.x < size.y ? (size.y < size.z ? 2 : 1) : (size.x < size.z ? 2 : 0);
	minor_axis = size.x < size.y ? (size.x < size.z ? 0 : 2) : (size.y < size.z ? 1 : 2);
	if (minor_axis == major_axis) {
		minor_axis = (major_axis + 1) % 3;
	}
	middle_axis = 3 - minor_axis - major_axis;

	scaling = size / real_t(GRID_EXTENT);
	// The grid frame (x middle, y major, z minor) keeps the world's handedness.
	if ((middle_axis + 1) % 3 != major_axis) {
		scaling = -scaling;
	}
	Vector3 inverse_step;
	for (int32_t i = 0; i < 3; i++) {
		inverse_step[i] = scaling[i] != 0 ? 1 / scaling[i] : 0;
		if (!Math::is_finite(inverse_step[i])) {
			inverse_step[i] = 0; // An extent too small for float to resolve counts as flat.
		}
	}
	grid_origin = box.position;

	LocalVector<GridPoint> points;
	points.resize(uint32_t(p_count > 0 ? p_count : 0));
	for (int32_t i = 0; i < p_count; i++) {
		const Vector3 q = (p_points[i] - grid_origin) * inverse_step;
		GridPoint &point = points[uint32_t(i)];
		point.x = to_grid(q[middle_axis]);
		point.y = to_grid(q[major_axis]);
		point.z = to_grid(q[minor_axis]);
		point.index = i;
	}
	SortArray<GridPoint, GridPointOrder> sorter;
	sorter.sort(points.ptr(), points.size());

	vertex_pool.reset(true);
	sorted_vertices.resize(points.size());
	for (uint32_t i = 0; i < points.size(); i++) {
		Vertex *v = vertex_pool.alloc();
		v->edges = nullptr;
		v->point = points[i];
		v->mark = -1;
		sorted_vertices[i] = v;
	}

	edge_pool.reset(true);
	stamp = -3;

	PartialHull hull;
	build_range(0, int32_t(points.size()), hull);
	start_vertex = hull.lowest_x;
}

void ConvexHullInternal::build_range(int32_t p_start, int32_t p_end, PartialHull &r_result) {
	const int32_t n = p_end - p_start;
	if (n == 0) {
		r_result = PartialHull();
		return;
	}
	if (n == 2) {
		Vertex *v = sorted_vertices[uint32_t(p_start)];
		Vertex *w = sorted_vertices[uint32_t(p_start + 1)];
		if (v->point != w->point) {
			const int32_t dx = v->point.x - w->point.x;
			const int32_t dy = v->point.y - w->point.y;
			if (dx == 0 && dy == 0) {
				// Stacked: only the lower one is on the silhouette.
				if (v->point.z > w->point.z) {
					Vertex *swap = w;
					w = v;
					v = swap;
				}
				v->next = v;
				v->prev = v;
				r_result.lowest_x = v;
				r_result.highest_x = v;
				r_result.lowest_y = v;
				r_result.highest_y = v;
			} else {
				v->next = w;
				v->prev = w;
				w->next = v;
				w->prev = v;
				if (dx < 0 || (dx == 0 && dy < 0)) {
					r_result.lowest_x = v;
					r_result.highest_x = w;
				} else {
					r_result.lowest_x = w;
					r_result.highest_x = v;
				}
				if (dy < 0 || (dy == 0 && dx < 0)) {
					r_result.lowest_y = v;
					r_result.highest_y = w;
				} else {
					r_result.lowest_y = w;
					r_result.highest_y = v;
				}
			}
			Edge *e = create_edge_pair(v, w);
			e->link(e);
			v->edges = e;
			e = e->reverse;
			e->link(e);
			w->edges = e;
			return;
		}
	}
	if (n <= 2) {
		// One point, or two equal ones.
		Vertex *v = sorted_vertices[uint32_t(p_start)];
		v->edges = nullptr;
		v->next = v;
		v->prev = v;
		r_result.lowest_x = v;
		r_result.highest_x = v;
		r_result.lowest_y = v;
		r_result.highest_y = v;
		return;
	}

	const int32_t split0 = p_start + n / 2;
	const GridPoint p = sorted_vertices[uint32_t(split0 - 1)]->point;
	int32_t split1 = split0;
	// Duplicates of the last point of the first half take no part in the second.
	while (split1 < p_end && sorted_vertices[uint32_t(split1)]->point == p) {
		split1++;
	}
	build_range(p_start, split0, r_result);
	PartialHull second;
	build_range(split1, p_end, second);
	merge_hulls(r_result, second);
}

ConvexHullInternal::~ConvexHullInternal() {
	sorted_vertices.clear();
	vertex_pool.reset(true);
	edge_pool.reset(true);
	face_pool.reset(true);
}

// Merge

ConvexHullInternal::TurnDirection ConvexHullInternal::turn_of(const Edge *p_prev, const Edge *p_next,
		const GridPoint &p_s, const GridPoint &p_t) {
	if (p_prev->next == p_next) {
		if (p_prev->prev == p_next) {
			// A ring of two: decide by the side of the plane through s and t.
			const GridVector64 n = p_t.cross(p_s);
			const Vertex *common = p_next->reverse->target;
			const GridVector64 m = (*p_prev->target - *common).cross(*p_next->target - *common);
			return n.dot(m) > 0 ? TURN_COUNTER_CLOCKWISE : TURN_CLOCKWISE;
		}
		return TURN_COUNTER_CLOCKWISE;
	}
	if (p_prev->prev == p_next) {
		return TURN_CLOCKWISE;
	}
	return TURN_NONE;
}

ConvexHullInternal::Edge *ConvexHullInternal::find_wrap_edge(bool p_ccw, const Vertex *p_start, const GridPoint &p_s,
		const GridVector64 &p_rxs, const GridVector64 &p_sxrxs, Ratio64 &r_min_cot) {
	Edge *min_edge = nullptr;
	Edge *e = p_start->edges;
	if (e == nullptr) {
		return nullptr;
	}
	do {
		// Half-edges made by this merge are not candidates.
		if (e->mark > stamp) {
			const GridPoint t = *e->target - *p_start;
			const Ratio64 cot(t.dot(p_sxrxs), t.dot(p_rxs));
			if (!cot.is_undefined()) {
				if (min_edge == nullptr) {
					r_min_cot = cot;
					min_edge = e;
				} else {
					const int32_t cmp = cot.compare(r_min_cot);
					if (cmp < 0) {
						r_min_cot = cot;
						min_edge = e;
					} else if (cmp == 0 && p_ccw == (turn_of(min_edge, e, p_s, t) == TURN_COUNTER_CLOCKWISE)) {
						min_edge = e;
					}
				}
			}
		}
		e = e->next;
	} while (e != p_start->edges);
	return min_edge;
}

void ConvexHullInternal::advance_over_coplanar(Vertex *p_c0, Vertex *p_c1, Edge *&r_e0, Edge *&r_e1, Vertex *p_stop0,
		Vertex *p_stop1) {
	Edge *start0 = r_e0;
	Edge *start1 = r_e1;
	GridPoint et0 = start0 ? start0->target->point : p_c0->point;
	GridPoint et1 = start1 ? start1->target->point : p_c1->point;
	const GridPoint s = p_c1->point - p_c0->point;
	const GridVector64 normal = ((start0 ? start0 : start1)->target->point - p_c0->point).cross(s);
	const int64_t dist = p_c0->point.dot(normal);
	const GridVector64 perp = s.cross(normal);

	int64_t max_dot0 = et0.dot(perp);
	if (r_e0) {
		while (r_e0->target != p_stop0) {
			Edge *e = r_e0->reverse->prev;
			if (e->target->point.dot(normal) < dist || e->mark == stamp) {
				break;
			}
			const int64_t dot = e->target->point.dot(perp);
			if (dot <= max_dot0) {
				break;
			}
			max_dot0 = dot;
			r_e0 = e;
			et0 = e->target->point;
		}
	}

	int64_t max_dot1 = et1.dot(perp);
	if (r_e1) {
		while (r_e1->target != p_stop1) {
			Edge *e = r_e1->reverse->next;
			if (e->target->point.dot(normal) < dist || e->mark == stamp) {
				break;
			}
			const int64_t dot = e->target->point.dot(perp);
			if (dot <= max_dot1) {
				break;
			}
			max_dot1 = dot;
			r_e1 = e;
			et1 = e->target->point;
		}
	}

	int64_t dx = max_dot1 - max_dot0;
	if (dx > 0) {
		while (true) {
			const int64_t dy = (et1 - et0).dot(s);
			if (r_e0 && r_e0->target != p_stop0) {
				Edge *f0 = r_e0->next->reverse;
				if (f0->mark > stamp) {
					const int64_t dx0 = (f0->target->point - et0).dot(perp);
					const int64_t dy0 = (f0->target->point - et0).dot(s);
					if (dx0 == 0 ? dy0 < 0 : (dx0 < 0 && Ratio64(dy0, dx0).compare(Ratio64(dy, dx)) >= 0)) {
						et0 = f0->target->point;
						dx = (et1 - et0).dot(perp);
						r_e0 = (r_e0 == start0) ? nullptr : f0;
						continue;
					}
				}
			}
			if (r_e1 && r_e1->target != p_stop1) {
				Edge *f1 = r_e1->reverse->next;
				if (f1->mark > stamp) {
					const GridPoint d1 = f1->target->point - et1;
					if (d1.dot(normal) == 0) {
						const int64_t dx1 = d1.dot(perp);
						const int64_t dy1 = d1.dot(s);
						const int64_t dxn = (f1->target->point - et0).dot(perp);
						if (dxn > 0 &&
								(dx1 == 0 ? dy1 < 0 : (dx1 < 0 && Ratio64(dy1, dx1).compare(Ratio64(dy, dx)) > 0))) {
							r_e1 = f1;
							et1 = r_e1->target->point;
							dx = dxn;
							continue;
						}
					}
				}
			}
			break;
		}
	} else if (dx < 0) {
		while (true) {
			const int64_t dy = (et1 - et0).dot(s);
			if (r_e1 && r_e1->target != p_stop1) {
				Edge *f1 = r_e1->prev->reverse;
				if (f1->mark > stamp) {
					const int64_t dx1 = (f1->target->point - et1).dot(perp);
					const int64_t dy1 = (f1->target->point - et1).dot(s);
					if (dx1 == 0 ? dy1 > 0 : (dx1 < 0 && Ratio64(dy1, dx1).compare(Ratio64(dy, dx)) <= 0)) {
						et1 = f1->target->point;
						dx = (et1 - et0).dot(perp);
						r_e1 = (r_e1 == start1) ? nullptr : f1;
						continue;
					}
				}
			}
			if (r_e0 && r_e0->target != p_stop0) {
				Edge *f0 = r_e0->reverse->prev;
				if (f0->mark > stamp) {
					const GridPoint d0 = f0->target->point - et0;
					if (d0.dot(normal) == 0) {
						const int64_t dx0 = d0.dot(perp);
						const int64_t dy0 = d0.dot(s);
						const int64_t dxn = (et1 - f0->target->point).dot(perp);
						if (dxn < 0 &&
								(dx0 == 0 ? dy0 > 0 : (dx0 < 0 && Ratio64(dy0, dx0).compare(Ratio64(dy, dx)) < 0))) {
							r_e0 = f0;
							et0 = r_e0->target->point;
							dx = dxn;
							continue;
						}
					}
				}
			}
			break;
		}
	}
}

bool ConvexHullInternal::merge_silhouettes(PartialHull &r_h0, PartialHull &r_h1, Vertex *&r_c0, Vertex *&r_c1) {
	Vertex *v0 = r_h0.highest_y;
	Vertex *v1 = r_h1.lowest_y;
	if (v0->point.x == v1->point.x && v0->point.y == v1->point.y) {
		// v1 stands right above v0: it leaves the silhouette.
		Vertex *v1p = v1->prev;
		if (v1p == v1) {
			r_c0 = v0;
			if (v1->edges) {
				v1 = v1->edges->target;
			}
			r_c1 = v1;
			return false;
		}
		Vertex *v1n = v1->next;
		v1p->next = v1n;
		v1n->prev = v1p;
		if (v1 == r_h1.lowest_x) {
			if (v1n->point.x < v1p->point.x || (v1n->point.x == v1p->point.x && v1n->point.y < v1p->point.y)) {
				r_h1.lowest_x = v1n;
			} else {
				r_h1.lowest_x = v1p;
			}
		}
		if (v1 == r_h1.highest_x) {
			if (v1n->point.x > v1p->point.x || (v1n->point.x == v1p->point.x && v1n->point.y > v1p->point.y)) {
				r_h1.highest_x = v1n;
			} else {
				r_h1.highest_x = v1p;
			}
		}
	}

	v0 = r_h0.highest_x;
	v1 = r_h1.highest_x;
	Vertex *v00 = nullptr;
	Vertex *v10 = nullptr;
	int32_t sign = 1;
	for (int32_t side = 0; side <= 1; side++) {
		int32_t dx = (v1->point.x - v0->point.x) * sign;
		if (dx > 0) {
			while (true) {
				const int32_t dy = v1->point.y - v0->point.y;
				Vertex *w0 = side ? v0->next : v0->prev;
				if (w0 != v0) {
					const int32_t dx0 = (w0->point.x - v0->point.x) * sign;
					const int32_t dy0 = w0->point.y - v0->point.y;
					if (dy0 <= 0 && (dx0 == 0 || (dx0 < 0 && dy0 * dx <= dy * dx0))) {
						v0 = w0;
						dx = (v1->point.x - v0->point.x) * sign;
						continue;
					}
				}
				Vertex *w1 = side ? v1->next : v1->prev;
				if (w1 != v1) {
					const int32_t dx1 = (w1->point.x - v1->point.x) * sign;
					const int32_t dy1 = w1->point.y - v1->point.y;
					const int32_t dxn = (w1->point.x - v0->point.x) * sign;
					if (dxn > 0 && dy1 < 0 && (dx1 == 0 || (dx1 < 0 && dy1 * dx < dy * dx1))) {
						v1 = w1;
						dx = dxn;
						continue;
					}
				}
				break;
			}
		} else if (dx < 0) {
			while (true) {
				const int32_t dy = v1->point.y - v0->point.y;
				Vertex *w1 = side ? v1->prev : v1->next;
				if (w1 != v1) {
					const int32_t dx1 = (w1->point.x - v1->point.x) * sign;
					const int32_t dy1 = w1->point.y - v1->point.y;
					if (dy1 >= 0 && (dx1 == 0 || (dx1 < 0 && dy1 * dx <= dy * dx1))) {
						v1 = w1;
						dx = (v1->point.x - v0->point.x) * sign;
						continue;
					}
				}
				Vertex *w0 = side ? v0->prev : v0->next;
				if (w0 != v0) {
					const int32_t dx0 = (w0->point.x - v0->point.x) * sign;
					const int32_t dy0 = w0->point.y - v0->point.y;
					const int32_t dxn = (v1->point.x - w0->point.x) * sign;
					if (dxn < 0 && dy0 > 0 && (dx0 == 0 || (dx0 < 0 && dy0 * dx < dy * dx0))) {
						v0 = w0;
						dx = dxn;
						continue;
					}
				}
				break;
			}
		} else {
			const int32_t x = v0->point.x;
			int32_t y0 = v0->point.y;
			Vertex *w0 = v0;
			Vertex *t = nullptr;
			while ((t = side ? w0->next : w0->prev) != v0 && t->point.x == x && t->point.y <= y0) {
				w0 = t;
				y0 = t->point.y;
			}
			v0 = w0;
			int32_t y1 = v1->point.y;
			Vertex *w1 = v1;
			while ((t = side ? w1->prev : w1->next) != v1 && t->point.x == x && t->point.y >= y1) {
				w1 = t;
				y1 = t->point.y;
			}
			v1 = w1;
		}
		if (side == 0) {
			v00 = v0;
			v10 = v1;
			v0 = r_h0.lowest_x;
			v1 = r_h1.lowest_x;
			sign = -1;
		}
	}

	v0->prev = v1;
	v1->next = v0;
	v00->next = v10;
	v10->prev = v00;

	if (r_h1.lowest_x->point.x < r_h0.lowest_x->point.x) {
		r_h0.lowest_x = r_h1.lowest_x;
	}
	if (r_h1.highest_x->point.x >= r_h0.highest_x->point.x) {
		r_h0.highest_x = r_h1.highest_x;
	}
	r_h0.highest_y = r_h1.highest_y;

	r_c0 = v00;
	r_c1 = v10;
	return true;
}

void ConvexHullInternal::merge_hulls(PartialHull &r_h0, PartialHull &r_h1) {
	if (r_h1.highest_x == nullptr) {
		return;
	}
	if (r_h0.highest_x == nullptr) {
		r_h0 = r_h1;
		return;
	}
	stamp--;

	Vertex *c0 = nullptr;
	Edge *to_prev0 = nullptr;
	Edge *first_new0 = nullptr;
	Edge *pending_head0 = nullptr;
	Edge *pending_tail0 = nullptr;
	Vertex *c1 = nullptr;
	Edge *to_prev1 = nullptr;
	Edge *first_new1 = nullptr;
	Edge *pending_head1 = nullptr;
	Edge *pending_tail1 = nullptr;
	GridPoint prev_point;

	if (merge_silhouettes(r_h0, r_h1, c0, c1)) {
		const GridPoint s = *c1 - *c0;
		const GridVector64 normal = GridPoint(0, 0, -1).cross(s);
		const GridVector64 t = s.cross(normal);

		Edge *start0 = nullptr;
		Edge *e = c0->edges;
		if (e) {
			do {
				const GridPoint d = *e->target - *c0;
				if (d.dot(normal) == 0 && d.dot(t) > 0) {
					if (!start0 || turn_of(start0, e, s, GridPoint(0, 0, -1)) == TURN_CLOCKWISE) {
						start0 = e;
					}
				}
				e = e->next;
			} while (e != c0->edges);
		}

		Edge *start1 = nullptr;
		e = c1->edges;
		if (e) {
			do {
				const GridPoint d = *e->target - *c1;
				if (d.dot(normal) == 0 && d.dot(t) > 0) {
					if (!start1 || turn_of(start1, e, s, GridPoint(0, 0, -1)) == TURN_COUNTER_CLOCKWISE) {
						start1 = e;
					}
				}
				e = e->next;
			} while (e != c1->edges);
		}

		if (start0 || start1) {
			advance_over_coplanar(c0, c1, start0, start1, nullptr, nullptr);
			if (start0) {
				c0 = start0->target;
			}
			if (start1) {
				c1 = start1->target;
			}
		}
		prev_point = c1->point;
		prev_point.z++;
	} else {
		prev_point = c1->point;
		prev_point.x++;
	}

	Vertex *first0 = c0;
	Vertex *first1 = c1;
	bool first_run = true;

	while (true) {
		const GridPoint s = *c1 - *c0;
		const GridPoint r = prev_point - c0->point;
		const GridVector64 rxs = r.cross(s);
		const GridVector64 sxrxs = s.cross(rxs);

		Ratio64 min_cot0(0, 0);
		Edge *min0 = find_wrap_edge(false, c0, s, rxs, sxrxs, min_cot0);
		Ratio64 min_cot1(0, 0);
		Edge *min1 = find_wrap_edge(true, c1, s, rxs, sxrxs, min_cot1);
		if (!min0 && !min1) {
			Edge *e = create_edge_pair(c0, c1);
			e->link(e);
			c0->edges = e;
			e = e->reverse;
			e->link(e);
			c1->edges = e;
			return;
		}

		const int32_t cmp = !min0 ? 1 : (!min1 ? -1 : min_cot0.compare(min_cot1));
		if (first_run || (cmp >= 0 ? !min_cot1.is_negative_infinity() : !min_cot0.is_negative_infinity())) {
			// A new bridge edge, kept pending until its side advances.
			Edge *e = create_edge_pair(c0, c1);
			if (pending_tail0) {
				pending_tail0->prev = e;
			} else {
				pending_head0 = e;
			}
			e->next = pending_tail0;
			pending_tail0 = e;

			e = e->reverse;
			if (pending_tail1) {
				pending_tail1->next = e;
			} else {
				pending_head1 = e;
			}
			e->prev = pending_tail1;
			pending_tail1 = e;
		}

		Edge *e0 = min0;
		Edge *e1 = min1;
		if (cmp == 0) {
			advance_over_coplanar(c0, c1, e0, e1, nullptr, nullptr);
		}

		if (cmp >= 0 && e1) {
			if (to_prev1) {
				for (Edge *e = to_prev1->next, *n = nullptr; e != min1; e = n) {
					n = e->next;
					delete_edge_pair(e);
				}
			}
			if (pending_tail1) {
				if (to_prev1) {
					to_prev1->link(pending_head1);
				} else {
					min1->prev->link(pending_head1);
					first_new1 = pending_head1;
				}
				pending_tail1->link(min1);
				pending_head1 = nullptr;
				pending_tail1 = nullptr;
			} else if (!to_prev1) {
				first_new1 = min1;
			}
			prev_point = c1->point;
			c1 = e1->target;
			to_prev1 = e1->reverse;
		}

		if (cmp <= 0 && e0) {
			if (to_prev0) {
				for (Edge *e = to_prev0->prev, *n = nullptr; e != min0; e = n) {
					n = e->prev;
					delete_edge_pair(e);
				}
			}
			if (pending_tail0) {
				if (to_prev0) {
					pending_head0->link(to_prev0);
				} else {
					pending_head0->link(min0->next);
					first_new0 = pending_head0;
				}
				min0->link(pending_tail0);
				pending_head0 = nullptr;
				pending_tail0 = nullptr;
			} else if (!to_prev0) {
				first_new0 = min0;
			}
			prev_point = c0->point;
			c0 = e0->target;
			to_prev0 = e0->reverse;
		}

		if (c0 == first0 && c1 == first1) {
			if (to_prev0 == nullptr) {
				pending_head0->link(pending_tail0);
				c0->edges = pending_tail0;
			} else {
				for (Edge *e = to_prev0->prev, *n = nullptr; e != first_new0; e = n) {
					n = e->prev;
					delete_edge_pair(e);
				}
				if (pending_tail0) {
					pending_head0->link(to_prev0);
					first_new0->link(pending_tail0);
				}
			}

			if (to_prev1 == nullptr) {
				pending_tail1->link(pending_head1);
				c1->edges = pending_tail1;
			} else {
				for (Edge *e = to_prev1->next, *n = nullptr; e != first_new1; e = n) {
					n = e->next;
					delete_edge_pair(e);
				}
				if (pending_tail1) {
					to_prev1->link(pending_head1);
					pending_tail1->link(first_new1);
				}
			}
			return;
		}

		first_run = false;
	}
}

// Shrinking

real_t ConvexHullInternal::shrink(real_t p_amount, real_t p_clamp_amount) {
	if (start_vertex == nullptr) {
		return 0;
	}
	stamp--;
	const int32_t traversal = stamp;
	LocalVector<Vertex *> stack;
	start_vertex->mark = traversal;
	stack.push_back(start_vertex);
	LocalVector<Face *> faces;

	const GridPoint ref = start_vertex->point;
	WideInt center_x(uint64_t(0));
	WideInt center_y(uint64_t(0));
	WideInt center_z(uint64_t(0));
	WideInt volume(uint64_t(0));

	while (!stack.is_empty()) {
		Vertex *v = stack[stack.size() - 1];
		stack.resize(stack.size() - 1);
		Edge *e = v->edges;
		if (e == nullptr) {
			continue;
		}
		do {
			if (e->target->mark != traversal) {
				e->target->mark = traversal;
				stack.push_back(e->target);
			}
			if (e->mark != traversal) {
				// A face not seen yet: record it and add its fan of tetrahedra about ref.
				Face *face = face_pool.alloc();
				face->set_from(e->target, e->reverse->prev->target, v);
				faces.push_back(face);
				Edge *f = e;
				Vertex *a = nullptr;
				Vertex *b = nullptr;
				do {
					if (a && b) {
						const int64_t tetra = (v->point - ref).dot((a->point - ref).cross(b->point - ref));
						const GridPoint c = v->point + a->point + b->point + ref;
						center_x += WideInt::multiply(tetra, int64_t(c.x));
						center_y += WideInt::multiply(tetra, int64_t(c.y));
						center_z += WideInt::multiply(tetra, int64_t(c.z));
						volume += WideInt(tetra);
					}
					f->mark = traversal;
					f->face = face;
					a = b;
					b = f->target;
					f = f->reverse->prev;
				} while (f != e);
			}
			e = e->next;
		} while (e != v->edges);
	}

	if (volume.get_sign() <= 0) {
		return 0;
	}

	Vector3 center;
	center[middle_axis] = center_x.to_real();
	center[major_axis] = center_y.to_real();
	center[minor_axis] = center_z.to_real();
	center /= 4 * volume.to_real();
	center *= scaling;

	const uint32_t face_count = faces.size();
	if (p_clamp_amount > 0) {
		real_t min_distance = 3.4028235e38f;
		for (uint32_t i = 0; i < face_count; i++) {
			const real_t distance = face_world_normal(faces[i]).dot(to_world_offset(faces[i]->origin) - center);
			if (distance < min_distance) {
				min_distance = distance;
			}
		}
		if (min_distance <= 0) {
			return 0;
		}
		if (min_distance * p_clamp_amount < p_amount) {
			p_amount = min_distance * p_clamp_amount;
		}
	}

	// A fixed shuffle, the same on every run.
	uint32_t seed = 243703;
	for (uint32_t i = 0; i < face_count; i++) {
		const uint32_t j = seed % face_count;
		Face *swap = faces[i];
		faces[i] = faces[j];
		faces[j] = swap;
		seed = seed * 1664525u + 1013904223u;
	}

	for (uint32_t i = 0; i < face_count; i++) {
		if (!push_face_in(faces[i], p_amount, stack)) {
			return -p_amount;
		}
	}
	return p_amount;
}

namespace {

// Shifts beyond this many grid steps put the plane far past the whole hull; capping them keeps the
// shifted origin and its dot products within their integer types.
constexpr real_t MAX_GRID_SHIFT = real_t(1 << 28);

int32_t shift_component(real_t p_value) {
	if (!(p_value > -MAX_GRID_SHIFT)) {
		return -(1 << 28);
	}
	if (!(p_value < MAX_GRID_SHIFT)) {
		return 1 << 28;
	}
	return Math::float_to_int<int32_t>(p_value);
}

} // namespace

bool ConvexHullInternal::push_face_in(Face *p_face, real_t p_amount, LocalVector<Vertex *> &r_stack) {
	Vector3 world_shift = face_world_normal(p_face) * -p_amount;
	for (int32_t i = 0; i < 3; i++) {
		if (scaling[i] != 0) {
			world_shift[i] /= scaling[i];
		}
	}
	const GridPoint shift(shift_component(world_shift[middle_axis]), shift_component(world_shift[major_axis]),
			shift_component(world_shift[minor_axis]));
	if (shift.is_zero()) {
		return true;
	}
	const GridVector64 normal = p_face->get_normal();
	const int64_t orig_dot = p_face->origin.dot(normal);
	const GridPoint shifted_origin = p_face->origin + shift;
	const int64_t shifted_dot = shifted_origin.dot(normal);
	if (shifted_dot >= orig_dot) {
		return false;
	}

	// Find a half-edge that crosses the shifted plane, walking downhill from the anchor.
	Edge *crossing = nullptr;
	Edge *start_edge = p_face->anchor_vertex->edges;
	if (start_edge == nullptr) {
		return false;
	}
	Ratio128 opt_dot = p_face->anchor_vertex->dot_exact(normal);
	int32_t cmp = opt_dot.compare(shifted_dot);
	if (cmp >= 0) {
		Edge *e = start_edge;
		do {
			const Ratio128 dot = e->target->dot_exact(normal);
			if (dot.compare(opt_dot) < 0) {
				const int32_t c = dot.compare(shifted_dot);
				opt_dot = dot;
				e = e->reverse;
				start_edge = e;
				if (c < 0) {
					crossing = e;
					break;
				}
				cmp = c;
			}
			e = e->prev;
		} while (e != start_edge);
		if (crossing == nullptr) {
			return false;
		}
	} else {
		Edge *e = start_edge;
		do {
			const Ratio128 dot = e->target->dot_exact(normal);
			if (dot.compare(opt_dot) > 0) {
				cmp = dot.compare(shifted_dot);
				if (cmp >= 0) {
					crossing = e;
					break;
				}
				opt_dot = dot;
				e = e->reverse;
				start_edge = e;
			}
			e = e->prev;
		} while (e != start_edge);
		if (crossing == nullptr) {
			return true;
		}
	}

	if (cmp == 0) {
		Edge *e = crossing->reverse->next;
		while (e->target->dot_exact(normal).compare(shifted_dot) <= 0) {
			e = e->next;
			if (e == crossing->reverse) {
				return true;
			}
		}
	}

	// Walk around the cut, adding the new face's edges and new vertices where edges are cut.
	Edge *first_crossing = nullptr;
	Edge *face_edge = nullptr;
	Edge *first_face_edge = nullptr;
	while (true) {
		if (cmp == 0) {
			Edge *e = crossing->reverse->next;
			start_edge = e;
			while (true) {
				if (e->target->dot_exact(normal).compare(shifted_dot) >= 0) {
					break;
				}
				crossing = e->reverse;
				e = e->next;
				if (e == start_edge) {
					return true;
				}
			}
		}

		if (first_crossing == nullptr) {
			first_crossing = crossing;
		} else if (crossing == first_crossing) {
			break;
		}

		const int32_t prev_cmp = cmp;
		Edge *prev_crossing = crossing;
		Edge *prev_face_edge = face_edge;

		Edge *e = crossing->reverse;
		while (true) {
			e = e->reverse->prev;
			cmp = e->target->dot_exact(normal).compare(shifted_dot);
			if (cmp >= 0) {
				crossing = e;
				break;
			}
		}

		if (cmp > 0) {
			// The crossing ends above the plane: cut it with a new vertex on the plane.
			Vertex *removed = crossing->target;
			e = crossing->reverse;
			if (e->prev == e) {
				removed->edges = nullptr;
			} else {
				removed->edges = e->prev;
				e->prev->link(e->next);
				e->link(e);
			}
			const GridVector64 n0 = crossing->face->get_normal();
			const GridVector64 n1 = crossing->reverse->face->get_normal();
			const int64_t m00 = p_face->span0.dot(n0);
			const int64_t m01 = p_face->span1.dot(n0);
			const int64_t m10 = p_face->span0.dot(n1);
			const int64_t m11 = p_face->span1.dot(n1);
			const int64_t r0 = (crossing->face->origin - shifted_origin).dot(n0);
			const int64_t r1 = (crossing->reverse->face->origin - shifted_origin).dot(n1);
			const WideInt det = WideInt::multiply(m00, m11) - WideInt::multiply(m01, m10);
			const auto coordinate = [&](int32_t p_span0, int32_t p_span1, int32_t p_origin) {
				return WideInt::multiply(int64_t(p_span0), r0).times(m11) - WideInt::multiply(int64_t(p_span0), r1).times(m01) +
						WideInt::multiply(int64_t(p_span1), r1).times(m00) - WideInt::multiply(int64_t(p_span1), r0).times(m10) +
						det.times(p_origin);
			};
			Vertex *v = vertex_pool.alloc();
			v->point.index = -1;
			v->mark = -1;
			v->exact_point.x = coordinate(p_face->span0.x, p_face->span1.x, shifted_origin.x);
			v->exact_point.y = coordinate(p_face->span0.y, p_face->span1.y, shifted_origin.y);
			v->exact_point.z = coordinate(p_face->span0.z, p_face->span1.z, shifted_origin.z);
			v->exact_point.denominator = det;
			const real_t det_real = det.to_real();
			v->point.x = Math::float_to_int<int32_t>(v->exact_point.x.to_real() / det_real);
			v->point.y = Math::float_to_int<int32_t>(v->exact_point.y.to_real() / det_real);
			v->point.z = Math::float_to_int<int32_t>(v->exact_point.z.to_real() / det_real);
			crossing->target = v;
			v->edges = e;

			r_stack.push_back(v);
			r_stack.push_back(removed);
			r_stack.push_back(nullptr);
		}

		if (cmp || prev_cmp || prev_crossing->reverse->next->target != crossing->target) {
			face_edge = create_edge_pair(prev_crossing->target, crossing->target);
			if (prev_cmp == 0) {
				face_edge->link(prev_crossing->reverse->next);
			}
			if (prev_cmp == 0 || prev_face_edge) {
				prev_crossing->reverse->link(face_edge);
			}
			if (cmp == 0) {
				crossing->reverse->prev->link(face_edge->reverse);
			}
			face_edge->reverse->link(crossing->reverse);
		} else {
			face_edge = prev_crossing->reverse->next;
		}

		if (prev_face_edge) {
			if (prev_cmp > 0) {
				face_edge->link(prev_face_edge->reverse);
			} else if (face_edge != prev_face_edge->reverse) {
				r_stack.push_back(prev_face_edge->target);
				while (face_edge->next != prev_face_edge->reverse) {
					Vertex *removed = face_edge->next->target;
					delete_edge_pair(face_edge->next);
					r_stack.push_back(removed);
				}
				r_stack.push_back(nullptr);
			}
		}
		face_edge->face = p_face;
		face_edge->reverse->face = crossing->face;

		if (first_face_edge == nullptr) {
			first_face_edge = face_edge;
		}
	}

	if (cmp > 0) {
		first_face_edge->reverse->target = face_edge->target;
		first_crossing->reverse->link(first_face_edge);
		first_face_edge->link(face_edge->reverse);
	} else if (first_face_edge != face_edge->reverse) {
		r_stack.push_back(face_edge->target);
		while (first_face_edge->next != face_edge->reverse) {
			Vertex *removed = first_face_edge->next->target;
			delete_edge_pair(first_face_edge->next);
			r_stack.push_back(removed);
		}
		r_stack.push_back(nullptr);
	}

	if (!r_stack.is_empty()) {
		start_vertex = r_stack[0];
	}

	// Remove what lies beyond the plane, group by group; each group is a kept vertex followed by the
	// vertices cut off next to it and a null separator.
	uint32_t pos = 0;
	while (pos < r_stack.size()) {
		const uint32_t end = r_stack.size();
		while (pos < end) {
			Vertex *kept = r_stack[pos++];
			if (kept == nullptr) {
				continue;
			}
			bool deeper = false;
			while (pos < r_stack.size()) {
				Vertex *removed = r_stack[pos++];
				if (removed == nullptr) {
					break;
				}
				take_near_faces(kept, removed);
				while (removed->edges) {
					if (!deeper) {
						deeper = true;
						r_stack.push_back(kept);
					}
					r_stack.push_back(removed->edges->target);
					delete_edge_pair(removed->edges);
				}
			}
			if (deeper) {
				r_stack.push_back(nullptr);
			}
		}
	}
	r_stack.clear();
	p_face->origin = shifted_origin;
	return true;
}
