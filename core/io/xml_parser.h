#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

// A small, forgiving pull parser over UTF-8 XML bytes. Each read steps over exactly one node (an
// element start or end, a text run, a comment, a CDATA section or a `<? ?>` construct) and exposes
// its kind, name or content and attributes. It builds no tree, validates nothing and never fails on
// malformed input: unterminated constructs run to the end, and every scan stops at a zero byte or at
// the end of the input, so a caller's buffer without a terminating zero is read safely.
class XMLParser : public RefCounted {
	OVCLASS(XMLParser, RefCounted);

public:
	// Kind of the current node.
	enum NodeType {
		NODE_NONE,
		NODE_ELEMENT,
		NODE_ELEMENT_END,
		NODE_TEXT,
		NODE_COMMENT,
		NODE_CDATA,
		NODE_UNKNOWN
	};

private:
	// One attribute of the last element start: the name as written, the value with entities replaced.
	struct Attribute {
		String name;
		String value;
	};

	Vector<uint8_t> owned_copy; // The parser's copy of the input with a zero appended; empty for a borrowed buffer.
	const char *data = nullptr; // Start of the input.
	uint64_t length = 0; // Input bytes, without any appended zero.
	const char *position = nullptr; // Where parsing continues.
	uint64_t current_line = 0;
	String node_name;
	bool node_empty = false;
	NodeType node_type = NODE_NONE;
	uint64_t node_offset = 0;
	Vector<Attribute> attributes;

	const char *end() const { return data + length; }
	// True while `p` lies inside the input and is not on a zero byte.
	bool more(const char *p) const { return p < end() && *p != 0; }
	String text_between(const char *p_from, const char *p_to) const;
	bool set_text_node(const char *p_start, const char *p_end);
	void parse_end_tag();
	void parse_definition();
	void parse_cdata();
	void parse_comment();
	void parse_start_tag();
	void parse_current_node();
	bool can_read() const;
	void use_input(const char *p_data, uint64_t p_length);

protected:
	static void _bind_methods();

public:
	// Reads the whole file into the parser's own copy.
	Error open(const String &p_path);
	// Copies the bytes into the parser's own copy.
	Error open_buffer(const Vector<uint8_t> &p_buffer);
	// Parses the caller's buffer in place; it must stay alive and unchanged while the parser reads.
	Error _open_buffer(const uint8_t *p_buffer, size_t p_size);
	// Advances over one node; ERR_FILE_EOF at the end of the input.
	Error read();
	// Moves to a byte offset (normally a saved node offset) and reads the node found there.
	Error seek(uint64_t p_pos);
	// Skips to the end tag matching the current element start.
	void skip_section();
	// Releases the input.
	void close();

	NodeType get_node_type() { return node_type; }
	// The element name, or the content of a comment, CDATA or unknown node; refused for text.
	String get_node_name() const;
	// The text of a text node; refused for every other kind.
	String get_node_data() const;
	uint64_t get_node_offset() const { return node_offset; }
	int get_attribute_count() const { return int(attributes.size()); }
	String get_attribute_name(int p_idx) const;
	String get_attribute_value(int p_idx) const;
	bool has_attribute(const String &p_name) const;
	// The first attribute of that name; reports when there is none.
	String get_named_attribute_value(const String &p_name) const;
	// As get_named_attribute_value, silent when the attribute is absent.
	String get_named_attribute_value_safe(const String &p_name) const;
	bool is_empty() const { return node_empty; }
	int get_current_line() const { return int(current_line); }

	~XMLParser() override;
};
