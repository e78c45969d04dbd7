#include "core/io/file_access_encrypted.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encrypted_read_native(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void encrypted_write_native(const std::string &p_path, const Bytes &p_bytes) {
	std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(p_bytes.data()), std::streamsize(p_bytes.size()));
}

PackedByteArray to_packed(const Bytes &p_bytes) {
	PackedByteArray out;
	out.resize(int64_t(p_bytes.size()));
	for (size_t i = 0; i < p_bytes.size(); i++) {
		out.set(int64_t(i), p_bytes[i]);
	}
	return out;
}

// A key made for the tests only.
PackedByteArray test_key(uint8_t p_seed = 1) {
	Bytes key(32);
	for (size_t i = 0; i < key.size(); i++) {
		key[i] = uint8_t(p_seed * 17 + i * 5);
	}
	return to_packed(key);
}

class FileAccessEncryptedTest : public testing::Test {
protected:
	TestOS os; // Random IVs draw from its entropy.
	IoTempFolder folder;

	void SetUp() override { ensure_object_model_ready(); }
	void TearDown() override { FileAccessEncrypted::free_random_generator(); }

	String write_file(const char *p_name, const Bytes &p_data, const PackedByteArray &p_key) {
		const String path = folder.text_at(p_name);
		Ref<FileAccess> file = FileAccess::open_encrypted(path, FileAccess::WRITE, p_key);
		EXPECT_TRUE(file.is_valid());
		if (file.is_valid() && !p_data.empty()) {
			EXPECT_TRUE(file->store_buffer(p_data.data(), p_data.size()));
		}
		file.unref();
		return path;
	}
};

TEST_F(FileAccessEncryptedTest, LayoutOfEmptyAndOneByteFiles) {
	write_file("empty", Bytes(), test_key());
	const Bytes empty = encrypted_read_native(folder.at("empty"));
	ASSERT_EQ(empty.size(), 44u);
	EXPECT_EQ(std::string(empty.begin(), empty.begin() + 4), "OVEC");
	EXPECT_EQ(std::string(utf8_of(String::md5(empty.data() + 4))), "d41d8cd98f00b204e9800998ecf8427e");

	const String one = write_file("one", { 42 }, test_key());
	EXPECT_EQ(encrypted_read_native(folder.at("one")).size(), 44u + 16u);
	Ref<FileAccess> file = FileAccess::open_encrypted(one, FileAccess::READ, test_key());
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 1u);
	EXPECT_EQ(file->get_8(), 42);

	// Without the magic, as packs store it.
	Ref<FileAccess> base = FileAccess::open(folder.text_at("bare"), FileAccess::WRITE);
	Ref<FileAccessEncrypted> bare;
	bare.instantiate();
	ASSERT_EQ(bare->open_and_parse(base, test_key(), FileAccessEncrypted::MODE_WRITE_AES256, false), OK);
	bare->close();
	base.unref();
	EXPECT_EQ(encrypted_read_native(folder.at("bare")).size(), 40u);
}

TEST_F(FileAccessEncryptedTest, WrongKeyAndShortFilesFailAtOpen) {
	ErrorCapture errors;
	Bytes data(100);
	for (size_t i = 0; i < data.size(); i++) {
		data[i] = uint8_t(i);
	}
	const String path = write_file("data", data, test_key());
	EXPECT_TRUE(FileAccess::open_encrypted(path, FileAccess::READ, test_key(2)).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CORRUPT);
	EXPECT_EQ(errors.last().message,
			"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, "
			"or that the provided decryption key is invalid.");

	for (uint64_t stored : { uint64_t(113), uint64_t(0xFFFFFFFFFFFFFFF0ull), uint64_t(0xFFFFFFFFFFFFFFFFull) }) {
		Bytes raw = encrypted_read_native(folder.at("data"));
		for (int i = 0; i < 8; i++) {
			raw[20 + size_t(i)] = uint8_t(stored >> (8 * i));
		}
		encrypted_write_native(folder.at("long"), raw);
		errors.clear();
		EXPECT_TRUE(FileAccess::open_encrypted(folder.text_at("long"), FileAccess::READ, test_key()).is_null());
		EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CORRUPT);
		EXPECT_TRUE(errors.last().message.empty()) << "refused before decrypting";
	}
}

