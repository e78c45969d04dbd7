#include "core/os/keyboard.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>

// Key names as input maps store them: any text. Reading must never crash; what it gives holds only
// a table code and the four modifiers a name can set, and writing that value reads back the same.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 512) {
		return 0;
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	const uint32_t key = find_keycode_from_string(text);
	const uint32_t modifiers = KEY_MASK_SHIFT | KEY_MASK_CTRL | KEY_MASK_META | KEY_MASK_ALT;
	check((key & ~(modifiers | KEY_CODE_MASK)) == 0);
	const uint32_t code = key & KEY_CODE_MASK;
	if (code != 0) {
		check(!get_key_name(code).is_empty());
		check(find_keycode_from_string(get_keycode_string(key)) == key);
	}
	// Any value, names or not, prints.
	if (p_size >= 4) {
		const uint32_t value = uint32_t(p_data[0]) | uint32_t(p_data[1]) << 8 | uint32_t(p_data[2]) << 16 |
				uint32_t(p_data[3]) << 24;
		get_keycode_string(value);
		is_keycode_unicode(value);
	}
	return 0;
}
