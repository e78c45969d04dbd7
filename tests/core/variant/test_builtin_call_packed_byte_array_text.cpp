#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/os/test_os.h"
#include "tests/core/string/string_test_support.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_packed_byte_array_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const std::string CRITICAL = CRITICAL_UNICODE_REPORT;
const std::string PLAIN = PLAIN_UNICODE_REPORT;

const char *const TEXT_METHODS[] = { "get_string_from_ascii", "get_string_from_utf8", "get_string_from_utf16",
	"get_string_from_utf32", "get_string_from_wchar", "hex_encode" };

struct DecodingCase {
	const char *method;
	PackedByteArray bytes;
	std::u32string expected;
	std::vector<std::string> printed; // Lines on standard error.
};

String text_of(const std::u32string &p_units) {
	String s;
	s.append_utf32_raw(Span<char32_t>(p_units.data(), p_units.size()));
	return s;
}

void expect_decodes(const DecodingCase &p_case) {
	SCOPED_TRACE(p_case.method);
	const Variant bytes = p_case.bytes;
	Variant result;
	const std::vector<std::string> printed = stderr_lines_of([&] { result = method(bytes, p_case.method); });
	ASSERT_EQ(result.get_type(), Variant::STRING);
	EXPECT_EQ(String(result), text_of(p_case.expected));
	EXPECT_EQ(printed, p_case.printed);
	EXPECT_EQ(bytes_of(bytes), bytes_of(p_case.bytes)); // Never changed.
}

TEST(BuiltinCallPackedByteArrayText, EmptyArraysGiveEmptyTextSilently) {
	ErrorCapture errors;
	const Variant empty = PackedByteArray();
	for (const char *name : TEXT_METHODS) {
		const std::vector<std::string> printed = stderr_lines_of([&] { EXPECT_EQ(String(method(empty, name)), ""); });
		EXPECT_TRUE(printed.empty()) << name;
	}
	// Not even the encoding name is looked at, and no platform layer is needed.
	EXPECT_EQ(String(method(empty, "get_string_from_multibyte_char", { "NO-SUCH-PAGE" })), "");
	EXPECT_TRUE(errors.empty());
}

TEST(BuiltinCallPackedByteArrayText, SingleByteAndUtf8Decodings) {
	const DecodingCase cases[] = {
		{ "get_string_from_ascii", packed_bytes({ 0x41, 0x00, 0x42 }), U"A", {} },
		{ "get_string_from_ascii", packed_bytes({ 0xE9 }), U"\u00E9", {} },
		{ "get_string_from_ascii", packed_bytes({ 0x00, 0x41 }), U"", {} },
		{ "get_string_from_utf8", packed_bytes({ 0xEF, 0xBB, 0xBF, 0x41 }), U"A", {} },
		{ "get_string_from_utf8", packed_bytes({ 0x41, 0x00, 0x42 }), U"A", {} },
		{ "get_string_from_utf8", packed_bytes({ 0xC3, 0xA9 }), U"\u00E9", {} },
		{ "get_string_from_utf8", packed_bytes({ 0xFF }), U"\uFFFD", { CRITICAL + "Invalid UTF-8 leading byte (ff)" } },
	};
	for (const DecodingCase &c : cases) {
		expect_decodes(c);
	}
}

// Every case is also run through get_string_from_wchar, which must agree exactly.
TEST(BuiltinCallPackedByteArrayText, Utf16AndWideDecodings) {
	const DecodingCase cases[] = {
		{ "", packed_bytes({ 0xFF, 0xFE, 0x41, 0x00 }), U"A", {} },
		{ "", packed_bytes({ 0x41, 0x00 }), U"A", {} },
		{ "", packed_bytes({ 0xFE, 0xFF, 0x00, 0x41 }), U"A", {} },
		{ "", packed_bytes({ 0x41, 0x00, 0x42 }), U"A", {} }, // The odd last byte is ignored.
		{ "", packed_bytes({ 0x41, 0x00, 0x00, 0x00, 0x42, 0x00 }), U"A", {} },
		{ "", packed_bytes({ 0x3D, 0xD8, 0x00, 0xDE }), U"\U0001F600", {} },
		{ "", packed_bytes({ 0x00, 0xDC }), U"\xDC00", { PLAIN + "Unpaired trail surrogate (0 [lead?] dc00)" } },
		{ "", packed_bytes({ 0x41 }), U"", {} },
	};
	for (const char *name : { "get_string_from_utf16", "get_string_from_wchar" }) {
		for (DecodingCase c : cases) {
			c.method = name;
			expect_decodes(c);
		}
	}
}

