#include "core/io/file_access_zip.h"

#include "core/io/zip_archive.h"
#include "core/reporting/error_macros.h"

#include <unzip.h>

namespace {

constexpr uint64_t SKIP_CHUNK_SIZE = 512;
// The library reads at most this much per call.
constexpr uint64_t MAX_READ_CHUNK = 1u << 30;
// Not inflatable by the library's reader.
constexpr int64_t COMPRESSION_METHOD_BZIP2 = 12;

} // namespace

FileAccessZip::FileAccessZip(const String &p_path) {
	open_internal(p_path, READ);
}

FileAccessZip::~FileAccessZip() {
	close();
}

Error FileAccessZip::open_internal(const String &p_path, int p_mode_flags) {
	close();
	FAIL_COND_V(p_mode_flags & FileAccess::WRITE, FAILED);
	zfile = ZipArchive::get_singleton()->get_file_handle(p_path);
	FAIL_NULL_V(zfile, FAILED);
	unz_file_info64 info;
	const int err = unzGetCurrentFileInfo64(zfile, &info, nullptr, 0, nullptr, 0, nullptr, 0);
	FAIL_COND_V(err != (0), FAILED);
	uncompressed_size = info.uncompressed_size;
	compression_method = int64_t(info.compression_method);
	at_end = false;
	return OK;
}

void FileAccessZip::close() {
	if (zfile == nullptr) {
		return;
	}
	ZipArchive::close_handle(zfile);
	zfile = nullptr;
}

bool FileAccessZip::seek_in_member(uint64_t p_position) {
	FAIL_COND_V_MSG(compression_method == COMPRESSION_METHOD_BZIP2, false, "Can't seek in a member compressed with bzip2.");
	uint64_t current = unztell64(zfile);
	if (p_position < current) {
		// The library cannot go back: restart the member and read forward.
		unzCloseCurrentFile(zfile);
		if (unzOpenCurrentFile(zfile) != UNZ_OK) {
			return false;
		}
		current = 0;
	}
	uint8_t discard[SKIP_CHUNK_SIZE];
	while (current < p_position) {
		const uint64_t step = p_position - current < SKIP_CHUNK_SIZE ? p_position - current : SKIP_CHUNK_SIZE;
		const int read = unzReadCurrentFile(zfile, discard, unsigned(step));
		if (read <= 0) {
			break;
		}
		current += uint64_t(read);
	}
	return true;
}

void FileAccessZip::seek(uint64_t p_position) {
	FAIL_NULL(zfile);
	seek_in_member(p_position);
	at_end = false;
}

void FileAccessZip::seek_end(int64_t p_position) {
	FAIL_NULL(zfile);
	seek_in_member(get_length() + uint64_t(p_position));
	at_end = false;
}

uint64_t FileAccessZip::get_position() const {
	FAIL_NULL_V(zfile, 0);
	return unztell64(zfile);
}

uint64_t FileAccessZip::get_length() const {
	FAIL_NULL_V(zfile, 0);
	return uncompressed_size;
}

bool FileAccessZip::eof_reached() const {
	FAIL_NULL_V(zfile, true);
	return at_end;
}

uint64_t FileAccessZip::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	FAIL_COND_V(!p_dst && p_length > 0, -1);
	FAIL_NULL_V(zfile, -1);
	at_end = unzeof(zfile) != 0;
	if (at_end) {
		return 0;
	}
	uint64_t total = 0;
	while (total < p_length) {
		const uint64_t chunk = p_length - total < MAX_READ_CHUNK ? p_length - total : MAX_READ_CHUNK;
		const int read = unzReadCurrentFile(zfile, p_dst + total, unsigned(chunk));
		FAIL_COND_V(read < 0, read);
		total += uint64_t(read);
		if (uint64_t(read) < chunk) {
			at_end = true;
			break;
		}
	}
	return total;
}

Error FileAccessZip::get_error() const {
	if (zfile == nullptr) {
		return ERR_UNCONFIGURED;
	}
	return eof_reached() ? ERR_FILE_EOF : OK;
}

void FileAccessZip::flush() {
	FAIL_FUNC();
}

bool FileAccessZip::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_FUNC_V(false);
}
