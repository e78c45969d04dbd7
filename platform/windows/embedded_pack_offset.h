#pragma once

#include <cstdint>

class FileAccess;
template <class T>
class Ref;

// Where packaging put a pack inside a Windows executable: the file offset of the raw data of its
// section named "pck", found by walking the PE headers. 0 for a file that is no PE image or has no
// such section. The walk reads only within the file, whatever its headers claim.
uint64_t read_embedded_pack_offset(const Ref<FileAccess> &p_executable);
