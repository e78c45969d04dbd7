#include "core/string/grisu2.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Grisu2 after Loitsch, "Printing Floating-Point Numbers Quickly and Accurately with Integers"
// (2010): the value and its rounding interval are scaled by a cached power of ten so that the
// integral part of the upper bound fits 32 bits, then digits are generated until the remainder lies
// inside the interval. Everything is 64-bit integer arithmetic.

namespace {

// f * 2^e, with no hidden bit.
struct DiyFp {
	uint64_t f = 0;
	int e = 0;
};

// Both operands have the same exponent and x.f >= y.f.
DiyFp diy_sub(DiyFp p_x, DiyFp p_y) {
	return DiyFp{ p_x.f - p_y.f, p_x.e };
}

// The upper 64 bits of the 128-bit product, rounded.
DiyFp diy_mul(DiyFp p_x, DiyFp p_y) {
	const uint64_t x_lo = p_x.f & 0xFFFFFFFFu;
	const uint64_t x_hi = p_x.f >> 32;
	const uint64_t y_lo = p_y.f & 0xFFFFFFFFu;
	const uint64_t y_hi = p_y.f >> 32;

	const uint64_t p0 = x_lo * y_lo;
	const uint64_t p1 = x_lo * y_hi;
	const uint64_t p2 = x_hi * y_lo;
	const uint64_t p3 = x_hi * y_hi;

	uint64_t middle = (p0 >> 32) + (p1 & 0xFFFFFFFFu) + (p2 & 0xFFFFFFFFu);
	middle += uint64_t(1) << 31; // Round half up.
	const uint64_t high = p3 + (p1 >> 32) + (p2 >> 32) + (middle >> 32);
	return DiyFp{ high, p_x.e + p_y.e + 64 };
}

// Shifts left until bit 63 is set; p_x.f is not zero.
DiyFp diy_normalize(DiyFp p_x) {
	const int shift = std::countl_zero(p_x.f);
	return DiyFp{ p_x.f << shift, p_x.e - shift };
}

// Brings p_x to a smaller exponent without losing bits.
DiyFp diy_normalize_to(DiyFp p_x, int p_target_exponent) {
	const int shift = p_x.e - p_target_exponent;
	return DiyFp{ p_x.f << shift, p_target_exponent };
}

// The value and the two midpoints to its neighbours, all at the exponent of the normalised upper one.
struct Boundaries {
	DiyFp w;
	DiyFp minus;
	DiyFp plus;
};

template <typename F>
Boundaries compute_boundaries(F p_value) {
	using Bits = std::conditional_t<sizeof(F) == 8, uint64_t, uint32_t>;
	constexpr int precision = std::numeric_limits<F>::digits; // With the hidden bit: 53 or 24.
	constexpr int bias = std::numeric_limits<F>::max_exponent - 1 + (precision - 1); // 1075 or 150.
	constexpr int min_exponent = 1 - bias;
	constexpr uint64_t hidden_bit = uint64_t(1) << (precision - 1);

	Bits bits;
	std::memcpy(&bits, &p_value, sizeof(bits));
	const uint64_t mantissa = uint64_t(bits) & (hidden_bit - 1);
	const int biased_exponent = int(bits >> (precision - 1));

	const DiyFp v = biased_exponent == 0 ? DiyFp{ mantissa, min_exponent }
										 : DiyFp{ mantissa + hidden_bit, biased_exponent - bias };
	// At a power of two the gap below is half as wide as the gap above.
	const bool lower_boundary_is_closer = mantissa == 0 && biased_exponent > 1;
	const DiyFp m_plus{ 2 * v.f + 1, v.e - 1 };
	const DiyFp m_minus = lower_boundary_is_closer ? DiyFp{ 4 * v.f - 1, v.e - 2 } : DiyFp{ 2 * v.f - 1, v.e - 1 };

	const DiyFp w_plus = diy_normalize(m_plus);
	return Boundaries{ diy_normalize_to(diy_normalize(v), w_plus.e), diy_normalize_to(m_minus, w_plus.e), w_plus };
}

// The scaled upper bound gets a binary exponent in [ALPHA, -32]: its integral part then fits 32
// bits and its fraction can be multiplied by 10 without overflow.
constexpr int ALPHA = -60;

// Normalised 64-bit significand of 10^k, rounded to nearest, with significand * 2^e ~ 10^k.
struct CachedPower {
	uint64_t f;
	int32_t e;
	int32_t k;
};

// k = -300, -292, ..., 324.
constexpr CachedPower CACHED_POWERS[] = {
	{0xAB70FE17C79AC6CA, -1060, -300},
	{0xFF77B1FCBEBCDC4F, -1034, -292},
	{0xBE5691EF416BD60C, -1007, -284},
	{0x8DD01FAD907FFC3C, -980, -276},
	{0xD3515C2831559A83, -954, -268},
	{0x9D71AC8FADA6C9B5, -927, -260},
	{0xEA9C227723EE8BCB, -901, -252},
	{0xAECC49914078536D, -874, -244},
	{0x823C12795DB6CE57, -847, -236},
	{0xC21094364DFB5637, -821, -228},
	{0x9096EA6F3848984F, -794, -220},
	{0xD77485CB25823AC7, -768, -212},
	{0xA086CFCD97BF97F4, -741, -204},
	{0xEF340A98172AACE5, -715, -196},
	{0xB23867FB2A35B28E, -688, -188},
	{0x84C8D4DFD2C63F3B, -661, -180},
	{0xC5DD44271AD3CDBA, -635, -172},
	{0x936B9FCEBB25C996, -608, -164},
	{0xDBAC6C247D62A584, -582, -156},
	{0xA3AB66580D5FDAF6, -555, -148},
	{0xF3E2F893DEC3F126, -529, -140},
	{0xB5B5ADA8AAFF80B8, -502, -132},
	{0x87625F056C7C4A8B, -475, -124},
	{0xC9BCFF6034C13053, -449, -116},
	{0x964E858C91BA2655, -422, -108},
	{0xDFF9772470297EBD, -396, -100},
	{0xA6DFBD9FB8E5B88F, -369, -92},
	{0xF8A95FCF88747D94, -343, -84},
	{0xB94470938FA89BCF, -316, -76},
	{0x8A08F0F8BF0F156B, -289, -68},
	{0xCDB02555653131B6, -263, -60},
	{0x993FE2C6D07B7FAC, -236, -52},
	{0xE45C10C42A2B3B06, -210, -44},
	{0xAA242499697392D3, -183, -36},
	{0xFD87B5F28300CA0E, -157, -28},
	{0xBCE5086492111AEB, -130, -20},
	{0x8CBCCC096F5088CC, -103, -12},
	{0xD1B71758E219652C, -77, -4},
	{0x9C40000000000000, -50, 4},
	{0xE8D4A51000000000, -24, 12},
	{0xAD78EBC5AC620000, 3, 20},
	{0x813F3978F8940984, 30, 28},
	{0xC097CE7BC90715B3, 56, 36},
	{0x8F7E32CE7BEA5C70, 83, 44},
	{0xD5D238A4ABE98068, 109, 52},
	{0x9F4F2726179A2245, 136, 60},
	{0xED63A231D4C4FB27, 162, 68},
	{0xB0DE65388CC8ADA8, 189, 76},
	{0x83C7088E1AAB65DB, 216, 84},
	{0xC45D1DF942711D9A, 242, 92},
	{0x924D692CA61BE758, 269, 100},
	{0xDA01EE641A708DEA, 295, 108},
	{0xA26DA3999AEF774A, 322, 116},
	{0xF209787BB47D6B85, 348, 124},
	{0xB454E4A179DD1877, 375, 132},
	{0x865B86925B9BC5C2, 402, 140},
	{0xC83553C5C8965D3D, 428, 148},
	{0x952AB45CFA97A0B3, 455, 156},
	{0xDE469FBD99A05FE3, 481, 164},
	{0xA59BC234DB398C25, 508, 172},
	{0xF6C69A72A3989F5C, 534, 180},
	{0xB7DCBF5354E9BECE, 561, 188},
	{0x88FCF317F22241E2, 588, 196},
	{0xCC20CE9BD35C78A5, 614, 204},
	{0x98165AF37B2153DF, 641, 212},
	{0xE2A0B5DC971F303A, 667, 220},
	{0xA8D9D1535CE3B396, 694, 228},
	{0xFB9B7CD9A4A7443C, 720, 236},
	{0xBB764C4CA7A44410, 747, 244},
	{0x8BAB8EEFB6409C1A, 774, 252},
	{0xD01FEF10A657842C, 800, 260},
	{0x9B10A4E5E9913129, 827, 268},
	{0xE7109BFBA19C0C9D, 853, 276},
	{0xAC2820D9623BF429, 880, 284},
	{0x80444B5E7AA7CF85, 907, 292},
	{0xBF21E44003ACDD2D, 933, 300},
	{0x8E679C2F5E44FF8F, 960, 308},
	{0xD433179D9C8CB841, 986, 316},
	{0x9E19DB92B4E31BA9, 1013, 324},
};
constexpr int CACHED_POWERS_MIN_DECIMAL_EXPONENT = -300;
constexpr int CACHED_POWERS_DECIMAL_STEP = 8;
static_assert(sizeof(CACHED_POWERS) / sizeof(CACHED_POWERS[0]) == 79);

// The cached power c = 10^k that brings a value with binary exponent p_e into [ALPHA, -32].
const CachedPower &cached_power_for_binary_exponent(int p_e) {
	// k = ceil((ALPHA - e - 1) * log10(2)); 78913 / 2^18 is log10(2) rounded up. The division must
	// truncate (round toward zero, i.e. up for negative t): flooring would pick a power one step too
	// small for large values and leave the window.
	const int t = ALPHA - p_e - 1;
	const int k = (t * 78913) / (1 << 18) + (t > 0 ? 1 : 0);
	const int index = (k - CACHED_POWERS_MIN_DECIMAL_EXPONENT + (CACHED_POWERS_DECIMAL_STEP - 1)) /
			CACHED_POWERS_DECIMAL_STEP;
	return CACHED_POWERS[index];
}

// The largest power of ten not above p_n (p_n > 0), and the number of decimal digits of p_n.
int largest_pow10(uint32_t p_n, uint32_t &r_pow10) {
	constexpr uint32_t POWERS[] = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000 };
	int digits = 10;
	while (digits > 1 && p_n < POWERS[digits - 1]) {
		digits--;
	}
	r_pow10 = POWERS[digits - 1];
	return digits;
}

