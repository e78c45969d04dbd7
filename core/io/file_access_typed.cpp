// Typed reading and writing over the byte transfer of every file kind.

#include "core/io/file_access.h"

#include "core/io/marshalls.h"
#include "core/math/half_float.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

template <class T>
T swap_bytes(T p_value) {
	if constexpr (sizeof(T) == 2) {
		return T(__builtin_bswap16(p_value));
	} else if constexpr (sizeof(T) == 4) {
		return T(__builtin_bswap32(p_value));
	} else {
		return T(__builtin_bswap64(p_value));
	}
}

// Kinds answer a failed transfer with the all-ones count; that, or more than asked, is nothing read.
uint64_t delivered(uint64_t p_count, uint64_t p_asked) {
	return p_count > p_asked ? 0 : p_count;
}

// Gathers the bytes of a line or word: 256 bytes inline, then a heap buffer that doubles.
class LineBuffer {
	static constexpr uint64_t INLINE_CAPACITY = 256;

	uint8_t inline_bytes[INLINE_CAPACITY];
	uint8_t *heap = nullptr;
	uint64_t capacity = INLINE_CAPACITY;
	uint64_t written = 0;

	// The smallest power of two above what is written.
	bool grow() {
		uint64_t new_capacity = 1;
		while (new_capacity <= written) {
			new_capacity <<= 1;
		}
		uint8_t *grown = static_cast<uint8_t *>(memrealloc(heap, new_capacity));
		if (grown == nullptr) {
			return false;
		}
		if (heap == nullptr) {
			memcpy(grown, inline_bytes, written);
		}
		heap = grown;
		capacity = new_capacity;
		FAIL_COND_V(written >= capacity, false);
		return true;
	}

public:
	LineBuffer() = default;
	LineBuffer(const LineBuffer &) = delete;
	LineBuffer &operator=(const LineBuffer &) = delete;
	~LineBuffer() {
		if (heap != nullptr) {
			memfree(heap);
		}
	}

	void append(uint8_t p_byte) {
		if (written >= capacity) {
			FAIL_COND(!grow());
		}
		(heap != nullptr ? heap : inline_bytes)[written++] = p_byte;
	}

	bool is_empty() const { return written == 0; }

	String to_string() const {
		String text;
		text.append_utf8(reinterpret_cast<const char *>(heap != nullptr ? heap : inline_bytes), int64_t(written));
		return text;
	}
};

// A byte counts when the read delivered it, whatever the end-of-file state says afterwards.
bool read_byte(const FileAccess *p_file, uint8_t &r_byte) {
	return p_file->get_buffer(&r_byte, 1) == 1;
}

// A value holding a double quote, the delimiter or a line feed is quoted, its quotes doubled.
String csv_field(const String &p_value, const String &p_delim) {
	if (p_value.contains("\"") || p_value.contains(p_delim) || p_value.contains("\n")) {
		return "\"" + p_value.replace("\"", "\"\"") + "\"";
	}
	return p_value;
}

} // namespace

// Numbers go through one buffer call each, in the file's byte order.

uint8_t FileAccess::get_8() const {
	uint8_t value = 0;
	get_buffer(&value, 1);
	return value;
}

