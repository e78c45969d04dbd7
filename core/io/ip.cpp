#include "core/io/ip.h"

#include "core/string/narrow_string.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

IP *IP::get_singleton() {
	static IP singleton;
	return &singleton;
}

IPAddress IP::resolve_hostname(const String &p_hostname, Type p_type) {
	IPAddress address;
	if (p_hostname.is_empty() || p_type == TYPE_NONE) {
		return address;
	}
	addrinfo hints = {};
	hints.ai_family = p_type == TYPE_IPV4 ? AF_INET : (p_type == TYPE_IPV6 ? AF_INET6 : AF_UNSPEC);
	hints.ai_socktype = SOCK_STREAM;
	addrinfo *results = nullptr;
	if (getaddrinfo(p_hostname.to_utf8_bytes().get_data(), nullptr, &hints, &results) != 0 || results == nullptr) {
		return address;
	}
	for (const addrinfo *entry = results; entry != nullptr; entry = entry->ai_next) {
		if (entry->ai_family == AF_INET) {
			address.set_ipv4(reinterpret_cast<const uint8_t *>(&reinterpret_cast<const sockaddr_in *>(entry->ai_addr)->sin_addr));
			break;
		}
		if (entry->ai_family == AF_INET6) {
			address.set_ipv6(reinterpret_cast<const uint8_t *>(&reinterpret_cast<const sockaddr_in6 *>(entry->ai_addr)->sin6_addr));
			break;
		}
	}
	freeaddrinfo(results);
	return address;
}