// Moves the last digit toward the exact value while the result stays inside the interval.
void round_last_digit(char *r_digits, int p_length, uint64_t p_dist, uint64_t p_delta, uint64_t p_rest,
		uint64_t p_unit) {
	while (p_rest < p_dist && p_delta - p_rest >= p_unit &&
			(p_rest + p_unit < p_dist || p_dist - p_rest > p_rest + p_unit - p_dist)) {
		r_digits[p_length - 1]--;
		p_rest += p_unit;
	}
}

// Digits of the scaled upper bound, until the rest falls within delta of it.
void generate_digits(char *r_digits, int &r_length, int &r_decimal_exponent, DiyFp p_minus, DiyFp p_w,
		DiyFp p_plus) {
	const int shift = -p_plus.e;
	const uint64_t one = uint64_t(1) << shift;
	uint64_t delta = diy_sub(p_plus, p_minus).f;
	uint64_t dist = diy_sub(p_plus, p_w).f;

	uint32_t p1 = uint32_t(p_plus.f >> shift);
	uint64_t p2 = p_plus.f & (one - 1);

	uint32_t pow10 = 1;
	int kappa = largest_pow10(p1, pow10);
	while (kappa > 0) {
		const uint32_t digit = p1 / pow10;
		p1 %= pow10;
		r_digits[r_length++] = char('0' + digit);
		kappa--;
		const uint64_t rest = (uint64_t(p1) << shift) + p2;
		if (rest <= delta) {
			r_decimal_exponent += kappa;
			round_last_digit(r_digits, r_length, dist, delta, rest, uint64_t(pow10) << shift);
			return;
		}
		pow10 /= 10;
	}

	int fraction_digits = 0;
	do {
		p2 *= 10;
		r_digits[r_length++] = char('0' + (p2 >> shift));
		p2 &= one - 1;
		fraction_digits++;
		delta *= 10;
		dist *= 10;
	} while (p2 > delta);
	r_decimal_exponent -= fraction_digits;
	round_last_digit(r_digits, r_length, dist, delta, p2, one);
}

