#include "core/os/atomic_flag.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/reporting/error_macros.h"
#include "core/variant/variant_type_tables.h"

#include <gtest/gtest.h>

// Tests provoke refused allocations with impossible sizes; the sanitizer must answer null as the
// heap would, not stop the process.
extern "C" const char *__asan_default_options() {
	return "allocator_may_return_null=1";
}

extern "C" const char *__tsan_default_options() {
	return "allocator_may_return_null=1";
}

extern "C" const char *__ubsan_default_options() {
	return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	// Death tests fork while other tests may have left threads behind.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Like start-up, the thread that runs main holds the main-thread role.
	Thread::make_main_thread();
	StringName::setup();
	// Every per-type table of values, as start-up fills them.
	register_variant_type_tables();
	// The test process plays start-up: reports reach the handler list.
	output_ready.set();
	const int result = RUN_ALL_TESTS();
	// As shutdown does, so that no interned name outlives the tables.
	unregister_variant_type_tables();
	output_ready.clear();
	return result;
}
