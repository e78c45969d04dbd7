#include "core/variant/variant_call_packed_byte_array.h"

#include "core/io/compression.h"
#include "core/io/marshalls.h"
#include "core/math/half_float.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/number_formatting.h"
#include "core/templates/span.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_packed_family.h"
#include "core/variant/variant_call_packed_order.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

// Fields are read and written with memcpy in the machine's order, which must be the data's.
static_assert(std::endian::native == std::endian::little, "binary fields are little-endian");

namespace {

template <auto F>
void register_reading_method(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_packed_method<F>(p_name, PackedMethodKind::CONST, p_defaults);
}

template <auto F>
void register_writing_method(const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_packed_method<F>(p_name, PackedMethodKind::MUTATING, p_defaults);
}

// Text.

String func_PackedByteArray_get_string_from_ascii(const PackedByteArray &p_instance) {
	String s;
	if (p_instance.is_empty()) {
		return s;
	}
	const char *chars = reinterpret_cast<const char *>(p_instance.ptr());
	const void *zero = memchr(chars, 0, size_t(p_instance.size()));
	const int64_t length = zero ? static_cast<const char *>(zero) - chars : p_instance.size();
	s.append_char_span(Span<char>(chars, uint64_t(length)));
	return s;
}

String func_PackedByteArray_get_string_from_utf8(const PackedByteArray &p_instance) {
	String s;
	if (p_instance.is_empty()) {
		return s;
	}
	s.append_utf8(reinterpret_cast<const char *>(p_instance.ptr()), p_instance.size());
	return s;
}

// The buffer starts on a 16-byte boundary, so the bytes can be read in place as 16- and 32-bit units.
String func_PackedByteArray_get_string_from_utf16(const PackedByteArray &p_instance) {
	String s;
	if (p_instance.is_empty()) {
		return s;
	}
	s.append_utf16(reinterpret_cast<const char16_t *>(p_instance.ptr()), p_instance.size() / 2, true);
	return s;
}

String func_PackedByteArray_get_string_from_utf32(const PackedByteArray &p_instance) {
	String s;
	if (p_instance.is_empty()) {
		return s;
	}
	s.append_utf32_span(
			Span<char32_t>(reinterpret_cast<const char32_t *>(p_instance.ptr()), uint64_t(p_instance.size() / 4)));
	return s;
}

// Wide characters are UTF-16 units on the target, whatever this host's wchar_t is.
String func_PackedByteArray_get_string_from_wchar(const PackedByteArray &p_instance) {
	return func_PackedByteArray_get_string_from_utf16(p_instance);
}

String func_PackedByteArray_get_string_from_multibyte_char(const PackedByteArray &p_instance,
		const String &p_encoding) {
	if (p_instance.is_empty()) {
		return String();
	}
	const OS *os = OS::get_singleton();
	FAIL_NULL_V(os, String());
	return os->multibyte_to_string(p_encoding, p_instance);
}

String func_PackedByteArray_hex_encode(const PackedByteArray &p_instance) {
	const int64_t size = p_instance.size();
	if (size == 0) {
		return String();
	}
	String s;
	if (s.resize(size * 2 + 1) != OK) {
		return String();
	}
	char32_t *units = s.ptrw();
	const uint8_t *bytes = p_instance.ptr();
	// The shared encoder counts in int; larger arrays go through it in chunks.
	for (int64_t done = 0; done < size;) {
		const int chunk = int(std::min<int64_t>(size - done, INT_MAX));
		hex_encode_bytes(units + done * 2, bytes + done, chunk);
		done += chunk;
	}
	units[size * 2] = 0;
	return s;
}

// Compression.

Compression::Mode compression_mode(uint32_t p_mode) {
	return Compression::Mode(int32_t(p_mode));
}

PackedByteArray func_PackedByteArray_compress(const PackedByteArray &p_instance, uint32_t p_mode) {
	PackedByteArray compressed;
	if (p_instance.is_empty()) {
		return compressed;
	}
	const Compression::Mode mode = compression_mode(p_mode);
	// A refused mode answers -1 here, which the resize refuses in turn; a refused allocation leaves
	// nothing to compress into.
	if (compressed.resize_uninitialized(Compression::get_max_compressed_buffer_size(p_instance.size(), mode)) != OK) {
		return PackedByteArray();
	}
	const int64_t written = Compression::compress(compressed.ptrw(), p_instance.ptr(), p_instance.size(), mode);
	compressed.resize(std::max<int64_t>(written, 0));
	return compressed;
}

PackedByteArray func_PackedByteArray_decompress(const PackedByteArray &p_instance, int64_t p_buffer_size,
		uint32_t p_mode) {
	PackedByteArray decompressed;
	if (p_buffer_size <= 0) {
		FAIL_FUNC_V_MSG(decompressed, "Decompression buffer size must be greater than zero.");
	}
	if (p_instance.is_empty()) {
		FAIL_FUNC_V_MSG(decompressed, "Compressed buffer size must be greater than zero.");
	}
	if (decompressed.resize_uninitialized(p_buffer_size) != OK) {
		return PackedByteArray();
	}
	const int64_t produced = Compression::decompress(decompressed.ptrw(), p_buffer_size, p_instance.ptr(),
			p_instance.size(), compression_mode(p_mode));
	decompressed.resize(std::max<int64_t>(produced, 0));
	return decompressed;
}

PackedByteArray func_PackedByteArray_decompress_dynamic(const PackedByteArray &p_instance, int64_t p_max_output_size,
		uint32_t p_mode) {
	PackedByteArray decompressed;
	const int result = Compression::decompress_dynamic(&decompressed, p_max_output_size, p_instance.ptr(),
			p_instance.size(), compression_mode(p_mode));
	if (result == OK) {
		return decompressed;
	}
	decompressed = PackedByteArray();
	FAIL_FUNC_V_MSG(decompressed, "Decompression failed.");
}

// Fixed-width fields. The checks are written so that no sum or difference can overflow: the size is
// never negative, so size - W cannot wrap, and the offset is compared against it, never added to.

template <class T>
T read_field(const PackedByteArray &p_bytes, int64_t p_offset) {
	T value;
	memcpy(&value, p_bytes.ptr() + p_offset, sizeof(T));
	return value;
}

template <class T>
void write_field(PackedByteArray &p_bytes, int64_t p_offset, T p_value) {
	memcpy(p_bytes.ptrw() + p_offset, &p_value, sizeof(T));
}

uint8_t func_PackedByteArray_decode_u8(const PackedByteArray &p_instance, int64_t p_offset) {
	const int64_t size = p_instance.size();
	FAIL_COND_V(p_offset < 0 || p_offset > int64_t(size) - 1, 0);
	return read_field<uint8_t>(p_instance, p_offset);
}

int8_t func_PackedByteArray_decode_s8(const PackedByteArray &p_instance, int64_t p_offset) {
	const int64_t size = p_instance.size();
	FAIL_COND_V(p_offset < 0 || p_offset > int64_t(size) - 1, 0);
	return read_field<int8_t>(p_instance, p_offset);
}

#define OV_BYTES_DECODE_METHOD(m_name, m_type, m_width)                                                \
	m_type func_PackedByteArray_decode_##m_name(const PackedByteArray &p_instance, int64_t p_offset) { \
		const int64_t size = p_instance.size();                                                        \
		FAIL_COND_V(p_offset < 0 || p_offset > (int64_t(size) - m_width), 0);                          \
		return read_field<m_type>(p_instance, p_offset);                                               \
	}

