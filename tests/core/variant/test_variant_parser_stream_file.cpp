#include "core/io/file_access.h"
#include "tests/core/variant/variant_parser_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A read-only file over bytes in memory, reporting the end as a file does: after a short read.
class MemoryReadFile : public FileAccess {
	OVCLASS(MemoryReadFile, FileAccess);

public:
	std::string bytes;
	mutable uint64_t position = 0;
	mutable bool eof = false;
	bool fail_reads = false;

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return true; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	Error open_internal(const String &p_path, int p_mode_flags) override { return OK; }
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return int64_t(bytes.size()); }
	bool is_open() const override { return true; }
	void seek(uint64_t p_position) override { position = p_position; }
	void seek_end(int64_t p_position) override { position = bytes.size(); }
	uint64_t get_position() const override { return position; }
	uint64_t get_length() const override { return bytes.size(); }
	bool eof_reached() const override { return eof; }
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override {
		if (fail_reads) {
			return UINT64_MAX;
		}
		uint64_t count = 0;
		while (count < p_length && position < bytes.size()) {
			p_dst[count++] = uint8_t(bytes[position++]);
		}
		eof = count < p_length;
		return count;
	}
	Error get_error() const override { return OK; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override {}
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override { return false; }
	void close() override {}
	bool file_exists(const String &p_name) override { return false; }
};

Ref<FileAccess> memory_file(const std::string &p_bytes, MemoryReadFile **r_file = nullptr) {
	MemoryReadFile *file = memnew(MemoryReadFile);
	file->bytes = p_bytes;
	if (r_file != nullptr) {
		*r_file = file;
	}
	return Ref<FileAccess>(file);
}

TEST(VariantParserStreamFile, ReadsFileTextInBothModes) {
	const std::string text = "[main]\nname = \"caf\xC3\xA9 \\u00e9\"\ncount = 3\n";
	for (const bool read_ahead : { true, false }) {
		VariantParser::StreamFile stream(memory_file(text));
		stream.read_ahead = read_ahead;
		int32_t line = 0;
		String error;
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		ASSERT_EQ(VariantParser::read_tag_or_assignment(&stream, line, error, tag, key, value, nullptr, true), OK);
		EXPECT_EQ(tag.name, String("main"));
		ASSERT_EQ(VariantParser::read_tag_or_assignment(&stream, line, error, tag, key, value, nullptr, true), OK);
		EXPECT_EQ(String(value), String(U"caf\u00e9 \u00e9")) << "raw bytes decoded, escapes kept as code points";
		ASSERT_EQ(VariantParser::read_tag_or_assignment(&stream, line, error, tag, key, value, nullptr, true), OK);
		EXPECT_EQ(key, String("count"));
		EXPECT_EQ(VariantParser::read_tag_or_assignment(&stream, line, error, tag, key, value, nullptr, true),
				ERR_FILE_EOF);
		EXPECT_EQ(line, 3);
	}
}

TEST(VariantParserStreamFile, FailedReadIsReportedAsTheEnd) {
	MemoryReadFile *file = nullptr;
	VariantParser::StreamFile stream(memory_file("1", &file));
	file->fail_reads = true;
	ErrorCapture errors;
	const TokenizedText result = tokenize(stream);
	EXPECT_EQ(result.tokens[0].kind, VariantParser::TOKEN_EOF);
	EXPECT_TRUE(errors.has_error("Condition \"num_read == 0xffffffffffffffffULL\" is true. Returning: 0", "_read_buffer"));
}

} // namespace
