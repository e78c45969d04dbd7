#pragma once

#include <ioapi.h>

// The zip library's file callbacks over FileAccess, so archives are read wherever files live.
// Reads return what arrived; a short read is never passed off as a full one.
zlib_filefunc64_def zip_io_functions();
