#include "platform/windows/embedded_pack_offset.h"

#include "core/io/file_access.h"

namespace {

constexpr uint64_t PE_HEADER_POINTER_OFFSET = 0x3C;
constexpr uint32_t PE_SIGNATURE = 0x4550; // "PE\0\0".
constexpr uint64_t PE_FILE_HEADER_SIZE = 20;
constexpr uint64_t PE_SECTION_HEADER_SIZE = 40;
constexpr uint64_t PE_SECTION_RAW_DATA_OFFSET = 20;

} // namespace

uint64_t read_embedded_pack_offset(const Ref<FileAccess> &p_executable) {
	if (p_executable.is_null()) {
		return 0;
	}
	FileAccess &file = *p_executable.ptr();
	const uint64_t length = file.get_length();
	if (length < PE_HEADER_POINTER_OFFSET + 4) {
		return 0;
	}
	file.seek(PE_HEADER_POINTER_OFFSET);
	const uint64_t signature_at = file.get_32();
	if (signature_at + 4 + PE_FILE_HEADER_SIZE > length) {
		return 0;
	}
	file.seek(signature_at);
	if (file.get_32() != PE_SIGNATURE) {
		return 0;
	}
	const uint64_t file_header = signature_at + 4;
	file.seek(file_header + 2);
	const uint64_t section_count = file.get_16();
	file.seek(file_header + 16);
	const uint64_t optional_header_size = file.get_16();
	const uint64_t section_table = file_header + PE_FILE_HEADER_SIZE + optional_header_size;
	for (uint64_t i = 0; i < section_count; i++) {
		const uint64_t header = section_table + i * PE_SECTION_HEADER_SIZE;
		if (header + PE_SECTION_HEADER_SIZE > length) {
			break;
		}
		file.seek(header);
		uint8_t name[8] = {};
		if (file.get_buffer(name, sizeof(name)) != sizeof(name)) {
			break;
		}
		if (name[0] == 'p' && name[1] == 'c' && name[2] == 'k' && name[3] == 0) {
			file.seek(header + PE_SECTION_RAW_DATA_OFFSET);
			return file.get_32();
		}
	}
	return 0;
}
