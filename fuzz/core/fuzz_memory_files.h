#pragma once

// Start-up for targets that read files: every local and resource path is served from the in-memory
// file table, which is emptied at exit.

#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/object/object.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdlib>

inline void fuzz_start_engine_with_memory_files() {
	fuzz_start_engine();
	Object::initialize_class();
	fuzz_clean_up_classes_at_exit();
	FileAccess::set_create_func(FileAccess::ACCESS_FILESYSTEM, &FileAccessMemory::create);
	FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &FileAccessMemory::create);
	atexit([] { FileAccessMemory::cleanup(); });
}
