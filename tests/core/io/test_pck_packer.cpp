#include "core/io/pck_packer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/packed_source_pck.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/print_string.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t read_32(const std::string &p_bytes, size_t p_at) {
	uint32_t value = 0;
	for (int i = 3; i >= 0; i--) {
		value = (value << 8) | uint8_t(p_bytes[p_at + i]);
	}
	return value;
}

uint64_t read_64(const std::string &p_bytes, size_t p_at) {
	return uint64_t(read_32(p_bytes, p_at)) | (uint64_t(read_32(p_bytes, p_at + 4)) << 32);
}

// One entry of a written directory, exactly as stored.
struct StoredEntry {
	uint32_t path_length = 0;
	std::string path_field; // All path_length bytes, padding included.
	uint64_t offset = 0;
	uint64_t size = 0;
	std::string md5;
	uint32_t flags = 0;
};

// A written pack with a plain directory, taken apart.
struct StoredPack {
	std::string bytes;
	uint64_t file_base = 0;
	uint64_t dir_offset = 0;
	std::vector<StoredEntry> entries;

	explicit StoredPack(const std::string &p_bytes) :
			bytes(p_bytes) {
		file_base = read_64(bytes, 24);
		dir_offset = read_64(bytes, 32);
		size_t at = size_t(dir_offset);
		const uint32_t count = read_32(bytes, at);
		at += 4;
		for (uint32_t i = 0; i < count; i++) {
			StoredEntry entry;
			entry.path_length = read_32(bytes, at);
			entry.path_field = bytes.substr(at + 4, entry.path_length);
			at += 4 + entry.path_length;
			entry.offset = read_64(bytes, at);
			entry.size = read_64(bytes, at + 8);
			entry.md5 = bytes.substr(at + 16, 16);
			entry.flags = read_32(bytes, at + 32);
			at += 36;
			entries.push_back(entry);
		}
		end_of_directory = at;
	}
	size_t end_of_directory = 0;
};

std::string md5_of(const std::string &p_data) {
	uint8_t digest[16];
	CryptoCore::md5(reinterpret_cast<const uint8_t *>(p_data.data()), p_data.size(), digest);
	return std::string(reinterpret_cast<const char *>(digest), 16);
}

Vector<uint8_t> buffer_of(const std::string &p_text) {
	Vector<uint8_t> bytes;
	for (char c : p_text) {
		bytes.push_back(uint8_t(c));
	}
	return bytes;
}

// Collects lines of normal output.
struct PackerPrintedLines {
	std::vector<std::string> lines;
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool) {
		if (!p_error) {
			static_cast<PackerPrintedLines *>(p_user_data)->lines.push_back(utf8_of(p_string));
		}
	}
	PackerPrintedLines() {
		record.callback = &handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PackerPrintedLines() { remove_print_handler(&record); }
};

class PCKPackerTest : public PackTest {
protected:
	Ref<PCKPacker> packer;
	uint8_t saved_key[32] = {};
	// The test key the pack reader tests use, as the packer takes it.
	String test_key;

	void SetUp() override {
		PackTest::SetUp();
		packer.instantiate();
		memcpy(saved_key, pack_encryption_key, 32);
		std::string hex;
		for (int i = 0; i < 32; i++) {
			pack_encryption_key[i] = uint8_t(0xA0 + i);
			char pair[3];
			snprintf(pair, sizeof(pair), "%02x", 0xA0 + i);
			hex += pair;
		}
		test_key = String(hex.c_str());
	}
	void TearDown() override {
		packer.unref();
		memcpy(pack_encryption_key, saved_key, 32);
		PackTest::TearDown();
	}

	String pack_path(const char *p_name) { return folder.text_at(p_name); }
	std::string written(const char *p_name) { return read_native_file(folder.at(p_name)); }
};

TEST_F(PCKPackerTest, AnEmptyPackIsAHeaderPaddedToTheAlignment) {
	ASSERT_EQ(packer->pck_start(pack_path("empty.pck")), OK);
	ASSERT_EQ(packer->flush(), OK);
	const std::string bytes = written("empty.pck");
	ASSERT_EQ(bytes.size(), 132u);
	EXPECT_EQ(bytes.substr(0, 4), "OVPC");
	const uint32_t header_words[] = { 4, 4, 7, 2, 2 };
	for (size_t i = 0; i < 5; i++) {
		EXPECT_EQ(read_32(bytes, 4 + 4 * i), header_words[i]) << i;
	}
	EXPECT_EQ(read_64(bytes, 24), 128u);
	EXPECT_EQ(read_64(bytes, 32), 128u);
	EXPECT_EQ(bytes.substr(40, 88), std::string(88, '\0')); // Reserved words and the padding.
	EXPECT_EQ(read_32(bytes, 128), 0u);
}

