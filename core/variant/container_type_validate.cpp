#include "core/variant/container_type_validate.h"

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
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

namespace {

// Builds a value of p_type from one argument. Stands in for the constructor table: the pairs that the
// strict conversion admits but no one-argument constructor takes are refused here.
bool construct_from_one(Variant::Type p_type, const Variant &p_from, Variant &r_result) {
	if (p_type == Variant::COLOR && p_from.get_type() == Variant::INT) {
		return false;
	}
	switch (p_type) {
		case Variant::BOOL:
			r_result = p_from.booleanize();
			return true;
		case Variant::INT:
			r_result = int64_t(p_from);
			return true;
		case Variant::FLOAT:
			r_result = double(p_from);
			return true;
		case Variant::STRING:
			r_result = String(p_from);
			return true;
		case Variant::VECTOR2:
			r_result = Vector2(p_from);
			return true;
		case Variant::VECTOR2I:
			r_result = Vector2i(p_from);
			return true;
		case Variant::RECT2:
			r_result = Rect2(p_from);
			return true;
		case Variant::RECT2I:
			r_result = Rect2i(p_from);
			return true;
		case Variant::VECTOR3:
			r_result = Vector3(p_from);
			return true;
		case Variant::VECTOR3I:
			r_result = Vector3i(p_from);
			return true;
		case Variant::TRANSFORM2D:
			r_result = Transform2D(p_from);
			return true;
		case Variant::VECTOR4:
			r_result = Vector4(p_from);
			return true;
		case Variant::VECTOR4I:
			r_result = Vector4i(p_from);
			return true;
		case Variant::PLANE:
			r_result = Plane(p_from);
			return true;
		case Variant::QUATERNION:
			r_result = Quaternion(p_from);
			return true;
		case Variant::AABB:
			r_result = AABB(p_from);
			return true;
		case Variant::BASIS:
			r_result = Basis(p_from);
			return true;
		case Variant::TRANSFORM3D:
			r_result = Transform3D(p_from);
			return true;
		case Variant::PROJECTION:
			r_result = Projection(p_from);
			return true;
		case Variant::COLOR:
			r_result = Color(p_from);
			return true;
		case Variant::STRING_NAME:
			r_result = StringName(p_from);
			return true;
		case Variant::NODE_PATH:
			r_result = NodePath(p_from);
			return true;
		case Variant::RID:
			r_result = RID(p_from);
			return true;
		case Variant::CALLABLE:
			r_result = Callable(p_from);
			return true;
		case Variant::SIGNAL:
			r_result = Signal(p_from);
			return true;
		case Variant::DICTIONARY:
			r_result = Dictionary(p_from);
			return true;
		case Variant::ARRAY:
			r_result = Array(p_from);
			return true;
		case Variant::PACKED_BYTE_ARRAY:
			r_result = PackedByteArray(p_from);
			return true;
		case Variant::PACKED_INT32_ARRAY:
			r_result = PackedInt32Array(p_from);
			return true;
		case Variant::PACKED_INT64_ARRAY:
			r_result = PackedInt64Array(p_from);
			return true;
		case Variant::PACKED_FLOAT32_ARRAY:
			r_result = PackedFloat32Array(p_from);
			return true;
		case Variant::PACKED_FLOAT64_ARRAY:
			r_result = PackedFloat64Array(p_from);
			return true;
		case Variant::PACKED_STRING_ARRAY:
			r_result = PackedStringArray(p_from);
			return true;
		case Variant::PACKED_VECTOR2_ARRAY:
			r_result = PackedVector2Array(p_from);
			return true;
		case Variant::PACKED_VECTOR3_ARRAY:
			r_result = PackedVector3Array(p_from);
			return true;
		case Variant::PACKED_COLOR_ARRAY:
			r_result = PackedColorArray(p_from);
			return true;
		case Variant::PACKED_VECTOR4_ARRAY:
			r_result = PackedVector4Array(p_from);
			return true;
		default:
			return false;
	}
}

} // namespace

bool container_construct_from_one(Variant::Type p_type, const Variant &p_from, Variant &r_result) {
	return construct_from_one(p_type, p_from, r_result);
}

bool ContainerTypeValidate::validate(Variant &r_variant, const char *p_operation) const {
	if (type == Variant::NIL) {
		return true;
	}
	return _internal_validate(r_variant, p_operation);
}

bool ContainerTypeValidate::_internal_validate(Variant &r_variant, const char *p_operation) const {
	const Variant::Type value_type = r_variant.get_type();
	if (value_type == type) {
		return type != Variant::OBJECT || _internal_validate_object(r_variant, p_operation);
	}
	if (value_type == Variant::NIL && type == Variant::OBJECT) {
		return true;
	}
	if (Variant::can_convert_strict(value_type, type)) {
		Variant converted;
		if (construct_from_one(type, r_variant, converted)) {
			r_variant = converted;
			return true;
		}
	}
	FAIL_FUNC_V_MSG(false, vformat("Attempted to %s a variable of type '%s' into a %s of type '%s'.", p_operation,
								   Variant::get_type_name(value_type), place_name, Variant::get_type_name(type)));
}

bool ContainerTypeValidate::_internal_validate_object(const Variant &p_variant, const char *p_operation) const {
	// A freed object is never touched: like a null object, it is accepted.
	const Object *object = p_variant.get_live_object();
	if (object == nullptr) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}
	const StringName &object_class = object->get_class_name();
	if (object_class != class_name && !ClassDB::is_parent_class(object_class, class_name)) {
		FAIL_FUNC_V_MSG(false, vformat("Attempted to %s an object of type '%s' into a %s, which does not inherit from '%s'.",
									   p_operation, String(object_class), place_name, String(class_name)));
	}
	// The script restriction waits for scripts: with no script object there is nothing to check.
	return true;
}

bool ContainerTypeValidate::operator==(const ContainerTypeValidate &p_other) const {
	return type == p_other.type && class_name == p_other.class_name && script == p_other.script;
}

bool ContainerTypeValidate::covers(const ContainerTypeValidate &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	if (type != Variant::OBJECT) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}
	if (p_other.class_name == StringName()) {
		return false;
	}
	if (class_name != p_other.class_name && !ClassDB::is_parent_class(p_other.class_name, class_name)) {
		return false;
	}
	if (script == nullptr) {
		return true;
	}
	// Scripts are compared by identity until they can tell whether one inherits another.
	return p_other.script == script;
}
