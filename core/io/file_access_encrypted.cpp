#include "core/io/file_access_encrypted.h"

#include "core/crypto/crypto_core.h"
#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

constexpr uint32_t ENCRYPTED_HEADER_MAGIC = 0x4345564F;
constexpr uint64_t BLOCK = 16;
// Digest, plain length and IV.
constexpr uint64_t HEADER_AFTER_MAGIC_SIZE = 16 + 8 + 16;

NonRecursiveMutex random_generator_mutex;
CryptoCore::SecureRandom *random_generator = nullptr;

uint64_t padded_length(uint64_t p_length) {
	return (p_length / BLOCK + (p_length % BLOCK ? 1 : 0)) * BLOCK;
}

} // namespace

Error FileAccessEncrypted::open_and_parse(Ref<FileAccess> p_base, const Vector<uint8_t> &p_key, Mode p_mode,
		bool p_with_magic, const Vector<uint8_t> &p_iv) {
	FAIL_COND_V_MSG(file.is_valid(), ERR_ALREADY_IN_USE,
			vformat("Can't open file while another file from path '%s' is open.", file->get_path_absolute()));
	FAIL_COND_V(p_key.size() != 32, ERR_INVALID_PARAMETER);
	FAIL_NULL_V(p_base.ptr(), ERR_INVALID_PARAMETER);
	pos = 0;
	eofn = false;
	use_magic = p_with_magic;
	key = p_key;
	if (p_mode == MODE_READ) {
		writing = false;
		return open_for_reading(p_base);
	}
	data.resize(0);
	writing = true;
	const Error err = make_iv(p_iv);
	if (err != OK) {
		// Holding the base file now would let a later close write an empty encrypted file into it.
		return err;
	}
	file = p_base;
	return OK;
}

Error FileAccessEncrypted::open_for_reading(const Ref<FileAccess> &p_base) {
	if (use_magic) {
		const uint32_t magic = p_base->get_32();
		FAIL_COND_V(magic != 0x4345564F, ERR_FILE_UNRECOGNIZED);
	}
	const uint64_t header_start = p_base->get_position();
	uint8_t md5d[16];
	p_base->get_buffer(md5d, 16);
	length = p_base->get_64();
	iv.resize(16);
	p_base->get_buffer(iv.ptrw(), 16);
	base = p_base->get_position();
	// A header cut short; told by the position, since some kinds report the end of the file as soon
	// as its last byte is read, which an empty encrypted file does.
	FAIL_COND_V(base - header_start != HEADER_AFTER_MAGIC_SIZE, ERR_FILE_CORRUPT);
	const uint64_t file_length = p_base->get_length();
	// Compared against what is left, so that a huge stored length cannot wrap around.
	FAIL_COND_V(base > file_length || length > file_length - base, ERR_FILE_CORRUPT);
	const uint64_t ds = padded_length(length);
	FAIL_COND_V(ds > file_length - base, ERR_FILE_CORRUPT);
	FAIL_COND_V(data.resize(int64_t(ds)) != OK, ERR_OUT_OF_MEMORY);
	const uint64_t blen = p_base->get_buffer(data.ptrw(), ds);
	FAIL_COND_V(blen != ds, ERR_FILE_CORRUPT);

	if (ds > 0) {
		CryptoCore::AesCipher ctx;
		ctx.set_encrypt_key(key.ptr(), 256);
		ctx.decrypt_cfb(ds, iv.ptrw(), data.ptr(), data.ptrw());
	}
	data.resize(int64_t(length));

	uint8_t hash[16];
	FAIL_COND_V(CryptoCore::md5(data.ptr(), data.size(), hash) != OK, ERR_BUG);
	FAIL_COND_V_MSG(String::md5(hash) != String::md5(md5d), ERR_FILE_CORRUPT,
			"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, "
			"or that the provided decryption key is invalid.");
	file = p_base;
	return OK;
}

Error FileAccessEncrypted::make_iv(const Vector<uint8_t> &p_iv) {
	if (!p_iv.is_empty()) {
		FAIL_COND_V(p_iv.size() != 16, ERR_INVALID_PARAMETER);
		iv = p_iv;
		return OK;
	}
	iv.resize(16);
	MutexGuard<NonRecursiveMutex> guard(random_generator_mutex);
	if (random_generator == nullptr) {
		random_generator = memnew(CryptoCore::SecureRandom);
		if (random_generator->init() != OK) {
			memdelete(random_generator);
			random_generator = nullptr;
			REPORT_ERROR("Failed to initialize random number generator.");
			return FAILED;
		}
	}
	const Error err = random_generator->get_random_bytes(iv.ptrw(), 16);
	FAIL_COND_V(err != OK, err);
	return OK;
}

