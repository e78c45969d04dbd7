#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/face3.h"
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
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_pools.h"

#include <cstddef>
#include <cstring>

// The payload layout is shared with the extension interface and the message queue.
struct VariantLayout {
	static_assert(offsetof(Variant, type) == 0);
	static_assert(offsetof(Variant, _data) == 8);
	static_assert(sizeof(Variant::_data) == 16);
	static_assert(sizeof(Variant::Type) == 4);
	static_assert(sizeof(Variant::HeldObject) == 16);
	static_assert(offsetof(Variant::HeldObject, id) == 0);
	static_assert(offsetof(Variant::HeldObject, obj) == 8);
	static_assert(sizeof(String) <= 16 && sizeof(StringName) <= 16 && sizeof(NodePath) <= 16);
	static_assert(sizeof(Array) == 8 && sizeof(Dictionary) == 8);
	static_assert(sizeof(Callable) == 16 && sizeof(Signal) == 16);
	static_assert(sizeof(Vector4) == 16 && sizeof(Color) == 16 && sizeof(Plane) == 16 && sizeof(Rect2) == 16);
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Variant::PackedArrayRef<uint8_t>, refcount) == 8);
static_assert(offsetof(Variant::PackedArrayRef<uint8_t>, array) == 16);
static_assert(offsetof(Variant::PackedArrayRef<Vector4>, array) == 16);
#pragma GCC diagnostic pop

namespace {

// Reference counting of held objects. The object's id says whether it is reference-counted.

bool object_init_ref(Object *p_object) {
	return static_cast<RefCounted *>(p_object)->init_ref();
}

bool object_reference(Object *p_object) {
	return static_cast<RefCounted *>(p_object)->reference();
}

// Drops the reference a record held; the last one deletes the object unless pre-deletion refuses.
void object_unreference(Object *p_object) {
	release_reference(static_cast<RefCounted *>(p_object));
}

} // namespace

// Construction.

Variant::Variant(const Variant &p_variant) {
	_zero_payload();
	_copy_payload(p_variant);
}

Variant::Variant(Variant &&p_variant) :
		type(p_variant.type), _data(p_variant._data) {
	// Every payload is relocatable: handles and pointers move with their bytes.
	p_variant.type = NIL;
	p_variant._zero_payload();
}

Variant::Variant(bool p_bool) :
		type(BOOL) {
	_zero_payload();
	_data._bool = p_bool;
}

