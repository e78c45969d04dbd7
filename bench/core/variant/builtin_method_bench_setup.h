#pragma once

#include "bench/core/string/string_name_bench_setup.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_utility.h"

// The built-in method tables are registered once for the whole process, as start-up does; every
// benchmark that calls methods by name shares them.
inline void ensure_builtin_methods_for_bench() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_variant_methods();
		return true;
	}();
	(void)registered;
}

// The utility function table, likewise registered once.
inline void ensure_utility_functions_for_bench() {
	static const bool registered = [] {
		ensure_string_names_for_bench();
		register_utility_functions();
		return true;
	}();
	(void)registered;
}