TEST(BuiltinCallPackedByteArrayText, Utf32Decodings) {
	const DecodingCase cases[] = {
		{ "get_string_from_utf32", packed_bytes({ 0x41, 0, 0, 0, 0, 0, 0, 0 }), U"A\uFFFD",
				{ CRITICAL + "Unexpected NUL character" } },
		{ "get_string_from_utf32", packed_bytes({ 0xFF, 0xFE, 0x00, 0x00 }), U"\uFEFF", {} }, // No byte-order mark.
		{ "get_string_from_utf32", packed_bytes({ 0x41, 0, 0, 0, 0x42 }), U"A", {} },
		{ "get_string_from_utf32", packed_bytes({ 0x00, 0xD8, 0, 0, 0x42, 0, 0, 0 }), U"\uFFFDB",
				{ CRITICAL + "Unpaired surrogate (d800)" } },
		{ "get_string_from_utf32", packed_bytes({ 0x00, 0x00, 0x11, 0x00 }), U"\uFFFD",
				{ CRITICAL + "Invalid unicode codepoint (110000)" } },
	};
	for (const DecodingCase &c : cases) {
		expect_decodes(c);
	}
}

TEST(BuiltinCallPackedByteArrayText, HexEncodeWritesTwoLowerCaseDigitsPerByte) {
	EXPECT_EQ(String(method(packed_bytes({ 0x00, 0x0F, 0xAB, 0xFF }), "hex_encode")), "000fabff");

	PackedByteArray all;
	for (int byte = 0; byte < 256; byte++) {
		all.push_back(uint8_t(byte));
	}
	const String hex = method(all, "hex_encode");
	ASSERT_EQ(hex.length(), 512);
	EXPECT_EQ(hex.substr(0, 6), "000102");
	EXPECT_EQ(hex.substr(506), "fdfeff");
}

// The code pages go through the platform layer, which names itself in its reports.
TEST(BuiltinCallPackedByteArrayText, MultibyteDecodingByCodePageName) {
	TestOS os;
	struct Case {
		const char *encoding;
		PackedByteArray bytes;
		std::u32string expected;
	};
	const Case cases[] = {
		{ "UTF-8", packed_bytes({ 0xC3, 0xA9, 0x41 }), U"\u00E9A" },
		{ "utf-8", packed_bytes({ 0xFF, 0x41 }), U"\uFFFDA" }, // Not strict: no report.
		{ "Windows-1251", packed_bytes({ 0xC0, 0xFF }), U"\u0410\u044F" },
		{ "WINDOWS-1252", packed_bytes({ 0x80, 0xE9 }), U"\u20AC\u00E9" },
		{ "", packed_bytes({ 0x80, 0xE9 }), U"\u20AC\u00E9" }, // The active ANSI page.
		{ "CP_ACP", packed_bytes({ 0xE9 }), U"\u00E9" },
		{ "UTF-16", packed_bytes({ 0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE }), U"A\U0001F600" },
		{ "UTF-8", packed_bytes({ 0x41, 0x00, 0x42 }), U"A" }, // A zero unit ends the text.
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.encoding);
		EXPECT_EQ(String(method(c.bytes, "get_string_from_multibyte_char", { c.encoding })), text_of(c.expected));
	}
	EXPECT_TRUE(errors.empty());

	// The default name is the empty one.
	EXPECT_EQ(String(method(packed_bytes({ 0xE9 }), "get_string_from_multibyte_char")), U"\u00E9");

	EXPECT_EQ(String(method(packed_bytes({ 0x41 }), "get_string_from_multibyte_char", { "LATIN-1" })), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"encoding\" is null.");
	EXPECT_EQ(errors.last().message, "Conversion failed: Unknown encoding");
	EXPECT_EQ(errors.last().function, "multibyte_to_string");
}

