#pragma once

#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

#include <cstdint>

// The exact hull builder behind ConvexHullBuilder. Input points are mapped onto an integer grid of at
// most ±10216 per axis, so that every orientation and angle test is an exact comparison of 64-bit
// values, 128-bit products (Ratio64) or 256-bit products (Ratio128). The hull is built by divide and
// conquer over the sorted grid points and kept as a closed half-edge structure in paged pools.
class ConvexHullInternal {
public:
	// The grid's half-extent in steps. Keeps cross products of grid differences, their dot products
	// with grid differences and the wrap ratios of the merge within 64 bits.
	static constexpr int32_t GRID_EXTENT = 10216;

	// A signed 128-bit two's-complement integer.
	class WideInt {
	public:
		uint64_t low = 0;
		uint64_t high = 0;

		WideInt() {}
		WideInt(uint64_t p_low, uint64_t p_high) :
				low(p_low), high(p_high) {}
		explicit WideInt(uint64_t p_low) :
				low(p_low), high(0) {}
		explicit WideInt(int64_t p_value) :
				low(uint64_t(p_value)), high(p_value >= 0 ? 0 : ~uint64_t(0)) {}

		static WideInt multiply(int64_t p_a, int64_t p_b);
		static WideInt multiply(uint64_t p_a, uint64_t p_b);

		WideInt operator-() const { return WideInt(uint64_t(0) - low, ~high + (low == 0 ? 1 : 0)); }
		WideInt operator+(const WideInt &p_b) const {
			const uint64_t sum = low + p_b.low;
			return WideInt(sum, high + p_b.high + (sum < low ? 1 : 0));
		}
		WideInt operator-(const WideInt &p_b) const { return *this + -p_b; }
		WideInt &operator+=(const WideInt &p_b) { return *this = *this + p_b; }
		// This value times an int64, wrapping modulo 2^128.
		WideInt times(int64_t p_b) const;

		int32_t get_sign() const { return int64_t(high) < 0 ? -1 : ((high || low) ? 1 : 0); }
		bool operator==(const WideInt &p_b) const { return low == p_b.low && high == p_b.high; }
		bool operator!=(const WideInt &p_b) const { return !(*this == p_b); }
		// Three-way comparison of both values read as unsigned.
		int32_t ucmp(const WideInt &p_b) const {
			if (high != p_b.high) {
				return high < p_b.high ? -1 : 1;
			}
			return low < p_b.low ? -1 : (low > p_b.low ? 1 : 0);
		}
		real_t to_real() const;
	};

	// The unsigned 256-bit product of two non-negative WideInts, as low and high halves.
	static void wide_product(const WideInt &p_a, const WideInt &p_b, WideInt &r_low, WideInt &r_high);

	// Cross products of grid differences: face and plane normals.
	struct GridVector64 {
		int64_t x = 0;
		int64_t y = 0;
		int64_t z = 0;

		GridVector64() {}
		GridVector64(int64_t p_x, int64_t p_y, int64_t p_z) :
				x(p_x), y(p_y), z(p_z) {}
		bool is_zero() const { return x == 0 && y == 0 && z == 0; }
		int64_t dot(const GridVector64 &p_b) const { return x * p_b.x + y * p_b.y + z * p_b.z; }
	};

	// A grid position; index is the input position, -1 for positions made by shrinking. Equality
	// ignores the index.
	struct GridPoint {
		int32_t x = 0;
		int32_t y = 0;
		int32_t z = 0;
		int32_t index = -1;

		GridPoint() {}
		GridPoint(int32_t p_x, int32_t p_y, int32_t p_z) :
				x(p_x), y(p_y), z(p_z) {}
		bool operator==(const GridPoint &p_b) const { return x == p_b.x && y == p_b.y && z == p_b.z; }
		bool operator!=(const GridPoint &p_b) const { return !(*this == p_b); }
		bool is_zero() const { return x == 0 && y == 0 && z == 0; }
		GridPoint operator+(const GridPoint &p_b) const { return GridPoint(x + p_b.x, y + p_b.y, z + p_b.z); }
		GridPoint operator-(const GridPoint &p_b) const { return GridPoint(x - p_b.x, y - p_b.y, z - p_b.z); }
		GridVector64 cross(const GridPoint &p_b) const {
			return GridVector64(int64_t(y) * p_b.z - int64_t(z) * p_b.y, int64_t(z) * p_b.x - int64_t(x) * p_b.z,
					int64_t(x) * p_b.y - int64_t(y) * p_b.x);
		}
		GridVector64 cross(const GridVector64 &p_b) const {
			return GridVector64(y * p_b.z - z * p_b.y, z * p_b.x - x * p_b.z, x * p_b.y - y * p_b.x);
		}
		int64_t dot(const GridPoint &p_b) const {
			return int64_t(x) * p_b.x + int64_t(y) * p_b.y + int64_t(z) * p_b.z;
		}
		int64_t dot(const GridVector64 &p_b) const { return x * p_b.x + y * p_b.y + z * p_b.z; }
	};

	// The exact point x/denominator, y/denominator, z/denominator of a vertex made by shrinking.
	struct RationalPoint {
		WideInt x;
		WideInt y;
		WideInt z;
		WideInt denominator;
	};

	// numerator/denominator with a separate sign. 0/0 is undefined; a negative value over 0 is
	// negative infinity.
	class Ratio64 {
	public:
		uint64_t numerator = 0;
		uint64_t denominator = 0;
		int32_t sign = 0;

