#pragma once

#include <cstdint>

// A set of flags from the enum E, held as one 64-bit integer so that any combination fits.
template <class E>
class BitField {
	int64_t value = 0;

public:
	constexpr BitField() = default;
	constexpr BitField(int64_t p_value) :
			value(p_value) {}
	constexpr BitField(E p_flag) :
			value(int64_t(p_flag)) {}

	constexpr bool has_flag(E p_flag) const { return (value & int64_t(p_flag)) != 0; }
	constexpr operator int64_t() const { return value; }
};
