#pragma once

#include "core/io/pack_source.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// Zip archives (".zip", ".pcz") mounted as packs. Mounting keeps only the archive's path and the
// members' places; every member file opens its own handle on the archive.
class ZipArchive : public PackSource {
	// Where a member is: its archive and its place in the archive's central directory.
	struct ZipEntryRef {
		int32_t archive = -1;
		uint64_t pos_in_zip_directory = 0;
		uint64_t num_of_file = 0;
	};

	static inline ZipArchive *singleton = nullptr;

	LocalVector<String> archives; // An archive's number is its index.
	HashMap<String, ZipEntryRef> entries; // By normalised member path.

public:
	// Created on first use; the registry that it is registered with owns it.
	static ZipArchive *get_singleton();

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, const PackedFileEntry &p_entry) override;

	// Whether a member answers to the path, spelled any way the registry accepts.
	bool file_exists(const String &p_path) const;
	// A library handle positioned on the member and opened for reading, or null.
	void *get_file_handle(const String &p_file) const;
	static void close_handle(void *p_file);

	ZipArchive();
	~ZipArchive() override;
	ZipArchive(const ZipArchive &) = delete;
	ZipArchive &operator=(const ZipArchive &) = delete;
};
