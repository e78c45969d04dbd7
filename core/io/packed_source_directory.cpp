#include "core/io/packed_source_directory.h"

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "core/reporting/error_macros.h"

namespace {

// Links may loop; no project nests folders deeper than this.
constexpr int32_t MAX_SCAN_DEPTH = 256;

} // namespace

bool PackedSourceDirectory::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	FAIL_COND_V_MSG(p_offset != 0, false,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
	if (p_path != "res://") {
		return false;
	}
	scan(p_path, p_replace_files);
	return true;
}

void PackedSourceDirectory::scan(const String &p_dir, bool p_replace_files) {
	scan_folder(p_dir, p_replace_files, 0);
}

void PackedSourceDirectory::scan_folder(const String &p_dir, bool p_replace_files, int32_t p_depth) {
	PackRegistry *registry = PackRegistry::get_singleton();
	Ref<DirAccess> dir = DirAccess::open(p_dir);
	if (registry == nullptr || dir.is_null()) {
		return;
	}
	static const uint8_t NO_DIGEST[16] = {};
	dir->set_include_hidden(true);
	const PackedStringArray files = dir->get_files();
	for (int64_t i = 0; i < files.size(); i++) {
		registry->register_file(p_dir, p_dir.path_join(files[i]), 0, 0, NO_DIGEST, this, p_replace_files);
	}
	if (p_depth >= MAX_SCAN_DEPTH) {
		return;
	}
	const PackedStringArray dirs = dir->get_directories();
	for (int64_t i = 0; i < dirs.size(); i++) {
		scan_folder(p_dir.path_join(dirs[i]), p_replace_files, p_depth + 1);
	}
}

Ref<FileAccess> PackedSourceDirectory::get_file(const String &p_path, const PackedFileEntry &p_entry) {
	Ref<FileAccess> file = FileAccess::create_for_path(p_path);
	if (file.is_null()) {
		return file;
	}
	file->reopen(p_path, FileAccess::READ);
	return file;
}
