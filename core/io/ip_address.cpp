#include "core/io/ip_address.h"

#include "core/templates/vector.h"

#include <arpa/inet.h>
#include <cstring>

static const uint8_t IPV4_MAPPED_PREFIX[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };

IPAddress::IPAddress(const String &p_text) {
	const Vector<uint8_t> utf8 = p_text.to_utf8_buffer();
	char text[INET6_ADDRSTRLEN + 1] = {};
	if (utf8.size() == 0 || utf8.size() > INET6_ADDRSTRLEN) {
		return;
	}
	memcpy(text, utf8.ptr(), size_t(utf8.size()));
	uint8_t bytes[16];
	if (inet_pton(AF_INET, text, bytes) == 1) {
		set_ipv4(bytes);
	} else if (inet_pton(AF_INET6, text, bytes) == 1) {
		set_ipv6(bytes);
	}
}

bool IPAddress::is_ipv4() const {
	return memcmp(field8, IPV4_MAPPED_PREFIX, sizeof(IPV4_MAPPED_PREFIX)) == 0;
}

void IPAddress::set_ipv4(const uint8_t *p_bytes) {
	memcpy(field8, IPV4_MAPPED_PREFIX, sizeof(IPV4_MAPPED_PREFIX));
	memcpy(field8 + 12, p_bytes, 4);
	valid = true;
}

void IPAddress::set_ipv6(const uint8_t *p_bytes) {
	memcpy(field8, p_bytes, 16);
	valid = true;
}

IPAddress::operator String() const {
	if (!valid) {
		return String();
	}
	char text[INET6_ADDRSTRLEN] = {};
	if (is_ipv4()) {
		inet_ntop(AF_INET, field8 + 12, text, sizeof(text));
	} else {
		inet_ntop(AF_INET6, field8, text, sizeof(text));
	}
	return String(text);
}

bool IPAddress::operator==(const IPAddress &p_other) const {
	return valid == p_other.valid && memcmp(field8, p_other.field8, sizeof(field8)) == 0;
}
