#pragma once

#include "core/object/ref_counted.h"

#include <cstdint>

class FileAccess;
class String;
struct PackedFileEntry;

// One kind of pack (pack file, zip archive, the project folder): mounts packs of its kind into the
// registry and makes the file objects of the entries it registered. Owned by the registry.
class PackSource {
public:
	// True when the pack at the path is of this kind and its entries were registered.
	virtual bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) = 0;
	// A file object reading the entry; null when none can be made.
	virtual Ref<FileAccess> get_file(const String &p_path, const PackedFileEntry &p_entry) = 0;
	virtual ~PackSource() = default;
};
