// The tagged encoding that carries every value type through JSON and back: numbers and texts as
// prefixed strings ("i:5", "f:5.0", "s:", "sn:", "np:"), every other type as a dictionary with its
// "type" and "args", typed containers with their element types, objects with their stored
// properties.

#include "core/io/json.h"

#include "core/io/resource_loader.h"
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
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/object/script.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char *JSON_TOO_DEEP = "Variant is too deep. Bailing.";

Dictionary json_typed(Variant::Type p_type) {
	Dictionary dict;
	dict["type"] = Variant::get_type_name(p_type);
	return dict;
}

Dictionary json_with_args(Variant::Type p_type, const Array &p_args) {
	Dictionary dict = json_typed(p_type);
	dict["args"] = p_args;
	return dict;
}

// Floats of the math types and colours; each becomes a float of the args.
Array json_float_args(std::initializer_list<double> p_values) {
	Array args;
	for (double value : p_values) {
		args.push_back(value);
	}
	return args;
}

Array json_int_args(std::initializer_list<int64_t> p_values) {
	Array args;
	for (int64_t value : p_values) {
		args.push_back(value);
	}
	return args;
}

bool json_script_exists(const String &p_path) {
	return ResourceLoader::exists(p_path, "Script");
}

Ref<Script> json_load_script(const String &p_path) {
	const Ref<Resource> resource = ResourceLoader::load(p_path, "Script", ResourceLoader::CACHE_MODE_REUSE);
	Ref<Script> script;
	if (resource.is_valid()) {
		script = Ref<Script>(Object::cast_to<Script>(resource.ptr()));
	}
	return script;
}

String json_script_path(const Variant &p_script) {
	const Script *script = Object::cast_to<Script>(p_script.get_live_object());
	return script != nullptr ? script->get_path() : String();
}

__attribute__((noinline)) Variant json_math_from_native(const Variant &p_variant) {
	const Variant::Type type = p_variant.get_type();
	switch (type) {
		case Variant::VECTOR2: {
			const Vector2 v = p_variant;
			return json_with_args(type, json_float_args({ v.x, v.y }));
		}
		case Variant::VECTOR2I: {
			const Vector2i v = p_variant;
			return json_with_args(type, json_int_args({ v.x, v.y }));
		}
		case Variant::RECT2: {
			const Rect2 r = p_variant;
			return json_with_args(type, json_float_args({ r.position.x, r.position.y, r.size.x, r.size.y }));
		}
		case Variant::RECT2I: {
			const Rect2i r = p_variant;
			return json_with_args(type, json_int_args({ r.position.x, r.position.y, r.size.x, r.size.y }));
		}
		case Variant::VECTOR3: {
			const Vector3 v = p_variant;
			return json_with_args(type, json_float_args({ v.x, v.y, v.z }));
		}
		case Variant::VECTOR3I: {
			const Vector3i v = p_variant;
			return json_with_args(type, json_int_args({ v.x, v.y, v.z }));
		}
		case Variant::TRANSFORM2D: {
			const Transform2D t = p_variant;
			return json_with_args(type, json_float_args({ t.columns[0].x, t.columns[0].y, t.columns[1].x,
												t.columns[1].y, t.columns[2].x, t.columns[2].y }));
		}
		case Variant::VECTOR4: {
			const Vector4 v = p_variant;
			return json_with_args(type, json_float_args({ v.x, v.y, v.z, v.w }));
		}
		case Variant::VECTOR4I: {
			const Vector4i v = p_variant;
			return json_with_args(type, json_int_args({ v.x, v.y, v.z, v.w }));
		}
		case Variant::PLANE: {
			const Plane p = p_variant;
			return json_with_args(type, json_float_args({ p.normal.x, p.normal.y, p.normal.z, p.d }));
		}
		case Variant::QUATERNION: {
			const Quaternion q = p_variant;
			return json_with_args(type, json_float_args({ q.x, q.y, q.z, q.w }));
		}
		case Variant::AABB: {
			const AABB b = p_variant;
			return json_with_args(type, json_float_args({ b.position.x, b.position.y, b.position.z, b.size.x,
												b.size.y, b.size.z }));
		}
		case Variant::BASIS:
		case Variant::TRANSFORM3D: {
			const Transform3D t = type == Variant::BASIS ? Transform3D(Basis(p_variant), Vector3())
														 : Transform3D(p_variant);
			Array args;
			for (int column = 0; column < 3; column++) {
				for (int row = 0; row < 3; row++) {
					args.push_back(double(t.basis.rows[row][column]));
				}
			}
			if (type == Variant::TRANSFORM3D) {
				args.push_back(double(t.origin.x));
				args.push_back(double(t.origin.y));
				args.push_back(double(t.origin.z));
			}
			return json_with_args(type, args);
		}
		case Variant::PROJECTION: {
			const Projection p = p_variant;
			Array args;
			for (int column = 0; column < 4; column++) {
				for (int component = 0; component < 4; component++) {
					args.push_back(double(p.columns[column][component]));
				}
			}
			return json_with_args(type, args);
		}
		case Variant::COLOR: {
			const Color c = p_variant;
			return json_with_args(type, json_float_args({ c.r, c.g, c.b, c.a }));
		}
		default:
			return Variant();
	}
}

