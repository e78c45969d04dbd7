#include "core/io/file_access_compressed.h"
#include "core/io/file_access_memory.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// "OCPF" and "RSCC" files are untrusted: any header, size table and block bytes must be refused or
// read within the sizes they declare. The first byte drives the reads and seeks after the open.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		// The class records live for the whole run; their teardown gives them back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	if (p_size < 1) {
		return 0;
	}
	const uint8_t steps = p_data[0];
	std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);

	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_custom(bytes.data(), bytes.size());
	Ref<FileAccessCompressed> file;
	file.instantiate();
	if (file->open_after_magic(base) != OK) {
		return 0;
	}
	const uint64_t length = file->get_length();
	uint8_t chunk[4096];
	for (int step = 0; step < 8; step++) {
		const uint8_t pick = uint8_t(steps >> step) ^ uint8_t(step * 37);
		if (pick & 1) {
			file->seek(length == 0 ? 0 : (uint64_t(pick) * 131) % (length + 1));
		}
		const uint64_t asked = uint64_t(pick) * 17;
		const uint64_t read = file->get_buffer(chunk, asked);
		if (read != UINT64_MAX && read > asked) {
			__builtin_trap();
		}
	}
	return 0;
}
