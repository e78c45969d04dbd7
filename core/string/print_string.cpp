#include "core/string/print_string.h"

#include "core/math/color.h"
#include "core/math/math_funcs.h"
#include "core/os/atomic_flag.h"
#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <cstdio>
#include <cstring>

AtomicFlag print_to_stdout_enabled(true);
AtomicFlag print_error_messages_enabled(true);

static PrintHandlerRecord *print_handler_list = nullptr;

// Set while the calling thread is inside a print function, so that output from a handler or a logger
// is written plainly instead of recursing. Separate from the error reports' guard.
static thread_local bool print_reentry_guard = false;

void add_print_handler(PrintHandlerRecord *p_handler) {
	global_lock();
	p_handler->next = print_handler_list;
	print_handler_list = p_handler;
	global_unlock();
}

void remove_print_handler(const PrintHandlerRecord *p_handler) {
	global_lock();
	PrintHandlerRecord *prev = nullptr;
	PrintHandlerRecord *l = print_handler_list;
	while (l != nullptr) {
		if (l == p_handler) {
			if (prev) {
				prev->next = l->next;
			} else {
				print_handler_list = l->next;
			}
			break;
		}
		prev = l;
		l = l->next;
	}
	global_unlock();
	// Reported outside the lock: the report tells the error handlers, which take it again.
	FAIL_NULL(l);
}

static void notify_print_handlers(const String &p_string, bool p_error, bool p_rich) {
	global_lock();
	for (PrintHandlerRecord *l = print_handler_list; l != nullptr;) {
		// Read the link first: a handler may remove itself.
		PrintHandlerRecord *next = l->next;
		l->callback(l->user_data, p_string, p_error, p_rich);
		l = next;
	}
	global_unlock();
}

static void write_text(FILE *p_stream, const String &p_string, bool p_line_break) {
	const NarrowString text = p_string.to_utf8_bytes();
	fprintf(p_stream, p_line_break ? "%s\n" : "%s", text.get_data());
}

void print_fallback(const String &p_string, bool p_to_error_stream, bool p_reentry) {
	FILE *stream = p_to_error_stream ? stderr : stdout;
	if (p_reentry) {
		fprintf(stream, "While attempting to print an error, another error was printed:\n");
	}
	write_text(stream, p_string, true);
}

// The OS layer's output operations. Without an OS layer the text goes to the standard streams its
// loggers write to.
static void os_print(const String &p_string, bool p_line_break) {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		write_text(stdout, p_string, p_line_break);
		return;
	}
	const NarrowString text = p_string.to_utf8_bytes();
	os->print(p_line_break ? "%s\n" : "%s", text.get_data());
}

static void os_print_rich(const String &p_string) {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		write_text(stdout, p_string, true);
		return;
	}
	const NarrowString text = p_string.to_utf8_bytes();
	os->print_rich("%s\n", text.get_data());
}

static void os_printerr(const String &p_string) {
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		write_text(stderr, p_string, true);
		return;
	}
	const NarrowString text = p_string.to_utf8_bytes();
	os->printerr("%s\n", text.get_data());
}

// Where a line goes once its switch let it through. `p_shown` is what the streams get, `p_told` what
// the handlers get; they differ only for rich text.
enum class PrintLineKind {
	NORMAL_LINE,
	RICH_LINE,
	ERROR_LINE,
};

static void print_line_and_notify(const String &p_shown, const String &p_told, PrintLineKind p_kind) {
	const bool is_error = p_kind == PrintLineKind::ERROR_LINE;
	if (!output_ready.is_set()) {
		// Before the engine runs, every line goes to standard output, error lines included.
		write_text(stdout, p_shown, true);
		return;
	}
	if (print_reentry_guard) {
		print_fallback(p_shown, is_error, true);
		return;
	}
	print_reentry_guard = true;
	if (is_error) {
		os_printerr(p_shown);
	} else if (p_kind == PrintLineKind::RICH_LINE) {
		os_print_rich(p_shown);
	} else {
		os_print(p_shown, true);
	}
	notify_print_handlers(p_told, is_error, p_kind == PrintLineKind::RICH_LINE);
	print_reentry_guard = false;
}

