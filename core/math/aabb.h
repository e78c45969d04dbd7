#pragma once

#include "core/math/vector3.h"

class String;
struct Plane;

// An axis-aligned box: the 3D bounds of visibility, culling, the physics broad phase, meshes and
// bounding-volume hierarchies. position is the minimum corner, position + size the end corner.
// Corner (i, j, k), each 0 or 1, is position + (i * size.x, j * size.y, k * size.z).
struct [[nodiscard]] AABB {
	Vector3 position;
	Vector3 size; // May be negative; abs() gives the same box with a non-negative size.

	constexpr AABB() {}
	constexpr AABB(const Vector3 &p_position, const Vector3 &p_size) :
			position(p_position), size(p_size) {}

	constexpr Vector3 get_end() const { return position + size; }
	constexpr Vector3 get_center() const { return position + size * 0.5f; }
	constexpr real_t get_volume() const { return size.x * size.y * size.z; }
	constexpr bool has_volume() const { return size.x > 0 && size.y > 0 && size.z > 0; }
	constexpr bool has_surface() const { return size.x > 0 || size.y > 0 || size.z > 0; }
	AABB abs() const { return AABB(position + size.minf(0), size.abs()); }

	// Inclusive on both sides.
	bool has_point(const Vector3 &p_point) const;
	// Boxes that only touch do not intersect.
	bool intersects(const AABB &p_aabb) const;
	// Inclusive: equal faces count as enclosed.
	bool encloses(const AABB &p_aabb) const;
	// The all-zero box when the two are apart; touching boxes give a box of zero thickness.
	AABB intersection(const AABB &p_aabb) const;
	// Some corner lies over the plane and some does not.
	bool intersects_plane(const Plane &p_plane) const;

	AABB merge(const AABB &p_aabb) const;
	void merge_with(const AABB &p_aabb);
	AABB expand(const Vector3 &p_point) const;
	void expand_to(const Vector3 &p_point);
	AABB grow(real_t p_amount) const;

	// The corner furthest along the direction; a zero component keeps the minimum.
	Vector3 get_support(const Vector3 &p_direction) const;
	// Corner (bit 2, bit 1, bit 0) of the index: 0 is position, 7 the end corner. Any other index
	// reports and gives the zero vector.
	Vector3 get_endpoint(int32_t p_index) const;
	// The two corners of edge 0 to 11: 0 to 3 around the bottom face, 4 to 7 around the top face,
	// 8 to 11 the vertical edges. Any other edge reports and leaves both outputs as they were.
	void get_edge(int32_t p_edge, Vector3 &r_from, Vector3 &r_to) const;

	// On equal sizes x wins over y and y over z.
	Vector3 get_longest_axis() const;
	int32_t get_longest_axis_index() const;
	real_t get_longest_axis_size() const;
	Vector3 get_shortest_axis() const;
	int32_t get_shortest_axis_index() const;
	real_t get_shortest_axis_size() const;

	// Clips the segment against the box. The normal is that of the face where the segment enters,
	// the zero vector when it starts inside. Outputs are written only on a hit.
	bool intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_point = nullptr,
			Vector3 *r_normal = nullptr) const;
	// Slab test of a ray. r_inside is always written: whether the ray starts inside, in which case
	// the hit point lies behind the origin. The point and normal are written only on a hit.
	bool find_ray_hit(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside, Vector3 *r_point = nullptr,
			Vector3 *r_normal = nullptr) const;
	// The script forms: true with the clip point, or false for "nothing".
	bool intersects_segment_bind(const Vector3 &p_from, const Vector3 &p_to, Vector3 &r_point) const;
	// True with the hit point, or with the origin itself when the ray starts inside.
	bool intersects_ray_bind(const Vector3 &p_from, const Vector3 &p_dir, Vector3 &r_point) const;

	bool is_equal_approx(const AABB &p_aabb) const {
		return position.is_equal_approx(p_aabb.position) && size.is_equal_approx(p_aabb.size);
	}
	bool is_finite() const { return position.is_finite() && size.is_finite(); }
	// Equal components, NaN matching NaN: the identity used for hashing values.
	bool is_same(const AABB &p_aabb) const { return position.is_same(p_aabb.position) && size.is_same(p_aabb.size); }

	constexpr bool operator==(const AABB &p_aabb) const { return position == p_aabb.position && size == p_aabb.size; }
	constexpr bool operator!=(const AABB &p_aabb) const { return !(*this == p_aabb); }

	// "[P: (x, y, z), S: (w, h, d)]", integral components with a trailing ".0".
	operator String() const;
};

static_assert(sizeof(AABB) == 24);
