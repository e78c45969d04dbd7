#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr Variant::Type BYTES = Variant::PACKED_BYTE_ARRAY;

std::vector<String> byte_array_method_names() {
	List<StringName> names;
	Variant::get_builtin_method_list(BYTES, &names);
	std::vector<String> listed;
	for (const List<StringName>::Element *name = names.front(); name != nullptr; name = name->next()) {
		listed.push_back(String(name->get()));
	}
	return listed;
}

TEST(BuiltinCallPackedByteArrayRegistration, OwnMethodsCloseTheTypesListInOrder) {
	const std::vector<String> expected = { "erase", "get_string_from_ascii", "get_string_from_utf8",
		"get_string_from_utf16", "get_string_from_utf32", "get_string_from_wchar", "get_string_from_multibyte_char",
		"hex_encode", "compress", "decompress", "decompress_dynamic", "decode_u8", "decode_s8", "decode_u16",
		"decode_s16", "decode_u32", "decode_s32", "decode_u64", "decode_s64", "decode_half", "decode_float",
		"decode_double", "has_encoded_var", "decode_var", "decode_var_size", "to_int32_array", "to_int64_array",
		"to_float32_array", "to_float64_array", "to_vector2_array", "to_vector3_array", "to_vector4_array",
		"to_color_array", "bswap16", "bswap32", "bswap64", "encode_u8", "encode_s8", "encode_u16", "encode_s16",
		"encode_u32", "encode_s32", "encode_u64", "encode_s64", "encode_half", "encode_float", "encode_double",
		"encode_var" };
	const std::vector<String> listed = byte_array_method_names();
	ASSERT_GE(listed.size(), expected.size());
	EXPECT_EQ(std::vector<String>(listed.end() - std::ptrdiff_t(expected.size()), listed.end()), expected);
}

struct Signature {
	const char *name;
	bool is_const;
	bool has_return;
	Variant::Type return_type;
	std::vector<Variant::Type> arguments;
	std::vector<Variant> defaults;
};

constexpr Variant::Type NIL = Variant::NIL;
constexpr Variant::Type INT = Variant::INT;
constexpr Variant::Type FLOAT = Variant::FLOAT;
constexpr Variant::Type BOOL = Variant::BOOL;
constexpr Variant::Type STRING = Variant::STRING;

TEST(BuiltinCallPackedByteArrayRegistration, SignaturesFlagsAndDefaults) {
	const Signature signatures[] = {
		{ "get_string_from_ascii", true, true, STRING, {}, {} },
		{ "get_string_from_wchar", true, true, STRING, {}, {} },
		{ "get_string_from_multibyte_char", true, true, STRING, { STRING }, { String() } },
		{ "hex_encode", true, true, STRING, {}, {} },
		{ "compress", true, true, BYTES, { INT }, { 0 } },
		{ "decompress", true, true, BYTES, { INT, INT }, { 0 } },
		{ "decompress_dynamic", true, true, BYTES, { INT, INT }, { 0 } },
		{ "decode_u8", true, true, INT, { INT }, {} },
		{ "decode_s64", true, true, INT, { INT }, {} },
		{ "decode_half", true, true, FLOAT, { INT }, {} },
		{ "decode_double", true, true, FLOAT, { INT }, {} },
		{ "has_encoded_var", true, true, BOOL, { INT, BOOL }, { false } },
		{ "decode_var", true, true, NIL, { INT, BOOL }, { false } },
		{ "decode_var_size", true, true, INT, { INT, BOOL }, { false } },
		{ "bswap16", false, false, NIL, { INT, INT }, { 0, -1 } },
		{ "bswap64", false, false, NIL, { INT, INT }, { 0, -1 } },
		{ "encode_u8", false, false, NIL, { INT, INT }, {} },
		{ "encode_s64", false, false, NIL, { INT, INT }, {} },
		{ "encode_half", false, false, NIL, { INT, FLOAT }, {} },
		{ "encode_double", false, false, NIL, { INT, FLOAT }, {} },
		{ "encode_var", false, true, INT, { INT, NIL, BOOL }, { false } },
	};
	for (const Signature &s : signatures) {
		SCOPED_TRACE(s.name);
		const StringName name(s.name);
		ASSERT_TRUE(Variant::has_builtin_method(BYTES, name));
		EXPECT_EQ(Variant::is_builtin_method_const(BYTES, name), s.is_const);
		EXPECT_FALSE(Variant::is_builtin_method_static(BYTES, name));
		EXPECT_FALSE(Variant::is_builtin_method_vararg(BYTES, name));
		EXPECT_EQ(Variant::has_builtin_method_return_value(BYTES, name), s.has_return);
		EXPECT_EQ(Variant::get_builtin_method_return_type(BYTES, name), s.return_type);
		ASSERT_EQ(Variant::get_builtin_method_argument_count(BYTES, name), int(s.arguments.size()));
		for (int i = 0; i < int(s.arguments.size()); i++) {
			EXPECT_EQ(Variant::get_builtin_method_argument_type(BYTES, name, i), s.arguments[size_t(i)]) << i;
		}
		const Vector<Variant> defaults = Variant::get_builtin_method_default_arguments(BYTES, name);
		ASSERT_EQ(defaults.size(), int64_t(s.defaults.size()));
		for (int64_t i = 0; i < defaults.size(); i++) {
			EXPECT_TRUE(same_variant(defaults[i], s.defaults[size_t(i)])) << i;
		}
	}
}

} // namespace