// Compression.

PackedByteArray sample_data() {
	PackedByteArray data;
	for (int i = 0; i < 3000; i++) {
		data.push_back(uint8_t((i * 7) % 13 + (i / 100)));
	}
	return data;
}

const std::string DECOMPRESS_FAILED = "Method/function failed. Returning: decompressed";

TEST(BuiltinCallPackedByteArrayCompression, EveryCompressingModeRoundTrips) {
	const PackedByteArray data = sample_data();
	const Variant source = data;
	for (int64_t mode = 0; mode <= 3; mode++) {
		SCOPED_TRACE(mode);
		const PackedByteArray compressed = method(source, "compress", { mode });
		ASSERT_FALSE(compressed.is_empty());
		EXPECT_LT(compressed.size(), data.size());
		const Variant restored = method(compressed, "decompress", { data.size(), mode });
		EXPECT_EQ(bytes_of(restored), bytes_of(data));
	}
	EXPECT_EQ(bytes_of(source), bytes_of(data));

	// Mode 0 is the default, and only the low 32 bits of a mode count.
	EXPECT_EQ(bytes_of(method(source, "compress")), bytes_of(method(source, "compress", { 0 })));
	EXPECT_EQ(bytes_of(method(source, "compress", { (int64_t(1) << 32) | 1 })),
			bytes_of(method(source, "compress", { 1 })));
}

TEST(BuiltinCallPackedByteArrayCompression, CompressRefusalsGiveEmptyArrays) {
	ErrorCapture errors;
	EXPECT_TRUE(PackedByteArray(method(PackedByteArray(), "compress", { 1 })).is_empty());
	EXPECT_TRUE(errors.empty());

	for (int64_t mode : { int64_t(4), int64_t(5), int64_t(-1) }) {
		SCOPED_TRACE(mode);
		errors.clear();
		EXPECT_TRUE(PackedByteArray(method(sample_data(), "compress", { mode })).is_empty());
		EXPECT_FALSE(errors.empty());
	}
}

TEST(BuiltinCallPackedByteArrayCompression, DecompressChecksItsArgumentsInOrder) {
	const PackedByteArray compressed = method(sample_data(), "compress", { 1 });
	struct Case {
		PackedByteArray bytes;
		int64_t buffer_size;
		std::string message;
	};
	const Case cases[] = {
		{ compressed, 0, "Decompression buffer size must be greater than zero." },
		{ compressed, -5, "Decompression buffer size must be greater than zero." },
		{ PackedByteArray(), 0, "Decompression buffer size must be greater than zero." },
		{ PackedByteArray(), 16, "Compressed buffer size must be greater than zero." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.buffer_size);
		ErrorCapture errors;
		EXPECT_TRUE(PackedByteArray(method(c.bytes, "decompress", { c.buffer_size, 1 })).is_empty());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, DECOMPRESS_FAILED);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "func_PackedByteArray_decompress");
	}
}

// The buffer is allocated exactly as asked; when that fails nothing is decompressed into it.
TEST(BuiltinCallPackedByteArrayCompression, AnUnallocatableBufferGivesAnEmptyResult) {
	const PackedByteArray data = sample_data();
	const Variant compressed = method(data, "compress", { 1 });
	const std::vector<uint8_t> before = bytes_of(compressed);
	for (int64_t size : { std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() / 2 }) {
		SCOPED_TRACE(size);
		ErrorCapture errors;
		EXPECT_TRUE(PackedByteArray(method(compressed, "decompress", { size, 1 })).is_empty());
		EXPECT_FALSE(errors.empty());
		EXPECT_FALSE(errors.has_error(DECOMPRESS_FAILED, "func_PackedByteArray_decompress"));
	}
	EXPECT_EQ(bytes_of(compressed), before);
}

