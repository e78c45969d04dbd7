#include "core/io/native_path.h"

#include "core/string/narrow_string.h"
#include "core/string/ustring.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool native_path_from(const String &p_path, NarrowString &r_native) {
	if (p_path.find_char(0) != -1) {
		return false;
	}
	r_native = p_path.to_utf8_bytes();
	return true;
}

String string_from_native(const char *p_native) {
	String text;
	text.append_utf8(p_native);
	return text;
}

Error error_from_errno(int p_errno, Error p_default) {
	switch (p_errno) {
		case ENOENT:
			return ERR_FILE_NOT_FOUND;
		case EEXIST:
			return ERR_ALREADY_EXISTS;
		case EACCES:
		case EPERM:
		case EROFS:
			return ERR_FILE_NO_PERMISSION;
		case ENAMETOOLONG:
		case EINVAL:
			return ERR_FILE_BAD_PATH;
		case EBUSY:
			return ERR_BUSY;
		default:
			return p_default;
	}
}

Error create_file_exclusive(const String &p_path) {
	NarrowString native;
	if (!native_path_from(p_path, native)) {
		return ERR_FILE_BAD_PATH;
	}
	const int fd = ::open(native.get_data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (fd < 0) {
		return error_from_errno(errno, ERR_FILE_CANT_OPEN);
	}
	::close(fd);
	return OK;
}