Error FileAccessEncrypted::open_and_parse_password(Ref<FileAccess> p_base, const String &p_key, Mode p_mode) {
	const String cs = p_key.md5_text();
	FAIL_COND_V(cs.length() != 32, ERR_INVALID_PARAMETER);
	Vector<uint8_t> key_bytes;
	key_bytes.resize(32);
	for (int i = 0; i < 32; i++) {
		key_bytes.set(i, uint8_t(cs[i]));
	}
	return open_and_parse(p_base, key_bytes, p_mode);
}

void FileAccessEncrypted::free_random_generator() {
	MutexGuard<NonRecursiveMutex> guard(random_generator_mutex);
	if (random_generator) {
		memdelete(random_generator);
		random_generator = nullptr;
	}
}

bool FileAccessEncrypted::write_encrypted() {
	uint8_t hash[16];
	FAIL_COND_V(CryptoCore::md5(data.ptr(), data.size(), hash) != OK, false);
	const uint64_t n = padded_length(uint64_t(data.size()));
	Vector<uint8_t> compressed; // The padded plain bytes, encrypted in place.
	FAIL_COND_V(compressed.resize(int64_t(n)) != OK, false);
	if (n > 0) {
		memset(compressed.ptrw(), 0, n);
		if (data.size() > 0) {
			memcpy(compressed.ptrw(), data.ptr(), size_t(data.size()));
		}
	}
	CryptoCore::AesCipher ctx;
	ctx.set_encrypt_key(key.ptr(), 256);
	if (use_magic) {
		file->store_32(ENCRYPTED_HEADER_MAGIC);
	}
	file->store_buffer(hash, 16);
	file->store_64(uint64_t(data.size()));
	file->store_buffer(iv.ptr(), 16);
	if (n > 0) {
		ctx.encrypt_cfb(n, iv.ptrw(), compressed.ptr(), compressed.ptrw());
		file->store_buffer(compressed.ptr(), n);
	}
	data.resize(0);
	return true;
}

void FileAccessEncrypted::close() {
	if (file.is_null()) {
		return;
	}
	if (writing && !write_encrypted()) {
		return;
	}
	file.unref();
}

FileAccessEncrypted::~FileAccessEncrypted() {
	close();
}

String FileAccessEncrypted::get_path() const {
	return file.is_valid() ? file->get_path() : String();
}

String FileAccessEncrypted::get_path_absolute() const {
	return file.is_valid() ? file->get_path_absolute() : String();
}

void FileAccessEncrypted::seek(uint64_t p_position) {
	const uint64_t size = uint64_t(data.size());
	pos = p_position < size ? p_position : size;
	eofn = false;
}

void FileAccessEncrypted::seek_end(int64_t p_position) {
	seek(uint64_t(data.size() + p_position));
}

uint64_t FileAccessEncrypted::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	FAIL_NULL_V(p_dst, -1);
	FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	const uint64_t size = uint64_t(data.size());
	const uint64_t left = pos < size ? size - pos : 0;
	const uint64_t to_copy = p_length < left ? p_length : left;
	if (to_copy > 0) {
		memcpy(p_dst, data.ptr() + pos, to_copy);
	}
	pos += to_copy;
	if (to_copy < p_length) {
		eofn = true;
	}
	return to_copy;
}

void FileAccessEncrypted::flush() {
	FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessEncrypted::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	FAIL_NULL_V(p_src, false);
	if (pos + p_length >= uint64_t(data.size())) {
		FAIL_COND_V(data.resize(int64_t(pos + p_length)) != OK, false);
	}
	memcpy(data.ptrw() + pos, p_src, p_length);
	pos += p_length;
	return true;
}

bool FileAccessEncrypted::file_exists(const String &p_name) {
	return FileAccess::open(p_name, READ).is_valid();
}

uint32_t FileAccessEncrypted::_get_unix_permissions(const String &p_file) {
	return file.is_valid() ? file->_get_unix_permissions(p_file) : 0;
}

Error FileAccessEncrypted::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	return file.is_valid() ? file->_set_unix_permissions(p_file, p_permissions) : FAILED;
}

bool FileAccessEncrypted::_get_hidden_attribute(const String &p_file) {
	return file.is_valid() ? file->_get_hidden_attribute(p_file) : false;
}

Error FileAccessEncrypted::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return file.is_valid() ? file->_set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessEncrypted::_get_read_only_attribute(const String &p_file) {
	return file.is_valid() ? file->_get_read_only_attribute(p_file) : false;
}

Error FileAccessEncrypted::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return file.is_valid() ? file->_set_read_only_attribute(p_file, p_ro) : FAILED;
}

uint64_t FileAccessEncrypted::_get_modified_time(const String &p_file) {
	return file.is_valid() ? file->_get_modified_time(p_file) : 0;
}

uint64_t FileAccessEncrypted::_get_access_time(const String &p_file) {
	return file.is_valid() ? file->_get_access_time(p_file) : 0;
}

int64_t FileAccessEncrypted::_get_size(const String &p_file) {
	return file.is_valid() ? file->_get_size(p_file) : -1;
}
