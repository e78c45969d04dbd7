#include "core/math/a_star_grid_2d.h"

#include "core/math/a_star_open_list.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <algorithm>
#include <cstdlib>

OV_BIND_ENUM(AStarGrid2D::CellShape)
OV_BIND_ENUM(AStarGrid2D::DiagonalMode)
OV_BIND_ENUM(AStarGrid2D::Heuristic)

// A failed check whose returned value is a typed array, with that value's text as scripts name it.
#define GRID_FAIL_COND_V_TYPED_MSG(m_cond, m_retval, m_retval_text, m_msg)                                        \
	if (m_cond) [[unlikely]] {                                                                                      \
		report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"" OV_STR(m_cond) "\" is true. Returning: " m_retval_text, \
				m_msg);                                                                                             \
		return m_retval;                                                                                            \
	} else                                                                                                          \
		((void)0)

namespace {

const char *const NOT_INITIALIZED_TEXT = "Grid is not initialized. Call the update method.";

Array typed_array(Variant::Type p_type) {
	Array array;
	array.set_typed(p_type, StringName(), Variant());
	return array;
}

// A rectangle of cells with 64-bit ends, so that rectangles near the int32 limits cannot overflow.
struct CellSpan {
	int64_t begin_x = 0;
	int64_t begin_y = 0;
	int64_t end_x = 0; // Exclusive.
	int64_t end_y = 0;

	bool is_empty() const { return begin_x >= end_x || begin_y >= end_y; }
};

// The cells two rectangles share; rectangles that only touch share none.
CellSpan intersect_cells(const Rect2i &p_a, const Rect2i &p_b) {
	CellSpan span;
	span.begin_x = std::max(int64_t(p_a.position.x), int64_t(p_b.position.x));
	span.begin_y = std::max(int64_t(p_a.position.y), int64_t(p_b.position.y));
	span.end_x = std::min(int64_t(p_a.position.x) + p_a.size.x, int64_t(p_b.position.x) + p_b.size.x);
	span.end_y = std::min(int64_t(p_a.position.y) + p_a.size.y, int64_t(p_b.position.y) + p_b.size.y);
	return span;
}

bool region_end_fits_int32(const Rect2i &p_region) {
	return int64_t(p_region.position.x) + p_region.size.x <= INT32_MAX &&
			int64_t(p_region.position.y) + p_region.size.y <= INT32_MAX;
}

// The largest mask the cells can be addressed in with 32-bit indices.
constexpr int64_t MAX_MASK_SIZE = INT32_MAX;

} // namespace

// Description.

void AStarGrid2D::set_region(const Rect2i &p_region) {
	FAIL_COND(p_region.size.x < 0 || p_region.size.y < 0);
	FAIL_COND_MSG(!region_end_fits_int32(p_region), "The end of the region must fit in a 32-bit integer.");
	if (p_region != region) {
		region = p_region;
		dirty = true;
	}
}

Rect2i AStarGrid2D::get_region() const {
	return region;
}

void AStarGrid2D::set_size(const Vector2i &p_size) {
	static bool deprecation_reported = false;
	if (!deprecation_reported) {
		deprecation_reported = true;
		report_error(__FUNCTION__, __FILE__, __LINE__, "This method has been deprecated and will be removed in the future.",
				"The \"size\" property is deprecated, use \"region\" instead.", false, ERROR_TYPE_WARNING);
	}
	FAIL_COND(p_size.x < 0 || p_size.y < 0);
	FAIL_COND_MSG(!region_end_fits_int32(Rect2i(region.position, p_size)),
			"The end of the region must fit in a 32-bit integer.");
	if (p_size != region.size) {
		region.size = p_size;
		dirty = true;
	}
}

Vector2i AStarGrid2D::get_size() const {
	return region.size;
}

void AStarGrid2D::set_offset(const Vector2 &p_offset) {
	if (!offset.is_equal_approx(p_offset)) {
		offset = p_offset;
		dirty = true;
	}
}

Vector2 AStarGrid2D::get_offset() const {
	return offset;
}

void AStarGrid2D::set_cell_size(const Vector2 &p_cell_size) {
	if (!cell_size.is_equal_approx(p_cell_size)) {
		cell_size = p_cell_size;
		dirty = true;
	}
}

Vector2 AStarGrid2D::get_cell_size() const {
	return cell_size;
}

