#include "core/crypto/crypto_core.h"
#include "core/os/memory.h"

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

static Error to_error(int p_mbedtls_result) {
	return p_mbedtls_result == 0 ? OK : FAILED;
}

Error CryptoCore::md5(const uint8_t *p_src, size_t p_length, uint8_t r_hash[MD5_SIZE]) {
	return to_error(mbedtls_md5_ret(p_src, p_length, r_hash));
}

Error CryptoCore::sha1(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA1_SIZE]) {
	return to_error(mbedtls_sha1_ret(p_src, p_length, r_hash));
}

Error CryptoCore::sha256(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA256_SIZE]) {
	const int is_sha224 = 0;
	return to_error(mbedtls_sha256_ret(p_src, p_length, r_hash, is_sha224));
}

Error CryptoCore::b64_decode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
		size_t p_src_length) {
	return to_error(mbedtls_base64_decode(r_dst, p_dst_capacity, r_length, p_src, p_src_length));
}

String CryptoCore::b64_encode_text(const uint8_t *p_src, size_t p_src_length) {
	// Four characters per three bytes, rounded up, and the terminator Mbed TLS writes.
	const size_t capacity = (p_src_length + 2) / 3 * 4 + 1;
	if (capacity > UINT32_MAX) {
		return String();
	}
	LocalVector<uint8_t> text;
	text.resize(uint32_t(capacity));
	size_t written = 0;
	if (mbedtls_base64_encode(text.ptr(), capacity, &written, p_src, p_src_length) != 0) {
		return String();
	}
	return String(reinterpret_cast<const char *>(text.ptr()), int64_t(written));
}

CryptoCore::AESContext::AESContext() {
	ctx = memalloc(sizeof(mbedtls_aes_context));
	mbedtls_aes_init(static_cast<mbedtls_aes_context *>(ctx));
}

CryptoCore::AESContext::~AESContext() {
	mbedtls_aes_free(static_cast<mbedtls_aes_context *>(ctx));
	memfree(ctx);
}

Error CryptoCore::AESContext::set_encode_key(const uint8_t *p_key, size_t p_bits) {
	return to_error(mbedtls_aes_setkey_enc(static_cast<mbedtls_aes_context *>(ctx), p_key, unsigned(p_bits)));
}

Error CryptoCore::AESContext::encrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t offset = 0;
	return to_error(mbedtls_aes_crypt_cfb128(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_ENCRYPT, p_length,
			&offset, p_iv, p_src, r_dst));
}

Error CryptoCore::AESContext::decrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t offset = 0;
	return to_error(mbedtls_aes_crypt_cfb128(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_DECRYPT, p_length,
			&offset, p_iv, p_src, r_dst));
}

CryptoCore::RandomGenerator::RandomGenerator() {
	entropy = memalloc(sizeof(mbedtls_entropy_context));
	mbedtls_entropy_init(static_cast<mbedtls_entropy_context *>(entropy));
	ctx = memalloc(sizeof(mbedtls_ctr_drbg_context));
	mbedtls_ctr_drbg_init(static_cast<mbedtls_ctr_drbg_context *>(ctx));
}

CryptoCore::RandomGenerator::~RandomGenerator() {
	mbedtls_ctr_drbg_free(static_cast<mbedtls_ctr_drbg_context *>(ctx));
	memfree(ctx);
	mbedtls_entropy_free(static_cast<mbedtls_entropy_context *>(entropy));
	memfree(entropy);
}

Error CryptoCore::RandomGenerator::init() {
	return to_error(mbedtls_ctr_drbg_seed(static_cast<mbedtls_ctr_drbg_context *>(ctx), mbedtls_entropy_func,
			entropy, nullptr, 0));
}

Error CryptoCore::RandomGenerator::get_random_bytes(uint8_t *r_buffer, size_t p_bytes) {
	return to_error(mbedtls_ctr_drbg_random(ctx, r_buffer, p_bytes));
}

// Streaming digests.

CryptoCore::MD5Context::MD5Context() {
	ctx = memalloc(sizeof(mbedtls_md5_context));
	mbedtls_md5_init(static_cast<mbedtls_md5_context *>(ctx));
}

CryptoCore::MD5Context::~MD5Context() {
	mbedtls_md5_free(static_cast<mbedtls_md5_context *>(ctx));
	memfree(ctx);
}

Error CryptoCore::MD5Context::start() {
	return to_error(mbedtls_md5_starts_ret(static_cast<mbedtls_md5_context *>(ctx)));
}

Error CryptoCore::MD5Context::update(const uint8_t *p_src, size_t p_length) {
	return to_error(mbedtls_md5_update_ret(static_cast<mbedtls_md5_context *>(ctx), p_src, p_length));
}

Error CryptoCore::MD5Context::finish(uint8_t r_hash[MD5_SIZE]) {
	return to_error(mbedtls_md5_finish_ret(static_cast<mbedtls_md5_context *>(ctx), r_hash));
}

CryptoCore::SHA256Context::SHA256Context() {
	ctx = memalloc(sizeof(mbedtls_sha256_context));
	mbedtls_sha256_init(static_cast<mbedtls_sha256_context *>(ctx));
}

CryptoCore::SHA256Context::~SHA256Context() {
	mbedtls_sha256_free(static_cast<mbedtls_sha256_context *>(ctx));
	memfree(ctx);
}

Error CryptoCore::SHA256Context::start() {
	return to_error(mbedtls_sha256_starts_ret(static_cast<mbedtls_sha256_context *>(ctx), 0));
}

Error CryptoCore::SHA256Context::update(const uint8_t *p_src, size_t p_length) {
	return to_error(mbedtls_sha256_update_ret(static_cast<mbedtls_sha256_context *>(ctx), p_src, p_length));
}

Error CryptoCore::SHA256Context::finish(uint8_t r_hash[SHA256_SIZE]) {
	return to_error(mbedtls_sha256_finish_ret(static_cast<mbedtls_sha256_context *>(ctx), r_hash));
}