__attribute__((noinline)) Variant json_packed_from_native(const Variant &p_variant) {
	const Variant::Type type = p_variant.get_type();
	Array args;
	switch (type) {
		case Variant::PACKED_VECTOR2_ARRAY: {
			const PackedVector2Array values = p_variant;
			for (int64_t i = 0; i < values.size(); i++) {
				args.push_back(double(values[i].x));
				args.push_back(double(values[i].y));
			}
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			const PackedVector3Array values = p_variant;
			for (int64_t i = 0; i < values.size(); i++) {
				args.push_back(double(values[i].x));
				args.push_back(double(values[i].y));
				args.push_back(double(values[i].z));
			}
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			const PackedColorArray values = p_variant;
			for (int64_t i = 0; i < values.size(); i++) {
				args.push_back(double(values[i].r));
				args.push_back(double(values[i].g));
				args.push_back(double(values[i].b));
				args.push_back(double(values[i].a));
			}
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			const PackedVector4Array values = p_variant;
			for (int64_t i = 0; i < values.size(); i++) {
				args.push_back(double(values[i].x));
				args.push_back(double(values[i].y));
				args.push_back(double(values[i].z));
				args.push_back(double(values[i].w));
			}
		} break;
		default:
			// Bytes, integers, floats and strings: the elements as they are (through a plain array).
			args = Array(p_variant);
			break;
	}
	return json_with_args(type, args);
}

// Components read straight from the args, in the encoding's order.
template <int N>
struct JsonComponents {
	double f[N];
	int32_t i[N];
	explicit JsonComponents(const Array &p_args) {
		for (int k = 0; k < N; k++) {
			f[k] = p_args[k];
			i[k] = int32_t(int64_t(p_args[k]));
		}
	}
};

#define JSON_ARGS_OF_SIZE(m_count)                                       \
	FAIL_COND_V(!dict.has("args"), Variant());                           \
	const Array args = dict["args"];                                     \
	FAIL_COND_V(args.size() != (m_count), Variant());                    \
	const JsonComponents<m_count> c(args)

