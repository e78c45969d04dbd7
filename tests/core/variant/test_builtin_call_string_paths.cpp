// The String method catalogue as a whole, and the methods that split, join, trim, take paths apart,
// read code points, indent, hash, digest and test containment.

#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "tests/core/variant/test_builtin_call_string_cases.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> paths_listed_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

uint32_t method_hash(Variant::Type p_type, const char *p_name) {
	return Variant::get_builtin_method_hash(p_type, p_name);
}

std::string hex_of(const PackedByteArray &p_bytes) {
	return String::hex_encode_bytes(p_bytes.ptr(), int(p_bytes.size())).to_utf8_bytes().get_data();
}

} // namespace

TEST(StringMethodCatalogue, CountsOrderAndTheUnpairedMethods) {
	const std::vector<std::string> strings = paths_listed_names(Variant::STRING);
	const std::vector<std::string> names = paths_listed_names(Variant::STRING_NAME);
	ASSERT_EQ(strings.size(), 116u);
	ASSERT_EQ(names.size(), 110u);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING), 116);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::STRING_NAME), 110);
	EXPECT_EQ(strings[0], "casecmp_to");
	EXPECT_EQ(strings[1], "nocasecmp_to");
	EXPECT_EQ(strings.back(), "humanize_size");
	EXPECT_EQ(names.back(), "hash");

	// Landmarks of the order: each group's first and last, and where the STRING-only `hash` shifts
	// the STRING_NAME list by one.
	const std::vector<std::pair<size_t, std::string>> string_places = { { 41, "split" }, { 55, "path_join" },
		{ 56, "unicode_at" }, { 59, "hash" }, { 60, "md5_text" }, { 73, "get_file" }, { 74, "xml_escape" },
		{ 86, "is_valid_identifier" }, { 87, "is_valid_int" }, { 102, "trim_suffix" }, { 103, "to_ascii_buffer" },
		{ 109, "hex_decode" }, { 110, "num_scientific" }, { 111, "num" } };
	for (const auto &[index, name] : string_places) {
		EXPECT_EQ(strings[index], name) << index;
	}
	const std::vector<std::pair<size_t, std::string>> name_places = { { 41, "split" }, { 58, "dedent" },
		{ 59, "md5_text" }, { 72, "get_file" }, { 85, "is_valid_identifier" }, { 102, "to_ascii_buffer" },
		{ 108, "hex_decode" }, { 109, "hash" } };
	for (const auto &[index, name] : name_places) {
		EXPECT_EQ(names[index], name) << index;
	}
	// Apart from the six static constructors and `hash`, both lists hold the same names in order.
	std::vector<std::string> paired;
	for (const std::string &name : strings) {
		if (name != "hash" && !Variant::is_builtin_method_static(Variant::STRING, StringName(name.c_str()))) {
			paired.push_back(name);
		}
	}
	std::vector<std::string> name_list(names.begin(), names.end() - 1);
	EXPECT_EQ(paired, name_list);

	EXPECT_FALSE(Variant::has_builtin_method(Variant::STRING_NAME, "num"));
	EXPECT_TRUE(Variant::has_builtin_method(Variant::STRING, "num"));
	EXPECT_TRUE(Variant::has_builtin_method(Variant::STRING_NAME, "hash"));
}

