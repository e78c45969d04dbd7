#include "core/io/pck_packer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/pack_registry.h"
#include "core/io/packed_source_pck.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

constexpr uint32_t WRITER_VERSION_MAJOR = 4;
constexpr uint32_t WRITER_VERSION_MINOR = 7;
constexpr uint32_t WRITER_VERSION_PATCH = 2;
constexpr int RESERVED_HEADER_WORDS = 16;
constexpr int64_t KEY_TEXT_LENGTH = 64;

// -1 for anything but 0-9, a-f and A-F; signs and prefixes are not digits.
int hex_digit_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int(p_char - 'A') + 10;
	}
	return -1;
}

bool is_valid_key_text(const String &p_key) {
	if (p_key.length() != KEY_TEXT_LENGTH) {
		return false;
	}
	for (int64_t i = 0; i < KEY_TEXT_LENGTH; i++) {
		if (hex_digit_value(p_key[i]) < 0) {
			return false;
		}
	}
	return true;
}

// Entry paths are padded with zero bytes to a multiple of four.
uint32_t padded_path_length(uint64_t p_length) {
	return uint32_t((p_length + 3) / 4 * 4);
}

} // namespace

void PCKPacker::_bind_methods() {
	ClassDB::bind_method("pck_start", &PCKPacker::pck_start, 32, String(DEFAULT_KEY), false);
	ClassDB::bind_method("add_file", &PCKPacker::add_file, false);
	ClassDB::bind_method("add_file_from_buffer", &PCKPacker::add_file_from_buffer, false);
	ClassDB::bind_method("add_file_removal", &PCKPacker::add_file_removal);
	ClassDB::bind_method("flush", &PCKPacker::flush, false);
}

void PCKPacker::pad_to_alignment() {
	const uint64_t remainder = file->get_position() % uint64_t(alignment);
	if (remainder == 0) {
		return;
	}
	for (uint64_t i = remainder; i < uint64_t(alignment); i++) {
		file->store_8(0);
	}
}

Vector<uint8_t> PCKPacker::key_bytes() const {
	Vector<uint8_t> bytes;
	bytes.resize(sizeof(key));
	memcpy(bytes.ptrw(), key, sizeof(key));
	return bytes;
}

bool PCKPacker::uses_placeholder_key() const {
	for (uint8_t byte : key) {
		if (byte != 0) {
			return false;
		}
	}
	return true;
}

Error PCKPacker::pck_start(const String &p_pck_path, int p_alignment, const String &p_key, bool p_encrypt_directory) {
	FAIL_COND_V_MSG(!is_valid_key_text(p_key), ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long).");
	FAIL_COND_V_MSG(p_alignment <= 0, ERR_CANT_CREATE, "Invalid alignment, must be greater then 0.");
	for (int64_t i = 0; i < KEY_TEXT_LENGTH / 2; i++) {
		key[i] = uint8_t(hex_digit_value(p_key[2 * i]) * 16 + hex_digit_value(p_key[2 * i + 1]));
	}

	encrypt_directory = p_encrypt_directory;
	file = FileAccess::open(p_pck_path, FileAccess::WRITE);
	FAIL_COND_V_MSG(file.is_null(), ERR_CANT_CREATE, vformat("Can't open file to write: '%s'.", p_pck_path));
	file->set_big_endian(false);

	alignment = p_alignment;
	file->store_32(PackedSourcePCK::PACK_HEADER_MAGIC);
	file->store_32(PACK_FORMAT_VERSION);
	file->store_32(WRITER_VERSION_MAJOR);
	file->store_32(WRITER_VERSION_MINOR);
	file->store_32(WRITER_VERSION_PATCH);
	uint32_t pack_flags = PackedSourcePCK::PACK_FLAG_RELATIVE_BASE;
	if (encrypt_directory) {
		pack_flags |= PackedSourcePCK::PACK_FLAG_ENCRYPTED_DIRECTORY;
	}
	file->store_32(pack_flags);
	file_base_pos = file->get_position();
	file->store_64(0);
	dir_offset_pos = file->get_position();
	file->store_64(0);
	for (int i = 0; i < RESERVED_HEADER_WORDS; i++) {
		file->store_32(0);
	}

	pad_to_alignment();
	file_base = file->get_position();
	file->seek(file_base_pos);
	file->store_64(file_base);
	file->seek(file_base);

	entries.clear();
	return OK;
}

