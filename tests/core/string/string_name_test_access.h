#pragma once

#include "core/string/string_name.h"

#include <cstdint>

// What the tests read of StringName's table: the counts of an entry, its chain links and the
// lifecycle switch.
struct StringNameTestAccess {
	static const StringName::_Data *entry(const StringName &p_name) { return p_name._data; }
	static int32_t refcount(const StringName &p_name) { return p_name._data->refcount.get(); }
	static int32_t static_count(const StringName &p_name) { return p_name._data->static_count.get(); }
	static bool is_configured() { return StringName::configured; }
	// Teardown as it runs with verbose output on, which the test process cannot switch on.
	static void teardown_listing_orphans() { StringName::_teardown(true); }
};

// Sets the table up once for the tests that share the process (start-up does it in the engine).
inline void ensure_string_names_configured() {
	if (!StringNameTestAccess::is_configured()) {
		StringName::setup();
	}
}
