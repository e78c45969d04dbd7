#pragma once

#include "core/variant/variant.h"

#include <cstdint>
#include <string>
#include <vector>

// Byte helpers shared by the crypto tests: hexadecimal text in and out, and packed arrays.

using CryptoBytes = std::vector<uint8_t>;

inline std::string crypto_hex_of(const uint8_t *p_bytes, size_t p_count) {
	static const char *digits = "0123456789abcdef";
	std::string text;
	for (size_t i = 0; i < p_count; i++) {
		text += digits[p_bytes[i] >> 4];
		text += digits[p_bytes[i] & 0xF];
	}
	return text;
}

inline std::string crypto_hex_of(const PackedByteArray &p_bytes) {
	return crypto_hex_of(p_bytes.ptr(), size_t(p_bytes.size()));
}

// Spaces are allowed between groups of digits.
inline CryptoBytes crypto_from_hex(const std::string &p_hex) {
	CryptoBytes out;
	std::string digits;
	for (char c : p_hex) {
		if (c != ' ') {
			digits += c;
		}
	}
	for (size_t i = 0; i + 1 < digits.size(); i += 2) {
		out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
	}
	return out;
}

inline PackedByteArray crypto_packed(const CryptoBytes &p_bytes) {
	PackedByteArray out;
	out.resize(int64_t(p_bytes.size()));
	for (size_t i = 0; i < p_bytes.size(); i++) {
		out.set(int64_t(i), p_bytes[i]);
	}
	return out;
}

inline PackedByteArray crypto_packed_text(const std::string &p_text) {
	return crypto_packed(CryptoBytes(p_text.begin(), p_text.end()));
}

inline PackedByteArray crypto_packed_hex(const std::string &p_hex) {
	return crypto_packed(crypto_from_hex(p_hex));
}

// The slice [p_from, p_from + p_count) of a packed array.
inline PackedByteArray crypto_slice(const PackedByteArray &p_bytes, int64_t p_from, int64_t p_count) {
	PackedByteArray out;
	out.resize(p_count);
	for (int64_t i = 0; i < p_count; i++) {
		out.set(i, p_bytes[p_from + i]);
	}
	return out;
}

// The NIST SP 800-38A test material: the four-block plaintext and the keys of the AES examples.
inline const char *crypto_sp800_38a_plain() {
	return "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 "
		   "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";
}
inline const char *crypto_sp800_38a_key128() {
	return "2b7e151628aed2a6abf7158809cf4f3c";
}
inline const char *crypto_sp800_38a_key256() {
	return "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
}
inline const char *crypto_sp800_38a_iv() {
	return "000102030405060708090a0b0c0d0e0f";
}