TEST(StringMethodCatalogue, FlagsDefaultsAndArgumentTypes) {
	EXPECT_EQ(Variant::get_builtin_method_info(Variant::STRING, "num").flags, 33u);
	EXPECT_EQ(Variant::get_builtin_method_info(Variant::STRING, "split").flags, 5u);
	EXPECT_EQ(Variant::get_builtin_method_info(Variant::STRING_NAME, "hash").flags, 5u);
	for (const char *name : { "num_scientific", "num", "num_int64", "num_uint64", "chr", "humanize_size" }) {
		EXPECT_TRUE(Variant::is_builtin_method_static(Variant::STRING, name)) << name;
		EXPECT_FALSE(Variant::is_builtin_method_const(Variant::STRING, name)) << name;
		EXPECT_EQ(Variant::get_builtin_method_return_type(Variant::STRING, name), Variant::STRING) << name;
	}

	const auto defaults = [](Variant::Type p_type, const char *p_name) {
		return Variant(Variant::get_builtin_method_default_arguments(p_type, p_name));
	};
	const auto list = [](std::initializer_list<Variant> p_values) { return Variant(p_values); };
	EXPECT_TRUE(same_variant(defaults(Variant::STRING, "split"), list({ String(), true, 0 })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING_NAME, "rsplit"), list({ String(), true, 0 })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING, "strip_edges"), list({ true, true })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING, "xml_escape"), list({ false })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING_NAME, "lpad"), list({ String(" ") })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING, "num_int64"), list({ 10, false })));
	EXPECT_TRUE(same_variant(defaults(Variant::STRING, "to_multibyte_char_buffer"), list({ String() })));

	struct Signature {
		Variant::Type type;
		const char *name;
		Variant::Type result;
		std::vector<Variant::Type> arguments;
	};
	const Signature signatures[] = {
		{ Variant::STRING, "split", Variant::PACKED_STRING_ARRAY, { Variant::STRING, Variant::BOOL, Variant::INT } },
		{ Variant::STRING_NAME, "split_floats", Variant::PACKED_FLOAT64_ARRAY, { Variant::STRING, Variant::BOOL } },
		{ Variant::STRING, "join", Variant::STRING, { Variant::PACKED_STRING_ARRAY } },
		{ Variant::STRING_NAME, "unicode_at", Variant::INT, { Variant::INT } },
		{ Variant::STRING, "hash", Variant::INT, {} },
		{ Variant::STRING_NAME, "sha256_buffer", Variant::PACKED_BYTE_ARRAY, {} },
		{ Variant::STRING, "contains", Variant::BOOL, { Variant::STRING } },
		{ Variant::STRING, "is_valid_hex_number", Variant::BOOL, { Variant::BOOL } },
		{ Variant::STRING_NAME, "to_float", Variant::FLOAT, {} },
		{ Variant::STRING, "rpad", Variant::STRING, { Variant::INT, Variant::STRING } },
		{ Variant::STRING, "num", Variant::STRING, { Variant::FLOAT, Variant::INT } },
		{ Variant::STRING, "num_uint64", Variant::STRING, { Variant::INT, Variant::INT, Variant::BOOL } },
		{ Variant::STRING, "chr", Variant::STRING, { Variant::INT } },
		{ Variant::STRING_NAME, "hash", Variant::INT, {} },
	};
	for (const Signature &s : signatures) {
		SCOPED_TRACE(s.name);
		EXPECT_EQ(Variant::get_builtin_method_return_type(s.type, s.name), s.result);
		ASSERT_EQ(Variant::get_builtin_method_argument_count(s.type, s.name), int(s.arguments.size()));
		const MethodInfo info = Variant::get_builtin_method_info(s.type, s.name);
		for (size_t i = 0; i < s.arguments.size(); i++) {
			EXPECT_EQ(info.arguments[int(i)].type, s.arguments[i]);
		}
	}
}

TEST(StringMethodCatalogue, SignatureHashesFollowTheSignatureAlone) {
	const Variant::Type S = Variant::STRING;
	const Variant::Type N = Variant::STRING_NAME;
	const uint32_t length = method_hash(S, "length");
	for (const char *name : { "to_int", "hex_to_int", "bin_to_int" }) {
		EXPECT_EQ(method_hash(S, name), length) << name;
		EXPECT_EQ(method_hash(N, name), length) << name;
	}
	EXPECT_EQ(method_hash(N, "hash"), length);

	const uint32_t buffer = method_hash(S, "to_ascii_buffer");
	for (const char *name : { "to_utf8_buffer", "to_utf16_buffer", "to_utf32_buffer", "to_wchar_buffer",
				 "hex_decode", "md5_buffer" }) {
		EXPECT_EQ(method_hash(S, name), buffer) << name;
		EXPECT_EQ(method_hash(N, name), buffer) << name;
	}
	const uint32_t tests = method_hash(S, "is_valid_int");
	for (const char *name : { "is_valid_float", "is_valid_html_color", "is_valid_ip_address", "is_valid_filename" }) {
		EXPECT_EQ(method_hash(S, name), tests) << name;
	}
	EXPECT_EQ(method_hash(S, "lpad"), method_hash(S, "rpad"));
	EXPECT_EQ(method_hash(S, "pad_decimals"), method_hash(S, "pad_zeros"));
	EXPECT_EQ(method_hash(S, "trim_prefix"), method_hash(S, "trim_suffix"));
	EXPECT_EQ(method_hash(S, "num_int64"), method_hash(S, "num_uint64"));
	EXPECT_EQ(method_hash(S, "chr"), method_hash(S, "humanize_size"));

	const std::vector<uint32_t> distinct = { length, buffer, tests, method_hash(S, "lpad"),
		method_hash(S, "pad_decimals"), method_hash(S, "trim_prefix"), method_hash(S, "is_valid_hex_number"),
		method_hash(S, "to_float"), method_hash(S, "to_multibyte_char_buffer"), method_hash(S, "num_scientific"),
		method_hash(S, "num"), method_hash(S, "chr"), method_hash(S, "num_int64") };
	for (size_t i = 0; i < distinct.size(); i++) {
		for (size_t j = i + 1; j < distinct.size(); j++) {
			EXPECT_NE(distinct[i], distinct[j]) << i << " " << j;
		}
	}
}

