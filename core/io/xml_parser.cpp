#include "core/io/xml_parser.h"

#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <cstring>

OV_BIND_ENUM(XMLParser::NodeType)

namespace {

bool xml_is_white_space(char p_c) {
	return p_c == ' ' || p_c == '\t' || p_c == '\n' || p_c == '\r';
}

} // namespace

XMLParser::~XMLParser() = default;

String XMLParser::text_between(const char *p_from, const char *p_to) const {
	String text;
	if (p_to > p_from) {
		text.append_utf8(p_from, int64_t(p_to - p_from));
	}
	return text;
}

bool XMLParser::can_read() const {
	return position != nullptr && uint64_t(position - data) + 1 < length && *position != 0;
}

bool XMLParser::set_text_node(const char *p_start, const char *p_end) {
	if (p_end - p_start <= 2) {
		bool all_white_space = true;
		for (const char *p = p_start; p < p_end; p++) {
			all_white_space = all_white_space && xml_is_white_space(*p);
		}
		if (all_white_space) {
			return false;
		}
	}
	node_type = NODE_TEXT;
	node_name = text_between(p_start, p_end).xml_unescape();
	return true;
}

void XMLParser::parse_end_tag() {
	node_type = NODE_ELEMENT_END;
	node_empty = false;
	attributes = Vector<Attribute>();
	position++;
	const char *p = position;
	while (more(p) && *p != '>') {
		current_line += *p == '\n';
		p++;
	}
	node_name = text_between(position, p);
	position = more(p) ? p + 1 : p;
}

void XMLParser::parse_definition() {
	node_type = NODE_UNKNOWN;
	const char *p = position;
	while (more(p) && *p != '>') {
		current_line += *p == '\n';
		p++;
	}
	node_name = text_between(position, p);
	position = more(p) ? p + 1 : p;
}

void XMLParser::parse_cdata() {
	node_type = NODE_CDATA;
	// Only the "!" and the first "[" of the marker were checked; the rest is stepped over unseen.
	for (int i = 0; i < 8; i++) {
		if (!more(position)) {
			node_name = String();
			return;
		}
		current_line += *position == '\n';
		position++;
	}
	const char *begin = position;
	const char *p = position;
	const char *content_end = nullptr;
	while (more(p)) {
		// The two brackets may reach back into the marker (as in "<![CDATA]]>"): the content is then empty.
		if (*p == '>' && p[-1] == ']' && p[-2] == ']') {
			content_end = p - 2 < begin ? begin : p - 2;
			p++;
			break;
		}
		current_line += *p == '\n';
		p++;
	}
	node_name = text_between(begin, content_end != nullptr ? content_end : p);
	position = p;
}

void XMLParser::parse_comment() {
	node_type = NODE_COMMENT;
	position++;
	const char *begin = position;
	const char *p = position;
	if (more(p) && *p == '-' && p + 1 < end() && p[1] == '-') {
		// Line feeds inside a comment are not counted.
		begin = p + 2;
		p = begin;
		while (more(p) && !(p + 2 < end() && p[0] == '-' && p[1] == '-' && p[2] == '>')) {
			p++;
		}
		node_name = text_between(begin, p);
		position = more(p) ? p + 3 : p;
		return;
	}
	// A document type or other declaration: nested angle brackets stay inside the one node.
	int depth = 1;
	while (more(p)) {
		if (*p == '<') {
			depth++;
		} else if (*p == '>') {
			depth--;
			if (depth == 0) {
				break;
			}
		}
		current_line += *p == '\n';
		p++;
	}
	node_name = text_between(begin, p);
	position = more(p) ? p + 1 : p;
}

