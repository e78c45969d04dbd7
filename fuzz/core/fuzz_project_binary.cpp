#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/os/memory.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A project.binary as a game ships it: any bytes. Loading it must never read out of bounds, hang or
// allocate what a count or length claims beyond the file; it loads, or refuses it as corrupt with a
// report.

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
	ProjectSettings::initialize_class();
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
	// The store first: it decides where "res://" paths point.
	ProjectSettings *settings = memnew(ProjectSettings);
	FileAccessMemory::register_file("res://project.binary", bytes);
	const Error err = settings->load_settings_file("res://project.binary");
	check(err == OK || err == ERR_FILE_CORRUPT);
	memdelete(settings);
	FileAccessMemory::cleanup();
	return 0;
}
