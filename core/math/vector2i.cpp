#include "core/math/vector2i.h"

#include "core/math/component_text.h"
#include "core/string/ustring.h"

Vector2i Vector2i::clamp(const Vector2i &p_min, const Vector2i &p_max) const {
	return Vector2i(Math::clamp(x, p_min.x, p_max.x), Math::clamp(y, p_min.y, p_max.y));
}

Vector2i Vector2i::clampi(int32_t p_min, int32_t p_max) const {
	return Vector2i(Math::clamp(x, p_min, p_max), Math::clamp(y, p_min, p_max));
}

Vector2i Vector2i::snapped(const Vector2i &p_step) const {
	return Vector2i(Math::snapped_int(x, p_step.x), Math::snapped_int(y, p_step.y));
}

Vector2i Vector2i::snappedi(int32_t p_step) const {
	return Vector2i(Math::snapped_int(x, p_step), Math::snapped_int(y, p_step));
}

Vector2i::operator String() const {
	const String components[2] = { integer_component_text(x), integer_component_text(y) };
	return components_text(components, 2);
}
