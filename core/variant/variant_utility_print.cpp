// Utility functions: printing to the engine's outputs, and script-level errors and warnings.

#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/variant/variant_utility_entries.h"

#include <cstdint>

namespace {

// The String forms of all arguments, with p_separator between consecutive ones.
String join_arguments(const Variant **p_args, int32_t p_argcount, const String &p_separator = String()) {
	String text;
	for (int32_t i = 0; i < p_argcount; i++) {
		if (i > 0) {
			text += p_separator;
		}
		text += String(*p_args[i]);
	}
	return text;
}

void print(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_text_line(join_arguments(p_args, p_argcount));
}

void print_rich(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_rich_text_line(join_arguments(p_args, p_argcount));
}

void printerr(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_error_text(join_arguments(p_args, p_argcount));
}

void printt(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_text_line(join_arguments(p_args, p_argcount, "\t"));
}

void prints(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_text_line(join_arguments(p_args, p_argcount, " "));
}

void printraw(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	print_raw_text(join_arguments(p_args, p_argcount));
}

// Converting the arguments can be costly and can run script code, so nothing is converted unless the
// line is wanted.
void print_verbose(const Variant **p_args, int32_t p_argcount, Callable::CallError &) {
	if (is_verbose_output_enabled()) {
		print_text_line(join_arguments(p_args, p_argcount));
	}
}

// The report is made even without arguments; the missing argument then shows in the call status.
void report_joined(const char *p_function, ErrorKind p_kind, const Variant **p_args, int32_t p_argcount,
		Callable::CallError &r_error) {
	report_error(p_function, __FILE__, __LINE__, join_arguments(p_args, p_argcount), false, p_kind);
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
	}
}

void push_error(const Variant **p_args, int32_t p_argcount, Callable::CallError &r_error) {
	report_joined("push_error", ERROR_TYPE_ERROR, p_args, p_argcount, r_error);
}

void push_warning(const Variant **p_args, int32_t p_argcount, Callable::CallError &r_error) {
	report_joined("push_warning", ERROR_TYPE_WARNING, p_args, p_argcount, r_error);
}

} // namespace

void register_utility_print_functions() {
	register_vararg_utility<&print>(UTILITY_CATEGORY_GENERAL, "print", 1);
	register_vararg_utility<&print_rich>(UTILITY_CATEGORY_GENERAL, "print_rich", 1);
	register_vararg_utility<&printerr>(UTILITY_CATEGORY_GENERAL, "printerr", 1);
	register_vararg_utility<&printt>(UTILITY_CATEGORY_GENERAL, "printt", 1);
	register_vararg_utility<&prints>(UTILITY_CATEGORY_GENERAL, "prints", 1);
	register_vararg_utility<&printraw>(UTILITY_CATEGORY_GENERAL, "printraw", 1);
	register_vararg_utility<&print_verbose>(UTILITY_CATEGORY_GENERAL, "print_verbose", 1);
	register_vararg_utility<&push_error>(UTILITY_CATEGORY_GENERAL, "push_error", 1);
	register_vararg_utility<&push_warning>(UTILITY_CATEGORY_GENERAL, "push_warning", 1);
}
