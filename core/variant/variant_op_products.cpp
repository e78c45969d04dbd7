#include "core/variant/variant_op_forms.h"

// "*" with a quaternion, colour, basis, transform or projection. A transform on the left carries the
// right operand forward; on the right it carries the left operand backward through its transposed
// basis (the true inverse only for orthonormal bases), except for planes, which use the affine
// inverse. Scalars become 32-bit floats once (an int directly, with one rounding).

namespace {

float scalar_of(int64_t p_value) {
	return float(p_value);
}

float scalar_of(double p_value) {
	return float(p_value);
}

// Scaling by a number, with the number on either side.

Quaternion scaled(const Quaternion &p_value, float p_scalar) {
	return Quaternion(p_value.x * p_scalar, p_value.y * p_scalar, p_value.z * p_scalar, p_value.w * p_scalar);
}

Color scaled(const Color &p_value, float p_scalar) {
	return Color(p_value.r * p_scalar, p_value.g * p_scalar, p_value.b * p_scalar, p_value.a * p_scalar);
}

Basis scaled(const Basis &p_value, float p_scalar) {
	Basis result;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			result[i][j] = p_value[i][j] * p_scalar;
		}
	}
	return result;
}

Transform2D scaled(const Transform2D &p_value, float p_scalar) {
	Transform2D result;
	for (int i = 0; i < 3; i++) {
		result[i] = Vector2(p_value[i].x * p_scalar, p_value[i].y * p_scalar);
	}
	return result;
}

Transform3D scaled(const Transform3D &p_value, float p_scalar) {
	Transform3D result;
	result.basis = scaled(p_value.basis, p_scalar);
	result.origin = Vector3(p_value.origin.x * p_scalar, p_value.origin.y * p_scalar, p_value.origin.z * p_scalar);
	return result;
}

template <class T, class S>
T value_times_scalar(const T &p_value, const S &p_scalar) {
	return scaled(p_value, scalar_of(p_scalar));
}

template <class S, class T>
T scalar_times_value(const S &p_scalar, const T &p_value) {
	return scaled(p_value, scalar_of(p_scalar));
}

// Quaternions and colours.

Quaternion quaternion_product(const Quaternion &p_left, const Quaternion &p_right) {
	return p_left * p_right;
}

// v + 2·(w·t + u × t) with u the vector part and t = u × v; the quaternion is used as it is.
Vector3 rotated(const Quaternion &p_rotation, const Vector3 &p_vector) {
	const Vector3 u(p_rotation.x, p_rotation.y, p_rotation.z);
	const Vector3 t = u.cross(p_vector);
	const Vector3 inner = t * p_rotation.w + u.cross(t);
	return p_vector + inner * 2.0f;
}

Vector3 quaternion_times_vector(const Quaternion &p_rotation, const Vector3 &p_vector) {
	return rotated(p_rotation, p_vector);
}

Vector3 vector_times_quaternion(const Vector3 &p_vector, const Quaternion &p_rotation) {
	return rotated(Quaternion(-p_rotation.x, -p_rotation.y, -p_rotation.z, p_rotation.w), p_vector);
}

Color color_product(const Color &p_left, const Color &p_right) {
	return Color(p_left.r * p_right.r, p_left.g * p_right.g, p_left.b * p_right.b, p_left.a * p_right.a);
}

// Bases.

Basis basis_product(const Basis &p_left, const Basis &p_right) {
	return p_left * p_right;
}

Vector3 basis_forward(const Basis &p_basis, const Vector3 &p_vector) {
	return p_basis.xform(p_vector);
}

Vector3 basis_backward(const Vector3 &p_vector, const Basis &p_basis) {
	return p_basis.xform_inv(p_vector);
}

// 2D transforms: the columns X, Y and the origin O.

Vector2 point_forward(const Transform2D &p_transform, const Vector2 &p_point) {
	const Vector2 &x = p_transform[0];
	const Vector2 &y = p_transform[1];
	const Vector2 &o = p_transform[2];
	return Vector2(x.x * p_point.x + y.x * p_point.y + o.x, x.y * p_point.x + y.y * p_point.y + o.y);
}

Vector2 point_backward(const Vector2 &p_point, const Transform2D &p_transform) {
	const Vector2 q = p_point - p_transform[2];
	return Vector2(p_transform[0].dot(q), p_transform[1].dot(q));
}

Transform2D transform_2d_product(const Transform2D &p_left, const Transform2D &p_right) {
	return p_left * p_right;
}

