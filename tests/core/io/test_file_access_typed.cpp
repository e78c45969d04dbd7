#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/marshalls.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An in-memory file that can be told to read reals as doubles, as binary formats do.
class WideRealMemoryFile : public FileAccessMemory {
public:
	void read_reals_as_double() { real_is_double = true; }
};

std::string text_of(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

std::vector<std::string> texts_of(const Vector<String> &p_texts) {
	std::vector<std::string> texts;
	for (int64_t i = 0; i < p_texts.size(); i++) {
		texts.push_back(text_of(p_texts[i]));
	}
	return texts;
}

class FileAccessTypedTest : public testing::Test {
protected:
	std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers; // Alive as long as the files over them.
	IoTempFolder folder;
	int file_count = 0;

	// A writable in-memory file of the given size, zero-filled.
	Ref<WideRealMemoryFile> memory_file(size_t p_size) {
		buffers.push_back(std::make_unique<std::vector<uint8_t>>(p_size, 0));
		Ref<WideRealMemoryFile> file;
		file.instantiate();
		file->open_custom(buffers.back()->data(), p_size);
		return file;
	}

	Ref<FileAccess> memory_file_with(const std::string &p_bytes) {
		Ref<WideRealMemoryFile> file = memory_file(p_bytes.size());
		std::copy(p_bytes.begin(), p_bytes.end(), buffers.back()->begin());
		return file;
	}

	Ref<FileAccess> os_file_with(const std::string &p_bytes) {
		const std::string path = folder.at(("typed" + std::to_string(file_count++)).c_str());
		EXPECT_TRUE(write_native_file(path, p_bytes));
		return FileAccess::open(String(path.c_str()), FileAccess::READ);
	}

	// The same bytes on every kind the typed reads must agree on.
	std::vector<Ref<FileAccess>> files_with(const std::string &p_bytes) {
		return { memory_file_with(p_bytes), os_file_with(p_bytes) };
	}

	std::string bytes_of(size_t p_index) const {
		const std::vector<uint8_t> &bytes = *buffers[p_index];
		return std::string(bytes.begin(), bytes.end());
	}
};

TEST_F(FileAccessTypedTest, NumbersInBothByteOrders) {
	Ref<WideRealMemoryFile> file = memory_file(14);
	EXPECT_TRUE(file->store_32(0x01020304));
	file->set_big_endian(true);
	EXPECT_TRUE(file->store_32(0x01020304));
	EXPECT_TRUE(file->store_16(0x0A0B));
	file->set_big_endian(false);
	EXPECT_TRUE(file->store_16(0x0A0B));
	EXPECT_TRUE(file->store_8(0xFF));
	EXPECT_EQ(bytes_of(0), std::string("\x04\x03\x02\x01\x01\x02\x03\x04\x0A\x0B\x0B\x0A\xFF\x00", 14));

	file->seek(0);
	EXPECT_EQ(file->get_32(), 0x01020304u);
	file->set_big_endian(true);
	EXPECT_EQ(file->get_32(), 0x01020304u);
	EXPECT_EQ(file->get_16(), 0x0A0Bu);

	Ref<WideRealMemoryFile> wide = memory_file(8);
	wide->set_big_endian(true);
	wide->store_64(0x0102030405060708ull);
	EXPECT_EQ(bytes_of(1), "\x01\x02\x03\x04\x05\x06\x07\x08");
	wide->seek(0);
	EXPECT_EQ(wide->get_64(), 0x0102030405060708ull);
	wide->seek(0);
	wide->store_double(1.0);
	EXPECT_EQ(bytes_of(1), std::string("\x3F\xF0\0\0\0\0\0\0", 8));
}

TEST_F(FileAccessTypedTest, PartialNumberAtTheEnd) {
	for (bool big_endian : { false, true }) {
		ErrorCapture errors; // The short read warns on memory files.
		Ref<FileAccess> file = memory_file_with("\xAB");
		file->set_big_endian(big_endian);
		EXPECT_EQ(file->get_16(), big_endian ? 0xAB00 : 0x00AB);
		EXPECT_TRUE(file->eof_reached());
	}
	Ref<FileAccess> file = os_file_with("\xAB");
	EXPECT_EQ(file->get_16(), 0x00AB);
	EXPECT_TRUE(file->eof_reached());
}

TEST_F(FileAccessTypedTest, HalfFloatsAndReals) {
	struct Case {
		float value;
		uint16_t half;
	};
	const Case cases[] = {
		{ 1.0f, 0x3C00 },
		{ 65536.0f, 0x7C00 },
		{ -65536.0f, 0xFC00 },
		{ -1.0e-6f, 0x0000 },
		{ NAN, 0x7FFF },
		{ 1.00097656f, 0x3C01 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.value);
		Ref<WideRealMemoryFile> file = memory_file(2);
		file->store_half(c.value);
		file->seek(0);
		EXPECT_EQ(file->get_16(), c.half);
	}
	Ref<FileAccess> smallest = memory_file_with(std::string("\x01\x00", 2));
	EXPECT_EQ(smallest->get_half(), std::ldexp(1.0f, -24));

	// Reals are written as floats whatever the reading width.
	Ref<WideRealMemoryFile> file = memory_file(12);
	file->read_reals_as_double();
	file->store_real(0.5f);
	EXPECT_EQ(file->get_position(), 4u);
	file->store_double(0.25);
	file->seek(4);
	EXPECT_EQ(file->get_real(), 0.25f);
}

TEST_F(FileAccessTypedTest, LinesOnEveryKind) {
	const std::string long_line(1000, 'q');
	for (const Ref<FileAccess> &file : files_with("a\r\nb\rc\n" + long_line + "\nx")) {
		ErrorCapture errors;
		EXPECT_EQ(text_of(file->get_line()), "a");
		EXPECT_EQ(text_of(file->get_line()), "b");
		EXPECT_EQ(text_of(file->get_line()), "c");
		EXPECT_EQ(text_of(file->get_line()), long_line);
		// The last byte counts although the read that got it reached the end.
		EXPECT_EQ(text_of(file->get_line()), "x");
		EXPECT_EQ(text_of(file->get_line()), "");
		EXPECT_EQ(text_of(file->get_line()), "");
	}
	for (const Ref<FileAccess> &file : files_with(std::string("one\0two\r", 8) + "\xC3\xA9")) {
		ErrorCapture errors;
		EXPECT_EQ(text_of(file->get_line()), "one");
		EXPECT_EQ(text_of(file->get_line()), "two");
		EXPECT_TRUE(file->get_line() == String(U"é"));
	}
}

TEST_F(FileAccessTypedTest, Words) {
	for (const Ref<FileAccess> &file : files_with("  alpha\tbeta\n\n gamma")) {
		ErrorCapture errors;
		EXPECT_EQ(text_of(file->get_word()), "alpha");
		EXPECT_EQ(text_of(file->get_word()), "beta");
		EXPECT_EQ(text_of(file->get_word()), "gamma");
		EXPECT_EQ(text_of(file->get_word()), "");
	}
}

TEST_F(FileAccessTypedTest, CsvRecords) {
	struct Case {
		std::string bytes;
		std::vector<std::string> fields;
		bool unclosed = false;
	};
	const Case cases[] = {
		{ "a,\"b,c\",\"d\"\"e\"\n", { "a", "b,c", "d\"e" } },
		{ "\"x\ny\"\n", { "x\ny" } },
		{ "a\"b\n", { "ab" }, true },
		{ "a,,\n", { "a", "", "" } },
		{ "", { "" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.bytes);
		ErrorCapture errors;
		Ref<FileAccess> file = memory_file_with(c.bytes);
		EXPECT_EQ(texts_of(file->get_csv_line()), c.fields);
		EXPECT_EQ(errors.count(), c.unclosed ? 1u : 0u);
	}

	Ref<FileAccess> two = memory_file_with("a;b,c\nnext");
	EXPECT_EQ(texts_of(two->get_csv_line(";")), std::vector<std::string>({ "a", "b,c" }));
	EXPECT_EQ(texts_of(two->get_csv_line(";")), std::vector<std::string>({ "next" }));
	EXPECT_EQ(texts_of(two->get_csv_line(";")), std::vector<std::string>({ "" }));

	ErrorCapture errors;
	EXPECT_TRUE(two->get_csv_line(";;").is_empty());
	EXPECT_EQ(errors.last().message, "Only single character delimiters are supported to parse CSV lines.");
	EXPECT_TRUE(two->get_csv_line("\"").is_empty());
	EXPECT_EQ(errors.last().message,
			"The double quotation mark character (\") is not supported as a delimiter for CSV lines.");

	Ref<FileAccess> unclosed = os_file_with("a,\"b\nc");
	EXPECT_EQ(texts_of(unclosed->get_csv_line()), std::vector<std::string>({ "a", "b\nc" }));
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.last().error,
			"Reached end of file before closing '\"' in CSV file '" + text_of(unclosed->get_path()) + "'.");
}

TEST_F(FileAccessTypedTest, WritingCsvAndText) {
	Ref<WideRealMemoryFile> file = memory_file(64);
	Vector<String> values;
	values.push_back("a");
	values.push_back("b,c");
	values.push_back("say \"hi\"");
	values.push_back("cr\r");
	EXPECT_TRUE(file->store_csv_line(values));
	const std::string expected = "a,\"b,c\",\"say \"\"hi\"\"\",cr\r\n";
	EXPECT_EQ(bytes_of(0).substr(0, expected.size()), expected);

	Ref<WideRealMemoryFile> empty = memory_file(1);
	EXPECT_TRUE(empty->store_csv_line(Vector<String>()));
	EXPECT_EQ(bytes_of(1), "\n");

	ErrorCapture errors;
	EXPECT_FALSE(file->store_csv_line(values, ", "));
	EXPECT_EQ(errors.last().error, "Condition \"p_delim.length() != 1\" is true. Returning: false");

	Ref<WideRealMemoryFile> text = memory_file(6);
	EXPECT_TRUE(text->store_string(""));
	EXPECT_EQ(text->get_position(), 0u);
	EXPECT_TRUE(text->store_line(U"é"));
	EXPECT_EQ(bytes_of(2).substr(0, 3), "\xC3\xA9\n");
	EXPECT_FALSE(text->store_line("abcd")); // Only three bytes left.
}

TEST_F(FileAccessTypedTest, PascalStrings) {
	Ref<WideRealMemoryFile> file = memory_file(6);
	EXPECT_TRUE(file->store_pascal_string(U"é"));
	EXPECT_EQ(bytes_of(0), std::string("\x02\x00\x00\x00\xC3\xA9", 6));
	file->seek(0);
	EXPECT_TRUE(file->get_pascal_string() == String(U"é"));

	// A count beyond the file yields the bytes that are there, without reserving the count.
	Ref<FileAccess> hostile = memory_file_with(std::string("\xFF\xFF\xFF\xFF" "abc", 7));
	EXPECT_EQ(text_of(hostile->get_pascal_string()), "abc");
}

TEST_F(FileAccessTypedTest, ByteArraysAndWholeText) {
	Ref<FileAccess> file = memory_file_with("hello");
	ErrorCapture errors;
	EXPECT_TRUE(file->get_buffer(int64_t(-1)).is_empty());
	EXPECT_EQ(errors.last().message, "Length of buffer cannot be smaller than 0.");
	EXPECT_TRUE(file->get_buffer(int64_t(0)).is_empty());
	EXPECT_EQ(file->get_position(), 0u);
	EXPECT_EQ(file->get_buffer(int64_t(2)).size(), 2);
	EXPECT_EQ(file->get_buffer(int64_t(10)).size(), 3); // Cut to what was read.

	file->seek(1);
	errors.clear();
	EXPECT_TRUE(file->get_as_utf8_string().is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"r != len\" is true. Returning: String()", "get_as_utf8_string"));
	file->seek(2);
	EXPECT_EQ(text_of(file->get_as_text()), "hello");
	EXPECT_EQ(file->get_position(), 2u);

	Ref<WideRealMemoryFile> out = memory_file(3);
	EXPECT_TRUE(out->store_buffer(PackedByteArray()));
	EXPECT_TRUE(out->store_buffer(PackedByteArray({ 1, 2, 3 })));
	EXPECT_EQ(bytes_of(1), "\x01\x02\x03");
}