OV_BYTES_DECODE_METHOD(u16, uint16_t, 2)
OV_BYTES_DECODE_METHOD(s16, int16_t, 2)
OV_BYTES_DECODE_METHOD(u32, uint32_t, 4)
OV_BYTES_DECODE_METHOD(s32, int32_t, 4)
OV_BYTES_DECODE_METHOD(u64, int64_t, 8)
OV_BYTES_DECODE_METHOD(s64, int64_t, 8)
OV_BYTES_DECODE_METHOD(float, float, 4)
OV_BYTES_DECODE_METHOD(double, double, 8)

#undef OV_BYTES_DECODE_METHOD

float func_PackedByteArray_decode_half(const PackedByteArray &p_instance, int64_t p_offset) {
	const int64_t size = p_instance.size();
	FAIL_COND_V(p_offset < 0 || p_offset > (int64_t(size) - 2), 0);
	return Math::half_to_float(read_field<uint16_t>(p_instance, p_offset));
}

// Integers are cut to the field's low-order bits, so the signed and unsigned forms write the same
// bytes.
#define OV_BYTES_ENCODE_METHOD(m_name, m_field, m_width)                                                        \
	void func_PackedByteArray_encode_##m_name(PackedByteArray &p_instance, int64_t p_offset, int64_t p_value) { \
		const int64_t size = p_instance.size();                                                                 \
		FAIL_COND(p_offset < 0 || p_offset > int64_t(size) - m_width);                                          \
		write_field<m_field>(p_instance, p_offset, m_field(p_value));                                           \
	}