void XMLParser::parse_start_tag() {
	node_type = NODE_ELEMENT;
	node_empty = false;
	attributes = Vector<Attribute>();

	const char *name_begin = position;
	const char *p = position;
	while (more(p) && *p != '>' && !xml_is_white_space(*p)) {
		p++;
	}
	const char *name_end = p;

	while (more(p) && *p != '>') {
		if (xml_is_white_space(*p)) {
			current_line += *p == '\n';
			p++;
			continue;
		}
		if (*p == '/') {
			node_empty = true;
			p++;
			break;
		}
		const char *attribute_name_begin = p;
		while (more(p) && !xml_is_white_space(*p) && *p != '=') {
			p++;
		}
		if (!more(p)) {
			break;
		}
		const char *attribute_name_end = p;
		current_line += *p == '\n';
		p++;
		while (more(p) && *p != '"' && *p != '\'') {
			current_line += *p == '\n';
			p++;
		}
		if (!more(p)) {
			break;
		}
		const char quote = *p;
		p++;
		const char *value_begin = p;
		while (more(p) && *p != quote) {
			current_line += *p == '\n';
			p++;
		}
		const char *value_end = p;
		if (more(p)) {
			p++;
		}
		Attribute attribute;
		attribute.name = text_between(attribute_name_begin, attribute_name_end);
		attribute.value = text_between(value_begin, value_end).xml_unescape();
		attributes.push_back(attribute);
	}

	if (name_end > name_begin && name_end[-1] == '/') {
		name_end--;
		node_empty = true;
	}
	node_name = text_between(name_begin, name_end);
	position = more(p) ? p + 1 : p;
}

void XMLParser::parse_current_node() {
	node_offset = uint64_t(position - data);
	const char *p = position;
	while (more(p) && *p != '<') {
		current_line += *p == '\n';
		p++;
	}
	if (p > position && set_text_node(position, p)) {
		position = p;
		return;
	}
	position = p;
	if (!more(position)) {
		return;
	}
	position++;
	const char kind = more(position) ? *position : 0;
	switch (kind) {
		case '/':
			parse_end_tag();
			break;
		case '?':
			parse_definition();
			break;
		case '!':
			if (position + 1 < end() && position[1] == '[') {
				parse_cdata();
			} else {
				parse_comment();
			}
			break;
		default:
			parse_start_tag();
			break;
	}
}

void XMLParser::use_input(const char *p_data, uint64_t p_length) {
	data = p_data;
	length = p_length;
	position = p_data;
	current_line = 0;
}

