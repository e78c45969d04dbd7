#pragma once

#include "core/io/ip_address.h"

// The host resolver. Name lookups are synchronous.
class IP {
public:
	enum Type {
		TYPE_NONE = 0,
		TYPE_IPV4 = 1,
		TYPE_IPV6 = 2,
		TYPE_ANY = 3,
	};

	static IP *get_singleton();

	// The first address found for the host, or an invalid address when there is none.
	IPAddress resolve_hostname(const String &p_hostname, Type p_type = TYPE_ANY);
};
