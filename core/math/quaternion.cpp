#include "core/math/quaternion.h"

#include "core/math/basis.h"
#include "core/math/component_text.h"
#include "core/string/ustring.h"

#include <cmath>

Quaternion::Quaternion(const Vector3 &p_axis, real_t p_angle) {
	const real_t d = p_axis.length();
	if (d == 0.0f) {
		x = y = z = w = 0;
		return;
	}
	const real_t sin_half = Math::sin(p_angle * 0.5f);
	const real_t cos_half = Math::cos(p_angle * 0.5f);
	const real_t s = sin_half / d;
	x = p_axis.x * s;
	y = p_axis.y * s;
	z = p_axis.z * s;
	w = cos_half;
}

Quaternion::Quaternion(const Basis &p_basis) {
	*this = p_basis.get_quaternion();
}

bool Quaternion::is_equal_approx(const Quaternion &p_q) const {
	return Math::is_equal_approx(x, p_q.x) && Math::is_equal_approx(y, p_q.y) && Math::is_equal_approx(z, p_q.z) &&
			Math::is_equal_approx(w, p_q.w);
}

bool Quaternion::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
}

bool Quaternion::is_same(const Quaternion &p_q) const {
	return Math::is_identical(x, p_q.x) && Math::is_identical(y, p_q.y) && Math::is_identical(z, p_q.z) &&
			Math::is_identical(w, p_q.w);
}

Quaternion Quaternion::log() const {
	const Vector3 v = get_axis() * get_angle();
	return Quaternion(v.x, v.y, v.z, 0);
}

Quaternion Quaternion::exp() const {
	Vector3 v(x, y, z);
	const real_t theta = v.length();
	v = v.normalized();
	if (theta < COMPARE_EPSILON || !v.is_normalized()) {
		return Quaternion(0, 0, 0, 1);
	}
	return Quaternion(v, theta);
}

real_t Quaternion::angle_to(const Quaternion &p_to) const {
	const real_t d = dot(p_to);
	return Math::acos(d * d * 2.0f - 1.0f);
}

Vector3 Quaternion::get_euler(EulerOrder p_order) const {
	return Basis(*this).get_euler(p_order);
}

Quaternion Quaternion::from_euler(const Vector3 &p_euler) {
	// Y(e.y) * X(e.x) * Z(e.z), from the half angles.
	const real_t half_y = p_euler.y * 0.5f;
	const real_t half_x = p_euler.x * 0.5f;
	const real_t half_z = p_euler.z * 0.5f;
	const real_t c1 = Math::cos(half_y), s1 = Math::sin(half_y);
	const real_t c2 = Math::cos(half_x), s2 = Math::sin(half_x);
	const real_t c3 = Math::cos(half_z), s3 = Math::sin(half_z);
	return Quaternion(c1 * s2 * c3 + s1 * c2 * s3, //
			s1 * c2 * c3 - c1 * s2 * s3, //
			c1 * c2 * s3 - s1 * s2 * c3, //
			c1 * c2 * c3 + s1 * s2 * s3);
}

Quaternion Quaternion::slerp(const Quaternion &p_to, real_t p_weight) const {
	Quaternion to = p_to;
	real_t cos_omega = dot(p_to);
	// q and -q are the same rotation: take the one on the shorter arc.
	if (-cos_omega > cos_omega) {
		cos_omega = -cos_omega;
		to = -to;
	}
	real_t scale_from;
	real_t scale_to;
	if (1.0f - cos_omega > COMPARE_EPSILON) {
		const real_t omega = Math::acos(cos_omega);
		const real_t sin_omega = Math::sin(omega);
		scale_from = real_t(std::sin((1.0 - double(p_weight)) * double(omega)) / double(sin_omega));
		scale_to = Math::sin(p_weight * omega) / sin_omega;
	} else {
		// Nearly the same rotation: a linear blend avoids dividing by a vanishing sine.
		scale_from = 1.0f - p_weight;
		scale_to = p_weight;
	}
	return Quaternion(scale_from * x + scale_to * to.x, scale_from * y + scale_to * to.y,
			scale_from * z + scale_to * to.z, scale_from * w + scale_to * to.w);
}

