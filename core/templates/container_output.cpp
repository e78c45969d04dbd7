#include "core/templates/container_output.h"

#include <cstdio>

bool container_verbose_output() {
	return false;
}

void container_print_error(const char *p_text) {
	fprintf(stderr, "%s\n", p_text);
	fflush(stderr);
}
