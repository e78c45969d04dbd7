#include "core/io/file_access_windows_pipe.h"

#include "core/io/native_path.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

int open_flags(int p_mode_flags) {
	switch (p_mode_flags) {
		case FileAccess::READ:
			return O_RDONLY;
		case FileAccess::WRITE:
			return O_WRONLY;
		case FileAccess::READ_WRITE:
		case FileAccess::WRITE_READ:
			return O_RDWR;
		default:
			return -1;
	}
}

// A write to a pipe nobody reads must fail with EPIPE, not end the process through SIGPIPE: the
// signal is held back on this thread for the write and a pending one is taken away afterwards.
ssize_t write_without_sigpipe(int p_fd, const uint8_t *p_src, size_t p_length) {
	sigset_t pipe_signal;
	sigset_t previous;
	sigemptyset(&pipe_signal);
	sigaddset(&pipe_signal, SIGPIPE);
	pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
	const ssize_t written = write(p_fd, p_src, p_length);
	const int write_errno = errno;
	if (written < 0 && write_errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
		const timespec no_wait = {};
		while (sigtimedwait(&pipe_signal, nullptr, &no_wait) == -1 && errno == EINTR) {
		}
	}
	pthread_sigmask(SIG_SETMASK, &previous, nullptr);
	errno = write_errno;
	return written;
}

} // namespace

Ref<FileAccess> FileAccessWindowsPipe::create_pipe() {
	return Ref<FileAccess>(memnew(FileAccessWindowsPipe));
}

void FileAccessWindowsPipe::initialize() {
	set_create_func(ACCESS_PIPE, &FileAccessWindowsPipe::create_pipe);
}

String FileAccessWindowsPipe::resolve_path(const String &p_path) const {
	String name = FileAccess::resolve_path(p_path).trim_prefix("pipe://");
	if (name.is_absolute_path()) {
		return name;
	}
	const OS *os = OS::get_singleton();
	return (os != nullptr ? os->get_temp_dir() : String("/tmp")).path_join(name);
}

Error FileAccessWindowsPipe::open_internal(const String &p_path, int p_mode_flags) {
	close();
	last_error = OK;
	eof = false;
	const int flags = open_flags(p_mode_flags);
	FAIL_COND_V(flags < 0, ERR_INVALID_PARAMETER);

	path_src = p_path;
	path_absolute = resolve_path(p_path);
	// A relative name is one file name in the temporary folder, never a way out of it.
	const String name = FileAccess::resolve_path(p_path).trim_prefix("pipe://");
	NarrowString native;
	if ((!name.is_absolute_path() && !name.is_valid_filename()) || !native_path_from(path_absolute, native)) {
		return ERR_FILE_BAD_PATH;
	}
	if (mkfifo(native.get_data(), 0600) != 0 && errno != EEXIST) {
		return ERR_FILE_CANT_OPEN;
	}
	// Never block in the open: a reader is there or not, as with a pipe server.
	const int opened = ::open(native.get_data(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
	if (opened < 0) {
		return errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
	}
	struct stat info;
	if (fstat(opened, &info) != 0 || !S_ISFIFO(info.st_mode)) {
		::close(opened);
		return ERR_FILE_CANT_OPEN;
	}
	// Transfers wait for the other end, as on a pipe.
	fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
	fd = opened;
	return OK;
}

void FileAccessWindowsPipe::close() {
	if (fd >= 0) {
		::close(fd);
		fd = -1;
	}
}

FileAccessWindowsPipe::~FileAccessWindowsPipe() {
	close();
}

uint64_t FileAccessWindowsPipe::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	FAIL_COND_V(fd < 0, 0);
	FAIL_COND_V(p_dst == nullptr && p_length > 0, 0);
	uint64_t total = 0;
	while (total < p_length) {
		const ssize_t got = read(fd, p_dst + total, size_t(p_length - total));
		if (got < 0 && errno == EINTR) {
			continue;
		}
		if (got <= 0) {
			eof = got == 0;
			last_error = got == 0 ? ERR_FILE_EOF : ERR_FILE_CANT_READ;
			break;
		}
		total += uint64_t(got);
	}
	return total;
}

bool FileAccessWindowsPipe::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_COND_V(fd < 0, false);
	FAIL_COND_V(p_src == nullptr && p_length > 0, false);
	uint64_t total = 0;
	while (total < p_length) {
		const ssize_t written = write_without_sigpipe(fd, p_src + total, size_t(p_length - total));
		if (written < 0 && errno == EINTR) {
			continue;
		}
		if (written <= 0) {
			last_error = ERR_FILE_CANT_WRITE;
			return false;
		}
		total += uint64_t(written);
	}
	return true;
}
