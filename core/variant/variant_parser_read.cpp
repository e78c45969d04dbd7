#include "core/variant/variant_parser.h"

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
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include <limits>

namespace {

using VP = VariantParser;
using Token = VariantParser::ValueToken;

// What every nested read shares: the stream, the caller's line and error text, and the limits.
struct ReaderContext {
	VP::Stream *stream;
	int32_t &line;
	String &err;
	const VP::ResourceRefHandlers *handlers;
	bool allow_objects;
	int32_t depth = 0;
};

Error parse_error(ReaderContext &r_context, const char *p_message) {
	r_context.err = p_message;
	return ERR_PARSE_ERROR;
}

Error parse_error(ReaderContext &r_context, const String &p_message) {
	r_context.err = p_message;
	return ERR_PARSE_ERROR;
}

Error next_token(ReaderContext &r_context, Token &r_token) {
	return VP::get_token(r_context.stream, r_token, r_context.line, r_context.err);
}

// Reads a token and tells whether it is of the kind; a tokenizer error is simply another kind here.
bool next_is(ReaderContext &r_context, Token &r_token, VP::TokenKind p_kind) {
	next_token(r_context, r_token);
	return r_token.kind == p_kind;
}

// The next token inside a container or object. An input that ends there is corrupt, whether the end
// was seen before the read or is the token itself; a tokenizer error is passed on.
Error next_inside(ReaderContext &r_context, Token &r_token, const char *p_eof_message) {
	if (!r_context.stream->at_end()) {
		const Error err = next_token(r_context, r_token);
		if (err != OK) {
			return err;
		}
		if (r_token.kind != VP::TOKEN_EOF) {
			return OK;
		}
	}
	r_context.err = p_eof_message;
	return ERR_FILE_CORRUPT;
}

Error read_value(ReaderContext &r_context, Token &r_token, Variant &r_value);
Error read_array_body(ReaderContext &r_context, Array &r_array);
Error read_dictionary_body(ReaderContext &r_context, Dictionary &r_dict);

enum class Form : uint8_t {
	TRUE_VALUE,
	FALSE_VALUE,
	NULL_VALUE,
	INF,
	NEG_INF,
	NAN_VALUE,
	VECTOR2,
	VECTOR2I,
	RECT2,
	RECT2I,
	VECTOR3,
	VECTOR3I,
	VECTOR4,
	VECTOR4I,
	TRANSFORM2D,
	PLANE,
	QUATERNION,
	AABB,
	BASIS,
	TRANSFORM3D,
	PROJECTION,
	COLOR,
	NODE_PATH,
	RID,
	SIGNAL,
	CALLABLE,
	OBJECT,
	RESOURCE,
	SUB_RESOURCE,
	EXT_RESOURCE,
	DICTIONARY,
	ARRAY,
	PACKED_BYTE_ARRAY,
	PACKED_INT32_ARRAY,
	PACKED_INT64_ARRAY,
	PACKED_FLOAT32_ARRAY,
	PACKED_FLOAT64_ARRAY,
	PACKED_STRING_ARRAY,
	PACKED_VECTOR2_ARRAY,
	PACKED_VECTOR3_ARRAY,
	PACKED_COLOR_ARRAY,
	PACKED_VECTOR4_ARRAY,
};

struct Keyword {
	const char *name;
	Form form;
};

// Each current name, followed by the older names still read.
constexpr Keyword KEYWORDS[] = {
	{ "true", Form::TRUE_VALUE },
	{ "false", Form::FALSE_VALUE },
	{ "null", Form::NULL_VALUE },
	{ "nil", Form::NULL_VALUE },
	{ "inf", Form::INF },
	{ "-inf", Form::NEG_INF },
	{ "inf_neg", Form::NEG_INF },
	{ "nan", Form::NAN_VALUE },
	{ "Vector2", Form::VECTOR2 },
	{ "Vector2i", Form::VECTOR2I },
	{ "Rect2", Form::RECT2 },
	{ "Rect2i", Form::RECT2I },
	{ "Vector3", Form::VECTOR3 },
	{ "Vector3i", Form::VECTOR3I },
	{ "Vector4", Form::VECTOR4 },
	{ "Vector4i", Form::VECTOR4I },
	{ "Transform2D", Form::TRANSFORM2D },
	{ "Matrix32", Form::TRANSFORM2D },
	{ "Plane", Form::PLANE },
	{ "Quaternion", Form::QUATERNION },
	{ "Quat", Form::QUATERNION },
	{ "AABB", Form::AABB },
	{ "Rect3", Form::AABB },
	{ "Basis", Form::BASIS },
	{ "Matrix3", Form::BASIS },
	{ "Transform3D", Form::TRANSFORM3D },
	{ "Transform", Form::TRANSFORM3D },
	{ "Projection", Form::PROJECTION },
	{ "Color", Form::COLOR },
	{ "NodePath", Form::NODE_PATH },
	{ "RID", Form::RID },
	{ "Signal", Form::SIGNAL },
	{ "Callable", Form::CALLABLE },
	{ "Object", Form::OBJECT },
	{ "Resource", Form::RESOURCE },
	{ "SubResource", Form::SUB_RESOURCE },
	{ "ExtResource", Form::EXT_RESOURCE },
	{ "Dictionary", Form::DICTIONARY },
	{ "Array", Form::ARRAY },
	{ "PackedByteArray", Form::PACKED_BYTE_ARRAY },
	{ "PoolByteArray", Form::PACKED_BYTE_ARRAY },
	{ "ByteArray", Form::PACKED_BYTE_ARRAY },
	{ "PackedInt32Array", Form::PACKED_INT32_ARRAY },
	{ "PackedIntArray", Form::PACKED_INT32_ARRAY },
	{ "PoolIntArray", Form::PACKED_INT32_ARRAY },
	{ "IntArray", Form::PACKED_INT32_ARRAY },
	{ "PackedInt64Array", Form::PACKED_INT64_ARRAY },
	{ "PackedFloat32Array", Form::PACKED_FLOAT32_ARRAY },
	{ "PackedRealArray", Form::PACKED_FLOAT32_ARRAY },
	{ "PoolRealArray", Form::PACKED_FLOAT32_ARRAY },
	{ "FloatArray", Form::PACKED_FLOAT32_ARRAY },
	{ "PackedFloat64Array", Form::PACKED_FLOAT64_ARRAY },
	{ "PackedStringArray", Form::PACKED_STRING_ARRAY },
	{ "PoolStringArray", Form::PACKED_STRING_ARRAY },
	{ "StringArray", Form::PACKED_STRING_ARRAY },
	{ "PackedVector2Array", Form::PACKED_VECTOR2_ARRAY },
	{ "PoolVector2Array", Form::PACKED_VECTOR2_ARRAY },
	{ "Vector2Array", Form::PACKED_VECTOR2_ARRAY },
	{ "PackedVector3Array", Form::PACKED_VECTOR3_ARRAY },
	{ "PoolVector3Array", Form::PACKED_VECTOR3_ARRAY },
	{ "Vector3Array", Form::PACKED_VECTOR3_ARRAY },
	{ "PackedColorArray", Form::PACKED_COLOR_ARRAY },
	{ "PoolColorArray", Form::PACKED_COLOR_ARRAY },
	{ "ColorArray", Form::PACKED_COLOR_ARRAY },
	{ "PackedVector4Array", Form::PACKED_VECTOR4_ARRAY },
	{ "PoolVector4Array", Form::PACKED_VECTOR4_ARRAY },
	{ "Vector4Array", Form::PACKED_VECTOR4_ARRAY },
};

// The keyword table as a map, built once under the one-time static initialisation.
bool find_keyword(const String &p_identifier, Form &r_form) {
	static const HashMap<String, Form> forms = [] {
		HashMap<String, Form> map;
		for (const Keyword &keyword : KEYWORDS) {
			map.insert(String(keyword.name), keyword.form);
		}
		return map;
	}();
	const Form *found = forms.getptr(p_identifier);
	if (found == nullptr) {
		return false;
	}
	r_form = *found;
	return true;
}

// Reads a number list that must hold exactly p_count values.
template <class T>
Error read_components(ReaderContext &r_context, int p_count, Vector<T> &r_components) {
	const Error err = VP::parse_number_list<T>(r_context.stream, r_components, r_context.line, r_context.err);
	if (err != OK) {
		return err;
	}
	if (r_components.size() != p_count) {
		return parse_error(r_context, vformat("Expected %d arguments for constructor", p_count));
	}
	return OK;
}

[[gnu::noinline]] Error read_float_form(ReaderContext &r_context, Form p_form, Variant &r_value) {
	int count = 4;
	switch (p_form) {
		case Form::VECTOR2:
			count = 2;
			break;
		case Form::VECTOR3:
			count = 3;
			break;
		case Form::TRANSFORM2D:
		case Form::AABB:
			count = 6;
			break;
		case Form::BASIS:
			count = 9;
			break;
		case Form::TRANSFORM3D:
			count = 12;
			break;
		case Form::PROJECTION:
			count = 16;
			break;
		default:
			break;
	}
	Vector<float> list;
	const Error err = read_components(r_context, count, list);
	if (err != OK) {
		return err;
	}
	const float *f = list.ptr();
	switch (p_form) {
		case Form::VECTOR2:
			r_value = Vector2(f[0], f[1]);
			break;
		case Form::RECT2:
			r_value = Rect2(f[0], f[1], f[2], f[3]);
			break;
		case Form::VECTOR3:
			r_value = Vector3(f[0], f[1], f[2]);
			break;
		case Form::VECTOR4:
			r_value = Vector4(f[0], f[1], f[2], f[3]);
			break;
		case Form::TRANSFORM2D:
			r_value = Transform2D(f[0], f[1], f[2], f[3], f[4], f[5]);
			break;
		case Form::PLANE:
			r_value = Plane(f[0], f[1], f[2], f[3]);
			break;
		case Form::QUATERNION:
			r_value = Quaternion(f[0], f[1], f[2], f[3]);
			break;
		case Form::AABB:
			r_value = ::AABB(Vector3(f[0], f[1], f[2]), Vector3(f[3], f[4], f[5]));
			break;
		case Form::BASIS:
			r_value = Basis(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
			break;
		case Form::TRANSFORM3D:
			r_value = Transform3D(Basis(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]),
					Vector3(f[9], f[10], f[11]));
			break;
		case Form::PROJECTION: {
			Projection projection;
			for (int column = 0; column < 4; column++) {
				projection.columns[column] =
						Vector4(f[column * 4], f[column * 4 + 1], f[column * 4 + 2], f[column * 4 + 3]);
			}
			r_value = projection;
		} break;
		case Form::COLOR:
			r_value = Color(f[0], f[1], f[2], f[3]);
			break;
		default:
			break;
	}
	return OK;
}

[[gnu::noinline]] Error read_int_form(ReaderContext &r_context, Form p_form, Variant &r_value) {
	const int count = p_form == Form::VECTOR2I ? 2 : (p_form == Form::VECTOR3I ? 3 : 4);
	Vector<int32_t> list;
	const Error err = read_components(r_context, count, list);
	if (err != OK) {
		return err;
	}
	const int32_t *n = list.ptr();
	switch (p_form) {
		case Form::VECTOR2I:
			r_value = Vector2i(n[0], n[1]);
			break;
		case Form::RECT2I:
			r_value = Rect2i(n[0], n[1], n[2], n[3]);
			break;
		case Form::VECTOR3I:
			r_value = Vector3i(n[0], n[1], n[2]);
			break;
		default:
			r_value = Vector4i(n[0], n[1], n[2], n[3]);
			break;
	}
	return OK;
}

[[gnu::noinline]] Error read_node_path(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_STRING)) {
		return parse_error(r_context, "Expected string as argument for NodePath()");
	}
	r_value = NodePath(String(r_token.value));
	if (!next_is(r_context, r_token, VP::TOKEN_CLOSE_PAREN)) {
		return parse_error(r_context, "Expected ')'");
	}
	return OK;
}

