#include "core/math/rect2.h"

#include "core/math/transform_2d.h"
#include "core/string/ustring.h"

bool Rect2::has_point(const Vector2 &p_point) const {
	const Vector2 end = get_end();
	return position.x <= p_point.x && p_point.x < end.x && position.y <= p_point.y && p_point.y < end.y;
}

bool Rect2::intersects(const Rect2 &p_rect, bool p_include_borders) const {
	const Vector2 end = get_end();
	const Vector2 other_end = p_rect.get_end();
	if (p_include_borders) {
		if (position.x > other_end.x || end.x < p_rect.position.x) {
			return false;
		}
		if (position.y > other_end.y || end.y < p_rect.position.y) {
			return false;
		}
	} else {
		if (position.x >= other_end.x || end.x <= p_rect.position.x) {
			return false;
		}
		if (position.y >= other_end.y || end.y <= p_rect.position.y) {
			return false;
		}
	}
	return true;
}

bool Rect2::encloses(const Rect2 &p_rect) const {
	const Vector2 end = get_end();
	const Vector2 other_end = p_rect.get_end();
	return p_rect.position.x >= position.x && p_rect.position.y >= position.y && other_end.x <= end.x &&
			other_end.y <= end.y;
}

Rect2 Rect2::intersection(const Rect2 &p_rect) const {
	if (!intersects(p_rect)) {
		return Rect2();
	}
	const Vector2 begin(position.x > p_rect.position.x ? position.x : p_rect.position.x,
			position.y > p_rect.position.y ? position.y : p_rect.position.y);
	const Vector2 end = get_end();
	const Vector2 other_end = p_rect.get_end();
	const Vector2 new_end(end.x < other_end.x ? end.x : other_end.x, end.y < other_end.y ? end.y : other_end.y);
	return Rect2(begin, new_end - begin);
}

Rect2 Rect2::merge(const Rect2 &p_rect) const {
	const Vector2 begin = position.min(p_rect.position);
	const Vector2 end = get_end().max(p_rect.get_end());
	return Rect2(begin, end - begin);
}

Rect2 Rect2::expand(const Vector2 &p_point) const {
	Rect2 rect = *this;
	rect.expand_to(p_point);
	return rect;
}

void Rect2::expand_to(const Vector2 &p_point) {
	const Vector2 begin = position.min(p_point);
	const Vector2 end = get_end().max(p_point);
	position = begin;
	size = end - begin;
}

Vector2 Rect2::get_support(const Vector2 &p_direction) const {
	const Vector2 end = get_end();
	return Vector2(p_direction.x > 0 ? end.x : position.x, p_direction.y > 0 ? end.y : position.y);
}

Rect2 Rect2::grow(real_t p_amount) const {
	return Rect2(position - Vector2(p_amount, p_amount), size + Vector2(p_amount * 2, p_amount * 2));
}

Rect2 Rect2::grow_individual(real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) const {
	return Rect2(position - Vector2(p_left, p_top), size + Vector2(p_left, p_top) + Vector2(p_right, p_bottom));
}

Rect2 Rect2::grow_side(int32_t p_side, real_t p_amount) const {
	switch (p_side) {
		case 0:
			return grow_individual(p_amount, 0, 0, 0);
		case 1:
			return grow_individual(0, p_amount, 0, 0);
		case 2:
			return grow_individual(0, 0, p_amount, 0);
		case 3:
			return grow_individual(0, 0, 0, p_amount);
		default:
			return *this;
	}
}

Rect2 Rect2::abs() const {
	return Rect2(position + size.minf(0), size.abs());
}

namespace {
// The smallest and largest projection of four points onto an axis.
void project_onto(const Vector2 *p_points, const Vector2 &p_axis, real_t &r_min, real_t &r_max) {
	r_min = r_max = p_points[0].dot(p_axis);
	for (int32_t i = 1; i < 4; i++) {
		const real_t d = p_points[i].dot(p_axis);
		if (d < r_min) {
			r_min = d;
		}
		if (d > r_max) {
			r_max = d;
		}
	}
}
} // namespace

bool Rect2::overlaps_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const {
	const Vector2 corners[4] = {
		p_xform.xform(p_rect.position),
		p_xform.xform(p_rect.position + Vector2(p_rect.size.x, 0)),
		p_xform.xform(p_rect.position + Vector2(0, p_rect.size.y)),
		p_xform.xform(p_rect.position + p_rect.size),
	};

	// Cheap rejections first: all corners beyond one of this rectangle's edges.
	const Vector2 end = get_end();
	bool some_below_top = false;
	bool some_above_bottom = false;
	bool some_right_of_left = false;
	bool some_left_of_right = false;
	for (const Vector2 &corner : corners) {
		some_below_top = some_below_top || corner.y > position.y;
		some_above_bottom = some_above_bottom || corner.y < end.y;
		some_right_of_left = some_right_of_left || corner.x > position.x;
		some_left_of_right = some_left_of_right || corner.x < end.x;
	}
	if (!some_below_top || !some_above_bottom || !some_right_of_left || !some_left_of_right) {
		return false;
	}

	// Separating axes: this rectangle's own axes are covered above, the transformed ones here.
	const Vector2 own_corners[4] = { position, Vector2(end.x, position.y), Vector2(position.x, end.y), end };
	const Vector2 axes[2] = { p_xform.columns[0], p_xform.columns[1] };
	for (const Vector2 &axis : axes) {
		real_t min_own = 0;
		real_t max_own = 0;
		real_t min_other = 0;
		real_t max_other = 0;
		project_onto(own_corners, axis, min_own, max_own);
		project_onto(corners, axis, min_other, max_other);
		if (min_own > max_other || min_other > max_own) {
			return false;
		}
	}
	return true;
}

Rect2::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
