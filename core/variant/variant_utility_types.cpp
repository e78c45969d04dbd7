// Utility functions: the type of a value and conversion to a given type, the text of values, error
// codes and types, value hashes, objects by instance id, RID ids and identity comparison.

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/reporting/error_list.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_utility_entries.h"

#include <cstdint>

namespace {

int64_t type_of(const Variant &p_variable) {
	return int64_t(p_variable.get_type());
}

// Every conversion goes through the Variant conversion operator of the target type.
Variant convert_to_type(const Variant &p_variant, Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return bool(p_variant);
		case Variant::INT:
			return int64_t(p_variant);
		case Variant::FLOAT:
			return double(p_variant);
		case Variant::STRING:
			return String(p_variant);
		case Variant::VECTOR2:
			return Vector2(p_variant);
		case Variant::VECTOR2I:
			return Vector2i(p_variant);
		case Variant::RECT2:
			return Rect2(p_variant);
		case Variant::RECT2I:
			return Rect2i(p_variant);
		case Variant::VECTOR3:
			return Vector3(p_variant);
		case Variant::VECTOR3I:
			return Vector3i(p_variant);
		case Variant::TRANSFORM2D:
			return Transform2D(p_variant);
		case Variant::VECTOR4:
			return Vector4(p_variant);
		case Variant::VECTOR4I:
			return Vector4i(p_variant);
		case Variant::PLANE:
			return Plane(p_variant);
		case Variant::QUATERNION:
			return Quaternion(p_variant);
		case Variant::AABB:
			return ::AABB(p_variant);
		case Variant::BASIS:
			return Basis(p_variant);
		case Variant::TRANSFORM3D:
			return Transform3D(p_variant);
		case Variant::PROJECTION:
			return Projection(p_variant);
		case Variant::COLOR:
			return Color(p_variant);
		case Variant::STRING_NAME:
			return StringName(p_variant);
		case Variant::NODE_PATH:
			return NodePath(p_variant);
		case Variant::RID:
			return ::RID(p_variant);
		case Variant::OBJECT:
			// An object value stays itself (freed or not); nothing else converts to an object.
			return p_variant.get_type() == Variant::OBJECT ? p_variant : Variant(static_cast<const Object *>(nullptr));
		case Variant::CALLABLE:
			return Callable(p_variant);
		case Variant::SIGNAL:
			return Signal(p_variant);
		case Variant::DICTIONARY:
			return Dictionary(p_variant);
		case Variant::ARRAY:
			return Array(p_variant);
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray(p_variant);
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array(p_variant);
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array(p_variant);
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array(p_variant);
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array(p_variant);
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray(p_variant);
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array(p_variant);
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array(p_variant);
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray(p_variant);
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array(p_variant);
		case Variant::VARIANT_MAX:
			break;
	}
	return p_variant;
}

// Only the low 32 bits of the type count; numbers that name no type leave the value as it is.
Variant type_convert(const Variant &p_variant, int64_t p_type) {
	const uint32_t type = uint32_t(p_type);
	if (type < uint32_t(Variant::VARIANT_MAX)) {
		return convert_to_type(p_variant, Variant::Type(type));
	}
	if (type == uint32_t(Variant::VARIANT_MAX)) {
		FAIL_FUNC_V_MSG(p_variant,
				"Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted Variant.");
	}
	return p_variant;
}

String str(const Variant **p_args, int32_t p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
		return String();
	}
	String text;
	for (int32_t i = 0; i < p_argcount; i++) {
		text += String(*p_args[i]);
	}
	return text;
}

String error_string(int64_t p_error) {
	const uint32_t error = uint32_t(p_error);
	if (error >= uint32_t(ERR_MAX)) {
		return "(invalid error code)";
	}
	return error_descriptions[error];
}

String type_string(int64_t p_type) {
	const uint32_t type = uint32_t(p_type);
	if (type >= uint32_t(Variant::VARIANT_MAX)) {
		report_index_error("type_string", __FILE__, __LINE__, int64_t(int32_t(type)), int64_t(Variant::VARIANT_MAX),
				"(int)p_type", "(int)Variant::VARIANT_MAX",
				"Invalid type argument to type_string(), use the TYPE_* constants.");
		return "<invalid type>";
	}
	return Variant::get_type_name(Variant::Type(type));
}

int64_t utility_hash(const Variant &p_variable) {
	return int64_t(p_variable.hash());
}

Object *instance_from_id(int64_t p_instance_id) {
	return ObjectDB::get_instance(ObjectID(uint64_t(p_instance_id)));
}

bool is_instance_id_valid(int64_t p_id) {
	return ObjectDB::get_instance(ObjectID(uint64_t(p_id))) != nullptr;
}

bool is_instance_valid(const Variant &p_instance) {
	return p_instance.get_type() == Variant::OBJECT && p_instance.get_live_object() != nullptr;
}

int64_t rid_allocate_id() {
	return int64_t(RID_AllocBase::gen_id());
}

::RID rid_from_int64(int64_t p_base) {
	return ::RID::from_uint64(uint64_t(p_base));
}

bool is_same(const Variant &p_a, const Variant &p_b) {
	return p_a.is_same(p_b);
}

} // namespace

void register_utility_type_functions() {
	register_typed_utility<&type_of>(UTILITY_CATEGORY_GENERAL, "_typeof", "variable");
	register_typed_utility<&type_convert>(UTILITY_CATEGORY_GENERAL, "type_convert", "variant", "type");
	register_vararg_utility<&str>(UTILITY_CATEGORY_GENERAL, "str", 1);
	register_typed_utility<&error_string>(UTILITY_CATEGORY_GENERAL, "error_string", "error");
	register_typed_utility<&type_string>(UTILITY_CATEGORY_GENERAL, "type_string", "type");
}

void register_utility_identity_functions() {
	register_typed_utility<&utility_hash>(UTILITY_CATEGORY_GENERAL, "hash", "variable");
	register_typed_utility<&instance_from_id>(UTILITY_CATEGORY_GENERAL, "instance_from_id", "instance_id");
	register_typed_utility<&is_instance_id_valid>(UTILITY_CATEGORY_GENERAL, "is_instance_id_valid", "id");
	register_typed_utility<&is_instance_valid>(UTILITY_CATEGORY_GENERAL, "is_instance_valid", "instance");
	register_typed_utility<&rid_allocate_id>(UTILITY_CATEGORY_GENERAL, "rid_allocate_id");
	register_typed_utility<&rid_from_int64>(UTILITY_CATEGORY_GENERAL, "rid_from_int64", "base");
	register_typed_utility<&is_same>(UTILITY_CATEGORY_GENERAL, "is_same", "a", "b");
}
