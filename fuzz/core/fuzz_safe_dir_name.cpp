#include "core/os/os.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>

// Application and custom folder names from project settings, which become paths: any text. The safe
// name must hold none of the forbidden texts, never be "." or "..", and never end in a dot.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1 || p_size > 512) {
		return 0;
	}
	const bool allow_paths = p_data[0] & 1;
	String name;
	name.append_utf8(reinterpret_cast<const char *>(p_data + 1), int64_t(p_size - 1));
	const String safe = OS::make_safe_dir_name(name, allow_paths);
	for (const char *forbidden : { ":", "*", "?", "\"", "<", ">", "|" }) {
		check(!safe.contains(forbidden));
	}
	if (allow_paths) {
		check(!safe.contains("..") && !safe.contains("\\"));
	} else {
		check(!safe.contains("/") && !safe.contains("\\"));
		check(safe != "." && safe != "..");
	}
	check(!safe.ends_with("."));
	return 0;
}
