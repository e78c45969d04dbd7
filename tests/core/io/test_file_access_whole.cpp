#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

namespace {

const char *const MD5_OF_NOTHING = "d41d8cd98f00b204e9800998ecf8427e";
const char *const SHA256_OF_NOTHING = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Keeps extended attributes in memory, so that the bytes that reach the kind can be seen.
class AttributeFile : public FileAccessMemory {
	OVCLASS(AttributeFile, FileAccessMemory);

public:
	static inline std::map<std::string, std::string> attributes;

	static Ref<FileAccess> create_attribute_file() { return Ref<FileAccess>(memnew(AttributeFile)); }

	Error _set_extended_attribute(const String &p_file, const String &p_name, const PackedByteArray &p_data) override {
		attributes[utf8_of(p_name)] = std::string(reinterpret_cast<const char *>(p_data.ptr()), size_t(p_data.size()));
		return OK;
	}
	PackedByteArray _get_extended_attribute(const String &p_file, const String &p_name) override {
		const std::string &bytes = attributes[utf8_of(p_name)];
		PackedByteArray data;
		data.resize(int64_t(bytes.size()));
		if (!bytes.empty()) {
			memcpy(data.ptrw(), bytes.data(), bytes.size());
		}
		return data;
	}
};

class FileAccessWholeTest : public PackTest {
protected:
	std::string native(const char *p_name) { return folder.at(p_name); }
	String path(const char *p_name) { return folder.text_at(p_name); }
};

TEST_F(FileAccessWholeTest, DigestsOfEmptyAndMissingFiles) {
	write("empty", "");
	ErrorCapture errors;
	EXPECT_EQ(utf8_of(FileAccess::get_md5(path("empty"))), MD5_OF_NOTHING);
	EXPECT_EQ(utf8_of(FileAccess::get_sha256(path("empty"))), SHA256_OF_NOTHING);
	EXPECT_TRUE(FileAccess::get_md5(path("missing")).is_empty());
	EXPECT_TRUE(FileAccess::get_sha256(path("missing")).is_empty());
	EXPECT_EQ(errors.count(), 0u);
}

TEST_F(FileAccessWholeTest, DigestsCoverFilesLargerThanOneChunk) {
	std::string big;
	for (int i = 0; i < 70000; i++) {
		big.push_back(char('a' + i % 26));
	}
	write("big", big);
	String text;
	text.append_utf8(big.data(), int64_t(big.size()));
	EXPECT_EQ(FileAccess::get_md5(path("big")), text.md5_text());
	EXPECT_EQ(FileAccess::get_sha256(path("big")), text.sha256_text());
}

TEST_F(FileAccessWholeTest, MultipleDigestIsTheDigestOfTheConcatenation) {
	write("one", "first part;");
	write("two", "second part");
	write("both", "first part;second part");
	Vector<String> paths;
	paths.push_back(path("one"));
	paths.push_back(path("missing"));
	paths.push_back(path("two"));
	ErrorCapture errors;
	EXPECT_EQ(FileAccess::get_multiple_md5(paths), FileAccess::get_md5(path("both")));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"f.is_null()\" is true. Continuing.");
}

TEST_F(FileAccessWholeTest, WholeFileReadsAndTheirErrors) {
	write("text", "\xEF\xBB\xBFh\xC3\xA9llo\0rest");
	EXPECT_EQ(FileAccess::get_file_as_string(path("text")), String(U"h\u00e9llo"));
	EXPECT_EQ(FileAccess::get_file_as_bytes(path("text")).size(), 9);

	ErrorCapture errors;
	Error err = OK;
	EXPECT_TRUE(FileAccess::get_file_as_bytes(path("missing"), &err).is_empty());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_EQ(errors.count(), 0u);
	EXPECT_TRUE(FileAccess::get_file_as_bytes(path("missing")).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Can't open file from path '" + native("missing") + "'.");
	EXPECT_TRUE(FileAccess::get_file_as_string(path("missing")).is_empty());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().text(), "Can't get file as string from path '" + native("missing") + "'.");

	// The script forms stay silent and leave the error for get_open_error.
	errors.clear();
	EXPECT_TRUE(FileAccess::get_file_as_string_bind(path("missing")).is_empty());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(FileAccess::get_file_as_bytes_bind(path("text")).size(), 9);
	EXPECT_EQ(FileAccess::get_open_error(), OK);
	EXPECT_EQ(errors.count(), 0u);
}