TEST_F(PCKPackerTest, FilesAreAlignedAndTheirEntriesRecordWhereTheyLie) {
	ASSERT_EQ(packer->pck_start(pack_path("layout.pck"), 16), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://dir/name.txt", buffer_of("0123456789")), OK);
	ASSERT_EQ(packer->add_file_removal("res://old/gone.txt"), OK);
	ASSERT_EQ(packer->add_file_from_buffer("a.png", buffer_of("PNG")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://x/../empty.bin", Vector<uint8_t>()), OK);
	ASSERT_EQ(packer->flush(), OK);

	const StoredPack pack(written("layout.pck"));
	EXPECT_EQ(pack.file_base, 112u);
	EXPECT_EQ(pack.bytes.substr(104, 8), std::string(8, '\0'));
	EXPECT_EQ(pack.bytes.substr(112, 10), "0123456789");
	EXPECT_EQ(pack.bytes.substr(122, 6), std::string(6, '\0'));
	EXPECT_EQ(pack.bytes.substr(128, 3), "PNG");
	EXPECT_EQ(pack.dir_offset, 144u);
	EXPECT_EQ(pack.end_of_directory, pack.bytes.size());

	const struct {
		uint32_t path_length;
		std::string path_field;
		uint64_t offset;
		uint64_t size;
		std::string md5;
		uint32_t flags;
	} expected[] = {
		{ 12, "dir/name.txt", 0, 10, md5_of("0123456789"), 0 },
		{ 12, "old/gone.txt", 16, 0, std::string(16, '\0'), 2 },
		{ 8, std::string("a.png\0\0\0", 8), 16, 3, md5_of("PNG"), 0 },
		{ 12, "empty.bin", 32, 0, md5_of(""), 0 },
	};
	ASSERT_EQ(pack.entries.size(), 4u);
	for (size_t i = 0; i < 4; i++) {
		const StoredEntry &entry = pack.entries[i];
		EXPECT_EQ(entry.path_length, expected[i].path_length) << i;
		EXPECT_EQ(entry.path_field, expected[i].path_field + std::string(entry.path_length - expected[i].path_field.size(), '\0')) << i;
		EXPECT_EQ(entry.offset, expected[i].offset) << i;
		EXPECT_EQ(entry.size, expected[i].size) << i;
		EXPECT_EQ(entry.md5, expected[i].md5) << i;
		EXPECT_EQ(entry.flags, expected[i].flags) << i;
	}
}

TEST_F(PCKPackerTest, AnEncryptedEntryKeepsItsPlainSizeAndTakesAWholeStream) {
	ASSERT_EQ(packer->pck_start(pack_path("enc.pck"), 8, test_key), OK);
	ASSERT_EQ(packer->add_file_from_buffer("secret.txt", buffer_of("ten bytes!"), true), OK);
	ASSERT_EQ(packer->flush(), OK);
	const StoredPack pack(written("enc.pck"));
	ASSERT_EQ(pack.entries.size(), 1u);
	EXPECT_EQ(pack.entries[0].flags, 1u);
	EXPECT_EQ(pack.entries[0].size, 10u);
	EXPECT_EQ(pack.entries[0].md5, md5_of("ten bytes!"));
	EXPECT_EQ(pack.dir_offset - pack.file_base, 40u + 16u);
	EXPECT_EQ(pack.bytes.find("ten bytes!"), std::string::npos);
}

TEST_F(PCKPackerTest, BadKeysAlignmentsAndPathsAreRefused) {
	const std::string digits(64, 'a');
	const struct {
		std::string key;
		int alignment;
		const char *path;
		Error result;
		std::string message;
	} cases[] = {
		{ digits.substr(1), 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ digits + "a", 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ "g" + digits.substr(1), 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ "+" + digits.substr(1), 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ "-" + digits.substr(1), 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ "", 32, "a.pck", ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long)." },
		{ digits, 0, "a.pck", ERR_CANT_CREATE, "Invalid alignment, must be greater then 0." },
		{ digits, -16, "a.pck", ERR_CANT_CREATE, "Invalid alignment, must be greater then 0." },
		{ "0123456789ABCDEFabcdef" + std::string(42, 'F'), 32, "a.pck", OK, "" },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		Ref<PCKPacker> one;
		one.instantiate();
		EXPECT_EQ(one->pck_start(pack_path(c.path), c.alignment, String(c.key.c_str())), c.result) << c.key;
		if (c.result == OK) {
			EXPECT_TRUE(errors.empty()) << c.key;
			EXPECT_EQ(one->flush(), OK);
			continue;
		}
		ASSERT_EQ(errors.count(), 1u) << c.key;
		EXPECT_EQ(errors.last().message, c.message) << c.key;
		EXPECT_EQ(errors.last().function, "pck_start");
		ErrorCapture later;
		EXPECT_EQ(one->flush(), ERR_INVALID_PARAMETER) << "nothing was started";
	}

	ErrorCapture errors;
	const String unreachable = folder.text_at("no/such/folder/x.pck");
	EXPECT_EQ(packer->pck_start(unreachable), ERR_CANT_CREATE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Can't open file to write: '" + utf8_of(unreachable) + "'.");
}

TEST_F(PCKPackerTest, NothingIsAddedOrFlushedOutsideAStartedPack) {
	const auto attempts = [this] {
		return std::vector<Error>{ packer->add_file_from_buffer("a.txt", buffer_of("a")), packer->add_file("a.txt", pack_path("src.txt")),
			packer->add_file_removal("a.txt"), packer->flush() };
	};
	for (int round = 0; round < 2; round++) {
		ErrorCapture errors;
		EXPECT_EQ(attempts(), std::vector<Error>(4, ERR_INVALID_PARAMETER)) << round;
		ASSERT_EQ(errors.count(), 4u);
		for (const CapturedError &report : errors.reports()) {
			EXPECT_EQ(report.message, "File must be opened before use.");
		}
		// Once a pack was started and flushed, the packer is closed again.
		ASSERT_EQ(packer->pck_start(pack_path("closed.pck")), OK);
		ASSERT_EQ(packer->flush(), OK);
	}

	ASSERT_EQ(packer->pck_start(pack_path("missing.pck")), OK);
	ErrorCapture errors;
	EXPECT_EQ(packer->add_file("a.txt", pack_path("does_not_exist.txt")), ERR_FILE_CANT_OPEN);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(packer->flush(), OK);
	EXPECT_TRUE(StoredPack(written("missing.pck")).entries.empty());
}

TEST_F(PCKPackerTest, AVerboseFlushPrintsItsProgress) {
	FolderTestOS os;
	os.set_stdout_verbose(true);
	write("src.txt", "from disk");
	ASSERT_EQ(packer->pck_start(pack_path("verbose.pck")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://a.txt", buffer_of("a")), OK);
	ASSERT_EQ(packer->add_file("b.txt", pack_path("src.txt")), OK);
	ASSERT_EQ(packer->add_file_removal("c.txt"), OK);
	PackerPrintedLines printed;
	ASSERT_EQ(packer->flush(true), OK);
	const std::string source = utf8_of(pack_path("src.txt"));
	EXPECT_EQ(printed.lines, (std::vector<std::string>{ "[1/3 - 33%] PCKPacker flush: <PackedByteArray> -> a.txt",
									 "[2/3 - 66%] PCKPacker flush: " + source + " -> b.txt",
									 "[3/3 - 100%] PCKPacker flush:  -> c.txt" }));
}

TEST_F(PCKPackerTest, AWrittenPackMountsAndEveryFileReadsBack) {
	const std::string big(70000, 'z');
	write("src.bin", big);
	ASSERT_EQ(packer->pck_start(pack_path("game.pck"), 64), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://a/b/c.txt", buffer_of("nested")), OK);
	ASSERT_EQ(packer->add_file("res://big.bin", pack_path("src.bin")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("empty.txt", Vector<uint8_t>()), OK);
	ASSERT_EQ(packer->flush(), OK);

	ASSERT_EQ(registry->mount_pack(pack_path("game.pck")), OK);
	const struct {
		const char *path;
		std::string data;
	} files[] = { { "res://a/b/c.txt", "nested" }, { "res://big.bin", big }, { "res://empty.txt", "" } };
	for (const auto &file : files) {
		EXPECT_EQ(read_path(file.path), file.data) << file.path;
		uint8_t stored[16] = {};
		ASSERT_TRUE(registry->find_file_md5(file.path, stored)) << file.path;
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(stored), 16), md5_of(file.data)) << file.path;
	}
}

TEST_F(PCKPackerTest, EncryptedEntriesAndDirectoryMountWithTheTestKey) {
	ASSERT_EQ(packer->pck_start(pack_path("enc.pck"), 32, test_key, true), OK);
	ASSERT_EQ(packer->add_file_from_buffer("plain.txt", buffer_of("open")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("hidden/secret.txt", buffer_of("secret contents"), true), OK);
	ASSERT_EQ(packer->flush(), OK);
	const std::string bytes = written("enc.pck");
	EXPECT_EQ(read_32(bytes, 20), 3u);
	EXPECT_EQ(bytes.find("plain.txt"), std::string::npos);

	ASSERT_EQ(registry->mount_pack(pack_path("enc.pck")), OK);
	EXPECT_EQ(read_path("res://plain.txt"), "open");
	EXPECT_EQ(read_path("res://hidden/secret.txt"), "secret contents");
}

TEST_F(PCKPackerTest, ThePlaceholderKeyEncryptsButWarns) {
	ErrorCapture errors;
	ASSERT_EQ(packer->pck_start(pack_path("weak.pck"), 32, PCKPacker::DEFAULT_KEY, true), OK);
	ASSERT_EQ(packer->add_file_from_buffer("a.txt", buffer_of("a"), true), OK);
	ASSERT_EQ(packer->add_file_from_buffer("b.txt", buffer_of("b")), OK);
	ASSERT_EQ(packer->flush(), OK);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.reports()[0].text(), "\"a.txt\" is encrypted with the placeholder key of zeros, which protects nothing.");
	EXPECT_EQ(errors.reports()[1].text(), "The pack directory is encrypted with the placeholder key of zeros, which protects nothing.");

	memset(pack_encryption_key, 0, 32);
	ASSERT_EQ(registry->mount_pack(pack_path("weak.pck")), OK);
	EXPECT_EQ(read_path("res://a.txt"), "a");
}

TEST_F(PCKPackerTest, ALaterRemovalHidesAnEarlierFile) {
	ASSERT_EQ(packer->pck_start(pack_path("base.pck")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("keep.txt", buffer_of("kept")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("dir/drop.txt", buffer_of("dropped")), OK);
	ASSERT_EQ(packer->flush(), OK);
	ASSERT_EQ(packer->pck_start(pack_path("patch.pck")), OK);
	ASSERT_EQ(packer->add_file_removal("res://dir/drop.txt"), OK);
	ASSERT_EQ(packer->flush(), OK);

	ASSERT_EQ(registry->mount_pack(pack_path("base.pck")), OK);
	EXPECT_EQ(read_path("res://dir/drop.txt"), "dropped");
	ASSERT_EQ(registry->mount_pack(pack_path("patch.pck")), OK);
	EXPECT_FALSE(registry->contains_file("res://dir/drop.txt"));
	EXPECT_EQ(read_path("res://keep.txt"), "kept");
}

TEST_F(PCKPackerTest, ReleasingAnOpenPackerFinishesItsPack) {
	{
		Ref<PCKPacker> scoped;
		scoped.instantiate();
		ASSERT_EQ(scoped->pck_start(pack_path("dropped.pck")), OK);
		ASSERT_EQ(scoped->add_file_from_buffer("x.txt", buffer_of("x")), OK);
	}
	ASSERT_EQ(registry->mount_pack(pack_path("dropped.pck")), OK);
	EXPECT_EQ(read_path("res://x.txt"), "x");
}

[[maybe_unused]] testing::Environment *const pck_packer_binds =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "PCKPacker" }));

TEST_F(PCKPackerTest, ScriptsSeeTheMethodsWithTheirDefaults) {
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<PCKPacker>();
	}
	const struct {
		const char *name;
		int defaults;
	} methods[] = { { "pck_start", 3 }, { "add_file", 1 }, { "add_file_from_buffer", 1 }, { "add_file_removal", 0 },
		{ "flush", 1 } };
	for (const auto &method : methods) {
		MethodBind *bind = ClassDB::get_method("PCKPacker", method.name);
		ASSERT_NE(bind, nullptr) << method.name;
		EXPECT_EQ(bind->get_default_argument_count(), method.defaults) << method.name;
	}
}

} // namespace