Variant::Variant(int8_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(uint8_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(int16_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(uint16_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(int32_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(uint32_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(int64_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = p_int;
}

Variant::Variant(uint64_t p_int) :
		type(INT) {
	_zero_payload();
	_data._int = int64_t(p_int); // The bit pattern is kept.
}

Variant::Variant(ObjectID p_id) :
		type(INT) {
	_zero_payload();
	_data._int = int64_t(uint64_t(p_id));
}

Variant::Variant(float p_float) :
		type(FLOAT) {
	_zero_payload();
	_data._float = p_float;
}

Variant::Variant(double p_float) :
		type(FLOAT) {
	_zero_payload();
	_data._float = p_float;
}

Variant::Variant(const String &p_string) :
		type(STRING) {
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

Variant::Variant(const char *p_string) :
		type(STRING) {
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

Variant::Variant(const char32_t *p_string) :
		type(STRING) {
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

Variant::Variant(const StringName &p_name) :
		type(STRING_NAME) {
	_zero_payload();
	memnew_placement(_data._mem, StringName(p_name));
}

Variant::Variant(const NodePath &p_path) :
		type(NODE_PATH) {
	_zero_payload();
	memnew_placement(_data._mem, NodePath(p_path));
}

Variant::Variant(const Vector2 &p_vector2) :
		type(VECTOR2) {
	_zero_payload();
	memnew_placement(_data._mem, Vector2(p_vector2));
}

Variant::Variant(const Vector2i &p_vector2i) :
		type(VECTOR2I) {
	_zero_payload();
	memnew_placement(_data._mem, Vector2i(p_vector2i));
}

Variant::Variant(const Rect2 &p_rect2) :
		type(RECT2) {
	_zero_payload();
	memnew_placement(_data._mem, Rect2(p_rect2));
}

Variant::Variant(const Rect2i &p_rect2i) :
		type(RECT2I) {
	_zero_payload();
	memnew_placement(_data._mem, Rect2i(p_rect2i));
}

Variant::Variant(const Vector3 &p_vector3) :
		type(VECTOR3) {
	_zero_payload();
	memnew_placement(_data._mem, Vector3(p_vector3));
}

Variant::Variant(const Vector3i &p_vector3i) :
		type(VECTOR3I) {
	_zero_payload();
	memnew_placement(_data._mem, Vector3i(p_vector3i));
}

Variant::Variant(const Transform2D &p_transform) :
		type(TRANSFORM2D) {
	_zero_payload();
	_data._transform2d = VariantPools::new_transform2d(p_transform);
}

Variant::Variant(const Vector4 &p_vector4) :
		type(VECTOR4) {
	_zero_payload();
	memnew_placement(_data._mem, Vector4(p_vector4));
}

Variant::Variant(const Vector4i &p_vector4i) :
		type(VECTOR4I) {
	_zero_payload();
	memnew_placement(_data._mem, Vector4i(p_vector4i));
}

Variant::Variant(const Plane &p_plane) :
		type(PLANE) {
	_zero_payload();
	memnew_placement(_data._mem, Plane(p_plane));
}

Variant::Variant(const Quaternion &p_quaternion) :
		type(QUATERNION) {
	_zero_payload();
	memnew_placement(_data._mem, Quaternion(p_quaternion));
}

Variant::Variant(const ::AABB &p_aabb) :
		type(AABB) {
	_zero_payload();
	_data._aabb = VariantPools::new_aabb(p_aabb);
}

Variant::Variant(const Basis &p_basis) :
		type(BASIS) {
	_zero_payload();
	_data._basis = VariantPools::new_basis(p_basis);
}

Variant::Variant(const Transform3D &p_transform) :
		type(TRANSFORM3D) {
	_zero_payload();
	_data._transform3d = VariantPools::new_transform3d(p_transform);
}

Variant::Variant(const Projection &p_projection) :
		type(PROJECTION) {
	_zero_payload();
	_data._projection = VariantPools::new_projection(p_projection);
}

Variant::Variant(const Color &p_color) :
		type(COLOR) {
	_zero_payload();
	memnew_placement(_data._mem, Color(p_color));
}

Variant::Variant(const ::RID &p_rid) :
		type(RID) {
	_zero_payload();
	memnew_placement(_data._mem, ::RID(p_rid));
}

Variant::Variant(const Object *p_object) :
		type(OBJECT) {
	_zero_payload();
	HeldObject *held = memnew_placement(_data._mem, HeldObject);
	if (p_object == nullptr) {
		return;
	}
	Object *object = const_cast<Object *>(p_object);
	const ObjectID id = object->get_instance_id();
	if (id.is_ref_counted() && !object_init_ref(object)) {
		return; // The object is already going away: the null object.
	}
	held->id = id;
	held->obj = object;
}

Variant::Variant(const Callable &p_callable) :
		type(CALLABLE) {
	_zero_payload();
	memnew_placement(_data._mem, Callable(p_callable));
}

Variant::Variant(const Signal &p_signal) :
		type(SIGNAL) {
	_zero_payload();
	memnew_placement(_data._mem, Signal(p_signal));
}

Variant::Variant(const Dictionary &p_dictionary) :
		type(DICTIONARY) {
	_zero_payload();
	memnew_placement(_data._mem, Dictionary(p_dictionary));
}

Variant::Variant(const Array &p_array) :
		type(ARRAY) {
	_zero_payload();
	memnew_placement(_data._mem, Array(p_array));
}

Variant::Variant(std::initializer_list<Variant> p_values) :
		type(ARRAY) {
	_zero_payload();
	memnew_placement(_data._mem, Array(p_values));
}

template <class T>
void Variant::_init_packed(const Vector<T> &p_array) {
	_zero_payload();
	_data.packed_array = PackedArrayRef<T>::create(p_array);
}

Variant::Variant(const PackedByteArray &p_array) :
		type(PACKED_BYTE_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedInt32Array &p_array) :
		type(PACKED_INT32_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedInt64Array &p_array) :
		type(PACKED_INT64_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedFloat32Array &p_array) :
		type(PACKED_FLOAT32_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedFloat64Array &p_array) :
		type(PACKED_FLOAT64_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedStringArray &p_array) :
		type(PACKED_STRING_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedVector2Array &p_array) :
		type(PACKED_VECTOR2_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedVector3Array &p_array) :
		type(PACKED_VECTOR3_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedColorArray &p_array) :
		type(PACKED_COLOR_ARRAY) {
	_init_packed(p_array);
}

Variant::Variant(const PackedVector4Array &p_array) :
		type(PACKED_VECTOR4_ARRAY) {
	_init_packed(p_array);
}

// An ARRAY holding one value per element, in order.
template <class T>
static Array array_of_values(const Vector<T> &p_elements) {
	Array array;
	if (p_elements.is_empty() || array.resize(int32_t(p_elements.size())) != OK) {
		return array;
	}
	for (int32_t i = 0; i < array.size(); i++) {
		array.set(i, Variant(p_elements[i]));
	}
	return array;
}

Variant::Variant(const Vector<::RID> &p_array) :
		type(ARRAY) {
	_zero_payload();
	memnew_placement(_data._mem, Array(array_of_values(p_array)));
}

Variant::Variant(const Vector<Plane> &p_array) :
		type(ARRAY) {
	_zero_payload();
	memnew_placement(_data._mem, Array(array_of_values(p_array)));
}

Variant::Variant(const Vector<Variant> &p_array) :
		type(ARRAY) {
	_zero_payload();
	memnew_placement(_data._mem, Array(array_of_values(p_array)));
}

Variant::Variant(const Vector<StringName> &p_array) :
		type(PACKED_STRING_ARRAY) {
	PackedStringArray texts;
	const int64_t count = p_array.size();
	if (count > 0 && texts.resize(count) == OK) {
		String *w = texts.ptrw();
		for (int64_t i = 0; i < count; i++) {
			w[i] = p_array[i];
		}
	}
	_init_packed(texts);
}

Variant::Variant(const Vector<Face3> &p_faces) :
		type(PACKED_VECTOR3_ARRAY) {
	PackedVector3Array vertices;
	const int64_t count = p_faces.size();
	if (count > 0 && vertices.resize(count * 3) == OK) {
		Vector3 *w = vertices.ptrw();
		for (int64_t i = 0; i < count; i++) {
			for (int64_t j = 0; j < 3; j++) {
				w[i * 3 + j] = p_faces[i].vertex[j];
			}
		}
	}
	_init_packed(vertices);
}

// Lifetime.

void Variant::_take_object(const Variant &p_variant) {
	HeldObject &held = *_payload_as<HeldObject>();
	const HeldObject &other = *p_variant._payload_as<HeldObject>();
	if (held.id == other.id) {
		return;
	}
	const HeldObject previous = held;
	held = other;
	if (held.id.is_ref_counted() && !object_reference(held.obj)) {
		held = HeldObject(); // Could not be referenced any more: the null object.
	}
	if (previous.id.is_ref_counted()) {
		object_unreference(previous.obj);
	}
}

void Variant::_share_packed(const Variant &p_variant) {
	PackedArrayRefBase *shared = p_variant._data.packed_array->reference();
	if (shared != nullptr) {
		_data.packed_array = shared;
		return;
	}
	// The other wrapper is being destroyed: start an empty array of the same element type.
	const Type packed_type = type;
	type = NIL;
	_construct_default(packed_type);
}

void Variant::copy_from(const Variant &p_variant) {
	if (this == &p_variant) {
		return;
	}
	if (type == OBJECT && p_variant.type == OBJECT) {
		_take_object(p_variant);
		return;
	}
	if (!needs_release[type]) {
		_zero_payload();
		_copy_payload(p_variant);
		return;
	}
	// What this record owned is released only after the copy, so that a source held inside it (an
	// element of its own array, say) stays alive while it is read.
	Variant previous;
	previous.type = type;
	previous._data = _data;
	type = NIL;
	_zero_payload();
	_copy_payload(p_variant);
}

void Variant::_copy_payload(const Variant &p_variant) {
	type = p_variant.type;
	if (!needs_release[type]) {
		// Inline values, and the empty payload of Nil.
		_data = p_variant._data;
		return;
	}
	switch (p_variant.type) {
		case STRING:
			memnew_placement(_data._mem, String(*p_variant._payload_as<String>()));
			break;
		case STRING_NAME:
			memnew_placement(_data._mem, StringName(*p_variant._payload_as<StringName>()));
			break;
		case NODE_PATH:
			memnew_placement(_data._mem, NodePath(*p_variant._payload_as<NodePath>()));
			break;
		case TRANSFORM2D:
			_data._transform2d = VariantPools::new_transform2d(*p_variant._data._transform2d);
			break;
		case AABB:
			_data._aabb = VariantPools::new_aabb(*p_variant._data._aabb);
			break;
		case BASIS:
			_data._basis = VariantPools::new_basis(*p_variant._data._basis);
			break;
		case TRANSFORM3D:
			_data._transform3d = VariantPools::new_transform3d(*p_variant._data._transform3d);
			break;
		case PROJECTION:
			_data._projection = VariantPools::new_projection(*p_variant._data._projection);
			break;
		case OBJECT:
			memnew_placement(_data._mem, HeldObject);
			_take_object(p_variant);
			break;
		case CALLABLE:
			memnew_placement(_data._mem, Callable(*p_variant._payload_as<Callable>()));
			break;
		case SIGNAL:
			memnew_placement(_data._mem, Signal(*p_variant._payload_as<Signal>()));
			break;
		case DICTIONARY:
			memnew_placement(_data._mem, Dictionary(*p_variant._payload_as<Dictionary>()));
			break;
		case ARRAY:
			memnew_placement(_data._mem, Array(*p_variant._payload_as<Array>()));
			break;
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY:
			_share_packed(p_variant);
			break;
		default:
			break;
	}
}

Variant &Variant::operator=(const Variant &p_variant) {
	if (this == &p_variant) {
		return *this;
	}
	if (type != p_variant.type) {
		copy_from(p_variant);
		return *this;
	}
	switch (type) {
		case NIL:
			break;
		case BOOL:
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case RECT2:
		case RECT2I:
		case VECTOR3:
		case VECTOR3I:
		case VECTOR4:
		case VECTOR4I:
		case PLANE:
		case QUATERNION:
		case COLOR:
		case RID:
			_data = p_variant._data;
			break;
		case STRING:
			*_payload_as<String>() = *p_variant._payload_as<String>();
			break;
		case STRING_NAME:
			*_payload_as<StringName>() = *p_variant._payload_as<StringName>();
			break;
		case NODE_PATH:
			*_payload_as<NodePath>() = *p_variant._payload_as<NodePath>();
			break;
		// A pooled block is overwritten in place.
		case TRANSFORM2D:
			*_data._transform2d = *p_variant._data._transform2d;
			break;
		case AABB:
			*_data._aabb = *p_variant._data._aabb;
			break;
		case BASIS:
			*_data._basis = *p_variant._data._basis;
			break;
		case TRANSFORM3D:
			*_data._transform3d = *p_variant._data._transform3d;
			break;
		case PROJECTION:
			*_data._projection = *p_variant._data._projection;
			break;
		case OBJECT:
			_take_object(p_variant);
			break;
		case CALLABLE:
			*_payload_as<Callable>() = *p_variant._payload_as<Callable>();
			break;
		case SIGNAL:
			*_payload_as<Signal>() = *p_variant._payload_as<Signal>();
			break;
		case DICTIONARY:
			*_payload_as<Dictionary>() = *p_variant._payload_as<Dictionary>();
			break;
		case ARRAY:
			*_payload_as<Array>() = *p_variant._payload_as<Array>();
			break;
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY: {
			if (_data.packed_array == p_variant._data.packed_array) {
				break;
			}
			// A wrapper that is being destroyed cannot be shared: this record keeps its own.
			PackedArrayRefBase *shared = p_variant._data.packed_array->reference();
			if (shared != nullptr) {
				PackedArrayRefBase::release(_data.packed_array);
				_data.packed_array = shared;
			}
		} break;
		case VARIANT_MAX:
			break;
	}
	return *this;
}

Variant &Variant::operator=(Variant &&p_variant) {
	if (this == &p_variant) {
		return *this;
	}
	// Released after the move, for the same reason as in copy_from.
	Variant previous;
	previous.type = type;
	previous._data = _data;
	type = p_variant.type;
	_data = p_variant._data;
	p_variant.type = NIL;
	p_variant._zero_payload();
	return *this;
}

void Variant::release_payload() {
	switch (type) {
		case STRING:
			_payload_as<String>()->~String();
			break;
		case STRING_NAME:
			_payload_as<StringName>()->~StringName();
			break;
		case NODE_PATH:
			_payload_as<NodePath>()->~NodePath();
			break;
		case TRANSFORM2D:
			VariantPools::free_transform2d(_data._transform2d);
			_data._transform2d = nullptr;
			break;
		case AABB:
			VariantPools::free_aabb(_data._aabb);
			_data._aabb = nullptr;
			break;
		case BASIS:
			VariantPools::free_basis(_data._basis);
			_data._basis = nullptr;
			break;
		case TRANSFORM3D:
			VariantPools::free_transform3d(_data._transform3d);
			_data._transform3d = nullptr;
			break;
		case PROJECTION:
			VariantPools::free_projection(_data._projection);
			_data._projection = nullptr;
			break;
		case OBJECT: {
			// The record lets go before the object can be deleted.
			HeldObject &held = *_payload_as<HeldObject>();
			const HeldObject previous = held;
			held = HeldObject();
			if (previous.id.is_ref_counted()) {
				object_unreference(previous.obj);
			}
		} break;
		case CALLABLE:
			_payload_as<Callable>()->~Callable();
			break;
		case SIGNAL:
			_payload_as<Signal>()->~Signal();
			break;
		case DICTIONARY:
			_payload_as<Dictionary>()->~Dictionary();
			break;
		case ARRAY:
			_payload_as<Array>()->~Array();
			break;
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY:
			PackedArrayRefBase::release(_data.packed_array);
			_data.packed_array = nullptr;
			break;
		default:
			break;
	}
}

void Variant::_construct_default(Type p_type) {
	_zero_payload();
	if (uint32_t(p_type) >= uint32_t(VARIANT_MAX)) {
		type = NIL;
		return;
	}
	type = p_type;
	switch (p_type) {
		case NIL:
		case BOOL:
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case RECT2:
		case RECT2I:
		case VECTOR3:
		case VECTOR3I:
		case VECTOR4:
		case VECTOR4I:
		case PLANE:
		case RID:
			break;
		case QUATERNION:
			memnew_placement(_data._mem, Quaternion);
			break;
		case COLOR:
			memnew_placement(_data._mem, Color);
			break;
		case STRING:
			memnew_placement(_data._mem, String);
			break;
		case STRING_NAME:
			memnew_placement(_data._mem, StringName);
			break;
		case NODE_PATH:
			memnew_placement(_data._mem, NodePath);
			break;
		case TRANSFORM2D:
			_data._transform2d = VariantPools::new_transform2d(Transform2D());
			break;
		case AABB:
			_data._aabb = VariantPools::new_aabb(::AABB());
			break;
		case BASIS:
			_data._basis = VariantPools::new_basis(Basis());
			break;
		case TRANSFORM3D:
			_data._transform3d = VariantPools::new_transform3d(Transform3D());
			break;
		case PROJECTION:
			_data._projection = VariantPools::new_projection(Projection());
			break;
		case OBJECT:
			memnew_placement(_data._mem, HeldObject);
			break;
		case CALLABLE:
			memnew_placement(_data._mem, Callable);
			break;
		case SIGNAL:
			memnew_placement(_data._mem, Signal);
			break;
		case DICTIONARY:
			memnew_placement(_data._mem, Dictionary);
			break;
		case ARRAY:
			memnew_placement(_data._mem, Array);
			break;
		case PACKED_BYTE_ARRAY:
			_data.packed_array = PackedArrayRef<uint8_t>::create();
			break;
		case PACKED_INT32_ARRAY:
			_data.packed_array = PackedArrayRef<int32_t>::create();
			break;
		case PACKED_INT64_ARRAY:
			_data.packed_array = PackedArrayRef<int64_t>::create();
			break;
		case PACKED_FLOAT32_ARRAY:
			_data.packed_array = PackedArrayRef<float>::create();
			break;
		case PACKED_FLOAT64_ARRAY:
			_data.packed_array = PackedArrayRef<double>::create();
			break;
		case PACKED_STRING_ARRAY:
			_data.packed_array = PackedArrayRef<String>::create();
			break;
		case PACKED_VECTOR2_ARRAY:
			_data.packed_array = PackedArrayRef<Vector2>::create();
			break;
		case PACKED_VECTOR3_ARRAY:
			_data.packed_array = PackedArrayRef<Vector3>::create();
			break;
		case PACKED_COLOR_ARRAY:
			_data.packed_array = PackedArrayRef<Color>::create();
			break;
		case PACKED_VECTOR4_ARRAY:
			_data.packed_array = PackedArrayRef<Vector4>::create();
			break;
		case VARIANT_MAX:
			break;
	}
}

void Variant::reset_to_zero_value() {
	switch (type) {
		case NIL:
			break;
		case BOOL:
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case VECTOR3:
		case VECTOR3I:
		case RECT2:
		case RECT2I:
		case VECTOR4:
		case VECTOR4I:
		case PLANE:
			_zero_payload();
			break;
		case QUATERNION:
			*_payload_as<Quaternion>() = Quaternion();
			break;
		case COLOR:
			*_payload_as<Color>() = Color();
			break;
		default: {
			const Type previous_type = type;
			if (needs_release[type]) {
				release_payload();
			}
			type = NIL;
			_construct_default(previous_type);
		} break;
	}
}

// Queries.

static const char *const type_names[Variant::VARIANT_MAX] = {
	"Nil",
	"bool",
	"int",
	"float",
	"String",
	"Vector2",
	"Vector2i",
	"Rect2",
	"Rect2i",
	"Vector3",
	"Vector3i",
	"Transform2D",
	"Vector4",
	"Vector4i",
	"Plane",
	"Quaternion",
	"AABB",
	"Basis",
	"Transform3D",
	"Projection",
	"Color",
	"StringName",
	"NodePath",
	"RID",
	"Object",
	"Callable",
	"Signal",
	"Dictionary",
	"Array",
	"PackedByteArray",
	"PackedInt32Array",
	"PackedInt64Array",
	"PackedFloat32Array",
	"PackedFloat64Array",
	"PackedStringArray",
	"PackedVector2Array",
	"PackedVector3Array",
	"PackedColorArray",
	"PackedVector4Array",
};

String Variant::get_type_name(Type p_type) {
	if (uint32_t(p_type) >= uint32_t(VARIANT_MAX)) {
		return String();
	}
	return String(type_names[p_type]);
}

Variant::Type Variant::get_type_by_name(const String &p_type_name) {
	// Built once, on first use, and kept until exit.
	static const HashMap<String, Type> types_by_name = [] {
		HashMap<String, Type> map;
		for (int i = 0; i < VARIANT_MAX; i++) {
			map.insert(String(type_names[i]), Type(i));
		}
		return map;
	}();
	const Type *found = types_by_name.getptr(p_type_name);
	return found != nullptr ? *found : VARIANT_MAX;
}

bool Variant::is_zero_value() const {
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return !_data._bool;
		case INT:
			return _data._int == 0;
		case FLOAT:
			return _data._float == 0.0;
		case STRING:
			return _payload_as<String>()->is_empty();
		case VECTOR2:
			return *_payload_as<Vector2>() == Vector2();
		case VECTOR2I:
			return *_payload_as<Vector2i>() == Vector2i();
		case RECT2:
			return *_payload_as<Rect2>() == Rect2();
		case RECT2I:
			return *_payload_as<Rect2i>() == Rect2i();
		case VECTOR3:
			return *_payload_as<Vector3>() == Vector3();
		case VECTOR3I:
			return *_payload_as<Vector3i>() == Vector3i();
		case TRANSFORM2D:
			return *_data._transform2d == Transform2D();
		case VECTOR4:
			return *_payload_as<Vector4>() == Vector4();
		case VECTOR4I:
			return *_payload_as<Vector4i>() == Vector4i();
		case PLANE:
			return *_payload_as<Plane>() == Plane(Vector3(), 0);
		case QUATERNION:
			return *_payload_as<Quaternion>() == Quaternion();
		case AABB:
			return *_data._aabb == ::AABB();
		case BASIS:
			return *_data._basis == Basis();
		case TRANSFORM3D:
			return *_data._transform3d == Transform3D();
		case PROJECTION:
			return *_data._projection == Projection();
		case COLOR:
			return *_payload_as<Color>() == Color();
		case STRING_NAME:
			return _payload_as<StringName>()->is_empty();
		case NODE_PATH:
			return _payload_as<NodePath>()->is_empty();
		case RID:
			return _payload_as<::RID>()->get_id() == 0;
		case OBJECT:
			return get_live_object() == nullptr;
		case CALLABLE:
			return _payload_as<Callable>()->is_null();
		case SIGNAL:
			return _payload_as<Signal>()->is_null();
		case DICTIONARY:
			return _payload_as<Dictionary>()->is_empty();
		case ARRAY:
			return _payload_as<Array>()->is_empty();
		case PACKED_BYTE_ARRAY:
			return PackedArrayRef<uint8_t>::get_array(_data.packed_array).is_empty();
		case PACKED_INT32_ARRAY:
			return PackedArrayRef<int32_t>::get_array(_data.packed_array).is_empty();
		case PACKED_INT64_ARRAY:
			return PackedArrayRef<int64_t>::get_array(_data.packed_array).is_empty();
		case PACKED_FLOAT32_ARRAY:
			return PackedArrayRef<float>::get_array(_data.packed_array).is_empty();
		case PACKED_FLOAT64_ARRAY:
			return PackedArrayRef<double>::get_array(_data.packed_array).is_empty();
		case PACKED_STRING_ARRAY:
			return PackedArrayRef<String>::get_array(_data.packed_array).is_empty();
		case PACKED_VECTOR2_ARRAY:
			return PackedArrayRef<Vector2>::get_array(_data.packed_array).is_empty();
		case PACKED_VECTOR3_ARRAY:
			return PackedArrayRef<Vector3>::get_array(_data.packed_array).is_empty();
		case PACKED_COLOR_ARRAY:
			return PackedArrayRef<Color>::get_array(_data.packed_array).is_empty();
		case PACKED_VECTOR4_ARRAY:
			return PackedArrayRef<Vector4>::get_array(_data.packed_array).is_empty();
		case VARIANT_MAX:
			break;
	}
	return false;
}

bool Variant::is_one_value() const {
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return _data._bool;
		case INT:
			return _data._int == 1;
		case FLOAT:
			return _data._float == 1.0;
		case VECTOR2:
			return *_payload_as<Vector2>() == Vector2(1, 1);
		case VECTOR2I:
			return *_payload_as<Vector2i>() == Vector2i(1, 1);
		case RECT2:
			return *_payload_as<Rect2>() == Rect2(1, 1, 1, 1);
		case RECT2I:
			return *_payload_as<Rect2i>() == Rect2i(1, 1, 1, 1);
		case VECTOR3:
			return *_payload_as<Vector3>() == Vector3(1, 1, 1);
		case VECTOR3I:
			return *_payload_as<Vector3i>() == Vector3i(1, 1, 1);
		case VECTOR4:
			return *_payload_as<Vector4>() == Vector4(1, 1, 1, 1);
		case VECTOR4I:
			return *_payload_as<Vector4i>() == Vector4i(1, 1, 1, 1);
		case PLANE:
			return *_payload_as<Plane>() == Plane(Vector3(1, 1, 1), 1);
		case COLOR:
			return *_payload_as<Color>() == Color(1, 1, 1, 1);
		default:
			return !is_zero_value();
	}
}

bool Variant::has_no_object() const {
	return type != OBJECT || _payload_as<HeldObject>()->obj == nullptr;
}

bool Variant::holds_ref_counted_object() const {
	return type == OBJECT && _payload_as<HeldObject>()->id.is_ref_counted();
}

bool Variant::type_shares_on_copy(Type p_type) {
	switch (p_type) {
		case OBJECT:
		case DICTIONARY:
		case ARRAY:
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY:
			return true;
		default:
			return false;
	}
}

bool Variant::is_read_only() const {
	switch (type) {
		case ARRAY:
			return _payload_as<Array>()->is_read_only();
		case DICTIONARY:
			return _payload_as<Dictionary>()->is_read_only();
		default:
			return false;
	}
}

Object *Variant::get_live_object() const {
	if (type != OBJECT) {
		return nullptr;
	}
	const ObjectID id = _payload_as<HeldObject>()->id;
	// The null object is answered here: an empty database would report the slot out of range.
	if (id.is_null()) {
		return nullptr;
	}
	return ObjectDB::get_instance(id);
}

Object *Variant::get_live_object(bool &r_was_freed) const {
	Object *object = get_live_object();
	r_was_freed = object == nullptr && type == OBJECT && _payload_as<HeldObject>()->id.is_valid();
	return object;
}

Variant::operator Object *() const {
	return type == OBJECT ? _payload_as<HeldObject>()->obj : nullptr;
}

Variant::operator ObjectID() const {
	switch (type) {
		case INT:
			return ObjectID(uint64_t(_data._int));
		case OBJECT:
			return _payload_as<HeldObject>()->id;
		default:
			return ObjectID();
	}
}
