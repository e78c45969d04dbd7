#pragma once

class String;

// printf-style text for the few String reports that quote a number. The texts are short and ASCII;
// general formatting of engine text is done elsewhere.
String format_plain_text(const char *p_format, ...) __attribute__((format(printf, 1, 2)));