[[gnu::noinline]] Error read_rid(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	next_token(r_context, r_token);
	if (r_token.kind == VP::TOKEN_CLOSE_PAREN) {
		r_value = ::RID();
		return OK;
	}
	if (r_token.kind != VP::TOKEN_NUMBER) {
		return parse_error(r_context, "Expected number as argument or ')'");
	}
	r_value = ::RID::from_uint64(uint64_t(r_token.value));
	if (!next_is(r_context, r_token, VP::TOKEN_CLOSE_PAREN)) {
		return parse_error(r_context, "Expected ')'");
	}
	return OK;
}

// Signal() and Callable(): only the empty value has a text form.
Error read_empty_call_form(ReaderContext &r_context, Token &r_token) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_CLOSE_PAREN)) {
		return parse_error(r_context, "Expected ')'");
	}
	return OK;
}

// A list element of a byte array: a number, or a special word taken as that float.
bool byte_list_element(const Token &p_token, Variant &r_number) {
	if (p_token.kind == VP::TOKEN_NUMBER) {
		r_number = p_token.value;
		return true;
	}
	if (p_token.kind != VP::TOKEN_IDENTIFIER) {
		return false;
	}
	const String word = p_token.value;
	if (word == "inf") {
		r_number = std::numeric_limits<double>::infinity();
	} else if (word == "-inf" || word == "inf_neg") {
		r_number = -std::numeric_limits<double>::infinity();
	} else if (word == "nan") {
		r_number = std::numeric_limits<double>::quiet_NaN();
	} else {
		return false;
	}
	return true;
}