void print_text_line(const String &p_string) {
	if (!print_to_stdout_enabled.is_set()) {
		return;
	}
	print_line_and_notify(p_string, p_string, PrintLineKind::NORMAL_LINE);
}

void print_rich_text_line(const String &p_string) {
	if (!print_to_stdout_enabled.is_set()) {
		return;
	}
	print_line_and_notify(bbcode_to_ansi(p_string), p_string, PrintLineKind::RICH_LINE);
}

void print_error_text(const String &p_string) {
	if (!print_error_messages_enabled.is_set()) {
		return;
	}
	print_line_and_notify(p_string, p_string, PrintLineKind::ERROR_LINE);
}

void print_raw_text(const String &p_string) {
	if (!output_ready.is_set()) {
		write_text(stdout, p_string, true);
		return;
	}
	if (print_reentry_guard) {
		print_fallback(p_string, true, true);
		return;
	}
	print_reentry_guard = true;
	os_print(p_string, false);
	print_reentry_guard = false;
}

bool is_verbose_output_enabled() {
	// The switch belongs to the OS layer; without one, verbose output is off.
	const OS *os = OS::get_singleton();
	return os != nullptr && os->is_stdout_verbose();
}

// Rich text conversion.

namespace {

// Whether the `p_length` units at `p_units` are exactly the Latin-1 text `p_text`.
bool units_equal(const char32_t *p_units, int64_t p_length, const char *p_text) {
	const int64_t text_length = int64_t(strlen(p_text));
	if (p_length != text_length) {
		return false;
	}
	for (int64_t i = 0; i < p_length; i++) {
		if (p_units[i] != char32_t(uint8_t(p_text[i]))) {
			return false;
		}
	}
	return true;
}

bool units_begin_with(const char32_t *p_units, int64_t p_length, const char *p_prefix) {
	const int64_t prefix_length = int64_t(strlen(p_prefix));
	return p_length >= prefix_length && units_equal(p_units, prefix_length, p_prefix);
}

int64_t find_unit(const char32_t *p_units, int64_t p_length, char32_t p_unit, int64_t p_from) {
	for (int64_t i = p_from; i < p_length; i++) {
		if (p_units[i] == p_unit) {
			return i;
		}
	}
	return -1;
}

void append_units(String &r_text, const char32_t *p_units, int64_t p_count) {
	if (p_count > 0) {
		r_text.append_utf32_raw(Span<char32_t>(p_units, uint64_t(p_count)));
	}
}

struct FixedTag {
	const char *tag;
	const char *replacement;
};

constexpr FixedTag FIXED_TAGS[] = {
	{ "b", "\033[1m" },
	{ "/b", "\033[22m" },
	{ "i", "\033[3m" },
	{ "/i", "\033[23m" },
	{ "u", "\033[4m" },
	{ "/u", "\033[24m" },
	{ "s", "\033[9m" },
	{ "/s", "\033[29m" },
	{ "indent", "    " },
	{ "/indent", "" },
	{ "code", "\033[2m" },
	{ "/code", "\033[22m" },
	{ "url", "" },
	{ "/url", "" },
	{ "center", "\n\t\t\t" },
	{ "/center", "" },
	{ "right", "\n\t\t\t\t\t\t" },
	{ "/right", "" },
	{ "/color", "\033[39m" },
	{ "/bgcolor", "\033[49m" },
	{ "/fgcolor", "\033[39;49m" },
};

// The SGR parameters of a named terminal colour, as foreground and as background.
struct NamedColor {
	const char *name;
	const char *foreground;
	const char *background;
};

constexpr NamedColor NAMED_COLORS[] = {
	{ "black", "30", "40" },
	{ "red", "91", "101" },
	{ "green", "92", "102" },
	{ "lime", "92", "102" },
	{ "yellow", "93", "103" },
	{ "blue", "94", "104" },
	{ "magenta", "95", "105" },
	{ "pink", "38;5;218", "48;5;218" },
	{ "purple", "38;5;98", "48;5;98" },
	{ "cyan", "96", "106" },
	{ "white", "97", "107" },
	{ "orange", "38;5;208", "48;5;208" },
	{ "gray", "90", "100" },
};

enum class ColorTarget {
	FOREGROUND, // color=
	BACKGROUND, // bgcolor=
	BOTH, // fgcolor=
};

// Red, green and blue (0 to 255, the fraction dropped) of a colour name outside the terminal table:
// an HTML code or a named colour, opaque black for anything else.
void parse_color_components(const char32_t *p_name, int64_t p_length, int r_rgb[3]) {
	String name;
	append_units(name, p_name, p_length);
	const Color color = Color::from_string(name, Color(0, 0, 0, 1));
	r_rgb[0] = Math::float_to_int<int>(color.r * 255.0f);
	r_rgb[1] = Math::float_to_int<int>(color.g * 255.0f);
	r_rgb[2] = Math::float_to_int<int>(color.b * 255.0f);
}

void append_color(String &r_text, const char32_t *p_name, int64_t p_length, ColorTarget p_target) {
	char foreground[32];
	char background[32];
	const NamedColor *named = nullptr;
	for (const NamedColor &color : NAMED_COLORS) {
		if (units_equal(p_name, p_length, color.name)) {
			named = &color;
			break;
		}
	}
	if (named) {
		snprintf(foreground, sizeof(foreground), "%s", named->foreground);
		snprintf(background, sizeof(background), "%s", named->background);
	} else {
		int rgb[3];
		parse_color_components(p_name, p_length, rgb);
		snprintf(foreground, sizeof(foreground), "38;2;%d;%d;%d", rgb[0], rgb[1], rgb[2]);
		snprintf(background, sizeof(background), "48;2;%d;%d;%d", rgb[0], rgb[1], rgb[2]);
	}
	char sequence[80];
	switch (p_target) {
		case ColorTarget::FOREGROUND:
			snprintf(sequence, sizeof(sequence), "\033[%sm", foreground);
			break;
		case ColorTarget::BACKGROUND:
			snprintf(sequence, sizeof(sequence), "\033[%sm", background);
			break;
		case ColorTarget::BOTH:
			snprintf(sequence, sizeof(sequence), "\033[%s;%sm", foreground, background);
			break;
	}
	r_text += sequence;
}

// Appends what the tag between the brackets stands for; false for a tag that means nothing.
bool append_tag_replacement(String &r_text, const char32_t *p_tag, int64_t p_length) {
	struct ColorPrefix {
		const char *prefix;
		ColorTarget target;
	};
	static constexpr ColorPrefix COLOR_PREFIXES[] = {
		{ "color=", ColorTarget::FOREGROUND },
		{ "bgcolor=", ColorTarget::BACKGROUND },
		{ "fgcolor=", ColorTarget::BOTH },
	};
	for (const ColorPrefix &color : COLOR_PREFIXES) {
		if (units_begin_with(p_tag, p_length, color.prefix)) {
			const int64_t prefix_length = int64_t(strlen(color.prefix));
			append_color(r_text, p_tag + prefix_length, p_length - prefix_length, color.target);
			return true;
		}
	}
	for (const FixedTag &fixed : FIXED_TAGS) {
		if (units_equal(p_tag, p_length, fixed.tag)) {
			r_text += fixed.replacement;
			return true;
		}
	}
	return false;
}

} // namespace

String bbcode_to_ansi(const String &p_text) {
	const char32_t *units = p_text.get_data();
	const int64_t length = p_text.length();
	String result;
	int64_t position = 0;
	// The "]" that closes the current "[". An unknown tag resumes scanning inside itself, and every
	// "[" before this "]" is closed by it too, so it is searched for only once.
	int64_t close = -1;
	while (position <= length) {
		const int64_t open = find_unit(units, length, U'[', position);
		if (open < 0) {
			append_units(result, units + position, length - position);
			break;
		}
		append_units(result, units + position, open - position);
		if (close <= open) {
			close = find_unit(units, length, U']', open + 1);
		}
		if (close < 0) {
			append_units(result, units + open, length - open);
			break;
		}
		if (append_tag_replacement(result, units + open + 1, close - open - 1)) {
			position = close + 1;
		} else {
			result += "[";
			position = open + 1;
		}
	}
	result += "\033[0m";
	return result;
}