void AStarGrid2D::set_cell_shape(CellShape p_cell_shape) {
	if (cell_shape == p_cell_shape) {
		return;
	}
	FAIL_INDEX(p_cell_shape, CellShape::CELL_SHAPE_MAX);
	cell_shape = p_cell_shape;
	dirty = true;
}

AStarGrid2D::CellShape AStarGrid2D::get_cell_shape() const {
	return cell_shape;
}

bool AStarGrid2D::is_in_bounds(int32_t p_x, int32_t p_y) const {
	return p_x >= region.position.x && int64_t(p_x) < int64_t(region.position.x) + region.size.x &&
			p_y >= region.position.y && int64_t(p_y) < int64_t(region.position.y) + region.size.y;
}

bool AStarGrid2D::is_in_boundsv(const Vector2i &p_id) const {
	return is_in_bounds(p_id.x, p_id.y);
}

bool AStarGrid2D::is_dirty() const {
	return dirty;
}

Vector2 AStarGrid2D::_cell_position(int32_t p_x, int32_t p_y) const {
	const Vector2 half = cell_size / 2;
	switch (cell_shape) {
		case CELL_SHAPE_ISOMETRIC_RIGHT:
			return offset + Vector2(real_t(int64_t(p_x) + p_y) * half.x + half.x, real_t(int64_t(p_y) - p_x) * half.y + half.y);
		case CELL_SHAPE_ISOMETRIC_DOWN:
			return offset + Vector2(real_t(int64_t(p_x) - p_y) * half.x + half.x, real_t(int64_t(p_x) + p_y) * half.y + half.y);
		default:
			return offset + Vector2(real_t(p_x) * cell_size.x, real_t(p_y) * cell_size.y);
	}
}

void AStarGrid2D::update() {
	if (!dirty) {
		return;
	}
	const int64_t mask_width = int64_t(region.size.x) + 2;
	const int64_t mask_height = int64_t(region.size.y) + 2;
	// Cells are addressed through 32-bit indices; a larger grid is refused and stays unbuilt.
	FAIL_COND_MSG(mask_width * mask_height > MAX_MASK_SIZE,
			vformat("The region %s has too many cells for a grid.", String(region)));

	points.clear();
	end = nullptr;
	last_closest_point = nullptr;
	solid_mask.clear();
	solid_mask.resize(uint32_t(mask_width * mask_height));
	bool *mask = solid_mask.ptr();
	for (int64_t x = 0; x < mask_width; x++) {
		mask[x] = true;
		mask[(mask_height - 1) * mask_width + x] = true;
	}
	points.resize(uint32_t(region.size.y));
	for (int32_t row = 0; row < region.size.y; row++) {
		mask[(row + 1) * mask_width] = true;
		mask[(row + 1) * mask_width + mask_width - 1] = true;
		LocalVector<Point> &line = points[uint32_t(row)];
		line.resize(uint32_t(region.size.x));
		const int32_t y = region.position.y + row;
		for (int32_t column = 0; column < region.size.x; column++) {
			Point &point = line[uint32_t(column)];
			const int32_t x = region.position.x + column;
			point.id = Vector2i(x, y);
			point.position = _cell_position(x, y);
		}
	}
	dirty = false;
}

void AStarGrid2D::set_jumping_enabled(bool p_enabled) {
	jumping_enabled = p_enabled;
}

bool AStarGrid2D::is_jumping_enabled() const {
	return jumping_enabled;
}

void AStarGrid2D::set_diagonal_mode(DiagonalMode p_diagonal_mode) {
	FAIL_INDEX((int)p_diagonal_mode, (int)DIAGONAL_MODE_MAX);
	diagonal_mode = p_diagonal_mode;
}

AStarGrid2D::DiagonalMode AStarGrid2D::get_diagonal_mode() const {
	return diagonal_mode;
}

void AStarGrid2D::set_default_compute_heuristic(Heuristic p_heuristic) {
	FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_compute_heuristic = p_heuristic;
}

AStarGrid2D::Heuristic AStarGrid2D::get_default_compute_heuristic() const {
	return default_compute_heuristic;
}

void AStarGrid2D::set_default_estimate_heuristic(Heuristic p_heuristic) {
	FAIL_INDEX((int)p_heuristic, (int)HEURISTIC_MAX);
	default_estimate_heuristic = p_heuristic;
}

AStarGrid2D::Heuristic AStarGrid2D::get_default_estimate_heuristic() const {
	return default_estimate_heuristic;
}

// Cells.

