#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/os/memory.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A project.orvel or override.cfg as a game ships it: any text. Reading it must never crash or hang,
// whatever the nesting; it loads, or stops at the first fault with a report.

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
	FileAccessMemory::register_file("res://project.orvel", bytes);
	const Error err = settings->load_settings_file("res://project.orvel");
	check(err != ERR_FILE_NOT_FOUND);
	memdelete(settings);
	FileAccessMemory::cleanup();
	return 0;
}
