#pragma once

#include "core/io/pack_source.h"

#include <cstdint>

// The key of encrypted pack directories and entries, from the build configuration.
extern uint8_t pack_encryption_key[32];

// Pack files (magic "OVPC", formats 2 to 4): stand-alone, appended to a file, inside the
// executable's "pck" section, or sparse with their file data beside them under "res://".
class PackedSourcePCK : public PackSource {
public:
	static constexpr uint32_t PACK_HEADER_MAGIC = 0x4350564F;
	static constexpr uint32_t PACK_FORMAT_VERSION_MIN = 2;
	static constexpr uint32_t PACK_FORMAT_VERSION_MAX = 4;
	// The newest engine whose packs this reader understands.
	static constexpr uint32_t ENGINE_VERSION_MAJOR = 4;
	static constexpr uint32_t ENGINE_VERSION_MINOR = 7;

	enum PackFlags : uint32_t {
		PACK_FLAG_ENCRYPTED_DIRECTORY = 1,
		PACK_FLAG_RELATIVE_BASE = 2,
		PACK_FLAG_SPARSE = 4,
	};
	enum PackFileFlags : uint32_t {
		PACK_FILE_FLAG_ENCRYPTED = 1,
		PACK_FILE_FLAG_REMOVAL = 2,
		PACK_FILE_FLAG_DELTA = 4,
	};

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, const PackedFileEntry &p_entry) override;
};
