#include "core/math/aabb.h"

#include "core/math/plane.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"

bool AABB::has_point(const Vector3 &p_point) const {
	if (p_point.x < position.x || p_point.y < position.y || p_point.z < position.z) {
		return false;
	}
	const Vector3 end = get_end();
	if (p_point.x > end.x || p_point.y > end.y || p_point.z > end.z) {
		return false;
	}
	return true;
}

bool AABB::intersects(const AABB &p_aabb) const {
	const Vector3 end = get_end();
	const Vector3 other_end = p_aabb.get_end();
	for (int32_t axis = 0; axis < 3; axis++) {
		if (position[axis] >= other_end[axis] || p_aabb.position[axis] >= end[axis]) {
			return false;
		}
	}
	return true;
}

bool AABB::encloses(const AABB &p_aabb) const {
	const Vector3 end = get_end();
	const Vector3 other_end = p_aabb.get_end();
	return position.x <= p_aabb.position.x && end.x >= other_end.x && position.y <= p_aabb.position.y &&
			end.y >= other_end.y && position.z <= p_aabb.position.z && end.z >= other_end.z;
}

AABB AABB::intersection(const AABB &p_aabb) const {
	const Vector3 end = get_end();
	const Vector3 other_end = p_aabb.get_end();
	Vector3 begin;
	Vector3 new_end;
	for (int32_t axis = 0; axis < 3; axis++) {
		if (position[axis] > other_end[axis] || p_aabb.position[axis] > end[axis]) {
			return AABB();
		}
		begin[axis] = position[axis] > p_aabb.position[axis] ? position[axis] : p_aabb.position[axis];
		new_end[axis] = end[axis] < other_end[axis] ? end[axis] : other_end[axis];
	}
	return AABB(begin, new_end - begin);
}

bool AABB::intersects_plane(const Plane &p_plane) const {
	bool over = false;
	bool under = false;
	for (int32_t i = 0; i < 8; i++) {
		if (p_plane.is_point_over(get_endpoint(i))) {
			over = true;
		} else {
			under = true;
		}
	}
	return over && under;
}

AABB AABB::merge(const AABB &p_aabb) const {
	AABB box = *this;
	box.merge_with(p_aabb);
	return box;
}

void AABB::merge_with(const AABB &p_aabb) {
	const Vector3 begin = position.min(p_aabb.position);
	const Vector3 end = get_end().max(p_aabb.get_end());
	position = begin;
	size = end - begin;
}

AABB AABB::expand(const Vector3 &p_point) const {
	AABB box = *this;
	box.expand_to(p_point);
	return box;
}

void AABB::expand_to(const Vector3 &p_point) {
	const Vector3 begin = position.min(p_point);
	const Vector3 end = get_end().max(p_point);
	position = begin;
	size = end - begin;
}

AABB AABB::grow(real_t p_amount) const {
	return AABB(position - Vector3(p_amount, p_amount, p_amount),
			size + Vector3(p_amount * 2, p_amount * 2, p_amount * 2));
}

Vector3 AABB::get_support(const Vector3 &p_direction) const {
	return position +
			Vector3(p_direction.x > 0 ? size.x : 0, p_direction.y > 0 ? size.y : 0, p_direction.z > 0 ? size.z : 0);
}

Vector3 AABB::get_endpoint(int32_t p_index) const {
	if (p_index < 0 || p_index > 7) {
		FAIL_FUNC_V(Vector3());
	}
	return position + Vector3((p_index & 4) ? size.x : 0, (p_index & 2) ? size.y : 0, (p_index & 1) ? size.z : 0);
}

namespace {
// The corner codes (i, j, k) of each edge's two ends, as three bits: i = 4, j = 2, k = 1.
constexpr int32_t EDGE_CORNERS[12][2] = {
	{ 4, 0 }, // (1,0,0) -> (0,0,0)
	{ 5, 4 }, // (1,0,1) -> (1,0,0)
	{ 1, 5 }, // (0,0,1) -> (1,0,1)
	{ 0, 1 }, // (0,0,0) -> (0,0,1)
	{ 2, 6 }, // (0,1,0) -> (1,1,0)
	{ 6, 7 }, // (1,1,0) -> (1,1,1)
	{ 7, 3 }, // (1,1,1) -> (0,1,1)
	{ 3, 2 }, // (0,1,1) -> (0,1,0)
	{ 1, 3 }, // (0,0,1) -> (0,1,1)
	{ 0, 2 }, // (0,0,0) -> (0,1,0)
	{ 4, 6 }, // (1,0,0) -> (1,1,0)
	{ 5, 7 }, // (1,0,1) -> (1,1,1)
};
} // namespace

