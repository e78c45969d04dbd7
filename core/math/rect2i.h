#pragma once

#include "core/math/vector2i.h"

class String;

// An axis-aligned rectangle of 32-bit integers: texture and atlas regions, grid regions, window
// areas. The end corner is position + size. Sums and products wrap on overflow, like Vector2i's.
struct [[nodiscard]] Rect2i {
	Vector2i position;
	Vector2i size; // May be negative; abs() gives the same area with a non-negative size.

	constexpr Rect2i() {}
	constexpr Rect2i(const Vector2i &p_position, const Vector2i &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}

	constexpr Vector2i get_end() const { return position + size; }
	// position + size / 2, the division truncating toward zero.
	constexpr Vector2i get_center() const { return position + size / 2; }
	constexpr int32_t get_area() const { return Math::wrapping_mul(size.x, size.y); }
	constexpr bool has_area() const { return size.x > 0 && size.y > 0; }

	// The far edges are outside: (0, 0, 10, 10) does not hold (10, 5).
	bool has_point(const Vector2i &p_point) const;
	// Touching rectangles do not intersect.
	bool intersects(const Rect2i &p_rect) const;
	// Equal edges count as enclosed.
	bool encloses(const Rect2i &p_rect) const;
	// The zero rectangle when the two do not intersect.
	Rect2i intersection(const Rect2i &p_rect) const;
	Rect2i merge(const Rect2i &p_rect) const;
	Rect2i expand(const Vector2i &p_point) const;
	void expand_to(const Vector2i &p_point);

	Rect2i grow(int32_t p_amount) const;
	Rect2i grow_individual(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom) const;
	// Side 0 is left, 1 top, 2 right, 3 bottom; any other side changes nothing.
	Rect2i grow_side(int32_t p_side, int32_t p_amount) const;
	Rect2i abs() const;

	constexpr bool operator==(const Rect2i &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	constexpr bool operator!=(const Rect2i &p_rect) const { return !(*this == p_rect); }

	// "[P: (x, y), S: (w, h)]".
	operator String() const;
};

static_assert(sizeof(Rect2i) == 16);
