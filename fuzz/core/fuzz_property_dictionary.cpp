#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/templates/list.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>

// Property and method descriptions arrive as dictionaries from scripts and extension libraries: any
// keys, any value types and any numbers must give a description, never a crash or a bad index.

namespace {

struct ByteReader : FuzzByteReader {
	using FuzzByteReader::FuzzByteReader;
	uint8_t byte() { return take<uint8_t>(); }
	int64_t number() { return take<int64_t>(); }
};

const char *const KEYS[] = { "name", "class_name", "type", "hint", "hint_string", "usage", "args",
	"default_args", "flags", "id", "return", "return_val" };

Variant read_value(ByteReader &r, int p_depth);

Dictionary read_dictionary(ByteReader &r, int p_depth) {
	Dictionary dict;
	const int count = r.byte() % 8;
	for (int i = 0; i < count && r.more(); i++) {
		dict[KEYS[r.byte() % (sizeof(KEYS) / sizeof(KEYS[0]))]] = read_value(r, p_depth + 1);
	}
	return dict;
}

Variant read_value(ByteReader &r, int p_depth) {
	switch (r.byte() % 6) {
		case 0:
			return Variant(r.number());
		case 1:
			return Variant(double(r.number()) / 3.0);
		case 2: {
			char text[9] = {};
			const size_t length = r.byte() % 9;
			for (size_t i = 0; i < length; i++) {
				text[i] = char(r.byte());
			}
			return Variant(String(text, int64_t(length)));
		}
		case 3:
			if (p_depth < 4) {
				Array array;
				const int count = r.byte() % 4;
				for (int i = 0; i < count && r.more(); i++) {
					array.push_back(read_dictionary(r, p_depth + 1));
				}
				return Variant(array);
			}
			return Variant();
		case 4:
			return p_depth < 4 ? Variant(read_dictionary(r, p_depth + 1)) : Variant();
		default:
			return Variant();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool names_ready = [] {
		StringName::setup();
		return true;
	}();
	(void)names_ready;

	ByteReader reader(p_data, p_size);
	const Dictionary dict = read_dictionary(reader, 0);
	const PropertyInfo property = PropertyInfo::from_dictionary(dict);
	// Whatever came in, the description goes back out with its six keys and survives a round trip.
	const Dictionary property_again = property.to_dictionary();
	if (property_again.size() != 6 || !(PropertyInfo::from_dictionary(property_again) == property)) {
		__builtin_trap();
	}
	const MethodInfo method = MethodInfo::from_dictionary(dict);
	const Dictionary method_again = method;
	(void)method_again;
	List<PropertyInfo> list;
	list.push_back(property);
	list.push_back(method.return_val);
	if (property_list_to_array(list).size() != 2) {
		__builtin_trap();
	}
	return 0;
}
