#pragma once

#include <cstdint>
#include <type_traits>

class String;
class StringName;
class Variant;
struct Vector2;
struct Vector2i;
struct Vector3;
struct Vector3i;
struct Vector4;
struct Vector4i;

// One value handed to String::sprintf: its type number (the numbers of the engine's value type),
// the payload the directives read, and where its text comes from. A view points at the value it was
// made from and lives no longer than one formatting call.
struct FormatArg {
	// The value-type numbers the formatter tells apart; a view may carry any other number too, and
	// then only its text is used.
	enum Type : int32_t {
		NIL = 0,
		BOOL = 1,
		INT = 2,
		FLOAT = 3,
		STRING = 4,
		VECTOR2 = 5,
		VECTOR2I = 6,
		VECTOR3 = 9,
		VECTOR3I = 10,
		VECTOR4 = 12,
		VECTOR4I = 13,
		STRING_NAME = 21,
		OBJECT = 24,
		DICTIONARY = 27,
		ARRAY = 28,
	};

	int32_t type = NIL;
	union {
		int64_t integer = 0; // BOOL (0 or 1) and INT.
		double real; // FLOAT.
		float components[4]; // The vector types; integer components converted, unused ones 0.
	};
	// The text of a value whose text is not built from the payload (text, vectors, and any type a
	// view brings along): text_of(source). Without it such a value's text is empty.
	const void *source = nullptr;
	String (*text_of)(const void *p_source) = nullptr;

	// Readings by the value type's conversion rules: BOOL, INT and FLOAT convert (floats truncated
	// toward zero, out-of-range ones to the most negative value before narrowing), every other type
	// reads 0.
	int64_t to_int64() const;
	int32_t to_int32() const;
	// The code-point reading: the 64-bit reading's low 32 bits.
	uint32_t to_uint32() const;
	double to_double() const;
	// The text "%s" writes: "<null>", "true"/"false", decimal digits, the real-number text with ".0"
	// kept for integral floats, or text_of(source).
	String to_text() const;
};

// Builders of views from C++ values; vformat picks one per argument by overload. To format another
// type, add an overload of format_arg for it.

template <typename T>
	requires std::is_same_v<T, bool>
constexpr FormatArg format_arg(T p_value) {
	FormatArg arg;
	arg.type = FormatArg::BOOL;
	arg.integer = p_value ? 1 : 0;
	return arg;
}

// Every integer type, characters included; unsigned 64-bit values keep their bits.
template <typename T>
	requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
constexpr FormatArg format_arg(T p_value) {
	FormatArg arg;
	arg.type = FormatArg::INT;
	arg.integer = int64_t(p_value);
	return arg;
}

template <typename T>
	requires std::is_enum_v<T>
constexpr FormatArg format_arg(T p_value) {
	return format_arg(std::underlying_type_t<T>(p_value));
}

template <typename T>
	requires std::is_floating_point_v<T>
constexpr FormatArg format_arg(T p_value) {
	FormatArg arg;
	arg.type = FormatArg::FLOAT;
	arg.real = double(p_value);
	return arg;
}

FormatArg format_arg(const String &p_value);
FormatArg format_arg(const StringName &p_value);
// Latin-1 text; null reads as the empty text.
FormatArg format_arg(const char *p_value);
FormatArg format_arg(const char32_t *p_value);
FormatArg format_arg(const Vector2 &p_value);
FormatArg format_arg(const Vector2i &p_value);
FormatArg format_arg(const Vector3 &p_value);
FormatArg format_arg(const Vector3i &p_value);
FormatArg format_arg(const Vector4 &p_value);
FormatArg format_arg(const Vector4i &p_value);
// A value's own type number and payload; its text is the value's text form. The view points at the
// value.
FormatArg format_arg(const Variant &p_value);