TEST(StringMethods, SplitAndRsplit) {
	expect_string_cases({
			{ U"a,b,,c", "split", { text(U",") }, texts({ U"a", U"b", U"", U"c" }) },
			{ U"a,b,,c", "split", { text(U","), false }, texts({ U"a", U"b", U"c" }) },
			{ U"a,", "split", { text(U",") }, texts({ U"a", U"" }) },
			{ U"abc", "split", {}, texts({ U"a", U"b", U"c" }) },
			{ U"", "split", {}, texts({ U"" }) },
			{ U"", "split", { text(U","), false }, texts({}) },
			{ U"", "split", { text(U""), false }, texts({}) },
			{ U"a,b,c,d", "split", { text(U","), true, 2 }, texts({ U"a", U"b", U"c,d" }) },
			// Dropped empty pieces do not count towards the maximum.
			{ U",,a,b,c", "split", { text(U","), false, 1 }, texts({ U"a", U"b,c" }) },
			// Only the low 32 bits of the maximum count: 2^32 + 1 acts as 1.
			{ U"a,b,c", "split", { text(U","), true, int64_t(4294967297) }, texts({ U"a", U"b,c" }) },
			{ U"a,b,c,d", "rsplit", { text(U","), true, 2 }, texts({ U"a,b", U"c", U"d" }) },
			{ U"a,b,c", "rsplit", { text(U","), true, 1 }, texts({ U"a,b", U"c" }) },
			{ U",a", "rsplit", { text(U",") }, texts({ U"", U"a" }) },
			{ U",a", "rsplit", { text(U","), false }, texts({ U"a" }) },
			{ U"abc", "rsplit", { text(U"") }, texts({ U"a", U"b", U"c" }) },
			{ U"", "rsplit", { text(U""), false }, texts({ U"" }) },
	});
}

TEST(StringMethods, SplitFloatsAndJoin) {
	expect_string_cases({
			{ U"1.5,2,,x", "split_floats", { text(U",") }, floats({ 1.5, 2, 0, 0 }) },
			{ U"1.5,2,,x", "split_floats", { text(U","), false }, floats({ 1.5, 2, 0 }) },
			{ U"3.5abc", "split_floats", { text(U",") }, floats({ 3.5 }) },
			{ U"1,2", "split_floats", { text(U"") }, floats({ 1 }) },
			{ U"-2e3", "split_floats", { text(U",") }, floats({ -2000 }) },
			{ U"", "split_floats", { text(U",") }, floats({}) },
			{ U", ", "join", { texts({ U"a", U"b", U"c" }) }, text(U"a, b, c") },
			{ U", ", "join", { texts({}) }, text(U"") },
			{ U", ", "join", { texts({ U"only" }) }, text(U"only") },
	});

	// Past the length limit the join is refused, not wrapped: 2^15 + 1 parts of 2^16 code points.
	const String block = String("ab").repeat(32768);
	PackedStringArray parts;
	for (int i = 0; i < 32769; i++) {
		parts.push_back(block);
	}
	ErrorCapture errors;
	const String joined = call_string_method(String(), "join", { parts });
	EXPECT_TRUE(joined.is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "The joined string would be longer than 2147483647 characters.");
}

