#include "core/io/packed_source_pck.h"

#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_pack.h"
#include "core/io/file_access_patched.h"
#include "core/io/pack_registry.h"
#include "core/io/pack_encryption_key.gen.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

uint8_t pack_encryption_key[32] = { ORVEL_PACK_ENCRYPTION_KEY_BYTES };

namespace {

// Size of an entry without its path: length, offset, size, digest, flags.
constexpr uint64_t ENTRY_FIXED_SIZE = 4 + 8 + 8 + 16 + 4;
constexpr uint64_t SALT_SIZE = 32;
// The section start and the pack start may differ by this much alignment.
constexpr uint64_t EMBEDDED_ALIGNMENT_WINDOW = 8;

struct DirectoryRecord {
	String path;
	uint64_t offset = 0;
	uint64_t size = 0;
	uint8_t md5[16] = {};
	uint32_t flags = 0;
};

uint64_t bytes_left(const Ref<FileAccess> &p_file) {
	const uint64_t length = p_file->get_length();
	const uint64_t position = p_file->get_position();
	return position < length ? length - position : 0;
}

bool magic_at(const Ref<FileAccess> &p_file, uint64_t p_position) {
	if (p_position > p_file->get_length() || p_file->get_length() - p_position < 4) {
		return false;
	}
	p_file->seek(p_position);
	return p_file->get_32() == PackedSourcePCK::PACK_HEADER_MAGIC;
}

// Where the pack starts in the file, or false when there is none to find.
bool find_pack_start(const Ref<FileAccess> &p_file, uint64_t p_offset, uint64_t &r_start) {
	if (magic_at(p_file, p_offset)) {
		r_start = p_offset;
		return true;
	}
	if (p_offset != 0) {
		FAIL_FUNC_V_MSG(false, "Loading self-contained executable with offset not supported.");
	}
	const OS *os = OS::get_singleton();
	const uint64_t section = os != nullptr ? os->get_embedded_pack_offset() : 0;
	if (section != 0) {
		for (uint64_t i = 0; i < EMBEDDED_ALIGNMENT_WINDOW; i++) {
			if (magic_at(p_file, section + i)) {
				r_start = section + i;
				return true;
			}
		}
	}
	// An appended pack ends with its length and the magic.
	const uint64_t end = p_file->get_length();
	if (end < 12 || !magic_at(p_file, end - 4)) {
		return false;
	}
	p_file->seek(end - 12);
	const uint64_t pack_size = p_file->get_64();
	if (pack_size > end - 12 || !magic_at(p_file, end - 12 - pack_size)) {
		return false;
	}
	r_start = end - 12 - pack_size;
	return true;
}

// A pack must not place files outside "res://": no absolute paths, no other scheme, no escape.
bool is_safe_entry_path(const String &p_path) {
	const String rel = PackRegistry::normalise_path(p_path);
	return !rel.is_absolute_path() && rel != ".." && !rel.begins_with("../");
}

// The whole directory, or false with a report when it is cut short or unsafe. Counts and lengths are
// checked against the bytes that remain before anything is allocated.
bool read_directory(const Ref<FileAccess> &p_file, int32_t p_count, const String &p_pack,
		LocalVector<DirectoryRecord> &r_records) {
	if (p_count <= 0) {
		return true;
	}
	if (uint64_t(p_count) > bytes_left(p_file) / ENTRY_FIXED_SIZE) {
		FAIL_FUNC_V_MSG(false, vformat("Pack directory of \"%s\" is cut short.", p_pack));
	}
	r_records.resize(uint32_t(p_count));
	LocalVector<uint8_t> path_bytes;
	for (DirectoryRecord &record : r_records) {
		const uint32_t path_length = p_file->get_32();
		if (uint64_t(path_length) > bytes_left(p_file) || bytes_left(p_file) - path_length < ENTRY_FIXED_SIZE - 4) {
			FAIL_FUNC_V_MSG(false, vformat("Pack directory of \"%s\" is cut short.", p_pack));
		}
		path_bytes.resize(path_length);
		if (path_length > 0 && p_file->get_buffer(path_bytes.ptr(), path_length) != path_length) {
			FAIL_FUNC_V_MSG(false, vformat("Pack directory of \"%s\" is cut short.", p_pack));
		}
		record.path.append_utf8(reinterpret_cast<const char *>(path_bytes.ptr()), int64_t(path_length));
		record.offset = p_file->get_64();
		record.size = p_file->get_64();
		p_file->get_buffer(record.md5, 16);
		record.flags = p_file->get_32();
		if (p_file->eof_reached()) {
			FAIL_FUNC_V_MSG(false, vformat("Pack directory of \"%s\" is cut short.", p_pack));
		}
		if (!is_safe_entry_path(record.path)) {
			FAIL_FUNC_V_MSG(false, vformat("Pack \"%s\" holds a file outside the project: \"%s\".", p_pack, record.path));
		}
	}
	return true;
}

String salt_from_bytes(const uint8_t *p_bytes) {
	String salt;
	for (uint64_t i = 0; i < SALT_SIZE; i++) {
		if (p_bytes[i] == 0) {
			REPORT_ERROR("Unexpected NUL character");
			salt += char32_t(0xFFFD);
		} else {
			salt += char32_t(p_bytes[i]);
		}
	}
	return salt;
}

Vector<uint8_t> pack_key() {
	Vector<uint8_t> key;
	key.resize(32);
	memcpy(key.ptrw(), pack_encryption_key, 32);
	return key;
}

} // namespace