__attribute__((noinline)) Variant json_math_to_native(const Dictionary &dict, Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2: {
			JSON_ARGS_OF_SIZE(2);
			return Vector2(c.f[0], c.f[1]);
		}
		case Variant::VECTOR2I: {
			JSON_ARGS_OF_SIZE(2);
			return Vector2i(c.i[0], c.i[1]);
		}
		case Variant::RECT2: {
			JSON_ARGS_OF_SIZE(4);
			return Rect2(c.f[0], c.f[1], c.f[2], c.f[3]);
		}
		case Variant::RECT2I: {
			JSON_ARGS_OF_SIZE(4);
			return Rect2i(c.i[0], c.i[1], c.i[2], c.i[3]);
		}
		case Variant::VECTOR3: {
			JSON_ARGS_OF_SIZE(3);
			return Vector3(c.f[0], c.f[1], c.f[2]);
		}
		case Variant::VECTOR3I: {
			JSON_ARGS_OF_SIZE(3);
			return Vector3i(c.i[0], c.i[1], c.i[2]);
		}
		case Variant::TRANSFORM2D: {
			JSON_ARGS_OF_SIZE(6);
			return Transform2D(Vector2(c.f[0], c.f[1]), Vector2(c.f[2], c.f[3]), Vector2(c.f[4], c.f[5]));
		}
		case Variant::VECTOR4: {
			JSON_ARGS_OF_SIZE(4);
			return Vector4(c.f[0], c.f[1], c.f[2], c.f[3]);
		}
		case Variant::VECTOR4I: {
			JSON_ARGS_OF_SIZE(4);
			return Vector4i(c.i[0], c.i[1], c.i[2], c.i[3]);
		}
		case Variant::PLANE: {
			JSON_ARGS_OF_SIZE(4);
			return Plane(Vector3(c.f[0], c.f[1], c.f[2]), c.f[3]);
		}
		case Variant::QUATERNION: {
			JSON_ARGS_OF_SIZE(4);
			return Quaternion(c.f[0], c.f[1], c.f[2], c.f[3]);
		}
		case Variant::AABB: {
			JSON_ARGS_OF_SIZE(6);
			return AABB(Vector3(c.f[0], c.f[1], c.f[2]), Vector3(c.f[3], c.f[4], c.f[5]));
		}
		case Variant::BASIS: {
			JSON_ARGS_OF_SIZE(9);
			Basis basis;
			for (int k = 0; k < 9; k++) {
				basis.rows[k % 3][k / 3] = real_t(c.f[k]);
			}
			return basis;
		}
		case Variant::TRANSFORM3D: {
			JSON_ARGS_OF_SIZE(12);
			Transform3D transform;
			for (int k = 0; k < 9; k++) {
				transform.basis.rows[k % 3][k / 3] = real_t(c.f[k]);
			}
			transform.origin = Vector3(c.f[9], c.f[10], c.f[11]);
			return transform;
		}
		case Variant::PROJECTION: {
			JSON_ARGS_OF_SIZE(16);
			Projection projection;
			for (int k = 0; k < 16; k++) {
				projection.columns[k / 4][k % 4] = real_t(c.f[k]);
			}
			return projection;
		}
		case Variant::COLOR: {
			JSON_ARGS_OF_SIZE(4);
			return Color(c.f[0], c.f[1], c.f[2], c.f[3]);
		}
		default:
			return Variant();
	}
}

#undef JSON_ARGS_OF_SIZE

template <class P, class Convert>
Variant json_packed_scalars(const Array &p_args, Convert p_convert) {
	P values;
	values.resize(p_args.size());
	for (int i = 0; i < p_args.size(); i++) {
		values.write[i] = p_convert(p_args[i]);
	}
	return values;
}

template <class V, int N>
Variant json_packed_vectors(const Array &p_args) {
	Vector<V> values;
	values.resize(p_args.size() / N);
	for (int64_t e = 0; e < values.size(); e++) {
		for (int k = 0; k < N; k++) {
			values.write[e][k] = real_t(double(p_args[int(e * N + k)]));
		}
	}
	return values;
}

__attribute__((noinline)) Variant json_packed_to_native(const Dictionary &dict, Variant::Type p_type) {
	FAIL_COND_V(!dict.has("args"), Variant());
	const Array args = dict["args"];
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
			return json_packed_scalars<PackedByteArray>(args, [](const Variant &p_value) { return uint8_t(int64_t(p_value)); });
		case Variant::PACKED_INT32_ARRAY:
			return json_packed_scalars<PackedInt32Array>(args, [](const Variant &p_value) { return int32_t(int64_t(p_value)); });
		case Variant::PACKED_INT64_ARRAY:
			return json_packed_scalars<PackedInt64Array>(args, [](const Variant &p_value) { return int64_t(p_value); });
		case Variant::PACKED_FLOAT32_ARRAY:
			return json_packed_scalars<PackedFloat32Array>(args, [](const Variant &p_value) { return float(double(p_value)); });
		case Variant::PACKED_FLOAT64_ARRAY:
			return json_packed_scalars<PackedFloat64Array>(args, [](const Variant &p_value) { return double(p_value); });
		case Variant::PACKED_STRING_ARRAY:
			return json_packed_scalars<PackedStringArray>(args, [](const Variant &p_value) { return String(p_value); });
		case Variant::PACKED_VECTOR2_ARRAY: {
			FAIL_COND_V(args.size() % (2) != 0, Variant());
			return json_packed_vectors<Vector2, 2>(args);
		}
		case Variant::PACKED_VECTOR3_ARRAY: {
			FAIL_COND_V(args.size() % (3) != 0, Variant());
			return json_packed_vectors<Vector3, 3>(args);
		}
		case Variant::PACKED_COLOR_ARRAY: {
			FAIL_COND_V(args.size() % (4) != 0, Variant());
			PackedColorArray values;
			values.resize(args.size() / 4);
			for (int64_t e = 0; e < values.size(); e++) {
				const int at = int(e * 4);
				values.write[e] = Color(float(double(args[at])), float(double(args[at + 1])),
						float(double(args[at + 2])), float(double(args[at + 3])));
			}
			return values;
		}
		case Variant::PACKED_VECTOR4_ARRAY: {
			FAIL_COND_V(args.size() % (4) != 0, Variant());
			return json_packed_vectors<Vector4, 4>(args);
		}
		default:
			return Variant();
	}
}

} // namespace

