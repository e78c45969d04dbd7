#pragma once

#include <cstdint>
#include <type_traits>

// The text hash of every text-keyed table: djb2 (h = h * 33 + unit, starting at 5381) over code
// units read as unsigned values of their own width, in wrapping arithmetic. Only unit values enter
// the recurrence, so byte, 16-bit and 32-bit text holding the same code points hash alike.

inline constexpr uint32_t TEXT_HASH_SEED = 5381;

template <typename Hash, typename Unit>
constexpr Hash djb2_terminated(const Unit *p_text) {
	using UnsignedUnit = std::make_unsigned_t<Unit>;
	Hash hash = TEXT_HASH_SEED;
	if (p_text == nullptr) {
		return hash;
	}
	for (; *p_text != 0; p_text++) {
		hash = hash * 33 + Hash(UnsignedUnit(*p_text));
	}
	return hash;
}

// Four units per step (h * 33^4 + c0 * 33^3 + c1 * 33^2 + c2 * 33 + c3) shortens the dependency
// chain; the value equals the plain recurrence.
template <typename Hash, typename Unit>
constexpr Hash djb2_counted(const Unit *p_text, int p_count) {
	using UnsignedUnit = std::make_unsigned_t<Unit>;
	Hash hash = TEXT_HASH_SEED;
	if (p_text == nullptr || p_count <= 0) {
		return hash;
	}
	int i = 0;
	for (; i + 4 <= p_count; i += 4) {
		hash = hash * 1185921 + Hash(UnsignedUnit(p_text[i])) * 35937 + Hash(UnsignedUnit(p_text[i + 1])) * 1089 +
				Hash(UnsignedUnit(p_text[i + 2])) * 33 + Hash(UnsignedUnit(p_text[i + 3]));
	}
	for (; i < p_count; i++) {
		hash = hash * 33 + Hash(UnsignedUnit(p_text[i]));
	}
	return hash;
}

// Zero-terminated text; a null pointer hashes as the empty text.
constexpr uint32_t text_hash(const char *p_text) { return djb2_terminated<uint32_t>(p_text); }
constexpr uint32_t text_hash(const char16_t *p_text) { return djb2_terminated<uint32_t>(p_text); }
constexpr uint32_t text_hash(const char32_t *p_text) { return djb2_terminated<uint32_t>(p_text); }

// Counted text; zero units are hashed like any other, and a count of 0 or less gives the seed.
constexpr uint32_t text_hash(const char *p_text, int p_count) { return djb2_counted<uint32_t>(p_text, p_count); }
constexpr uint32_t text_hash(const char16_t *p_text, int p_count) { return djb2_counted<uint32_t>(p_text, p_count); }
constexpr uint32_t text_hash(const char32_t *p_text, int p_count) { return djb2_counted<uint32_t>(p_text, p_count); }

// The same recurrence in 64-bit arithmetic.
constexpr uint64_t text_hash_64(const char *p_text) { return djb2_terminated<uint64_t>(p_text); }
constexpr uint64_t text_hash_64(const char16_t *p_text) { return djb2_terminated<uint64_t>(p_text); }
constexpr uint64_t text_hash_64(const char32_t *p_text) { return djb2_terminated<uint64_t>(p_text); }
constexpr uint64_t text_hash_64(const char *p_text, int p_count) { return djb2_counted<uint64_t>(p_text, p_count); }
constexpr uint64_t text_hash_64(const char16_t *p_text, int p_count) { return djb2_counted<uint64_t>(p_text, p_count); }
constexpr uint64_t text_hash_64(const char32_t *p_text, int p_count) { return djb2_counted<uint64_t>(p_text, p_count); }
