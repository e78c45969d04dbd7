#include "core/io/marshalls.h"

#include "core/io/resource.h"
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
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "core/object/script.h"
#include "core/object/script_language.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

// The checks below keep the condition texts of the standard macros whose spelling they share, so a
// report reads the same wherever the value came from.

// Refuses a negative count or one whose product with the element size leaves 32 bits.
#define FAIL_MUL_OVERFLOW_V(m_count, m_size, m_retval)                                                          \
	if (((int32_t)(m_count)) < 0 || ((int32_t)(m_size)) <= 0 ||                                              \
			((int32_t)(m_count)) > 2147483647 / ((int32_t)(m_size))) [[unlikely]] {                          \
		report_error(__FUNCTION__, __FILE__, __LINE__,                                                       \
				"Condition \"((int32_t)(" #m_count ")) < 0 || ((int32_t)(" #m_size ")) <= 0 || ((int32_t)(" #m_count \
				")) > 2147483647 / ((int32_t)(" #m_size "))\" is true. Returning: " #m_retval,                  \
				"");                                                                                         \
		return m_retval;                                                                                     \
	} else                                                                                                   \
		((void)0)

// Refuses a negative length or padding, or a sum of both that leaves 32 bits.
#define FAIL_ADD_OVERFLOW_V(m_length, m_pad, m_retval)                                                         \
	if (((int32_t)(m_pad)) < 0 || ((int32_t)(m_length)) < 0 ||                                               \
			((int32_t)(m_length)) > 2147483647 - ((int32_t)(m_pad))) [[unlikely]] {                         \
		report_error(__FUNCTION__, __FILE__, __LINE__,                                                      \
				"Condition \"((int32_t)(" #m_pad ")) < 0 || ((int32_t)(" #m_length ")) < 0 || ((int32_t)(" #m_length \
				")) > 2147483647 - ((int32_t)(" #m_pad "))\" is true. Returning: " #m_retval,                  \
				"");                                                                                        \
		return m_retval;                                                                                    \
	} else                                                                                                  \
		((void)0)

namespace {

constexpr uint32_t HEADER_TYPE_MASK = 0xFF;
constexpr uint32_t HEADER_DATA_FLAG_64 = 1 << 16;
constexpr uint32_t HEADER_DATA_FLAG_OBJECT_AS_ID = 1 << 16;
constexpr int HEADER_ELEMENT_KIND_SHIFT = 16; // Array elements and dictionary keys.
constexpr int HEADER_VALUE_KIND_SHIFT = 18; // Dictionary values.
constexpr uint32_t HEADER_KIND_MASK = 0x3;
constexpr uint32_t NODE_PATH_NEW_FORMAT = 0x80000000;
constexpr uint32_t NODE_PATH_FLAG_ABSOLUTE = 1;
constexpr uint32_t NODE_PATH_FLAG_EXTRA_SUBNAME = 2;
constexpr uint32_t COUNT_MASK = 0x7FFFFFFF;

// What record follows the header of a typed container.
enum ContainerKind : uint32_t {
	CONTAINER_UNTYPED,
	CONTAINER_BUILTIN,
	CONTAINER_CLASS_NAME,
	CONTAINER_SCRIPT,
};

const char *const ENCODED_OBJECT_CLASS = "EncodedObjectAsID";

// Reading. The host is little-endian, like the encoding.

uint32_t read_u32(const uint8_t *p_buffer) {
	uint32_t value;
	memcpy(&value, p_buffer, sizeof(value));
	return value;
}

int32_t read_i32(const uint8_t *p_buffer) {
	return int32_t(read_u32(p_buffer));
}

uint64_t read_u64(const uint8_t *p_buffer) {
	uint64_t value;
	memcpy(&value, p_buffer, sizeof(value));
	return value;
}

float read_float(const uint8_t *p_buffer) {
	float value;
	memcpy(&value, p_buffer, sizeof(value));
	return value;
}

double read_double(const uint8_t *p_buffer) {
	double value;
	memcpy(&value, p_buffer, sizeof(value));
	return value;
}

void skip(const uint8_t *&r_buffer, int &r_remaining, int p_count) {
	r_buffer += p_count;
	r_remaining -= p_count;
}

// Finite doubles beyond the float range become infinities, as the hardware narrows them; the plain
// cast would be undefined for them.
real_t narrow_to_real(double p_value) {
	if (std::isfinite(p_value) && std::fabs(p_value) > double(FLT_MAX)) {
		return p_value > 0 ? INFINITY : -INFINITY;
	}
	return real_t(p_value);
}

// A value made of N reals, read as float32 or as float64 narrowed.
template <class T, int N>
T read_reals(const uint8_t *p_buffer, bool p_64) {
	static_assert(sizeof(T) == N * sizeof(real_t) && std::is_trivially_copyable_v<T>);
	real_t reals[N];
	for (int i = 0; i < N; i++) {
		reals[i] = p_64 ? narrow_to_real(read_double(p_buffer + i * 8)) : read_float(p_buffer + i * 4);
	}
	T value;
	memcpy(&value, reals, sizeof(value));
	return value;
}

// A value made of N 32-bit components, integers or float32.
template <class T, int N>
T read_words(const uint8_t *p_buffer) {
	static_assert(sizeof(T) == N * 4 && std::is_trivially_copyable_v<T>);
	T value;
	memcpy(&value, p_buffer, sizeof(value));
	return value;
}

bool script_path_exists(const String &p_path) {
	return ResourceLoader::exists(p_path, "Script");
}

Ref<Script> marshalls_load_script(const String &p_path) {
	const Ref<Resource> resource = ResourceLoader::load(p_path, "Script", ResourceLoader::CACHE_MODE_REUSE);
	return Ref<Script>(Object::cast_to<Script>(resource.ptr()));
}

// A string field: 32-bit byte count, the UTF-8 bytes, padding to a multiple of 4.
Error decode_string(const uint8_t *&buf, int &len, int &r_consumed, String &r_string) {
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const int32_t strlen = read_i32(buf);
	const int32_t pad = (4 - strlen % 4) % 4;
	skip(buf, len, 4);
	FAIL_ADD_OVERFLOW_V(strlen, pad, ERR_FILE_EOF);
	FAIL_COND_V(strlen < 0 || strlen + pad > len, ERR_FILE_EOF);

	String str;
	FAIL_COND_V(str.append_utf8((const char *)buf, strlen) != OK, ERR_INVALID_DATA);
	r_string = str;
	skip(buf, len, strlen + pad);
	r_consumed += 4 + strlen + pad;
	return OK;
}

// The record after the header of a typed container, of the kind the header names.
Error decode_container_type(const uint8_t *&buf, int &len, int &r_consumed, uint32_t p_kind,
		bool p_allow_objects, ContainerElementType &r_type) {
	switch (p_kind) {
		case CONTAINER_UNTYPED:
			return OK;
		case CONTAINER_BUILTIN: {
			FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int64_t bt = read_u32(buf);
			FAIL_INDEX_V(bt, Variant::VARIANT_MAX, ERR_INVALID_DATA);
			skip(buf, len, 4);
			r_consumed += 4;
			r_type.builtin_type = int32_t(bt);
			if (!p_allow_objects && bt == Variant::OBJECT) {
				r_type.class_name = ENCODED_OBJECT_CLASS;
			}
			return OK;
		}
		case CONTAINER_CLASS_NAME: {
			String str;
			const Error err = decode_string(buf, len, r_consumed, str);
			if (err != OK) {
				return err;
			}
			r_type.builtin_type = Variant::OBJECT;
			r_type.class_name = p_allow_objects ? StringName(str) : StringName(ENCODED_OBJECT_CLASS);
			return OK;
		}
		default: { // CONTAINER_SCRIPT
			String path;
			const Error err = decode_string(buf, len, r_consumed, path);
			if (err != OK) {
				return err;
			}
			r_type.builtin_type = Variant::OBJECT;
			if (!p_allow_objects) {
				r_type.class_name = ENCODED_OBJECT_CLASS;
				return OK;
			}
			FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://") || !script_path_exists(path),
					ERR_INVALID_DATA, vformat("Invalid script path \"%s\".", path));
			const Ref<Script> script = marshalls_load_script(path);
			FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
			r_type.class_name = script->get_instance_base_type();
			return OK;
		}
	}
}

