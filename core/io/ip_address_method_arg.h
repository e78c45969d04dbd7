#pragma once

// How an address travels through bound methods: as its text form, parsed back on the way in.
// Included by the files that bind methods taking or returning addresses.

#include "core/io/ip_address.h"
#include "core/object/method_arg_type.h"

template <>
struct MethodArgType<IPAddress> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::STRING;
	typedef IPAddress Held;
	static PropertyInfo info() { return PropertyInfo(Variant::STRING, String()); }
	typedef String PtrStorage;
	static String encode(const IPAddress &p_value) { return String(p_value); }
	static IPAddress from_variant(const Variant &p_value) { return IPAddress(String(p_value)); }
	static IPAddress from_ptr(const void *p_ptr) { return IPAddress(*static_cast<const String *>(p_ptr)); }
	static Variant to_variant(const IPAddress &p_value) { return Variant(String(p_value)); }
	static void to_ptr(const IPAddress &p_value, void *r_ptr) { *static_cast<String *>(r_ptr) = String(p_value); }
};