OV_BYTES_ENCODE_METHOD(u8, uint8_t, 1)
OV_BYTES_ENCODE_METHOD(s8, uint8_t, 1)
OV_BYTES_ENCODE_METHOD(u16, uint16_t, 2)
OV_BYTES_ENCODE_METHOD(s16, uint16_t, 2)
OV_BYTES_ENCODE_METHOD(u32, uint32_t, 4)
OV_BYTES_ENCODE_METHOD(s32, uint32_t, 4)
OV_BYTES_ENCODE_METHOD(u64, uint64_t, 8)
OV_BYTES_ENCODE_METHOD(s64, uint64_t, 8)

#undef OV_BYTES_ENCODE_METHOD

// Lossy by the format's own rule: the mantissa is cut, not rounded, and tiny magnitudes become +0.
void func_PackedByteArray_encode_half(PackedByteArray &p_instance, int64_t p_offset, double p_value) {
	const int64_t size = p_instance.size();
	FAIL_COND(p_offset < 0 || p_offset > int64_t(size) - 2);
	write_field<uint16_t>(p_instance, p_offset, Math::float_to_half(float(p_value)));
}

void func_PackedByteArray_encode_float(PackedByteArray &p_instance, int64_t p_offset, double p_value) {
	const int64_t size = p_instance.size();
	FAIL_COND(p_offset < 0 || p_offset > int64_t(size) - 4);
	write_field<float>(p_instance, p_offset, float(p_value));
}

void func_PackedByteArray_encode_double(PackedByteArray &p_instance, int64_t p_offset, double p_value) {
	const int64_t size = p_instance.size();
	FAIL_COND(p_offset < 0 || p_offset > int64_t(size) - 8);
	write_field<double>(p_instance, p_offset, p_value);
}

// Encoded values.

// The bytes from the offset to the end, as the decoder's int length. Past 2 GiB the decoder still
// sees a positive length (it never needs more); at or past the end it sees 0 and refuses.
int encoded_length_from(const PackedByteArray &p_bytes, int64_t p_offset) {
	const int64_t available = p_bytes.size() - p_offset;
	return available <= 0 ? 0 : int(std::min<int64_t>(available, INT_MAX));
}

const uint8_t *encoded_start(const PackedByteArray &p_bytes, int64_t p_offset) {
	return p_offset < p_bytes.size() ? p_bytes.ptr() + p_offset : p_bytes.ptr();
}

bool func_PackedByteArray_has_encoded_var(const PackedByteArray &p_instance, int64_t p_offset, bool p_allow_objects) {
	FAIL_COND_V(p_offset < 0, false);
	Variant decoded;
	return decode_variant(decoded, encoded_start(p_instance, p_offset), encoded_length_from(p_instance, p_offset),
				   nullptr, p_allow_objects) == OK;
}

