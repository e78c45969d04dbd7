#include "core/math/component_text.h"

#include "core/string/number_formatting.h"
#include "core/string/ustring.h"

String real_component_text(real_t p_value, bool p_trailing) {
	// Room for the longest text write_num can make (343 characters), so one call always suffices.
	char buffer[352];
	const int length = write_real_text(buffer, int(sizeof(buffer)), p_value, p_trailing);
	return String(buffer, length < int(sizeof(buffer)) ? length : 0);
}

String integer_component_text(int64_t p_value) {
	char buffer[INT_TEXT_MAX_LENGTH];
	const int length = int_to_string(buffer, p_value);
	return String(buffer, length);
}

String components_text(const String *p_components, int32_t p_count) {
	String text = "(";
	for (int32_t i = 0; i < p_count; i++) {
		if (i > 0) {
			text += ", ";
		}
		text += p_components[i];
	}
	return text + ")";
}
