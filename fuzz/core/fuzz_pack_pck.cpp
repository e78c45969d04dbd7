#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "core/object/object.h"

#include "fuzz/core/fuzz_memory_files.h"

#include <cstdint>
#include <cstdlib>

// Packs come from mods and downloads: the reader must refuse what does not fit and read only the
// bytes that are there. The first byte picks the offset to mount at and how files are read back.

namespace {

void read_every_file(const PackRegistry &p_registry, uint8_t p_steps) {
	const HashSet<String> paths = p_registry.collect_file_paths();
	uint8_t chunk[256];
	for (const String &path : paths) {
		Ref<FileAccess> file = FileAccess::open("res://" + path, FileAccess::READ);
		if (file.is_null()) {
			continue;
		}
		file->seek(p_steps % 7);
		while (file->get_buffer(chunk, sizeof(chunk)) == sizeof(chunk)) {
		}
		file->seek_end(-int64_t(p_steps % 5));
		if (file->get_buffer(chunk, 8) > 8) {
			__builtin_trap();
		}
	}
}

void append_32(Vector<uint8_t> &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

// Format 2 to 4, relative base, the directory right after the header; the input supplies the count
// and the entries.
Vector<uint8_t> pack_header(uint8_t p_steps) {
	Vector<uint8_t> header;
	append_32(header, 0x4350564F);
	const uint32_t version = 2 + p_steps % 3;
	append_32(header, version);
	append_32(header, 4);
	append_32(header, 7);
	append_32(header, 2);
	append_32(header, 2 | ((p_steps >> 3) & 4));
	append_32(header, 0);
	append_32(header, 0);
	if (version >= 3) {
		append_32(header, 104);
		append_32(header, 0);
	}
	while (header.size() < (version >= 3 ? 104 : 96)) {
		header.push_back(0);
	}
	return header;
}

} // namespace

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
	if (steps & 0x80) {
		// A sound header in front of the input, so that the directory reader sees most inputs.
		bytes = pack_header(steps);
	}
	const int64_t header_size = bytes.size();
	bytes.resize(header_size + int64_t(p_size - 1));
	if (p_size > 1) {
		memcpy(bytes.ptrw() + header_size, p_data + 1, p_size - 1);
	}
	FileAccessMemory::register_file("/fuzz.pck", bytes);
	{
		PackRegistry registry;
		registry.mount_pack("/fuzz.pck", (steps & 1) != 0, (steps & 0x42) == 2 ? uint64_t(steps >> 2) : 0);
		read_every_file(registry, steps);
	}
	return 0;
}
