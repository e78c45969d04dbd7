#include "core/io/xml_parser.h"
#include "core/object/object.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/templates/vector.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// XML from files, fonts and the display server. Every read moves forward, so the node count is
// bounded by the input's length; a borrowed buffer with no trailing zero is read without stepping
// past its end (an exact-size heap copy makes any over-read show).

namespace {

void fuzz_xml_walk(XMLParser &p_parser, size_t p_size) {
	size_t reads = 0;
	uint64_t first_element = UINT64_MAX;
	while (p_parser.read() == OK) {
		if (++reads > p_size + 1) {
			abort();
		}
		if (p_parser.get_node_type() == XMLParser::NODE_TEXT) {
			(void)p_parser.get_node_data();
		} else {
			(void)p_parser.get_node_name();
		}
		for (int i = 0; i < p_parser.get_attribute_count(); i++) {
			(void)p_parser.get_attribute_value(i);
			(void)p_parser.get_named_attribute_value_safe(p_parser.get_attribute_name(i));
		}
		if (p_parser.get_node_type() == XMLParser::NODE_ELEMENT && first_element == UINT64_MAX) {
			first_element = p_parser.get_node_offset();
		}
	}
	if (first_element != UINT64_MAX && p_parser.seek(first_element) == OK) {
		p_parser.skip_section();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	XMLParser::initialize_class();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	Ref<XMLParser> parser;
	parser.instantiate();
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	memcpy(bytes.ptrw(), p_data, p_size);
	if (parser->open_buffer(bytes) != OK) {
		abort();
	}
	fuzz_xml_walk(*parser.ptr(), p_size);

	std::unique_ptr<uint8_t[]> exact(new uint8_t[p_size]);
	memcpy(exact.get(), p_data, p_size);
	if (parser->_open_buffer(exact.get(), p_size) != OK) {
		abort();
	}
	fuzz_xml_walk(*parser.ptr(), p_size);
	parser->close();
	return 0;
}