TEST(StringMethods, CaseEdgesAndStripping) {
	expect_string_cases({
			{ U"straße", "to_upper", {}, text(U"STRAßE") },
			{ U"İ", "to_lower", {}, text(U"i") },
			{ U"hello", "left", { 2 }, text(U"he") },
			{ U"hello", "left", { -1 }, text(U"hell") },
			{ U"hello", "left", { 10 }, text(U"hello") },
			{ U"hello", "left", { 0 }, text(U"") },
			{ U"hello", "left", { -10 }, text(U"") },
			{ U"hello", "right", { 2 }, text(U"lo") },
			{ U"hello", "right", { -1 }, text(U"ello") },
			{ U"\tab\n", "strip_edges", {}, text(U"ab") },
			{ U"\u00A0ab\u00A0 ", "strip_edges", {}, text(U"\u00A0ab\u00A0") },
			{ U" ab ", "strip_edges", { false, true }, text(U" ab") },
			{ U" ab ", "strip_edges", { false, false }, text(U" ab ") },
			{ U"   ", "strip_edges", {}, text(U"") },
			{ U"a\tb\nc d", "strip_escapes", {}, text(U"abc d") },
			{ U"xxhixx", "lstrip", { text(U"x") }, text(U"hixx") },
			{ U"xxhixx", "rstrip", { text(U"x") }, text(U"xxhi") },
			{ U"xxhixx", "lstrip", { text(U"") }, text(U"xxhixx") },
			{ U"xxx", "rstrip", { text(U"x") }, text(U"") },
	});
}

TEST(StringMethods, PathParts) {
	expect_string_cases({
			{ U"file.tar.gz", "get_extension", {}, text(U"gz") },
			{ U".hidden", "get_extension", {}, text(U"hidden") },
			{ U"file.", "get_extension", {}, text(U"") },
			{ U"a/b.c/d", "get_extension", {}, text(U"") },
			{ U"a\\b.c\\d", "get_extension", {}, text(U"") },
			{ U"file.tar.gz", "get_basename", {}, text(U"file.tar") },
			{ U".hidden", "get_basename", {}, text(U"") },
			{ U"a/b.c/d", "get_basename", {}, text(U"a/b.c/d") },
			{ U"a\\b.c\\d", "get_basename", {}, text(U"a\\b.c\\d") },
			{ U"a", "path_join", { text(U"b") }, text(U"a/b") },
			{ U"a/", "path_join", { text(U"b") }, text(U"a/b") },
			{ U"a", "path_join", { text(U"/b") }, text(U"a/b") },
			{ U"a/", "path_join", { text(U"/b") }, text(U"a//b") },
			{ U"", "path_join", { text(U"b") }, text(U"b") },
			{ U"a", "path_join", { text(U"") }, text(U"a/") },
	});
}

TEST(StringMethods, UnicodeAtNarrowsAndReportsOutOfRange) {
	expect_string_cases({
			{ U"ab€", "unicode_at", { 2 }, int64_t(0x20AC) },
			{ U"ab€", "unicode_at", { int64_t(4294967296) }, int64_t('a') },
	});
	ErrorCapture errors;
	for (const Variant &base : { Variant(String(U"ab€")), Variant(StringName(String(U"ab€"))) }) {
		for (const int64_t index : { int64_t(3), int64_t(-1) }) {
			EXPECT_TRUE(same_variant(call_string_method(base, "unicode_at", { index }), int64_t(0)));
			ASSERT_FALSE(errors.empty());
			EXPECT_EQ(errors.last().error,
					"Index p_idx = " + std::to_string(index) + " is out of bounds (length() = 3).");
			EXPECT_EQ(errors.last().function, "unicode_at");
		}
	}
	EXPECT_EQ(errors.count(), 4u);
}

TEST(StringMethods, IndentAndDedent) {
	expect_string_cases({
			{ U"a\n\nb", "indent", { text(U"  ") }, text(U"  a\n\n  b") },
			{ U"", "indent", { text(U"  ") }, text(U"") },
			{ U"    a\n      b\n  c", "dedent", {}, text(U"a\n  b\nc") },
			{ U"  a\n\tb", "dedent", {}, text(U"a\n\tb") },
			{ U"  a\n   \n  b", "dedent", {}, text(U"a\n\nb") },
	});
}