#define DECODE_REALS(m_type, m_count)                                                              \
	if (header & HEADER_DATA_FLAG_64) {                                                            \
		FAIL_COND_V((size_t)len < sizeof(double) * m_count, ERR_INVALID_DATA);                     \
		r_value = read_reals<m_type, m_count>(buf, true);                                          \
		r_consumed += int(sizeof(double) * m_count);                                               \
	} else {                                                                                       \
		FAIL_COND_V((size_t)len < sizeof(float) * m_count, ERR_INVALID_DATA);                      \
		r_value = read_reals<m_type, m_count>(buf, false);                                         \
		r_consumed += int(sizeof(float) * m_count);                                                \
	}

#define DECODE_WORDS(m_type, m_count)                     \
	FAIL_COND_V(len < 4 * m_count, ERR_INVALID_DATA);     \
	r_value = read_words<m_type, m_count>(buf);           \
	r_consumed += 4 * m_count;

// Packed arrays of fixed-size elements: the count is checked against what is left before anything
// is allocated.
template <class T>
Error read_packed(const uint8_t *p_buffer, int32_t p_count, int p_element_size, Variant &r_value) {
	Vector<T> array;
	if (p_count > 0) {
		FAIL_COND_V(array.resize(p_count) != OK, ERR_OUT_OF_MEMORY);
		T *w = array.ptrw();
		if (p_element_size == int(sizeof(T))) {
			memcpy(static_cast<void *>(w), p_buffer, size_t(p_count) * sizeof(T));
		} else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
			// Real vectors sent as float64: each component narrowed.
			constexpr int COMPONENTS = int(sizeof(T) / sizeof(real_t));
			for (int32_t i = 0; i < p_count; i++) {
				w[i] = read_reals<T, COMPONENTS>(p_buffer + int64_t(i) * p_element_size, true);
			}
		}
	}
	r_value = array;
	return OK;
}

#define DECODE_PACKED(m_type, m_size)                              \
	{                                                              \
		FAIL_COND_V(len < 4, ERR_INVALID_DATA);                    \
		const int32_t count = read_i32(buf);                       \
		skip(buf, len, 4);                                         \
		FAIL_MUL_OVERFLOW_V(count, m_size, ERR_INVALID_DATA);      \
		FAIL_COND_V(count < 0 || count * m_size > len, ERR_INVALID_DATA); \
		const Error err = read_packed<m_type>(buf, count, int(m_size), r_value); \
		if (err != OK) {                                           \
			return err;                                            \
		}                                                          \
		r_consumed += 4 + int(count * m_size);                     \
	}

