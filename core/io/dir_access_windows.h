#pragma once

#include "core/io/dir_access.h"

#include <dirent.h>

// Stand-in: the operating system's directory class, written over POSIX until the Windows directory
// access of the platform layer takes over its slots (and moves to drivers/windows with it). A new
// object starts in the process's working directory; every path argument goes through resolve_path,
// which also makes it absolute. "res://" and "user://" objects stay inside their root. The listing
// reports "." and ".."; a name beginning with "." is hidden. The one drive is "/".
class DirAccessWindows : public DirAccess {
	OVCLASS(DirAccessWindows, DirAccess);

	String current_dir; // Absolute, without a trailing slash except for "/".
	DIR *dir_stream = nullptr;
	bool entry_is_dir = false;
	bool entry_is_hidden = false;

	static Ref<DirAccess> create_windows();
	// The root a "res://" or "user://" object may not leave; empty for the file system.
	String confining_root() const;

public:
	// Installs the class in all three slots.
	static void initialize();

	// The base translation, then made absolute against the current directory.
	String resolve_path(const String &p_path) const override;

	Error list_dir_begin() override;
	String next_entry() override;
	bool current_is_dir() const override { return entry_is_dir; }
	bool current_is_hidden() const override { return entry_is_hidden; }
	void list_dir_end() override;

	int drive_count() override { return 1; }
	String drive_name(int p_drive) override;

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(String p_dir) override;

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;
	uint64_t get_space_left() override;

	Error rename(String p_from, String p_to) override;
	Error remove(String p_name) override;

	bool is_link(String p_file) override;
	String read_link(String p_file) override;
	Error create_link(String p_source, String p_target) override;

	String get_filesystem_type() const override;
	// The same file, whatever the spelling of the paths.
	bool is_equivalent(const String &p_path_a, const String &p_path_b) const override;

	DirAccessWindows();
	~DirAccessWindows() override;
};
