#include "core/templates/rid_owner.h"

#include "core/templates/container_output.h"

#include <cstdio>

std::atomic<uint64_t> RID_AllocBase::base_id{ 0 };

void RID_AllocBase::_format_limit_message(char *r_text, size_t p_size, const char *p_description) {
	if (p_description) {
		snprintf(r_text, p_size, "Element limit for RID of type '%s' reached.", p_description);
	} else {
		snprintf(r_text, p_size, "Element limit reached.");
	}
}

void RID_AllocBase::_print_leak(uint32_t p_count, const char *p_type) {
	char text[512];
	snprintf(text, sizeof(text), "ERROR: %d RID allocations of type '%s' were leaked at exit.", int(p_count), p_type);
	container_print_error(text);
}