		Ratio64(int64_t p_numerator, int64_t p_denominator);
		bool is_negative_infinity() const { return sign < 0 && denominator == 0; }
		bool is_undefined() const { return sign == 0 && denominator == 0; }
		int32_t compare(const Ratio64 &p_b) const;
	};

	// A ratio of two non-negative WideInts with a separate sign; small when it holds an int64.
	class Ratio128 {
	public:
		WideInt numerator;
		WideInt denominator;
		int32_t sign = 0;
		bool is_small = false;

		explicit Ratio128(int64_t p_value);
		Ratio128(const WideInt &p_numerator, const WideInt &p_denominator);
		int32_t compare(const Ratio128 &p_b) const;
		int32_t compare(int64_t p_b) const;
	};

	struct Edge;
	struct Face;

	struct Vertex {
		Vertex *next = nullptr; // The silhouette ring, counter-clockwise in the grid's x–y plane.
		Vertex *prev = nullptr;
		Edge *edges = nullptr; // One half-edge leaving this vertex; the others follow through Edge::next.
		Face *first_near_face = nullptr; // Faces anchored here while shrinking.
		Face *last_near_face = nullptr;
		RationalPoint exact_point; // Vertices made by shrinking only.
		GridPoint point;
		int32_t mark = -1; // A result index or a traversal stamp.

		GridPoint operator-(const Vertex &p_b) const { return point - p_b.point; }
		// The vertex's position dotted with p_normal, exactly.
		Ratio128 dot_exact(const GridVector64 &p_normal) const;
	};

	// A half-edge. The next half-edge along the same face is reverse->prev.
	struct Edge {
		Edge *next = nullptr; // The ring of half-edges leaving the same vertex.
		Edge *prev = nullptr;
		Edge *reverse = nullptr;
		Vertex *target = nullptr;
		Face *face = nullptr; // Used while shrinking.
		int32_t mark = -1; // The stamp of the merge that made it; later a result index.

		void link(Edge *p_next) {
			next = p_next;
			p_next->prev = this;
		}
	};

	// A face of the hull while shrinking: an anchor vertex, its position and two spanning differences.
	struct Face {
		Vertex *anchor_vertex = nullptr;
		Face *next_on_anchor = nullptr;
		GridPoint origin;
		GridPoint span0;
		GridPoint span1;

		void set_from(Vertex *p_a, const Vertex *p_b, const Vertex *p_c);
		GridVector64 get_normal() const { return span0.cross(span1); }
	};

	// A partial hull: its extreme silhouette vertices, all null when empty.
	struct PartialHull {
		Vertex *lowest_x = nullptr; // Ties: smallest y.
		Vertex *highest_x = nullptr; // Ties: largest y.
		Vertex *lowest_y = nullptr; // Ties: smallest x.
		Vertex *highest_y = nullptr; // Ties: largest x.
	};

	enum TurnDirection {
		TURN_CLOCKWISE,
		TURN_COUNTER_CLOCKWISE,
		TURN_NONE,
	};

private:
	Vector3 scaling;
	Vector3 grid_origin;
	PagedAllocator<Vertex> vertex_pool;
	PagedAllocator<Edge> edge_pool;
	PagedAllocator<Face> face_pool;
	LocalVector<Vertex *> sorted_vertices;
	int32_t stamp = -3;
	int32_t minor_axis = 0;
	int32_t middle_axis = 0;
	int32_t major_axis = 0;

	Edge *create_edge_pair(Vertex *p_from, Vertex *p_to);
	void delete_edge_pair(Edge *p_edge);
	void build_range(int32_t p_start, int32_t p_end, PartialHull &r_result);
	void merge_hulls(PartialHull &r_h0, PartialHull &r_h1);
	bool merge_silhouettes(PartialHull &r_h0, PartialHull &r_h1, Vertex *&r_c0, Vertex *&r_c1);
	TurnDirection turn_of(const Edge *p_prev, const Edge *p_next, const GridPoint &p_s, const GridPoint &p_t);
	Edge *find_wrap_edge(bool p_ccw, const Vertex *p_start, const GridPoint &p_s, const GridVector64 &p_rxs,
			const GridVector64 &p_sxrxs, Ratio64 &r_min_cot);
	void advance_over_coplanar(Vertex *p_c0, Vertex *p_c1, Edge *&r_e0, Edge *&r_e1, Vertex *p_stop0,
			Vertex *p_stop1);
	Vector3 to_world_offset(const GridPoint &p_offset) const;
	Vector3 face_world_normal(const Face *p_face) const;
	bool push_face_in(Face *p_face, real_t p_amount, LocalVector<Vertex *> &r_stack);
	static void take_near_faces(Vertex *p_vertex, Vertex *p_source);

public:
	Vertex *start_vertex = nullptr; // A vertex of the finished hull; null for no points.

	// Builds the hull of p_count points. The points and the box they span must be finite.
	void build(const Vector3 *p_points, int32_t p_count);
	// Moves every face inward by p_amount, limited to p_clamp_amount times the inner radius when that
	// is positive. Returns the distance applied, 0 when nothing was done, or -p_amount when the hull
	// vanished.
	real_t shrink(real_t p_amount, real_t p_clamp_amount);
	Vector3 to_world_point(const Vertex *p_vertex) const;

	ConvexHullInternal() = default;
	ConvexHullInternal(const ConvexHullInternal &) = delete;
	ConvexHullInternal &operator=(const ConvexHullInternal &) = delete;
	// Releases every pool page at once, records still in use included.
	~ConvexHullInternal();
};
