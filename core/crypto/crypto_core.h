#pragma once

#include "core/reporting/error_list.h"

#include <cstddef>
#include <cstdint>

class String;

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

	// Base64 (standard alphabet, '=' padding, no line breaks). Decoding fails on invalid text or when
	// p_dst_capacity is too small; r_length receives the bytes written.
	static Error b64_decode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
			size_t p_src_length);
	// The Base64 text of the bytes; the empty String when encoding fails.
	static String b64_encode_text(const uint8_t *p_src, size_t p_src_length);

	// Streaming digests: start, feed with update, then finish into a buffer of the digest's size.
	class MD5Context {
		void *ctx = nullptr;

	public:
		MD5Context();
		~MD5Context();
		MD5Context(const MD5Context &) = delete;
		MD5Context &operator=(const MD5Context &) = delete;

		Error start();
		Error update(const uint8_t *p_src, size_t p_length);
		Error finish(uint8_t r_hash[MD5_SIZE]);
	};

	class SHA256Context {
		void *ctx = nullptr;

	public:
		SHA256Context();
		~SHA256Context();
		SHA256Context(const SHA256Context &) = delete;
		SHA256Context &operator=(const SHA256Context &) = delete;

		Error start();
		Error update(const uint8_t *p_src, size_t p_length);
		Error finish(uint8_t r_hash[SHA256_SIZE]);
	};

	// AES with a 256-bit key in CFB mode with 128-bit segments. The IV is advanced in place.
	class AESContext {
		void *ctx = nullptr;

	public:
		AESContext();
		~AESContext();
		AESContext(const AESContext &) = delete;
		AESContext &operator=(const AESContext &) = delete;

		Error set_encode_key(const uint8_t *p_key, size_t p_bits);
		Error encrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst);
		Error decrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst);
	};

	// A CTR-DRBG seeded from the platform's entropy.
	class RandomGenerator {
		void *entropy = nullptr;
		void *ctx = nullptr;

	public:
		RandomGenerator();
		~RandomGenerator();
		RandomGenerator(const RandomGenerator &) = delete;
		RandomGenerator &operator=(const RandomGenerator &) = delete;

		Error init();
		Error get_random_bytes(uint8_t *r_buffer, size_t p_bytes);
	};
};
