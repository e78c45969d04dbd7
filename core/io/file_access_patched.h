#pragma once

#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/templates/vector.h"

#include <cstdint>

// A pack file with the delta patches of later packs applied over it. The patches are applied once,
// by the first operation that needs the contents, and the result is served from memory. A failed
// application is final: every later read answers empty without trying again. Never writes to a pack.
class FileAccessPatched : public FileAccess {
	OVCLASS(FileAccessPatched, FileAccess);

	Ref<FileAccess> old_file; // The file as its pack holds it.
	mutable Vector<uint8_t> patched_data;
	mutable Ref<FileAccessMemory> patched_file; // Over patched_data; null until applied.
	mutable Error patch_error = OK; // Once not OK, no further attempt is made.

	// Builds patched_data and patched_file from the old file and the registry's patches of its path.
	Error _apply_patch() const;
	// Applies the patches when that has not happened yet; false when the contents are unavailable.
	bool ensure_patched() const;

public:
	// Keeps the open old file; nothing is read or applied yet.
	Error open_custom(const Ref<FileAccess> &p_old_file);

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }
	// A patched file is made over an open pack file, never by path.
	Error open_internal(const String &p_path, int p_mode_flags) override { return ERR_UNAVAILABLE; }
	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

	// Never applies the patches.
	bool is_open() const override;

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;

	using FileAccess::get_buffer;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;

	Error get_error() const override;
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override;
	// Changes only the patched contents in memory, within their length.
	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override;

	~FileAccessPatched() override;
};