void AStarGrid2D::set_point_solid(const Vector2i &p_id, bool p_solid) {
	FAIL_COND_MSG(dirty, NOT_INITIALIZED_TEXT);
	FAIL_COND_MSG(!is_in_boundsv(p_id),
			vformat("Can't set if point is disabled. Point %s out of bounds %s.", p_id, String(region)));
	solid_mask[uint32_t(_mask_index(p_id.x, p_id.y))] = p_solid;
}

bool AStarGrid2D::is_point_solid(const Vector2i &p_id) const {
	FAIL_COND_V_MSG(dirty, false, NOT_INITIALIZED_TEXT);
	FAIL_COND_V_MSG(!is_in_boundsv(p_id), false,
			vformat("Can't get if point is disabled. Point %s out of bounds %s.", p_id, String(region)));
	return solid_mask[uint32_t(_mask_index(p_id.x, p_id.y))];
}

void AStarGrid2D::set_point_weight_scale(const Vector2i &p_id, real_t p_weight_scale) {
	FAIL_COND_MSG(dirty, NOT_INITIALIZED_TEXT);
	FAIL_COND_MSG(!is_in_boundsv(p_id),
			vformat("Can't set point's weight scale. Point %s out of bounds %s.", p_id, String(region)));
	FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	_get_point_unchecked(p_id)->weight_scale = p_weight_scale;
}

real_t AStarGrid2D::get_point_weight_scale(const Vector2i &p_id) const {
	FAIL_COND_V_MSG(dirty, 0, NOT_INITIALIZED_TEXT);
	FAIL_COND_V_MSG(!is_in_boundsv(p_id), 0,
			vformat("Can't get point's weight scale. Point %s out of bounds %s.", p_id, String(region)));
	return const_cast<AStarGrid2D *>(this)->_get_point_unchecked(p_id)->weight_scale;
}

void AStarGrid2D::fill_solid_region(const Rect2i &p_region, bool p_solid) {
	FAIL_COND_MSG(dirty, NOT_INITIALIZED_TEXT);
	const CellSpan span = intersect_cells(p_region, region);
	if (span.is_empty()) {
		return;
	}
	for (int64_t y = span.begin_y; y < span.end_y; y++) {
		for (int64_t x = span.begin_x; x < span.end_x; x++) {
			solid_mask[uint32_t(_mask_index(x, y))] = p_solid;
		}
	}
}

void AStarGrid2D::fill_weight_scale_region(const Rect2i &p_region, real_t p_weight_scale) {
	FAIL_COND_MSG(dirty, NOT_INITIALIZED_TEXT);
	FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	const CellSpan span = intersect_cells(p_region, region);
	if (span.is_empty()) {
		return;
	}
	for (int64_t y = span.begin_y; y < span.end_y; y++) {
		for (int64_t x = span.begin_x; x < span.end_x; x++) {
			_get_point_unchecked(x, y)->weight_scale = p_weight_scale;
		}
	}
}

void AStarGrid2D::clear() {
	points.clear();
	region = Rect2i();
	end = nullptr;
	last_closest_point = nullptr;
}

Vector2 AStarGrid2D::get_point_position(const Vector2i &p_id) const {
	FAIL_COND_V_MSG(dirty, Vector2(), NOT_INITIALIZED_TEXT);
	FAIL_COND_V_MSG(!is_in_boundsv(p_id), Vector2(),
			vformat("Can't get point's position. Point %s out of bounds %s.", p_id, String(region)));
	return const_cast<AStarGrid2D *>(this)->_get_point_unchecked(p_id)->position;
}

Array AStarGrid2D::get_point_data_in_region(const Rect2i &p_region) const {
	GRID_FAIL_COND_V_TYPED_MSG(dirty, typed_array(Variant::DICTIONARY), "TypedArray<Dictionary>()", NOT_INITIALIZED_TEXT);
	Array data = typed_array(Variant::DICTIONARY);
	const CellSpan span = intersect_cells(p_region, region);
	if (span.is_empty()) {
		return data;
	}
	AStarGrid2D *self = const_cast<AStarGrid2D *>(this);
	for (int64_t y = span.begin_y; y < span.end_y; y++) {
		for (int64_t x = span.begin_x; x < span.end_x; x++) {
			const Point *point = self->_get_point_unchecked(x, y);
			Dictionary entry;
			entry["id"] = point->id;
			entry["position"] = point->position;
			entry["solid"] = solid_mask[uint32_t(_mask_index(x, y))];
			entry["weight_scale"] = point->weight_scale;
			data.push_back(entry);
		}
	}
	return data;
}

