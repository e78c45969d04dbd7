#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_math.h"

namespace {

template <class T, Variant::Type TYPE, auto F>
void bind_integer_vector(const char *p_name) {
	register_builtin_method(BuiltinMethodEntries<T, F>::binding(TYPE, p_name, true), builtin_argument_names(),
			Vector<Variant>());
}

} // namespace

void register_builtin_methods_vector2i() {
	constexpr Variant::Type T = Variant::VECTOR2I;
	bind_integer_vector<Vector2i, T, &Vector2i::aspect>("aspect");
	bind_integer_vector<Vector2i, T, &Vector2i::max_axis_index>("max_axis_index");
	bind_integer_vector<Vector2i, T, &Vector2i::min_axis_index>("min_axis_index");
	bind_integer_vector<Vector2i, T, &Vector2i::distance_to>("distance_to");
	bind_integer_vector<Vector2i, T, &Vector2i::distance_squared_to>("distance_squared_to");
	bind_integer_vector<Vector2i, T, &Vector2i::length>("length");
	bind_integer_vector<Vector2i, T, &Vector2i::length_squared>("length_squared");
	bind_integer_vector<Vector2i, T, &Vector2i::sign>("sign");
	bind_integer_vector<Vector2i, T, &Vector2i::abs>("abs");
	bind_integer_vector<Vector2i, T, &Vector2i::clamp>("clamp");
	bind_integer_vector<Vector2i, T, &Vector2i::clampi>("clampi");
	bind_integer_vector<Vector2i, T, &Vector2i::snapped>("snapped");
	bind_integer_vector<Vector2i, T, &Vector2i::snappedi>("snappedi");
	bind_integer_vector<Vector2i, T, &Vector2i::min>("min");
	bind_integer_vector<Vector2i, T, &Vector2i::mini>("mini");
	bind_integer_vector<Vector2i, T, &Vector2i::max>("max");
	bind_integer_vector<Vector2i, T, &Vector2i::maxi>("maxi");
}

void register_builtin_methods_vector3i() {
	constexpr Variant::Type T = Variant::VECTOR3I;
	bind_integer_vector<Vector3i, T, &Vector3i::min_axis_index>("min_axis_index");
	bind_integer_vector<Vector3i, T, &Vector3i::max_axis_index>("max_axis_index");
	bind_integer_vector<Vector3i, T, &Vector3i::distance_to>("distance_to");
	bind_integer_vector<Vector3i, T, &Vector3i::distance_squared_to>("distance_squared_to");
	bind_integer_vector<Vector3i, T, &Vector3i::length>("length");
	bind_integer_vector<Vector3i, T, &Vector3i::length_squared>("length_squared");
	bind_integer_vector<Vector3i, T, &Vector3i::sign>("sign");
	bind_integer_vector<Vector3i, T, &Vector3i::abs>("abs");
	bind_integer_vector<Vector3i, T, &Vector3i::clamp>("clamp");
	bind_integer_vector<Vector3i, T, &Vector3i::clampi>("clampi");
	bind_integer_vector<Vector3i, T, &Vector3i::snapped>("snapped");
	bind_integer_vector<Vector3i, T, &Vector3i::snappedi>("snappedi");
	bind_integer_vector<Vector3i, T, &Vector3i::min>("min");
	bind_integer_vector<Vector3i, T, &Vector3i::mini>("mini");
	bind_integer_vector<Vector3i, T, &Vector3i::max>("max");
	bind_integer_vector<Vector3i, T, &Vector3i::maxi>("maxi");
}

void register_builtin_methods_vector4i() {
	constexpr Variant::Type T = Variant::VECTOR4I;
	bind_integer_vector<Vector4i, T, &Vector4i::min_axis_index>("min_axis_index");
	bind_integer_vector<Vector4i, T, &Vector4i::max_axis_index>("max_axis_index");
	bind_integer_vector<Vector4i, T, &Vector4i::length>("length");
	bind_integer_vector<Vector4i, T, &Vector4i::length_squared>("length_squared");
	bind_integer_vector<Vector4i, T, &Vector4i::sign>("sign");
	bind_integer_vector<Vector4i, T, &Vector4i::abs>("abs");
	bind_integer_vector<Vector4i, T, &Vector4i::clamp>("clamp");
	bind_integer_vector<Vector4i, T, &Vector4i::clampi>("clampi");
	bind_integer_vector<Vector4i, T, &Vector4i::snapped>("snapped");
	bind_integer_vector<Vector4i, T, &Vector4i::snappedi>("snappedi");
	bind_integer_vector<Vector4i, T, &Vector4i::min>("min");
	bind_integer_vector<Vector4i, T, &Vector4i::mini>("mini");
	bind_integer_vector<Vector4i, T, &Vector4i::max>("max");
	bind_integer_vector<Vector4i, T, &Vector4i::maxi>("maxi");
	bind_integer_vector<Vector4i, T, &Vector4i::distance_to>("distance_to");
	bind_integer_vector<Vector4i, T, &Vector4i::distance_squared_to>("distance_squared_to");
}
