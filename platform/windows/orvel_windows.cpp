#include "core/os/atomic_flag.h"
#include "core/reporting/error_macros.h"

#include <cstdio>

// The program entry. Until start-up exists it brings up the core, names itself and exits.
int main(int argc, char *argv[]) {
	output_ready.set();
	printf("Orvel 0.1.0 - core foundation\n");
	output_ready.clear();
	flush_standard_output();
	return 0;
}
