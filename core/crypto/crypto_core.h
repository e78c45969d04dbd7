#pragma once

#include "core/reporting/error_list.h"

#include <cstddef>
#include <cstdint>

class String;

// The engine's thin layer over Mbed TLS for the primitives the core itself needs, whether or not a
// crypto back-end is installed: a secure random generator, MD5, SHA-1 and SHA-256 (streaming and
// one-shot), AES in ECB, CBC and CFB modes, and Base64. Each class owns one Mbed TLS context on the
// heap, made in its constructor; every result is OK when Mbed TLS answered 0 and FAILED otherwise.
class CryptoCore {
public:
	static constexpr size_t MD5_SIZE = 16;
	static constexpr size_t SHA1_SIZE = 20;
	static constexpr size_t SHA256_SIZE = 32;
	static constexpr size_t AES_BLOCK_SIZE = 16;

	// A CTR-DRBG whose only entropy source is the operating system's, through mbedtls_hardware_poll.
	// Construct, init once, then draw; Mbed TLS reseeds on its own schedule.
	class SecureRandom {
		void *entropy = nullptr;
		void *ctx = nullptr;

	public:
		SecureRandom();
		~SecureRandom();
		SecureRandom(const SecureRandom &) = delete;
		SecureRandom &operator=(const SecureRandom &) = delete;

		// Seeds the generator; FAILED with a report when the entropy source fails.
		Error init();
		// One Mbed TLS request: more than 1024 bytes at once, or a generator never seeded, fails.
		Error get_random_bytes(uint8_t *r_buffer, size_t p_bytes);
	};

	// Streaming digests: start, any number of updates, finish into a buffer of the digest's size; a new
	// start after finish begins a new digest.
	class Md5Hasher {
		void *ctx = nullptr;

	public:
		Md5Hasher();
		~Md5Hasher();
		Md5Hasher(const Md5Hasher &) = delete;
		Md5Hasher &operator=(const Md5Hasher &) = delete;

		Error start();
		Error update(const uint8_t *p_src, size_t p_length);
		Error finish(uint8_t r_hash[MD5_SIZE]);
	};

	class Sha1Hasher {
		void *ctx = nullptr;

	public:
		Sha1Hasher();
		~Sha1Hasher();
		Sha1Hasher(const Sha1Hasher &) = delete;
		Sha1Hasher &operator=(const Sha1Hasher &) = delete;

		Error start();
		Error update(const uint8_t *p_src, size_t p_length);
		Error finish(uint8_t r_hash[SHA1_SIZE]);
	};

	class Sha256Hasher {
		void *ctx = nullptr;

	public:
		Sha256Hasher();
		~Sha256Hasher();
		Sha256Hasher(const Sha256Hasher &) = delete;
		Sha256Hasher &operator=(const Sha256Hasher &) = delete;

		Error start();
		Error update(const uint8_t *p_src, size_t p_length);
		Error finish(uint8_t r_hash[SHA256_SIZE]);
	};

	// AES with one key schedule at a time (128, 192 or 256 bits). CBC and CFB overwrite the caller's
	// 16-byte IV with the chaining state, so keeping the buffer continues the stream in the next call.
	// CFB restarts its offset inside the IV block at every call: consecutive calls continue one stream
	// only while every call but the last covers whole blocks. CFB uses the encryption schedule in both
	// directions.
	class AesCipher {
		void *ctx = nullptr;

	public:
		AesCipher();
		~AesCipher();
		AesCipher(const AesCipher &) = delete;
		AesCipher &operator=(const AesCipher &) = delete;

		Error set_encrypt_key(const uint8_t *p_key, int p_bits);
		Error set_decrypt_key(const uint8_t *p_key, int p_bits);
		Error encrypt_ecb(const uint8_t p_src[AES_BLOCK_SIZE], uint8_t r_dst[AES_BLOCK_SIZE]);
		Error decrypt_ecb(const uint8_t p_src[AES_BLOCK_SIZE], uint8_t r_dst[AES_BLOCK_SIZE]);
		// p_length must be a multiple of 16.
		Error encrypt_cbc(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src, uint8_t *r_dst);
		Error decrypt_cbc(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src, uint8_t *r_dst);
		Error encrypt_cfb(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src, uint8_t *r_dst);
		Error decrypt_cfb(size_t p_length, uint8_t p_iv[AES_BLOCK_SIZE], const uint8_t *p_src, uint8_t *r_dst);
	};

	// One-shot digests of p_length bytes into a buffer of the digest's size.
	static Error md5(const uint8_t *p_src, size_t p_length, uint8_t r_hash[MD5_SIZE]);
	static Error sha1(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA1_SIZE]);
	static Error sha256(const uint8_t *p_src, size_t p_length, uint8_t r_hash[SHA256_SIZE]);

	// Base64 (standard alphabet, '=' padding, no line breaks). The caller sizes the destination; a
	// destination too small fails, and r_length then holds the size that would have been needed.
	static Error b64_encode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
			size_t p_src_length);
	static Error b64_decode(uint8_t *r_dst, size_t p_dst_capacity, size_t *r_length, const uint8_t *p_src,
			size_t p_src_length);
	// The Base64 text of the bytes; the empty String when encoding fails.
	static String b64_encode_to_string(const uint8_t *p_src, size_t p_src_length);
};

// The entropy source of every SecureRandom, in Mbed TLS's convention: fills exactly p_length bytes
// from OS::get_entropy and answers 0, or -0x3C (a failed source) with a report.
extern "C" int mbedtls_hardware_poll(void *p_data, unsigned char *r_output, size_t p_length, size_t *r_length);