// Cost hooks and heuristics.

real_t AStarGrid2D::heuristic_cost(Heuristic p_heuristic, const Vector2i &p_from, const Vector2i &p_to) {
	// √2 − 1, the extra cost of a diagonal step over a straight one.
	constexpr real_t DIAGONAL_EXTRA = 0.41421356237f;
	const real_t dx = real_t(std::llabs(int64_t(p_to.x) - p_from.x));
	const real_t dy = real_t(std::llabs(int64_t(p_to.y) - p_from.y));
	switch (p_heuristic) {
		case HEURISTIC_MANHATTAN:
			return dx + dy;
		case HEURISTIC_OCTILE:
			return dx < dy ? DIAGONAL_EXTRA * dx + dy : DIAGONAL_EXTRA * dy + dx;
		case HEURISTIC_CHEBYSHEV:
			return std::max(dx, dy);
		default:
			return Math::sqrt(dx * dx + dy * dy);
	}
}

real_t AStarGrid2D::_estimate_cost(const Vector2i &p_from_id, const Vector2i &p_end_id) {
	real_t cost = 0;
	if (_ov_call__estimate_cost(cost, p_from_id, p_end_id)) {
		return cost;
	}
	return heuristic_cost(default_estimate_heuristic, p_from_id, p_end_id);
}

real_t AStarGrid2D::_compute_cost(const Vector2i &p_from_id, const Vector2i &p_to_id) {
	real_t cost = 0;
	if (_ov_call__compute_cost(cost, p_from_id, p_to_id)) {
		return cost;
	}
	return heuristic_cost(default_compute_heuristic, p_from_id, p_to_id);
}

// Search.

void AStarGrid2D::_get_neighbors(Point *p_point, LocalVector<Point *> &r_neighbors) {
	const int64_t x = p_point->id.x;
	const int64_t y = p_point->id.y;

	const bool top = _is_walkable(x, y - 1);
	const bool right = _is_walkable(x + 1, y);
	const bool bottom = _is_walkable(x, y + 1);
	const bool left = _is_walkable(x - 1, y);
	if (top) {
		r_neighbors.push_back(_get_point_unchecked(x, y - 1));
	}
	if (right) {
		r_neighbors.push_back(_get_point_unchecked(x + 1, y));
	}
	if (bottom) {
		r_neighbors.push_back(_get_point_unchecked(x, y + 1));
	}
	if (left) {
		r_neighbors.push_back(_get_point_unchecked(x - 1, y));
	}

	bool top_left = false;
	bool top_right = false;
	bool bottom_right = false;
	bool bottom_left = false;
	switch (diagonal_mode) {
		case DIAGONAL_MODE_ALWAYS:
			top_left = top_right = bottom_right = bottom_left = true;
			break;
		case DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE:
			top_left = top || left;
			top_right = top || right;
			bottom_right = right || bottom;
			bottom_left = bottom || left;
			break;
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
			top_left = top && left;
			top_right = top && right;
			bottom_right = right && bottom;
			bottom_left = bottom && left;
			break;
		default:
			break;
	}
	if (top_left && _is_walkable(x - 1, y - 1)) {
		r_neighbors.push_back(_get_point_unchecked(x - 1, y - 1));
	}
	if (top_right && _is_walkable(x + 1, y - 1)) {
		r_neighbors.push_back(_get_point_unchecked(x + 1, y - 1));
	}
	if (bottom_right && _is_walkable(x + 1, y + 1)) {
		r_neighbors.push_back(_get_point_unchecked(x + 1, y + 1));
	}
	if (bottom_left && _is_walkable(x - 1, y + 1)) {
		r_neighbors.push_back(_get_point_unchecked(x - 1, y + 1));
	}
}