#define DECODE_PACKED_REALS(m_type, m_count)                                               \
	{                                                                                      \
		FAIL_COND_V(len < 4, ERR_INVALID_DATA);                                            \
		const int32_t count = read_i32(buf);                                               \
		skip(buf, len, 4);                                                                 \
		if (header & HEADER_DATA_FLAG_64) {                                                \
			FAIL_MUL_OVERFLOW_V(count, sizeof(double) * m_count, ERR_INVALID_DATA);        \
			FAIL_COND_V(count < 0 || count * sizeof(double) * m_count > (size_t)len, ERR_INVALID_DATA); \
			const Error err = read_packed<m_type>(buf, count, int(sizeof(double) * m_count), r_value); \
			if (err != OK) {                                                               \
				return err;                                                                \
			}                                                                              \
			r_consumed += 4 + int(count * sizeof(double) * m_count);                       \
		} else {                                                                           \
			FAIL_MUL_OVERFLOW_V(count, sizeof(float) * m_count, ERR_INVALID_DATA);         \
			FAIL_COND_V(count < 0 || count * sizeof(float) * m_count > (size_t)len, ERR_INVALID_DATA); \
			const Error err = read_packed<m_type>(buf, count, int(sizeof(float) * m_count), r_value); \
			if (err != OK) {                                                               \
				return err;                                                                \
			}                                                                              \
			r_consumed += 4 + int(count * sizeof(float) * m_count);                        \
		}                                                                                  \
	}

Error decode_node_path(const uint8_t *buf, int len, int &r_consumed, Variant &r_value) {
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const uint32_t first = read_u32(buf);
	if ((first & NODE_PATH_NEW_FORMAT) == 0) {
		// The old form without counts is not read.
		FAIL_FUNC_V(ERR_INVALID_DATA);
	}
	FAIL_COND_V(len < 12, ERR_INVALID_DATA);
	const uint32_t name_count = first & COUNT_MASK;
	const uint32_t flags = read_u32(buf + 8);
	uint64_t subname_count = read_u32(buf + 4);
	if (flags & NODE_PATH_FLAG_EXTRA_SUBNAME) {
		subname_count++;
	}
	skip(buf, len, 12);
	r_consumed += 12;

	// Every name takes at least four bytes, so a false count ends with the bytes.
	Vector<StringName> names;
	Vector<StringName> subnames;
	const uint64_t total = name_count + subname_count;
	for (uint64_t i = 0; i < total; i++) {
		String str;
		const Error err = decode_string(buf, len, r_consumed, str);
		if (err != OK) {
			return err;
		}
		if (i < name_count) {
			names.push_back(StringName(str));
		} else {
			subnames.push_back(StringName(str));
		}
	}
	r_value = NodePath(names, subnames, (flags & NODE_PATH_FLAG_ABSOLUTE) != 0);
	return OK;
}

Error decode_packed_string_array(const uint8_t *buf, int len, int &r_consumed, Variant &r_value) {
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const int32_t count = read_i32(buf);
	skip(buf, len, 4);
	r_consumed += 4;
	PackedStringArray strings;
	// Entries are pushed one by one: each must be present before the next is made room for.
	for (int32_t i = 0; i < count; i++) {
		String str;
		const Error err = decode_string(buf, len, r_consumed, str);
		if (err != OK) {
			return err;
		}
		strings.push_back(str);
	}
	r_value = strings;
	return OK;
}

