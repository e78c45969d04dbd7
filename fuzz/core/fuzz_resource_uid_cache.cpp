#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_uid.h"
#include "core/templates/vector.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A uid_cache.bin as a project or a mod's pack may ship it: any bytes. Loading it must never read
// out of bounds or allocate what a length claims beyond the file; it either loads or reports, and a
// load over a table (with the reset off) keeps what the table held.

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
	static bool ready = false;
	if (!ready) {
		ready = true;
		FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &FileAccessMemory::create);
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	FileAccessMemory::register_file(ResourceUID::get_cache_file(), bytes);

	ResourceUID uids;
	uids.enable_reverse_table();
	uids.add_id(3, "res://kept.png");
	const bool reset = p_size > 0 && (p_data[0] & 1) != 0;
	const Error err = uids.load_from_cache(reset);
	check(err == OK || err == ERR_FILE_CORRUPT);
	if (!reset) {
		check(uids.has_id(3));
	}
	if (err == OK && p_size >= 4 && p_data[0] == 0 && p_data[1] == 0 && p_data[2] == 0 && p_data[3] == 0) {
		check(uids.has_id(3) != reset); // No entries: only what the table held.
	}
	FileAccessMemory::cleanup();
	return 0;
}