AStarGrid2D::Point *AStarGrid2D::_scan_line(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy, ScanRule p_rule) {
	// The two sides of the scan direction.
	const int64_t side_x = -p_dy;
	const int64_t side_y = -p_dx;
	const Vector2i end_id = end->id;
	const bool look_ahead = p_rule == SCAN_LOOK_AHEAD;
	int64_t x = p_x;
	int64_t y = p_y;
	if (!look_ahead) {
		x += p_dx;
		y += p_dy;
	}
	// The side cells beside the current cell (look-ahead) or beside the one before it (look-behind);
	// each step's far side cells are the next step's near ones, so every side cell is read once.
	const int64_t near_x = look_ahead ? x : x - p_dx;
	const int64_t near_y = look_ahead ? y : y - p_dy;
	bool near_solid = !_is_walkable(near_x + side_x, near_y + side_y);
	bool near_solid_other = !_is_walkable(near_x - side_x, near_y - side_y);
	while (true) {
		if (!_is_walkable(x, y)) {
			return nullptr;
		}
		if (x == end_id.x && y == end_id.y) {
			return end;
		}
		const int64_t far_x = look_ahead ? x + p_dx : x;
		const int64_t far_y = look_ahead ? y + p_dy : y;
		const bool far_walkable = _is_walkable(far_x + side_x, far_y + side_y);
		const bool far_walkable_other = _is_walkable(far_x - side_x, far_y - side_y);
		if ((near_solid && far_walkable) || (near_solid_other && far_walkable_other)) {
			return _get_point_unchecked(x, y);
		}
		near_solid = !far_walkable;
		near_solid_other = !far_walkable_other;
		x += p_dx;
		y += p_dy;
	}
}

AStarGrid2D::Point *AStarGrid2D::_jump_diagonal(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy) {
	const bool needs_open_side = diagonal_mode == DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE;
	const Vector2i end_id = end->id;
	int64_t x = p_x;
	int64_t y = p_y;
	while (true) {
		if (!_is_walkable(x, y)) {
			return nullptr;
		}
		if (needs_open_side && !_is_walkable(x, y - p_dy) && !_is_walkable(x - p_dx, y)) {
			return nullptr;
		}
		if (x == end_id.x && y == end_id.y) {
			return end;
		}
		if ((_is_walkable(x - p_dx, y + p_dy) && !_is_walkable(x - p_dx, y)) ||
				(_is_walkable(x + p_dx, y - p_dy) && !_is_walkable(x, y - p_dy))) {
			return _get_point_unchecked(x, y);
		}
		if (_scan_line(x + p_dx, y, p_dx, 0, SCAN_LOOK_AHEAD) != nullptr ||
				_scan_line(x, y + p_dy, 0, p_dy, SCAN_LOOK_AHEAD) != nullptr) {
			return _get_point_unchecked(x, y);
		}
		x += p_dx;
		y += p_dy;
	}
}

AStarGrid2D::Point *AStarGrid2D::_jump_diagonal_no_obstacles(int64_t p_x, int64_t p_y, int64_t p_dx, int64_t p_dy) {
	const Vector2i end_id = end->id;
	int64_t x = p_x;
	int64_t y = p_y;
	while (true) {
		if (!_is_walkable(x, y) || !_is_walkable(x, y - p_dy) || !_is_walkable(x - p_dx, y)) {
			return nullptr;
		}
		if (x == end_id.x && y == end_id.y) {
			return end;
		}
		if ((_is_walkable(x + p_dx, y + p_dy) && !_is_walkable(x, y + p_dy)) || !_is_walkable(x + p_dx, y)) {
			return _get_point_unchecked(x, y);
		}
		if (_scan_line(x, y, p_dx, 0, SCAN_LOOK_AHEAD) != nullptr || _scan_line(x, y, 0, p_dy, SCAN_LOOK_AHEAD) != nullptr) {
			return _get_point_unchecked(x, y);
		}
		x += p_dx;
		y += p_dy;
	}
}

AStarGrid2D::Point *AStarGrid2D::_jump_vertical(int64_t p_x, int64_t p_y, int64_t p_dy) {
	const Vector2i end_id = end->id;
	int64_t y = p_y;
	while (true) {
		if (!_is_walkable(p_x, y)) {
			return nullptr;
		}
		if (p_x == end_id.x && y == end_id.y) {
			return end;
		}
		if ((_is_walkable(p_x - 1, y) && !_is_walkable(p_x - 1, y - p_dy)) ||
				(_is_walkable(p_x + 1, y) && !_is_walkable(p_x + 1, y - p_dy))) {
			return _get_point_unchecked(p_x, y);
		}
		if (_scan_line(p_x, y, 1, 0, SCAN_LOOK_BEHIND) != nullptr || _scan_line(p_x, y, -1, 0, SCAN_LOOK_BEHIND) != nullptr) {
			return _get_point_unchecked(p_x, y);
		}
		y += p_dy;
	}
}