Variant JSON::from_native(const Variant &p_variant, bool p_full_objects) {
	return _from_native(p_variant, p_full_objects, 0);
}

Variant JSON::to_native(const Variant &p_json, bool p_allow_objects) {
	return _to_native(p_json, p_allow_objects, 0);
}

bool JSON::_encode_container_type(Dictionary &r_dict, const String &p_key, const ElementType &p_type,
		bool p_full_objects) {
	if (p_type.builtin_type == Variant::NIL) {
		return true;
	}
	if (p_type.script.get_live_object() != nullptr) {
		FAIL_COND_V(!p_full_objects, false);
		const String path = json_script_path(p_type.script);
		FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), false,
				"Failed to encode a path to a custom script for a container type.");
		r_dict[p_key] = path;
	} else if (p_type.class_name != StringName()) {
		FAIL_COND_V(!p_full_objects, false);
		r_dict[p_key] = String(p_type.class_name);
	} else {
		r_dict[p_key] = Variant::get_type_name(Variant::Type(p_type.builtin_type));
	}
	return true;
}

bool JSON::_decode_container_type(const Dictionary &p_dict, const String &p_key, ElementType &r_type,
		bool p_allow_objects) {
	if (!p_dict.has(p_key)) {
		return true;
	}
	const String type_name = p_dict[p_key];
	const Variant::Type builtin = Variant::get_type_by_name(type_name);
	if (builtin < Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		r_type.builtin_type = builtin;
		return true;
	}
	if (ClassDB::class_exists(type_name)) {
		FAIL_COND_V(!p_allow_objects, false);
		r_type.builtin_type = Variant::OBJECT;
		r_type.class_name = type_name;
		return true;
	}
	if (type_name.begins_with("res://")) {
		FAIL_COND_V(!p_allow_objects, false);
		if (!json_script_exists(type_name)) {
			report_error(__FUNCTION__, __FILE__, __LINE__,
					"Condition \"!ResourceLoader::exists(type_name, \"Script\")\" is true. Returning: false",
					vformat("Invalid script path \"%s\".", type_name));
			return false;
		}
		const Ref<Script> script = json_load_script(type_name);
		FAIL_COND_V_MSG(script.is_null(), false, vformat("Can't load script at path \"%s\".", type_name));
		r_type.builtin_type = Variant::OBJECT;
		r_type.class_name = script->get_instance_base_type();
		r_type.script = script;
		return true;
	}
	FAIL_FUNC_V_MSG(false, vformat("Invalid type \"%s\".", type_name));
}

namespace {

// The dictionary form of a typed array, with "args" sharing p_args; nil when the element type cannot
// be written.
__attribute__((noinline)) Variant json_typed_array_header(const Array &p_array, const Array &p_args,
		bool p_full_objects) {
	Dictionary typed = json_typed(Variant::ARRAY);
	JSON::ElementType type;
	type.builtin_type = p_array.get_typed_builtin();
	type.class_name = p_array.get_typed_class_name();
	type.script = p_array.get_typed_script();
	if (!JSON::_encode_container_type(typed, "elem_type", type, p_full_objects)) {
		return Variant();
	}
	typed["args"] = p_args;
	return typed;
}

__attribute__((noinline)) Variant json_array_from_native(const Variant &p_variant, bool p_full_objects,
		int p_depth) {
	const Array p_array = p_variant;
	Array args;
	const Variant result = p_array.is_typed() ? json_typed_array_header(p_array, args, p_full_objects) : Variant(args);
	if (result.get_type() == Variant::NIL) {
		return result;
	}
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_from_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return result;
	}
	for (int i = 0; i < p_array.size(); i++) {
		args.push_back(JSON::_from_native(p_array[i], p_full_objects, p_depth + 1));
	}
	return result;
}

