#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace win32::layer {

namespace {

char16_t paths_lower(char16_t p_c) {
	return (p_c >= u'A' && p_c <= u'Z') ? char16_t(p_c - u'A' + u'a') : p_c;
}

std::u16string paths_lower(std::u16string p_text) {
	for (char16_t &c : p_text) {
		c = paths_lower(c);
	}
	return p_text;
}

bool paths_is_letter(char16_t p_c) {
	return (p_c >= u'A' && p_c <= u'Z') || (p_c >= u'a' && p_c <= u'z');
}

// Root and the rest of the path joined with exactly one "/".
std::string paths_join(const std::string &p_root, const std::u16string &p_rest) {
	std::string rest = to_utf8(p_rest);
	std::string root = p_root;
	while (!root.empty() && root.back() == '/') {
		root.pop_back();
	}
	if (rest.empty() || rest[0] != '/') {
		rest = "/" + rest;
	}
	return root + rest;
}

std::string paths_drive_root(char16_t p_letter) {
	SimState &state = sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	auto found = state.drives.find(p_letter);
	if (found != state.drives.end()) {
		return found->second;
	}
	return p_letter == u'C' ? std::string("/") : std::string();
}

} // namespace

DWORD posix_path_from_windows(LPCWSTR p_path, std::string &r_path) {
	if (p_path == nullptr) {
		return ERROR_INVALID_PARAMETER;
	}
	std::u16string path(p_path);
	if (path.rfind(u"\\\\?\\UNC\\", 0) == 0) {
		path = u"\\\\" + path.substr(8);
	} else if (path.rfind(u"\\\\?\\", 0) == 0) {
		path = path.substr(4);
	}
	for (char16_t &c : path) {
		if (c == u'\\') {
			c = u'/';
		}
	}
	if (path.rfind(u"//", 0) == 0) {
		const std::u16string lowered = paths_lower(path);
		SimState &state = sim_state();
		std::lock_guard<std::mutex> guard(state.mutex);
		for (const auto &[share, root] : state.network_roots) {
			if (lowered.rfind(share, 0) == 0 && (lowered.size() == share.size() || lowered[share.size()] == u'/')) {
				r_path = paths_join(root, path.substr(share.size()));
				return ERROR_SUCCESS;
			}
		}
		return ERROR_BAD_NETPATH;
	}
	if (path.size() >= 2 && path[1] == u':' && paths_is_letter(path[0])) {
		const char16_t letter = char16_t(paths_lower(path[0]) - u'a' + u'A');
		const std::string root = paths_drive_root(letter);
		if (root.empty()) {
			return ERROR_PATH_NOT_FOUND;
		}
		r_path = paths_join(root, path.substr(2));
		return ERROR_SUCCESS;
	}
	r_path = to_utf8(path);
	return ERROR_SUCCESS;
}

std::u16string windows_path_from_posix(const std::string &p_path) {
	std::u16string converted;
	if (!p_path.empty() && p_path[0] == '/') {
		char16_t best_letter = 0;
		std::string best_root;
		std::map<char16_t, std::string> drives;
		{
			SimState &state = sim_state();
			std::lock_guard<std::mutex> guard(state.mutex);
			drives = state.drives;
		}
		drives.emplace(u'C', "/");
		for (const auto &[letter, root] : drives) {
			std::string trimmed = root;
			while (!trimmed.empty() && trimmed.back() == '/') {
				trimmed.pop_back();
			}
			const bool holds = p_path.rfind(trimmed, 0) == 0 &&
					(p_path.size() == trimmed.size() || p_path[trimmed.size()] == '/');
			if (holds && (best_letter == 0 || trimmed.size() > best_root.size())) {
				best_letter = letter;
				best_root = trimmed;
			}
		}
		if (best_letter != 0) {
			converted = std::u16string(1, best_letter) + u":" + to_utf16(p_path.substr(best_root.size()));
			if (converted.size() == 2) {
				converted += u"/";
			}
		}
	}
	if (converted.empty()) {
		converted = to_utf16(p_path);
	}
	for (char16_t &c : converted) {
		if (c == u'/') {
			c = u'\\';
		}
	}
	return converted;
}

} // namespace win32::layer

namespace win32 {

DWORD GetCurrentDirectoryW(DWORD p_buffer_length, LPWSTR r_buffer) {
	char buffer[PATH_MAX];
	if (getcwd(buffer, sizeof(buffer)) == nullptr) {
		layer::set_last_error_from_errno(errno);
		return 0;
	}
	return layer::copy_out(layer::windows_path_from_posix(buffer), r_buffer, p_buffer_length);
}

BOOL SetCurrentDirectoryW(LPCWSTR p_path) {
	std::string path;
	const DWORD error = layer::posix_path_from_windows(p_path, path);
	if (error != ERROR_SUCCESS) {
		SetLastError(error);
		return FALSE;
	}
	if (chdir(path.c_str()) != 0) {
		layer::set_last_error_from_errno(errno);
		return FALSE;
	}
	return TRUE;
}

DWORD GetLongPathNameW(LPCWSTR p_short_path, LPWSTR r_long_path, DWORD p_buffer_length) {
	// There are no short names here: the long form of an existing path is the path itself.
	std::string path;
	const DWORD error = layer::posix_path_from_windows(p_short_path, path);
	if (error != ERROR_SUCCESS) {
		SetLastError(error);
		return 0;
	}
	if (access(path.c_str(), F_OK) != 0) {
		layer::set_last_error_from_errno(errno);
		return 0;
	}
	return layer::copy_out(std::u16string(p_short_path), r_long_path, p_buffer_length);
}

} // namespace win32
