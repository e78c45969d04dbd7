#include "core/variant/variant_text_writer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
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
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/templates/sort_array.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cfloat>
#include <cmath>

namespace {

// Everything one write passes down unchanged.
struct WriteTarget {
	VariantTextWriter::StoreTextFunc store;
	void *store_data;
	VariantTextWriter::ResourceToTextFunc resource_to_text;
	void *resource_data;
	bool compatible;

	void put(const String &p_piece) const { store(store_data, p_piece); }
	void put(const char *p_piece) const { store(store_data, String(p_piece)); }
	void write(const Variant &p_value, int p_depth) const {
		VariantTextWriter::write(p_value, store, store_data, resource_to_text, resource_data, p_depth, compatible);
	}
};

String real_text(float p_value, bool p_compatible) {
	if (p_value == 0.0f) {
		return "0";
	}
	if (p_compatible && std::isinf(p_value) && p_value < 0.0f) {
		return "inf_neg";
	}
	return String::num_scientific(p_value);
}

// A double that a float holds exactly is written with the float's (shorter) digits.
String real_text(double p_value, bool p_compatible) {
	if (p_value == 0.0) {
		return "0";
	}
	if (p_compatible && std::isinf(p_value) && p_value < 0.0) {
		return "inf_neg";
	}
	if (std::fabs(p_value) <= double(FLT_MAX) && double(float(p_value)) == p_value) {
		return String::num_scientific(float(p_value));
	}
	return String::num_scientific(p_value);
}

String float_value_text(double p_value, bool p_compatible) {
	String text = real_text(p_value, p_compatible);
	if (text == "inf" || text == "-inf" || text == "nan") {
		return text;
	}
	for (int64_t i = 0; i < text.length(); i++) {
		const char32_t c = text[i];
		if (c == '.' || c == 'e' || c == 'E') {
			return text;
		}
	}
	return text + ".0";
}

// "Name(" the reals joined by ", " ")".
String real_form(const char *p_name, const float *p_values, int p_count, bool p_compatible) {
	String text = String(p_name) + "(";
	for (int i = 0; i < p_count; i++) {
		if (i > 0) {
			text += ", ";
		}
		text += real_text(p_values[i], p_compatible);
	}
	return text + ")";
}

String int_form(const char *p_name, const int32_t *p_values, int p_count) {
	String text = String(p_name) + "(";
	for (int i = 0; i < p_count; i++) {
		if (i > 0) {
			text += ", ";
		}
		text += String::num_int64(p_values[i]);
	}
	return text + ")";
}

String quoted(const String &p_text) {
	return "\"" + p_text + "\"";
}


// The text a resource stands for: the caller's, else its reference when it lives in its own file.
String resource_text(const WriteTarget &p_target, const Ref<Resource> &p_resource) {
	String text;
	if (p_target.resource_to_text != nullptr) {
		text = p_target.resource_to_text(p_target.resource_data, p_resource);
	}
	if (text.is_empty() && p_resource->get_path().is_resource_file()) {
		text = VariantTextWriter::resource_reference_text(p_resource->get_path());
	}
	return text;
}

void write_object(const WriteTarget &p_target, const Variant &p_value, int p_depth) {
	if (p_depth > VariantTextWriter::MAX_RECURSION_DEPTH) {
		REPORT_ERROR("Max recursion reached");
		p_target.put("null");
		return;
	}
	Object *object = p_value.get_live_object();
	if (object == nullptr) {
		p_target.put("null");
		return;
	}
	const Ref<Resource> resource = Ref<Resource>(p_value);
	if (resource.is_valid()) {
		const String text = resource_text(p_target, resource);
		if (!text.is_empty()) {
			p_target.put(text);
			return;
		}
	}
	p_target.put("Object(" + String(object->get_class_name()) + ",");
	List<PropertyInfo> properties;
	object->get_property_list(&properties);
	bool first = true;
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &property = E->get();
		if (!(property.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_SCRIPT_VARIABLE))) {
			continue;
		}
		if (!first) {
			p_target.put(",");
		}
		first = false;
		// Escaped so that a quote in a name cannot end the string early; the reader unescapes.
		p_target.put(quoted(property.name.c_escape_multiline()) + ":");
		p_target.write(object->get(StringName(property.name)), p_depth + 1);
	}
	p_target.put(")\n");
}

