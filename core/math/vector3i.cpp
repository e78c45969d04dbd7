#include "core/math/vector3i.h"

#include "core/math/component_text.h"
#include "core/math/vector3.h"
#include "core/string/ustring.h"

Vector3i Vector3i::clamp(const Vector3i &p_min, const Vector3i &p_max) const {
	return Vector3i(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y), Math::clamp(z, p_min.z, p_max.z));
}

Vector3i Vector3i::clampi(int32_t p_min, int32_t p_max) const {
	return Vector3i(Math::clamp(x, p_min, p_max), Math::clamp(y, p_min, p_max), Math::clamp(z, p_min, p_max));
}

Vector3i Vector3i::snapped(const Vector3i &p_step) const {
	return Vector3i(Math::snapped_int(x, p_step.x), Math::snapped_int(y, p_step.y), Math::snapped_int(z, p_step.z));
}

Vector3i Vector3i::snappedi(int32_t p_step) const {
	return Vector3i(Math::snapped_int(x, p_step), Math::snapped_int(y, p_step), Math::snapped_int(z, p_step));
}

Vector3i::operator String() const {
	const String components[3] = { integer_component_text(x), integer_component_text(y), integer_component_text(z) };
	return components_text(components, 3);
}

Vector3i::operator Vector3() const {
	return Vector3(real_t(x), real_t(y), real_t(z));
}