// Grows a rectangle or box to take in a point; the end is taken again from position + size each time.
template <class Box, class V, int N>
void grow_to(Box &r_box, const V &p_point) {
	V begin = r_box.position;
	V end = r_box.position + r_box.size;
	for (int i = 0; i < N; i++) {
		if (p_point[i] < begin[i]) {
			begin[i] = p_point[i];
		}
		if (p_point[i] > end[i]) {
			end[i] = p_point[i];
		}
	}
	r_box.position = begin;
	r_box.size = end - begin;
}

Rect2 rect_forward(const Transform2D &p_transform, const Rect2 &p_rect) {
	const Vector2 a = point_forward(p_transform, p_rect.position);
	const Vector2 ex = p_transform[0] * p_rect.size.x;
	const Vector2 ey = p_transform[1] * p_rect.size.y;
	Rect2 result(a, Vector2());
	grow_to<Rect2, Vector2, 2>(result, a + ex);
	grow_to<Rect2, Vector2, 2>(result, a + ey);
	grow_to<Rect2, Vector2, 2>(result, (a + ex) + ey);
	return result;
}

Rect2 rect_backward(const Rect2 &p_rect, const Transform2D &p_transform) {
	const Vector2 p = p_rect.position;
	const Vector2 s = p_rect.size;
	Rect2 result(point_backward(p, p_transform), Vector2());
	grow_to<Rect2, Vector2, 2>(result, point_backward(Vector2(p.x, p.y + s.y), p_transform));
	grow_to<Rect2, Vector2, 2>(result, point_backward(Vector2(p.x + s.x, p.y + s.y), p_transform));
	grow_to<Rect2, Vector2, 2>(result, point_backward(Vector2(p.x + s.x, p.y), p_transform));
	return result;
}

// 3D transforms: the basis B (rows) and the origin O.

Vector3 point_forward(const Transform3D &p_transform, const Vector3 &p_point) {
	const Basis &b = p_transform.basis;
	const Vector3 &o = p_transform.origin;
	return Vector3(b[0][0] * p_point.x + b[0][1] * p_point.y + b[0][2] * p_point.z + o.x,
			b[1][0] * p_point.x + b[1][1] * p_point.y + b[1][2] * p_point.z + o.y,
			b[2][0] * p_point.x + b[2][1] * p_point.y + b[2][2] * p_point.z + o.z);
}

Vector3 point_backward(const Vector3 &p_point, const Transform3D &p_transform) {
	return p_transform.basis.xform_inv(p_point - p_transform.origin);
}

Transform3D transform_3d_product(const Transform3D &p_left, const Transform3D &p_right) {
	return p_left * p_right;
}

::AABB box_forward(const Transform3D &p_transform, const ::AABB &p_box) {
	Vector3 lo;
	Vector3 hi;
	for (int i = 0; i < 3; i++) {
		lo[i] = p_transform.origin[i];
		hi[i] = p_transform.origin[i];
		for (int j = 0; j < 3; j++) {
			const float e = p_transform.basis[i][j] * p_box.position[j];
			const float f = p_transform.basis[i][j] * (p_box.position[j] + p_box.size[j]);
			if (e < f) {
				lo[i] += e;
				hi[i] += f;
			} else {
				lo[i] += f;
				hi[i] += e;
			}
		}
	}
	return ::AABB(lo, hi - lo);
}

::AABB box_backward(const ::AABB &p_box, const Transform3D &p_transform) {
	const Vector3 p = p_box.position;
	const Vector3 e = p_box.position + p_box.size;
	const Vector3 corners[8] = {
		Vector3(e.x, e.y, e.z),
		Vector3(e.x, e.y, p.z),
		Vector3(e.x, p.y, e.z),
		Vector3(e.x, p.y, p.z),
		Vector3(p.x, e.y, e.z),
		Vector3(p.x, e.y, p.z),
		Vector3(p.x, p.y, e.z),
		Vector3(p.x, p.y, p.z),
	};
	::AABB result(point_backward(corners[0], p_transform), Vector3());
	for (int i = 1; i < 8; i++) {
		grow_to<::AABB, Vector3, 3>(result, point_backward(corners[i], p_transform));
	}
	return result;
}

// A normal that is not finite or has no length becomes zero, so a degenerate basis gives the plane
// with normal (0, 0, 0) and distance 0.
Vector3 products_normalized_or_zero(const Vector3 &p_normal) {
	const float length_squared = p_normal.x * p_normal.x + p_normal.y * p_normal.y + p_normal.z * p_normal.z;
	if (!p_normal.is_finite() || length_squared == 0.0f) {
		return Vector3();
	}
	const float length = Math::sqrt(length_squared);
	return Vector3(p_normal.x / length, p_normal.y / length, p_normal.z / length);
}