__attribute__((noinline)) Variant json_dictionary_from_native(const Variant &p_variant, bool p_full_objects,
		int p_depth) {
	const Dictionary p_dict = p_variant;
	Dictionary result = json_typed(Variant::DICTIONARY);
	JSON::ElementType key_type;
	key_type.builtin_type = p_dict.get_typed_key_builtin();
	key_type.class_name = p_dict.get_typed_key_class_name();
	key_type.script = p_dict.get_typed_key_script();
	JSON::ElementType value_type;
	value_type.builtin_type = p_dict.get_typed_value_builtin();
	value_type.class_name = p_dict.get_typed_value_class_name();
	value_type.script = p_dict.get_typed_value_script();
	if (!JSON::_encode_container_type(result, "key_type", key_type, p_full_objects) ||
			!JSON::_encode_container_type(result, "value_type", value_type, p_full_objects)) {
		return Variant();
	}
	Array args;
	result["args"] = args;
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_from_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return result;
	}
	for (Dictionary::ConstIterator it = p_dict.begin(); it != p_dict.end(); ++it) {
		args.push_back(JSON::_from_native(it.key(), p_full_objects, p_depth + 1));
		args.push_back(JSON::_from_native(it.value(), p_full_objects, p_depth + 1));
	}
	return result;
}

__attribute__((noinline)) Variant json_simple_from_native(const Variant &p_variant) {
	switch (p_variant.get_type()) {
		case Variant::INT:
			return "i:" + String(p_variant);
		case Variant::FLOAT:
			return "f:" + String(p_variant);
		case Variant::STRING:
			return "s:" + String(p_variant);
		case Variant::STRING_NAME:
			return "sn:" + String(p_variant);
		case Variant::NODE_PATH:
			return "np:" + String(p_variant);
		default:
			// RID, Callable and Signal: only their type.
			return json_typed(p_variant.get_type());
	}
}

__attribute__((noinline)) Variant json_unhandled_type(Variant::Type p_type) {
	report_error("_from_native", __FILE__, __LINE__, "Method/function failed. Returning: Variant()",
			vformat("Unhandled Variant type \"%s\".", Variant::get_type_name(p_type)));
	return Variant();
}

__attribute__((noinline)) Variant json_object_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	FAIL_COND_V(!p_full_objects, Variant());
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_from_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return Variant();
	}
	const Object *obj = p_variant.get_live_object();
	if (obj == nullptr) {
		return Variant();
	}
	FAIL_COND_V(!ClassDB::can_instantiate(obj->get_class()), Variant());

	List<PropertyInfo> properties;
	obj->get_property_list(&properties);
	Array props;
	for (const List<PropertyInfo>::Element *e = properties.front(); e != nullptr; e = e->next()) {
		const PropertyInfo &info = e->get();
		if (!(info.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		Variant value;
		if (info.name == "script") {
			const Variant script = obj->get_script();
			if (script.get_live_object() != nullptr) {
				const String path = json_script_path(script);
				FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), Variant(),
						"Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(info.name);
		}
		props.push_back(String(info.name));
		props.push_back(JSON::_from_native(value, true, p_depth + 1));
	}
	Dictionary result;
	result["type"] = String(obj->get_class_name());
	result["props"] = props;
	return result;
}

} // namespace

Variant JSON::_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	switch (p_variant.get_type()) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_variant;
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
		case Variant::RID:
		case Variant::CALLABLE:
		case Variant::SIGNAL:
			return json_simple_from_native(p_variant);
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::RECT2:
		case Variant::RECT2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::TRANSFORM2D:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
		case Variant::PLANE:
		case Variant::QUATERNION:
		case Variant::AABB:
		case Variant::BASIS:
		case Variant::TRANSFORM3D:
		case Variant::PROJECTION:
		case Variant::COLOR:
			return json_math_from_native(p_variant);
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::PACKED_VECTOR2_ARRAY:
		case Variant::PACKED_VECTOR3_ARRAY:
		case Variant::PACKED_COLOR_ARRAY:
		case Variant::PACKED_VECTOR4_ARRAY:
			return json_packed_from_native(p_variant);
		case Variant::ARRAY:
			return json_array_from_native(p_variant, p_full_objects, p_depth);
		case Variant::DICTIONARY:
			return json_dictionary_from_native(p_variant, p_full_objects, p_depth);
		case Variant::OBJECT:
			return json_object_from_native(p_variant, p_full_objects, p_depth);
		default:
			return json_unhandled_type(p_variant.get_type());
	}
}

