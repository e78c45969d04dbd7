#include "core/io/file_access_memory.h"

#include "core/config/project_settings.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/hash_map.h"

#include <cstring>

void FileAccessMemory::register_file(const String &p_name, const Vector<uint8_t> &p_data) {
	if (files == nullptr) {
		files = memnew(Table);
	}
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String name = settings != nullptr ? settings->globalize_path(p_name) : p_name;
	files->insert(name, std::make_shared<Vector<uint8_t>>(p_data));
}

void FileAccessMemory::cleanup() {
	if (files != nullptr) {
		memdelete(files);
		files = nullptr;
	}
}

Ref<FileAccess> FileAccessMemory::create() {
	return memnew(FileAccessMemory);
}

Error FileAccessMemory::open_custom(uint8_t *p_data, uint64_t p_length) {
	entry.reset();
	data = p_data;
	length = p_length;
	pos = 0;
	return OK;
}

Error FileAccessMemory::open_internal(const String &p_path, int p_mode_flags) {
	FAIL_NULL_V(files, ERR_FILE_NOT_FOUND);
	const Entry *E = files->getptr(resolve_path(p_path));
	FAIL_COND_V_MSG(!E, ERR_FILE_NOT_FOUND, vformat("Can't find file '%s'.", p_path));

	// The first open copies bytes still shared with the registering caller; later opens share them.
	entry = *E;
	data = entry->ptrw();
	length = uint64_t(entry->size());
	pos = 0;
	return OK;
}

void FileAccessMemory::seek(uint64_t p_position) {
	FAIL_NULL(data);
	FAIL_COND(p_position > length);
	pos = p_position;
}

void FileAccessMemory::seek_end(int64_t p_position) {
	FAIL_NULL(data);
	FAIL_COND((int64_t)length + p_position < 0);
	seek(length + p_position);
}

uint64_t FileAccessMemory::get_position() const {
	FAIL_NULL_V(data, 0);
	return pos;
}

uint64_t FileAccessMemory::get_length() const {
	FAIL_NULL_V(data, 0);
	return length;
}

uint64_t FileAccessMemory::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	FAIL_NULL_V(p_dst, UINT64_MAX);
	FAIL_NULL_V(data, UINT64_MAX);
	const uint64_t left = length - pos;
	const uint64_t count = p_length < left ? p_length : left;
	if (p_length > left) {
		REPORT_WARNING("Reading less data than requested");
	}
	memcpy(p_dst, data + pos, count);
	pos += count;
	return count;
}

void FileAccessMemory::flush() {
	FAIL_NULL(data);
}

bool FileAccessMemory::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	if (p_length == 0) {
		return true;
	}
	FAIL_NULL_V(p_src, false);
	const uint64_t left = length - pos;
	const uint64_t write = p_length < left ? p_length : left;
	if (write > 0) {
		memcpy(data + pos, p_src, write);
		pos += write;
	}
	FAIL_COND_V_MSG(write < p_length, false, "Writing less data than requested.");
	return true;
}

bool FileAccessMemory::file_exists(const String &p_name) {
	return files != nullptr && files->has(resolve_path(p_name));
}
