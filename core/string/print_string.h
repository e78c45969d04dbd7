#pragma once

class AtomicFlag;
class String;

// The engine's normal output. Each print function hands its text to the OS layer and then tells every
// print handler, so that output can be forwarded (to a remote debugger, for instance). Until output is
// ready (`output_ready`), and on re-entry from inside a handler, text goes straight to the standard
// streams.

typedef void (*PrintHandlerFunc)(void *p_user_data, const String &p_string, bool p_error, bool p_rich);

// A listener told of every printed line once output is ready. Owned by whoever adds it; it must stay
// alive until it is removed.
struct PrintHandlerRecord {
	PrintHandlerFunc callback = nullptr; // Called under the global lock.
	void *user_data = nullptr; // Handed back to `callback`.
	PrintHandlerRecord *next = nullptr; // Written only by the list operations.
};

// Puts the record at the head of the list; it is not checked for being there already.
void add_print_handler(PrintHandlerRecord *p_handler);
// Unlinks the record; an absent record is reported.
void remove_print_handler(const PrintHandlerRecord *p_handler);

// Gates print_text_line and print_rich_text_line. On at start.
extern AtomicFlag print_to_stdout_enabled;
// Gates print_error_text. On at start.
extern AtomicFlag print_error_messages_enabled;

// A line of normal output.
void print_text_line(const String &p_string);
// A line of rich text: its BBCode tags become ANSI escapes on the terminal, while the handlers get the
// text as written.
void print_rich_text_line(const String &p_string);
// A line of error output.
void print_error_text(const String &p_string);
// Text without a line break added; no handler is told.
void print_raw_text(const String &p_string);

// Writes a line straight to standard error (`p_to_error_stream`) or standard output, after the
// re-entry notice when `p_reentry` is set.
void print_fallback(const String &p_string, bool p_to_error_stream, bool p_reentry);

// Whether verbose diagnostics are wanted. Read from the OS layer; false while there is none.
bool is_verbose_output_enabled();

// Prints a line only when verbose output is on; the text is not even built otherwise.
#define print_verbose_text(m_text)           \
	do {                                     \
		if (is_verbose_output_enabled()) {   \
			print_text_line(m_text);         \
		}                                    \
	} while (false)

// The text with its BBCode tags (b, i, u, s, code, indent, center, right, url and the colour tags)
// turned into ANSI escape sequences, followed by a reset. Unknown tags are kept as ordinary text.
String bbcode_to_ansi(const String &p_text);
