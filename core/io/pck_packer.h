#pragma once

#include "core/io/file_access.h"
#include "core/object/ref_counted.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// Writes resource packs ("OVPC", format 4) in three steps: pck_start creates the file and writes the
// header, the add_* methods append file data (optionally encrypted) and remember directory entries,
// and flush writes the directory (optionally encrypted) and closes the file. A packer still open when
// it is destroyed flushes itself.
class PCKPacker : public RefCounted {
	OVCLASS(PCKPacker, RefCounted);

	// One directory entry, in the order files were added.
	struct PackerEntry {
		String path; // Target path, simplified, without "res://".
		String source_path; // Where the data came from; only printed.
		uint64_t offset = 0; // Absolute position of the data in the pack file.
		uint64_t size = 0; // Plain length.
		bool encrypted = false;
		bool removal = false;
		uint8_t md5[16] = {}; // Of the plain data; zero for removals.
	};

	Ref<FileAccess> file; // Null before pck_start and after flush.
	int alignment = 0;
	uint8_t key[32] = {};
	bool encrypt_directory = false;
	uint64_t file_base = 0;
	uint64_t file_base_pos = 0;
	uint64_t dir_offset_pos = 0;
	LocalVector<PackerEntry> entries;

	void pad_to_alignment();
	Vector<uint8_t> key_bytes() const;
	bool uses_placeholder_key() const;
	Error _add_file(const String &p_target_path, const String &p_source_path, const Vector<uint8_t> &p_data,
			bool p_encrypt);
	void store_entry(const Ref<FileAccess> &p_to, const PackerEntry &p_entry);

protected:
	static void _bind_methods();

public:
	static constexpr uint32_t PACK_FORMAT_VERSION = 4;
	// A placeholder that only passes the key check: real keys come from the caller.
	static constexpr const char *DEFAULT_KEY =
			"0000000000000000000000000000000000000000000000000000000000000000";

	Error pck_start(const String &p_pck_path, int p_alignment = 32, const String &p_key = DEFAULT_KEY,
			bool p_encrypt_directory = false);
	Error add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt = false);
	Error add_file_from_buffer(const String &p_target_path, const Vector<uint8_t> &p_data, bool p_encrypt = false);
	Error add_file_removal(const String &p_target_path);
	Error flush(bool p_verbose = false);

	PCKPacker() = default;
	~PCKPacker() override;
};
