#pragma once

#include "core/io/file_access.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <memory>

template <class K, class V, class Hasher, class Comparator>
class HashMap;
struct HashMapHasherDefault;
template <class T>
struct HashMapComparatorDefault;

// A file whose contents lie in a byte buffer: the caller's (open_custom) or an entry of the process-wide
// table of named files (register_file, then an ordinary open). It never grows or shrinks, and close
// leaves it attached. An open entry is held by the file itself, so replacing or dropping it in the
// table never pulls the bytes away; files of one entry share them in place.
class FileAccessMemory : public FileAccess {
	OVCLASS(FileAccessMemory, FileAccess);

	using Entry = std::shared_ptr<Vector<uint8_t>>;
	using Table = HashMap<String, Entry, HashMapHasherDefault, HashMapComparatorDefault<String>>;

	uint8_t *data = nullptr; // First byte of the open buffer; null when nothing is open. Not owned.
	uint64_t length = 0;
	mutable uint64_t pos = 0; // Reads are const and move it.
	Entry entry; // The table entry the file was opened from, if any.

	static inline Table *files = nullptr;

public:
	// Adds or replaces a named file; the bytes are shared, not copied, until first opened.
	static void register_file(const String &p_name, const Vector<uint8_t> &p_data);
	// Drops the table and its entries; files still open keep their bytes.
	static void cleanup();
	// A new in-memory file, in the shape of the create-function table.
	static Ref<FileAccess> create();

	// Attaches the file to the caller's buffer, which must stay alive and unmoved while it is used.
	virtual Error open_custom(uint8_t *p_data, uint64_t p_length);

	uint32_t _get_unix_permissions(const String &p_file) override { return 0; }
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override { return FAILED; }
	bool _get_hidden_attribute(const String &p_file) override { return false; }
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &p_file) override { return false; }
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override { return ERR_UNAVAILABLE; }

	// Opens a table entry; the mode is ignored: nothing is truncated or created.
	Error open_internal(const String &p_path, int p_mode_flags) override;

	uint64_t _get_modified_time(const String &p_file) override { return 0; }
	uint64_t _get_access_time(const String &p_file) override { return 0; }
	int64_t _get_size(const String &p_file) override { return -1; }

	bool is_open() const override { return data != nullptr; }

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override { return pos >= length; }

	using FileAccess::get_buffer;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return pos < length ? OK : ERR_FILE_EOF; }
	Error resize(int64_t p_length) override { return ERR_UNAVAILABLE; }
	void flush() override;
	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override {}
	bool file_exists(const String &p_name) override;

	FileAccessMemory() = default;
};
