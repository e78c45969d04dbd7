#include "core/io/ip_address.h"

#include "core/reporting/error_macros.h"

#include <cstring>

namespace {

// The value of a hexadecimal digit, or -1.
int ip_address_hex_value(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int(p_char - 'A') + 10;
	}
	return -1;
}

constexpr int64_t IP_ADDRESS_MAX_IPV6_TEXT = 39;
constexpr int64_t IP_ADDRESS_MAX_IPV4_TEXT = 15;

} // namespace

void IPAddress::clear() {
	memset(field8, 0, sizeof(field8));
	valid = false;
	wildcard = false;
}

bool IPAddress::_parse_ipv4(const String &p_string, int64_t p_start, uint8_t *r_dest) {
	const int64_t len = p_string.length();
	if (p_start >= len) {
		return false;
	}
	int octet = 0;
	uint32_t value = 0;
	bool has_digit = false;
	for (int64_t i = p_start; i < len; i++) {
		const char32_t c = p_string[i];
		if (c >= '0' && c <= '9') {
			value = value * 10 + uint32_t(c - '0');
			if (value > 255) {
				return false;
			}
			has_digit = true;
		} else if (c == '.') {
			if (!has_digit || octet == 3) {
				return false;
			}
			r_dest[octet++] = uint8_t(value);
			value = 0;
			has_digit = false;
		} else {
			return false;
		}
	}
	if (!has_digit) {
		return false;
	}
	r_dest[octet] = uint8_t(value);
	return octet == 3;
}

bool IPAddress::_parse_ipv6(const String &p_string, uint8_t *r_dest) {
	const int64_t len = p_string.length();
	uint16_t groups[8] = {};
	int group_count = 0;
	int compress_at = -1;
	uint32_t value = 0;
	int digits = 0;
	int64_t i = 0;
	if (len >= 2 && p_string[0] == ':' && p_string[1] == ':') {
		// A leading "::" stands in group 0 itself.
		compress_at = 0;
		group_count = 1;
		i = 2;
	}
	int64_t group_start = i;
	while (i < len) {
		const char32_t c = p_string[i];
		const int hex = ip_address_hex_value(c);
		if (hex >= 0) {
			if (digits == 4) {
				return false;
			}
			value = value * 16 + uint32_t(hex);
			digits++;
			i++;
		} else if (c == ':') {
			if (digits == 0 || group_count == 8) {
				return false;
			}
			groups[group_count++] = uint16_t(value);
			value = 0;
			digits = 0;
			if (i + 1 < len && p_string[i + 1] == ':') {
				if (compress_at != -1) {
					return false;
				}
				compress_at = group_count;
				i += 2;
			} else {
				if (i + 1 == len) {
					return false;
				}
				i++;
			}
			if (group_count == 8 && i < len) {
				return false;
			}
			group_start = i;
		} else if (c == '.') {
			// An IPv4-mapped tail: ::ffff:a.b.c.d or 0:0:0:0:0:ffff:a.b.c.d.
			if (i - group_start > 3 || group_count == 0 || groups[group_count - 1] != 0xFFFF) {
				return false;
			}
			for (int k = 0; k < group_count - 1; k++) {
				if (groups[k] != 0) {
					return false;
				}
			}
			if (compress_at == -1 && group_count != 6) {
				return false;
			}
			memset(r_dest, 0, 16);
			r_dest[10] = 0xFF;
			r_dest[11] = 0xFF;
			return _parse_ipv4(p_string, group_start, r_dest + 12);
		} else {
			return false;
		}
	}
	if (digits > 0) {
		if (group_count == 8) {
			return false;
		}
		groups[group_count++] = uint16_t(value);
	}

	uint16_t placed[8] = {};
	if (compress_at == -1) {
		if (group_count != 8) {
			return false;
		}
		memcpy(placed, groups, sizeof(groups));
	} else {
		if (compress_at >= 8) {
			return false;
		}
		for (int k = 0; k < compress_at; k++) {
			placed[k] = groups[k];
		}
		const int tail = group_count - compress_at;
		for (int k = 0; k < tail; k++) {
			placed[8 - tail + k] = groups[compress_at + k];
		}
	}
	for (int k = 0; k < 8; k++) {
		r_dest[2 * k] = uint8_t(placed[k] >> 8);
		r_dest[2 * k + 1] = uint8_t(placed[k]);
	}
	return true;
}