// The name of a typed container's element type, as its header shows it.
String element_type_text(const WriteTarget &p_target, uint32_t p_builtin, const StringName &p_class_name,
		const Variant &p_script, bool p_nil_is_variant, const char *p_script_failure) {
	const Ref<Script> script = Ref<Script>(p_script);
	if (script.is_valid()) {
		const String text = resource_text(p_target, script);
		if (!text.is_empty()) {
			return text;
		}
		REPORT_ERROR(p_script_failure);
		return String(p_class_name);
	}
	if (!String(p_class_name).is_empty()) {
		return String(p_class_name);
	}
	if (p_nil_is_variant && p_builtin == Variant::NIL) {
		return "Variant";
	}
	return Variant::get_type_name(Variant::Type(p_builtin));
}

void write_array(const WriteTarget &p_target, const Array &p_array, int p_depth) {
	const bool typed = p_array.is_typed();
	if (typed) {
		p_target.put("Array[" +
				element_type_text(p_target, p_array.get_typed_builtin(), p_array.get_typed_class_name(),
						p_array.get_typed_script(), false,
						"Failed to encode a path to a custom script for an array type.") +
				"](");
	}
	if (p_depth > VariantTextWriter::MAX_RECURSION_DEPTH) {
		REPORT_ERROR("Max recursion reached");
		p_target.put("[]");
	} else {
		p_target.put("[");
		for (int i = 0; i < p_array.size(); i++) {
			if (i > 0) {
				p_target.put(", ");
			}
			p_target.write(p_array[i], p_depth + 1);
		}
		p_target.put("]");
	}
	if (typed) {
		p_target.put(")");
	}
}

struct KeyOrder {
	bool operator()(const Variant &p_a, const Variant &p_b) const { return TextKeyOrder::compare(p_a, p_b); }
};

void write_dictionary_body(const WriteTarget &p_target, const Dictionary &p_dict, int p_depth) {
	if (p_depth > VariantTextWriter::MAX_RECURSION_DEPTH) {
		REPORT_ERROR("Max recursion reached");
		p_target.put("{}");
		return;
	}
	if (p_dict.is_empty()) {
		p_target.put("{}");
		return;
	}
	LocalVector<Variant> keys = p_dict.keys_in_order();
	SortArray<Variant, KeyOrder> sorter;
	sorter.sort(keys.ptr(), keys.size());
	p_target.put("{\n");
	for (uint32_t i = 0; i < keys.size(); i++) {
		p_target.write(keys[i], p_depth + 1);
		p_target.put(": ");
		p_target.write(p_dict[keys[i]], p_depth + 1);
		p_target.put(i + 1 < keys.size() ? ",\n" : "\n");
	}
	p_target.put("}");
}

void write_dictionary(const WriteTarget &p_target, const Dictionary &p_dict, int p_depth) {
	const bool typed = p_dict.is_typed();
	if (typed) {
		const String key_type = element_type_text(p_target, p_dict.get_typed_key_builtin(),
				p_dict.get_typed_key_class_name(), p_dict.get_typed_key_script(), true,
				"Failed to encode a path to a custom script for a dictionary key type.");
		const String value_type = element_type_text(p_target, p_dict.get_typed_value_builtin(),
				p_dict.get_typed_value_class_name(), p_dict.get_typed_value_script(), true,
				"Failed to encode a path to a custom script for a dictionary value type.");
		p_target.put("Dictionary[" + key_type + ", " + value_type + "](");
	}
	write_dictionary_body(p_target, p_dict, p_depth);
	if (typed) {
		p_target.put(")");
	}
}

template <class T>
void write_int_list(const WriteTarget &p_target, const char *p_name, const Vector<T> &p_values) {
	p_target.put(String(p_name) + "(");
	for (int64_t i = 0; i < p_values.size(); i++) {
		p_target.put(i > 0 ? ", " + String::num_int64(p_values[i]) : String::num_int64(p_values[i]));
	}
	p_target.put(")");
}

template <class T>
void write_real_list(const WriteTarget &p_target, const char *p_name, const Vector<T> &p_values) {
	p_target.put(String(p_name) + "(");
	for (int64_t i = 0; i < p_values.size(); i++) {
		const String text = real_text(p_values[i], p_target.compatible);
		p_target.put(i > 0 ? ", " + text : text);
	}
	p_target.put(")");
}

// The components of each element in one flat list.
template <class T, int N>
void write_component_list(const WriteTarget &p_target, const char *p_name, const Vector<T> &p_values) {
	p_target.put(String(p_name) + "(");
	for (int64_t i = 0; i < p_values.size(); i++) {
		const float *components = reinterpret_cast<const float *>(&p_values[i]);
		String text;
		for (int c = 0; c < N; c++) {
			if (i > 0 || c > 0) {
				text += ", ";
			}
			text += real_text(components[c], p_target.compatible);
		}
		p_target.put(text);
	}
	p_target.put(")");
}

