#include "core/crypto/crypto_core.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

#include <climits>

static Error crypto_core_result(int p_mbedtls_result) {
	return p_mbedtls_result == 0 ? OK : FAILED;
}

// The owned contexts, made and freed with the engine allocator.
template <class T, void (*INIT)(T *)>
static void *crypto_core_new_context() {
	T *context = static_cast<T *>(memalloc(sizeof(T)));
	INIT(context);
	return context;
}

template <class T, void (*FREE)(T *)>
static void crypto_core_free_context(void *p_context) {
	FREE(static_cast<T *>(p_context));
	memfree(p_context);
}

extern "C" int mbedtls_hardware_poll(void *p_data, unsigned char *r_output, size_t p_length, size_t *r_length) {
	(void)p_data;
	*r_length = 0;
	OS *os = OS::get_singleton();
	// Without an OS there is no entropy: that is a failed source, never a guess.
	Error err = ERR_UNCONFIGURED;
	if (os != nullptr && p_length <= size_t(INT32_MAX)) {
		err = os->get_entropy(r_output, int32_t(p_length));
	}
	FAIL_COND_V(err, -0x003C);
	*r_length = p_length;
	return 0;
}

// The secure random generator.

static constexpr size_t CRYPTO_CORE_ENTROPY_THRESHOLD = 32;

CryptoCore::SecureRandom::SecureRandom() {
	mbedtls_entropy_context *entropy_context =
			static_cast<mbedtls_entropy_context *>(crypto_core_new_context<mbedtls_entropy_context, mbedtls_entropy_init>());
	// The library registers its own platform sources in init; the operating system, reached through
	// mbedtls_hardware_poll, must be the only one.
	entropy_context->source_count = 0;
	mbedtls_entropy_add_source(entropy_context, mbedtls_hardware_poll, nullptr, CRYPTO_CORE_ENTROPY_THRESHOLD,
			MBEDTLS_ENTROPY_SOURCE_STRONG);
	entropy = entropy_context;
	ctx = crypto_core_new_context<mbedtls_ctr_drbg_context, mbedtls_ctr_drbg_init>();
}

CryptoCore::SecureRandom::~SecureRandom() {
	crypto_core_free_context<mbedtls_ctr_drbg_context, mbedtls_ctr_drbg_free>(ctx);
	crypto_core_free_context<mbedtls_entropy_context, mbedtls_entropy_free>(entropy);
}

Error CryptoCore::SecureRandom::init() {
	mbedtls_ctr_drbg_context *drbg = static_cast<mbedtls_ctr_drbg_context *>(ctx);
	const int ret = mbedtls_ctr_drbg_seed(drbg, mbedtls_entropy_func, entropy, nullptr, 0);
	if (ret != 0) {
		// Mbed TLS would go on drawing from a generator whose seeding failed, predictably. Back to the
		// never-seeded state, in which it refuses every draw.
		mbedtls_ctr_drbg_free(drbg);
		mbedtls_ctr_drbg_init(drbg);
	}
	FAIL_COND_V_MSG(ret, FAILED, vformat(" failed\n  ! mbedtls_ctr_drbg_seed returned an error %d.", ret));
	return OK;
}

Error CryptoCore::SecureRandom::get_random_bytes(uint8_t *r_buffer, size_t p_bytes) {
	FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	const int ret = mbedtls_ctr_drbg_random(ctx, r_buffer, p_bytes);
	FAIL_COND_V_MSG(ret, FAILED, vformat(" failed\n  ! mbedtls_ctr_drbg_random returned an error %d.", ret));
	return OK;
}

// Streaming digests.

CryptoCore::Md5Hasher::Md5Hasher() :
		ctx(crypto_core_new_context<mbedtls_md5_context, mbedtls_md5_init>()) {}

CryptoCore::Md5Hasher::~Md5Hasher() {
	crypto_core_free_context<mbedtls_md5_context, mbedtls_md5_free>(ctx);
}

Error CryptoCore::Md5Hasher::start() {
	return crypto_core_result(mbedtls_md5_starts_ret(static_cast<mbedtls_md5_context *>(ctx)));
}

Error CryptoCore::Md5Hasher::update(const uint8_t *p_src, size_t p_length) {
	return crypto_core_result(mbedtls_md5_update_ret(static_cast<mbedtls_md5_context *>(ctx), p_src, p_length));
}

Error CryptoCore::Md5Hasher::finish(uint8_t r_hash[MD5_SIZE]) {
	return crypto_core_result(mbedtls_md5_finish_ret(static_cast<mbedtls_md5_context *>(ctx), r_hash));
}

CryptoCore::Sha1Hasher::Sha1Hasher() :
		ctx(crypto_core_new_context<mbedtls_sha1_context, mbedtls_sha1_init>()) {}

CryptoCore::Sha1Hasher::~Sha1Hasher() {
	crypto_core_free_context<mbedtls_sha1_context, mbedtls_sha1_free>(ctx);
}

Error CryptoCore::Sha1Hasher::start() {
	return crypto_core_result(mbedtls_sha1_starts_ret(static_cast<mbedtls_sha1_context *>(ctx)));
}

Error CryptoCore::Sha1Hasher::update(const uint8_t *p_src, size_t p_length) {
	return crypto_core_result(mbedtls_sha1_update_ret(static_cast<mbedtls_sha1_context *>(ctx), p_src, p_length));
}

Error CryptoCore::Sha1Hasher::finish(uint8_t r_hash[SHA1_SIZE]) {
	return crypto_core_result(mbedtls_sha1_finish_ret(static_cast<mbedtls_sha1_context *>(ctx), r_hash));
}

