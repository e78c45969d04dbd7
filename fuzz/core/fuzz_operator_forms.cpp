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
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"
#include "fuzz/core/fuzz_flat_value.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A fuzzer-chosen operator and operand types with fuzzer-chosen payloads, evaluated through the
// three forms of the table, as scripts (evaluate), compiled scripts (validated) and native
// extensions (pointer) reach them. No form may trap or hit undefined behaviour (run with UBSan), and
// where the evaluate form succeeds the other two must give the same bits.
//
// Input: operator byte, left type byte, right type byte, then the payloads.

namespace {

const Variant::Operator OPERATORS[] = {
	Variant::OP_ADD,
	Variant::OP_SUBTRACT,
	Variant::OP_MULTIPLY,
	Variant::OP_DIVIDE,
	Variant::OP_NEGATE,
	Variant::OP_POSITIVE,
	Variant::OP_MODULE,
	Variant::OP_POWER,
	Variant::OP_SHIFT_LEFT,
	Variant::OP_SHIFT_RIGHT,
	Variant::OP_BIT_AND,
	Variant::OP_BIT_OR,
	Variant::OP_BIT_XOR,
	Variant::OP_BIT_NEGATE,
};

// Widths of five digits or more only make the formatter allocate what it was asked for.
bool has_large_width(const String &p_format) {
	int run = 0;
	for (int64_t i = 0; i < p_format.length(); i++) {
		run = (p_format[i] >= '0' && p_format[i] <= '9') ? run + 1 : 0;
		if (run >= 5) {
			return true;
		}
	}
	return false;
}

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

class ByteReader {
	const uint8_t *data;
	size_t remaining;

public:
	ByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), remaining(p_size) {}

	// T filled from the next bytes; missing bytes stay zero.
	template <typename T>
	T take() {
		T value{};
		const size_t count = remaining < sizeof(T) ? remaining : sizeof(T);
		memcpy(static_cast<void *>(&value), data, count);
		data += count;
		remaining -= count;
		return value;
	}

	// A short format-like text: directive characters are likely.
	String take_text() {
		// No '*': a width taken from a fuzzed int only makes the formatter allocate what it was asked
		// for (the formatter's own target covers '*').
		static const char units[] = "%sdvcfxXo0123456789.$-+u ab";
		const uint8_t length = take<uint8_t>() % 12;
		String text;
		for (uint8_t i = 0; i < length; i++) {
			text += char32_t(units[take<uint8_t>() % (sizeof(units) - 1)]);
		}
		return text;
	}
};

Variant make_simple(ByteReader &r_reader);

template <class T>
Variant make_packed(ByteReader &r_reader) {
	Vector<T> elements;
	const uint8_t count = r_reader.take<uint8_t>() % 4;
	for (uint8_t i = 0; i < count; i++) {
		if constexpr (std::is_same_v<T, String>) {
			elements.push_back(r_reader.take_text());
		} else {
			elements.push_back(r_reader.take<T>());
		}
	}
	return Variant(elements);
}

Variant make_value(Variant::Type p_type, ByteReader &r_reader) {
	Variant flat;
	if (fuzz_take_flat_value(p_type, r_reader, flat)) {
		return flat;
	}
	switch (p_type) {
		case Variant::DICTIONARY: {
			Dictionary dictionary;
			dictionary[make_simple(r_reader)] = make_simple(r_reader);
			return dictionary;
		}
		case Variant::ARRAY: {
			Array array;
			const uint8_t count = r_reader.take<uint8_t>() % 4;
			for (uint8_t i = 0; i < count; i++) {
				array.push_back(make_simple(r_reader));
			}
			return array;
		}
		case Variant::PACKED_BYTE_ARRAY:
			return make_packed<uint8_t>(r_reader);
		case Variant::PACKED_INT32_ARRAY:
			return make_packed<int32_t>(r_reader);
		case Variant::PACKED_INT64_ARRAY:
			return make_packed<int64_t>(r_reader);
		case Variant::PACKED_FLOAT32_ARRAY:
			return make_packed<float>(r_reader);
		case Variant::PACKED_FLOAT64_ARRAY:
			return make_packed<double>(r_reader);
		case Variant::PACKED_STRING_ARRAY:
			return make_packed<String>(r_reader);
		case Variant::PACKED_VECTOR2_ARRAY:
			return make_packed<Vector2>(r_reader);
		case Variant::PACKED_VECTOR3_ARRAY:
			return make_packed<Vector3>(r_reader);
		case Variant::PACKED_COLOR_ARRAY:
			return make_packed<Color>(r_reader);
		case Variant::PACKED_VECTOR4_ARRAY:
			return make_packed<Vector4>(r_reader);
		case Variant::OBJECT:
			return Variant(static_cast<Object *>(nullptr));
		default:
			// Paths, RIDs, callables and signals: their default values.
			Variant value;
			retype_result(value, p_type);
			return value;
	}
}