void write_bytes(const WriteTarget &p_target, const PackedByteArray &p_bytes) {
	if (p_target.compatible) {
		write_int_list(p_target, "PackedByteArray", p_bytes);
		return;
	}
	p_target.put("PackedByteArray(");
	if (!p_bytes.is_empty()) {
		p_target.put(quoted(CryptoCore::b64_encode_to_string(p_bytes.ptr(), size_t(p_bytes.size()))));
	}
	p_target.put(")");
}

void write_strings(const WriteTarget &p_target, const PackedStringArray &p_strings) {
	p_target.put("PackedStringArray(");
	for (int64_t i = 0; i < p_strings.size(); i++) {
		const String text = quoted(p_strings[i].c_escape());
		p_target.put(i > 0 ? ", " + text : text);
	}
	p_target.put(")");
}

// The single-piece forms of the scalar and math types.
String math_text(const Variant &p_value, bool p_compatible) {
	switch (p_value.get_type()) {
		case Variant::VECTOR2: {
			const Vector2 v = p_value;
			const float c[] = { v.x, v.y };
			return real_form("Vector2", c, 2, p_compatible);
		}
		case Variant::VECTOR2I: {
			const Vector2i v = p_value;
			const int32_t c[] = { v.x, v.y };
			return int_form("Vector2i", c, 2);
		}
		case Variant::RECT2: {
			const Rect2 r = p_value;
			const float c[] = { r.position.x, r.position.y, r.size.x, r.size.y };
			return real_form("Rect2", c, 4, p_compatible);
		}
		case Variant::RECT2I: {
			const Rect2i r = p_value;
			const int32_t c[] = { r.position.x, r.position.y, r.size.x, r.size.y };
			return int_form("Rect2i", c, 4);
		}
		case Variant::VECTOR3: {
			const Vector3 v = p_value;
			const float c[] = { v.x, v.y, v.z };
			return real_form("Vector3", c, 3, p_compatible);
		}
		case Variant::VECTOR3I: {
			const Vector3i v = p_value;
			const int32_t c[] = { v.x, v.y, v.z };
			return int_form("Vector3i", c, 3);
		}
		case Variant::TRANSFORM2D: {
			const Transform2D t = p_value;
			const float c[] = { t.columns[0].x, t.columns[0].y, t.columns[1].x, t.columns[1].y, t.columns[2].x,
				t.columns[2].y };
			return real_form("Transform2D", c, 6, p_compatible);
		}
		case Variant::VECTOR4: {
			const Vector4 v = p_value;
			const float c[] = { v.x, v.y, v.z, v.w };
			return real_form("Vector4", c, 4, p_compatible);
		}
		case Variant::VECTOR4I: {
			const Vector4i v = p_value;
			const int32_t c[] = { v.x, v.y, v.z, v.w };
			return int_form("Vector4i", c, 4);
		}
		case Variant::PLANE: {
			const Plane p = p_value;
			const float c[] = { p.normal.x, p.normal.y, p.normal.z, p.d };
			return real_form("Plane", c, 4, p_compatible);
		}
		case Variant::QUATERNION: {
			const Quaternion q = p_value;
			const float c[] = { q.x, q.y, q.z, q.w };
			return real_form("Quaternion", c, 4, p_compatible);
		}
		case Variant::AABB: {
			const ::AABB b = p_value;
			const float c[] = { b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z };
			return real_form("AABB", c, 6, p_compatible);
		}
		case Variant::BASIS: {
			const Basis b = p_value;
			float c[9];
			for (int row = 0; row < 3; row++) {
				c[row * 3] = b.rows[row].x;
				c[row * 3 + 1] = b.rows[row].y;
				c[row * 3 + 2] = b.rows[row].z;
			}
			return real_form("Basis", c, 9, p_compatible);
		}
		case Variant::TRANSFORM3D: {
			const Transform3D t = p_value;
			float c[12];
			for (int row = 0; row < 3; row++) {
				c[row * 3] = t.basis.rows[row].x;
				c[row * 3 + 1] = t.basis.rows[row].y;
				c[row * 3 + 2] = t.basis.rows[row].z;
			}
			c[9] = t.origin.x;
			c[10] = t.origin.y;
			c[11] = t.origin.z;
			return real_form("Transform3D", c, 12, p_compatible);
		}
		case Variant::PROJECTION: {
			const Projection p = p_value;
			float c[16];
			for (int column = 0; column < 4; column++) {
				c[column * 4] = p.columns[column].x;
				c[column * 4 + 1] = p.columns[column].y;
				c[column * 4 + 2] = p.columns[column].z;
				c[column * 4 + 3] = p.columns[column].w;
			}
			return real_form("Projection", c, 16, p_compatible);
		}
		default: {
			const Color color = p_value;
			const float c[] = { color.r, color.g, color.b, color.a };
			return real_form("Color", c, 4, p_compatible);
		}
	}
}

} // namespace