AStarGrid2D::Point *AStarGrid2D::_jump(Point *p_from, Point *p_to) {
	const int64_t dx = int64_t(p_to->id.x) - p_from->id.x;
	const int64_t dy = int64_t(p_to->id.y) - p_from->id.y;
	const bool straight = dx == 0 || dy == 0;
	switch (diagonal_mode) {
		case DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
			if (straight) {
				return _scan_line(p_from->id.x, p_from->id.y, dx, dy, SCAN_LOOK_BEHIND);
			}
			return _jump_diagonal_no_obstacles(p_to->id.x, p_to->id.y, dx, dy);
		case DIAGONAL_MODE_NEVER:
			if (dy == 0) {
				return _scan_line(p_from->id.x, p_from->id.y, dx, 0, SCAN_LOOK_BEHIND);
			}
			return _jump_vertical(p_to->id.x, p_to->id.y, dy);
		default:
			if (straight) {
				return _scan_line(p_to->id.x, p_to->id.y, dx, dy, SCAN_LOOK_AHEAD);
			}
			return _jump_diagonal(p_to->id.x, p_to->id.y, dx, dy);
	}
}

bool AStarGrid2D::_search(Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path) {
	last_closest_point = nullptr;
	pass++;

	if (solid_mask[uint32_t(_mask_index(p_begin_point->id.x, p_begin_point->id.y))]) {
		return false;
	}
	if (p_begin_point == p_end_point) {
		return true;
	}
	if (!p_allow_partial_path && solid_mask[uint32_t(_mask_index(p_end_point->id.x, p_end_point->id.y))]) {
		return false;
	}

	p_begin_point->g_score = 0;
	p_begin_point->f_score = _estimate_cost(p_begin_point->id, p_end_point->id);
	p_begin_point->abs_g_score = 0;
	p_begin_point->abs_f_score = _estimate_cost(p_begin_point->id, p_end_point->id);

	AStarOpenList<Point> open_list;
	open_list.push(p_begin_point);
	end = p_end_point;

	LocalVector<Point *> neighbors;
	while (!open_list.is_empty()) {
		Point *p = open_list.top();
		if (last_closest_point == nullptr || last_closest_point->abs_f_score > p->abs_f_score ||
				(last_closest_point->abs_f_score == p->abs_f_score && last_closest_point->abs_g_score > p->abs_g_score)) {
			last_closest_point = p;
		}
		if (p == p_end_point) {
			return true;
		}
		open_list.pop();
		p->closed_pass = pass;

		neighbors.clear();
		_get_neighbors(p, neighbors);
		for (Point *e : neighbors) {
			real_t weight_scale = 1;
			if (jumping_enabled) {
				e = _jump(p, e);
				if (e == nullptr || e->closed_pass == pass) {
					continue;
				}
			} else {
				if (!_is_walkable(e->id.x, e->id.y) || e->closed_pass == pass) {
					continue;
				}
				weight_scale = e->weight_scale;
			}

			const real_t tentative_g_score = p->g_score + _compute_cost(p->id, e->id) * weight_scale;
			bool newly_opened = false;
			if (e->open_pass != pass) {
				e->open_pass = pass;
				newly_opened = true;
			} else if (tentative_g_score >= e->g_score) {
				continue;
			}

			e->prev_point = p;
			e->g_score = tentative_g_score;
			e->f_score = e->g_score + _estimate_cost(e->id, p_end_point->id);
			e->abs_g_score = tentative_g_score;
			e->abs_f_score = e->f_score - e->g_score;

			if (newly_opened) {
				open_list.push(e);
			} else {
				open_list.improve(e);
			}
		}
	}
	return false;
}

AStarGrid2D::Point *AStarGrid2D::_path_end(Point *p_end_point, bool p_found, bool p_allow_partial_path) const {
	if (p_found) {
		return p_end_point;
	}
	return p_allow_partial_path ? last_closest_point : nullptr;
}

// Path queries.

Vector<Vector2> AStarGrid2D::get_point_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	FAIL_COND_V_MSG(dirty, Vector<Vector2>(), NOT_INITIALIZED_TEXT);
	FAIL_COND_V_MSG(!is_in_boundsv(p_from_id), Vector<Vector2>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, String(region)));
	FAIL_COND_V_MSG(!is_in_boundsv(p_to_id), Vector<Vector2>(),
			vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, String(region)));

	Point *a = _get_point_unchecked(p_from_id);
	Point *b = _get_point_unchecked(p_to_id);
	const bool found = _search(a, b, p_allow_partial_path);
	Point *last = _path_end(b, found, p_allow_partial_path);
	if (last == nullptr) {
		return Vector<Vector2>();
	}
	int64_t count = 1;
	for (Point *p = last; p != a; p = p->prev_point) {
		count++;
	}
	Vector<Vector2> path;
	path.resize(count);
	Vector2 *w = path.ptrw();
	Point *p = last;
	for (int64_t i = count - 1; i >= 0; i--) {
		w[i] = p->position;
		p = p->prev_point;
	}
	return path;
}