// An element for containers: a number, a text or a vector.
Variant make_simple(ByteReader &r_reader) {
	static const Variant::Type types[] = { Variant::INT, Variant::FLOAT, Variant::STRING, Variant::VECTOR2I };
	return make_value(types[r_reader.take<uint8_t>() % 4], r_reader);
}

size_t value_size(Variant::Type p_type) {
	switch (p_type) {
		case Variant::BOOL:
			return sizeof(bool);
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
			return 8;
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			return 12;
		case Variant::RECT2:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
		case Variant::PLANE:
		case Variant::QUATERNION:
		case Variant::COLOR:
			return 16;
		case Variant::TRANSFORM2D:
		case Variant::AABB:
			return 24;
		case Variant::BASIS:
			return 36;
		case Variant::TRANSFORM3D:
			return 48;
		case Variant::PROJECTION:
			return 64;
		default:
			return 0;
	}
}

template <class T>
bool same_packed(Variant *p_a, Variant *p_b) {
	const Vector<T> &a = *VariantOpAccess::get<Vector<T>>(p_a);
	const Vector<T> &b = *VariantOpAccess::get<Vector<T>>(p_b);
	if (a.size() != b.size()) {
		return false;
	}
	for (int64_t i = 0; i < a.size(); i++) {
		if constexpr (std::is_same_v<T, String>) {
			if (a[i] != b[i]) {
				return false;
			}
		} else if (memcmp(&a[i], &b[i], sizeof(T)) != 0) {
			return false;
		}
	}
	return true;
}

bool same_bits(Variant &p_a, Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	const size_t size = value_size(p_a.get_type());
	if (size > 0) {
		return memcmp(VariantOpAccess::raw_value(&p_a), VariantOpAccess::raw_value(&p_b), size) == 0;
	}
	switch (p_a.get_type()) {
		case Variant::STRING:
			return *VariantOpAccess::get<String>(&p_a) == *VariantOpAccess::get<String>(&p_b);
		case Variant::PACKED_BYTE_ARRAY:
			return same_packed<uint8_t>(&p_a, &p_b);
		case Variant::PACKED_INT32_ARRAY:
			return same_packed<int32_t>(&p_a, &p_b);
		case Variant::PACKED_INT64_ARRAY:
			return same_packed<int64_t>(&p_a, &p_b);
		case Variant::PACKED_FLOAT32_ARRAY:
			return same_packed<float>(&p_a, &p_b);
		case Variant::PACKED_FLOAT64_ARRAY:
			return same_packed<double>(&p_a, &p_b);
		case Variant::PACKED_STRING_ARRAY:
			return same_packed<String>(&p_a, &p_b);
		case Variant::PACKED_VECTOR2_ARRAY:
			return same_packed<Vector2>(&p_a, &p_b);
		case Variant::PACKED_VECTOR3_ARRAY:
			return same_packed<Vector3>(&p_a, &p_b);
		case Variant::PACKED_COLOR_ARRAY:
			return same_packed<Color>(&p_a, &p_b);
		case Variant::PACKED_VECTOR4_ARRAY:
			return same_packed<Vector4>(&p_a, &p_b);
		default:
			// Arrays: their sizes (elements are shared copies of the operands in every form).
			return p_a.get_type() != Variant::ARRAY ||
					VariantOpAccess::get<Array>(&p_a)->size() == VariantOpAccess::get<Array>(&p_b)->size();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	const Variant::Operator op = OPERATORS[reader.take<uint8_t>() % (sizeof(OPERATORS) / sizeof(OPERATORS[0]))];
	const Variant::Type type_a = Variant::Type(reader.take<uint8_t>() % Variant::VARIANT_MAX);
	const Variant::Type type_b = Variant::Type(reader.take<uint8_t>() % Variant::VARIANT_MAX);
	const Variant::Type return_type = Variant::get_operator_return_type(op, type_a, type_b);
	if (return_type == Variant::NIL) {
		return 0;
	}
	Variant left = make_value(type_a, reader);
	Variant right = make_value(type_b, reader);
	if ((type_a == Variant::STRING || type_a == Variant::STRING_NAME) && has_large_width(left.operator String())) {
		return 0;
	}

	Variant evaluated;
	bool valid = false;
	Variant::evaluate(op, left, right, evaluated, valid);

	Variant validated;
	retype_result(validated, return_type);
	Variant::get_validated_operator_evaluator(op, type_a, type_b)(&left, &right, &validated);

	Variant pointer;
	retype_result(pointer, return_type);
	Variant::get_ptr_operator_evaluator(op, type_a, type_b)(VariantOpAccess::raw_value(&left),
			VariantOpAccess::raw_value(&right), VariantOpAccess::raw_value(&pointer));

	check(validated.get_type() == return_type);
	check(pointer.get_type() == return_type);
	if (valid) {
		check(evaluated.get_type() == return_type);
		check(same_bits(evaluated, validated));
		check(same_bits(evaluated, pointer));
	} else {
		check(evaluated.get_type() == Variant::STRING);
	}
	return 0;
}