// Every type without nested values.
[[gnu::noinline]] Error decode_flat(uint32_t header, const uint8_t *buf, int len, int &r_consumed,
		Variant &r_value) {
	switch (Variant::Type(header & HEADER_TYPE_MASK)) {
		case Variant::NIL:
			r_value = Variant();
			break;
		case Variant::BOOL:
			FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			r_value = read_i32(buf) != 0;
			r_consumed += 4;
			break;
		case Variant::INT:
			if (header & HEADER_DATA_FLAG_64) {
				FAIL_COND_V(len < 8, ERR_INVALID_DATA);
				r_value = int64_t(read_u64(buf));
				r_consumed += 8;
			} else {
				FAIL_COND_V(len < 4, ERR_INVALID_DATA);
				r_value = int64_t(read_i32(buf));
				r_consumed += 4;
			}
			break;
		case Variant::FLOAT:
			if (header & HEADER_DATA_FLAG_64) {
				FAIL_COND_V(len < 8, ERR_INVALID_DATA);
				r_value = read_double(buf);
				r_consumed += 8;
			} else {
				FAIL_COND_V(len < 4, ERR_INVALID_DATA);
				r_value = double(read_float(buf));
				r_consumed += 4;
			}
			break;
		case Variant::STRING: {
			String str;
			const Error err = decode_string(buf, len, r_consumed, str);
			if (err != OK) {
				return err;
			}
			r_value = str;
		} break;
		case Variant::VECTOR2:
			DECODE_REALS(Vector2, 2);
			break;
		case Variant::VECTOR2I:
			DECODE_WORDS(Vector2i, 2);
			break;
		case Variant::RECT2:
			DECODE_REALS(Rect2, 4);
			break;
		case Variant::RECT2I:
			DECODE_WORDS(Rect2i, 4);
			break;
		case Variant::VECTOR3:
			DECODE_REALS(Vector3, 3);
			break;
		case Variant::VECTOR3I:
			DECODE_WORDS(Vector3i, 3);
			break;
		case Variant::TRANSFORM2D:
			DECODE_REALS(Transform2D, 6);
			break;
		case Variant::VECTOR4:
			DECODE_REALS(Vector4, 4);
			break;
		case Variant::VECTOR4I:
			DECODE_WORDS(Vector4i, 4);
			break;
		case Variant::PLANE:
			DECODE_REALS(Plane, 4);
			break;
		case Variant::QUATERNION:
			DECODE_REALS(Quaternion, 4);
			break;
		case Variant::AABB:
			DECODE_REALS(::AABB, 6);
			break;
		case Variant::BASIS:
			DECODE_REALS(Basis, 9);
			break;
		case Variant::TRANSFORM3D:
			DECODE_REALS(Transform3D, 12);
			break;
		case Variant::PROJECTION:
			DECODE_REALS(Projection, 16);
			break;
		case Variant::COLOR:
			DECODE_WORDS(Color, 4);
			break;
		case Variant::STRING_NAME: {
			String str;
			const Error err = decode_string(buf, len, r_consumed, str);
			if (err != OK) {
				return err;
			}
			r_value = StringName(str);
		} break;
		case Variant::NODE_PATH:
			return decode_node_path(buf, len, r_consumed, r_value);
		case Variant::RID:
			FAIL_COND_V(len < 8, ERR_INVALID_DATA);
			r_value = ::RID::from_uint64(read_u64(buf));
			r_consumed += 8;
			break;
		case Variant::CALLABLE:
			r_value = Callable();
			break;
		case Variant::SIGNAL: {
			String name;
			const Error err = decode_string(buf, len, r_consumed, name);
			if (err != OK) {
				return err;
			}
			FAIL_COND_V(len < 8, ERR_INVALID_DATA);
			r_value = Signal(ObjectID(read_u64(buf)), StringName(name));
			r_consumed += 8;
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t count = read_i32(buf);
			skip(buf, len, 4);
			FAIL_COND_V(count < 0 || count > len, ERR_INVALID_DATA);
			const Error err = read_packed<uint8_t>(buf, count, 1, r_value);
			if (err != OK) {
				return err;
			}
			// The padding counts as consumed even where the buffer ends before it.
			r_consumed += 4 + count + (4 - count % 4) % 4;
		} break;
		case Variant::PACKED_INT32_ARRAY:
			DECODE_PACKED(int32_t, 4);
			break;
		case Variant::PACKED_INT64_ARRAY:
			DECODE_PACKED(int64_t, 8);
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			DECODE_PACKED(float, 4);
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			DECODE_PACKED(double, 8);
			break;
		case Variant::PACKED_STRING_ARRAY:
			return decode_packed_string_array(buf, len, r_consumed, r_value);
		case Variant::PACKED_VECTOR2_ARRAY:
			DECODE_PACKED_REALS(Vector2, 2);
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			DECODE_PACKED_REALS(Vector3, 3);
			break;
		case Variant::PACKED_COLOR_ARRAY:
			DECODE_PACKED(Color, 4 * 4);
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			DECODE_PACKED_REALS(Vector4, 4);
			break;
		default:
			return ERR_BUG; // Objects and containers are decoded elsewhere.
	}
	return OK;
}

// Plain objects made by the decode under way on this thread. No reference holds them, so when the
// decode fails they are freed here; when it succeeds they are the caller's.
thread_local LocalVector<ObjectID> plain_objects_made;

void free_plain_objects_since(uint32_t p_mark) {
	for (uint32_t i = p_mark; i < plain_objects_made.size(); i++) {
		Object *object = ObjectDB::get_instance(plain_objects_made[i]);
		if (object != nullptr) {
			memdelete(object);
		}
	}
	plain_objects_made.resize(p_mark);
}

Error apply_object_property(Object *p_object, const String &p_name, const Variant &p_value) {
	if (p_name == "script" && p_value.get_type() != Variant::NIL) {
		FAIL_COND_V_MSG(p_value.get_type() != Variant::STRING, ERR_INVALID_DATA,
				"Invalid value for \"script\" property, expected script path as String.");
		const String path = p_value;
		FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://") || !script_path_exists(path),
				ERR_INVALID_DATA, vformat("Invalid script path \"%s\".", path));
		const Ref<Script> script = marshalls_load_script(path);
		FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
		p_object->set_script(script);
		return OK;
	}
	p_object->set(StringName(p_name), p_value);
	return OK;
}

