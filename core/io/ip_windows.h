#pragma once

#include "core/io/ip.h"

// Stand-in: the platform's resolver, written over getaddrinfo and getifaddrs until the Windows
// layer's own (over the system resolver and adapter list) replaces it under this name.
class IPWindows : public IP {
	OVCLASS(IPWindows, IP);

	static IP *_create_windows();

public:
	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type = TYPE_ANY) const override;
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override;

	// Makes this the resolver IP::create builds.
	static void make_default();
};
