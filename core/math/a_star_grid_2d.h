#pragma once

#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

class Array;

// Shortest paths on a rectangular grid of cells. The caller describes the grid (a rectangle of cell
// ids and where the cells sit in the world), builds it with update(), marks cells solid or weights
// them, and asks for paths as cell ids or cell positions. Scripts and extensions may replace the step
// cost and the estimate. One thread at a time: path queries write search state into the cells.
class AStarGrid2D : public RefCounted {
	OVCLASS(AStarGrid2D, RefCounted);

	friend struct AStarGrid2DTestAccess;

public:
	enum CellShape : int32_t {
		CELL_SHAPE_SQUARE,
		CELL_SHAPE_ISOMETRIC_RIGHT,
		CELL_SHAPE_ISOMETRIC_DOWN,
		CELL_SHAPE_MAX,
	};

	enum DiagonalMode : int32_t {
		DIAGONAL_MODE_ALWAYS,
		DIAGONAL_MODE_NEVER,
		DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE,
		DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES,
		DIAGONAL_MODE_MAX,
	};

	enum Heuristic : int32_t {
		HEURISTIC_EUCLIDEAN,
		HEURISTIC_MANHATTAN,
		HEURISTIC_OCTILE,
		HEURISTIC_CHEBYSHEV,
		HEURISTIC_MAX,
	};

	struct Point {
		Vector2i id; // Absolute cell coordinates.
		Vector2 position; // World position, computed when the grid is built.
		real_t weight_scale = 1; // Multiplies the cost of entering the cell.

		// Search state, valid only where the pass stamps equal the grid's current pass.
		Point *prev_point = nullptr;
		real_t g_score = 0;
		real_t f_score = 0;
		uint64_t open_pass = 0;
		uint64_t closed_pass = 0;
		// Copies of the cost so far and of the estimate to the end, for choosing a partial path's end.
		real_t abs_g_score = 0;
		real_t abs_f_score = 0;
	};

private:
	Rect2i region;
	Vector2 offset;
	Vector2 cell_size = Vector2(1, 1);
	bool dirty = false;
	CellShape cell_shape = CELL_SHAPE_SQUARE;
	bool jumping_enabled = false;
	DiagonalMode diagonal_mode = DIAGONAL_MODE_ALWAYS;
	Heuristic default_compute_heuristic = HEURISTIC_EUCLIDEAN;
	Heuristic default_estimate_heuristic = HEURISTIC_EUCLIDEAN;

	// One flag per cell, framed by a border one cell wide that is always solid, so that neighbours and
	// scans never test bounds.
	LocalVector<bool> solid_mask;
	LocalVector<LocalVector<Point>> points; // One row per y, cells in increasing x.
	Point *end = nullptr;
	Point *last_closest_point = nullptr;
	uint64_t pass = 1;

	// The script's and the extension's overrides; the extension's implementations are looked up once per object.
	OVVIRTUAL(_estimate_cost, real_t(Vector2i, Vector2i))
	OVVIRTUAL(_compute_cost, real_t(Vector2i, Vector2i))

	int64_t _mask_index(int64_t p_x, int64_t p_y) const {
		return (p_x - region.position.x + 1) + (p_y - region.position.y + 1) * (int64_t(region.size.x) + 2);
	}
	// Cells of the region and of its border frame only.
	bool _is_walkable(int64_t p_x, int64_t p_y) const { return !solid_mask.ptr()[_mask_index(p_x, p_y)]; }
	// Cells of the region only.
	Point *_get_point_unchecked(int64_t p_x, int64_t p_y) {
		return &points[uint32_t(p_y - region.position.y)][uint32_t(p_x - region.position.x)];
	}
	Point *_get_point_unchecked(const Vector2i &p_id) { return _get_point_unchecked(p_id.x, p_id.y); }
	Vector2 _cell_position(int32_t p_x, int32_t p_y) const;

	enum ScanRule : uint8_t {
		SCAN_LOOK_AHEAD, // A forced neighbour beside the next cell makes the current cell a jump point.
		SCAN_LOOK_BEHIND, // A forced neighbour beside the current cell, opened by the previous one.
	};

	void _get_neighbors(Point *p_point, LocalVector<Point *> &r_neighbors);
	Point *_scan_line(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy, ScanRule p_rule);
	Point *_jump(Point *p_from, Point *p_to);
	Point *_jump_diagonal(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy);
	Point *_jump_diagonal_no_obstacles(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy);
	Point *_jump_vertical(int64_t p_x, int64_t p_y, int64_t p_dy);
	bool _search(Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path);
	// The last cell of the path after a search, or null when there is no path.
	Point *_path_end(Point *p_end_point, bool p_found, bool p_allow_partial_path) const;

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

	// The script's or extension's estimate from a cell to the end cell; else the default heuristic.
	virtual real_t _estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id);
	// The script's or extension's step cost before the weight scale; else the default heuristic.
	virtual real_t _compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id);

	Array _get_id_path_bind_compat(const Vector2i &p_from, const Vector2i &p_to);
	Vector<Vector2> _get_point_path_bind_compat(const Vector2i &p_from, const Vector2i &p_to);

public:
	// The formula of one heuristic between two cells.
	static real_t heuristic_cost(Heuristic p_heuristic, const Vector2i &p_from, const Vector2i &p_to);

	void set_region(const Rect2i &p_region);
	Rect2i get_region() const;
	// Deprecated in favour of the region.
	void set_size(const Vector2i &p_size);
	Vector2i get_size() const;
	void set_offset(const Vector2 &p_offset);
	Vector2 get_offset() const;
	void set_cell_size(const Vector2 &p_cell_size);
	Vector2 get_cell_size() const;
	void set_cell_shape(CellShape p_cell_shape);
	CellShape get_cell_shape() const;

	bool is_in_bounds(int32_t p_x, int32_t p_y) const;
	bool is_in_boundsv(const Vector2i &p_id) const;
	bool is_dirty() const;
	// Builds the cells when the description changed; solid flags and weights start afresh.
	void update();

	void set_jumping_enabled(bool p_enabled);
	bool is_jumping_enabled() const;
	void set_diagonal_mode(DiagonalMode p_diagonal_mode);
	DiagonalMode get_diagonal_mode() const;
	void set_default_compute_heuristic(Heuristic p_heuristic);
	Heuristic get_default_compute_heuristic() const;
	void set_default_estimate_heuristic(Heuristic p_heuristic);
	Heuristic get_default_estimate_heuristic() const;

	void set_point_solid(const Vector2i &p_id, bool p_solid = true);
	bool is_point_solid(const Vector2i &p_id) const;
	void set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale);
	real_t get_point_weight_scale(const Vector2i &p_id) const;
	void fill_solid_region(const Rect2i &p_region, bool p_solid = true);
	void fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale);

	// Releases the cells and empties the region; the dirty flag stays as it was.
	void clear();

	Vector2 get_point_position(const Vector2i &p_id) const;
	// One dictionary (id, position, solid, weight_scale) per cell of the rectangle within the region.
	Array get_point_data_in_region(const Rect2i &p_region) const;
	Vector<Vector2> get_point_path(const Vector2i &p_from, const Vector2i &p_to, bool p_allow_partial_path = false);
	// A typed array of Vector2i.
	Array get_id_path(const Vector2i &p_from, const Vector2i &p_to, bool p_allow_partial_path = false);

	AStarGrid2D() = default;
	~AStarGrid2D() override = default;
};
