// Whole-file reads and digests, and the per-path queries and changes of FileAccess.

#include "core/crypto/crypto_core.h"
#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

constexpr uint64_t DIGEST_CHUNK_SIZE = 32768;

String hex_of(const uint8_t *p_bytes, size_t p_length) {
	static const char DIGITS[] = "0123456789abcdef";
	String text;
	for (size_t i = 0; i < p_length; i++) {
		text += char32_t(DIGITS[p_bytes[i] >> 4]);
		text += char32_t(DIGITS[p_bytes[i] & 15]);
	}
	return text;
}

// Feeds the whole file to the digest. Reading stops at a read of nothing or at the end, so a
// source that delivers in small pieces (a pipe) is still hashed whole.
template <class Context>
void feed_file(Context &r_context, const Ref<FileAccess> &p_file) {
	uint8_t buffer[DIGEST_CHUNK_SIZE];
	while (true) {
		const uint64_t read = p_file->get_buffer(buffer, DIGEST_CHUNK_SIZE);
		if (read == 0 || read > DIGEST_CHUNK_SIZE) {
			break;
		}
		r_context.update(buffer, size_t(read));
		if (p_file->eof_reached()) {
			break;
		}
	}
}

// Whether a path names a file or a folder of the mounted packs; those have no times or attributes.
bool is_in_packs(const String &p_file) {
	const PackRegistry *packs = PackRegistry::get_active();
	return packs != nullptr && (packs->contains_file(p_file) || packs->contains_directory(p_file));
}

} // namespace

PackedByteArray FileAccess::get_file_as_bytes(const String &p_path, Error *r_error) {
	Error err = OK;
	Ref<FileAccess> f = open(p_path, READ, &err);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (f.is_null()) {
		if (r_error == nullptr) {
			FAIL_FUNC_V_MSG(PackedByteArray(), vformat("Can't open file from path '%s'.", p_path));
		}
		return PackedByteArray();
	}
	return f->get_buffer(int64_t(f->get_length()));
}