namespace {

__attribute__((noinline)) Variant json_string_to_native(const String &p_text) {
	if (p_text.begins_with("i:")) {
		return p_text.substr(2).to_int();
	}
	if (p_text.begins_with("f:")) {
		const String number = p_text.substr(2);
		if (number == "inf") {
			return std::numeric_limits<double>::infinity();
		}
		if (number == "-inf") {
			return -std::numeric_limits<double>::infinity();
		}
		if (number == "nan") {
			return std::numeric_limits<double>::quiet_NaN();
		}
		return number.to_float();
	}
	if (p_text.begins_with("s:")) {
		return p_text.substr(2);
	}
	if (p_text.begins_with("sn:")) {
		return StringName(p_text.substr(3));
	}
	if (p_text.begins_with("np:")) {
		return NodePath(p_text.substr(3));
	}
	FAIL_FUNC_V_MSG(Variant(), "Invalid string, the type prefix is not recognized.");
}

__attribute__((noinline)) Variant json_plain_array_to_native(const Variant &p_json, bool p_allow_objects,
		int p_depth) {
	const Array p_array = p_json;
	Array result;
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_to_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return result;
	}
	result.resize(p_array.size());
	for (int i = 0; i < p_array.size(); i++) {
		result[i] = JSON::_to_native(p_array[i], p_allow_objects, p_depth + 1);
	}
	return result;
}

__attribute__((noinline)) Variant json_typed_array_to_native(const Dictionary &dict, bool p_allow_objects,
		int p_depth) {
	FAIL_COND_V(!dict.has("args"), Variant());
	const Array args = dict["args"];
	JSON::ElementType type;
	if (!JSON::_decode_container_type(dict, "elem_type", type, p_allow_objects)) {
		return Variant();
	}
	Array result;
	if (type.builtin_type != Variant::NIL) {
		result.set_typed(type.builtin_type, type.class_name, type.script);
	}
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_to_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return result;
	}
	result.resize(args.size());
	for (int i = 0; i < args.size(); i++) {
		result[i] = JSON::_to_native(args[i], p_allow_objects, p_depth + 1);
	}
	return result;
}

__attribute__((noinline)) Variant json_dictionary_to_native(const Dictionary &dict, bool p_allow_objects,
		int p_depth) {
	FAIL_COND_V(!dict.has("args"), Variant());
	const Array args = dict["args"];
	FAIL_COND_V(args.size() % (2) != 0, Variant());
	JSON::ElementType key_type;
	JSON::ElementType value_type;
	if (!JSON::_decode_container_type(dict, "key_type", key_type, p_allow_objects) ||
			!JSON::_decode_container_type(dict, "value_type", value_type, p_allow_objects)) {
		return Variant();
	}
	Dictionary result;
	if (key_type.builtin_type != Variant::NIL || value_type.builtin_type != Variant::NIL) {
		result.set_typed(key_type.builtin_type, key_type.class_name, key_type.script, value_type.builtin_type,
				value_type.class_name, value_type.script);
	}
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_to_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return result;
	}
	for (int i = 0; i < args.size(); i += 2) {
		const Variant value = JSON::_to_native(args[i + 1], p_allow_objects, p_depth + 1);
		const Variant key = JSON::_to_native(args[i], p_allow_objects, p_depth + 1);
		result[key] = value;
	}
	return result;
}

// Frees a plain object abandoned half-built; counted ones go with their last reference.
struct JsonObjectHolder {
	Object *object = nullptr;
	Ref<RefCounted> counted;

	~JsonObjectHolder() {
		if (object != nullptr && counted.is_null()) {
			memdelete(object);
		}
	}
	Variant release() {
		Object *kept = object;
		object = nullptr;
		return counted.is_valid() ? Variant(counted) : Variant(kept);
	}
};

