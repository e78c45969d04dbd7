#include "core/os/atomic_flag.h"
#include "core/string/locale_number_formatting.h"
#include "core/string/locale_operations.h"
#include "core/string/locale_tables.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>

// Locale codes arrive from the command line, project settings and scripts, number texts from user
// input: every operation on them must give a result without a crash or undefined behaviour. The
// input is split at the first zero byte into two texts, each read as UTF-8.

namespace {

String text_of(const char *p_bytes, size_t p_length) {
	String text;
	// Bad UTF-8 is reported and replaced; either way there is a text.
	(void)text.append_utf8(p_bytes, int64_t(p_length));
	return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	// The empty locale is reported by the number operations; the reports are not what is tested here.
	fill_locale_tables();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	size_t split = 0;
	while (split < p_size && p_data[split] != 0) {
		split++;
	}
	const char *bytes = reinterpret_cast<const char *>(p_data);
	const String first = text_of(bytes, split);
	const String second = split < p_size ? text_of(bytes + split + 1, p_size - split - 1) : String();

	(void)LocaleOperations::standardize_locale(first);
	(void)LocaleOperations::standardize_locale(first, true);
	LocaleOperations operations;
	(void)operations.compare_locales(first, second);
	(void)operations.compare_locales(second, first);
	(void)operations.compare_locales(first, second);
	(void)LocaleOperations::get_locale_name(first);
	(void)LocaleOperations::get_plural_rules(first);
	(void)LocaleOperations::locale_supports_script(first, second);

	// Texts in a known number system's locale as well as in the given one.
	const char *const locales[] = { "ar", "fa", "bn", "ff", "ccp" };
	const String locale = p_size > 0 ? String(locales[p_data[0] % 5]) : String("ar");
	for (const String &target : { first, locale }) {
		const String formatted = LocaleNumberFormatting::format_number(second, target);
		(void)LocaleNumberFormatting::parse_number(formatted, target);
		(void)LocaleNumberFormatting::parse_number(second, target);
		(void)LocaleNumberFormatting::get_percent_sign(target);
	}
	return 0;
}