Array AStarGrid2D::get_id_path(const Vector2i &p_from_id, const Vector2i &p_to_id, bool p_allow_partial_path) {
	GRID_FAIL_COND_V_TYPED_MSG(dirty, typed_array(Variant::VECTOR2I), "TypedArray<Vector2i>()", NOT_INITIALIZED_TEXT);
	GRID_FAIL_COND_V_TYPED_MSG(!is_in_boundsv(p_from_id), typed_array(Variant::VECTOR2I), "TypedArray<Vector2i>()",
			vformat("Can't get id path. Point %s out of bounds %s.", p_from_id, String(region)));
	GRID_FAIL_COND_V_TYPED_MSG(!is_in_boundsv(p_to_id), typed_array(Variant::VECTOR2I), "TypedArray<Vector2i>()",
			vformat("Can't get id path. Point %s out of bounds %s.", p_to_id, String(region)));

	Point *a = _get_point_unchecked(p_from_id);
	Point *b = _get_point_unchecked(p_to_id);
	const bool found = _search(a, b, p_allow_partial_path);
	Array path = typed_array(Variant::VECTOR2I);
	Point *last = _path_end(b, found, p_allow_partial_path);
	if (last == nullptr) {
		return path;
	}
	int64_t count = 1;
	for (Point *p = last; p != a; p = p->prev_point) {
		count++;
	}
	path.resize(count);
	Point *p = last;
	for (int64_t i = count - 1; i >= 0; i--) {
		path.set(int(i), p->id);
		p = p->prev_point;
	}
	return path;
}