String FileAccess::get_file_as_string(const String &p_path, Error *r_error) {
	Error err = OK;
	const PackedByteArray bytes = get_file_as_bytes(p_path, &err);
	if (r_error != nullptr) {
		*r_error = err;
	}
	if (err != OK) {
		if (r_error == nullptr) {
			FAIL_FUNC_V_MSG(String(), vformat("Can't get file as string from path '%s'.", p_path));
		}
		return String();
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
	return text;
}

String FileAccess::get_md5(const String &p_path) {
	Ref<FileAccess> f = open(p_path, READ);
	if (f.is_null()) {
		return String();
	}
	CryptoCore::Md5Hasher context;
	context.start();
	feed_file(context, f);
	uint8_t hash[CryptoCore::MD5_SIZE];
	context.finish(hash);
	return hex_of(hash, CryptoCore::MD5_SIZE);
}

String FileAccess::get_sha256(const String &p_path) {
	Ref<FileAccess> f = open(p_path, READ);
	if (f.is_null()) {
		return String();
	}
	CryptoCore::Sha256Hasher context;
	context.start();
	feed_file(context, f);
	uint8_t hash[CryptoCore::SHA256_SIZE];
	context.finish(hash);
	return hex_of(hash, CryptoCore::SHA256_SIZE);
}

String FileAccess::get_multiple_md5(const Vector<String> &p_paths) {
	CryptoCore::Md5Hasher context;
	context.start();
	for (int64_t i = 0; i < p_paths.size(); i++) {
		Ref<FileAccess> f = open(p_paths[i], READ);
		CONTINUE_COND(f.is_null());
		feed_file(context, f);
	}
	uint8_t hash[CryptoCore::MD5_SIZE];
	context.finish(hash);
	return hex_of(hash, CryptoCore::MD5_SIZE);
}

String FileAccess::get_as_text_compat(bool p_skip_cr) const {
	String text = get_as_text();
	if (p_skip_cr) {
		text = text.replace("\r", "");
	}
	return text;
}

// Per-path operations: fixed answers inside packs, else the kind's own.

uint64_t FileAccess::get_modified_time(const String &p_file) {
	if (is_in_packs(p_file)) {
		return 0;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), 0, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_modified_time(p_file);
}

uint64_t FileAccess::get_access_time(const String &p_file) {
	if (is_in_packs(p_file)) {
		return 0;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), 0, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_access_time(p_file);
}

int64_t FileAccess::get_size(const String &p_file) {
	if (is_in_packs(p_file)) {
		PackedFileEntry entry;
		if (!PackRegistry::get_singleton()->get_entry(p_file, entry) || entry.offset == 0) {
			return -1;
		}
		return int64_t(entry.size);
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), -1, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_size(p_file);
}

BitField<FileAccess::UnixPermissionFlags> FileAccess::get_unix_permissions(const String &p_file) {
	if (is_in_packs(p_file)) {
		return 0;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), 0, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return int64_t(fa->_get_unix_permissions(p_file));
}

Error FileAccess::set_unix_permissions(const String &p_file, BitField<UnixPermissionFlags> p_permissions) {
	if (is_in_packs(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), ERR_CANT_CREATE, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_set_unix_permissions(p_file, uint32_t(int64_t(p_permissions)));
}

bool FileAccess::get_hidden_attribute(const String &p_file) {
	if (is_in_packs(p_file)) {
		return false;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), false, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_hidden_attribute(p_file);
}

Error FileAccess::set_hidden_attribute(const String &p_file, bool p_hidden) {
	if (is_in_packs(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), ERR_CANT_CREATE, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_set_hidden_attribute(p_file, p_hidden);
}

bool FileAccess::get_read_only_attribute(const String &p_file) {
	if (is_in_packs(p_file)) {
		return false;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), false, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_read_only_attribute(p_file);
}

Error FileAccess::set_read_only_attribute(const String &p_file, bool p_ro) {
	if (is_in_packs(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), ERR_CANT_CREATE, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_set_read_only_attribute(p_file, p_ro);
}

PackedByteArray FileAccess::get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	if (is_in_packs(p_file)) {
		return PackedByteArray();
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), PackedByteArray(), vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_extended_attribute(p_file, p_attribute_name);
}

String FileAccess::get_extended_attribute_string(const String &p_file, const String &p_attribute_name) {
	const PackedByteArray data = get_extended_attribute(p_file, p_attribute_name);
	String text;
	if (!data.is_empty()) {
		text.append_utf8(reinterpret_cast<const char *>(data.ptr()), data.size());
	}
	return text;
}

Error FileAccess::set_extended_attribute(const String &p_file, const String &p_attribute_name,
		const PackedByteArray &p_data) {
	if (is_in_packs(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), ERR_CANT_CREATE, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_set_extended_attribute(p_file, p_attribute_name, p_data);
}

Error FileAccess::set_extended_attribute_string(const String &p_file, const String &p_attribute_name,
		const String &p_data) {
	PackedByteArray bytes;
	if (!p_data.is_empty()) {
		const NarrowString utf8 = p_data.to_utf8_bytes();
		bytes.resize(int64_t(utf8.length()) + 1);
		memcpy(bytes.ptrw(), utf8.get_data(), size_t(utf8.length()));
		bytes.set(bytes.size() - 1, 0);
	}
	return set_extended_attribute(p_file, p_attribute_name, bytes);
}

Error FileAccess::remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	if (is_in_packs(p_file)) {
		return ERR_UNAVAILABLE;
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), ERR_CANT_CREATE, vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_remove_extended_attribute(p_file, p_attribute_name);
}

PackedStringArray FileAccess::get_extended_attributes_list(const String &p_file) {
	if (is_in_packs(p_file)) {
		return PackedStringArray();
	}
	Ref<FileAccess> fa = create_for_path(p_file);
	FAIL_COND_V_MSG(fa.is_null(), PackedStringArray(), vformat("Cannot create FileAccess for path '%s'.", p_file));
	return fa->_get_extended_attributes_list(p_file);
}
