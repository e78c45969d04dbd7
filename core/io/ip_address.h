#pragma once

#include "core/string/ustring.h"

#include <cstdint>

// An IPv4 or IPv6 address. IPv4 addresses are kept in their IPv6-mapped form (::ffff:a.b.c.d).
class IPAddress {
	uint8_t field8[16] = {};
	bool valid = false;

public:
	IPAddress() = default;
	// Parses the text form of an IPv4 or IPv6 address; anything else leaves the address invalid.
	explicit IPAddress(const String &p_text);

	bool is_valid() const { return valid; }
	bool is_ipv4() const;
	// The four bytes of an IPv4 address (only meaningful when is_ipv4()).
	const uint8_t *get_ipv4() const { return field8 + 12; }
	const uint8_t *get_ipv6() const { return field8; }
	void set_ipv4(const uint8_t *p_bytes);
	void set_ipv6(const uint8_t *p_bytes);

	// The dotted form for IPv4, the colon groups for IPv6, empty when invalid.
	operator String() const;
	bool operator==(const IPAddress &p_other) const;
};