template <typename F>
void grisu2_digits_of(char *r_digits, int &r_length, int &r_decimal_exponent, F p_value) {
	const Boundaries b = compute_boundaries(p_value);
	const CachedPower &cached = cached_power_for_binary_exponent(b.plus.e);
	const DiyFp c{ cached.f, cached.e };

	const DiyFp w = diy_mul(b.w, c);
	const DiyFp w_minus = diy_mul(b.minus, c);
	const DiyFp w_plus = diy_mul(b.plus, c);
	// One unit in from each end, so that every digit string generated is surely inside the interval.
	const DiyFp m_minus{ w_minus.f + 1, w_minus.e };
	const DiyFp m_plus{ w_plus.f - 1, w_plus.e };

	r_length = 0;
	r_decimal_exponent = -cached.k;
	generate_digits(r_digits, r_length, r_decimal_exponent, m_minus, w, m_plus);
}

char *write_exponent(char *r_out, int p_exponent) {
	if (p_exponent < 0) {
		*r_out++ = '-';
		p_exponent = -p_exponent;
	} else {
		*r_out++ = '+';
	}
	if (p_exponent > 99) {
		*r_out++ = char('0' + p_exponent / 100);
		p_exponent %= 100;
	}
	*r_out++ = char('0' + p_exponent / 10);
	*r_out++ = char('0' + p_exponent % 10);
	return r_out;
}

