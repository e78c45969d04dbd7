#pragma once

#include "core/variant/variant.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// A byte array from literal bytes.
inline PackedByteArray packed_bytes(std::initializer_list<uint8_t> p_bytes) {
	PackedByteArray bytes;
	for (uint8_t byte : p_bytes) {
		bytes.push_back(byte);
	}
	return bytes;
}

// The bytes of a PackedByteArray, for comparing with expected sequences.
inline std::vector<uint8_t> bytes_of(const PackedByteArray &p_bytes) {
	return std::vector<uint8_t>(p_bytes.ptr(), p_bytes.ptr() + p_bytes.size());
}

inline std::vector<uint8_t> bytes_of(const Variant &p_value) {
	return bytes_of(PackedByteArray(p_value));
}