Error VariantTextWriter::write(const Variant &p_value, StoreTextFunc p_store, void *p_store_data,
		ResourceToTextFunc p_resource_to_text, void *p_resource_data, int p_depth, bool p_compatible) {
	const WriteTarget target{ p_store, p_store_data, p_resource_to_text, p_resource_data, p_compatible };
	switch (p_value.get_type()) {
		case Variant::NIL:
			target.put("null");
			break;
		case Variant::BOOL:
			target.put(bool(p_value) ? "true" : "false");
			break;
		case Variant::INT:
			target.put(String::num_int64(int64_t(p_value)));
			break;
		case Variant::FLOAT:
			target.put(float_value_text(double(p_value), p_compatible));
			break;
		case Variant::STRING:
			target.put(quoted(String(p_value).c_escape_multiline()));
			break;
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
			target.put(math_text(p_value, p_compatible));
			break;
		case Variant::STRING_NAME:
			target.put("&" + quoted(String(StringName(p_value)).c_escape()));
			break;
		case Variant::NODE_PATH:
			target.put("NodePath(" + quoted(String(NodePath(p_value)).c_escape()) + ")");
			break;
		case Variant::RID: {
			const uint64_t id = ::RID(p_value).get_id();
			target.put(id == 0 ? String("RID()") : "RID(" + String::num_int64(int64_t(id)) + ")");
		} break;
		case Variant::OBJECT:
			write_object(target, p_value, p_depth);
			break;
		case Variant::CALLABLE:
			target.put("Callable()");
			break;
		case Variant::SIGNAL:
			target.put("Signal()");
			break;
		case Variant::DICTIONARY:
			write_dictionary(target, p_value, p_depth);
			break;
		case Variant::ARRAY:
			write_array(target, p_value, p_depth);
			break;
		case Variant::PACKED_BYTE_ARRAY:
			write_bytes(target, p_value);
			break;
		case Variant::PACKED_INT32_ARRAY:
			write_int_list(target, "PackedInt32Array", PackedInt32Array(p_value));
			break;
		case Variant::PACKED_INT64_ARRAY:
			write_int_list(target, "PackedInt64Array", PackedInt64Array(p_value));
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			write_real_list(target, "PackedFloat32Array", PackedFloat32Array(p_value));
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			write_real_list(target, "PackedFloat64Array", PackedFloat64Array(p_value));
			break;
		case Variant::PACKED_STRING_ARRAY:
			write_strings(target, p_value);
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			write_component_list<Vector2, 2>(target, "PackedVector2Array", p_value);
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			write_component_list<Vector3, 3>(target, "PackedVector3Array", p_value);
			break;
		case Variant::PACKED_COLOR_ARRAY:
			write_component_list<Color, 4>(target, "PackedColorArray", p_value);
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			write_component_list<Vector4, 4>(target, "PackedVector4Array", p_value);
			break;
		default:
			REPORT_ERROR("Unknown variant type");
			return ERR_BUG;
	}
	return OK;
}

Error VariantTextWriter::append_to_text(void *p_user_data, const String &p_piece) {
	*static_cast<String *>(p_user_data) += p_piece;
	return OK;
}

Error VariantTextWriter::write_to_text(const Variant &p_value, String &r_text, ResourceToTextFunc p_resource_to_text,
		void *p_resource_data, bool p_compatible) {
	r_text = String();
	return write(p_value, &append_to_text, &r_text, p_resource_to_text, p_resource_data, 0, p_compatible);
}

String VariantTextWriter::resource_reference_text(const String &p_path) {
	const String escaped_path = quoted(p_path.c_escape_multiline());
	const ResourceUID::ID uid = ResourceLoader::get_resource_uid(p_path);
	if (uid == ResourceUID::INVALID_ID) {
		return "Resource(" + escaped_path + ")";
	}
	return "Resource(" + quoted(ResourceUID::id_to_text(uid)) + ", " + escaped_path + ")";
}
