#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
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
	return reinterpret_cast<HANDLE>(stream);
}

BOOL GetConsoleMode(HANDLE p_console, DWORD *r_mode) {
	StdStreamObject *stream =
			static_cast<StdStreamObject *>(layer::find_handle(p_console, layer::HandleKind::STD_STREAM));
	if (stream == nullptr || r_mode == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	bool console = false;
	DWORD *mode = &stream->mode;
	if (!console_simulated(stream->which, console, mode)) {
		console = isatty(stream->fd) == 1;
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
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	bool console = false;
	DWORD *mode = &stream->mode;
	if (!console_simulated(stream->which, console, mode)) {
		console = isatty(stream->fd) == 1;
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
