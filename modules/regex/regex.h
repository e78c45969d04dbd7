#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"

struct pcre2_real_code_32;
struct pcre2_real_general_context_32;

// A compiled regular expression over PCRE2's 32-bit code units, so that a String's code points go
// to the matcher as they are and every offset counts characters.
// Stand-in: only compiling and substitution, which the log file's escape filter needs; searching,
// match objects, group queries and the script interface come with the regular-expression module.
class RegEx : public RefCounted {
	OVCLASS(RegEx, RefCounted);

	pcre2_real_general_context_32 *general_context = nullptr; // Every context and match block comes from it.
	pcre2_real_code_32 *code = nullptr; // Null while no pattern compiled.
	String pattern; // The text last given to compile, kept when compiling fails.

	int run_substitution(const String &p_subject, const String &p_replacement, int p_offset, int p_end,
			uint32_t p_flags, String &r_output) const;

public:
	RegEx();
	explicit RegEx(const String &p_pattern);
	~RegEx() override;

	// Drops the old pattern first; on failure the object is left invalid, with the error offset and
	// PCRE2's message reported when asked.
	Error compile(const String &p_pattern, bool p_show_error = true);
	// The subject with its first match at or after p_offset (every match with p_all) replaced; the text
	// from p_end on (when p_end is not negative) is not searched. Empty when the object is invalid.
	String sub(const String &p_subject, const String &p_replacement, bool p_all = false, int p_offset = 0,
			int p_end = -1) const;

	bool is_valid() const { return code != nullptr; }
	String get_pattern() const { return pattern; }
};
