#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

#include <cstdint>

class Array;
class Dictionary;
class FileAccess;
class Resource;

// Reads values in the engine's text form: a tokenizer over character streams, the value reader and
// the reader of the tag-and-assignment layer of text files. All operations are static.
//
// The readers never create objects unless the caller allows it (p_allow_objects): text from save
// data or script conversions must not be able to instantiate classes or load resources. Resource
// references that the caller's handlers read are always allowed, as those handlers decide.
class VariantParser {
public:
	// A source of characters with a read-ahead buffer and one character handed back.
	struct Stream {
		static constexpr uint32_t READAHEAD_SIZE = 2048;

		char32_t buffer[READAHEAD_SIZE];
		uint32_t buffer_pos = 0; // Next unread character of buffer.
		uint32_t buffer_fill = 0; // Valid characters in buffer.
		bool at_eof = false; // A refill delivered nothing.
		bool read_ahead = true; // Refill READAHEAD_SIZE characters at a time, else one.
		char32_t pushed_back = 0; // One character handed back by a reader; 0 for none.

		// Copies up to p_num_chars characters into p_buffer; 0 means the end of the input.
		virtual uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) = 0;
		virtual bool _at_end() const = 0;
		// True when the characters are raw UTF-8 bytes that still need decoding.
		virtual bool reads_utf8() const = 0;
		virtual ~Stream() {}

		// The next character; 0 at the end of the input, after which a later call tries again.
		char32_t next_char() {
			if (buffer_pos < buffer_fill) {
				return buffer[buffer_pos++];
			}
			buffer_fill = _read_buffer(buffer, read_ahead ? READAHEAD_SIZE : 1);
			buffer_pos = 1;
			if (buffer_fill == 0) {
				at_eof = true;
				return 0;
			}
			return buffer[0];
		}
		bool at_end() const { return read_ahead ? at_eof : _at_end(); }
	};

	// The bytes of an open file, widened one to one; strings are decoded as UTF-8 by the tokenizer.
	struct StreamFile : public Stream {
		Ref<FileAccess> file;

		StreamFile();
		explicit StreamFile(const Ref<FileAccess> &p_file);
		~StreamFile() override;

		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _at_end() const override;
		bool reads_utf8() const override { return true; }
	};

	// The code points of a String.
	struct StreamString : public Stream {
		String text;
		int32_t position = 0;

		StreamString() = default;
		explicit StreamString(const String &p_text) :
				text(p_text) {}

		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _at_end() const override;
		bool reads_utf8() const override { return false; }
	};

	enum TokenKind : int32_t {
		TOKEN_OPEN_BRACE,
		TOKEN_CLOSE_BRACE,
		TOKEN_OPEN_BRACKET,
		TOKEN_CLOSE_BRACKET,
		TOKEN_OPEN_PAREN,
		TOKEN_CLOSE_PAREN,
		TOKEN_IDENTIFIER,
		TOKEN_STRING,
		TOKEN_STRING_NAME,
		TOKEN_NUMBER,
		TOKEN_COLOR,
		TOKEN_COLON,
		TOKEN_COMMA,
		TOKEN_PERIOD,
		TOKEN_EQUAL,
		TOKEN_EOF,
		TOKEN_ERROR,
		TOKEN_MAX
	};

	// The names of the token kinds as messages show them.
	static const char *const token_kind_names[TOKEN_MAX];

	// The tokenizer sets value only for identifiers, strings, string names, numbers and colours;
	// every other kind keeps the value of the last token that had one (the value reader relies on it).
	struct ValueToken {
		TokenKind kind = TOKEN_EOF;
		Variant value;
	};

	// Reads the rest of a resource reference after its keyword and "(", the ")" included. Sets
	// r_resource (null on entry) and returns OK, or sets r_err_str and returns an error.
	using ResourceRefHandler = Error (*)(void *p_context, Stream *p_stream, Ref<Resource> &r_resource, int32_t &r_line,
			String &r_err_str);

	// The caller's own meaning for resource references; a null handler leaves that keyword to the
	// resource loader.
	struct ResourceRefHandlers {
		void *context = nullptr;
		ResourceRefHandler on_resource = nullptr;
		ResourceRefHandler on_ext_resource = nullptr;
		ResourceRefHandler on_sub_resource = nullptr;
	};

	struct ParsedTag {
		String name;
		HashMap<String, Variant> values; // The fields of a full tag.
	};

	// Nested containers, objects, typed-container headers and references deeper than this are refused.
	static constexpr int32_t MAX_DEPTH = 1024;

	// One token; OK with r_err_str untouched (TOKEN_EOF included), or ERR_PARSE_ERROR with kind
	// TOKEN_ERROR and the message in r_err_str. r_line counts the newlines consumed.
	static Error get_token(Stream *p_stream, ValueToken &r_token, int32_t &r_line, String &r_err_str);

	// Reads "(" n, n, ... ")" of a constructor, appending each number converted to T (float, int32_t,
	// int64_t or double). Never checks the count.
	template <class T>
	static Error parse_number_list(Stream *p_stream, Vector<T> &r_list, int32_t &r_line, String &r_err_str);

	// One value starting at r_token, which the caller has read; on return r_token is the last token read.
	static Error read_value(ValueToken &r_token, Variant &r_value, Stream *p_stream, int32_t &r_line,
			String &r_err_str, const ResourceRefHandlers *p_handlers = nullptr, bool p_allow_objects = false);
	// The rest of a dictionary after "{" or an array after "[", the closing token included.
	static Error read_dictionary_body(Dictionary &r_dict, Stream *p_stream, int32_t &r_line, String &r_err_str,
			const ResourceRefHandlers *p_handlers = nullptr, bool p_allow_objects = false);
	static Error read_array_body(Array &r_array, Stream *p_stream, int32_t &r_line, String &r_err_str,
			const ResourceRefHandlers *p_handlers = nullptr, bool p_allow_objects = false);
	// The arguments of a byte array, "(" included: Base64 text or a list of numbers.
	static Error read_byte_array_args(Vector<uint8_t> &r_bytes, Stream *p_stream, int32_t &r_line, String &r_err_str);

	// A tag: ERR_FILE_EOF at the end of the input. A simple tag is the raw text between the brackets.
	static Error read_tag(Stream *p_stream, int32_t &r_line, String &r_err_str, ParsedTag &r_tag,
			const ResourceRefHandlers *p_handlers = nullptr, bool p_simple_tag = false, bool p_allow_objects = false);
	static Error read_tag_after_bracket(ValueToken &r_token, Stream *p_stream, int32_t &r_line, String &r_err_str,
			ParsedTag &r_tag, const ResourceRefHandlers *p_handlers = nullptr, bool p_simple_tag = false,
			bool p_allow_objects = false);
	// Either a tag (r_assign empty) or one "key = value" assignment; ERR_FILE_EOF at the end.
	static Error read_tag_or_assignment(Stream *p_stream, int32_t &r_line, String &r_err_str, ParsedTag &r_tag,
			String &r_assign, Variant &r_value, const ResourceRefHandlers *p_handlers = nullptr,
			bool p_simple_tag = false, bool p_allow_objects = false);
	// One value; ERR_FILE_EOF when the input holds none. Text after the value is left unread.
	static Error read_stream_value(Stream *p_stream, Variant &r_value, String &r_err_str, int32_t &r_line,
			const ResourceRefHandlers *p_handlers = nullptr, bool p_allow_objects = false);
};