TEST_F(FileAccessEncryptedTest, PasswordKeyIsTheHexDigestText) {
	for (const char *password : { "secret", "" }) {
		SCOPED_TRACE(password);
		const String path = folder.text_at("pass");
		Ref<FileAccess> file = FileAccess::open_encrypted_with_pass(path, FileAccess::WRITE, password);
		ASSERT_TRUE(file.is_valid());
		file->store_32(77);
		file.unref();
		const std::string hex = utf8_of(String(password).md5_text());
		ASSERT_EQ(hex.size(), 32u);
		Ref<FileAccess> read = FileAccess::open_encrypted(path, FileAccess::READ, to_packed(Bytes(hex.begin(), hex.end())));
		ASSERT_TRUE(read.is_valid());
		EXPECT_EQ(read->get_32(), 77u);
	}
}

TEST_F(FileAccessEncryptedTest, OpenModesAndReuse) {
	ErrorCapture errors;
	const String path = write_file("modes", { 1, 2, 3 }, test_key());
	Ref<FileAccess> file = FileAccess::open_encrypted(path, FileAccess::READ_WRITE, test_key());
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->get_length(), 3u) << "READ_WRITE reads";
	EXPECT_FALSE(file->store_8(1));

	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	ASSERT_EQ(encrypted->open_and_parse(FileAccess::open(path, FileAccess::READ), test_key(), FileAccessEncrypted::MODE_READ), OK);
	errors.clear();
	EXPECT_EQ(encrypted->open_and_parse(FileAccess::open(path, FileAccess::READ), test_key(), FileAccessEncrypted::MODE_READ),
			ERR_ALREADY_IN_USE);
	EXPECT_EQ(errors.last().message, "Can't open file while another file from path '" + utf8_of(path) + "' is open.");

	// A bad IV leaves the base file alone.
	Ref<FileAccessEncrypted> bad_iv;
	bad_iv.instantiate();
	Ref<FileAccess> base = FileAccess::open(folder.text_at("iv"), FileAccess::WRITE);
	EXPECT_EQ(bad_iv->open_and_parse(base, test_key(), FileAccessEncrypted::MODE_WRITE_AES256, true, to_packed(Bytes(5))),
			ERR_INVALID_PARAMETER);
	EXPECT_FALSE(bad_iv->is_open());
	bad_iv.unref();
	base.unref();
	EXPECT_EQ(encrypted_read_native(folder.at("iv")).size(), 0u);
}

TEST_F(FileAccessEncryptedTest, SeekingReadingAndOverwriting) {
	const String path = folder.text_at("seek");
	Ref<FileAccess> file = FileAccess::open_encrypted(path, FileAccess::WRITE, test_key());
	ASSERT_TRUE(file.is_valid());
	const Bytes data = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
	file->store_buffer(data.data(), data.size());
	file->seek(2);
	file->store_8(99);
	EXPECT_EQ(file->get_length(), 10u);
	file.unref();

	Ref<FileAccess> read = FileAccess::open_encrypted(path, FileAccess::READ, test_key());
	ASSERT_TRUE(read.is_valid());
	Bytes out(10);
	EXPECT_EQ(read->get_buffer(out.data(), 10), 10u);
	Bytes expected = data;
	expected[2] = 99;
	EXPECT_EQ(out, expected);
	read->seek(1000);
	EXPECT_EQ(read->get_position(), 10u);
	EXPECT_EQ(read->get_buffer(out.data(), 1), 0u);
	EXPECT_TRUE(read->eof_reached());
	EXPECT_EQ(read->get_error(), ERR_FILE_EOF);
	read->seek(9);
	EXPECT_FALSE(read->eof_reached());
	EXPECT_EQ(read->get_8(), 10);
}

} // namespace