__attribute__((noinline)) Variant json_object_to_native(const Dictionary &dict, const String &p_type,
		bool p_allow_objects, int p_depth) {
	FAIL_COND_V_MSG(!ClassDB::class_exists(p_type), Variant(), vformat("Invalid type \"%s\".", p_type));
	FAIL_COND_V(!p_allow_objects, Variant());
	if (p_depth > JSON::MAX_DEPTH) {
		report_error("_to_native", __FILE__, __LINE__, JSON_TOO_DEEP);
		return Variant();
	}
	FAIL_COND_V(!dict.has("props"), Variant());
	const Array props = dict["props"];
	FAIL_COND_V(props.size() % 2 != 0, Variant());
	FAIL_COND_V(!ClassDB::can_instantiate(dict["type"]), Variant());

	Object *obj = ClassDB::instantiate(p_type);
	FAIL_NULL_V(obj, Variant());
	JsonObjectHolder holder;
	holder.object = obj;
	if (obj->is_ref_counted()) {
		holder.counted = Ref<RefCounted>(static_cast<RefCounted *>(obj));
	}

	for (int i = 0; i < props.size(); i += 2) {
		const StringName name = props[i];
		const Variant value = JSON::_to_native(props[i + 1], true, p_depth + 1);
		if (name == StringName("script") && value.get_type() != Variant::NIL) {
			const String path = value;
			if (path.is_empty() || !path.begins_with("res://") || !json_script_exists(path)) {
				report_error("_to_native", __FILE__, __LINE__,
						"Condition \"path.is_empty() || !path.begins_with(\"res://\") || "
						"!ResourceLoader::exists(path, \"Script\")\" is true. Returning: Variant()",
						vformat("Invalid script path \"%s\".", path));
				return Variant();
			}
			const Ref<Script> script = json_load_script(path);
			FAIL_COND_V_MSG(script.is_null(), Variant(), vformat("Can't load script at path \"%s\".", path));
			obj->set_script(script);
		} else {
			obj->set(name, value);
		}
	}
	return holder.release();
}

} // namespace

namespace {

__attribute__((noinline)) Variant json_not_compliant(Variant::Type p_type) {
	report_error("_to_native", __FILE__, __LINE__, "Method/function failed. Returning: Variant()",
			vformat("Variant type \"%s\" is not JSON-compliant.", Variant::get_type_name(p_type)));
	return Variant();
}

__attribute__((noinline)) Variant json_tagged_dictionary_to_native(const Variant &p_json, bool p_allow_objects,
		int p_depth) {
	const Dictionary dict = p_json;
	FAIL_COND_V(!dict.has("type"), Variant());
	const String type_name = dict["type"];
	const Variant::Type type = Variant::get_type_by_name(type_name);
	switch (type) {
		case Variant::NIL:
		case Variant::BOOL:
			FAIL_FUNC_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" is JSON-compliant.", "type",
											   type_name));
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
			FAIL_FUNC_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" must be represented as a string.",
											   "type", type_name));
		case Variant::RID:
			return RID();
		case Variant::CALLABLE:
			return Callable();
		case Variant::SIGNAL:
			return Signal();
		case Variant::DICTIONARY:
			return json_dictionary_to_native(dict, p_allow_objects, p_depth);
		case Variant::ARRAY:
			return json_typed_array_to_native(dict, p_allow_objects, p_depth);
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::PACKED_VECTOR2_ARRAY:
		case Variant::PACKED_VECTOR3_ARRAY:
		case Variant::PACKED_COLOR_ARRAY:
		case Variant::PACKED_VECTOR4_ARRAY:
			return json_packed_to_native(dict, type);
		case Variant::OBJECT:
		case Variant::VARIANT_MAX:
			return json_object_to_native(dict, type_name, p_allow_objects, p_depth);
		default:
			return json_math_to_native(dict, type);
	}
}

} // namespace

Variant JSON::_to_native(const Variant &p_json, bool p_allow_objects, int p_depth) {
	switch (p_json.get_type()) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_json;
		case Variant::STRING:
			return json_string_to_native(p_json);
		case Variant::ARRAY:
			return json_plain_array_to_native(p_json, p_allow_objects, p_depth);
		case Variant::DICTIONARY:
			return json_tagged_dictionary_to_native(p_json, p_allow_objects, p_depth);
		default:
			return json_not_compliant(p_json.get_type());
	}
}