Variant func_PackedByteArray_decode_var(const PackedByteArray &p_instance, int64_t p_offset, bool p_allow_objects) {
	FAIL_COND_V(p_offset < 0, Variant());
	Variant decoded;
	if (decode_variant(decoded, encoded_start(p_instance, p_offset), encoded_length_from(p_instance, p_offset),
				nullptr, p_allow_objects) != OK) {
		return Variant();
	}
	return decoded;
}

int64_t func_PackedByteArray_decode_var_size(const PackedByteArray &p_instance, int64_t p_offset,
		bool p_allow_objects) {
	FAIL_COND_V(p_offset < 0, 0);
	Variant decoded;
	int used = 0;
	if (decode_variant(decoded, encoded_start(p_instance, p_offset), encoded_length_from(p_instance, p_offset), &used,
				p_allow_objects) != OK) {
		return 0;
	}
	return used;
}

// Never grows the array: the caller sizes it first. The fit is tested as L > n - o, which cannot
// overflow, where o + L could for an offset near the top of the range.
int64_t func_PackedByteArray_encode_var(PackedByteArray &p_instance, int64_t p_offset, const Variant &p_value,
		bool p_full_objects) {
	FAIL_COND_V(p_offset < 0, -1);
	int length = 0;
	if (encode_variant(p_value, nullptr, length, p_full_objects) != OK) {
		return -1;
	}
	const int64_t size = p_instance.size();
	if (p_offset > size || int64_t(length) > size - p_offset) {
		return -1;
	}
	int written = 0;
	if (encode_variant(p_value, p_instance.ptrw() + p_offset, written, p_full_objects) != OK || written != length) {
		return -1;
	}
	return length;
}

// Byte order.

// The whole units from the offset to the end; named so the check below reads as its report does.
int64_t floor(int64_t p_units) {
	return p_units;
}

inline uint16_t reverse_bytes(uint16_t p_unit) {
	return __builtin_bswap16(p_unit);
}
inline uint32_t reverse_bytes(uint32_t p_unit) {
	return __builtin_bswap32(p_unit);
}
inline uint64_t reverse_bytes(uint64_t p_unit) {
	return __builtin_bswap64(p_unit);
}

template <class T>
void reverse_units(PackedByteArray &p_bytes, int64_t p_offset, int64_t p_count) {
	uint8_t *units = p_bytes.ptrw() + p_offset;
	for (int64_t i = 0; i < p_count; i++) {
		T unit;
		memcpy(&unit, units + i * int64_t(sizeof(T)), sizeof(T));
		unit = reverse_bytes(unit);
		memcpy(units + i * int64_t(sizeof(T)), &unit, sizeof(T));
	}
}

#define OV_BYTES_BSWAP_METHOD(m_bits, m_unit, m_width)                                                        \
	void func_PackedByteArray_bswap##m_bits(PackedByteArray &p_instance, int64_t p_offset, int64_t p_count) { \
		const int64_t sz = p_instance.size();                                                                 \
		if (sz == 0 || p_count == 0) {                                                                        \
			return;                                                                                           \
		}                                                                                                     \
		FAIL_COND(p_offset < 0 || p_offset > int64_t(sz) - m_width);                                          \
		if (p_count < 0) {                                                                                    \
			p_count = floor((sz - p_offset) / m_width);                                                       \
		}                                                                                                     \
		FAIL_COND(p_count > floor((sz - p_offset) / m_width));                                                \
		reverse_units<m_unit>(p_instance, p_offset, p_count);                                                 \
	}

OV_BYTES_BSWAP_METHOD(16, uint16_t, 2)
OV_BYTES_BSWAP_METHOD(32, uint32_t, 4)
OV_BYTES_BSWAP_METHOD(64, uint64_t, 8)

#undef OV_BYTES_BSWAP_METHOD

