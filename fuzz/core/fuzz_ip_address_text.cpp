#include "core/io/ip_address.h"
#include "core/string/ustring.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Address texts from scripts and peers: the validity test agrees with the parser, and a parsed
// address printed and parsed again gives the same bytes and the same text.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 64) {
		return 0;
	}
	String text;
	text.append_char_span(Span<char>(reinterpret_cast<const char *>(p_data), p_size));
	const IPAddress address(text);
	const bool valid = IPAddress::is_valid_ip_address(text);
	if (valid != address.is_valid() || text.is_valid_ip_address() != valid) {
		abort();
	}
	if (!address.is_valid()) {
		return 0;
	}
	const String printed = address;
	const IPAddress again(printed);
	if (!again.is_valid() || memcmp(again.get_ipv6(), address.get_ipv6(), 16) != 0 || String(again) != printed) {
		abort();
	}
	return 0;
}
