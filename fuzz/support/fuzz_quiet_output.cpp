// Linked into every fuzz target: error reports and printed lines stay off so that long runs are not
// slowed by gigabytes of logs. Setting ORVEL_FUZZ_VERBOSE in the environment turns them back on, which
// helps when minimising or reading a crash. The OS loggers follow the same switches. Output is also
// marked ready, as it is once the engine runs: before that, reports bypass the switches and go straight
// to standard error.

#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"

#include <cstdlib>

namespace {

struct FuzzQuietOutput {
	FuzzQuietOutput() {
		if (std::getenv("ORVEL_FUZZ_VERBOSE") != nullptr) {
			return;
		}
		print_error_messages_enabled.clear();
		print_to_stdout_enabled.clear();
		output_ready.set();
	}
};

// The switches are constant-initialised, so clearing them during static start-up is safe.
const FuzzQuietOutput fuzz_quiet_output;

} // namespace
