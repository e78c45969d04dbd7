#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Hash helpers shared by the hash containers and by every type that hashes itself.
// The murmur helpers are the MurmurHash3 (x86, 32-bit) steps; the seed below starts every
// murmur-based hash of the engine.

inline constexpr uint32_t HASH_MURMUR3_SEED = 0x7F07C65;

constexpr uint32_t hash_rotl32(uint32_t p_x, uint32_t p_r) {
	return (p_x << p_r) | (p_x >> (32 - p_r));
}

// The MurmurHash3 32-bit finaliser (avalanche mix); no length is mixed in.
constexpr uint32_t hash_fmix32(uint32_t p_h) {
	p_h ^= p_h >> 16;
	p_h *= 0x85ebca6b;
	p_h ^= p_h >> 13;
	p_h *= 0xc2b2ae35;
	p_h ^= p_h >> 16;
	return p_h;
}

// One MurmurHash3 block step: mixes the 32-bit word into the running hash `p_seed`.
constexpr uint32_t hash_murmur3_one_32(uint32_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_in *= 0xcc9e2d51;
	p_in = hash_rotl32(p_in, 15);
	p_in *= 0x1b873593;
	p_seed ^= p_in;
	p_seed = hash_rotl32(p_seed, 13);
	p_seed = p_seed * 5 + 0xe6546b64;
	return p_seed;
}

// Two block steps: the low 32-bit half, then the high half.
constexpr uint32_t hash_murmur3_one_64(uint64_t p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	p_seed = hash_murmur3_one_32(uint32_t(p_in & 0xFFFFFFFF), p_seed);
	return hash_murmur3_one_32(uint32_t(p_in >> 32), p_seed);
}

// Both zeros hash as 0 and every NaN as the one quiet NaN, so values that compare equal (and NaNs,
// which containers treat as equal) hash equally.
inline uint32_t hash_murmur3_one_float(float p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	uint32_t bits = 0;
	if (p_in != p_in) {
		bits = 0x7fc00000;
	} else if (p_in != 0.0f) {
		memcpy(&bits, &p_in, sizeof(bits));
	}
	return hash_murmur3_one_32(bits, p_seed);
}

inline uint32_t hash_murmur3_one_double(double p_in, uint32_t p_seed = HASH_MURMUR3_SEED) {
	uint64_t bits = 0;
	if (p_in != p_in) {
		bits = 0x7FF8000000000000ULL;
	} else if (p_in != 0.0) {
		memcpy(&bits, &p_in, sizeof(bits));
	}
	return hash_murmur3_one_64(bits, p_seed);
}

// MurmurHash3 (x86, 32-bit) of a whole buffer: little-endian 4-byte blocks, the 1-3 byte tail, the
// length, then the finaliser.
inline uint32_t hash_murmur3_buffer(const void *p_data, size_t p_length, uint32_t p_seed = HASH_MURMUR3_SEED) {
	const uint8_t *bytes = static_cast<const uint8_t *>(p_data);
	const size_t block_count = p_length / 4;
	uint32_t h = p_seed;
	for (size_t i = 0; i < block_count; i++) {
		const uint8_t *block = bytes + i * 4;
		const uint32_t k = uint32_t(block[0]) | (uint32_t(block[1]) << 8) | (uint32_t(block[2]) << 16) | (uint32_t(block[3]) << 24);
		h = hash_murmur3_one_32(k, h);
	}
	const uint8_t *tail = bytes + block_count * 4;
	uint32_t k = 0;
	switch (p_length & 3) {
		case 3:
			k ^= uint32_t(tail[2]) << 16;
			[[fallthrough]];
		case 2:
			k ^= uint32_t(tail[1]) << 8;
			[[fallthrough]];
		case 1:
			k ^= tail[0];
			k *= 0xcc9e2d51;
			k = hash_rotl32(k, 15);
			k *= 0x1b873593;
			h ^= k;
			break;
		default:
			break;
	}
	h ^= uint32_t(p_length);
	return hash_fmix32(h);
}

// The hash of 64-bit integers, pointers and handles: a 64-bit mix folded to its low 32 bits.
constexpr uint32_t hash_one_uint64(uint64_t p_value) {
	uint64_t v = p_value;
	v = (v << 18) - v - 1;
	v ^= v >> 31;
	v *= 21;
	v ^= v >> 11;
	v *= 65;
	v ^= v >> 22;
	return uint32_t(v);
}

// Capacities of HashMap and HashSet: primes roughly doubling, with the multiplier that turns the modulo
// into two multiplications (see hash_fastmod).
inline constexpr uint32_t HASH_TABLE_SIZE_MAX = 29;

inline constexpr uint32_t hash_table_size_primes[HASH_TABLE_SIZE_MAX] = {
	5,
	13,
	23,
	47,
	97,
	193,
	389,
	769,
	1543,
	3079,
	6151,
	12289,
	24593,
	49157,
	98317,
	196613,
	393241,
	786433,
	1572869,
	3145739,
	6291469,
	12582917,
	25165843,
	50331653,
	100663319,
	201326611,
	402653189,
	805306457,
	1610612741,
};

constexpr uint64_t hash_fastmod_multiplier(uint32_t p_divisor) {
	return UINT64_MAX / p_divisor + 1;
}

struct HashTablePrimeInverses {
	uint64_t values[HASH_TABLE_SIZE_MAX] = {};
	constexpr HashTablePrimeInverses() {
		for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
			values[i] = hash_fastmod_multiplier(hash_table_size_primes[i]);
		}
	}
};

inline constexpr HashTablePrimeInverses hash_table_size_primes_inv_table;
inline constexpr const uint64_t *hash_table_size_primes_inv = hash_table_size_primes_inv_table.values;

// p_n mod p_divisor without a division, given p_multiplier = hash_fastmod_multiplier(p_divisor).
inline uint32_t hash_fastmod(uint32_t p_n, uint64_t p_multiplier, uint32_t p_divisor) {
	const uint64_t low_bits = p_multiplier * p_n;
	return uint32_t((static_cast<unsigned __int128>(low_bits) * p_divisor) >> 64);
}

template <class T>
concept HashableByMember = requires(const T &p_value) {
	{ p_value.hash() } -> std::convertible_to<uint32_t>;
};

// The default hashers. Types that know their own hash (text, names, handles, math types) expose a
// `hash()` member; integers, enums and pointers are hashed here. The containers turn a 0 into 1
// because 0 marks an empty slot.
struct HashMapHasherDefault {
	template <class T>
	static uint32_t hash(const T &p_value) {
		if constexpr (HashableByMember<T>) {
			return p_value.hash();
		} else if constexpr (std::is_pointer_v<T>) {
			return hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(p_value)));
		} else if constexpr (std::is_enum_v<T>) {
			return hash(static_cast<std::underlying_type_t<T>>(p_value));
		} else {
			static_assert(std::is_integral_v<T>, "No default hash for this key type; give the container a hasher.");
			if constexpr (sizeof(T) > 4) {
				return hash_one_uint64(uint64_t(p_value));
			} else {
				return hash_fmix32(uint32_t(p_value));
			}
		}
	}
};

template <class T>
struct HashMapComparatorDefault {
	static bool compare(const T &p_lhs, const T &p_rhs) { return p_lhs == p_rhs; }
};
