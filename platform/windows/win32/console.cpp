#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace win32 {

namespace {

struct StdStreamObject : layer::LayerObject {
	DWORD which;
	int fd;
	DWORD mode;

	StdStreamObject(DWORD p_which, int p_fd, DWORD p_mode) :
			LayerObject(layer::HandleKind::STD_STREAM), which(p_which), fd(p_fd), mode(p_mode) {}
};

StdStreamObject *console_stream(DWORD p_which) {
	static StdStreamObject *streams[3] = {};
	static std::once_flag made;
	std::call_once(made, [] {
		streams[0] = new StdStreamObject(STD_INPUT_HANDLE, 0,
				ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
		streams[1] = new StdStreamObject(STD_OUTPUT_HANDLE, 1, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
		streams[2] = new StdStreamObject(STD_ERROR_HANDLE, 2, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
		for (StdStreamObject *stream : streams) {
			layer::register_handle(stream);
		}
	});
	switch (p_which) {
		case STD_INPUT_HANDLE:
			return streams[0];
		case STD_OUTPUT_HANDLE:
			return streams[1];
		case STD_ERROR_HANDLE:
			return streams[2];
	}
	return nullptr;
}

// The descriptor a standard stream stands for: its own, unless a test connected it elsewhere.
int console_stream_fd(const StdStreamObject *p_stream) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	auto found = state.std_fds.find(p_stream->which);
	return found != state.std_fds.end() ? found->second : p_stream->fd;
}

StdStreamObject *console_find_stream(HANDLE p_handle) {
	return static_cast<StdStreamObject *>(layer::find_handle(p_handle, layer::HandleKind::STD_STREAM));
}

// The simulated console setting of a standard handle, when a test made one.
bool console_simulated(DWORD p_which, bool &r_console, DWORD *&r_mode) {
	layer::SimState &state = layer::sim_state();
	auto found = state.consoles.find(p_which);
	if (found == state.consoles.end()) {
		return false;
	}
	r_console = found->second.first;
	r_mode = &found->second.second;
	return true;
}

// Whether the handle is a console, as GetConsoleMode decides it.
bool console_is_console(StdStreamObject *p_stream, int p_fd) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	bool console = false;
	DWORD *mode = nullptr;
	if (!console_simulated(p_stream->which, console, mode)) {
		console = isatty(p_fd) == 1;
	}
	return console;
}

// The attributes of each console, by the identity of the terminal behind it: output and error on one
// terminal share them.
constexpr WORD CONSOLE_FIRST_ATTRIBUTES = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

struct ConsoleAttributes {
	std::mutex mutex;
	std::map<std::pair<uint64_t, uint64_t>, WORD> by_console;
};

ConsoleAttributes &console_attributes() {
	static ConsoleAttributes attributes;
	return attributes;
}

std::pair<uint64_t, uint64_t> console_identity(int p_fd) {
	struct stat info;
	if (fstat(p_fd, &info) != 0) {
		return { 0, 0 };
	}
	return { uint64_t(info.st_dev), uint64_t(info.st_ino) };
}

// Console colour bits (1 blue, 2 green, 4 red) to the terminal's (1 red, 2 green, 4 blue).
int console_terminal_colour(WORD p_bits) {
	return ((p_bits & 4) ? 1 : 0) | ((p_bits & 2) ? 2 : 0) | ((p_bits & 1) ? 4 : 0);
}

// The select-graphic-rendition sequence for the attributes: a reset, then what differs from the
// terminal's own colours.
std::string console_sgr(WORD p_attributes) {
	std::string sequence = "\x1b[0";
	const WORD foreground = p_attributes & 0x0F;
	const WORD background = (p_attributes >> 4) & 0x0F;
	if (foreground != CONSOLE_FIRST_ATTRIBUTES) {
		const int base = (foreground & FOREGROUND_INTENSITY) ? 90 : 30;
		sequence += ";" + std::to_string(base + console_terminal_colour(foreground));
	}
	if (background != 0) {
		const int base = (background & 8) ? 100 : 40;
		sequence += ";" + std::to_string(base + console_terminal_colour(background));
	}
	return sequence + "m";
}

bool console_write_all(int p_fd, const void *p_data, size_t p_size, size_t &r_written) {
	r_written = 0;
	const uint8_t *data = static_cast<const uint8_t *>(p_data);
	while (r_written < p_size) {
		const ssize_t wrote = write(p_fd, data + r_written, p_size - r_written);
		if (wrote < 0) {
			if (errno == EINTR) {
				continue;
			}
			return false;
		}
		r_written += size_t(wrote);
	}
	return true;
}

std::atomic<UINT> console_input_code_page{ 437 };
std::atomic<UINT> console_output_code_page{ 437 };

// Console control events arrive as signals; the signal handler only writes the event into a pipe and
// a thread of the layer runs the handlers.
struct CtrlHandlers {
	std::mutex mutex;
	std::vector<PHANDLER_ROUTINE> handlers; // Oldest first.
	bool ignore_ctrl_c = false;
	bool installed = false;
};

CtrlHandlers &ctrl_handlers() {
	static CtrlHandlers handlers;
	return handlers;
}

int console_event_pipe[2] = { -1, -1 };

void console_signal_handler(int p_signal) {
	const int saved_errno = errno;
	const char event = char(p_signal == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT);
	[[maybe_unused]] const ssize_t written = write(console_event_pipe[1], &event, 1);
	errno = saved_errno;
}

// The default handler: the process ends as the signal would have ended it, without a core file.
[[noreturn]] void console_end_process(DWORD p_event) {
	const int signal_number = p_event == CTRL_C_EVENT ? SIGINT : SIGQUIT;
	struct rlimit no_core = { 0, 0 };
	setrlimit(RLIMIT_CORE, &no_core);
	signal(signal_number, SIG_DFL);
	raise(signal_number);
	_exit(128 + signal_number);
}

void console_dispatch(DWORD p_event) {
	std::vector<PHANDLER_ROUTINE> handlers;
	bool ignore = false;
	{
		CtrlHandlers &state = ctrl_handlers();
		std::lock_guard<std::mutex> guard(state.mutex);
		handlers = state.handlers;
		ignore = state.ignore_ctrl_c && p_event == CTRL_C_EVENT;
	}
	for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler) {
		if ((*handler)(p_event)) {
			return;
		}
	}
	if (!ignore) {
		console_end_process(p_event);
	}
}

void console_event_thread() {
	char event = 0;
	while (true) {
		const ssize_t got = read(console_event_pipe[0], &event, 1);
		if (got == 1) {
			console_dispatch(DWORD(uint8_t(event)));
		} else if (got == 0 || errno != EINTR) {
			return;
		}
	}
}

bool console_install_signals() {
	if (pipe2(console_event_pipe, O_CLOEXEC) != 0) {
		layer::set_last_error_from_errno(errno);
		return false;
	}
	std::thread(console_event_thread).detach();
	struct sigaction action = {};
	action.sa_handler = console_signal_handler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGQUIT, &action, nullptr);
	return true;
}

} // namespace

