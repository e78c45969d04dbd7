#pragma once

// The start-up and shutdown a fuzz process plays, so that the leak checker reports only what an
// input leaked.

#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <cstdlib>

// Before the first input: the calling thread takes the main-thread role (class records are built
// there only) and the name table is set up.
inline void fuzz_start_engine() {
	Thread::make_main_thread();
	StringName::setup();
}

// Once the target's classes exist: tears the class database down at exit. Exit handlers run in
// reverse order, so this must come after the first class is made, whose records live in statics
// that are destroyed at exit too.
inline void fuzz_clean_up_classes_at_exit() {
	atexit([] { ClassDB::cleanup(); });
}
