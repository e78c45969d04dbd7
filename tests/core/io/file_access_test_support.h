#pragma once

#include "core/io/dir_access.h"
#include "core/io/file_access.h"

#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder under the test's temporary folder, removed with what the test left in it.
class IoTempFolder {
	std::string path;

public:
	IoTempFolder() {
		std::string pattern = testing::TempDir() + "orvel_io_XXXXXX";
		const char *made = mkdtemp(pattern.data());
		path = made != nullptr ? made : "";
	}
	~IoTempFolder() {
		std::error_code error;
		std::filesystem::remove_all(path, error);
	}
	IoTempFolder(const IoTempFolder &) = delete;
	IoTempFolder &operator=(const IoTempFolder &) = delete;

	const std::string &get() const { return path; }
	String text() const { return String(path.c_str()); }
	// The native path of a name inside the folder.
	std::string at(const char *p_name) const { return path + "/" + p_name; }
	String text_at(const char *p_name) const { return String(at(p_name).c_str()); }
};

// A platform layer whose temporary and user data folders the test chooses.
class FolderTestOS : public TestOS {
public:
	String temp_dir = ".";
	String user_data_dir;

	String get_temp_dir() const override { return temp_dir; }
	String get_user_data_dir() const override { return user_data_dir; }
};

inline std::string utf8_of(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

inline std::vector<std::string> utf8_list(const PackedStringArray &p_names) {
	std::vector<std::string> names;
	for (int64_t i = 0; i < p_names.size(); i++) {
		names.push_back(utf8_of(p_names[i]));
	}
	return names;
}

// Writes bytes to a native path outside the file layer.
inline bool write_native_file(const std::string &p_path, const std::string &p_bytes) {
	FILE *file = fopen(p_path.c_str(), "wb");
	if (file == nullptr) {
		return false;
	}
	const bool written = fwrite(p_bytes.data(), 1, p_bytes.size(), file) == p_bytes.size();
	fclose(file);
	return written;
}

inline std::string read_native_file(const std::string &p_path) {
	FILE *file = fopen(p_path.c_str(), "rb");
	if (file == nullptr) {
		return "<missing>";
	}
	std::string bytes;
	char buffer[256];
	size_t read;
	while ((read = fread(buffer, 1, sizeof(buffer), file)) > 0) {
		bytes.append(buffer, read);
	}
	fclose(file);
	return bytes;
}
