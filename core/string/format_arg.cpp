#include "core/string/format_arg.h"

#include "core/math/math_funcs.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

int64_t FormatArg::to_int64() const {
	switch (type) {
		case BOOL:
		case INT:
			return integer;
		case FLOAT:
			return Math::float_to_int<int64_t>(real);
		default:
			return 0;
	}
}

int32_t FormatArg::to_int32() const {
	switch (type) {
		case BOOL:
		case INT:
			return int32_t(uint32_t(uint64_t(integer)));
		case FLOAT:
			return Math::float_to_int<int32_t>(real);
		default:
			return 0;
	}
}

uint32_t FormatArg::to_uint32() const {
	return uint32_t(uint64_t(to_int64()));
}

double FormatArg::to_double() const {
	switch (type) {
		case BOOL:
		case INT:
			return double(integer);
		case FLOAT:
			return real;
		default:
			return 0.0;
	}
}

String FormatArg::to_text() const {
	switch (type) {
		case NIL:
			return String("<null>");
		case BOOL:
			return String(integer ? "true" : "false");
		case INT:
			return int_to_string(integer);
		case FLOAT:
			return String::real_to_text(real, true);
		default:
			return text_of ? text_of(source) : String();
	}
}

namespace {

template <typename T>
String text_of_value(const void *p_source) {
	return String(*static_cast<const T *>(p_source));
}

// The source is the text itself, zero-terminated.
template <typename Unit>
String text_of_units(const void *p_source) {
	return String(static_cast<const Unit *>(p_source));
}

template <typename Unit>
FormatArg text_arg(const Unit *p_source) {
	FormatArg arg;
	arg.type = FormatArg::STRING;
	arg.source = p_source;
	arg.text_of = text_of_units<Unit>;
	return arg;
}

template <typename V>
void set_components(FormatArg &r_arg, const V &p_value, int p_count) {
	for (int i = 0; i < p_count; i++) {
		r_arg.components[i] = float(p_value[i]);
	}
	for (int i = p_count; i < 4; i++) {
		r_arg.components[i] = 0.0f;
	}
}

template <typename V>
FormatArg vector_arg(FormatArg::Type p_type, const V &p_value, int p_count) {
	FormatArg arg;
	arg.type = p_type;
	set_components(arg, p_value, p_count);
	arg.source = &p_value;
	arg.text_of = text_of_value<V>;
	return arg;
}

} // namespace

FormatArg format_arg(const String &p_value) {
	FormatArg arg;
	arg.type = FormatArg::STRING;
	arg.source = &p_value;
	arg.text_of = text_of_value<String>;
	return arg;
}

// A name keeps its own value type, which "%c" does not take.
FormatArg format_arg(const StringName &p_value) {
	FormatArg arg;
	arg.type = FormatArg::STRING_NAME;
	arg.source = &p_value;
	arg.text_of = text_of_value<StringName>;
	return arg;
}

FormatArg format_arg(const char *p_value) {
	return text_arg(p_value);
}

FormatArg format_arg(const char32_t *p_value) {
	return text_arg(p_value);
}

FormatArg format_arg(const Vector2 &p_value) {
	return vector_arg(FormatArg::VECTOR2, p_value, 2);
}

FormatArg format_arg(const Vector2i &p_value) {
	return vector_arg(FormatArg::VECTOR2I, p_value, 2);
}

FormatArg format_arg(const Vector3 &p_value) {
	return vector_arg(FormatArg::VECTOR3, p_value, 3);
}

FormatArg format_arg(const Vector3i &p_value) {
	return vector_arg(FormatArg::VECTOR3I, p_value, 3);
}

FormatArg format_arg(const Vector4 &p_value) {
	return vector_arg(FormatArg::VECTOR4, p_value, 4);
}

FormatArg format_arg(const Vector4i &p_value) {
	return vector_arg(FormatArg::VECTOR4I, p_value, 4);
}

namespace {

String text_of_variant(const void *p_source) {
	return static_cast<const Variant *>(p_source)->operator String();
}

} // namespace

FormatArg format_arg(const Variant &p_value) {
	FormatArg arg;
	arg.type = int32_t(p_value.get_type());
	arg.source = &p_value;
	arg.text_of = text_of_variant;
	switch (p_value.get_type()) {
		case Variant::BOOL:
			arg.integer = p_value.operator bool() ? 1 : 0;
			break;
		case Variant::INT:
			arg.integer = p_value.operator int64_t();
			break;
		case Variant::FLOAT:
			arg.real = p_value.operator double();
			break;
		case Variant::VECTOR2:
			set_components(arg, p_value.operator Vector2(), 2);
			break;
		case Variant::VECTOR2I:
			set_components(arg, p_value.operator Vector2i(), 2);
			break;
		case Variant::VECTOR3:
			set_components(arg, p_value.operator Vector3(), 3);
			break;
		case Variant::VECTOR3I:
			set_components(arg, p_value.operator Vector3i(), 3);
			break;
		case Variant::VECTOR4:
			set_components(arg, p_value.operator Vector4(), 4);
			break;
		case Variant::VECTOR4I:
			set_components(arg, p_value.operator Vector4i(), 4);
			break;
		default:
			break;
	}
	return arg;
}