IPAddress::IPAddress(const String &p_text) {
	clear();
	if (p_text == "*") {
		wildcard = true;
		return;
	}
	if (p_text.length() <= IP_ADDRESS_MAX_IPV6_TEXT && p_text.find_char(':') != -1) {
		uint8_t parsed[16];
		valid = _parse_ipv6(p_text, parsed);
		FAIL_COND_MSG(!valid, "Invalid IPv6 address: " + p_text);
		memcpy(field8, parsed, sizeof(field8));
		return;
	}
	if (p_text.length() > IP_ADDRESS_MAX_IPV4_TEXT) {
		FAIL_FUNC_MSG("Invalid IP address.");
	}
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	valid = _parse_ipv4(p_text, 0, field8 + 12);
	FAIL_COND_MSG(!valid, "Invalid IPv4 address: " + p_text);
}

IPAddress::IPAddress(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d, bool p_is_v6) {
	clear();
	valid = true;
	if (p_is_v6) {
		const uint32_t words[4] = { p_a, p_b, p_c, p_d };
		for (int k = 0; k < 4; k++) {
			field8[4 * k] = uint8_t(words[k] >> 24);
			field8[4 * k + 1] = uint8_t(words[k] >> 16);
			field8[4 * k + 2] = uint8_t(words[k] >> 8);
			field8[4 * k + 3] = uint8_t(words[k]);
		}
	} else {
		field8[10] = 0xFF;
		field8[11] = 0xFF;
		field8[12] = uint8_t(p_a);
		field8[13] = uint8_t(p_b);
		field8[14] = uint8_t(p_c);
		field8[15] = uint8_t(p_d);
	}
}

bool IPAddress::is_ipv4() const {
	static const uint8_t mapped_prefix[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF };
	return memcmp(field8, mapped_prefix, sizeof(mapped_prefix)) == 0;
}

const uint8_t *IPAddress::get_ipv4() const {
	FAIL_COND_V_MSG(!is_ipv4(), &(field8[12]), "IPv4 requested, but current IP is IPv6.");
	return &(field8[12]);
}

void IPAddress::set_ipv4(const uint8_t *p_ip) {
	clear();
	valid = true;
	field8[10] = 0xFF;
	field8[11] = 0xFF;
	memcpy(field8 + 12, p_ip, 4);
}

void IPAddress::set_ipv6(const uint8_t *p_ip) {
	clear();
	valid = true;
	memcpy(field8, p_ip, 16);
}

bool IPAddress::is_valid_ip_address(const String &p_string) {
	uint8_t scratch[16];
	const int64_t len = p_string.length();
	if (len <= IP_ADDRESS_MAX_IPV6_TEXT && p_string.find_char(':') != -1) {
		return _parse_ipv6(p_string, scratch);
	}
	return len >= 1 && len <= IP_ADDRESS_MAX_IPV4_TEXT && _parse_ipv4(p_string, 0, scratch);
}

IPAddress::operator String() const {
	if (wildcard) {
		return "*";
	}
	if (!valid) {
		return String();
	}
	// Built in a small buffer and made a String once: addresses are printed on hot paths.
	static const char digits[] = "0123456789abcdef";
	char text[40];
	int at = 0;
	if (is_ipv4()) {
		for (int k = 12; k < 16; k++) {
			if (k > 12) {
				text[at++] = '.';
			}
			const int octet = field8[k];
			if (octet >= 100) {
				text[at++] = digits[octet / 100];
			}
			if (octet >= 10) {
				text[at++] = digits[octet / 10 % 10];
			}
			text[at++] = digits[octet % 10];
		}
	} else {
		for (int k = 0; k < 8; k++) {
			if (k > 0) {
				text[at++] = ':';
			}
			const uint32_t group = (uint32_t(field8[2 * k]) << 8) | field8[2 * k + 1];
			bool started = false;
			for (int shift = 12; shift >= 0; shift -= 4) {
				const uint32_t nibble = (group >> shift) & 0xF;
				if (nibble != 0 || started || shift == 0) {
					text[at++] = digits[nibble];
					started = true;
				}
			}
		}
	}
	text[at] = '\0';
	return String(text);
}

bool IPAddress::operator==(const IPAddress &p_other) const {
	return valid && p_other.valid && memcmp(field8, p_other.field8, sizeof(field8)) == 0;
}
