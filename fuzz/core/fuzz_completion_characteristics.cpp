#include "core/object/script_language.h"

#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Completion candidates as an extension language may hand them over: any display text, any typed text
// and any segments, including ones that start before or run past either text. The ranking key must
// never read outside them, and its differing count can never exceed the segments' total length.

namespace {

String take_text(FuzzByteReader &p_reader) {
	const uint8_t length = p_reader.take<uint8_t>() % 24;
	String text;
	for (int i = 0; i < length; i++) {
		const uint8_t c = p_reader.take<uint8_t>();
		text += char32_t(c < 0x80 ? c : 0x100 + c);
	}
	return text;
}

int take_int(FuzzByteReader &p_reader) {
	const int8_t small = p_reader.take<int8_t>();
	if (small == -128) {
		return p_reader.take<int32_t>();
	}
	return small;
}

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	ScriptLanguage::CodeCompletionOption option;
	option.display = take_text(reader);
	option.location = take_int(reader);
	const String base = take_text(reader);
	const int segments = reader.take<uint8_t>() % 8;
	int64_t total_length = 0;
	for (int i = 0; i < segments; i++) {
		const int start = take_int(reader);
		const int length = take_int(reader);
		option.matches.push_back(Pair<int, int>(start, length));
		total_length += length > 0 ? length : 0;
	}
	const TypedArray<int64_t> key = option.get_option_characteristics(base);
	if (base.is_empty()) {
		check(key.size() == 1);
	} else {
		check(key.size() == 5);
		check(int64_t(key[0]) == segments);
		check(int64_t(key[2]) >= 0 && int64_t(key[2]) <= total_length);
	}
	check(option.get_option_characteristics(take_text(reader)).shares_data_with(key));
	return 0;
}