[[gnu::noinline]] Error decode_object(uint32_t header, const uint8_t *buf, int len, int &r_consumed,
		bool p_allow_objects, int p_depth, Variant &r_value) {
	if (header & HEADER_DATA_FLAG_OBJECT_AS_ID) {
		FAIL_COND_V(len < 8, ERR_INVALID_DATA);
		const uint64_t id = read_u64(buf);
		r_consumed += 8;
		if (id == 0) {
			r_value = Variant(static_cast<const Object *>(nullptr));
			return OK;
		}
		Ref<EncodedObjectAsID> encoded;
		encoded.instantiate();
		encoded->set_object_id(ObjectID(id));
		r_value = encoded;
		return OK;
	}

	FAIL_COND_V(!p_allow_objects, ERR_UNAUTHORIZED);
	String str;
	Error err = decode_string(buf, len, r_consumed, str);
	if (err != OK) {
		return err;
	}
	if (str.is_empty()) {
		r_value = Variant(static_cast<const Object *>(nullptr));
		return OK;
	}
	FAIL_COND_V(!ClassDB::can_instantiate(str), ERR_INVALID_DATA);
	Object *obj = ClassDB::instantiate(str);
	FAIL_NULL_V(obj, ERR_UNAVAILABLE);

	// A counted object is held from here on, so a failure below releases it with the value.
	const bool counted = obj->get_instance_id().is_ref_counted();
	const Variant held = counted ? Variant(obj) : Variant();
	if (!counted) {
		plain_objects_made.push_back(obj->get_instance_id());
	}

	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const int32_t count = read_i32(buf);
	skip(buf, len, 4);
	r_consumed += 4;
	for (int32_t i = 0; i < count; i++) {
		String name;
		err = decode_string(buf, len, r_consumed, name);
		if (err != OK) {
			return err;
		}
		Variant value;
		int used = 0;
		err = decode_variant(value, buf, len, &used, true, p_depth + 1);
		if (err != OK) {
			return err;
		}
		skip(buf, len, used);
		r_consumed += used;
		err = apply_object_property(obj, name, value);
		if (err != OK) {
			return err;
		}
	}
	r_value = counted ? held : Variant(obj);
	return OK;
}

[[gnu::noinline]] Error decode_dictionary(uint32_t header, const uint8_t *buf, int len, int &r_consumed,
		bool p_allow_objects, int p_depth, Variant &r_value) {
	ContainerElementType key_type;
	ContainerElementType value_type;
	Error err = decode_container_type(buf, len, r_consumed,
			(header >> HEADER_ELEMENT_KIND_SHIFT) & HEADER_KIND_MASK, p_allow_objects, key_type);
	if (err != OK) {
		return err;
	}
	err = decode_container_type(buf, len, r_consumed, (header >> HEADER_VALUE_KIND_SHIFT) & HEADER_KIND_MASK,
			p_allow_objects, value_type);
	if (err != OK) {
		return err;
	}
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const uint32_t count = read_u32(buf) & COUNT_MASK;
	skip(buf, len, 4);
	r_consumed += 4;

	Dictionary dictionary;
	if (key_type.builtin_type != Variant::NIL || value_type.builtin_type != Variant::NIL) {
		dictionary.set_typed(key_type, value_type);
	}
	// Every entry takes at least eight bytes, so a false count ends with the bytes.
	for (uint32_t i = 0; i < count; i++) {
		Variant key;
		int used = 0;
		err = decode_variant(key, buf, len, &used, p_allow_objects, p_depth + 1);
		FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		skip(buf, len, used);
		r_consumed += used;

		Variant value;
		err = decode_variant(value, buf, len, &used, p_allow_objects, p_depth + 1);
		FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		skip(buf, len, used);
		r_consumed += used;
		dictionary.set(key, value);
	}
	r_value = dictionary;
	return OK;
}

[[gnu::noinline]] Error decode_array(uint32_t header, const uint8_t *buf, int len, int &r_consumed,
		bool p_allow_objects, int p_depth, Variant &r_value) {
	ContainerElementType element_type;
	Error err = decode_container_type(buf, len, r_consumed, (header >> HEADER_ELEMENT_KIND_SHIFT) & HEADER_KIND_MASK,
			p_allow_objects, element_type);
	if (err != OK) {
		return err;
	}
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const uint32_t count = read_u32(buf) & COUNT_MASK;
	skip(buf, len, 4);
	r_consumed += 4;

	Array array;
	if (element_type.builtin_type != Variant::NIL) {
		array.set_typed(element_type);
	}
	// Every element takes at least four bytes, so a false count ends with the bytes.
	for (uint32_t i = 0; i < count; i++) {
		Variant element;
		int used = 0;
		err = decode_variant(element, buf, len, &used, p_allow_objects, p_depth + 1);
		FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
		skip(buf, len, used);
		r_consumed += used;
		array.push_back(element);
	}
	r_value = array;
	return OK;
}

// Writing. With a null buffer only the length grows.

class EncodeWriter {
	uint8_t *buffer;
	int length = 0;

public:
	explicit EncodeWriter(uint8_t *p_buffer) :
			buffer(p_buffer) {}

	uint8_t *position() const { return buffer; }
	int get_length() const { return length; }

	void put_bytes(const void *p_bytes, int p_count) {
		if (buffer != nullptr && p_count > 0) {
			memcpy(buffer, p_bytes, size_t(p_count));
			buffer += p_count;
		}
		length += p_count;
	}
	void put_zeros(int p_count) {
		if (buffer != nullptr && p_count > 0) {
			memset(buffer, 0, size_t(p_count));
			buffer += p_count;
		}
		length += p_count;
	}
	void put_u32(uint32_t p_value) { put_bytes(&p_value, 4); }
	void put_u64(uint64_t p_value) { put_bytes(&p_value, 8); }
	void put_float(float p_value) { put_bytes(&p_value, 4); }
	void put_double(double p_value) { put_bytes(&p_value, 8); }
	// Moves past what a nested call wrote.
	void advance(int p_count) {
		if (buffer != nullptr) {
			buffer += p_count;
		}
		length += p_count;
	}