Array AStarGrid2D::_get_id_path_bind_compat(const Vector2i &p_from_id, const Vector2i &p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

Vector<Vector2> AStarGrid2D::_get_point_path_bind_compat(const Vector2i &p_from_id, const Vector2i &p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

// Registration.

void AStarGrid2D::_bind_methods() {
	ClassDB::bind_method("set_region", &AStarGrid2D::set_region);
	ClassDB::bind_method("get_region", &AStarGrid2D::get_region);
	ClassDB::bind_method("set_size", &AStarGrid2D::set_size);
	ClassDB::bind_method("get_size", &AStarGrid2D::get_size);
	ClassDB::bind_method("set_offset", &AStarGrid2D::set_offset);
	ClassDB::bind_method("get_offset", &AStarGrid2D::get_offset);
	ClassDB::bind_method("set_cell_size", &AStarGrid2D::set_cell_size);
	ClassDB::bind_method("get_cell_size", &AStarGrid2D::get_cell_size);
	ClassDB::bind_method("set_cell_shape", &AStarGrid2D::set_cell_shape);
	ClassDB::bind_method("get_cell_shape", &AStarGrid2D::get_cell_shape);
	ClassDB::bind_method("is_in_bounds", &AStarGrid2D::is_in_bounds);
	ClassDB::bind_method("is_in_boundsv", &AStarGrid2D::is_in_boundsv);
	ClassDB::bind_method("is_dirty", &AStarGrid2D::is_dirty);
	ClassDB::bind_method("update", &AStarGrid2D::update);
	ClassDB::bind_method("set_jumping_enabled", &AStarGrid2D::set_jumping_enabled);
	ClassDB::bind_method("is_jumping_enabled", &AStarGrid2D::is_jumping_enabled);
	ClassDB::bind_method("set_diagonal_mode", &AStarGrid2D::set_diagonal_mode);
	ClassDB::bind_method("get_diagonal_mode", &AStarGrid2D::get_diagonal_mode);
	ClassDB::bind_method("set_default_compute_heuristic", &AStarGrid2D::set_default_compute_heuristic);
	ClassDB::bind_method("get_default_compute_heuristic", &AStarGrid2D::get_default_compute_heuristic);
	ClassDB::bind_method("set_default_estimate_heuristic", &AStarGrid2D::set_default_estimate_heuristic);
	ClassDB::bind_method("get_default_estimate_heuristic", &AStarGrid2D::get_default_estimate_heuristic);
	ClassDB::bind_method("set_point_solid", &AStarGrid2D::set_point_solid, true);
	ClassDB::bind_method("is_point_solid", &AStarGrid2D::is_point_solid);
	ClassDB::bind_method("set_point_weight_scale", &AStarGrid2D::set_point_weight_scale);
	ClassDB::bind_method("get_point_weight_scale", &AStarGrid2D::get_point_weight_scale);
	ClassDB::bind_method("fill_solid_region", &AStarGrid2D::fill_solid_region, true);
	ClassDB::bind_method("fill_weight_scale_region", &AStarGrid2D::fill_weight_scale_region);
	ClassDB::bind_method("clear", &AStarGrid2D::clear);
	ClassDB::bind_method("get_point_position", &AStarGrid2D::get_point_position);
	ClassDB::bind_method("get_point_data_in_region", &AStarGrid2D::get_point_data_in_region);
	ClassDB::bind_method("get_point_path", &AStarGrid2D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStarGrid2D::get_id_path, false);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::RECT2I, "region"), "set_region", "get_region");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2I, "size"), "set_size", "get_size");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "offset"), "set_offset", "get_offset");
	ClassDB::add_property(name, PropertyInfo(Variant::VECTOR2, "cell_size"), "set_cell_size", "get_cell_size");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "cell_shape", PROPERTY_HINT_ENUM, "Square,IsometricRight,IsometricDown"),
			"set_cell_shape", "get_cell_shape");
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "jumping_enabled"), "set_jumping_enabled", "is_jumping_enabled");
	ClassDB::add_property(name,
			PropertyInfo(Variant::INT, "default_compute_heuristic", PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev"),
			"set_default_compute_heuristic", "get_default_compute_heuristic");
	ClassDB::add_property(name,
			PropertyInfo(Variant::INT, "default_estimate_heuristic", PROPERTY_HINT_ENUM, "Euclidean,Manhattan,Octile,Chebyshev"),
			"set_default_estimate_heuristic", "get_default_estimate_heuristic");
	ClassDB::add_property(name,
			PropertyInfo(Variant::INT, "diagonal_mode", PROPERTY_HINT_ENUM, "Always,Never,At Least One Walkable,Only If No Obstacles"),
			"set_diagonal_mode", "get_diagonal_mode");

	const struct {
		const char *enumeration;
		const char *constant;
		int64_t value;
	} constants[] = {
		{ "CellShape", "CELL_SHAPE_SQUARE", CELL_SHAPE_SQUARE },
		{ "CellShape", "CELL_SHAPE_ISOMETRIC_RIGHT", CELL_SHAPE_ISOMETRIC_RIGHT },
		{ "CellShape", "CELL_SHAPE_ISOMETRIC_DOWN", CELL_SHAPE_ISOMETRIC_DOWN },
		{ "CellShape", "CELL_SHAPE_MAX", CELL_SHAPE_MAX },
		{ "DiagonalMode", "DIAGONAL_MODE_ALWAYS", DIAGONAL_MODE_ALWAYS },
		{ "DiagonalMode", "DIAGONAL_MODE_NEVER", DIAGONAL_MODE_NEVER },
		{ "DiagonalMode", "DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE", DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE },
		{ "DiagonalMode", "DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES", DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES },
		{ "DiagonalMode", "DIAGONAL_MODE_MAX", DIAGONAL_MODE_MAX },
		{ "Heuristic", "HEURISTIC_EUCLIDEAN", HEURISTIC_EUCLIDEAN },
		{ "Heuristic", "HEURISTIC_MANHATTAN", HEURISTIC_MANHATTAN },
		{ "Heuristic", "HEURISTIC_OCTILE", HEURISTIC_OCTILE },
		{ "Heuristic", "HEURISTIC_CHEBYSHEV", HEURISTIC_CHEBYSHEV },
		{ "Heuristic", "HEURISTIC_MAX", HEURISTIC_MAX },
	};
	for (const auto &constant : constants) {
		ClassDB::bind_integer_constant(name, constant.enumeration, constant.constant, constant.value);
	}

	typedef OVVirtualSignature<real_t(Vector2i, Vector2i)> CostSignature;
	ClassDB::add_virtual_method(name, CostSignature::describe("_estimate_cost"));
	ClassDB::add_virtual_method(name, CostSignature::describe("_compute_cost"));
}

void AStarGrid2D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStarGrid2D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStarGrid2D::_get_point_path_bind_compat);
}