HANDLE GetStdHandle(DWORD p_std_handle) {
	StdStreamObject *stream = console_stream(p_std_handle);
	if (stream == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return INVALID_HANDLE_VALUE;
	}
	const int fd = console_stream_fd(stream);
	if (fd < 0 || fcntl(fd, F_GETFD) == -1) {
		return nullptr; // The process has no such stream.
	}
	return reinterpret_cast<HANDLE>(stream);
}

DWORD GetFileType(HANDLE p_file) {
	StdStreamObject *stream = console_find_stream(p_file);
	if (stream == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FILE_TYPE_UNKNOWN;
	}
	struct stat info;
	if (fstat(console_stream_fd(stream), &info) != 0) {
		layer::set_last_error_from_errno(errno);
		return FILE_TYPE_UNKNOWN;
	}
	SetLastError(ERROR_SUCCESS);
	if (S_ISREG(info.st_mode)) {
		return FILE_TYPE_DISK;
	}
	if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
		return FILE_TYPE_PIPE;
	}
	if (S_ISCHR(info.st_mode)) {
		return FILE_TYPE_CHAR;
	}
	return FILE_TYPE_UNKNOWN;
}

BOOL ReadFile(HANDLE p_file, void *r_buffer, DWORD p_bytes_to_read, DWORD *r_bytes_read, void *p_overlapped) {
	if (r_bytes_read != nullptr) {
		*r_bytes_read = 0;
	}
	StdStreamObject *stream = console_find_stream(p_file);
	if (stream == nullptr || p_overlapped != nullptr || (r_buffer == nullptr && p_bytes_to_read > 0)) {
		SetLastError(stream == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	if (p_bytes_to_read == 0) {
		return TRUE;
	}
	const int fd = console_stream_fd(stream);
	ssize_t got = 0;
	do {
		got = read(fd, r_buffer, p_bytes_to_read);
	} while (got < 0 && errno == EINTR);
	if (got < 0) {
		layer::set_last_error_from_errno(errno);
		return FALSE;
	}
	if (got == 0) {
		struct stat info;
		if (fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
			SetLastError(ERROR_BROKEN_PIPE);
			return FALSE;
		}
	}
	if (r_bytes_read != nullptr) {
		*r_bytes_read = DWORD(got);
	}
	return TRUE;
}

BOOL WriteFile(HANDLE p_file, const void *p_buffer, DWORD p_bytes_to_write, DWORD *r_bytes_written,
		void *p_overlapped) {
	if (r_bytes_written != nullptr) {
		*r_bytes_written = 0;
	}
	StdStreamObject *stream = console_find_stream(p_file);
	if (stream == nullptr || p_overlapped != nullptr || (p_buffer == nullptr && p_bytes_to_write > 0)) {
		SetLastError(stream == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	size_t written = 0;
	const bool wrote = console_write_all(console_stream_fd(stream), p_buffer, p_bytes_to_write, written);
	if (r_bytes_written != nullptr) {
		*r_bytes_written = DWORD(written);
	}
	if (!wrote) {
		layer::set_last_error_from_errno(errno);
		return FALSE;
	}
	return TRUE;
}

BOOL GetConsoleScreenBufferInfo(HANDLE p_console, CONSOLE_SCREEN_BUFFER_INFO *r_info) {
	StdStreamObject *stream = console_find_stream(p_console);
	const int fd = stream != nullptr ? console_stream_fd(stream) : -1;
	if (stream == nullptr || r_info == nullptr || !console_is_console(stream, fd)) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	int16_t columns = 80;
	int16_t rows = 25;
	struct winsize size = {};
	if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
		columns = int16_t(std::min<int>(size.ws_col, INT16_MAX));
		rows = int16_t(std::min<int>(size.ws_row, INT16_MAX));
	}
	WORD attributes = CONSOLE_FIRST_ATTRIBUTES;
	{
		ConsoleAttributes &state = console_attributes();
		std::lock_guard<std::mutex> guard(state.mutex);
		auto found = state.by_console.find(console_identity(fd));
		if (found != state.by_console.end()) {
			attributes = found->second;
		}
	}
	*r_info = {};
	r_info->dwSize = { columns, rows };
	r_info->wAttributes = attributes;
	r_info->srWindow = { 0, 0, int16_t(columns - 1), int16_t(rows - 1) };
	r_info->dwMaximumWindowSize = { columns, rows };
	return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE p_console, WORD p_attributes) {
	StdStreamObject *stream = console_find_stream(p_console);
	const int fd = stream != nullptr ? console_stream_fd(stream) : -1;
	if (stream == nullptr || !console_is_console(stream, fd)) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	{
		ConsoleAttributes &state = console_attributes();
		std::lock_guard<std::mutex> guard(state.mutex);
		state.by_console[console_identity(fd)] = p_attributes;
	}
	const std::string sequence = console_sgr(p_attributes);
	size_t written = 0;
	if (!console_write_all(fd, sequence.data(), sequence.size(), written)) {
		layer::set_last_error_from_errno(errno);
		return FALSE;
	}
	return TRUE;
}

BOOL GetConsoleMode(HANDLE p_console, DWORD *r_mode) {
	StdStreamObject *stream =
			static_cast<StdStreamObject *>(layer::find_handle(p_console, layer::HandleKind::STD_STREAM));
	if (stream == nullptr || r_mode == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	const int fd = console_stream_fd(stream);
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	bool console = false;
	DWORD *mode = &stream->mode;
	if (!console_simulated(stream->which, console, mode)) {
		console = isatty(fd) == 1;
	}
	if (!console) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	*r_mode = *mode;
	return TRUE;
}

BOOL SetConsoleMode(HANDLE p_console, DWORD p_mode) {
	StdStreamObject *stream =
			static_cast<StdStreamObject *>(layer::find_handle(p_console, layer::HandleKind::STD_STREAM));
	if (stream == nullptr || layer::sim_failure(sim::Failure::SET_CONSOLE_MODE)) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	const int fd = console_stream_fd(stream);
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	bool console = false;
	DWORD *mode = &stream->mode;
	if (!console_simulated(stream->which, console, mode)) {
		console = isatty(fd) == 1;
	}
	if (!console) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	*mode = p_mode;
	return TRUE;
}

UINT GetConsoleCP() {
	return console_input_code_page.load();
}

UINT GetConsoleOutputCP() {
	return console_output_code_page.load();
}

BOOL SetConsoleCP(UINT p_code_page) {
	if (p_code_page == 0) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	console_input_code_page.store(p_code_page);
	return TRUE;
}

BOOL SetConsoleOutputCP(UINT p_code_page) {
	if (p_code_page == 0) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	console_output_code_page.store(p_code_page);
	return TRUE;
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE p_handler, BOOL p_add) {
	CtrlHandlers &state = ctrl_handlers();
	std::lock_guard<std::mutex> guard(state.mutex);
	if (!state.installed) {
		if (!console_install_signals()) {
			return FALSE;
		}
		state.installed = true;
	}
	if (p_handler == nullptr) {
		state.ignore_ctrl_c = p_add != FALSE;
		return TRUE;
	}
	if (p_add) {
		state.handlers.push_back(p_handler);
		return TRUE;
	}
	for (auto handler = state.handlers.rbegin(); handler != state.handlers.rend(); ++handler) {
		if (*handler == p_handler) {
			state.handlers.erase(std::next(handler).base());
			return TRUE;
		}
	}
	SetLastError(ERROR_INVALID_PARAMETER);
	return FALSE;
}

} // namespace win32