Error PCKPacker::add_file_removal(const String &p_target_path) {
	FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	PackerEntry entry;
	entry.path = PackRegistry::normalise_path(p_target_path);
	entry.offset = file->get_position();
	entry.removal = true;
	entries.push_back(entry);
	return OK;
}

Error PCKPacker::add_file_from_buffer(const String &p_target_path, const Vector<uint8_t> &p_data, bool p_encrypt) {
	return _add_file(p_target_path, "<PackedByteArray>", p_data, p_encrypt);
}

Error PCKPacker::add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt) {
	FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	if (FileAccess::open(p_source_path, FileAccess::READ).is_null()) {
		return ERR_FILE_CANT_OPEN;
	}
	return _add_file(p_target_path, p_source_path, FileAccess::get_file_as_bytes(p_source_path), p_encrypt);
}

Error PCKPacker::_add_file(const String &p_target_path, const String &p_source_path, const Vector<uint8_t> &p_data,
		bool p_encrypt) {
	FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");

	PackerEntry entry;
	entry.path = PackRegistry::normalise_path(p_target_path);
	entry.source_path = p_source_path;
	entry.offset = file->get_position();
	entry.size = uint64_t(p_data.size());
	entry.encrypted = p_encrypt;
	CryptoCore::md5(p_data.ptr(), size_t(p_data.size()), entry.md5);

	if (p_encrypt) {
		if (uses_placeholder_key()) {
			REPORT_WARNING(vformat("\"%s\" is encrypted with the placeholder key of zeros, which protects nothing.",
					entry.path));
		}
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(file, key_bytes(), FileAccessEncrypted::MODE_WRITE_AES256, false);
		FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		if (entry.size > 0) {
			fae->store_buffer(p_data.ptr(), entry.size);
		}
		// The encrypted stream reaches the pack file when the layer closes.
		fae->close();
	} else if (entry.size > 0) {
		file->store_buffer(p_data.ptr(), entry.size);
	}

	pad_to_alignment();
	entries.push_back(entry);
	return OK;
}

void PCKPacker::store_entry(const Ref<FileAccess> &p_to, const PackerEntry &p_entry) {
	const Vector<uint8_t> path_bytes = p_entry.path.to_utf8_buffer();
	const uint64_t path_length = uint64_t(path_bytes.size());
	const uint32_t stored_length = padded_path_length(path_length);
	p_to->store_32(stored_length);
	p_to->store_buffer(path_bytes.ptr(), path_length);
	for (uint64_t i = path_length; i < stored_length; i++) {
		p_to->store_8(0);
	}
	p_to->store_64(p_entry.offset - file_base);
	p_to->store_64(p_entry.size);
	p_to->store_buffer(p_entry.md5, 16);
	uint32_t flags = 0;
	if (p_entry.encrypted) {
		flags |= PackedSourcePCK::PACK_FILE_FLAG_ENCRYPTED;
	}
	if (p_entry.removal) {
		flags |= PackedSourcePCK::PACK_FILE_FLAG_REMOVAL;
	}
	p_to->store_32(flags);
}

Error PCKPacker::flush(bool p_verbose) {
	FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");

	pad_to_alignment();
	const uint64_t dir_offset = file->get_position();
	file->seek(dir_offset_pos);
	file->store_64(dir_offset);
	file->seek(dir_offset);

	const uint32_t count = entries.size();
	file->store_32(count);

	Ref<FileAccess> directory = file;
	Ref<FileAccessEncrypted> fae;
	if (encrypt_directory) {
		if (uses_placeholder_key()) {
			REPORT_WARNING("The pack directory is encrypted with the placeholder key of zeros, which protects nothing.");
		}
		fae.instantiate();
		FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(file, key_bytes(), FileAccessEncrypted::MODE_WRITE_AES256, false);
		FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		directory = fae;
	}

	for (uint32_t i = 0; i < count; i++) {
		const PackerEntry &entry = entries[i];
		store_entry(directory, entry);
		if (p_verbose) {
			const float percentage = float(i + 1) / float(count) * 100.0f;
			print_text_line(vformat("[%d/%d - %d%%] PCKPacker flush: %s -> %s", int64_t(i + 1), int64_t(count),
					int64_t(percentage), entry.source_path, entry.path));
		}
	}

	if (fae.is_valid()) {
		fae->close();
		fae.unref();
	}
	directory.unref();
	file->close();
	file.unref();
	return OK;
}

PCKPacker::~PCKPacker() {
	if (file.is_valid()) {
		flush(false);
	}
}
