#pragma once

// ORVEL_TEST_DATA_DIR: the absolute path of tests/data, as a string literal. It comes from a header
// the build writes, not from the command line, so that only the tests that read fixtures depend on
// where the clone lies and every other test object is shared through the compiler cache.

#include "tests/support/test_data_dir.gen.h"
