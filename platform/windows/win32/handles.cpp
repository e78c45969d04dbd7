#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace win32 {

namespace {

struct HandleTable {
	std::mutex mutex;
	std::unordered_map<const void *, layer::LayerObject *> objects;
};

HandleTable &handle_table() {
	static HandleTable table;
	return table;
}

thread_local DWORD handles_last_error = ERROR_SUCCESS;

struct ErrnoMapping {
	int errno_value;
	DWORD error;
};

const ErrnoMapping ERRNO_TO_ERROR[] = {
	{ 0, ERROR_SUCCESS },
	{ ENOENT, ERROR_FILE_NOT_FOUND },
	{ ENOTDIR, ERROR_PATH_NOT_FOUND },
	{ EMFILE, ERROR_TOO_MANY_OPEN_FILES },
	{ ENFILE, ERROR_TOO_MANY_OPEN_FILES },
	{ EACCES, ERROR_ACCESS_DENIED },
	{ EPERM, ERROR_ACCESS_DENIED },
	{ EISDIR, ERROR_ACCESS_DENIED },
	{ EBADF, ERROR_INVALID_HANDLE },
	{ ENOMEM, ERROR_NOT_ENOUGH_MEMORY },
	{ EROFS, ERROR_WRITE_PROTECT },
	{ EIO, ERROR_GEN_FAILURE },
	{ EBUSY, ERROR_BUSY },
	{ ETXTBSY, ERROR_SHARING_VIOLATION },
	{ ENOSYS, ERROR_CALL_NOT_IMPLEMENTED },
	{ EOPNOTSUPP, ERROR_NOT_SUPPORTED },
	{ EEXIST, ERROR_ALREADY_EXISTS },
	{ EINVAL, ERROR_INVALID_PARAMETER },
	{ EPIPE, ERROR_BROKEN_PIPE },
	{ ENOSPC, ERROR_DISK_FULL },
	{ ERANGE, ERROR_INSUFFICIENT_BUFFER },
	{ ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
	{ ENOTEMPTY, ERROR_DIR_NOT_EMPTY },
	{ ETIMEDOUT, ERROR_TIMEOUT },
};

struct ErrorText {
	DWORD error;
	const char16_t *text;
};

// The English texts, each ending in CR LF as the system writes them.
const ErrorText ERROR_TEXTS[] = {
	{ ERROR_SUCCESS, u"The operation completed successfully.\r\n" },
	{ ERROR_INVALID_FUNCTION, u"Incorrect function.\r\n" },
	{ ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n" },
	{ ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n" },
	{ ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file.\r\n" },
	{ ERROR_ACCESS_DENIED, u"Access is denied.\r\n" },
	{ ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n" },
	{ ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command.\r\n" },
	{ ERROR_WRITE_PROTECT, u"The media is write protected.\r\n" },
	{ ERROR_NOT_READY, u"The device is not ready.\r\n" },
	{ ERROR_GEN_FAILURE, u"A device attached to the system is not functioning.\r\n" },
	{ ERROR_SHARING_VIOLATION,
			u"The process cannot access the file because it is being used by another process.\r\n" },
	{ ERROR_HANDLE_EOF, u"Reached the end of the file.\r\n" },
	{ ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n" },
	{ ERROR_BAD_NETPATH, u"The network path was not found.\r\n" },
	{ ERROR_FILE_EXISTS, u"The file exists.\r\n" },
	{ ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n" },
	{ ERROR_BROKEN_PIPE, u"The pipe has been ended.\r\n" },
	{ ERROR_DISK_FULL, u"There is not enough space on the disk.\r\n" },
	{ ERROR_CALL_NOT_IMPLEMENTED, u"This function is not supported on this system.\r\n" },
	{ ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small.\r\n" },
	{ ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect.\r\n" },
	{ ERROR_MOD_NOT_FOUND, u"The specified module could not be found.\r\n" },
	{ ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found.\r\n" },
	{ ERROR_DIR_NOT_EMPTY, u"The directory is not empty.\r\n" },
	{ ERROR_BUSY, u"The requested resource is in use.\r\n" },
	{ ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists.\r\n" },
	{ ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long.\r\n" },
	{ ERROR_DIRECTORY, u"The directory name is invalid.\r\n" },
	{ ERROR_INVALID_THREAD_ID, u"The thread identifier is invalid.\r\n" },
	{ ERROR_TIMEOUT, u"This operation returned because the timeout period expired.\r\n" },
};

const char16_t *handles_error_text(DWORD p_error) {
	for (const ErrorText &entry : ERROR_TEXTS) {
		if (entry.error == p_error) {
			return entry.text;
		}
	}
	return nullptr;
}

} // namespace

namespace layer {

HANDLE register_handle(LayerObject *p_object) {
	HandleTable &table = handle_table();
	std::lock_guard<std::mutex> guard(table.mutex);
	table.objects[p_object] = p_object;
	return reinterpret_cast<HANDLE>(p_object);
}

LayerObject *find_handle(const void *p_handle, HandleKind p_kind) {
	HandleTable &table = handle_table();
	std::lock_guard<std::mutex> guard(table.mutex);
	auto found = table.objects.find(p_handle);
	if (found == table.objects.end() || found->second->kind != p_kind) {
		handles_last_error = ERROR_INVALID_HANDLE;
		return nullptr;
	}
	return found->second;
}

bool unregister_handle(const void *p_handle) {
	HandleTable &table = handle_table();
	std::lock_guard<std::mutex> guard(table.mutex);
	return table.objects.erase(p_handle) != 0;
}

DWORD error_from_errno(int p_errno) {
	for (const ErrnoMapping &mapping : ERRNO_TO_ERROR) {
		if (mapping.errno_value == p_errno) {
			return mapping.error;
		}
	}
	return ERROR_GEN_FAILURE;
}

void set_last_error_from_errno(int p_errno) {
	handles_last_error = error_from_errno(p_errno);
}

} // namespace layer

BOOL CloseHandle(HANDLE p_handle) {
	if (p_handle == GetCurrentProcess()) {
		return TRUE; // The pseudo handle needs no closing.
	}
	// Standard streams stay open for the process; modules are released with FreeLibrary.
	if (layer::find_handle(p_handle, layer::HandleKind::STD_STREAM) != nullptr) {
		return TRUE;
	}
	SetLastError(ERROR_INVALID_HANDLE);
	return FALSE;
}

DWORD GetLastError() {
	return handles_last_error;
}

void SetLastError(DWORD p_error) {
	handles_last_error = p_error;
}

DWORD FormatMessageW(DWORD p_flags, const void *p_source, DWORD p_message_id, DWORD p_language_id, LPWSTR p_buffer,
		DWORD p_size, void *p_arguments) {
	if (!(p_flags & FORMAT_MESSAGE_FROM_SYSTEM) || p_buffer == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return 0;
	}
	const char16_t *text = handles_error_text(p_message_id);
	if (text == nullptr) {
		SetLastError(ERROR_MR_MID_NOT_FOUND);
		return 0;
	}
	const std::u16string message(text);
	const DWORD length = DWORD(message.size());
	if (p_flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
		WCHAR *allocated = static_cast<WCHAR *>(malloc((size_t(length) + 1) * sizeof(WCHAR)));
		if (allocated == nullptr) {
			SetLastError(ERROR_NOT_ENOUGH_MEMORY);
			return 0;
		}
		memcpy(allocated, message.c_str(), (size_t(length) + 1) * sizeof(WCHAR));
		*reinterpret_cast<LPWSTR *>(p_buffer) = allocated;
		return length;
	}
	if (p_size < length + 1) {
		SetLastError(ERROR_INSUFFICIENT_BUFFER);
		return 0;
	}
	memcpy(p_buffer, message.c_str(), (size_t(length) + 1) * sizeof(WCHAR));
	return length;
}

HLOCAL LocalFree(HLOCAL p_memory) {
	free(p_memory);
	return nullptr;
}

} // namespace win32