// Lays out digits * 10^K with pos = n + K as the position of the decimal point.
char *write_layout(char *r_out, const char *p_digits, int p_length, int p_decimal_exponent) {
	const int pos = p_length + p_decimal_exponent;
	if (p_decimal_exponent >= 0 && pos <= 15) {
		std::memcpy(r_out, p_digits, p_length);
		r_out += p_length;
		std::memset(r_out, '0', p_decimal_exponent);
		return r_out + p_decimal_exponent;
	}
	if (0 < pos && pos <= 15) {
		std::memcpy(r_out, p_digits, pos);
		r_out += pos;
		*r_out++ = '.';
		std::memcpy(r_out, p_digits + pos, p_length - pos);
		return r_out + (p_length - pos);
	}
	if (-3 <= pos && pos <= 0) {
		*r_out++ = '0';
		*r_out++ = '.';
		std::memset(r_out, '0', -pos);
		r_out += -pos;
		std::memcpy(r_out, p_digits, p_length);
		return r_out + p_length;
	}
	*r_out++ = p_digits[0];
	if (p_length > 1) {
		*r_out++ = '.';
		std::memcpy(r_out, p_digits + 1, p_length - 1);
		r_out += p_length - 1;
	}
	*r_out++ = 'e';
	return write_exponent(r_out, pos - 1);
}

template <typename F>
char *write_shortest(char *r_buffer, F p_value) {
	if (std::signbit(p_value)) {
		*r_buffer++ = '-';
		p_value = -p_value;
	}
	if (p_value == F(0)) {
		*r_buffer++ = '0';
		return r_buffer;
	}
	char digits[17];
	int length = 0;
	int decimal_exponent = 0;
	grisu2_digits_of(digits, length, decimal_exponent, p_value);
	return write_layout(r_buffer, digits, length, decimal_exponent);
}

} // namespace

char *write_shortest_double(char *r_buffer, double p_value) {
	return write_shortest(r_buffer, p_value);
}

char *write_shortest_float(char *r_buffer, float p_value) {
	return write_shortest(r_buffer, p_value);
}

void grisu2_digits(char *r_digits, int &r_length, int &r_decimal_exponent, double p_value) {
	grisu2_digits_of(r_digits, r_length, r_decimal_exponent, p_value);
}

void grisu2_digits(char *r_digits, int &r_length, int &r_decimal_exponent, float p_value) {
	grisu2_digits_of(r_digits, r_length, r_decimal_exponent, p_value);
}
