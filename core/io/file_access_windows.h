#pragma once

#include "core/io/file_access.h"

#include <cstdio>

// Stand-in: the operating system's file kind, written over POSIX until the Windows file access of
// the platform layer takes over its slots (and moves to drivers/windows with it). Opens with the four
// modes; a missing file gives ERR_FILE_NOT_FOUND, any other failure ERR_FILE_CANT_OPEN. With
// save-and-swap on, an open with exactly WRITE writes a ".tmp" sibling that replaces the target on
// close. Times are whole seconds; hidden means the name begins with "."; extended attributes are
// the file's "user." attributes.
class FileAccessWindows : public FileAccess {
	OVCLASS(FileAccessWindows, FileAccess);

	FILE *f = nullptr;
	int flags = 0;
	String path; // Resolved, as opened.
	String path_src; // As the caller gave it.
	String path_absolute;
	String save_path; // The target a save-and-swap write replaces on close; empty otherwise.
	mutable Error last_error = OK;
	// A C stream needs a seek between a write and a read that follows it.
	mutable bool last_was_write = false;

	static Ref<FileAccess> create_windows();
	String native_absolute(const String &p_path) const;
	void prepare_read() const;
	void prepare_write();

public:
	// Installs the kind in the resources, user data and file-system slots.
	static void initialize();

	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;
	PackedByteArray _get_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	Error _set_extended_attribute(const String &p_file, const String &p_attribute_name,
			const PackedByteArray &p_data) override;
	Error _remove_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	PackedStringArray _get_extended_attributes_list(const String &p_file) override;

	Error open_internal(const String &p_path, int p_mode_flags) override;

	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

	bool is_open() const override { return f != nullptr; }
	String get_path() const override { return path_src; }
	String get_path_absolute() const override { return path_absolute; }

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;

	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return last_error; }
	Error resize(int64_t p_length) override;
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override;

	FileAccessWindows() = default;
	~FileAccessWindows() override;
};
