// Utility functions: values to their text or binary form and back.

#include "core/io/marshalls.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_writer.h"
#include "core/variant/variant_utility_entries.h"

#include <climits>
#include <cstdint>

namespace {

String var_to_str(const Variant &p_variable) {
	String text;
	VariantTextWriter::write_to_text(p_variable, text, nullptr, nullptr, true);
	return text;
}

// Only the first value is read. Script text is outside input: object forms and resource references
// are refused, so a conversion never creates an object or loads a file.
Variant str_to_var(const String &p_string) {
	VariantParser::StreamString stream(p_string);
	Variant value;
	String error_text;
	int32_t error_line = 0;
	const Error error = VariantParser::read_stream_value(&stream, value, error_text, error_line, nullptr, false);
	return error == OK ? value : Variant();
}

// Measured first, then written into an array of exactly that size.
PackedByteArray encode_to_bytes(const Variant &p_variable, bool p_full_objects) {
	int length = 0;
	if (encode_variant(p_variable, nullptr, length, p_full_objects, 0) != OK) {
		return PackedByteArray();
	}
	PackedByteArray bytes;
	bytes.resize(length);
	if (encode_variant(p_variable, bytes.ptrw(), length, p_full_objects, 0) != OK) {
		return PackedByteArray();
	}
	return bytes;
}

// Only the first value is read; bytes after it are ignored. The decoder reports its failures.
Variant decode_from_bytes(const PackedByteArray &p_bytes, bool p_allow_objects) {
	Variant value;
	const int64_t size = p_bytes.size();
	const int length = size > INT_MAX ? INT_MAX : int(size);
	if (decode_variant(value, p_bytes.ptr(), length, nullptr, p_allow_objects, 0) != OK) {
		return Variant();
	}
	return value;
}

PackedByteArray var_to_bytes(const Variant &p_variable) {
	return encode_to_bytes(p_variable, false);
}

Variant bytes_to_var(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, false);
}

PackedByteArray var_to_bytes_with_objects(const Variant &p_variable) {
	return encode_to_bytes(p_variable, true);
}

Variant bytes_to_var_with_objects(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, true);
}

} // namespace

void register_utility_serialize_functions() {
	register_typed_utility<&var_to_str>(UTILITY_CATEGORY_GENERAL, "var_to_str", "variable");
	register_typed_utility<&str_to_var>(UTILITY_CATEGORY_GENERAL, "str_to_var", "string");
	register_typed_utility<&var_to_bytes>(UTILITY_CATEGORY_GENERAL, "var_to_bytes", "variable");
	register_typed_utility<&bytes_to_var>(UTILITY_CATEGORY_GENERAL, "bytes_to_var", "bytes");
	register_typed_utility<&var_to_bytes_with_objects>(UTILITY_CATEGORY_GENERAL, "var_to_bytes_with_objects",
			"variable");
	register_typed_utility<&bytes_to_var_with_objects>(UTILITY_CATEGORY_GENERAL, "bytes_to_var_with_objects",
			"bytes");
}
