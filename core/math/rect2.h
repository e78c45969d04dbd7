#pragma once

#include "core/math/rect2i.h"
#include "core/math/vector2.h"

class String;
struct Transform2D;

// An axis-aligned rectangle of real_t: canvas item and control bounds, viewport and texture
// regions, culling rectangles. The end corner is position + size.
struct [[nodiscard]] Rect2 {
	Vector2 position;
	Vector2 size; // May be negative; abs() gives the same area with a non-negative size.

	constexpr Rect2() {}
	constexpr Rect2(const Vector2 &p_position, const Vector2 &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	// Exact where the integers are representable.
	constexpr explicit Rect2(const Rect2i &p_rect) :
			position(p_rect.position), size(p_rect.size) {}
	// Position and size each truncated toward zero.
	explicit operator Rect2i() const { return Rect2i(Vector2i(position), Vector2i(size)); }

	constexpr Vector2 get_end() const { return position + size; }
	constexpr Vector2 get_center() const { return position + size * 0.5f; }
	constexpr real_t get_area() const { return size.x * size.y; }
	constexpr bool has_area() const { return size.x > 0 && size.y > 0; }

	// The far edges are outside: (0, 0, 10, 10) does not hold (10, 5).
	bool has_point(const Vector2 &p_point) const;
	// With borders, touching rectangles intersect; without, they do not.
	bool intersects(const Rect2 &p_rect, bool p_include_borders = false) const;
	// Equal edges count as enclosed.
	bool encloses(const Rect2 &p_rect) const;
	// The zero rectangle when the two do not intersect (touching ones do not).
	Rect2 intersection(const Rect2 &p_rect) const;
	Rect2 merge(const Rect2 &p_rect) const;
	Rect2 expand(const Vector2 &p_point) const;
	void expand_to(const Vector2 &p_point);
	// Per axis the end when the direction's component is positive, else the position.
	Vector2 get_support(const Vector2 &p_direction) const;

	Rect2 grow(real_t p_amount) const;
	Rect2 grow_individual(real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) const;
	// Side 0 is left, 1 top, 2 right, 3 bottom; any other side changes nothing.
	Rect2 grow_side(int32_t p_side, real_t p_amount) const;
	Rect2 abs() const;

	// Whether p_rect, transformed by p_xform, overlaps this rectangle. Shapes that only touch an
	// edge from outside do not overlap.
	bool overlaps_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const;

	bool is_equal_approx(const Rect2 &p_rect) const {
		return position.is_equal_approx(p_rect.position) && size.is_equal_approx(p_rect.size);
	}
	bool is_finite() const { return position.is_finite() && size.is_finite(); }
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const Rect2 &p_rect) const { return position.is_same(p_rect.position) && size.is_same(p_rect.size); }

	constexpr bool operator==(const Rect2 &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	constexpr bool operator!=(const Rect2 &p_rect) const { return !(*this == p_rect); }

	// "[P: (x, y), S: (w, h)]", integral components with a trailing ".0".
	operator String() const;
};

static_assert(sizeof(Rect2) == 16);