Error decode_base64(ReaderContext &r_context, const String &p_text, Vector<uint8_t> &r_bytes) {
	const Vector<uint8_t> text = p_text.to_ascii_buffer();
	const int64_t room = text.size() / 4 * 3 + 1;
	r_bytes.resize(room);
	size_t decoded = 0;
	if (CryptoCore::b64_decode(r_bytes.ptrw(), size_t(room), &decoded, text.ptr(), size_t(text.size())) != OK) {
		r_bytes.resize(0);
		return parse_error(r_context, "Invalid base64-encoded string");
	}
	r_bytes.resize(int64_t(decoded));
	return OK;
}

Error read_byte_args(ReaderContext &r_context, Vector<uint8_t> &r_bytes) {
	Token token;
	if (!next_is(r_context, token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '(' in constructor");
	}
	next_token(r_context, token);
	if (token.kind == VP::TOKEN_CLOSE_PAREN) {
		return OK;
	}
	if (token.kind == VP::TOKEN_STRING) {
		const Error err = decode_base64(r_context, token.value, r_bytes);
		if (err != OK) {
			return err;
		}
		if (!next_is(r_context, token, VP::TOKEN_CLOSE_PAREN)) {
			return parse_error(r_context, "Expected ')' in constructor");
		}
		return OK;
	}
	if (token.kind != VP::TOKEN_IDENTIFIER && token.kind != VP::TOKEN_NUMBER) {
		return parse_error(r_context, "Expected base64 string, or list of numbers in constructor");
	}
	while (true) {
		Variant number;
		if (!byte_list_element(token, number)) {
			return parse_error(r_context, "Expected number in constructor");
		}
		r_bytes.push_back(uint8_t(number));
		next_token(r_context, token);
		if (token.kind == VP::TOKEN_CLOSE_PAREN) {
			return OK;
		}
		if (token.kind != VP::TOKEN_COMMA) {
			return parse_error(r_context, "Expected ',' or ')' in constructor");
		}
		next_token(r_context, token);
	}
}

[[gnu::noinline]] Error read_string_array(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	PackedStringArray strings;
	next_token(r_context, r_token);
	if (r_token.kind != VP::TOKEN_CLOSE_PAREN) {
		while (true) {
			if (r_token.kind != VP::TOKEN_STRING) {
				return parse_error(r_context, "Expected string");
			}
			strings.push_back(r_token.value);
			next_token(r_context, r_token);
			if (r_token.kind == VP::TOKEN_CLOSE_PAREN) {
				break;
			}
			if (r_token.kind != VP::TOKEN_COMMA) {
				return parse_error(r_context, "Expected ',' or ')'");
			}
			next_token(r_context, r_token);
			if (r_token.kind == VP::TOKEN_CLOSE_PAREN) {
				break;
			}
		}
	}
	r_value = strings;
	return OK;
}

// The vector and colour arrays: the flat list taken in whole groups, the rest dropped.
template <class T, int N>
Vector<T> group_components(const Vector<float> &p_list) {
	Vector<T> result;
	const int64_t count = p_list.size() / N;
	result.resize(count);
	T *out = result.ptrw();
	const float *f = p_list.ptr();
	for (int64_t i = 0; i < count; i++) {
		if constexpr (N == 2) {
			out[i] = T(f[i * 2], f[i * 2 + 1]);
		} else if constexpr (N == 3) {
			out[i] = T(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
		} else {
			out[i] = T(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]);
		}
	}
	return result;
}

template <class T>
Error read_plain_list(ReaderContext &r_context, Variant &r_value) {
	Vector<T> list;
	const Error err = VP::parse_number_list<T>(r_context.stream, list, r_context.line, r_context.err);
	if (err == OK) {
		r_value = list;
	}
	return err;
}

[[gnu::noinline]] Error read_packed_form(ReaderContext &r_context, Token &r_token, Form p_form, Variant &r_value) {
	switch (p_form) {
		case Form::PACKED_BYTE_ARRAY: {
			Vector<uint8_t> bytes;
			const Error err = read_byte_args(r_context, bytes);
			if (err == OK) {
				r_value = bytes;
			}
			return err;
		}
		case Form::PACKED_INT32_ARRAY:
			return read_plain_list<int32_t>(r_context, r_value);
		case Form::PACKED_INT64_ARRAY:
			return read_plain_list<int64_t>(r_context, r_value);
		case Form::PACKED_FLOAT32_ARRAY:
			return read_plain_list<float>(r_context, r_value);
		case Form::PACKED_FLOAT64_ARRAY:
			return read_plain_list<double>(r_context, r_value);
		case Form::PACKED_STRING_ARRAY:
			return read_string_array(r_context, r_token, r_value);
		default:
			break;
	}
	Vector<float> list;
	const Error err = VP::parse_number_list<float>(r_context.stream, list, r_context.line, r_context.err);
	if (err != OK) {
		return err;
	}
	switch (p_form) {
		case Form::PACKED_VECTOR2_ARRAY:
			r_value = group_components<Vector2, 2>(list);
			break;
		case Form::PACKED_VECTOR3_ARRAY:
			r_value = group_components<Vector3, 3>(list);
			break;
		case Form::PACKED_COLOR_ARRAY:
			r_value = group_components<Color, 4>(list);
			break;
		default:
			r_value = group_components<Vector4, 4>(list);
			break;
	}
	return OK;
}

// Frees an object the reader made when the read fails.
void discard_object(Object *p_object, Ref<RefCounted> &r_counted) {
	if (r_counted.is_valid()) {
		r_counted.unref();
	} else {
		memdelete(p_object);
	}
}

constexpr const char *OBJECT_EOF = "Unexpected EOF while parsing Object()";

[[gnu::noinline]] Error read_object_properties(ReaderContext &r_context, Token &r_token, Object *p_object) {
	bool need_comma = false;
	while (true) {
		Error err = next_inside(r_context, r_token, OBJECT_EOF);
		if (err != OK) {
			return err;
		}
		if (r_token.kind == VP::TOKEN_CLOSE_PAREN) {
			return OK;
		}
		if (need_comma) {
			if (r_token.kind != VP::TOKEN_COMMA) {
				return parse_error(r_context, "Expected '}' or ','");
			}
			err = next_inside(r_context, r_token, OBJECT_EOF);
			if (err != OK) {
				return err;
			}
			if (r_token.kind == VP::TOKEN_CLOSE_PAREN) {
				return OK;
			}
		}
		if (r_token.kind != VP::TOKEN_STRING) {
			return parse_error(r_context, "Expected property name as string");
		}
		const StringName key = StringName(String(r_token.value));
		if (!next_is(r_context, r_token, VP::TOKEN_COLON)) {
			return parse_error(r_context, "Expected ':'");
		}
		err = next_inside(r_context, r_token, OBJECT_EOF);
		if (err != OK) {
			return err;
		}
		Variant value;
		err = read_value(r_context, r_token, value);
		if (err != OK) {
			return err;
		}
		p_object->set(key, value);
		need_comma = true;
	}
}

[[gnu::noinline]] Error read_object(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!r_context.allow_objects) {
		r_context.err = "Object() is not allowed in this text";
		return ERR_UNAUTHORIZED;
	}
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_IDENTIFIER)) {
		return parse_error(r_context, "Expected identifier with type of object");
	}
	const String type = r_token.value;
	Object *object = ClassDB::instantiate(StringName(type));
	if (object == nullptr) {
		return parse_error(r_context, vformat("Can't instantiate Object() of type '%s'", type));
	}
	Ref<RefCounted> counted;
	if (RefCounted *ref_counted = Object::cast_to<RefCounted>(object)) {
		counted = Ref<RefCounted>(ref_counted);
	}
	if (!next_is(r_context, r_token, VP::TOKEN_COMMA)) {
		discard_object(object, counted);
		return parse_error(r_context, "Expected ',' after object type");
	}
	const Error err = read_object_properties(r_context, r_token, object);
	if (err != OK) {
		discard_object(object, counted);
		return err;
	}
	if (counted.is_valid()) {
		r_value = Variant(counted);
	} else {
		r_value = Variant(object);
	}
	return OK;
}

