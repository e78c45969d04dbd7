#include "core/io/file_access_pack.h"

#include "core/io/file_access_encrypted.h"
#include "core/io/packed_source_pck.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

// A pack file may itself lie in a pack; one that names itself must not recurse without end.
constexpr int32_t MAX_PACK_NESTING = 8;
thread_local int32_t pack_nesting = 0;

String describe(Error p_error) {
	return (p_error >= 0 && p_error < ERR_MAX) ? String(error_descriptions[p_error]) : String();
}

} // namespace

FileAccessPack::FileAccessPack(const String &p_path, const PackedFileEntry &p_entry) :
		entry(p_entry), path(p_path) {
	if (entry.bundle) {
		open_sparse_file();
	} else {
		open_pack_file();
	}
	if (f.is_valid() && entry.encrypted) {
		open_encrypted_layer();
	}
	pos = 0;
	eof = false;
}

void FileAccessPack::open_sparse_file() {
	const String simplified = path.simplify_path();
	const String name = entry.salt.is_empty() ? simplified : "res://" + (simplified + entry.salt).sha256_text();
	Error err = OK;
	// SKIP_PACK: the separate file lies in the project folder, never in a pack.
	f = FileAccess::open(name, FileAccess::READ | FileAccess::SKIP_PACK, &err);
	if (f.is_null()) {
		REPORT_ERROR(vformat("Can't open pack-referenced file \"%s\" from sparse pack \"%s\" due to error \"%s\".",
				simplified, entry.pack, describe(err)));
		return;
	}
	base_offset = 0;
}

void FileAccessPack::open_pack_file() {
	if (pack_nesting >= MAX_PACK_NESTING) {
		REPORT_ERROR(vformat("Can't open pack-referenced file \"%s\": packs nest too deeply in \"%s\".", path, entry.pack));
		return;
	}
	Error err = OK;
	pack_nesting++;
	f = FileAccess::open(entry.pack, FileAccess::READ, &err);
	pack_nesting--;
	if (f.is_null()) {
		REPORT_ERROR(vformat("Can't open pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".", path,
				entry.pack, describe(err)));
		return;
	}
	f->seek(entry.offset);
	base_offset = entry.offset;
}

void FileAccessPack::open_encrypted_layer() {
	Ref<FileAccessEncrypted> decrypted;
	decrypted.instantiate();
	Vector<uint8_t> key;
	key.resize(32);
	memcpy(key.ptrw(), pack_encryption_key, 32);
	const Error err = decrypted->open_and_parse(f, key, FileAccessEncrypted::MODE_READ, false);
	if (err != OK) {
		REPORT_ERROR(vformat("Can't open encrypted pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".",
				path, entry.pack, describe(err)));
		// The plain bytes are not the file: nothing may be read from them.
		f.unref();
		return;
	}
	f = decrypted;
	base_offset = 0;
}

Error FileAccessPack::open_internal(const String &p_path, int p_mode_flags) {
	FAIL_FUNC_V_MSG(ERR_UNAVAILABLE, "Can't open pack-referenced file.");
}

bool FileAccessPack::is_open() const {
	return f.is_valid() && f->is_open();
}

void FileAccessPack::seek(uint64_t p_position) {
	FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	eof = p_position > entry.size;
	f->seek(base_offset + p_position);
	pos = p_position;
}

void FileAccessPack::seek_end(int64_t p_position) {
	seek(uint64_t(p_position) + entry.size);
}

uint64_t FileAccessPack::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	FAIL_COND_V_MSG(f.is_null(), uint64_t(-1), "File must be opened before use.");
	FAIL_COND_V(!p_dst && p_length > 0, uint64_t(-1));
	if (eof) {
		return 0;
	}
	uint64_t wanted = p_length;
	if (pos > entry.size || entry.size - pos < p_length) {
		eof = true;
		wanted = pos < entry.size ? entry.size - pos : 0;
	}
	if (wanted == 0) {
		return 0;
	}
	// A truncated pack delivers fewer bytes than its directory promised: report what arrived.
	const uint64_t read = f->get_buffer(p_dst, wanted);
	const uint64_t delivered = read > wanted ? 0 : read;
	pos += delivered;
	if (delivered < wanted) {
		eof = true;
	}
	return delivered;
}

void FileAccessPack::set_big_endian(bool p_big_endian) {
	FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	FileAccess::set_big_endian(p_big_endian);
	f->set_big_endian(p_big_endian);
}

void FileAccessPack::flush() {
	FAIL_FUNC();
}

bool FileAccessPack::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_FUNC_V(false);
}
