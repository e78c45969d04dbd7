#include "core/math/vector4i.h"

#include "core/math/component_text.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"

Vector4i::Axis Vector4i::min_axis_index() const {
	int32_t min_index = 0;
	for (int32_t i = 1; i < AXIS_COUNT; i++) {
		if (coord[i] <= coord[min_index]) {
			min_index = i;
		}
	}
	return Axis(min_index);
}

Vector4i::Axis Vector4i::max_axis_index() const {
	int32_t max_index = 0;
	for (int32_t i = 1; i < AXIS_COUNT; i++) {
		if (coord[i] > coord[max_index]) {
			max_index = i;
		}
	}
	return Axis(max_index);
}

Vector4i Vector4i::min(const Vector4i &p_with) const {
	return Vector4i(x < p_with.x ? x : p_with.x, y < p_with.y ? y : p_with.y, z < p_with.z ? z : p_with.z,
			w < p_with.w ? w : p_with.w);
}

Vector4i Vector4i::max(const Vector4i &p_with) const {
	return Vector4i(x > p_with.x ? x : p_with.x, y > p_with.y ? y : p_with.y, z > p_with.z ? z : p_with.z,
			w > p_with.w ? w : p_with.w);
}

Math::SquareSum Vector4i::square_sum() const {
	Math::SquareSum sum = 0;
	for (int32_t i = 0; i < AXIS_COUNT; i++) {
		sum += Math::square_of(coord[i]);
	}
	return sum;
}

Math::SquareSum Vector4i::square_sum_to(const Vector4i &p_to) const {
	Math::SquareSum sum = 0;
	for (int32_t i = 0; i < AXIS_COUNT; i++) {
		sum += Math::square_of(int64_t(p_to.coord[i]) - coord[i]);
	}
	return sum;
}

Vector4i Vector4i::clamp(const Vector4i &p_min, const Vector4i &p_max) const {
	return Vector4i(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y), Math::clamp(z, p_min.z, p_max.z),
			Math::clamp(w, p_min.w, p_max.w));
}

Vector4i Vector4i::clampi(int32_t p_min, int32_t p_max) const {
	return clamp(Vector4i(p_min, p_min, p_min, p_min), Vector4i(p_max, p_max, p_max, p_max));
}

Vector4i Vector4i::snapped(const Vector4i &p_step) const {
	return Vector4i(Math::snapped_int(x, p_step.x), Math::snapped_int(y, p_step.y), Math::snapped_int(z, p_step.z),
			Math::snapped_int(w, p_step.w));
}

Vector4i Vector4i::snappedi(int32_t p_step) const {
	return snapped(Vector4i(p_step, p_step, p_step, p_step));
}

Vector4i::operator String() const {
	const String components[4] = { integer_component_text(x), integer_component_text(y), integer_component_text(z), integer_component_text(w) };
	return components_text(components, 4);
}

Vector4i::operator Vector4() const {
	return Vector4(real_t(x), real_t(y), real_t(z), real_t(w));
}

Vector4i Vector4i::from_vector4(const Vector4 &p_vector4) {
	return Vector4i(Math::float_to_int<int32_t>(p_vector4.x), Math::float_to_int<int32_t>(p_vector4.y),
			Math::float_to_int<int32_t>(p_vector4.z), Math::float_to_int<int32_t>(p_vector4.w));
}
