#include "core/templates/container_output.h"

#include "core/string/print_string.h"
#include "core/string/ustring.h"

bool container_verbose_output() {
	return is_verbose_output_enabled();
}

void container_print_error(const char *p_text) {
	print_error_text(String(p_text));
}