Vector<Variant> defaults_bswap() {
	return Vector<Variant>{ Variant(int64_t(0)), Variant(int64_t(-1)) };
}

void register_text_and_compression_methods() {
	register_reading_method<func_PackedByteArray_get_string_from_ascii>("get_string_from_ascii");
	register_reading_method<func_PackedByteArray_get_string_from_utf8>("get_string_from_utf8");
	register_reading_method<func_PackedByteArray_get_string_from_utf16>("get_string_from_utf16");
	register_reading_method<func_PackedByteArray_get_string_from_utf32>("get_string_from_utf32");
	register_reading_method<func_PackedByteArray_get_string_from_wchar>("get_string_from_wchar");
	register_reading_method<func_PackedByteArray_get_string_from_multibyte_char>("get_string_from_multibyte_char",
			Vector<Variant>{ Variant(String()) });
	register_reading_method<func_PackedByteArray_hex_encode>("hex_encode");
	register_reading_method<func_PackedByteArray_compress>("compress", defaults_int(0));
	register_reading_method<func_PackedByteArray_decompress>("decompress", defaults_int(0));
	register_reading_method<func_PackedByteArray_decompress_dynamic>("decompress_dynamic", defaults_int(0));
}

void register_decode_methods() {
	register_reading_method<func_PackedByteArray_decode_u8>("decode_u8");
	register_reading_method<func_PackedByteArray_decode_s8>("decode_s8");
	register_reading_method<func_PackedByteArray_decode_u16>("decode_u16");
	register_reading_method<func_PackedByteArray_decode_s16>("decode_s16");
	register_reading_method<func_PackedByteArray_decode_u32>("decode_u32");
	register_reading_method<func_PackedByteArray_decode_s32>("decode_s32");
	register_reading_method<func_PackedByteArray_decode_u64>("decode_u64");
	register_reading_method<func_PackedByteArray_decode_s64>("decode_s64");
	register_reading_method<func_PackedByteArray_decode_half>("decode_half");
	register_reading_method<func_PackedByteArray_decode_float>("decode_float");
	register_reading_method<func_PackedByteArray_decode_double>("decode_double");
	register_reading_method<func_PackedByteArray_has_encoded_var>("has_encoded_var", defaults_bool(false));
	register_reading_method<func_PackedByteArray_decode_var>("decode_var", defaults_bool(false));
	register_reading_method<func_PackedByteArray_decode_var_size>("decode_var_size", defaults_bool(false));
}

void register_swap_and_encode_methods() {
	register_writing_method<func_PackedByteArray_bswap16>("bswap16", defaults_bswap());
	register_writing_method<func_PackedByteArray_bswap32>("bswap32", defaults_bswap());
	register_writing_method<func_PackedByteArray_bswap64>("bswap64", defaults_bswap());
	register_writing_method<func_PackedByteArray_encode_u8>("encode_u8");
	register_writing_method<func_PackedByteArray_encode_s8>("encode_s8");
	register_writing_method<func_PackedByteArray_encode_u16>("encode_u16");
	register_writing_method<func_PackedByteArray_encode_s16>("encode_s16");
	register_writing_method<func_PackedByteArray_encode_u32>("encode_u32");
	register_writing_method<func_PackedByteArray_encode_s32>("encode_s32");
	register_writing_method<func_PackedByteArray_encode_u64>("encode_u64");
	register_writing_method<func_PackedByteArray_encode_s64>("encode_s64");
	register_writing_method<func_PackedByteArray_encode_half>("encode_half");
	register_writing_method<func_PackedByteArray_encode_float>("encode_float");
	register_writing_method<func_PackedByteArray_encode_double>("encode_double");
	register_writing_method<func_PackedByteArray_encode_var>("encode_var", defaults_bool(false));
}

} // namespace

void register_builtin_methods_packed_byte_array_own() {
	register_text_and_compression_methods();
	register_decode_methods();
	register_packed_byte_array_reinterpretations();
	register_swap_and_encode_methods();
}