Quaternion Quaternion::slerpni(const Quaternion &p_to, real_t p_weight) const {
	const real_t d = dot(p_to);
	if (Math::abs(d) > 0.9999f) {
		return *this;
	}
	const real_t theta = Math::acos(d);
	const real_t k = 1.0f / Math::sin(theta);
	const real_t scale_from = Math::sin((1.0f - p_weight) * theta) * k;
	const real_t scale_to = Math::sin(p_weight * theta) * k;
	return Quaternion(scale_from * x + scale_to * p_to.x, scale_from * y + scale_to * p_to.y,
			scale_from * z + scale_to * p_to.z, scale_from * w + scale_to * p_to.w);
}

namespace {
// The four keys of a spherical cubic blend, normalised and sign-aligned along the shortest path.
struct CubicKeys {
	Quaternion from;
	Quaternion to;
	Quaternion pre;
	Quaternion post;
};

CubicKeys align_cubic_keys(const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre,
		const Quaternion &p_post) {
	CubicKeys keys;
	keys.from = Basis(p_from).get_rotation_quaternion();
	keys.pre = Basis(p_pre).get_rotation_quaternion();
	keys.to = Basis(p_to).get_rotation_quaternion();
	keys.post = Basis(p_post).get_rotation_quaternion();

	if (std::signbit(keys.from.dot(keys.pre))) {
		keys.pre = -keys.pre;
	}
	const bool to_flipped = std::signbit(keys.from.dot(keys.to));
	if (to_flipped) {
		keys.to = -keys.to;
	}
	const real_t to_post = keys.to.dot(keys.post);
	if (to_flipped ? to_post <= 0.0f : std::signbit(to_post)) {
		keys.post = -keys.post;
	}
	return keys;
}

// Blends in the tangent space of each end key with the given scalar curve, then blends the two
// results, which cancels the ambiguity of the two exponential maps.
template <typename Curve>
Quaternion spherical_cubic(const CubicKeys &p_keys, real_t p_weight, Curve p_curve) {
	const Quaternion from_inverse = p_keys.from.inverse();
	Quaternion ln_from(0, 0, 0, 0);
	Quaternion ln_to = (from_inverse * p_keys.to).log();
	Quaternion ln_pre = (from_inverse * p_keys.pre).log();
	Quaternion ln_post = (from_inverse * p_keys.post).log();
	Quaternion ln(0, 0, 0, 0);
	for (int32_t i = 0; i < 3; i++) {
		ln[i] = p_curve(ln_from[i], ln_to[i], ln_pre[i], ln_post[i]);
	}
	const Quaternion q1 = p_keys.from * ln.exp();

	const Quaternion to_inverse = p_keys.to.inverse();
	ln_from = (to_inverse * p_keys.from).log();
	ln_to = Quaternion(0, 0, 0, 0);
	ln_pre = (to_inverse * p_keys.pre).log();
	ln_post = (to_inverse * p_keys.post).log();
	for (int32_t i = 0; i < 3; i++) {
		ln[i] = p_curve(ln_from[i], ln_to[i], ln_pre[i], ln_post[i]);
	}
	const Quaternion q2 = p_keys.to * ln.exp();

	return q1.slerp(q2, p_weight);
}
} // namespace

Quaternion Quaternion::spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a,
		const Quaternion &p_post_b, real_t p_weight) const {
	const CubicKeys keys = align_cubic_keys(*this, p_b, p_pre_a, p_post_b);
	return spherical_cubic(keys, p_weight, [p_weight](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
		return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
	});
}

Quaternion Quaternion::spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a,
		const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	const CubicKeys keys = align_cubic_keys(*this, p_b, p_pre_a, p_post_b);
	return spherical_cubic(keys, p_weight,
			[=](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
				return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_b_t, p_pre_a_t,
						p_post_b_t);
			});
}

Vector3 Quaternion::get_axis() const {
	if (Math::abs(w) > 0.99999f) {
		return Vector3(x, y, z);
	}
	const real_t r = 1.0f / Math::sqrt(1.0f - w * w);
	return Vector3(x * r, y * r, z * r);
}

real_t Quaternion::get_angle() const {
	return 2.0f * Math::acos(w);
}

Quaternion Quaternion::operator*(const Quaternion &p_q) const {
	return Quaternion(w * p_q.x + x * p_q.w + y * p_q.z - z * p_q.y, //
			w * p_q.y + y * p_q.w + z * p_q.x - x * p_q.z, //
			w * p_q.z + z * p_q.w + x * p_q.y - y * p_q.x, //
			w * p_q.w - x * p_q.x - y * p_q.y - z * p_q.z);
}

Quaternion::operator String() const {
	const String components[4] = { real_component_text(x, false), real_component_text(y, false), real_component_text(z, false), real_component_text(w, false) };
	return components_text(components, 4);
}