TEST(BuiltinCallPackedByteArrayCompression, TooSmallABufferDependsOnTheMode) {
	const PackedByteArray data = sample_data();
	for (int64_t mode : { 1, 2, 3 }) {
		SCOPED_TRACE(mode);
		const PackedByteArray compressed = method(data, "compress", { mode });
		EXPECT_TRUE(PackedByteArray(method(compressed, "decompress", { data.size() - 1, mode })).is_empty());
		// A larger buffer than needed gives just the data.
		EXPECT_EQ(bytes_of(method(compressed, "decompress", { data.size() + 100, mode })), bytes_of(data));
	}
	// FastLZ pads data shorter than its 16-byte minimum when compressing; a buffer below that minimum
	// gets exactly as many bytes as it holds.
	const PackedByteArray short_data = packed_bytes({ 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!' });
	const PackedByteArray fastlz = method(short_data, "compress", { 0 });
	EXPECT_EQ(bytes_of(method(fastlz, "decompress", { 5, 0 })), std::vector<uint8_t>({ 'h', 'e', 'l', 'l', 'o' }));
	EXPECT_EQ(bytes_of(method(fastlz, "decompress", { 12, 0 })), bytes_of(short_data));

	// Data that does not decode gives an empty array.
	EXPECT_TRUE(PackedByteArray(method(packed_bytes({ 1, 2, 3, 4, 5 }), "decompress", { 100, 1 })).is_empty());
}

TEST(BuiltinCallPackedByteArrayCompression, DecompressDynamicGrowsUpToItsCap) {
	PackedByteArray data;
	for (int i = 0; i < 50000; i++) { // Several of the service's growth steps.
		data.push_back(uint8_t(i % 251));
	}
	for (int64_t mode : { 1, 3 }) {
		SCOPED_TRACE(mode);
		const PackedByteArray compressed = method(data, "compress", { mode });
		ErrorCapture errors;
		EXPECT_EQ(bytes_of(method(compressed, "decompress_dynamic", { -1, mode })), bytes_of(data));
		EXPECT_EQ(bytes_of(method(compressed, "decompress_dynamic", { data.size(), mode })), bytes_of(data));
		EXPECT_TRUE(errors.empty());

		EXPECT_TRUE(PackedByteArray(method(compressed, "decompress_dynamic", { data.size() - 1, mode })).is_empty());
		EXPECT_TRUE(errors.has_error(DECOMPRESS_FAILED, "func_PackedByteArray_decompress_dynamic"));
		EXPECT_EQ(errors.last().message, "Decompression failed.");
	}
}

TEST(BuiltinCallPackedByteArrayCompression, DecompressDynamicRefusesOtherModesAndEmptyInput) {
	const PackedByteArray data = sample_data();
	struct Case {
		PackedByteArray bytes;
		std::vector<Variant> args;
	};
	const Case cases[] = {
		{ method(data, "compress", { 0 }), { -1 } }, // Mode omitted: FastLZ.
		{ method(data, "compress", { 0 }), { -1, 0 } },
		{ method(data, "compress", { 2 }), { -1, 2 } },
		{ PackedByteArray(), { -1, 1 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.args.size());
		ErrorCapture errors;
		const Variant result = c.args.size() == 1 ? method(c.bytes, "decompress_dynamic", { c.args[0] })
												  : method(c.bytes, "decompress_dynamic", { c.args[0], c.args[1] });
		EXPECT_TRUE(PackedByteArray(result).is_empty());
		ASSERT_GE(errors.count(), 2u); // The service's own report first.
		EXPECT_EQ(errors.last().error, DECOMPRESS_FAILED);
		EXPECT_EQ(errors.last().message, "Decompression failed.");
		EXPECT_EQ(errors.last().function, "func_PackedByteArray_decompress_dynamic");
	}
}

} // namespace
