#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/shlobj.h"

#include <cstring>
#include <fstream>

namespace win32 {

namespace {

struct KnownFolder {
	const KNOWNFOLDERID *id;
	const char *user_dirs_key; // The variable the user-dirs file sets.
	const char *default_name; // The folder under home when the file does not name one.
};

const KnownFolder KNOWN_FOLDERS[] = {
	{ &FOLDERID_Desktop, "XDG_DESKTOP_DIR", "Desktop" },
	{ &FOLDERID_Documents, "XDG_DOCUMENTS_DIR", "Documents" },
	{ &FOLDERID_Downloads, "XDG_DOWNLOAD_DIR", "Downloads" },
	{ &FOLDERID_Videos, "XDG_VIDEOS_DIR", "Videos" },
	{ &FOLDERID_Music, "XDG_MUSIC_DIR", "Music" },
	{ &FOLDERID_Pictures, "XDG_PICTURES_DIR", "Pictures" },
};

// The folder the user-dirs file gives the key: a line KEY="$HOME/Name" or KEY="/absolute/path".
std::string known_folder_from_user_dirs(const std::string &p_home, const char *p_key) {
	std::string config_home;
	if (!layer::read_environment("XDG_CONFIG_HOME", config_home) || config_home.empty() || config_home[0] != '/') {
		config_home = p_home + "/.config";
	}
	std::ifstream file(config_home + "/user-dirs.dirs");
	const std::string prefix = std::string(p_key) + "=\"";
	std::string line;
	while (std::getline(file, line)) {
		if (line.rfind(prefix, 0) != 0) {
			continue;
		}
		const size_t end = line.rfind('"');
		if (end == std::string::npos || end < prefix.size()) {
			return std::string();
		}
		std::string value = line.substr(prefix.size(), end - prefix.size());
		if (value.rfind("$HOME", 0) == 0) {
			value = p_home + value.substr(5);
		}
		return !value.empty() && value[0] == '/' ? value : std::string();
	}
	return std::string();
}

} // namespace

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID p_folder_id, DWORD p_flags, HANDLE p_token, LPWSTR *r_path) {
	if (r_path == nullptr) {
		return E_INVALIDARG;
	}
	*r_path = nullptr;
	const KnownFolder *folder = nullptr;
	for (const KnownFolder &entry : KNOWN_FOLDERS) {
		if (*entry.id == p_folder_id) {
			folder = &entry;
		}
	}
	if (folder == nullptr) {
		return E_INVALIDARG;
	}
	std::string home;
	if (!layer::read_environment("HOME", home) || home.empty()) {
		return E_FAIL;
	}
	std::string path = known_folder_from_user_dirs(home, folder->user_dirs_key);
	if (path.empty()) {
		path = home + "/" + folder->default_name;
	}
	const std::u16string wide = layer::to_utf16(path);
	const size_t bytes = (wide.size() + 1) * sizeof(WCHAR);
	WCHAR *buffer = static_cast<WCHAR *>(CoTaskMemAlloc(bytes));
	if (buffer == nullptr) {
		return E_OUTOFMEMORY;
	}
	memcpy(buffer, wide.c_str(), bytes);
	*r_path = buffer;
	return S_OK;
}

} // namespace win32
