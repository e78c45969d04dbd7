#pragma once

// Values that hold no other value (numbers, text, names and the math types), read from fuzz input.
// Targets that build containers handle those themselves and fall back here for the rest.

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
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <cstdint>

// Reads a value of p_type into r_value; false, reading nothing, for a type that holds other values
// or an object. The reader needs take<T>() and take_text().
template <class Reader>
bool fuzz_take_flat_value(Variant::Type p_type, Reader &r_reader, Variant &r_value) {
	switch (p_type) {
		case Variant::NIL:
			r_value = Variant();
			return true;
		case Variant::BOOL:
			r_value = Variant((r_reader.template take<uint8_t>() & 1) != 0);
			return true;
		case Variant::INT:
			r_value = Variant(r_reader.template take<int64_t>());
			return true;
		case Variant::FLOAT:
			r_value = Variant(r_reader.template take<double>());
			return true;
		case Variant::STRING:
			r_value = Variant(r_reader.take_text());
			return true;
		case Variant::VECTOR2:
			r_value = Variant(r_reader.template take<Vector2>());
			return true;
		case Variant::VECTOR2I:
			r_value = Variant(r_reader.template take<Vector2i>());
			return true;
		case Variant::RECT2:
			r_value = Variant(r_reader.template take<Rect2>());
			return true;
		case Variant::RECT2I:
			r_value = Variant(r_reader.template take<Rect2i>());
			return true;
		case Variant::VECTOR3:
			r_value = Variant(r_reader.template take<Vector3>());
			return true;
		case Variant::VECTOR3I:
			r_value = Variant(r_reader.template take<Vector3i>());
			return true;
		case Variant::TRANSFORM2D:
			r_value = Variant(r_reader.template take<Transform2D>());
			return true;
		case Variant::VECTOR4:
			r_value = Variant(r_reader.template take<Vector4>());
			return true;
		case Variant::VECTOR4I:
			r_value = Variant(r_reader.template take<Vector4i>());
			return true;
		case Variant::PLANE:
			r_value = Variant(r_reader.template take<Plane>());
			return true;
		case Variant::QUATERNION:
			r_value = Variant(r_reader.template take<Quaternion>());
			return true;
		case Variant::AABB:
			r_value = Variant(r_reader.template take<::AABB>());
			return true;
		case Variant::BASIS:
			r_value = Variant(r_reader.template take<Basis>());
			return true;
		case Variant::TRANSFORM3D:
			r_value = Variant(r_reader.template take<Transform3D>());
			return true;
		case Variant::PROJECTION:
			r_value = Variant(r_reader.template take<Projection>());
			return true;
		case Variant::COLOR:
			r_value = Variant(r_reader.template take<Color>());
			return true;
		case Variant::STRING_NAME:
			r_value = Variant(StringName(r_reader.take_text()));
			return true;
		default:
			return false;
	}
}