	void put_string(const String &p_string) {
		const NarrowString utf8 = p_string.to_utf8_bytes();
		const int count = int(utf8.length());
		put_u32(uint32_t(count));
		put_bytes(utf8.get_data(), count);
		put_zeros((4 - count % 4) % 4);
	}
	// Math values as their 32-bit components; reals leave as float32, the engine's real type.
	template <class T>
	void put_words(const T &p_value) {
		static_assert(sizeof(T) % 4 == 0 && std::is_trivially_copyable_v<T>);
		put_bytes(&p_value, int(sizeof(T)));
	}
	template <class T>
	void put_packed(const Vector<T> &p_array) {
		const int count = int(p_array.size());
		put_u32(uint32_t(count));
		put_bytes(p_array.ptr(), count * int(sizeof(T)));
	}
};

uint32_t container_kind(const ContainerElementType &p_type, bool p_full_objects) {
	if (p_type.builtin_type == Variant::NIL) {
		return CONTAINER_UNTYPED;
	}
	if (p_type.script != nullptr) {
		return p_full_objects ? CONTAINER_SCRIPT : CONTAINER_CLASS_NAME;
	}
	if (!p_type.class_name.is_empty()) {
		return CONTAINER_CLASS_NAME;
	}
	return CONTAINER_BUILTIN;
}

Error encode_container_type(EncodeWriter &r_writer, const ContainerElementType &p_type, bool p_full_objects) {
	switch (container_kind(p_type, p_full_objects)) {
		case CONTAINER_UNTYPED:
			break;
		case CONTAINER_BUILTIN:
			r_writer.put_u32(uint32_t(p_type.builtin_type));
			break;
		case CONTAINER_CLASS_NAME:
			r_writer.put_string(p_full_objects ? String(p_type.class_name) : String(ENCODED_OBJECT_CLASS));
			break;
		default: { // CONTAINER_SCRIPT
			const String path = p_type.script->get_path();
			FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE,
					"Failed to encode a path to a custom script for a container type.");
			r_writer.put_string(path);
		} break;
	}
	return OK;
}

// Encodes a nested value at the writer's position.
Error encode_child(EncodeWriter &r_writer, const Variant &p_value, bool p_full_objects, int p_depth) {
	int len = 0;
	const Error err = encode_variant(p_value, r_writer.position(), len, p_full_objects, p_depth);
	FAIL_COND_V(err, err);
	FAIL_COND_V(len % 4, ERR_BUG);
	r_writer.advance(len);
	return OK;
}

