#include "core/string/ustring.h"

#include "core/crypto/crypto_core.h"
#include "core/string/narrow_string.h"
#include "core/string/text_hash.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstring>

uint32_t String::hash() const {
	return text_hash(get_data());
}

uint64_t String::hash_64() const {
	return text_hash_64(get_data());
}

uint32_t String::hash(const char *p_cstr) {
	return text_hash(p_cstr);
}

uint32_t String::hash(const char *p_cstr, int p_len) {
	return text_hash(p_cstr, p_len);
}

uint32_t String::hash(const char16_t *p_cstr) {
	return text_hash(p_cstr);
}

uint32_t String::hash(const char16_t *p_cstr, int p_len) {
	return text_hash(p_cstr, p_len);
}

uint32_t String::hash(const char32_t *p_cstr) {
	return text_hash(p_cstr);
}

uint32_t String::hash(const char32_t *p_cstr, int p_len) {
	return text_hash(p_cstr, p_len);
}

typedef Error (*DigestFunction)(const uint8_t *, size_t, uint8_t *);

static constexpr size_t MAX_DIGEST_SIZE = CryptoCore::SHA256_SIZE;

// Digests the UTF-8 form of p_text. The digest starts zeroed, so a failing digest gives zeros
// rather than whatever the stack held.
static void digest_utf8(const String &p_text, DigestFunction p_digest, uint8_t r_digest[MAX_DIGEST_SIZE]) {
	memset(r_digest, 0, MAX_DIGEST_SIZE);
	const NarrowString utf8 = p_text.to_utf8_bytes();
	p_digest(reinterpret_cast<const uint8_t *>(utf8.get_data()), size_t(utf8.length()), r_digest);
}

static String digest_text(const String &p_text, DigestFunction p_digest, size_t p_size) {
	static constexpr char HEX_DIGITS[] = "0123456789abcdef";
	uint8_t digest[MAX_DIGEST_SIZE];
	digest_utf8(p_text, p_digest, digest);

	String hex;
	if (hex.resize(int64_t(p_size * 2 + 1)) != OK) {
		return String();
	}
	char32_t *units = hex.ptrw();
	for (size_t i = 0; i < p_size; i++) {
		units[i * 2] = char32_t(HEX_DIGITS[digest[i] >> 4]);
		units[i * 2 + 1] = char32_t(HEX_DIGITS[digest[i] & 0xF]);
	}
	units[p_size * 2] = 0;
	return hex;
}

static Vector<uint8_t> digest_buffer(const String &p_text, DigestFunction p_digest, size_t p_size) {
	uint8_t digest[MAX_DIGEST_SIZE];
	digest_utf8(p_text, p_digest, digest);

	Vector<uint8_t> bytes;
	if (bytes.resize(int64_t(p_size)) != OK) {
		return Vector<uint8_t>();
	}
	memcpy(bytes.ptrw(), digest, p_size);
	return bytes;
}

String String::md5_text() const {
	return digest_text(*this, CryptoCore::md5, CryptoCore::MD5_SIZE);
}

String String::sha1_text() const {
	return digest_text(*this, CryptoCore::sha1, CryptoCore::SHA1_SIZE);
}

String String::sha256_text() const {
	return digest_text(*this, CryptoCore::sha256, CryptoCore::SHA256_SIZE);
}

Vector<uint8_t> String::md5_buffer() const {
	return digest_buffer(*this, CryptoCore::md5, CryptoCore::MD5_SIZE);
}

Vector<uint8_t> String::sha1_buffer() const {
	return digest_buffer(*this, CryptoCore::sha1, CryptoCore::SHA1_SIZE);
}

Vector<uint8_t> String::sha256_buffer() const {
	return digest_buffer(*this, CryptoCore::sha256, CryptoCore::SHA256_SIZE);
}