VP::ResourceRefHandler handler_for(const VP::ResourceRefHandlers *p_handlers, Form p_form) {
	if (p_handlers == nullptr) {
		return nullptr;
	}
	switch (p_form) {
		case Form::RESOURCE:
			return p_handlers->on_resource;
		case Form::EXT_RESOURCE:
			return p_handlers->on_ext_resource;
		default:
			return p_handlers->on_sub_resource;
	}
}

// The id and path of a reference read without handlers; the first string is in r_token.
Error read_reference_paths(ReaderContext &r_context, Token &r_token, String &r_uid, String &r_path) {
	bool first = true;
	while (true) {
		if (r_token.kind != VP::TOKEN_STRING) {
			return parse_error(r_context,
					first ? "Expected string as argument for Resource()" : "Expected string in Resource reference");
		}
		const String text = r_token.value;
		if (text.begins_with("uid://")) {
			if (!r_uid.is_empty()) {
				return parse_error(r_context, "Two uid:// paths in one Resource reference");
			}
			r_uid = text;
		} else {
			if (!r_path.is_empty()) {
				return parse_error(r_context, "Two non-uid paths in one Resource reference");
			}
			r_path = text;
		}
		next_token(r_context, r_token);
		if (!first || r_token.kind != VP::TOKEN_COMMA) {
			return OK;
		}
		first = false;
		next_token(r_context, r_token);
	}
}

