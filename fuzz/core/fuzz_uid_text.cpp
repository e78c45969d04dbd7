#include "core/io/resource_uid.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>

// A "uid://" text from a scene, a setting or a script: any UTF-8. Decoding never gives a negative id
// other than INVALID_ID, and a decoded id written out again decodes to itself.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	for (const String &candidate : { text, "uid://" + text }) {
		const ResourceUID::ID id = ResourceUID::text_to_id(candidate);
		check(id >= ResourceUID::INVALID_ID);
		if (id != ResourceUID::INVALID_ID) {
			check(ResourceUID::text_to_id(ResourceUID::id_to_text(id)) == id);
		}
	}
	return 0;
}
