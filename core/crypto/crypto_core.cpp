#include "core/crypto/crypto_core.h"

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