Ref<Resource> load_reference(const String &p_uid, const String &p_path) {
	Ref<Resource> resource;
	const ResourceUID *uids = ResourceUID::get_singleton();
	if (!p_uid.is_empty() && uids != nullptr) {
		const ResourceUID::ID id = uids->text_to_id(p_uid);
		if (id != ResourceUID::INVALID_ID && uids->has_id(id)) {
			const String uid_path = uids->get_id_path(id);
			if (!uid_path.is_empty()) {
				resource = ResourceLoader::load(uid_path, String(), ResourceLoader::CACHE_MODE_REUSE);
			}
		}
	}
	if (resource.is_null() && !p_path.is_empty()) {
		resource = ResourceLoader::load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	}
	return resource;
}

[[gnu::noinline]] Error read_resource_reference(ReaderContext &r_context, Token &r_token, Form p_form,
		Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	const VP::ResourceRefHandler handler = handler_for(r_context.handlers, p_form);
	if (handler != nullptr) {
		Ref<Resource> resource;
		const Error err = handler(r_context.handlers->context, r_context.stream, resource, r_context.line, r_context.err);
		const bool missing_file = err == ERR_FILE_NOT_FOUND || err == ERR_FILE_CANT_OPEN || err == ERR_CANT_OPEN;
		if (err != OK && !(p_form == Form::EXT_RESOURCE && missing_file)) {
			return err;
		}
		r_value = resource.is_valid() ? Variant(resource) : Variant(static_cast<Object *>(nullptr));
		return OK;
	}
	if (!r_context.allow_objects) {
		r_context.err = "Resource references are not allowed in this text";
		return ERR_UNAUTHORIZED;
	}
	next_token(r_context, r_token);
	String uid;
	String path;
	const Error err = read_reference_paths(r_context, r_token, uid, path);
	if (err != OK) {
		return err;
	}
	const Ref<Resource> resource = load_reference(uid, path);
	if (resource.is_null()) {
		return parse_error(r_context, "Can't load resource at path: " + path + " with uid: " + uid);
	}
	if (r_token.kind != VP::TOKEN_CLOSE_PAREN) {
		return parse_error(r_context, "Expected ')'");
	}
	r_value = Variant(resource);
	return OK;
}

