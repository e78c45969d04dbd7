#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/translation_domain.h"
#include "core/string/ustring.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>

// Pseudolocalization rewrites every interface text, placeholders, line breaks and all: any text under
// any combination of switches must give a result without a crash or undefined behaviour.
//
// Input: a byte of switches and a byte for the expansion ratio, then the message as UTF-8, split at
// the first zero byte from the prefix that follows it.

namespace {

String text_of(const uint8_t *p_bytes, size_t p_length) {
	String text;
	(void)text.append_utf8(reinterpret_cast<const char *>(p_bytes), int64_t(p_length));
	return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	TranslationDomain::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Bad UTF-8 and negative ratios are reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const uint8_t switches = reader.take<uint8_t>();
	// From -2 to a little under 6, in steps of 1/32: long enough to pad, bounded to stay fast.
	const float ratio = float(int(reader.take<uint8_t>()) - 64) / 32.0f;
	const size_t header = p_size < 2 ? p_size : 2;
	const uint8_t *text = p_data + header;
	const size_t text_size = p_size - header;
	size_t split = 0;
	while (split < text_size && text[split] != 0) {
		split++;
	}
	const String message = text_of(text, split);
	const String prefix = split < text_size ? text_of(text + split + 1, text_size - split - 1) : String("[");

	Ref<TranslationDomain> domain;
	domain.instantiate();
	domain->set_pseudolocalization_accents_enabled((switches & 1) != 0);
	domain->set_pseudolocalization_double_vowels_enabled((switches & 2) != 0);
	domain->set_pseudolocalization_fake_bidi_enabled((switches & 4) != 0);
	domain->set_pseudolocalization_override_enabled((switches & 8) != 0);
	domain->set_pseudolocalization_skip_placeholders_enabled((switches & 16) != 0);
	domain->set_pseudolocalization_expansion_ratio(ratio);
	domain->set_pseudolocalization_prefix(prefix);
	(void)domain->pseudolocalize(StringName(message));
	return 0;
}