TEST(StringMethods, HashesOnBothTypes) {
	EXPECT_TRUE(same_variant(call_string_method(String(), "hash", {}), int64_t(5381)));
	EXPECT_TRUE(same_variant(call_string_method(String("a"), "hash", {}), int64_t(177670)));
	EXPECT_TRUE(same_variant(call_string_method(StringName(), "hash", {}), int64_t(5381)));
	EXPECT_TRUE(same_variant(call_string_method(StringName("a"), "hash", {}), int64_t(177670)));
	// Zero-extended: a hash with the top bit set stays positive on both types.
	const String wide = "zzzzzzzz";
	ASSERT_GE(wide.hash(), 0x80000000u);
	EXPECT_TRUE(same_variant(call_string_method(wide, "hash", {}), int64_t(wide.hash())));
	EXPECT_TRUE(same_variant(call_string_method(StringName(wide), "hash", {}), int64_t(wide.hash())));

	// The pointer entry of the name's hash writes the 64-bit integer it is given.
	const StringName name = "a";
	int64_t value = -1;
	Variant::get_ptr_builtin_method(Variant::STRING_NAME, "hash")(const_cast<StringName *>(&name), nullptr, &value, 0);
	EXPECT_EQ(value, 177670);
}

TEST(StringMethods, DigestsMatchThePublishedVectors) {
	struct Digest {
		const char *text_method;
		const char *buffer_method;
		const char *empty;
		const char *abc;
	};
	const Digest digests[] = {
		{ "md5_text", "md5_buffer", "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72" },
		{ "sha1_text", "sha1_buffer", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
				"a9993e364706816aba3e25717850c26c9cd0d89d" },
		{ "sha256_text", "sha256_buffer", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
				"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	};
	for (const Digest &d : digests) {
		using Sample = std::pair<const char *, const char *>;
		for (const auto &[input, expected] : { Sample{ "", d.empty }, Sample{ "abc", d.abc } }) {
			for (const Variant &base : { Variant(String(input)), Variant(StringName(input)) }) {
				EXPECT_TRUE(same_variant(call_string_method(base, d.text_method, {}), String(expected)))
						<< d.text_method << " '" << input << "'";
				const Variant buffer = call_string_method(base, d.buffer_method, {});
				ASSERT_EQ(buffer.get_type(), Variant::PACKED_BYTE_ARRAY);
				EXPECT_EQ(hex_of(buffer), expected) << d.buffer_method << " '" << input << "'";
			}
		}
	}
	// The digest is of the UTF-8 bytes (C3 A9 here).
	EXPECT_TRUE(same_variant(call_string_method(String(U"\u00E9"), "md5_text", {}),
			String("66ddcd97cfdeabb2f6fb8a999b4bc76f")));
}

TEST(StringMethods, EmptinessAndContainment) {
	expect_string_cases({
			{ U"", "is_empty", {}, true },
			{ U"a", "is_empty", {}, false },
			{ U"abc", "contains", { text(U"") }, false },
			{ U"", "contains", { text(U"") }, false },
			{ U"", "containsn", { text(U"") }, false },
			{ U"ABC", "containsn", { text(U"b") }, true },
			{ U"ABC", "contains", { text(U"b") }, false },
			{ U"ABC", "contains", { text(U"BC") }, true },
	});
}

TEST(StringMethods, PathQueries) {
	expect_string_cases({
			{ U"/", "is_absolute_path", {}, true },
			{ U"res://x", "is_absolute_path", {}, true },
			{ U"x:/y", "is_absolute_path", {}, true },
			{ U"x:\\y", "is_absolute_path", {}, true },
			{ U"\\x", "is_absolute_path", {}, true },
			{ U"", "is_absolute_path", {}, false },
			{ U"a/b", "is_absolute_path", {}, false },
			{ U"", "is_relative_path", {}, true },
			{ U"res://a/../b", "simplify_path", {}, text(U"res://b") },
			{ U"/../x", "simplify_path", {}, text(U"/x") },
			{ U"res://../x", "simplify_path", {}, text(U"res://../x") },
			{ U"../x", "simplify_path", {}, text(U"../x") },
			{ U"a/./b//c", "simplify_path", {}, text(U"a/b/c") },
			{ U"a\\b", "simplify_path", {}, text(U"a/b") },
			{ U"a/..", "simplify_path", {}, text(U"") },
			{ U"a/b/../../..", "simplify_path", {}, text(U"..") },
			{ U"D:/a/..", "simplify_path", {}, text(U"D:/") },
			{ U"res://b.png", "get_base_dir", {}, text(U"res://") },
			{ U"res://a/b.png", "get_base_dir", {}, text(U"res://a") },
			{ U"/a", "get_base_dir", {}, text(U"/") },
			{ U"a", "get_base_dir", {}, text(U"") },
			{ U"a/b/", "get_file", {}, text(U"") },
			{ U"file", "get_file", {}, text(U"file") },
			{ U"a\\b", "get_file", {}, text(U"b") },
	});
}
