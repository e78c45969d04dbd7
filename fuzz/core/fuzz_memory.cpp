#include "core/os/memory.h"

#include <cstdint>
#include <cstring>

// Sizes and counts as outside input would hand them to the allocator: any value must give a block or
// a reported refusal, never a crash or a short block.
extern "C" const char *__asan_default_options() {
	return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 9) {
		return 0;
	}
	uint64_t count = 0;
	memcpy(&count, p_data, 8);
	const uint8_t op = p_data[8] % 3;
	// Keep real allocations small so the fuzzer does not exhaust memory; huge values still reach the
	// overflow and refusal paths.
	if (count > (1u << 20) && count < (UINT64_MAX >> 8)) {
		count &= 0xFFFFF;
	}
	switch (op) {
		case 0: {
			uint8_t *block = static_cast<uint8_t *>(alloc_static(count, true));
			if (block) {
				memset(block, 1, count);
				free_static(block, true);
			}
		} break;
		case 1: {
			uint32_t *elements = memnew_arr_template<uint32_t>(count);
			if (elements) {
				elements[count - 1] = 1;
				memdelete_arr_template(elements);
			}
		} break;
		case 2: {
			void *block = alloc_static_aligned(count, 64);
			if (block) {
				memset(block, 1, count);
				free_static_aligned(block);
			}
		} break;
	}
	return 0;
}
