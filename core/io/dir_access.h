#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include <cstdint>

// The one interface to directories, wherever they live: the operating system's file system, the
// project's resources, the user data folder or a mounted pack. Concrete classes supply the
// primitives; the base supplies path translation, the filtered listing, the drive queries, the
// one-call statics and the script interface.
class DirAccess : public RefCounted {
	OVCLASS(DirAccess, RefCounted);

public:
	enum AccessType : int32_t {
		ACCESS_RESOURCES, // "res://".
		ACCESS_USERDATA, // "user://".
		ACCESS_FILESYSTEM, // Operating-system paths.
		ACCESS_MAX,
	};

	typedef Ref<DirAccess> (*CreateFunc)();

private:
	AccessType access_type = ACCESS_FILESYSTEM;
	bool include_navigational = false; // get_next also returns "." and "..".
	bool include_hidden = false; // get_next also returns hidden entries.

	PackedStringArray get_entries(bool p_directories);

protected:
	bool is_temp_dir = false; // Made by create_temp.
	bool keep_temp_dir = false; // The temporary directory survives the object.
	String temp_dir_path; // Absolute path of the temporary directory.

	static void _bind_methods();

	// Copies the contents of the current directory into p_to, which ends in "/", and comes back to
	// the current directory. Directories it is already inside, and the destination, are not entered.
	Error _copy_dir(Ref<DirAccess> &p_target_da, const String &p_to, int p_chmod_flags, bool p_copy_links);
	// Removes a temporary directory with its contents unless it is to be kept.
	void delete_temp_dir();

	// The root directory of the object's kind; empty for the file system.
	String get_root_dir() const;

public:
	// "res://", "user://" or empty, by the object's kind.
	virtual String get_root_prefix() const;
	// The native path of a "res://" or "user://" path; anything else comes back unchanged.
	virtual String resolve_path(const String &p_path) const;

	// The raw listing: begin, names until an empty one, end. "." and ".." come with it when the
	// class reports them.
	virtual Error list_dir_begin() = 0;
	virtual String next_entry() = 0;
	virtual bool current_is_dir() const = 0;
	virtual bool current_is_hidden() const = 0;
	virtual void list_dir_end() = 0;

	virtual int drive_count() = 0;
	virtual String drive_name(int p_drive) = 0;
	virtual String drive_label(int p_drive) { return String(); }
	// The drive whose name begins the current directory, ignoring case; 0 when none does.
	virtual int get_current_drive();
	virtual bool uses_drive_shortcuts() const { return false; }

	virtual Error change_dir(String p_dir) = 0;
	virtual String get_current_dir(bool p_include_drive = true) const = 0;
	// ERR_ALREADY_EXISTS when the directory is there already.
	virtual Error make_dir(String p_dir) = 0;
	virtual Error make_dir_recursive(const String &p_dir);
	virtual Error remove_contents_recursive();

	virtual bool file_exists(String p_file) = 0;
	virtual bool dir_exists(String p_dir) = 0;
	virtual bool can_read_path(const String &p_path) const { return true; }
	virtual bool can_write_path(const String &p_path) const { return true; }
	// Free bytes on the current directory's volume.
	virtual uint64_t get_space_left() = 0;

	virtual Error copy(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	virtual Error rename(String p_from, String p_to) = 0;
	// A file or an empty directory.
	virtual Error remove(String p_name) = 0;

	virtual bool is_link(String p_file) = 0;
	virtual String read_link(String p_file) = 0;
	virtual Error create_link(String p_source, String p_target) = 0;

	virtual String get_filesystem_type() const = 0;
	virtual bool is_case_sensitive(const String &p_path) const { return true; }
	virtual bool is_bundle(const String &p_file) const { return false; }
	// Plain string comparison here; a class that knows its file system does better.
	virtual bool is_equivalent(const String &p_path_a, const String &p_path_b) const { return p_path_a == p_path_b; }

	AccessType get_access_type() const { return access_type; }

	// The filtered listing that scripts see.
	String get_next();
	// Names of the current directory, filtered and sorted by code point.
	PackedStringArray get_files();
	PackedStringArray get_directories();
	static PackedStringArray get_files_at(const String &p_path);
	static PackedStringArray get_directories_at(const String &p_path);

	void set_include_navigational(bool p_enable) { include_navigational = p_enable; }
	bool get_include_navigational() const { return include_navigational; }
	void set_include_hidden(bool p_enable) { include_hidden = p_enable; }
	bool get_include_hidden() const { return include_hidden; }

	Error copy_dir(const String &p_from, String p_to, int p_chmod_flags = -1, bool p_copy_links = false);

	// The create-function table; filled by the OS layer at start-up, the resources entry replaced
	// once a pack is mounted.
	static void set_create_func(AccessType p_access, CreateFunc p_create_func);
	// Empty when the kind has no create function; "res://" and "user://" objects start in their root.
	static Ref<DirAccess> create(AccessType p_access);
	static Ref<DirAccess> create_by_path(const String &p_path);
	// Already changed into the path; empty on failure, with change_dir's error through the pointer.
	static Ref<DirAccess> open(const String &p_path, Error *r_error = nullptr);
	static Ref<DirAccess> create_temp(const String &p_prefix, bool p_keep, Error *r_error);

	// Script-facing forms: the error goes to the calling thread's last open error.
	static Ref<DirAccess> open_bind(const String &p_path);
	static Ref<DirAccess> create_temp_bind(const String &p_prefix = String(), bool p_keep = false);
	static Error get_open_error();

	// The current directory of a fresh object of the kind after changing into the path.
	static String resolve_full_path(const String &p_path, AccessType p_access);
	static bool can_change_into(const String &p_path);

	static int get_drive_count();
	static String get_drive_name(int p_idx);
	static String get_drive_label(int p_idx);

	// One call on a fresh object for the path's kind.
	static Error make_dir_absolute(const String &p_dir);
	static Error make_dir_recursive_absolute(const String &p_dir);
	static bool dir_exists_absolute(const String &p_dir);
	static Error remove_absolute(const String &p_path);
	// Between native, "res://" and "user://" paths.
	static Error copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	static Error rename_absolute(const String &p_from, const String &p_to);

	DirAccess() = default;
	~DirAccess() override;
};
