#include "core/string/append_indent.h"

#include "core/string/ustring.h"

void append_indent(String &r_target, const String &p_text, int32_t p_count) {
	for (int32_t i = 0; i < p_count; i++) {
		r_target += p_text;
	}
}
