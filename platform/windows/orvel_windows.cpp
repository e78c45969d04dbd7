#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"
#include "platform/windows/os_windows.h"
#include "platform/windows/win32/layer_startup.h"

#include <cstdio>

// Stand-in for the program's wide-character main until start-up exists: it brings up the OS layer
// and the core, names itself and exits.
int main(int argc, char *argv[]) {
	win32::start_layer();
	OS_Windows os(nullptr);
	os.initialize();
	output_ready.set();
	printf("Orvel 0.1.0 - core foundation\n");
	output_ready.clear();
	flush_standard_output();
	os.finalize();
	os.finalize_core();
	return os.get_exit_code();
}
