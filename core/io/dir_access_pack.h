#pragma once

#include "core/io/dir_access.h"
#include "core/templates/list.h"

struct PackedDirNode;

// "res://" as the mounted packs show it: lists and walks the registry's tree and refuses every
// change. The registry must exist before the first object is made.
class DirAccessPack : public DirAccess {
	OVCLASS(DirAccessPack, DirAccess);

	const PackedDirNode *current = nullptr; // Not owned.
	List<String> pending_dirs;
	List<String> pending_files;
	bool last_was_dir = false;

	// The node a path names, from the root when absolute, else from the current one; null when none.
	const PackedDirNode *find_dir(const String &p_dir) const;

public:
	Error list_dir_begin() override;
	String next_entry() override;
	bool current_is_dir() const override { return last_was_dir; }
	bool current_is_hidden() const override { return false; }
	void list_dir_end() override;

	int drive_count() override { return 0; }
	String drive_name(int p_drive) override { return String(); }

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(String p_dir) override { return ERR_UNAVAILABLE; }

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;
	uint64_t get_space_left() override { return 0; }

	Error rename(String p_from, String p_to) override { return ERR_UNAVAILABLE; }
	Error remove(String p_name) override { return ERR_UNAVAILABLE; }

	bool is_link(String p_file) override { return false; }
	String read_link(String p_file) override { return p_file; }
	Error create_link(String p_source, String p_target) override { return FAILED; }

	String get_filesystem_type() const override { return "PCK"; }

	// For the create-function table of "res://".
	static Ref<DirAccess> create();

	DirAccessPack();
};