Error XMLParser::open(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	FAIL_COND_V_MSG(err != OK, err, vformat("Cannot open file '%s'.", p_path));
	const uint64_t length = file->get_length();
	FAIL_COND_V(length < 1, ERR_FILE_CORRUPT);

	Vector<uint8_t> copy;
	if (copy.resize(int64_t(length) + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	const uint64_t got = file->get_buffer(copy.ptrw(), length);
	copy.write[int64_t(length)] = 0;
	owned_copy = copy;
	// A file that shrank while being read ends where its bytes end.
	use_input(reinterpret_cast<const char *>(owned_copy.ptr()), got);
	return OK;
}

Error XMLParser::open_buffer(const Vector<uint8_t> &p_buffer) {
	FAIL_COND_V(p_buffer.is_empty(), ERR_INVALID_DATA);
	Vector<uint8_t> copy = p_buffer;
	copy.push_back(0);
	owned_copy = copy;
	use_input(reinterpret_cast<const char *>(owned_copy.ptr()), uint64_t(p_buffer.size()));
	return OK;
}

Error XMLParser::_open_buffer(const uint8_t *p_buffer, size_t p_size) {
	FAIL_COND_V(p_size == 0, ERR_INVALID_DATA);
	FAIL_NULL_V(p_buffer, ERR_INVALID_DATA);
	owned_copy = Vector<uint8_t>();
	use_input(reinterpret_cast<const char *>(p_buffer), uint64_t(p_size));
	return OK;
}

Error XMLParser::read() {
	if (!can_read()) {
		return ERR_FILE_EOF;
	}
	parse_current_node();
	return OK;
}

Error XMLParser::seek(uint64_t p_pos) {
	FAIL_NULL_V(data, ERR_FILE_EOF);
	FAIL_COND_V(p_pos >= length, ERR_FILE_EOF);
	position = data + p_pos;
	return read();
}

void XMLParser::skip_section() {
	if (node_empty) {
		return;
	}
	int depth = 1;
	while (depth > 0 && can_read()) {
		parse_current_node();
		if (node_type == NODE_ELEMENT && !node_empty) {
			depth++;
		} else if (node_type == NODE_ELEMENT_END) {
			depth--;
		}
	}
}

void XMLParser::close() {
	owned_copy = Vector<uint8_t>();
	node_empty = false;
	node_type = NODE_NONE;
	node_offset = 0;
	data = nullptr;
	position = nullptr;
	length = 0;
}

String XMLParser::get_node_name() const {
	FAIL_COND_V(node_type == NODE_TEXT, "");
	return node_name;
}

String XMLParser::get_node_data() const {
	FAIL_COND_V(node_type != NODE_TEXT, "");
	return node_name;
}

String XMLParser::get_attribute_name(int p_idx) const {
	FAIL_INDEX_V(p_idx, attributes.size(), "");
	return attributes[p_idx].name;
}

String XMLParser::get_attribute_value(int p_idx) const {
	FAIL_INDEX_V(p_idx, attributes.size(), "");
	return attributes[p_idx].value;
}

bool XMLParser::has_attribute(const String &p_name) const {
	for (int64_t i = 0; i < attributes.size(); i++) {
		if (attributes[i].name == p_name) {
			return true;
		}
	}
	return false;
}

String XMLParser::get_named_attribute_value(const String &p_name) const {
	int64_t idx = -1;
	for (int64_t i = 0; i < attributes.size() && idx < 0; i++) {
		if (attributes[i].name == p_name) {
			idx = i;
		}
	}
	FAIL_COND_V_MSG(idx < 0, "", vformat("Attribute not found: '%s'.", p_name));
	return attributes[idx].value;
}

String XMLParser::get_named_attribute_value_safe(const String &p_name) const {
	for (int64_t i = 0; i < attributes.size(); i++) {
		if (attributes[i].name == p_name) {
			return attributes[i].value;
		}
	}
	return String();
}

void XMLParser::_bind_methods() {
	ClassDB::bind_method("read", &XMLParser::read);
	ClassDB::bind_method("get_node_type", &XMLParser::get_node_type);
	ClassDB::bind_method("get_node_name", &XMLParser::get_node_name);
	ClassDB::bind_method("get_node_data", &XMLParser::get_node_data);
	ClassDB::bind_method("get_node_offset", &XMLParser::get_node_offset);
	ClassDB::bind_method("get_attribute_count", &XMLParser::get_attribute_count);
	ClassDB::bind_method("get_attribute_name", &XMLParser::get_attribute_name);
	ClassDB::bind_method("get_attribute_value", &XMLParser::get_attribute_value);
	ClassDB::bind_method("has_attribute", &XMLParser::has_attribute);
	ClassDB::bind_method("get_named_attribute_value", &XMLParser::get_named_attribute_value);
	ClassDB::bind_method("get_named_attribute_value_safe", &XMLParser::get_named_attribute_value_safe);
	ClassDB::bind_method("is_empty", &XMLParser::is_empty);
	ClassDB::bind_method("get_current_line", &XMLParser::get_current_line);
	ClassDB::bind_method("skip_section", &XMLParser::skip_section);
	ClassDB::bind_method("seek", &XMLParser::seek);
	ClassDB::bind_method("open", &XMLParser::open);
	ClassDB::bind_method("open_buffer", &XMLParser::open_buffer);

	const StringName name = get_class_static();
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_NONE", NODE_NONE);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_ELEMENT", NODE_ELEMENT);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_ELEMENT_END", NODE_ELEMENT_END);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_TEXT", NODE_TEXT);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_COMMENT", NODE_COMMENT);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_CDATA", NODE_CDATA);
	ClassDB::bind_integer_constant(name, "NodeType", "NODE_UNKNOWN", NODE_UNKNOWN);
}
