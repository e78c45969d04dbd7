#include "core/variant/variant_call_constants.h"

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_tables.h"

#include <cstdint>
#include <limits>

namespace {

constexpr real_t INF = std::numeric_limits<real_t>::infinity();
constexpr int32_t INT32_LOWEST = std::numeric_limits<int32_t>::min();
constexpr int32_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();

// A name registered again keeps its place and takes the new value.
void register_value_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value) {
	register_builtin_constant(p_type, p_name, p_value);
}

void register_enum_constant(Variant::Type p_type, const char *p_enum, const char *p_name, int32_t p_value) {
	register_builtin_enum_value(p_type, StringName(p_enum), StringName(p_name), p_value);
}

void register_axis_enum(Variant::Type p_type, int32_t p_axis_count) {
	static const char *const AXES[] = { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" };
	for (int32_t axis = 0; axis < p_axis_count; axis++) {
		register_enum_constant(p_type, "Axis", AXES[axis], axis);
	}
}

void register_color_constants() {
	const int32_t count = Color::get_named_color_count();
	for (int32_t i = 0; i < count; i++) {
		register_value_constant(Variant::COLOR, StringName(Color::get_named_color_name(uint32_t(i))),
				Color::get_named_color(uint32_t(i)));
	}
}

void register_vector3_constants() {
	constexpr Variant::Type T = Variant::VECTOR3;
	register_value_constant(T, "ZERO", Vector3(0, 0, 0));
	register_value_constant(T, "ONE", Vector3(1, 1, 1));
	register_value_constant(T, "INF", Vector3(INF, INF, INF));
	register_value_constant(T, "LEFT", Vector3(-1, 0, 0));
	register_value_constant(T, "RIGHT", Vector3(1, 0, 0));
	register_value_constant(T, "UP", Vector3(0, 1, 0));
	register_value_constant(T, "DOWN", Vector3(0, -1, 0));
	register_value_constant(T, "FORWARD", Vector3(0, 0, -1));
	register_value_constant(T, "BACK", Vector3(0, 0, 1));
	// Model space faces the other way along X and Z.
	register_value_constant(T, "MODEL_LEFT", Vector3(1, 0, 0));
	register_value_constant(T, "MODEL_RIGHT", Vector3(-1, 0, 0));
	register_value_constant(T, "MODEL_TOP", Vector3(0, 1, 0));
	register_value_constant(T, "MODEL_BOTTOM", Vector3(0, -1, 0));
	register_value_constant(T, "MODEL_FRONT", Vector3(0, 0, 1));
	register_value_constant(T, "MODEL_REAR", Vector3(0, 0, -1));
}

void register_vector4_constants() {
	register_value_constant(Variant::VECTOR4, "ZERO", Vector4(0, 0, 0, 0));
	register_value_constant(Variant::VECTOR4, "ONE", Vector4(1, 1, 1, 1));
	register_value_constant(Variant::VECTOR4, "INF", Vector4(INF, INF, INF, INF));
}

void register_vector4i_constants() {
	constexpr Variant::Type T = Variant::VECTOR4I;
	register_value_constant(T, "ZERO", Vector4i(0, 0, 0, 0));
	register_value_constant(T, "ONE", Vector4i(1, 1, 1, 1));
	register_value_constant(T, "MIN", Vector4i(INT32_LOWEST, INT32_LOWEST, INT32_LOWEST, INT32_LOWEST));
	register_value_constant(T, "MAX", Vector4i(INT32_HIGHEST, INT32_HIGHEST, INT32_HIGHEST, INT32_HIGHEST));
}

void register_vector3i_constants() {
	constexpr Variant::Type T = Variant::VECTOR3I;
	register_value_constant(T, "ZERO", Vector3i(0, 0, 0));
	register_value_constant(T, "ONE", Vector3i(1, 1, 1));
	register_value_constant(T, "MIN", Vector3i(INT32_LOWEST, INT32_LOWEST, INT32_LOWEST));
	register_value_constant(T, "MAX", Vector3i(INT32_HIGHEST, INT32_HIGHEST, INT32_HIGHEST));
	register_value_constant(T, "LEFT", Vector3i(-1, 0, 0));
	register_value_constant(T, "RIGHT", Vector3i(1, 0, 0));
	register_value_constant(T, "UP", Vector3i(0, 1, 0));
	register_value_constant(T, "DOWN", Vector3i(0, -1, 0));
	register_value_constant(T, "FORWARD", Vector3i(0, 0, -1));
	register_value_constant(T, "BACK", Vector3i(0, 0, 1));
}

// In 2D the Y axis points down the screen.
void register_vector2_constants() {
	constexpr Variant::Type T = Variant::VECTOR2;
	register_value_constant(T, "ZERO", Vector2(0, 0));
	register_value_constant(T, "ONE", Vector2(1, 1));
	register_value_constant(T, "INF", Vector2(INF, INF));
	register_value_constant(T, "LEFT", Vector2(-1, 0));
	register_value_constant(T, "RIGHT", Vector2(1, 0));
	register_value_constant(T, "UP", Vector2(0, -1));
	register_value_constant(T, "DOWN", Vector2(0, 1));
}

void register_vector2i_constants() {
	constexpr Variant::Type T = Variant::VECTOR2I;
	register_value_constant(T, "ZERO", Vector2i(0, 0));
	register_value_constant(T, "ONE", Vector2i(1, 1));
	register_value_constant(T, "MIN", Vector2i(INT32_LOWEST, INT32_LOWEST));
	register_value_constant(T, "MAX", Vector2i(INT32_HIGHEST, INT32_HIGHEST));
	register_value_constant(T, "LEFT", Vector2i(-1, 0));
	register_value_constant(T, "RIGHT", Vector2i(1, 0));
	register_value_constant(T, "UP", Vector2i(0, -1));
	register_value_constant(T, "DOWN", Vector2i(0, 1));
}

void register_transform_constants() {
	register_value_constant(Variant::TRANSFORM2D, "IDENTITY", Transform2D(1, 0, 0, 1, 0, 0));
	register_value_constant(Variant::TRANSFORM2D, "FLIP_X", Transform2D(-1, 0, 0, 1, 0, 0));
	register_value_constant(Variant::TRANSFORM2D, "FLIP_Y", Transform2D(1, 0, 0, -1, 0, 0));

	const Basis identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
	const Basis flip_x(-1, 0, 0, 0, 1, 0, 0, 0, 1);
	const Basis flip_y(1, 0, 0, 0, -1, 0, 0, 0, 1);
	const Basis flip_z(1, 0, 0, 0, 1, 0, 0, 0, -1);
	register_value_constant(Variant::TRANSFORM3D, "IDENTITY", Transform3D(identity, Vector3()));
	register_value_constant(Variant::TRANSFORM3D, "FLIP_X", Transform3D(flip_x, Vector3()));
	register_value_constant(Variant::TRANSFORM3D, "FLIP_Y", Transform3D(flip_y, Vector3()));
	register_value_constant(Variant::TRANSFORM3D, "FLIP_Z", Transform3D(flip_z, Vector3()));

	register_value_constant(Variant::BASIS, "IDENTITY", identity);
	register_value_constant(Variant::BASIS, "FLIP_X", flip_x);
	register_value_constant(Variant::BASIS, "FLIP_Y", flip_y);
	register_value_constant(Variant::BASIS, "FLIP_Z", flip_z);

	register_value_constant(Variant::PLANE, "PLANE_YZ", Plane(Vector3(1, 0, 0), 0));
	register_value_constant(Variant::PLANE, "PLANE_XZ", Plane(Vector3(0, 1, 0), 0));
	register_value_constant(Variant::PLANE, "PLANE_XY", Plane(Vector3(0, 0, 1), 0));

	register_value_constant(Variant::QUATERNION, "IDENTITY", Quaternion(0, 0, 0, 1));
}

void register_projection_constants() {
	constexpr Variant::Type T = Variant::PROJECTION;
	register_enum_constant(T, "Planes", "PLANE_NEAR", 0);
	register_enum_constant(T, "Planes", "PLANE_FAR", 1);
	register_enum_constant(T, "Planes", "PLANE_LEFT", 2);
	register_enum_constant(T, "Planes", "PLANE_TOP", 3);
	register_enum_constant(T, "Planes", "PLANE_RIGHT", 4);
	register_enum_constant(T, "Planes", "PLANE_BOTTOM", 5);
	register_value_constant(T, "IDENTITY",
			Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)));
	register_value_constant(T, "ZERO",
			Projection(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0)));
}

// Walks the map from its newest entry back to the first, then frees its storage.
template <class V>
void release_newest_first(HashMap<StringName, V> &p_map) {
	p_map.clear();
	p_map = HashMap<StringName, V>();
}

} // namespace

void register_builtin_constants() {
	register_color_constants();
	register_axis_enum(Variant::VECTOR3, 3);
	register_vector3_constants();
	register_axis_enum(Variant::VECTOR4, 4);
	register_vector4_constants();
	register_axis_enum(Variant::VECTOR3I, 3);
	register_axis_enum(Variant::VECTOR4I, 4);
	register_vector4i_constants();
	register_vector3i_constants();
	register_axis_enum(Variant::VECTOR2, 2);
	register_axis_enum(Variant::VECTOR2I, 2);
	register_vector2_constants();
	register_vector2i_constants();
	register_transform_constants();
	register_projection_constants();
}

void release_constant_table(BuiltinConstants &p_table) {
	release_newest_first(p_table.variant_value);
	release_newest_first(p_table.value);
}
