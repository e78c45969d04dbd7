#include "core/math/rect2i.h"

#include "core/string/ustring.h"

bool Rect2i::has_point(const Vector2i &p_point) const {
	const Vector2i end = get_end();
	return position.x <= p_point.x && p_point.x < end.x && position.y <= p_point.y && p_point.y < end.y;
}

bool Rect2i::intersects(const Rect2i &p_rect) const {
	const Vector2i end = get_end();
	const Vector2i other_end = p_rect.get_end();
	if (position.x >= other_end.x || end.x <= p_rect.position.x) {
		return false;
	}
	if (position.y >= other_end.y || end.y <= p_rect.position.y) {
		return false;
	}
	return true;
}

bool Rect2i::encloses(const Rect2i &p_rect) const {
	const Vector2i end = get_end();
	const Vector2i other_end = p_rect.get_end();
	return p_rect.position.x >= position.x && p_rect.position.y >= position.y && other_end.x <= end.x &&
			other_end.y <= end.y;
}

Rect2i Rect2i::intersection(const Rect2i &p_rect) const {
	if (!intersects(p_rect)) {
		return Rect2i();
	}
	const Vector2i begin = position.max(p_rect.position);
	const Vector2i end = get_end().min(p_rect.get_end());
	return Rect2i(begin, end - begin);
}

Rect2i Rect2i::merge(const Rect2i &p_rect) const {
	const Vector2i begin = position.min(p_rect.position);
	const Vector2i end = get_end().max(p_rect.get_end());
	return Rect2i(begin, end - begin);
}

Rect2i Rect2i::expand(const Vector2i &p_point) const {
	Rect2i rect = *this;
	rect.expand_to(p_point);
	return rect;
}

void Rect2i::expand_to(const Vector2i &p_point) {
	const Vector2i begin = position.min(p_point);
	const Vector2i end = get_end().max(p_point);
	position = begin;
	size = end - begin;
}

Rect2i Rect2i::grow(int32_t p_amount) const {
	return Rect2i(position - Vector2i(p_amount, p_amount), size + Vector2i(p_amount, p_amount) * 2);
}

Rect2i Rect2i::grow_individual(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom) const {
	return Rect2i(position - Vector2i(p_left, p_top), size + Vector2i(p_left, p_top) + Vector2i(p_right, p_bottom));
}

Rect2i Rect2i::grow_side(int32_t p_side, int32_t p_amount) const {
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

Rect2i Rect2i::abs() const {
	return Rect2i(position + size.mini(0), size.abs());
}

Rect2i::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