TEST_F(FileAccessWholeTest, PackedPathsHaveFixedAttributes) {
	ASSERT_EQ(registry->mount_pack(write("game.pck", make_pack({ { "dir/file.bin", "12345" } }))), OK);
	EXPECT_EQ(FileAccess::get_size("res://dir/file.bin"), 5);
	EXPECT_EQ(FileAccess::get_size("res://dir"), -1);
	EXPECT_EQ(FileAccess::get_modified_time("res://dir/file.bin"), 0u);
	EXPECT_EQ(FileAccess::get_access_time("res://dir"), 0u);
	EXPECT_EQ(int64_t(FileAccess::get_unix_permissions("res://dir/file.bin")), 0);
	EXPECT_EQ(FileAccess::set_hidden_attribute("res://dir/file.bin", true), ERR_UNAVAILABLE);
	EXPECT_EQ(FileAccess::set_unix_permissions("res://dir", 0777), ERR_UNAVAILABLE);
	EXPECT_EQ(FileAccess::remove_extended_attribute("res://dir/file.bin", "x"), ERR_UNAVAILABLE);
	EXPECT_FALSE(FileAccess::get_read_only_attribute("res://dir/file.bin"));
	EXPECT_EQ(utf8_of(FileAccess::get_md5("res://dir/file.bin")), "827ccb0eea8a706c4c34a16891f84e7b");

	// Outside the packs the system answers.
	write("plain", "abc");
	EXPECT_EQ(FileAccess::get_size(path("plain")), 3);
	ASSERT_EQ(chmod(native("plain").c_str(), 0640), 0);
	EXPECT_EQ(int64_t(FileAccess::get_unix_permissions(path("plain"))) & 0777, 0640);
}

TEST_F(FileAccessWholeTest, ExtendedAttributeTextsCarryATerminator) {
	const FileAccess::CreateFunc saved = FileAccess::get_create_func(FileAccess::ACCESS_USERDATA);
	FileAccess::set_create_func(FileAccess::ACCESS_USERDATA, &AttributeFile::create_attribute_file);
	AttributeFile::attributes.clear();
	EXPECT_EQ(FileAccess::set_extended_attribute_string("user://f", "note", "ab"), OK);
	EXPECT_EQ(AttributeFile::attributes["note"], std::string("ab\0", 3));
	EXPECT_EQ(utf8_of(FileAccess::get_extended_attribute_string("user://f", "note")), "ab");
	EXPECT_EQ(FileAccess::set_extended_attribute_string("user://f", "empty", ""), OK);
	EXPECT_EQ(AttributeFile::attributes["empty"], "");
	EXPECT_TRUE(FileAccess::get_extended_attribute_string("user://f", "empty").is_empty());
	FileAccess::set_create_func(FileAccess::ACCESS_USERDATA, saved);
}

// The script class.

[[maybe_unused]] testing::Environment *const file_access_binds =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "FileAccess" }));

void register_file_access() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_abstract_class<FileAccess>();
	}
}

TEST_F(FileAccessWholeTest, ScriptClassMethodsEnumsAndProperty) {
	register_file_access();
	const struct {
		const char *name;
		bool is_static;
		int defaults;
	} methods[] = {
		{ "open", true, 0 },
		{ "open_encrypted", true, 1 },
		{ "open_compressed", true, 1 },
		{ "create_temp", true, 3 },
		{ "get_file_as_string", true, 0 },
		{ "get_csv_line", false, 1 },
		{ "seek_end", false, 1 },
		{ "get_var", false, 1 },
		{ "store_var", false, 1 },
		{ "get_md5", true, 0 },
		{ "file_exists", true, 0 },
		{ "get_extended_attributes_list", true, 0 },
		{ "store_8", false, 0 },
	};
	for (const auto &m : methods) {
		MethodBind *bind = ClassDB::get_method("FileAccess", m.name);
		ASSERT_NE(bind, nullptr) << m.name;
		EXPECT_EQ(bind->is_static(), m.is_static) << m.name;
		EXPECT_EQ(bind->get_default_argument_count(), m.defaults) << m.name;
	}
	for (const char *hidden : { "get_word", "get_as_utf8_string", "get_multiple_md5", "reopen" }) {
		EXPECT_EQ(ClassDB::get_method("FileAccess", hidden), nullptr) << hidden;
	}

	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("FileAccess", "WRITE_READ", &found), 7);
	EXPECT_TRUE(found);
	EXPECT_EQ(ClassDB::get_integer_constant("FileAccess", "UNIX_SET_USER_ID", &found), 04000);
	EXPECT_FALSE(ClassDB::has_integer_constant("FileAccess", "SKIP_PACK"));
	EXPECT_EQ(ClassDB::get_integer_constant("FileAccess", "COMPRESSION_BROTLI", &found), 4);

	PropertyInfo info;
	ASSERT_TRUE(ClassDB::get_property_info("FileAccess", "big_endian", &info, true));
	EXPECT_EQ(info.type, Variant::BOOL);

	// Older signatures are kept but not listed.
	EXPECT_EQ(ClassDB::get_method_compatibility_hashes("FileAccess", "store_8").size(), 1);
	EXPECT_EQ(ClassDB::get_method_compatibility_hashes("FileAccess", "get_as_text").size(), 1);
}

TEST_F(FileAccessWholeTest, CompatibilityTextCanDropCarriageReturns) {
	write("crlf", "a\r\nb\r\n");
	Ref<FileAccess> file = FileAccess::open(path("crlf"), FileAccess::READ);
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(utf8_of(file->get_as_text_compat(true)), "a\nb\n");
	EXPECT_EQ(file->get_as_text_compat(false), file->get_as_text());
}

} // namespace
