#pragma once

#include "tests/core/config/project_settings_test_support.h"
#include "core/io/pack_registry.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One file of a pack made by the test.
struct PackTestFile {
	std::string path;
	std::string data;
	uint32_t flags = 0;
	uint64_t size_override = UINT64_MAX; // A directory that lies about the size.
};

// The header of a pack made by the test.
struct PackTestHeader {
	uint32_t version = 4;
	uint32_t ver_major = 4;
	uint32_t ver_minor = 7;
	uint32_t ver_patch = 2;
	uint32_t flags = 2; // Data base relative to the pack start.
	uint64_t placed_at = 0; // Where the pack starts in its file; format 2 without a relative base needs it.
	std::string salt; // 32 bytes, format 4 with an encrypted directory and sparse flags.
	int64_t count_override = -1;
};

inline void put_32(std::string &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(char((p_value >> (8 * i)) & 0xFF));
	}
}

inline void put_64(std::string &r_bytes, uint64_t p_value) {
	for (int i = 0; i < 8; i++) {
		r_bytes.push_back(char((p_value >> (8 * i)) & 0xFF));
	}
}

inline void patch_64(std::string &r_bytes, size_t p_at, uint64_t p_value) {
	for (int i = 0; i < 8; i++) {
		r_bytes[p_at + i] = char((p_value >> (8 * i)) & 0xFF);
	}
}

// A pack in the "OVPC" layout: header, directory, then the file data in directory order.
inline std::string make_pack(const std::vector<PackTestFile> &p_files, const PackTestHeader &p_header = {}) {
	std::string pack = "OVPC";
	put_32(pack, p_header.version);
	put_32(pack, p_header.ver_major);
	put_32(pack, p_header.ver_minor);
	put_32(pack, p_header.ver_patch);
	put_32(pack, p_header.flags);
	const size_t file_base_at = pack.size();
	put_64(pack, 0);
	size_t dir_offset_at = 0;
	if (p_header.version >= 3) {
		dir_offset_at = pack.size();
		put_64(pack, 0);
	}
	std::string reserved(64, '\0');
	if (!p_header.salt.empty()) {
		memcpy(reserved.data(), p_header.salt.data(), p_header.salt.size() < 32 ? p_header.salt.size() : 32);
	}
	pack += reserved;
	if (dir_offset_at != 0) {
		patch_64(pack, dir_offset_at, pack.size());
	}
	put_32(pack, p_header.count_override >= 0 ? uint32_t(p_header.count_override) : uint32_t(p_files.size()));
	uint64_t offset = 0;
	for (const PackTestFile &file : p_files) {
		std::string path = file.path;
		while (path.size() % 4 != 0) {
			path.push_back('\0');
		}
		put_32(pack, uint32_t(path.size()));
		pack += path;
		put_64(pack, offset);
		put_64(pack, file.size_override != UINT64_MAX ? file.size_override : file.data.size());
		pack += std::string(16, '\0');
		put_32(pack, file.flags);
		offset += file.data.size();
	}
	const uint64_t data_start = pack.size();
	const bool relative = p_header.version >= 3 || (p_header.flags & 2) != 0;
	patch_64(pack, file_base_at, relative ? data_start : data_start + p_header.placed_at);
	for (const PackTestFile &file : p_files) {
		pack += file.data;
	}
	return pack;
}

// Bytes followed by a pack, its length and the magic: how packs ride at the end of a program.
inline std::string append_pack(const std::string &p_host, const std::string &p_pack) {
	std::string bytes = p_host + p_pack;
	put_64(bytes, p_pack.size());
	bytes += "OVPC";
	return bytes;
}

// A project folder served as "res://", a fresh registry, and the object model for the tests.
class PackTest : public testing::Test {
protected:
	TestOS os; // Encrypted entries draw their IVs from its entropy.
	IoTempFolder folder;
	std::unique_ptr<ProjectSettingsScope> settings;
	std::unique_ptr<PackRegistry> registry;

	void SetUp() override {
		ensure_object_model_ready();
		settings = std::make_unique<ProjectSettingsScope>();
		(*settings)->set_resource_path(folder.text());
		registry = std::make_unique<PackRegistry>();
	}
	void TearDown() override {
		registry.reset();
		settings.reset();
	}

	// Writes the bytes to a file of the project folder; returns its native path.
	String write(const char *p_name, const std::string &p_bytes) {
		EXPECT_TRUE(write_native_file(folder.at(p_name), p_bytes));
		return folder.text_at(p_name);
	}

	static std::string read_all(const Ref<FileAccess> &p_file) {
		std::string bytes(p_file->get_length(), '\0');
		const uint64_t read = p_file->get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
		bytes.resize(read);
		return bytes;
	}

	static std::string read_path(const char *p_path) {
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		return file.is_valid() ? read_all(file) : std::string("<null>");
	}
};