uint16_t FileAccess::get_16() const {
	uint16_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

uint32_t FileAccess::get_32() const {
	uint32_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

uint64_t FileAccess::get_64() const {
	uint64_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

float FileAccess::get_half() const {
	return Math::half_to_float(get_16());
}

float FileAccess::get_float() const {
	const uint32_t bits = get_32();
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

double FileAccess::get_double() const {
	const uint64_t bits = get_64();
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

real_t FileAccess::get_real() const {
	if (real_is_double) {
		const double value = get_double();
		// Finite doubles beyond the float range become infinities, as the hardware narrows them.
		if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX)) {
			return value > 0 ? INFINITY : -INFINITY;
		}
		return real_t(value);
	}
	return get_float();
}

bool FileAccess::store_8(uint8_t p_dest) {
	return store_buffer(&p_dest, 1);
}

bool FileAccess::store_16(uint16_t p_dest) {
	const uint16_t value = big_endian ? swap_bytes(p_dest) : p_dest;
	return store_buffer(reinterpret_cast<const uint8_t *>(&value), sizeof(value));
}

bool FileAccess::store_32(uint32_t p_dest) {
	const uint32_t value = big_endian ? swap_bytes(p_dest) : p_dest;
	return store_buffer(reinterpret_cast<const uint8_t *>(&value), sizeof(value));
}

bool FileAccess::store_64(uint64_t p_dest) {
	const uint64_t value = big_endian ? swap_bytes(p_dest) : p_dest;
	return store_buffer(reinterpret_cast<const uint8_t *>(&value), sizeof(value));
}

bool FileAccess::store_half(float p_dest) {
	return store_16(Math::float_to_half(p_dest));
}

bool FileAccess::store_float(float p_dest) {
	uint32_t bits;
	memcpy(&bits, &p_dest, sizeof(bits));
	return store_32(bits);
}

bool FileAccess::store_double(double p_dest) {
	uint64_t bits;
	memcpy(&bits, &p_dest, sizeof(bits));
	return store_64(bits);
}

bool FileAccess::store_real(real_t p_real) {
	return store_float(p_real);
}

// Text.

String FileAccess::get_line() const {
	LineBuffer line;
	uint8_t c = 0;
	bool have = read_byte(this, c);
	while (have) {
		if (c == '\n' || c == '\0') {
			break;
		}
		if (c == '\r') {
			// CR LF is one line end; after a lone CR the next byte starts the next line.
			const uint64_t position = get_position();
			uint8_t next = 0;
			if (!read_byte(this, next) || next != '\n') {
				// Positioning is not const; a read moves the position all the same.
				const_cast<FileAccess *>(this)->seek(position - 1);
				get_8();
			}
			break;
		}
		line.append(c);
		have = read_byte(this, c);
	}
	return line.to_string();
}

String FileAccess::get_word() const {
	LineBuffer word;
	uint8_t c = 0;
	while (read_byte(this, c)) {
		if (c <= ' ') {
			if (!word.is_empty()) {
				break;
			}
			continue;
		}
		word.append(c);
	}
	return word.to_string();
}

Vector<String> FileAccess::get_csv_line(const String &p_delim) const {
	FAIL_COND_V_MSG(p_delim.length() != 1, Vector<String>(),
			"Only single character delimiters are supported to parse CSV lines.");
	FAIL_COND_V_MSG(p_delim[0] == '"', Vector<String>(),
			"The double quotation mark character (\") is not supported as a delimiter for CSV lines.");

	// A quoted field may span lines: gather lines while the quotes are unbalanced.
	String record;
	int64_t quotes = 0;
	do {
		if (eof_reached()) {
			break;
		}
		const String line = get_line();
		quotes += line.count("\"");
		record += line + "\n";
	} while (quotes % 2 != 0);
	if (!record.is_empty()) {
		record = record.substr(0, record.length() - 1);
	}

	const char32_t delimiter = p_delim[0];
	Vector<String> fields;
	String field;
	bool in_quotes = false;
	const int64_t length = record.length();
	for (int64_t i = 0; i < length; i++) {
		const char32_t c = record[i];
		if (!in_quotes && c == delimiter) {
			fields.push_back(field);
			field = String();
		} else if (c == '"') {
			if (in_quotes && i + 1 < length && record[i + 1] == '"') {
				field += U'"';
				i++;
			} else {
				in_quotes = !in_quotes;
			}
		} else {
			field += c;
		}
	}
	if (in_quotes) {
		REPORT_WARNING(vformat("Reached end of file before closing '\"' in CSV file '%s'.", get_path()));
	}
	fields.push_back(field);
	return fields;
}

String FileAccess::get_as_utf8_string() const {
	const uint64_t len = get_length();
	Vector<uint8_t> bytes;
	if (bytes.resize(int64_t(len) + 1) != OK) {
		return String();
	}
	const uint64_t r = get_buffer(bytes.ptrw(), len);
	FAIL_COND_V(r != len, String());
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), int64_t(len));
	return text;
}

String FileAccess::get_as_text() const {
	const uint64_t position = get_position();
	FileAccess *file = const_cast<FileAccess *>(this);
	file->seek(0);
	const String text = get_as_utf8_string();
	file->seek(position);
	return text;
}

bool FileAccess::store_string(const String &p_string) {
	if (p_string.is_empty()) {
		return true;
	}
	const NarrowString utf8 = p_string.to_utf8_bytes();
	return store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
}

bool FileAccess::store_line(const String &p_line) {
	return store_string(p_line) && store_8('\n');
}

bool FileAccess::store_csv_line(const Vector<String> &p_values, const String &p_delim) {
	FAIL_COND_V(p_delim.length() != 1, false);
	String line;
	for (int64_t i = 0; i < p_values.size(); i++) {
		if (i > 0) {
			line += p_delim;
		}
		line += csv_field(p_values[i], p_delim);
	}
	return store_line(line);
}

bool FileAccess::store_pascal_string(const String &p_string) {
	const NarrowString utf8 = p_string.to_utf8_bytes();
	const uint64_t length = uint64_t(utf8.length());
	return store_32(uint32_t(length)) &&
			store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length);
}

