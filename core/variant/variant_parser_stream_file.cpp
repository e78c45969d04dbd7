#include "core/variant/variant_parser.h"

#include "core/io/file_access.h"
#include "core/reporting/error_macros.h"

VariantParser::StreamFile::StreamFile() {}

VariantParser::StreamFile::StreamFile(const Ref<FileAccess> &p_file) :
		file(p_file) {}

VariantParser::StreamFile::~StreamFile() {}

uint32_t VariantParser::StreamFile::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	FAIL_COND_V(!p_num_chars, 0);
	FAIL_NULL_V(p_buffer, 0);
	FAIL_COND_V(file.is_null(), 0);

	uint8_t bytes[READAHEAD_SIZE];
	const uint32_t wanted = p_num_chars < READAHEAD_SIZE ? p_num_chars : READAHEAD_SIZE;
	const uint64_t num_read = file->get_buffer(bytes, wanted);
	if (num_read == 0) {
		return 0;
	}
	FAIL_COND_V(num_read == 0xffffffffffffffffULL, 0);
	for (uint64_t i = 0; i < num_read; i++) {
		p_buffer[i] = bytes[i];
	}
	return uint32_t(num_read);
}

bool VariantParser::StreamFile::_at_end() const {
	return file.is_null() || file->eof_reached();
}
