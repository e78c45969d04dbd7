#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// The path operations over fuzzer-chosen paths, as they arrive from command lines, packs and peers.
// No input may crash or read out of bounds; the rebuilt paths must stay well-formed text and keep
// what the operations promise.
//
// Input: two paths separated by a zero byte, each read as Latin-1 (separators, dots, colons and
// letters are what matter here).

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

bool has_dot_element(const String &p_path) {
	const String wrapped = "/" + p_path + "/";
	const char32_t *units = wrapped.get_data();
	for (int64_t i = 0; i + 2 < wrapped.length(); i++) {
		if (units[i] == '/' && units[i + 1] == '.' && units[i + 2] == '/') {
			return true;
		}
	}
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	const char *chars = reinterpret_cast<const char *>(p_data);
	const void *zero = memchr(chars, 0, p_size);
	const size_t first_length = zero ? size_t(static_cast<const char *>(zero) - chars) : p_size;
	const String first(chars, int64_t(first_length));
	const String second = zero ? String(chars + first_length + 1, int64_t(p_size - first_length - 1)) : String();

	for (const String &path : { first, second }) {
		const String simplified = path.simplify_path();
		check(simplified.is_valid_string());
		check(simplified.length() <= path.length());
		(void)path.get_base_dir();
		(void)path.get_file();
		(void)path.get_extension();
		(void)path.get_basename();
		(void)path.is_absolute_path();
		(void)path.validate_node_name();
		const String file_name = path.validate_filename();
		check(file_name.is_empty() || file_name.is_valid_filename());
		check(!has_dot_element(simplified));
	}
	// Either a relative path or, for paths without a common root, the target as given.
	const String relative = first.path_to(second);
	check(relative == second || (relative.is_valid_string() && !relative.is_empty()));
	(void)first.path_to_file(second);
	(void)first.path_join(second);
	return 0;
}
