#pragma once

#include "core/io/file_access.h"

// Stand-in: the named-pipe kind for "pipe://" paths, written over POSIX FIFOs until the Windows pipe
// access of the platform layer takes over its slot (and moves to drivers/windows with it).
// "pipe://name" is the FIFO "name" in the OS layer's temporary folder, made when missing. Opening for
// writing alone fails while nobody reads, as a client finds no server. Pipes have no position,
// length, times or attributes.
class FileAccessWindowsPipe : public FileAccess {
	OVCLASS(FileAccessWindowsPipe, FileAccess);

	int fd = -1;
	String path_src;
	String path_absolute;
	mutable Error last_error = OK;
	mutable bool eof = false;

	static Ref<FileAccess> create_pipe();

public:
	// Installs the kind in the pipe slot.
	static void initialize();

	// The FIFO a "pipe://" path names.
	String resolve_path(const String &p_path) const override;

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }

	Error open_internal(const String &p_path, int p_mode_flags) override;

	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

	bool is_open() const override { return fd >= 0; }
	String get_path() const override { return path_src; }
	String get_path_absolute() const override { return path_absolute; }

	void seek(uint64_t p_position) override {}
	void seek_end(int64_t p_position = 0) override {}
	uint64_t get_position() const override { return 0; }
	uint64_t get_length() const override { return 0; }
	bool eof_reached() const override { return eof; }

	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return last_error; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override {}
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override { return false; }

	FileAccessWindowsPipe() = default;
	~FileAccessWindowsPipe() override;
};
