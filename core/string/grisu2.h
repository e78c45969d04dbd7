#pragma once

// Shortest decimal text that reads back as the same floating-point value (Grisu2 digits, the
// engine's own layout). The writers take finite values only; callers handle NaN and infinities.

// Longest text the writers produce: sign, digit, point, 16 digits, 'e', exponent sign, 3 digits.
inline constexpr int SHORTEST_TEXT_MAX_LENGTH = 24;

// Writes the shortest text of a finite double into r_buffer (room for SHORTEST_TEXT_MAX_LENGTH
// bytes) and returns the position after its last byte. No terminating zero is written.
// Plain notation for decimal-point positions -3 to 15, exponent notation ("1e+20") otherwise.
char *write_shortest_double(char *r_buffer, double p_value);
// The same for a 32-bit float, with the float's own shortest digits (0.1f gives "0.1").
char *write_shortest_float(char *r_buffer, float p_value);

// The Grisu2 digits of a finite value greater than zero: r_digits receives r_length digit characters
// (at most 17) such that the value is about digits * 10^r_decimal_exponent, and they read back as
// that value.
void grisu2_digits(char *r_digits, int &r_length, int &r_decimal_exponent, double p_value);
// The same over the boundaries of a 32-bit float (at most 9 digits).
void grisu2_digits(char *r_digits, int &r_length, int &r_decimal_exponent, float p_value);
