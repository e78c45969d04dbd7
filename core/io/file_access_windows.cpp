#include "core/io/file_access_windows.h"

#include "core/io/native_path.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

namespace {

const char *const XATTR_NAMESPACE = "user.";

const char *fopen_mode(int p_mode_flags) {
	switch (p_mode_flags) {
		case FileAccess::READ:
			return "rbe";
		case FileAccess::WRITE:
			return "wbe";
		case FileAccess::READ_WRITE:
			return "rb+e";
		case FileAccess::WRITE_READ:
			return "wb+e";
		default:
			return nullptr;
	}
}

bool stat_native(const NarrowString &p_native, struct stat &r_info) {
	return stat(p_native.get_data(), &r_info) == 0;
}

bool windows_file_stat_path(const String &p_native_path, struct stat &r_info) {
	NarrowString native;
	return native_path_from(p_native_path, native) && stat_native(native, r_info);
}

String current_working_dir() {
	char buffer[4096];
	if (getcwd(buffer, sizeof(buffer)) == nullptr) {
		return String();
	}
	return string_from_native(buffer);
}

Error xattr_error(int p_errno) {
	if (p_errno == ENOTSUP) {
		return ERR_UNAVAILABLE;
	}
	return p_errno == ENOENT ? ERR_FILE_NOT_FOUND : FAILED;
}

} // namespace

Ref<FileAccess> FileAccessWindows::create_windows() {
	return Ref<FileAccess>(memnew(FileAccessWindows));
}

void FileAccessWindows::initialize() {
	set_create_func(ACCESS_RESOURCES, &FileAccessWindows::create_windows);
	set_create_func(ACCESS_USERDATA, &FileAccessWindows::create_windows);
	set_create_func(ACCESS_FILESYSTEM, &FileAccessWindows::create_windows);
}

String FileAccessWindows::native_absolute(const String &p_path) const {
	const String resolved = resolve_path(p_path);
	if (resolved.is_absolute_path()) {
		return resolved;
	}
	return current_working_dir().path_join(resolved);
}

Error FileAccessWindows::open_internal(const String &p_path, int p_mode_flags) {
	close();
	last_error = OK;
	const char *mode = fopen_mode(p_mode_flags);
	FAIL_NULL_V(mode, ERR_INVALID_PARAMETER);

	path_src = p_path;
	path = resolve_path(p_path);
	path_absolute = native_absolute(p_path);
	String open_path = path;
	if (p_mode_flags == WRITE && is_save_and_swap_used()) {
		save_path = path;
		open_path = path + ".tmp";
	}

	NarrowString native;
	if (!native_path_from(open_path, native)) {
		save_path = String();
		return ERR_FILE_BAD_PATH;
	}
	struct stat info;
	if (stat_native(native, info) && S_ISDIR(info.st_mode)) {
		save_path = String();
		return ERR_FILE_CANT_OPEN;
	}
	f = fopen(native.get_data(), mode);
	if (f == nullptr) {
		save_path = String();
		return errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
	}
	flags = p_mode_flags;
	last_was_write = false;
	return OK;
}

void FileAccessWindows::close() {
	if (f == nullptr) {
		return;
	}
	fclose(f);
	f = nullptr;
	if (save_path.is_empty()) {
		return;
	}
	NarrowString from;
	NarrowString to;
	if (!native_path_from(save_path + ".tmp", from) || !native_path_from(save_path, to) ||
			::rename(from.get_data(), to.get_data()) != 0) {
		last_error = ERR_FILE_CANT_WRITE;
		REPORT_ERROR(vformat("Could not replace \"%s\" with the file written for it.", save_path));
	}
	save_path = String();
}

FileAccessWindows::~FileAccessWindows() {
	close();
}

void FileAccessWindows::prepare_read() const {
	if (last_was_write) {
		fseeko(f, 0, SEEK_CUR);
		last_was_write = false;
	}
}

