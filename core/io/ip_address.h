#pragma once

#include "core/string/ustring.h"

#include <cstdint>

// One IPv4 or IPv6 address, or the wildcard "*" (any local address). IPv4 addresses are stored in
// their IPv6-mapped form (::ffff:a.b.c.d), so every address is 16 bytes in network order. A plain
// value: scripts see it as its text form, and text coming back from them is parsed.
class IPAddress {
	uint8_t field8[16];
	bool valid = false;
	bool wildcard = false;

	// Dotted quad from p_start to the end of the text, into four bytes.
	static bool _parse_ipv4(const String &p_string, int64_t p_start, uint8_t *r_dest);
	// Colon groups, with one "::" and a trailing IPv4-mapped dotted quad, into sixteen bytes.
	static bool _parse_ipv6(const String &p_string, uint8_t *r_dest);

public:
	// The empty address: all zero, not valid, not the wildcard.
	IPAddress() { clear(); }
	// Parses IPv4, IPv6 or "*"; anything else is reported and leaves the address invalid.
	explicit IPAddress(const String &p_text);
	// Four words, each written big-endian (IPv6), or the low bytes of each as the four octets (IPv4).
	IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6 = false);

	void clear();
	bool is_valid() const { return valid; }
	bool is_wildcard() const { return wildcard; }
	// Whether the bytes have the IPv4-mapped form; the valid flag is not looked at.
	bool is_ipv4() const;
	// Bytes 12 to 15; asking an IPv6 address is reported, and the same bytes are returned.
	const uint8_t *get_ipv4() const;
	void set_ipv4(const uint8_t *p_ip);
	const uint8_t *get_ipv6() const { return field8; }
	void set_ipv6(const uint8_t *p_ip);

	// Whether the text is an IPv4 or IPv6 literal (no host-name lookup); never reports.
	static bool is_valid_ip_address(const String &p_string);

	// "*" for the wildcard, empty when not valid, a dotted quad for IPv4, else eight groups of
	// lower-case hexadecimal without "::" shortening.
	operator String() const;
	// Only valid addresses with the same bytes are equal; an invalid one equals nothing, not itself.
	bool operator==(const IPAddress &p_other) const;
	bool operator!=(const IPAddress &p_other) const { return !(*this == p_other); }
};
