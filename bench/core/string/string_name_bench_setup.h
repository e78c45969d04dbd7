#pragma once

#include "core/string/string_name.h"

// The benchmarks play start-up: the name table is set up once for the whole process.
inline void ensure_string_names_for_bench() {
	static const bool configured = [] {
		StringName::setup();
		return true;
	}();
	(void)configured;
}
