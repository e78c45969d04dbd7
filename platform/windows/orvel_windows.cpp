#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"
#include "main/main.h"
#include "platform/windows/os_windows.h"
#include "platform/windows/win32/layer_startup.h"

// Stand-in for the program's wide-character main until the process entry exists: it brings up the
// OS layer and runs start-up, the frame loop and shutdown. A help or version request is a clean
// exit; the exit-code table comes with the process entry.
int main(int argc, char *argv[]) {
	win32::start_layer();
	OS_Windows os(nullptr);
	const Error error = Main::setup(argv[0], int32_t(argc - 1), argv + 1);
	if (error != OK) {
		output_ready.clear();
		flush_standard_output();
		return error == ERR_HELP ? 0 : 1;
	}
	if (Main::start()) {
		os.run();
	}
	Main::cleanup();
	output_ready.clear();
	flush_standard_output();
	return os.get_exit_code();
}
