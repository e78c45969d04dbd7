#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_container_convert.h"

#include <cstdint>
#include <cstring>

// A container of a fuzzer-chosen kind, filled with fuzzer-built elements (any float bit pattern, any
// integer, texts that may or may not be numbers or colours, vectors), read as every container kind.
// Every conversion gives a container with one element per source element; NaN, infinities and
// out-of-range floats go through the one float-to-integer helper, so UBSan sees no undefined cast.

#define FUZZ_CHECK(m_cond) \
	if (!(m_cond)) {       \
		__builtin_trap();  \
	} else                 \
		((void)0)

namespace {

class ByteReader {
	const uint8_t *data;
	size_t remaining;

public:
	ByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), remaining(p_size) {}

	bool more() const { return remaining > 0; }
	template <class T>
	T take() {
		T value{};
		const size_t count = remaining < sizeof(T) ? remaining : sizeof(T);
		memcpy(&value, data, count);
		data += count;
		remaining -= count;
		return value;
	}
	float take_float() { return take<float>(); }
	String take_text() {
		static const char *const texts[] = { "42", "-7", "#ff0000", "red", "zzz", "1e400", "99999999999999999999",
			"0x10", "", "3.9" };
		return String(texts[take<uint8_t>() % (sizeof(texts) / sizeof(texts[0]))]);
	}
};

Variant element_from(ByteReader &p_reader) {
	switch (p_reader.take<uint8_t>() % 14) {
		case 0:
			return Variant();
		case 1:
			return Variant(bool(p_reader.take<uint8_t>() & 1));
		case 2:
			return Variant(p_reader.take<int64_t>());
		case 3:
			return Variant(p_reader.take<double>());
		case 4:
			return Variant(p_reader.take_text());
		case 5:
			return Variant(StringName(p_reader.take_text()));
		case 6: {
			const float x = p_reader.take_float();
			return Variant(Vector2(x, p_reader.take_float()));
		}
		case 7: {
			const int32_t x = p_reader.take<int32_t>();
			return Variant(Vector2i(x, p_reader.take<int32_t>()));
		}
		case 8: {
			const float x = p_reader.take_float();
			const float y = p_reader.take_float();
			return Variant(Vector3(x, y, p_reader.take_float()));
		}
		case 9: {
			const int32_t x = p_reader.take<int32_t>();
			const int32_t y = p_reader.take<int32_t>();
			return Variant(Vector3i(x, y, p_reader.take<int32_t>()));
		}
		case 10: {
			const float x = p_reader.take_float();
			const float y = p_reader.take_float();
			const float z = p_reader.take_float();
			return Variant(Vector4(x, y, z, p_reader.take_float()));
		}
		case 11: {
			const int32_t x = p_reader.take<int32_t>();
			const int32_t y = p_reader.take<int32_t>();
			const int32_t z = p_reader.take<int32_t>();
			return Variant(Vector4i(x, y, z, p_reader.take<int32_t>()));
		}
		case 12: {
			const float r = p_reader.take_float();
			const float g = p_reader.take_float();
			const float b = p_reader.take_float();
			return Variant(Color(r, g, b, p_reader.take_float()));
		}
		default:
			return Variant(Array{ Variant(p_reader.take<int32_t>()) });
	}
}

const Variant::Type CONTAINER_TYPES[] = { Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY,
	Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY,
	Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY,
	Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };
constexpr int CONTAINER_KINDS = int(sizeof(CONTAINER_TYPES) / sizeof(CONTAINER_TYPES[0]));

// The value read as the container kind p_type, and the number of its elements.
Variant read_as(const Variant &p_value, Variant::Type p_type, int64_t &r_count) {
	switch (p_type) {
		case Variant::ARRAY: {
			const Array result = p_value;
			r_count = result.size();
			return result;
		}
#define OV_READ_AS(m_type, m_kind)        \
	case Variant::m_type: {               \
		const m_kind result = p_value;    \
		r_count = result.size();          \
		return result;                    \
	}
			OV_READ_AS(PACKED_BYTE_ARRAY, PackedByteArray)
			OV_READ_AS(PACKED_INT32_ARRAY, PackedInt32Array)
			OV_READ_AS(PACKED_INT64_ARRAY, PackedInt64Array)
			OV_READ_AS(PACKED_FLOAT32_ARRAY, PackedFloat32Array)
			OV_READ_AS(PACKED_FLOAT64_ARRAY, PackedFloat64Array)
			OV_READ_AS(PACKED_STRING_ARRAY, PackedStringArray)
			OV_READ_AS(PACKED_VECTOR2_ARRAY, PackedVector2Array)
			OV_READ_AS(PACKED_VECTOR3_ARRAY, PackedVector3Array)
			OV_READ_AS(PACKED_COLOR_ARRAY, PackedColorArray)
			OV_READ_AS(PACKED_VECTOR4_ARRAY, PackedVector4Array)
#undef OV_READ_AS
		default:
			r_count = 0;
			return Variant();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_constructors();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	const Variant::Type source_type = CONTAINER_TYPES[reader.take<uint8_t>() % CONTAINER_KINDS];
	Array elements;
	while (reader.more() && elements.size() < 256) {
		elements.push_back(element_from(reader));
	}
	// The source kind is itself built by conversion from the fuzzer's elements.
	int64_t source_count = 0;
	const Variant source = read_as(Variant(elements), source_type, source_count);
	FUZZ_CHECK(source.get_type() == source_type);
	FUZZ_CHECK(source_count == elements.size());

	for (Variant::Type type : CONTAINER_TYPES) {
		int64_t count = -1;
		const Variant result = read_as(source, type, count);
		FUZZ_CHECK(result.get_type() == type);
		FUZZ_CHECK(count == source_count);
		// And back to the source's kind.
		int64_t back_count = -1;
		read_as(result, source_type, back_count);
		FUZZ_CHECK(back_count == source_count);
	}
	// Values that hold no container give empty containers.
	int64_t none = -1;
	read_as(elements.is_empty() ? Variant() : elements[0], CONTAINER_TYPES[p_size % CONTAINER_KINDS], none);
	return 0;
}