// One side of a typed container's header. The identifier is in r_token. r_closer_taken tells that the
// token after the type (p_closer) has been read already.
Error read_element_type(ReaderContext &r_context, Token &r_token, VP::TokenKind p_closer,
		ContainerElementType &r_type, bool &r_closer_taken) {
	r_closer_taken = false;
	const String name = r_token.value;
	const Variant::Type builtin = Variant::get_type_by_name(name);
	if (builtin != Variant::NIL && builtin != Variant::VARIANT_MAX) {
		r_type.builtin_type = builtin;
		return OK;
	}
	if (name == "Resource" || name == "SubResource" || name == "ExtResource") {
		Variant reference;
		const Error err = read_value(r_context, r_token, reference);
		if (err == ERR_PARSE_ERROR && r_context.err == "Expected '('" && r_token.kind == p_closer &&
				String(r_token.value) == "Resource") {
			// The bare class name Resource: the reference form saw the closer where its "(" should be.
			r_context.err = String();
			r_type.builtin_type = Variant::OBJECT;
			r_type.class_name = StringName("Resource");
			r_closer_taken = true;
			return OK;
		}
		// Stand-in: scripts cannot yet tell whether they are valid or name their base class, so a
		// script reference leaves the container untyped until they can.
		return err;
	}
	const StringName class_name(name);
	if (ClassDB::class_exists(class_name)) {
		r_type.builtin_type = Variant::OBJECT;
		r_type.class_name = class_name;
	}
	return OK;
}

[[gnu::noinline]] Array typed_array(const ContainerElementType &p_type, const Array &p_values) {
	Array typed;
	if (p_type.builtin_type != Variant::NIL) {
		typed.set_typed(p_type);
	}
	typed.assign(p_values);
	return typed;
}

[[gnu::noinline]] Error read_typed_array(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_BRACKET)) {
		return parse_error(r_context, "Expected '['");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_IDENTIFIER)) {
		return parse_error(r_context, "Expected type identifier");
	}
	ContainerElementType element_type;
	bool closer_taken = false;
	Error err = read_element_type(r_context, r_token, VP::TOKEN_CLOSE_BRACKET, element_type, closer_taken);
	if (err != OK) {
		return err;
	}
	if (!closer_taken && !next_is(r_context, r_token, VP::TOKEN_CLOSE_BRACKET)) {
		return parse_error(r_context, "Expected ']'");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_BRACKET)) {
		return parse_error(r_context, "Expected '['");
	}
	Array values;
	err = read_array_body(r_context, values);
	if (err != OK) {
		return err;
	}
	if (!next_is(r_context, r_token, VP::TOKEN_CLOSE_PAREN)) {
		return parse_error(r_context, "Expected ')'");
	}
	r_value = typed_array(element_type, values);
	return OK;
}