void FileAccessWindows::prepare_write() {
	if (!last_was_write) {
		fseeko(f, 0, SEEK_CUR);
		last_was_write = true;
	}
}

void FileAccessWindows::seek(uint64_t p_position) {
	FAIL_NULL(f);
	last_error = OK;
	if (p_position > uint64_t(INT64_MAX) || fseeko(f, off_t(p_position), SEEK_SET) != 0) {
		last_error = ERR_FILE_CANT_READ;
	}
	last_was_write = false;
}

void FileAccessWindows::seek_end(int64_t p_position) {
	FAIL_NULL(f);
	last_error = OK;
	if (fseeko(f, off_t(p_position), SEEK_END) != 0) {
		last_error = ERR_FILE_CANT_READ;
	}
	last_was_write = false;
}

uint64_t FileAccessWindows::get_position() const {
	FAIL_NULL_V(f, 0);
	const off_t position = ftello(f);
	if (position < 0) {
		last_error = ERR_FILE_CANT_READ;
		return 0;
	}
	return uint64_t(position);
}

uint64_t FileAccessWindows::get_length() const {
	FAIL_NULL_V(f, 0);
	fflush(f);
	struct stat info;
	if (fstat(fileno(f), &info) != 0) {
		return 0;
	}
	return uint64_t(info.st_size);
}

bool FileAccessWindows::eof_reached() const {
	return f != nullptr && feof(f) != 0;
}

uint64_t FileAccessWindows::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	FAIL_NULL_V(f, 0);
	FAIL_COND_V(p_dst == nullptr && p_length > 0, 0);
	prepare_read();
	const uint64_t read = fread(p_dst, 1, p_length, f);
	if (read < p_length) {
		last_error = feof(f) ? ERR_FILE_EOF : ERR_FILE_CANT_READ;
	}
	return read;
}

bool FileAccessWindows::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_NULL_V(f, false);
	FAIL_COND_V(p_src == nullptr && p_length > 0, false);
	prepare_write();
	const bool written = fwrite(p_src, 1, p_length, f) == p_length;
	if (!written) {
		last_error = ERR_FILE_CANT_WRITE;
	}
	return written;
}

Error FileAccessWindows::resize(int64_t p_length) {
	FAIL_NULL_V(f, ERR_FILE_CANT_OPEN);
	FAIL_COND_V(p_length < 0, ERR_INVALID_PARAMETER);
	fflush(f);
	if (ftruncate(fileno(f), off_t(p_length)) != 0) {
		return FAILED;
	}
	if (get_position() > uint64_t(p_length)) {
		seek(uint64_t(p_length));
	}
	return OK;
}

void FileAccessWindows::flush() {
	FAIL_NULL(f);
	// Buffered bytes that cannot be written are a write error too.
	if (fflush(f) != 0) {
		last_error = ERR_FILE_CANT_WRITE;
	}
}

bool FileAccessWindows::file_exists(const String &p_name) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_name), info) && !S_ISDIR(info.st_mode);
}

uint64_t FileAccessWindows::_get_modified_time(const String &p_file) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_file), info) ? uint64_t(info.st_mtime) : 0;
}

uint64_t FileAccessWindows::_get_access_time(const String &p_file) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_file), info) ? uint64_t(info.st_atime) : 0;
}

int64_t FileAccessWindows::_get_size(const String &p_file) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_file), info) ? int64_t(info.st_size) : -1;
}

uint32_t FileAccessWindows::_get_unix_permissions(const String &p_file) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_file), info) ? uint32_t(info.st_mode & 07777) : 0;
}

Error FileAccessWindows::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	NarrowString native;
	if (!native_path_from(resolve_path(p_file), native)) {
		return ERR_FILE_BAD_PATH;
	}
	return chmod(native.get_data(), mode_t(p_permissions & 07777)) == 0 ? OK : FAILED;
}

bool FileAccessWindows::_get_hidden_attribute(const String &p_file) {
	return resolve_path(p_file).get_file().begins_with(".");
}