void AABB::get_edge(int32_t p_edge, Vector3 &r_from, Vector3 &r_to) const {
	FAIL_INDEX(p_edge, 12);
	r_from = get_endpoint(EDGE_CORNERS[p_edge][0]);
	r_to = get_endpoint(EDGE_CORNERS[p_edge][1]);
}

int32_t AABB::get_longest_axis_index() const {
	int32_t axis = 0;
	real_t longest = size.x;
	if (size.y > longest) {
		axis = 1;
		longest = size.y;
	}
	if (size.z > longest) {
		axis = 2;
	}
	return axis;
}

Vector3 AABB::get_longest_axis() const {
	Vector3 axis;
	axis[get_longest_axis_index()] = 1;
	return axis;
}

real_t AABB::get_longest_axis_size() const {
	return size[get_longest_axis_index()];
}

int32_t AABB::get_shortest_axis_index() const {
	int32_t axis = 0;
	real_t shortest = size.x;
	if (size.y < shortest) {
		axis = 1;
		shortest = size.y;
	}
	if (size.z < shortest) {
		axis = 2;
	}
	return axis;
}

Vector3 AABB::get_shortest_axis() const {
	Vector3 axis;
	axis[get_shortest_axis_index()] = 1;
	return axis;
}

real_t AABB::get_shortest_axis_size() const {
	return size[get_shortest_axis_index()];
}

bool AABB::intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_point, Vector3 *r_normal) const {
	real_t min = 0;
	real_t max = 1;
	int32_t axis = 0;
	real_t sign = 0;

	for (int32_t i = 0; i < 3; i++) {
		const real_t seg_from = p_from[i];
		const real_t seg_to = p_to[i];
		const real_t box_begin = position[i];
		const real_t box_end = box_begin + size[i];
		const real_t length = seg_to - seg_from;
		real_t cmin;
		real_t cmax;
		real_t csign;

		if (seg_from < seg_to) {
			if (seg_from > box_end || seg_to < box_begin) {
				return false;
			}
			cmin = seg_from < box_begin ? (box_begin - seg_from) / length : 0;
			cmax = seg_to > box_end ? (box_end - seg_from) / length : 1;
			csign = -1;
		} else {
			if (seg_to > box_end || seg_from < box_begin) {
				return false;
			}
			cmin = seg_from > box_end ? (box_end - seg_from) / length : 0;
			cmax = seg_to < box_begin ? (box_begin - seg_from) / length : 1;
			csign = 1;
		}

		if (cmin > min) {
			min = cmin;
			axis = i;
			sign = csign;
		}
		if (cmax < max) {
			max = cmax;
		}
		if (max < min) {
			return false;
		}
	}

	if (r_normal) {
		Vector3 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_point) {
		*r_point = p_from + (p_to - p_from) * min;
	}
	return true;
}

bool AABB::find_ray_hit(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside, Vector3 *r_point,
		Vector3 *r_normal) const {
	r_inside = false;
	const Vector3 end = get_end();
	real_t tmin = -1e20f;
	real_t tmax = 1e20f;
	int32_t axis = 0;

	for (int32_t i = 0; i < 3; i++) {
		if (p_dir[i] == 0) {
			if (p_from[i] < position[i] || p_from[i] > end[i]) {
				return false;
			}
			continue;
		}
		real_t t1 = (position[i] - p_from[i]) / p_dir[i];
		real_t t2 = (end[i] - p_from[i]) / p_dir[i];
		if (t1 > t2) {
			const real_t swap = t1;
			t1 = t2;
			t2 = swap;
		}
		if (t1 >= tmin) {
			tmin = t1;
			axis = i;
		}
		if (t2 < tmax) {
			if (t2 < 0) {
				return false;
			}
			tmax = t2;
		}
		if (tmin > tmax) {
			return false;
		}
	}

	r_inside = tmin < 0;
	const bool toward_positive = p_dir[axis] >= 0;
	if (r_point) {
		Vector3 point = p_from + p_dir * tmin;
		// The face coordinate is exact, whatever the rounding of the product above.
		point[axis] = toward_positive ? position[axis] : end[axis];
		*r_point = point;
	}
	if (r_normal) {
		Vector3 normal;
		normal[axis] = toward_positive ? -1.0f : 1.0f;
		*r_normal = normal;
	}
	return true;
}

bool AABB::intersects_segment_bind(const Vector3 &p_from, const Vector3 &p_to, Vector3 &r_point) const {
	return intersects_segment(p_from, p_to, &r_point);
}

bool AABB::intersects_ray_bind(const Vector3 &p_from, const Vector3 &p_dir, Vector3 &r_point) const {
	bool inside = false;
	Vector3 point;
	if (!find_ray_hit(p_from, p_dir, inside, &point)) {
		return false;
	}
	r_point = inside ? p_from : point;
	return true;
}

AABB::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
