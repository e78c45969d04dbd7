#pragma once

#include "core/io/file_access.h"
#include "core/io/pack_registry.h"

#include <cstdint>

// A read-only file over one registered pack entry: the entry's bytes in the pack file, the separate
// file of a sparse pack, or the plain data of an encrypted entry. Usable from construction; when
// the underlying file cannot be opened, is_open is false.
class FileAccessPack : public FileAccess {
	OVCLASS(FileAccessPack, FileAccess);

	PackedFileEntry entry;
	String path; // As the caller wrote it.
	mutable uint64_t pos = 0; // Within the entry.
	mutable bool eof = false;
	uint64_t base_offset = 0; // The entry's first byte in f.
	Ref<FileAccess> f;

	void open_sparse_file();
	void open_pack_file();
	void open_encrypted_layer();

public:
	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	// A pack file object cannot be reopened.
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

	bool is_open() const override;
	String get_path() const override { return path; }
	String get_path_absolute() const override { return path; }

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return pos; }
	uint64_t get_length() const override { return entry.size; }
	bool eof_reached() const override { return eof; }

	using FileAccess::get_buffer;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	void set_big_endian(bool p_big_endian) override;

	Error get_error() const override { return eof ? ERR_FILE_EOF : OK; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override;
	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override { f.unref(); }
	bool file_exists(const String &p_name) override { return false; }

	FileAccessPack(const String &p_path, const PackedFileEntry &p_entry);
};
