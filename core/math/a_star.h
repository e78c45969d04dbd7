#pragma once

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include <cstdint>

// A graph of points in 3D space with least-cost path queries (A*). Points carry an id, a position, a
// weight scale that multiplies the cost of every step entering them, and an enabled flag; links go
// one way or both ways. Scripts and extensions may replace the step cost, the estimate and a
// neighbour filter. No locking: one thread at a time, and path queries write search state.
class AStar3D : public RefCounted {
	OVCLASS(AStar3D, RefCounted);

	friend class AStar2D;
	friend struct AStar3DTestAccess;

public:
	struct Point {
		int64_t id = 0;
		Vector3 position;
		real_t weight_scale = 0;
		bool enabled = false;

		AHashMap<int64_t, Point *> neighbors = AHashMap<int64_t, Point *>(4);
		// Points linking here that this point does not link back to.
		AHashMap<int64_t, Point *> unlinked_neighbors = AHashMap<int64_t, Point *>(4);

		// Search state, valid only where the pass stamps equal the graph's current pass.
		Point *prev_point = nullptr;
		real_t g_score = 0;
		real_t f_score = 0;
		uint64_t open_pass = 0;
		uint64_t closed_pass = 0;
		// Copies of the cost so far and of the estimate to the end, for choosing a partial path's end.
		real_t abs_g_score = 0;
		real_t abs_f_score = 0;
	};

	enum SegmentDirection : uint8_t {
		DIRECTION_NONE = 0,
		DIRECTION_FORWARD = 1, // From the smaller id to the larger.
		DIRECTION_BACKWARD = 2,
		DIRECTION_BOTH = 3,
	};

	// The link between two points, keyed by the id pair (smaller first), in whichever directions exist.
	struct Segment {
		int64_t key[2] = { 0, 0 };
		uint8_t direction = DIRECTION_NONE;

		Segment() = default;
		// Its direction stands for the move from `p_from` to `p_to`.
		Segment(int64_t p_from, int64_t p_to);
		uint32_t hash() const;
		bool operator==(const Segment &p_other) const { return key[0] == p_other.key[0] && key[1] == p_other.key[1]; }
	};

private:
	mutable int64_t last_free_id = 0;
	uint64_t pass = 1;
	AHashMap<int64_t, Point *> points;
	HashSet<Segment> segments;
	Point *last_closest_point = nullptr;
	bool neighbor_filter_enabled = false;

	// The script's and the extension's overrides; the extension's implementations are looked up once per object.
	OVVIRTUAL(_filter_neighbor, bool(int64_t, int64_t))
	OVVIRTUAL(_estimate_cost, real_t(int64_t, int64_t))
	OVVIRTUAL(_compute_cost, real_t(int64_t, int64_t))

	bool _search(Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path);
	// The search over this graph with the cost functions and filter of `p_owner` (this graph or the
	// AStar2D holding it).
	template <class O>
	bool _search_for(O &p_owner, Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path);
	// The last point of the path after a search: the end point, the closest reached point for a
	// partial path, or null.
	Point *_path_end(Point *p_end_point, bool p_found, bool p_allow_partial_path) const;
	// Whether the script or extension filters the neighbour out.
	bool _filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

	// The script's or extension's estimate from a point to the end point; else the distance.
	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id);
	// The script's or extension's step cost before the weight scale; else the distance.
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id);

	Vector<int64_t> _get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id);
	Vector<Vector3> _get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id);

public:
	int64_t get_available_point_id() const;

	void add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale = 1);
	Vector3 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector3 &p_position);
	real_t get_point_weight_scale(int64_t p_id) const;
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale);
	void remove_point(int64_t p_id);
	bool has_point(int64_t p_id) const;
	// Outgoing links only.
	Vector<int64_t> get_point_connections(int64_t p_id) const;
	Vector<int64_t> get_point_ids() const;

	void set_point_disabled(int64_t p_id, bool p_disabled = true);
	bool is_point_disabled(int64_t p_id) const;

	void set_neighbor_filter_enabled(bool p_enabled);
	bool is_neighbor_filter_enabled() const;

	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	// One-way: whether the move from `p_id` to `p_with_id` exists; bidirectional: any link.
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const;

	int64_t get_point_count() const;
	int64_t get_point_capacity() const;
	void reserve_space(int64_t p_num_nodes);
	void clear();

	// -1 when no point qualifies; among equal distances the smaller id.
	int64_t get_closest_point(const Vector3 &p_point, bool p_include_disabled = false) const;
	// The closest position on a link between two enabled points; (0, 0, 0) when there is none.
	Vector3 get_closest_position_in_segment(const Vector3 &p_point) const;

	Vector<Vector3> get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	Vector<int64_t> get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);

	AStar3D() = default;
	~AStar3D() override;
};

// Point-graph path finding in the plane, over an inner AStar3D whose points all have z = 0. Its own
// search calls this object's cost functions and filter, so a script attached here overrides them.
class AStar2D : public RefCounted {
	OVCLASS(AStar2D, RefCounted);

	friend class AStar3D;

	AStar3D graph;

	// The script's and the extension's overrides; the extension's implementations are looked up once per object.
	OVVIRTUAL(_filter_neighbor, bool(int64_t, int64_t))
	OVVIRTUAL(_estimate_cost, real_t(int64_t, int64_t))
	OVVIRTUAL(_compute_cost, real_t(int64_t, int64_t))

	bool _filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

	virtual real_t _estimate_cost(int64_t p_from_id, int64_t p_end_id);
	virtual real_t _compute_cost(int64_t p_from_id, int64_t p_to_id);

	Vector<int64_t> _get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id);
	Vector<Vector2> _get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id);

public:
	int64_t get_available_point_id() const;

	void add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale = 1);
	Vector2 get_point_position(int64_t p_id) const;
	void set_point_position(int64_t p_id, const Vector2 &p_position);
	real_t get_point_weight_scale(int64_t p_id) const;
	void set_point_weight_scale(int64_t p_id, real_t p_weight_scale);
	void remove_point(int64_t p_id);
	bool has_point(int64_t p_id) const;
	Vector<int64_t> get_point_connections(int64_t p_id) const;
	Vector<int64_t> get_point_ids() const;

	void set_point_disabled(int64_t p_id, bool p_disabled = true);
	bool is_point_disabled(int64_t p_id) const;

	void set_neighbor_filter_enabled(bool p_enabled);
	bool is_neighbor_filter_enabled() const;

	void connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	void disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true);
	bool are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional = true) const;

	int64_t get_point_count() const;
	int64_t get_point_capacity() const;
	void reserve_space(int64_t p_num_nodes);
	void clear();

	int64_t get_closest_point(const Vector2 &p_point, bool p_include_disabled = false) const;
	Vector2 get_closest_position_in_segment(const Vector2 &p_point) const;

	Vector<Vector2> get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);
	Vector<int64_t> get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path = false);

	AStar2D() = default;
	~AStar2D() override = default;
};
