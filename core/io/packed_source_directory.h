#pragma once

#include "core/io/pack_source.h"

#include <cstdint>

class String;

// The project folder mounted as if it were a pack, so that its files stay listed once pack
// directories serve "res://". Accepts only the path "res://".
class PackedSourceDirectory : public PackSource {
	void scan(const String &p_dir, bool p_replace_files);
	void scan_folder(const String &p_dir, bool p_replace_files, int32_t p_depth);

public:
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	// The project-folder file, opened for reading; null when it cannot be opened.
	Ref<FileAccess> get_file(const String &p_path, const PackedFileEntry &p_entry) override;
};