String FileAccess::get_pascal_string() {
	const uint32_t count = get_32();
	// The count comes from the file: never allocate more than the file still holds.
	const uint64_t position = get_position();
	const uint64_t length = get_length();
	const uint64_t left = length > position ? length - position : 0;
	const uint64_t wanted = count < left ? count : left;
	Vector<uint8_t> bytes;
	if (bytes.resize(int64_t(wanted) + 1) != OK) {
		return String();
	}
	const uint64_t read = delivered(get_buffer(bytes.ptrw(), wanted), wanted);
	bytes.ptrw()[read] = 0;
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), int64_t(read));
	return text;
}

// Byte arrays and values.

PackedByteArray FileAccess::get_buffer(int64_t p_length) const {
	PackedByteArray data;
	FAIL_COND_V_MSG(p_length < 0, data, "Length of buffer cannot be smaller than 0.");
	if (p_length == 0) {
		return data;
	}
	FAIL_COND_V_MSG(data.resize(p_length) != OK, data, vformat("Can't resize data to %d elements.", p_length));
	const uint64_t read = delivered(get_buffer(data.ptrw(), uint64_t(p_length)), uint64_t(p_length));
	if (read < uint64_t(p_length)) {
		data.resize(int64_t(read));
	}
	return data;
}

bool FileAccess::store_buffer(const PackedByteArray &p_buffer) {
	if (p_buffer.is_empty()) {
		return true;
	}
	return store_buffer(p_buffer.ptr(), uint64_t(p_buffer.size()));
}

Variant FileAccess::get_var(bool p_allow_objects) const {
	const uint32_t len = get_32();
	// The length comes from the file: read only what the file can still hold.
	const uint64_t position = get_position();
	const uint64_t length = get_length();
	PackedByteArray buff;
	if (length >= position && len <= length - position) {
		buff = get_buffer(int64_t(len));
	}
	FAIL_COND_V((uint32_t)buff.size() != len, Variant());

	Variant value;
	const Error err = decode_variant(value, buff.ptr(), int(buff.size()), nullptr, p_allow_objects);
	FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

bool FileAccess::store_var(const Variant &p_var, bool p_full_objects) {
	int len = 0;
	Error err = encode_variant(p_var, nullptr, len, p_full_objects);
	FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");

	PackedByteArray buff;
	FAIL_COND_V(buff.resize(len) != OK, false);
	err = encode_variant(p_var, buff.ptrw(), len, p_full_objects);
	FAIL_COND_V_MSG(err != OK, false, "Error when trying to encode Variant.");

	return store_32(uint32_t(len)) && store_buffer(buff);
}