[[gnu::noinline]] Error read_typed_dictionary(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_BRACKET)) {
		return parse_error(r_context, "Expected '['");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_IDENTIFIER)) {
		return parse_error(r_context, "Expected type identifier for key");
	}
	ContainerElementType key_type;
	bool closer_taken = false;
	Error err = read_element_type(r_context, r_token, VP::TOKEN_COMMA, key_type, closer_taken);
	if (err != OK) {
		return err;
	}
	if (!closer_taken && !next_is(r_context, r_token, VP::TOKEN_COMMA)) {
		return parse_error(r_context, "Expected ',' after key type");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_IDENTIFIER)) {
		return parse_error(r_context, "Expected type identifier for value");
	}
	ContainerElementType value_type;
	err = read_element_type(r_context, r_token, VP::TOKEN_CLOSE_BRACKET, value_type, closer_taken);
	if (err != OK) {
		return err;
	}
	if (!closer_taken && !next_is(r_context, r_token, VP::TOKEN_CLOSE_BRACKET)) {
		return parse_error(r_context, "Expected ']'");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_PAREN)) {
		return parse_error(r_context, "Expected '('");
	}
	if (!next_is(r_context, r_token, VP::TOKEN_OPEN_BRACE)) {
		return parse_error(r_context, "Expected '{'");
	}
	Dictionary values;
	err = read_dictionary_body(r_context, values);
	if (err != OK) {
		return err;
	}
	if (!next_is(r_context, r_token, VP::TOKEN_CLOSE_PAREN)) {
		return parse_error(r_context, "Expected ')'");
	}
	Dictionary typed;
	if (key_type.builtin_type != Variant::NIL || value_type.builtin_type != Variant::NIL) {
		typed.set_typed(key_type, value_type);
	}
	typed.assign(values);
	r_value = typed;
	return OK;
}

// Looks the identifier up; false (with the error set) when it names no form.
[[gnu::noinline]] bool identifier_form(ReaderContext &r_context, const Token &p_token, Form &r_form) {
	const String identifier = p_token.value;
	if (find_keyword(identifier, r_form)) {
		return true;
	}
	r_context.err = vformat("Unexpected identifier '%s'", identifier);
	return false;
}

// The forms that read no nested value.
[[gnu::noinline]] Error read_flat_form(ReaderContext &r_context, Token &r_token, Form p_form, Variant &r_value) {
	switch (p_form) {
		case Form::TRUE_VALUE:
			r_value = true;
			return OK;
		case Form::FALSE_VALUE:
			r_value = false;
			return OK;
		case Form::NULL_VALUE:
			r_value = Variant();
			return OK;
		case Form::INF:
			r_value = std::numeric_limits<double>::infinity();
			return OK;
		case Form::NEG_INF:
			r_value = -std::numeric_limits<double>::infinity();
			return OK;
		case Form::NAN_VALUE:
			r_value = std::numeric_limits<double>::quiet_NaN();
			return OK;
		case Form::VECTOR2I:
		case Form::RECT2I:
		case Form::VECTOR3I:
		case Form::VECTOR4I:
			return read_int_form(r_context, p_form, r_value);
		case Form::VECTOR2:
		case Form::RECT2:
		case Form::VECTOR3:
		case Form::VECTOR4:
		case Form::TRANSFORM2D:
		case Form::PLANE:
		case Form::QUATERNION:
		case Form::AABB:
		case Form::BASIS:
		case Form::TRANSFORM3D:
		case Form::PROJECTION:
		case Form::COLOR:
			return read_float_form(r_context, p_form, r_value);
		case Form::NODE_PATH:
			return read_node_path(r_context, r_token, r_value);
		case Form::RID:
			return read_rid(r_context, r_token, r_value);
		case Form::SIGNAL: {
			const Error err = read_empty_call_form(r_context, r_token);
			if (err == OK) {
				r_value = Signal();
			}
			return err;
		}
		case Form::CALLABLE: {
			const Error err = read_empty_call_form(r_context, r_token);
			if (err == OK) {
				r_value = Callable();
			}
			return err;
		}
		default:
			return read_packed_form(r_context, r_token, p_form, r_value);
	}
}

[[gnu::noinline]] Error read_new_dictionary(ReaderContext &r_context, Variant &r_value) {
	Dictionary dict;
	const Error err = read_dictionary_body(r_context, dict);
	if (err == OK) {
		r_value = dict;
	}
	return err;
}

[[gnu::noinline]] Error read_new_array(ReaderContext &r_context, Variant &r_value) {
	Array array;
	const Error err = read_array_body(r_context, array);
	if (err == OK) {
		r_value = array;
	}
	return err;
}

[[gnu::noinline]] Error unexpected_token(ReaderContext &r_context, const Token &p_token) {
	return parse_error(r_context, vformat("Expected value, got '%s'", VP::token_kind_names[p_token.kind]));
}

[[gnu::noinline]] Error too_deep(ReaderContext &r_context) {
	return parse_error(r_context, vformat("Values nested deeper than %d levels", VP::MAX_DEPTH));
}

// Keeps the nesting count of one read_value call.
struct DepthGuard {
	int32_t &depth;
	explicit DepthGuard(int32_t &p_depth) :
			depth(p_depth) { depth++; }
	~DepthGuard() { depth--; }
};

