#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_uid.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// One entry looked up in an open uid_cache.bin of any bytes. The first eight bytes choose the id
// sought; the rest is the file. The lookup must stay inside the file and give a path or nothing.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	FileAccessMemory::initialize_class();
	ResourceUID::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	uint64_t sought = 0;
	size_t offset = 0;
	for (; offset < 8 && offset < p_size; offset++) {
		sought |= uint64_t(p_data[offset]) << (8 * offset);
	}
	const String uid = ResourceUID::id_to_text(ResourceUID::ID(sought & 0x7FFFFFFFFFFFFFFFull));

	Ref<FileAccessMemory> memory;
	memory.instantiate();
	uint8_t empty = 0;
	uint8_t *file_bytes = p_size > offset ? const_cast<uint8_t *>(p_data + offset) : &empty;
	memory->open_custom(file_bytes, p_size - offset);
	Ref<FileAccess> file = memory;
	const String path = ResourceUID::get_path_from_cache(file, uid);
	check(path.length() <= int64_t(p_size));
	check(file->get_position() <= file->get_length());
	return 0;
}