Plane plane_forward(const Transform3D &p_transform, const Plane &p_plane) {
	const Basis m = p_transform.basis.inverse().transposed();
	const Vector3 normal = products_normalized_or_zero(m.xform(p_plane.normal));
	const Vector3 point = point_forward(p_transform, p_plane.normal * p_plane.d);
	return Plane(normal, normal.dot(point));
}

Plane plane_backward(const Plane &p_plane, const Transform3D &p_transform) {
	const Transform3D inverse = p_transform.affine_inverse();
	const Basis m = p_transform.basis.transposed();
	const Vector3 normal = products_normalized_or_zero(m.xform(p_plane.normal));
	const Vector3 point = point_forward(inverse, p_plane.normal * p_plane.d);
	return Plane(normal, normal.dot(point));
}

// Packed vector arrays, element by element into storage sized once.

template <class T, class V>
Vector<V> points_forward(const T &p_transform, const Vector<V> &p_points) {
	Vector<V> result;
	const int64_t count = p_points.size();
	if (count == 0 || result.resize(count) != OK) {
		return result;
	}
	V *out = result.ptrw();
	const V *in = p_points.ptr();
	for (int64_t i = 0; i < count; i++) {
		out[i] = point_forward(p_transform, in[i]);
	}
	return result;
}

template <class T, class V>
Vector<V> points_backward(const Vector<V> &p_points, const T &p_transform) {
	Vector<V> result;
	const int64_t count = p_points.size();
	if (count == 0 || result.resize(count) != OK) {
		return result;
	}
	V *out = result.ptrw();
	const V *in = p_points.ptr();
	for (int64_t i = 0; i < count; i++) {
		out[i] = point_backward(in[i], p_transform);
	}
	return result;
}

// Projections: four Vector4 columns.

Projection projection_product(const Projection &p_left, const Projection &p_right) {
	return p_left * p_right;
}

Vector4 projection_forward(const Projection &p_projection, const Vector4 &p_vector) {
	return p_projection.xform(p_vector);
}

Vector4 projection_transposed(const Vector4 &p_vector, const Projection &p_projection) {
	return p_projection.xform_inv(p_vector);
}

template <class T>
void register_scaling() {
	register_operator<&value_times_scalar<T, int64_t>>(Variant::OP_MULTIPLY);
	register_operator<&value_times_scalar<T, double>>(Variant::OP_MULTIPLY);
}

template <class T>
void register_scaling_both_sides() {
	register_scaling<T>();
	register_operator<&scalar_times_value<int64_t, T>>(Variant::OP_MULTIPLY);
	register_operator<&scalar_times_value<double, T>>(Variant::OP_MULTIPLY);
}

} // namespace

void register_product_operators() {
	constexpr Variant::Operator MUL = Variant::OP_MULTIPLY;

	register_operator<&quaternion_product>(MUL);
	register_scaling_both_sides<Quaternion>();
	register_operator<&quaternion_times_vector>(MUL);
	register_operator<&vector_times_quaternion>(MUL);

	register_operator<&color_product>(MUL);
	register_scaling_both_sides<Color>();

	register_operator<&basis_product>(MUL);
	register_scaling<Basis>();
	register_operator<&basis_forward>(MUL);
	register_operator<&basis_backward>(MUL);

	register_operator<&transform_2d_product>(MUL);
	register_scaling<Transform2D>();
	register_operator<static_cast<Vector2 (*)(const Transform2D &, const Vector2 &)>(&point_forward)>(MUL);
	register_operator<static_cast<Vector2 (*)(const Vector2 &, const Transform2D &)>(&point_backward)>(MUL);
	register_operator<&rect_forward>(MUL);
	register_operator<&rect_backward>(MUL);
	register_operator<&points_forward<Transform2D, Vector2>>(MUL);
	register_operator<&points_backward<Transform2D, Vector2>>(MUL);

	register_operator<&transform_3d_product>(MUL);
	register_scaling<Transform3D>();
	register_operator<static_cast<Vector3 (*)(const Transform3D &, const Vector3 &)>(&point_forward)>(MUL);
	register_operator<static_cast<Vector3 (*)(const Vector3 &, const Transform3D &)>(&point_backward)>(MUL);
	register_operator<&box_forward>(MUL);
	register_operator<&box_backward>(MUL);
	register_operator<&plane_forward>(MUL);
	register_operator<&plane_backward>(MUL);
	register_operator<&points_forward<Transform3D, Vector3>>(MUL);
	register_operator<&points_backward<Transform3D, Vector3>>(MUL);

	register_operator<&projection_product>(MUL);
	register_operator<&projection_forward>(MUL);
	register_operator<&projection_transposed>(MUL);
}