CryptoCore::Sha256Hasher::Sha256Hasher() :
		ctx(crypto_core_new_context<mbedtls_sha256_context, mbedtls_sha256_init>()) {}

CryptoCore::Sha256Hasher::~Sha256Hasher() {
	crypto_core_free_context<mbedtls_sha256_context, mbedtls_sha256_free>(ctx);
}

Error CryptoCore::Sha256Hasher::start() {
	const int is_sha224 = 0;
	return crypto_core_result(mbedtls_sha256_starts_ret(static_cast<mbedtls_sha256_context *>(ctx), is_sha224));
}

Error CryptoCore::Sha256Hasher::update(const uint8_t *p_src, size_t p_length) {
	return crypto_core_result(mbedtls_sha256_update_ret(static_cast<mbedtls_sha256_context *>(ctx), p_src, p_length));
}

Error CryptoCore::Sha256Hasher::finish(uint8_t r_hash[SHA256_SIZE]) {
	return crypto_core_result(mbedtls_sha256_finish_ret(static_cast<mbedtls_sha256_context *>(ctx), r_hash));
}

// The cipher.

CryptoCore::AesCipher::AesCipher() :
		ctx(crypto_core_new_context<mbedtls_aes_context, mbedtls_aes_init>()) {}

CryptoCore::AesCipher::~AesCipher() {
	crypto_core_free_context<mbedtls_aes_context, mbedtls_aes_free>(ctx);
}

Error CryptoCore::AesCipher::set_encrypt_key(const uint8_t *p_key, int p_bits) {
	return crypto_core_result(mbedtls_aes_setkey_enc(static_cast<mbedtls_aes_context *>(ctx), p_key, unsigned(p_bits)));
}

Error CryptoCore::AesCipher::set_decrypt_key(const uint8_t *p_key, int p_bits) {
	return crypto_core_result(mbedtls_aes_setkey_dec(static_cast<mbedtls_aes_context *>(ctx), p_key, unsigned(p_bits)));
}

Error CryptoCore::AesCipher::encrypt_ecb(const uint8_t p_src[AES_BLOCK_SIZE], uint8_t r_dst[AES_BLOCK_SIZE]) {
	return crypto_core_result(
			mbedtls_aes_crypt_ecb(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_ENCRYPT, p_src, r_dst));
}

Error CryptoCore::AesCipher::decrypt_ecb(const uint8_t p_src[AES_BLOCK_SIZE], uint8_t r_dst[AES_BLOCK_SIZE]) {
	return crypto_core_result(
			mbedtls_aes_crypt_ecb(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_DECRYPT, p_src, r_dst));
}

Error CryptoCore::AesCipher::encrypt_cbc(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src,
		uint8_t *r_dst) {
	return crypto_core_result(mbedtls_aes_crypt_cbc(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_ENCRYPT,
			p_length, p_iv, p_src, r_dst));
}

Error CryptoCore::AesCipher::decrypt_cbc(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src,
		uint8_t *r_dst) {
	return crypto_core_result(mbedtls_aes_crypt_cbc(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_DECRYPT,
			p_length, p_iv, p_src, r_dst));
}

Error CryptoCore::AesCipher::encrypt_cfb(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src,
		uint8_t *r_dst) {
	size_t offset = 0;
	return crypto_core_result(mbedtls_aes_crypt_cfb128(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_ENCRYPT,
			p_length, &offset, p_iv, p_src, r_dst));
}

Error CryptoCore::AesCipher::decrypt_cfb(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src,
		uint8_t *r_dst) {
	size_t offset = 0;
	return crypto_core_result(mbedtls_aes_crypt_cfb128(static_cast<mbedtls_aes_context *>(ctx), MBEDTLS_AES_DECRYPT,
			p_length, &offset, p_iv, p_src, r_dst));
}

// One-shot functions.

Error CryptoCore::md5(const uint8_t *p_src, size_t p_length, uint8_t r_hash[MD5_SIZE]) {
	return crypto_core_result(mbedtls_md5_ret(p_src, p_length, r_hash));
}

Error CryptoCore::sha1(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA1_SIZE]) {
	return crypto_core_result(mbedtls_sha1_ret(p_src, p_length, r_hash));
}

Error CryptoCore::sha256(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA256_SIZE]) {
	const int is_sha224 = 0;
	return crypto_core_result(mbedtls_sha256_ret(p_src, p_length, r_hash, is_sha224));
}

Error CryptoCore::b64_encode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
		size_t p_src_length) {
	return crypto_core_result(mbedtls_base64_encode(r_dst, p_dst_capacity, r_length, p_src, p_src_length));
}

Error CryptoCore::b64_decode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
		size_t p_src_length) {
	return crypto_core_result(mbedtls_base64_decode(r_dst, p_dst_capacity, r_length, p_src, p_src_length));
}

String CryptoCore::b64_encode_to_string(const uint8_t *p_src, size_t p_src_length) {
	// Four characters for every three bytes begun, and the terminator Mbed TLS writes.
	const size_t capacity = p_src_length / 3 * 4 + 5;
	if (p_src_length > size_t(UINT32_MAX) || capacity > size_t(UINT32_MAX)) {
		return String();
	}
	LocalVector<uint8_t> text;
	text.resize(uint32_t(capacity));
	size_t written = 0;
	if (mbedtls_base64_encode(text.ptr(), capacity, &written, p_src, p_src_length) != 0) {
		return String();
	}
	text[uint32_t(written)] = 0;
	return String(reinterpret_cast<const char *>(text.ptr()), int64_t(written));
}
