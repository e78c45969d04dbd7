#pragma once

#include "core/reporting/error_list.h"

class NarrowString;
class String;

// Paths as the operating system takes them: UTF-8 bytes. A path holding a NUL character is
// refused, since the system would see only the part before it.
bool native_path_from(const String &p_path, NarrowString &r_native);
// A name the system gave back; bytes that are not UTF-8 become replacement characters.
String string_from_native(const char *p_native);
// The engine's code for a failed system call; p_default for anything without a closer match.
Error error_from_errno(int p_errno, Error p_default);
// Creates an empty file where nothing exists, without following a link, readable and writable by
// its owner only. ERR_ALREADY_EXISTS when anything is there already.
Error create_file_exclusive(const String &p_path);
