#include "core/io/ip_windows.h"

#include "core/os/memory.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The address of a socket address record, or the empty address for other families.
IPAddress ip_windows_address_of(const sockaddr *p_address) {
	IPAddress address;
	if (p_address == nullptr) {
		return address;
	}
	if (p_address->sa_family == AF_INET) {
		address.set_ipv4(reinterpret_cast<const uint8_t *>(&reinterpret_cast<const sockaddr_in *>(p_address)->sin_addr));
	} else if (p_address->sa_family == AF_INET6) {
		address.set_ipv6(
				reinterpret_cast<const uint8_t *>(&reinterpret_cast<const sockaddr_in6 *>(p_address)->sin6_addr));
	}
	return address;
}

bool ip_windows_list_has(const List<IPAddress> &p_list, const IPAddress &p_address) {
	for (const List<IPAddress>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
		if (e->get() == p_address) {
			return true;
		}
	}
	return false;
}

} // namespace

void IPWindows::_resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const {
	addrinfo hints = {};
	hints.ai_family = p_type == TYPE_IPV4 ? AF_INET : (p_type == TYPE_IPV6 ? AF_INET6 : AF_UNSPEC);
	addrinfo *results = nullptr;
	if (getaddrinfo(p_hostname.to_utf8_bytes().get_data(), nullptr, &hints, &results) != 0 || results == nullptr) {
		print_verbose_text("getaddrinfo failed! Cannot resolve hostname.");
		return;
	}
	for (const addrinfo *entry = results; entry != nullptr; entry = entry->ai_next) {
		if (entry->ai_addr == nullptr) {
			print_verbose_text("Invalid response from getaddrinfo.");
			break;
		}
		const IPAddress address = ip_windows_address_of(entry->ai_addr);
		if (address.is_valid() && !ip_windows_list_has(r_addresses, address)) {
			r_addresses.push_back(address);
		}
	}
	freeaddrinfo(results);
}

void IPWindows::get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const {
	ifaddrs *interfaces = nullptr;
	if (getifaddrs(&interfaces) != 0) {
		print_verbose_text("Unable to list the network interfaces.");
		return;
	}
	for (const ifaddrs *entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
		const IPAddress address = ip_windows_address_of(entry->ifa_addr);
		if (!address.is_valid() || entry->ifa_name == nullptr) {
			continue;
		}
		String name;
		name.append_utf8(entry->ifa_name);
		if (!r_interfaces->has(name)) {
			InterfaceInfo info;
			info.name = name;
			info.name_friendly = name;
			info.index = String::num_int64(if_nametoindex(entry->ifa_name));
			r_interfaces->insert(name, info);
		}
		(*r_interfaces)[name].ip_addresses.push_back(address);
	}
	freeifaddrs(interfaces);
}

IP *IPWindows::_create_windows() {
	return memnew(IPWindows);
}

void IPWindows::make_default() {
	_create = _create_windows;
}
