#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Scripts, the expression evaluator and extensions call String methods with any text and any
// numbers: each call must return a value or a report, never trap, read out of bounds or build a text
// of a wrapped size. Run it with a memory limit (-rss_limit_mb) so that an unchecked size shows.
namespace {

class ByteReader : public FuzzByteReader {
public:
	using FuzzByteReader::FuzzByteReader;

	String take_text() {
		const size_t length = take<uint8_t>() % 24;
		String text;
		for (size_t i = 0; i < length && remaining > 0; i++) {
			// Mostly ASCII, with the odd wide code point and placeholder characters.
			const uint8_t byte = take<uint8_t>();
			text += byte < 0xF0 ? char32_t(0x20 + byte % 0x5F) : char32_t(0x100 + byte);
		}
		return text;
	}
};

Variant take_argument(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 7) {
		case 0:
			return int64_t(r_reader.take<int8_t>());
		case 1: {
			// Values that only their low 32 bits make sensible, or that must be refused. Counts that
			// legitimately ask for gigabytes are left out, as they would only trip the memory limit.
			static constexpr int64_t extremes[] = { INT64_MIN, INT64_MAX, INT32_MIN, -1, (int64_t(1) << 32) + 3,
				-(int64_t(1) << 32) + 2 };
			return extremes[r_reader.take<uint8_t>() % (sizeof(extremes) / sizeof(extremes[0]))];
		}
		case 2:
			return Array{ Variant(r_reader.take_text()), Variant(r_reader.take<int8_t>()) };
		case 3:
			// Any 64 bits as a double: NaN, infinities, subnormals and huge magnitudes for the number
			// formatters.
			return r_reader.take<double>();
		case 4: {
			PackedStringArray parts;
			const uint8_t count = r_reader.take<uint8_t>() % 4;
			for (uint8_t i = 0; i < count; i++) {
				parts.push_back(r_reader.take_text());
			}
			return parts;
		}
		default:
			return r_reader.take_text();
	}
}

std::vector<StringName> names;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_methods();
	List<StringName> list;
	Variant::get_builtin_method_list(Variant::STRING, &list);
	for (const List<StringName>::Element *E = list.front(); E != nullptr; E = E->next()) {
		names.push_back(E->get());
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (names.empty()) {
		return 0;
	}
	ByteReader reader(p_data, p_size);
	const StringName &name = names[reader.take<uint8_t>() % names.size()];
	const bool as_name = (reader.take<uint8_t>() & 1) != 0;
	const String text = reader.take_text();
	Variant base = as_name ? Variant(StringName(text)) : Variant(text);
	const int count = reader.take<uint8_t>() % 5;
	Variant args[4];
	const Variant *pointers[4];
	for (int i = 0; i < count; i++) {
		args[i] = take_argument(reader);
		pointers[i] = &args[i];
	}
	Variant result;
	Callable::CallError error;
	if (Variant::has_builtin_method(base.get_type(), name) && Variant::is_builtin_method_static(base.get_type(), name)) {
		Variant::call_static(base.get_type(), name, pointers, count, result, error);
	} else {
		base.callp(name, pointers, count, result, error);
	}
	volatile uint64_t sink = uint64_t(result.get_type()) + uint64_t(error.error);
	(void)sink;
	return 0;
}
