#include "core/io/file_access_memory.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <cstdlib>
#include <vector>

// Text and value files reach the typed readers: lines, CSV records, words, length-prefixed strings
// and values over an in-memory file must end at the end of the bytes, never past it.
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
	const uint8_t operations = p_data[0];
	std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);

	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	file->set_big_endian((operations & 0x80) != 0);
	// Every call reads at least one byte or ends the loop at the end of the file.
	for (int step = 0; step < 64 && !file->eof_reached(); step++) {
		const uint64_t before = file->get_position();
		switch ((operations >> (step % 4) * 2) & 3) {
			case 0:
				file->get_line();
				break;
			case 1:
				file->get_csv_line((operations & 0x40) ? ";" : ",");
				break;
			case 2:
				file->get_var(false);
				break;
			default:
				file->get_pascal_string();
				file->get_word();
				break;
		}
		if (file->get_position() > bytes.size() || (file->get_position() == before && !file->eof_reached())) {
			__builtin_trap();
		}
	}
	file->get_as_text();
	return 0;
}
