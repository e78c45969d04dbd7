#include "core/math/fixed_128.h"

#include <cmath>

namespace {

__extension__ typedef unsigned __int128 Fixed128Magnitude;

constexpr double FIXED_128_ONE = 18446744073709551616.0; // 2^64
constexpr double FIXED_128_LIMIT = 9223372036854775808.0; // 2^63

} // namespace

Fixed128 Fixed128::from_magnitude(Magnitude p_magnitude, bool p_negative, bool p_overflow) {
	const Magnitude limit = Magnitude(RAW_MAX);
	if (p_negative) {
		if (p_overflow || p_magnitude > limit) {
			return from_raw(RAW_MIN);
		}
		return from_raw(-Raw(p_magnitude));
	}
	if (p_overflow || p_magnitude > limit) {
		return from_raw(RAW_MAX);
	}
	return from_raw(Raw(p_magnitude));
}

Fixed128::Fixed128(double p_value) {
	if (std::isnan(p_value)) {
		raw = 0;
	} else if (p_value >= FIXED_128_LIMIT) {
		raw = RAW_MAX;
	} else if (p_value <= -FIXED_128_LIMIT) {
		raw = RAW_MIN;
	} else {
		// Exact scaling by a power of two; the conversion truncates the bits below 2^-64.
		raw = Raw(p_value * FIXED_128_ONE);
	}
}

double Fixed128::to_double() const {
	return double(raw) / FIXED_128_ONE;
}

Fixed128 Fixed128::operator+(const Fixed128 &p_other) const {
	Raw sum = 0;
	if (__builtin_add_overflow(raw, p_other.raw, &sum)) {
		return from_raw(p_other.raw > 0 ? RAW_MAX : RAW_MIN);
	}
	return from_raw(sum);
}

Fixed128 Fixed128::operator-(const Fixed128 &p_other) const {
	Raw difference = 0;
	if (__builtin_sub_overflow(raw, p_other.raw, &difference)) {
		return from_raw(p_other.raw < 0 ? RAW_MAX : RAW_MIN);
	}
	return from_raw(difference);
}

Fixed128 Fixed128::operator-() const {
	return raw == RAW_MIN ? from_raw(RAW_MAX) : from_raw(-raw);
}

Fixed128 Fixed128::operator*(const Fixed128 &p_other) const {
	const Magnitude a = magnitude();
	const Magnitude b = p_other.magnitude();
	const bool negative = (raw < 0) != (p_other.raw < 0);
	if (((a | b) >> 64) == 0) {
		// Both below one: a single 64 × 64-bit product, which cannot overflow.
		const Magnitude product = Magnitude(uint64_t(a)) * uint64_t(b);
		return from_magnitude((product >> 64) + ((product >> 63) & 1), negative, false);
	}
	const uint64_t a_high = uint64_t(a >> 64);
	const uint64_t a_low = uint64_t(a);
	const uint64_t b_high = uint64_t(b >> 64);
	const uint64_t b_low = uint64_t(b);

	// The 256-bit product, shifted down by 64 bits: high·high·2^64 + the cross terms + low·low / 2^64.
	const Magnitude high_high = Magnitude(a_high) * b_high;
	const Magnitude low_low = Magnitude(a_low) * b_low;
	bool overflow = (high_high >> 64) != 0;
	Magnitude result = high_high << 64;
	const Magnitude terms[] = {
		Magnitude(a_high) * b_low,
		Magnitude(a_low) * b_high,
		low_low >> 64,
		(low_low >> 63) & 1, // Rounds the dropped half up.
	};
	for (const Magnitude &term : terms) {
		overflow = __builtin_add_overflow(result, term, &result) || overflow;
	}
	return from_magnitude(result, negative, overflow);
}

Fixed128 Fixed128::operator/(const Fixed128 &p_other) const {
	const bool negative = (raw < 0) != (p_other.raw < 0);
	if (p_other.raw == 0) {
		return from_raw(raw < 0 ? RAW_MIN : RAW_MAX);
	}
	const Magnitude a = magnitude();
	const Magnitude b = p_other.magnitude();
	const Magnitude whole = a / b;
	if ((whole >> 64) != 0) {
		return from_magnitude(0, negative, true);
	}
	const Magnitude remainder = a % b;
	uint64_t fraction = 0;
	if ((remainder >> 64) == 0) {
		// remainder · 2^64 fits in 128 bits: one native division.
		fraction = uint64_t((remainder << 64) / b);
	} else {
		// Long division for the 64 fraction bits. The remainder stays below b <= 2^127, so doubling
		// it cannot overflow.
		Magnitude rest = remainder;
		for (int bit = 63; bit >= 0; bit--) {
			rest <<= 1;
			if (rest >= b) {
				rest -= b;
				fraction |= uint64_t(1) << bit;
			}
		}
	}
	const Fixed128Magnitude quotient = (whole << 64) | fraction;
	return from_magnitude(quotient, negative, false);
}