[[gnu::noinline]] Error encode_full_object(EncodeWriter &r_writer, Object *obj, int p_depth) {
	FAIL_COND_V(!ClassDB::can_instantiate(obj->get_class()), ERR_INVALID_PARAMETER);
	r_writer.put_string(obj->get_class());

	List<PropertyInfo> properties;
	obj->get_property_list(&properties);
	uint32_t stored = 0;
	for (const List<PropertyInfo>::Element *E = properties.front(); E; E = E->next()) {
		if (E->get().usage & PROPERTY_USAGE_STORAGE) {
			stored++;
		}
	}
	r_writer.put_u32(stored);

	for (const List<PropertyInfo>::Element *E = properties.front(); E; E = E->next()) {
		const PropertyInfo &property = E->get();
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		r_writer.put_string(property.name);
		Variant value;
		if (property.name == "script") {
			const Script *script = Object::cast_to<Script>(obj->get_script().get_live_object());
			if (script != nullptr) {
				const String path = script->get_path();
				FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE,
						"Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(StringName(property.name));
		}
		const Error err = encode_child(r_writer, value, true, p_depth + 1);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

[[gnu::noinline]] Error encode_dictionary(EncodeWriter &r_writer, const Dictionary &p_dictionary,
		bool p_full_objects, int p_depth) {
	Error err = encode_container_type(r_writer, p_dictionary.get_typed_key_type(), p_full_objects);
	if (err != OK) {
		return err;
	}
	err = encode_container_type(r_writer, p_dictionary.get_typed_value_type(), p_full_objects);
	if (err != OK) {
		return err;
	}
	r_writer.put_u32(uint32_t(p_dictionary.size()));
	for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end(); ++it) {
		err = encode_child(r_writer, it.key(), p_full_objects, p_depth + 1);
		if (err != OK) {
			return err;
		}
		err = encode_child(r_writer, it.value(), p_full_objects, p_depth + 1);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

[[gnu::noinline]] Error encode_array(EncodeWriter &r_writer, const Array &p_array, bool p_full_objects,
		int p_depth) {
	const Error err = encode_container_type(r_writer, p_array.get_typed_element_type(), p_full_objects);
	if (err != OK) {
		return err;
	}
	int64_t count = 0;
	const Variant *elements = p_array.elements_view(count);
	r_writer.put_u32(uint32_t(count));
	for (int64_t i = 0; i < count; i++) {
		const Error child_err = encode_child(r_writer, elements[i], p_full_objects, p_depth + 1);
		if (child_err != OK) {
			return child_err;
		}
	}
	return OK;
}

void encode_node_path(EncodeWriter &r_writer, const NodePath &p_path) {
	const int names = p_path.get_name_count();
	const int subnames = p_path.get_subname_count();
	r_writer.put_u32(uint32_t(names) | NODE_PATH_NEW_FORMAT);
	r_writer.put_u32(uint32_t(subnames));
	r_writer.put_u32(p_path.is_absolute() ? NODE_PATH_FLAG_ABSOLUTE : 0);
	for (int i = 0; i < names; i++) {
		r_writer.put_string(p_path.get_name(i));
	}
	for (int i = 0; i < subnames; i++) {
		r_writer.put_string(p_path.get_subname(i));
	}
}

void encode_packed_strings(EncodeWriter &r_writer, const PackedStringArray &p_strings) {
	r_writer.put_u32(uint32_t(p_strings.size()));
	for (int64_t i = 0; i < p_strings.size(); i++) {
		// Each entry counts and carries its terminating zero.
		const NarrowString utf8 = p_strings[i].to_utf8_bytes();
		const int count = int(utf8.length()) + 1;
		r_writer.put_u32(uint32_t(count));
		r_writer.put_bytes(utf8.get_data(), count - 1);
		r_writer.put_zeros(1 + (4 - count % 4) % 4);
	}
}

uint32_t encode_header(const Variant &p_variant, bool p_full_objects) {
	uint32_t header = uint32_t(p_variant.get_type());
	switch (p_variant.get_type()) {
		case Variant::INT: {
			const int64_t value = p_variant;
			if (value != int64_t(int32_t(value))) {
				header |= HEADER_DATA_FLAG_64;
			}
		} break;
		case Variant::FLOAT: {
			const double value = p_variant;
			// Finite values beyond the float range are checked first: narrowing them is undefined.
			const bool in_float_range = std::isinf(value) || std::fabs(value) <= double(FLT_MAX);
			if (!in_float_range || double(float(value)) != value) {
				header |= HEADER_DATA_FLAG_64;
			}
		} break;
		case Variant::OBJECT:
			if (!p_full_objects) {
				header |= HEADER_DATA_FLAG_OBJECT_AS_ID;
			}
			break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_variant;
			header |= container_kind(dictionary.get_typed_key_type(), p_full_objects) << HEADER_ELEMENT_KIND_SHIFT;
			header |= container_kind(dictionary.get_typed_value_type(), p_full_objects) << HEADER_VALUE_KIND_SHIFT;
		} break;
		case Variant::ARRAY: {
			const Array array = p_variant;
			header |= container_kind(array.get_typed_element_type(), p_full_objects) << HEADER_ELEMENT_KIND_SHIFT;
		} break;
		default:
			break;
	}
	return header;
}

// Every type without nested values.
[[gnu::noinline]] void encode_flat(EncodeWriter &r_writer, const Variant &p_variant, uint32_t p_header) {
	switch (p_variant.get_type()) {
		case Variant::BOOL:
			r_writer.put_u32(bool(p_variant) ? 1 : 0);
			break;
		case Variant::INT:
			if (p_header & HEADER_DATA_FLAG_64) {
				r_writer.put_u64(uint64_t(int64_t(p_variant)));
			} else {
				r_writer.put_u32(uint32_t(int32_t(int64_t(p_variant))));
			}
			break;
		case Variant::FLOAT:
			if (p_header & HEADER_DATA_FLAG_64) {
				r_writer.put_double(double(p_variant));
			} else {
				r_writer.put_float(float(double(p_variant)));
			}
			break;
		case Variant::STRING:
			r_writer.put_string(String(p_variant));
			break;
		case Variant::VECTOR2:
			r_writer.put_words(Vector2(p_variant));
			break;
		case Variant::VECTOR2I:
			r_writer.put_words(Vector2i(p_variant));
			break;
		case Variant::RECT2:
			r_writer.put_words(Rect2(p_variant));
			break;
		case Variant::RECT2I:
			r_writer.put_words(Rect2i(p_variant));
			break;
		case Variant::VECTOR3:
			r_writer.put_words(Vector3(p_variant));
			break;
		case Variant::VECTOR3I:
			r_writer.put_words(Vector3i(p_variant));
			break;
		case Variant::TRANSFORM2D:
			r_writer.put_words(Transform2D(p_variant));
			break;
		case Variant::VECTOR4:
			r_writer.put_words(Vector4(p_variant));
			break;
		case Variant::VECTOR4I:
			r_writer.put_words(Vector4i(p_variant));
			break;
		case Variant::PLANE:
			r_writer.put_words(Plane(p_variant));
			break;
		case Variant::QUATERNION:
			r_writer.put_words(Quaternion(p_variant));
			break;
		case Variant::AABB:
			r_writer.put_words(::AABB(p_variant));
			break;
		case Variant::BASIS:
			r_writer.put_words(Basis(p_variant));
			break;
		case Variant::TRANSFORM3D:
			r_writer.put_words(Transform3D(p_variant));
			break;
		case Variant::PROJECTION:
			r_writer.put_words(Projection(p_variant));
			break;
		case Variant::COLOR:
			r_writer.put_words(Color(p_variant));
			break;
		case Variant::STRING_NAME:
			r_writer.put_string(String(StringName(p_variant)));
			break;
		case Variant::NODE_PATH:
			encode_node_path(r_writer, NodePath(p_variant));
			break;
		case Variant::RID:
			r_writer.put_u64(::RID(p_variant).get_id());
			break;
		case Variant::SIGNAL: {
			const Signal signal = p_variant;
			r_writer.put_string(String(signal.get_name()));
			r_writer.put_u64(uint64_t(signal.get_object_id()));
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			const PackedByteArray bytes = p_variant;
			r_writer.put_packed(bytes);
			r_writer.put_zeros((4 - int(bytes.size()) % 4) % 4);
		} break;
		case Variant::PACKED_INT32_ARRAY:
			r_writer.put_packed(PackedInt32Array(p_variant));
			break;
		case Variant::PACKED_INT64_ARRAY:
			r_writer.put_packed(PackedInt64Array(p_variant));
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			r_writer.put_packed(PackedFloat32Array(p_variant));
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			r_writer.put_packed(PackedFloat64Array(p_variant));
			break;
		case Variant::PACKED_STRING_ARRAY:
			encode_packed_strings(r_writer, PackedStringArray(p_variant));
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			r_writer.put_packed(PackedVector2Array(p_variant));
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			r_writer.put_packed(PackedVector3Array(p_variant));
			break;
		case Variant::PACKED_COLOR_ARRAY:
			r_writer.put_packed(PackedColorArray(p_variant));
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			r_writer.put_packed(PackedVector4Array(p_variant));
			break;
		default: // Nil and Callable carry no payload.
			break;
	}
}

} // namespace

void EncodedObjectAsID::_bind_methods() {
	ClassDB::bind_method("set_object_id", &EncodedObjectAsID::set_object_id);
	ClassDB::bind_method("get_object_id", &EncodedObjectAsID::get_object_id);
	ClassDB::add_property(get_class_static(),
			PropertyInfo(Variant::INT, "object_id", PROPERTY_HINT_NONE, String(),
					PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR),
			"set_object_id", "get_object_id");
}

void EncodedObjectAsID::set_object_id(ObjectID p_id) {
	id = p_id;
}

ObjectID EncodedObjectAsID::get_object_id() const {
	return id;
}

Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects, int p_depth) {
	if (p_depth > MAX_VARIANT_ENCODING_DEPTH) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_depth > Variant::MAX_RECURSION_DEPTH\" is true. Returning: ERR_OUT_OF_MEMORY",
				"Potential infinite recursion detected. Bailing.");
		return ERR_OUT_OF_MEMORY;
	}
	r_len = 0;
	EncodeWriter writer(r_buffer);
	Object *object = nullptr;
	if (p_variant.get_type() == Variant::OBJECT) {
		object = p_variant.get_live_object();
		if (object == nullptr) {
			// A null or freed object travels as nil.
			writer.put_u32(Variant::NIL);
			r_len = writer.get_length();
			return OK;
		}
	}

	const uint32_t header = encode_header(p_variant, p_full_objects);
	writer.put_u32(header);
	Error err = OK;
	switch (p_variant.get_type()) {
		case Variant::OBJECT:
			if (p_full_objects) {
				err = encode_full_object(writer, object, p_depth);
			} else {
				writer.put_u64(uint64_t(object->get_instance_id()));
			}
			break;
		case Variant::DICTIONARY:
			err = encode_dictionary(writer, Dictionary(p_variant), p_full_objects, p_depth);
			break;
		case Variant::ARRAY:
			err = encode_array(writer, Array(p_variant), p_full_objects, p_depth);
			break;
		default:
			encode_flat(writer, p_variant, header);
			break;
	}
	r_len = writer.get_length();
	return err;
}

Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len, bool p_allow_objects,
		int p_depth) {
	if (p_depth > MAX_VARIANT_ENCODING_DEPTH) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_depth > Variant::MAX_RECURSION_DEPTH\" is true. Returning: ERR_OUT_OF_MEMORY",
				"Variant is too deep. Bailing.");
		return ERR_OUT_OF_MEMORY;
	}
	const int len = p_len;
	FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const uint32_t header = read_u32(p_buffer);
	FAIL_COND_V((header & 0xFF) >= Variant::VARIANT_MAX, ERR_INVALID_DATA);

	const uint8_t *payload = p_buffer + 4;
	const int remaining = len - 4;
	int consumed = 4;
	const uint32_t plain_objects_mark = plain_objects_made.size();
	Variant value;
	Error err = OK;
	switch (Variant::Type(header & HEADER_TYPE_MASK)) {
		case Variant::OBJECT:
			err = decode_object(header, payload, remaining, consumed, p_allow_objects, p_depth, value);
			break;
		case Variant::DICTIONARY:
			err = decode_dictionary(header, payload, remaining, consumed, p_allow_objects, p_depth, value);
			break;
		case Variant::ARRAY:
			err = decode_array(header, payload, remaining, consumed, p_allow_objects, p_depth, value);
			break;
		default:
			err = decode_flat(header, payload, remaining, consumed, value);
			break;
	}
	if (p_depth == 0) {
		// Only the whole value succeeds or fails; nested calls leave the objects to it.
		if (err != OK) {
			value = Variant();
			free_plain_objects_since(plain_objects_mark);
		} else {
			plain_objects_made.resize(plain_objects_mark);
		}
	}
	if (err != OK) {
		return err;
	}
	r_variant = value;
	if (r_len != nullptr) {
		*r_len = consumed;
	}
	return OK;
}
