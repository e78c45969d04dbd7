#pragma once

#include <cstdint>

// A signed 64.64 fixed-point number over a 128-bit integer: 64 integer bits (sign included) and 64
// fraction bits, so every value is a whole multiple of 2^-64 between -2^63 and 2^63 - 2^-64. The
// Delaunay tetrahedralizer computes circumspheres with it, where single precision loses the small
// differences of nearly cospherical points.
//
// Every operation is defined for every input; none traps or has undefined behaviour:
// - From a double: truncated toward zero to a multiple of 2^-64. NaN gives 0; values at or beyond
//   either end of the range, infinities included, give that end (saturation).
// - Addition, subtraction, negation and multiplication saturate at the ends of the range (so the
//   negation of the most negative value is the largest value).
// - Multiplication rounds the exact product to the nearest multiple of 2^-64, a half away from zero.
// - Division truncates the exact quotient toward zero. Division by zero gives the largest value of
//   the dividend's sign: the largest value for a dividend of 0 or more, the most negative otherwise.
// - To a double: rounded to the nearest double.
class Fixed128 {
	__extension__ typedef __int128 Raw;
	__extension__ typedef unsigned __int128 Magnitude;

	Raw raw = 0;

	static constexpr Raw RAW_MAX = Raw(~Magnitude(0) >> 1);
	static constexpr Raw RAW_MIN = -RAW_MAX - 1;

	static Fixed128 from_raw(Raw p_raw) {
		Fixed128 value;
		value.raw = p_raw;
		return value;
	}
	// The value of sign p_negative and the given magnitude (in units of 2^-64), saturated.
	static Fixed128 from_magnitude(Magnitude p_magnitude, bool p_negative, bool p_overflow);
	Magnitude magnitude() const { return raw < 0 ? Magnitude(0) - Magnitude(raw) : Magnitude(raw); }

public:
	Fixed128() {}
	explicit Fixed128(double p_value);
	// The integer p_value.
	static Fixed128 from_int(int64_t p_value) { return from_raw(Raw(p_value) * (Raw(1) << 64)); }
	// The largest value and the most negative one.
	static Fixed128 max_value() { return from_raw(RAW_MAX); }
	static Fixed128 min_value() { return from_raw(RAW_MIN); }

	double to_double() const;
	// The value in units of 2^-64, for tests that check exact results.
	int64_t raw_high() const { return int64_t(raw >> 64); }
	uint64_t raw_low() const { return uint64_t(raw); }

	Fixed128 operator+(const Fixed128 &p_other) const;
	Fixed128 operator-(const Fixed128 &p_other) const;
	Fixed128 operator-() const;
	Fixed128 operator*(const Fixed128 &p_other) const;
	Fixed128 operator/(const Fixed128 &p_other) const;

	bool operator==(const Fixed128 &p_other) const { return raw == p_other.raw; }
	bool operator!=(const Fixed128 &p_other) const { return raw != p_other.raw; }
	bool operator<(const Fixed128 &p_other) const { return raw < p_other.raw; }
	bool operator<=(const Fixed128 &p_other) const { return raw <= p_other.raw; }
	bool operator>(const Fixed128 &p_other) const { return raw > p_other.raw; }
	bool operator>=(const Fixed128 &p_other) const { return raw >= p_other.raw; }
	// -1, 0 or 1.
	int compare(const Fixed128 &p_other) const { return raw < p_other.raw ? -1 : (raw > p_other.raw ? 1 : 0); }
};
