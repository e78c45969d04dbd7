#include "core/io/file_access_memory.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "platform/windows/embedded_pack_offset.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// An in-memory executable that stops the run when the walk seeks beyond its end.
class FuzzPeBoundedFile : public FileAccessMemory {
public:
	void seek(uint64_t p_position) override {
		if (p_position > get_length()) {
			__builtin_trap();
		}
		FileAccessMemory::seek(p_position);
	}
};

} // namespace

// The executable's headers are outside input to the pack search: any offsets and counts must give
// an answer without reading beyond the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	Ref<FuzzPeBoundedFile> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	const uint64_t offset = read_embedded_pack_offset(file);
	// A found section's header lies whole inside the file.
	if (offset != 0 && p_size < 0x40 + 24 + 40) {
		__builtin_trap();
	}
	return 0;
}
