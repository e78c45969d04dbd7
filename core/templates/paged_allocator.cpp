#include "core/templates/paged_allocator.h"

#include <cstdio>

void paged_allocator_report_leak(const char *p_type_name) {
	char text[512];
	snprintf(text, sizeof(text), "Pages in use exist at exit in PagedAllocator: %s", p_type_name);
	report_error("~PagedAllocator", __FILE__, __LINE__, text);
}