// Hiding is part of the name here, so it cannot be set apart from it.
Error FileAccessWindows::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return ERR_UNAVAILABLE;
}

// Read-only means no one may write.
bool FileAccessWindows::_get_read_only_attribute(const String &p_file) {
	struct stat info;
	return windows_file_stat_path(resolve_path(p_file), info) && (info.st_mode & 0222) == 0;
}

Error FileAccessWindows::_set_read_only_attribute(const String &p_file, bool p_ro) {
	NarrowString native;
	if (!native_path_from(resolve_path(p_file), native)) {
		return ERR_FILE_BAD_PATH;
	}
	struct stat info;
	if (!stat_native(native, info)) {
		return ERR_FILE_NOT_FOUND;
	}
	const mode_t mode = p_ro ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
	return chmod(native.get_data(), mode & 07777) == 0 ? OK : FAILED;
}

PackedByteArray FileAccessWindows::_get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	NarrowString native;
	if (!native_path_from(resolve_path(p_file), native)) {
		return PackedByteArray();
	}
	NarrowString name;
	if (!native_path_from(String(XATTR_NAMESPACE) + p_attribute_name, name)) {
		return PackedByteArray();
	}
	// The value may change between asking its size and reading it; try again when it grew.
	for (int attempt = 0; attempt < 4; attempt++) {
		const ssize_t size = getxattr(native.get_data(), name.get_data(), nullptr, 0);
		if (size <= 0) {
			return PackedByteArray();
		}
		PackedByteArray data;
		if (data.resize(size) != OK) {
			return PackedByteArray();
		}
		const ssize_t read = getxattr(native.get_data(), name.get_data(), data.ptrw(), size_t(size));
		if (read >= 0) {
			data.resize(read);
			return data;
		}
		if (errno != ERANGE) {
			return PackedByteArray();
		}
	}
	return PackedByteArray();
}

Error FileAccessWindows::_set_extended_attribute(const String &p_file, const String &p_attribute_name,
		const PackedByteArray &p_data) {
	NarrowString native;
	NarrowString name;
	if (!native_path_from(resolve_path(p_file), native) || !native_path_from(String(XATTR_NAMESPACE) + p_attribute_name, name)) {
		return ERR_FILE_BAD_PATH;
	}
	if (setxattr(native.get_data(), name.get_data(), p_data.ptr(), size_t(p_data.size()), 0) != 0) {
		return xattr_error(errno);
	}
	return OK;
}

Error FileAccessWindows::_remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	NarrowString native;
	NarrowString name;
	if (!native_path_from(resolve_path(p_file), native) || !native_path_from(String(XATTR_NAMESPACE) + p_attribute_name, name)) {
		return ERR_FILE_BAD_PATH;
	}
	if (removexattr(native.get_data(), name.get_data()) != 0) {
		return xattr_error(errno);
	}
	return OK;
}

PackedStringArray FileAccessWindows::_get_extended_attributes_list(const String &p_file) {
	PackedStringArray names;
	NarrowString native;
	if (!native_path_from(resolve_path(p_file), native)) {
		return names;
	}
	const ssize_t size = listxattr(native.get_data(), nullptr, 0);
	if (size <= 0) {
		return names;
	}
	Vector<char> buffer;
	if (buffer.resize(size) != OK) {
		return names;
	}
	const ssize_t read = listxattr(native.get_data(), buffer.ptrw(), size_t(size));
	if (read <= 0) {
		return names;
	}
	// NUL-separated names; only the user namespace belongs to the engine.
	const char *bytes = buffer.ptr();
	for (ssize_t start = 0; start < read;) {
		ssize_t end = start;
		while (end < read && bytes[end] != '\0') {
			end++;
		}
		String name;
		name.append_utf8(bytes + start, int64_t(end - start));
		if (name.begins_with(XATTR_NAMESPACE)) {
			names.push_back(name.substr(5));
		}
		start = end + 1;
	}
	return names;
}
