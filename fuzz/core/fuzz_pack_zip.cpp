#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "core/io/zip_archive.h"
#include "core/object/object.h"

#include "fuzz/core/fuzz_memory_files.h"

#include <cstdint>
#include <cstdlib>

// Zip archives mounted as packs are untrusted: the archive reader and the member files read
// through it must fail cleanly on any bytes. The first byte picks how members are read back.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		fuzz_start_engine_with_memory_files();
		return true;
	}();
	(void)ready;
	if (p_size < 1) {
		return 0;
	}
	const uint8_t steps = p_data[0];
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size - 1));
	if (p_size > 1) {
		memcpy(bytes.ptrw(), p_data + 1, p_size - 1);
	}
	FileAccessMemory::register_file("/fuzz.zip", bytes);
	PackRegistry registry;
	registry.register_source(ZipArchive::get_singleton());
	registry.mount_pack("/fuzz.zip", (steps & 1) != 0, 0);
	const HashSet<String> paths = registry.collect_file_paths();
	uint8_t chunk[512];
	for (const String &path : paths) {
		Ref<FileAccess> file = FileAccess::open("res://" + path, FileAccess::READ);
		if (file.is_null()) {
			continue;
		}
		uint64_t total = 0;
		while (total < (1u << 20)) {
			const uint64_t read = file->get_buffer(chunk, sizeof(chunk));
			if (read == 0 || read > sizeof(chunk)) {
				break;
			}
			total += read;
		}
		file->seek(steps % 13);
		file->get_buffer(chunk, 16);
	}
	return 0;
}
