#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A key made for the tests only.
Vector<uint8_t> memory_test_key() {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 3 + 1));
	}
	return key;
}

// In-memory files report the end as soon as their last byte is read; an encrypted file that fills its
// base exactly must open all the same.
TEST(FileAccessEncryptedOverMemory, FilesFillingTheirBaseExactlyOpen) {
	ensure_object_model_ready();
	for (size_t plain : { size_t(0), size_t(1), size_t(16), size_t(40) }) {
		SCOPED_TRACE(plain);
		std::vector<uint8_t> encrypted(44 + (plain + 15) / 16 * 16, 0);
		std::vector<uint8_t> content(plain, 0x5A);
		Vector<uint8_t> iv;
		iv.resize(16);
		{
			Ref<FileAccessMemory> base;
			base.instantiate();
			base->open_custom(encrypted.data(), encrypted.size());
			Ref<FileAccessEncrypted> writer;
			writer.instantiate();
			ASSERT_EQ(writer->open_and_parse(base, memory_test_key(), FileAccessEncrypted::MODE_WRITE_AES256, true, iv),
					OK);
			writer->store_buffer(content.data(), content.size());
			writer->close();
		}
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(encrypted.data(), encrypted.size());
		Ref<FileAccessEncrypted> reader;
		reader.instantiate();
		ErrorCapture errors;
		ASSERT_EQ(reader->open_and_parse(base, memory_test_key(), FileAccessEncrypted::MODE_READ), OK);
		EXPECT_EQ(reader->get_length(), plain);
		std::vector<uint8_t> back(plain + 1, 0);
		EXPECT_EQ(reader->get_buffer(back.data(), plain), plain);
		back.resize(plain);
		EXPECT_EQ(back, content);
	}

	// A header cut short is still refused.
	std::vector<uint8_t> short_header = { 'O', 'V', 'E', 'C', 1, 2, 3 };
	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_custom(short_header.data(), short_header.size());
	Ref<FileAccessEncrypted> reader;
	reader.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(reader->open_and_parse(base, memory_test_key(), FileAccessEncrypted::MODE_READ), ERR_FILE_CORRUPT);
}

} // namespace
