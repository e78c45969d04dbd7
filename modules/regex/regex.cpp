#include "modules/regex/regex.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

namespace {

// PCRE2 allocates through the engine allocator, without the size header.
void *regex_pcre2_alloc(PCRE2_SIZE p_size, void *p_user_data) {
	return alloc_static(p_size);
}

void regex_pcre2_free(void *p_pointer, void *p_user_data) {
	if (p_pointer != nullptr) {
		free_static(p_pointer);
	}
}

String regex_pcre2_message(int p_code) {
	PCRE2_UCHAR32 buffer[256];
	const int length = pcre2_get_error_message_32(p_code, buffer, 256);
	return length < 0 ? String() : String(reinterpret_cast<const char32_t *>(buffer), length);
}

// A pointer PCRE2 accepts for the text: an empty String has no storage.
PCRE2_SPTR32 regex_units(const String &p_text) {
	static const char32_t empty[1] = { 0 };
	return reinterpret_cast<PCRE2_SPTR32>(p_text.is_empty() ? empty : p_text.ptr());
}

} // namespace

RegEx::RegEx() {
	general_context = pcre2_general_context_create_32(&regex_pcre2_alloc, &regex_pcre2_free, nullptr);
}

RegEx::RegEx(const String &p_pattern) :
		RegEx() {
	compile(p_pattern, true);
}

RegEx::~RegEx() {
	if (code != nullptr) {
		pcre2_code_free_32(code);
	}
	pcre2_general_context_free_32(general_context);
}

Error RegEx::compile(const String &p_pattern, bool p_show_error) {
	pattern = p_pattern;
	if (code != nullptr) {
		pcre2_code_free_32(code);
		code = nullptr;
	}
	pcre2_compile_context_32 *compile_context = pcre2_compile_context_create_32(general_context);
	int error_code = 0;
	PCRE2_SIZE error_offset = 0;
	code = pcre2_compile_32(regex_units(pattern), PCRE2_SIZE(pattern.length()), PCRE2_DUPNAMES, &error_code,
			&error_offset, compile_context);
	pcre2_compile_context_free_32(compile_context);
	if (code != nullptr) {
		return OK;
	}
	if (p_show_error) {
		REPORT_ERROR(String::num_int64(int64_t(error_offset)) + ": " + regex_pcre2_message(error_code));
	}
	return FAILED;
}

int RegEx::run_substitution(const String &p_subject, const String &p_replacement, int p_offset, int p_end,
		uint32_t p_flags, String &r_output) const {
	const int64_t length = p_subject.length();
	PCRE2_SIZE capacity = PCRE2_SIZE(length) + 1;
	const PCRE2_SIZE searched = (p_end < 0 || p_end >= length) ? PCRE2_SIZE(length) : PCRE2_SIZE(p_end);

	pcre2_match_context_32 *match_context = pcre2_match_context_create_32(general_context);
	pcre2_match_data_32 *match_data = pcre2_match_data_create_from_pattern_32(code, general_context);
	LocalVector<char32_t> buffer;
	buffer.resize(uint32_t(capacity) + 1);
	int rc = pcre2_substitute_32(code, regex_units(p_subject), searched, PCRE2_SIZE(p_offset), p_flags, match_data,
			match_context, regex_units(p_replacement), PCRE2_SIZE(p_replacement.length()),
			reinterpret_cast<PCRE2_UCHAR32 *>(buffer.ptr()), &capacity);
	if (rc == PCRE2_ERROR_NOMEMORY) {
		// In overflow-length mode PCRE2 has told how much room it needs.
		buffer.resize(uint32_t(capacity) + 1);
		rc = pcre2_substitute_32(code, regex_units(p_subject), searched, PCRE2_SIZE(p_offset), p_flags, match_data,
				match_context, regex_units(p_replacement), PCRE2_SIZE(p_replacement.length()),
				reinterpret_cast<PCRE2_UCHAR32 *>(buffer.ptr()), &capacity);
	}
	pcre2_match_data_free_32(match_data);
	pcre2_match_context_free_32(match_context);
	if (rc >= 0) {
		r_output = String(buffer.ptr(), int64_t(capacity)) + p_subject.substr(int64_t(searched));
	}
	return rc;
}

String RegEx::sub(const String &p_subject, const String &p_replacement, bool p_all, int p_offset, int p_end) const {
	FAIL_COND_V(!is_valid(), String());
	FAIL_COND_V_MSG(p_offset < 0, String(), "RegEx sub offset must be >= 0");

	uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
	if (p_all) {
		flags |= PCRE2_SUBSTITUTE_GLOBAL;
	}
	String output;
	const int rc = run_substitution(p_subject, p_replacement, p_offset, p_end, flags, output);
	if (rc < 0) {
		REPORT_ERROR("PCRE2 Error: " + regex_pcre2_message(rc));
		if (rc == PCRE2_ERROR_NOSUBSTRING) {
			run_substitution(p_subject, p_replacement, p_offset, p_end, flags | PCRE2_SUBSTITUTE_UNKNOWN_UNSET, output);
		}
	}
	return output;
}
