#pragma once

#include "core/reporting/error_list.h"

#include <cstddef>
#include <cstdint>

// The engine's thin layer over Mbed TLS for the primitives the core itself needs.
class CryptoCore {
public:
	static constexpr size_t MD5_SIZE = 16;
	static constexpr size_t SHA1_SIZE = 20;
	static constexpr size_t SHA256_SIZE = 32;

	// One-shot digests of p_length bytes into a buffer of the digest's size; FAILED when Mbed TLS fails.
	static Error md5(const uint8_t *p_src, size_t p_length, uint8_t r_hash[MD5_SIZE]);
	static Error sha1(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA1_SIZE]);
	static Error sha256(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA256_SIZE]);
};
