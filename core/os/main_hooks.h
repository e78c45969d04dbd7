#pragma once

// The first call of the program's main, and the last after a normal shut-down or a test run; not
// called when start-up fails. Nothing needs them yet.
inline void main_start_hook() {}
inline void main_end_hook() {}