// Kept small: every level of nesting passes through here.
Error read_value(ReaderContext &r_context, Token &r_token, Variant &r_value) {
	const DepthGuard guard(r_context.depth);
	if (r_context.depth > VP::MAX_DEPTH) {
		return too_deep(r_context);
	}
	switch (r_token.kind) {
		case VP::TOKEN_OPEN_BRACE:
			return read_new_dictionary(r_context, r_value);
		case VP::TOKEN_OPEN_BRACKET:
			return read_new_array(r_context, r_value);
		case VP::TOKEN_STRING:
		case VP::TOKEN_STRING_NAME:
		case VP::TOKEN_NUMBER:
		case VP::TOKEN_COLOR:
			r_value = r_token.value;
			return OK;
		case VP::TOKEN_IDENTIFIER:
			break;
		default:
			return unexpected_token(r_context, r_token);
	}
	Form form;
	if (!identifier_form(r_context, r_token, form)) {
		return ERR_PARSE_ERROR;
	}
	switch (form) {
		case Form::OBJECT:
			return read_object(r_context, r_token, r_value);
		case Form::RESOURCE:
		case Form::SUB_RESOURCE:
		case Form::EXT_RESOURCE:
			return read_resource_reference(r_context, r_token, form, r_value);
		case Form::DICTIONARY:
			return read_typed_dictionary(r_context, r_token, r_value);
		case Form::ARRAY:
			return read_typed_array(r_context, r_token, r_value);
		default:
			return read_flat_form(r_context, r_token, form, r_value);
	}
}

Error read_array_body(ReaderContext &r_context, Array &r_array) {
	Token token;
	bool need_comma = false;
	while (true) {
		Error err = next_inside(r_context, token, "Unexpected EOF while parsing array");
		if (err != OK) {
			return err;
		}
		if (token.kind == VP::TOKEN_CLOSE_BRACKET) {
			return OK;
		}
		if (need_comma) {
			if (token.kind != VP::TOKEN_COMMA) {
				return parse_error(r_context, "Expected ','");
			}
			need_comma = false;
			continue;
		}
		Variant value;
		err = read_value(r_context, token, value);
		if (err != OK) {
			return err;
		}
		r_array.push_back(value);
		need_comma = true;
	}
}

constexpr const char *DICTIONARY_EOF = "Unexpected EOF while parsing dictionary";

Error read_dictionary_body(ReaderContext &r_context, Dictionary &r_dict) {
	Token token;
	bool need_comma = false;
	while (true) {
		Error err = next_inside(r_context, token, DICTIONARY_EOF);
		if (err != OK) {
			return err;
		}
		if (token.kind == VP::TOKEN_CLOSE_BRACE) {
			return OK;
		}
		if (need_comma) {
			if (token.kind != VP::TOKEN_COMMA) {
				return parse_error(r_context, "Expected '}' or ','");
			}
			err = next_inside(r_context, token, DICTIONARY_EOF);
			if (err != OK) {
				return err;
			}
			if (token.kind == VP::TOKEN_CLOSE_BRACE) {
				return OK;
			}
		}
		Variant key;
		err = read_value(r_context, token, key);
		if (err != OK) {
			return err;
		}
		err = next_inside(r_context, token, DICTIONARY_EOF);
		if (err != OK) {
			return err;
		}
		if (token.kind != VP::TOKEN_COLON) {
			return parse_error(r_context, "Expected ':'");
		}
		err = next_inside(r_context, token, DICTIONARY_EOF);
		if (err != OK) {
			return err;
		}
		Variant value;
		err = read_value(r_context, token, value);
		if (err != OK && err != ERR_FILE_MISSING_DEPENDENCIES) {
			return err;
		}
		r_dict[key] = value;
		need_comma = true;
	}
}

} // namespace

Error VariantParser::read_value(ValueToken &r_token, Variant &r_value, Stream *p_stream, int32_t &r_line,
		String &r_err_str, const ResourceRefHandlers *p_handlers, bool p_allow_objects) {
	ReaderContext context{ p_stream, r_line, r_err_str, p_handlers, p_allow_objects };
	return ::read_value(context, r_token, r_value);
}

Error VariantParser::read_dictionary_body(Dictionary &r_dict, Stream *p_stream, int32_t &r_line, String &r_err_str,
		const ResourceRefHandlers *p_handlers, bool p_allow_objects) {
	ReaderContext context{ p_stream, r_line, r_err_str, p_handlers, p_allow_objects };
	return ::read_dictionary_body(context, r_dict);
}

Error VariantParser::read_array_body(Array &r_array, Stream *p_stream, int32_t &r_line, String &r_err_str,
		const ResourceRefHandlers *p_handlers, bool p_allow_objects) {
	ReaderContext context{ p_stream, r_line, r_err_str, p_handlers, p_allow_objects };
	return ::read_array_body(context, r_array);
}

Error VariantParser::read_byte_array_args(Vector<uint8_t> &r_bytes, Stream *p_stream, int32_t &r_line,
		String &r_err_str) {
	ReaderContext context{ p_stream, r_line, r_err_str, nullptr, false };
	return read_byte_args(context, r_bytes);
}