TEST_F(FileAccessTypedTest, Values) {
	ensure_object_model_ready();
	const Variant value = Array({ 1, "two", 3.5 });
	int length = 0;
	ASSERT_EQ(encode_variant(value, nullptr, length), OK);
	Ref<WideRealMemoryFile> file = memory_file(size_t(4 + length));
	EXPECT_TRUE(file->store_var(value));
	EXPECT_EQ(file->get_position(), uint64_t(4 + length));
	file->seek(0);
	EXPECT_EQ(file->get_32(), uint32_t(length));
	file->seek(0);
	EXPECT_TRUE(file->get_var() == value);

	ErrorCapture errors;
	// The length claims more than the file holds: refused before reading.
	Ref<FileAccess> hostile = memory_file_with(std::string("\xF0\xFF\xFF\xFF\x02\x00\x00\x00", 8));
	EXPECT_EQ(hostile->get_var().get_type(), Variant::NIL);
	EXPECT_EQ(errors.last().error, "Condition \"(uint32_t)buff.size() != len\" is true. Returning: Variant()");

	Ref<FileAccess> broken = memory_file_with(std::string("\x04\x00\x00\x00\x27\x00\x00\x00", 8));
	EXPECT_EQ(broken->get_var().get_type(), Variant::NIL);
	EXPECT_EQ(errors.last().message, "Error when trying to decode Variant.");

	Ref<WideRealMemoryFile> small = memory_file(4);
	EXPECT_FALSE(small->store_var(value));
}

} // namespace
