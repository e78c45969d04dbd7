#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_loader.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A ".remap" file beside a resource, as a project or a mod's pack may ship it: any bytes. Following it
// gives the path it names or the path itself, never a crash, a hang or a read past the file.

namespace {

void check_remap(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	FileAccessMemory::initialize_class();
	fuzz_clean_up_classes_at_exit();
	print_error_messages_enabled.clear();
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
	FileAccessMemory::register_file("res://fuzz.png.remap", bytes);

	bool translated = false;
	ResourceLoader::_path_remap("res://fuzz.png", &translated);
	check_remap(!translated);
	FileAccessMemory::cleanup();
	return 0;
}
