#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_format_importer.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// An import remap file beside a source asset, as a project or a mod's pack may ship it: any bytes.
// Every question the remap loader answers from it gives an answer or an error, never a crash, a hang
// or a read past the file.

namespace {

void import_remap_fuzz_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	FileAccessMemory::initialize_class();
	ResourceImporter::initialize_class();
	ResourceFormatImporter::initialize_class();
	fuzz_clean_up_classes_at_exit();
	print_error_messages_enabled.clear();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static Ref<ResourceFormatImporter> importer;
	if (importer.is_null()) {
		FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &FileAccessMemory::create);
		importer.instantiate();
		atexit([] { importer.unref(); });
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	FileAccessMemory::register_file("res://fuzz.png.import", bytes);

	const String source = "res://fuzz.png";
	import_remap_fuzz_check(importer->recognize_path(source));
	ResourceFormatImporter::ImportRemap remap;
	importer->_get_path_and_type(source, remap, true);
	ResourceFormatImporter::ImportRemap queried;
	bool valid = false;
	importer->_get_path_and_type(source, queried, false, &valid);
	import_remap_fuzz_check(importer->check_import_valid(source) == valid);
	importer->get_path_group_file(source);
	importer->get_import_metadata(source);
	importer->get_resource_uid(source);
	importer->check_import_settings(source);
	List<String> paths;
	importer->get_internal_resource_path_list(source, &paths);
	FileAccessMemory::cleanup();
	return 0;
}