bool PackedSourcePCK::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return false;
	}
	f->set_big_endian(false);
	uint64_t start = 0;
	if (!find_pack_start(f, p_offset, start)) {
		return false;
	}
	f->seek(start + 4);
	const uint32_t version = f->get_32();
	const uint32_t ver_major = f->get_32();
	const uint32_t ver_minor = f->get_32();
	const uint32_t ver_patch = f->get_32();
	FAIL_COND_V_MSG(version < PACK_FORMAT_VERSION_MIN || version > PACK_FORMAT_VERSION_MAX, false,
			vformat("Pack version unsupported: %d.", int64_t(version)));
	FAIL_COND_V_MSG(ver_major > ENGINE_VERSION_MAJOR || (ver_major == ENGINE_VERSION_MAJOR && ver_minor > ENGINE_VERSION_MINOR),
			false,
			vformat("Pack created with a newer version of the engine: %d.%d.%d.", int64_t(ver_major), int64_t(ver_minor),
					int64_t(ver_patch)));

	const uint32_t pack_flags = f->get_32();
	const uint64_t file_base = f->get_64();
	const bool encrypted_directory = (pack_flags & PACK_FLAG_ENCRYPTED_DIRECTORY) != 0;
	const bool sparse = (pack_flags & PACK_FLAG_SPARSE) != 0;
	uint64_t data_base = 0;
	String salt;
	if (version >= 3) {
		const uint64_t dir_offset = f->get_64();
		if (version == 4 && encrypted_directory && sparse) {
			uint8_t salt_bytes[SALT_SIZE] = {};
			f->get_buffer(salt_bytes, SALT_SIZE);
			salt = salt_from_bytes(salt_bytes);
		}
		FAIL_COND_V_MSG(dir_offset > f->get_length() - start, false,
				vformat("Pack directory of \"%s\" lies outside the file.", p_path));
		f->seek(start + dir_offset);
		data_base = start + file_base;
	} else {
		for (int i = 0; i < 16; i++) {
			f->get_32();
		}
		data_base = file_base + ((pack_flags & PACK_FLAG_RELATIVE_BASE) ? start : 0);
	}
	FAIL_COND_V_MSG(bytes_left(f) < 4, false, vformat("Pack directory of \"%s\" lies outside the file.", p_path));
	const int32_t count = int32_t(f->get_32());

	Ref<FileAccess> directory = f;
	if (encrypted_directory && count > 0) {
		Ref<FileAccessEncrypted> decrypted;
		decrypted.instantiate();
		FAIL_COND_V_MSG(decrypted.is_null(), false, "Can't open encrypted pack directory.");
		const Error err = decrypted->open_and_parse(f, pack_key(), FileAccessEncrypted::MODE_READ, false);
		FAIL_COND_V_MSG(err != OK, false, "Can't open encrypted pack directory.");
		directory = decrypted;
	}

	LocalVector<DirectoryRecord> records;
	if (!read_directory(directory, count, p_path, records)) {
		return false;
	}
	PackRegistry *registry = PackRegistry::get_singleton();
	if (registry == nullptr) {
		return false;
	}
	for (const DirectoryRecord &record : records) {
		if (record.flags & PACK_FILE_FLAG_REMOVAL) {
			registry->unregister_file(record.path);
			continue;
		}
		registry->register_file(p_path, record.path, data_base + record.offset, record.size, record.md5, this,
				p_replace_files, (record.flags & PACK_FILE_FLAG_ENCRYPTED) != 0, sparse,
				(record.flags & PACK_FILE_FLAG_DELTA) != 0, salt);
	}
	return true;
}

Ref<FileAccess> PackedSourcePCK::get_file(const String &p_path, const PackedFileEntry &p_entry) {
	Ref<FileAccessPack> file = memnew(FileAccessPack(p_path, p_entry));
	const PackRegistry *registry = PackRegistry::get_singleton();
	if (registry != nullptr && registry->has_patches(p_path)) {
		Ref<FileAccessPatched> patched;
		patched.instantiate();
		const Error err = patched->open_custom(file);
		FAIL_COND_V(err != OK, Ref<FileAccess>());
		return patched;
	}
	return file;
}
