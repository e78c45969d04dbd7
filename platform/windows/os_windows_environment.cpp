// The environment, standard streams, locale, executable path and folders of the Windows OS layer.
#include "platform/windows/os_windows.h"

#include "core/io/file_access.h"
#include "core/string/vformat.h"
#include "core/string/utf16_string.h"
#include "platform/windows/embedded_pack_offset.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/shlobj.h"

#include <algorithm>

using namespace win32;

namespace {

// The longest variable the system keeps, in UTF-16 units with the terminator.
constexpr int64_t OS_ENVIRONMENT_MAX_LENGTH = 32767;
constexpr DWORD OS_EXECUTABLE_PATH_BUFFER = 4096;
constexpr DWORD OS_TEMP_PATH_BUFFER = 262;

String os_env_from_wide(const WCHAR *p_text) {
	String text;
	text.append_utf16(p_text);
	return text;
}

bool os_env_name_valid(const String &p_var) {
	return !p_var.is_empty() && p_var.find_char('=') == -1;
}

struct OSLocaleEntry {
	const char *name;
	WORD primary;
	WORD sub; // 0: the language as a whole.
};

const OSLocaleEntry OS_LOCALE_TABLE[] = {
	{ "ar", 1, 0 },
	{ "ar_AE", 1, 14 },
	{ "ar_BH", 1, 15 },
	{ "ar_DZ", 1, 5 },
	{ "ar_EG", 1, 3 },
	{ "ar_IQ", 1, 2 },
	{ "ar_JO", 1, 11 },
	{ "ar_KW", 1, 13 },
	{ "ar_LB", 1, 12 },
	{ "ar_LY", 1, 4 },
	{ "ar_MA", 1, 6 },
	{ "ar_OM", 1, 8 },
	{ "ar_QA", 1, 16 },
	{ "ar_SA", 1, 1 },
	{ "ar_SY", 1, 10 },
	{ "ar_TN", 1, 7 },
	{ "ar_YE", 1, 9 },
	{ "be", 35, 0 },
	{ "be_BY", 35, 1 },
	{ "bg", 2, 0 },
	{ "bg_BG", 2, 1 },
	{ "ca", 3, 0 },
	{ "ca_ES", 3, 1 },
	{ "cs", 5, 0 },
	{ "cs_CZ", 5, 1 },
	{ "da", 6, 0 },
	{ "da_DK", 6, 1 },
	{ "de", 7, 0 },
	{ "de_AT", 7, 3 },
	{ "de_CH", 7, 2 },
	{ "de_DE", 7, 1 },
	{ "de_LU", 7, 4 },
	{ "el", 8, 0 },
	{ "el_GR", 8, 1 },
	{ "en", 9, 0 },
	{ "en_AU", 9, 3 },
	{ "en_CA", 9, 4 },
	{ "en_GB", 9, 2 },
	{ "en_IN", 9, 16 },
	{ "en_NZ", 9, 5 },
	{ "en_PH", 9, 13 },
	{ "en_SG", 9, 18 },
	{ "en_US", 9, 1 },
	{ "en_ZA", 9, 7 },
	{ "es", 10, 0 },
	{ "es_AR", 10, 11 },
	{ "es_BO", 10, 16 },
	{ "es_CL", 10, 13 },
	{ "es_CO", 10, 9 },
	{ "es_CR", 10, 5 },
	{ "es_DO", 10, 7 },
	{ "es_EC", 10, 12 },
	{ "es_ES", 10, 1 },
	{ "es_GT", 10, 4 },
	{ "es_HN", 10, 18 },
	{ "es_MX", 10, 2 },
	{ "es_NI", 10, 19 },
	{ "es_PA", 10, 6 },
	{ "es_PE", 10, 10 },
	{ "es_PR", 10, 20 },
	{ "es_PY", 10, 15 },
	{ "es_SV", 10, 17 },
	{ "es_US", 10, 21 },
	{ "es_UY", 10, 14 },
	{ "es_VE", 10, 8 },
	{ "et", 37, 0 },
	{ "et_EE", 37, 1 },
	{ "fi", 11, 0 },
	{ "fi_FI", 11, 1 },
	{ "fr", 12, 0 },
	{ "fr_BE", 12, 2 },
	{ "fr_CA", 12, 3 },
	{ "fr_CH", 12, 4 },
	{ "fr_FR", 12, 1 },
	{ "fr_LU", 12, 5 },
	{ "ga", 60, 0 },
	{ "ga_IE", 60, 2 },
	{ "hi", 57, 0 },
	{ "hi_IN", 57, 1 },
	{ "hr", 26, 0 },
	{ "hr_HR", 26, 1 },
	{ "hu", 14, 0 },
	{ "hu_HU", 14, 1 },
	{ "in", 33, 0 },
	{ "in_ID", 33, 1 },
	{ "is", 15, 0 },
	{ "is_IS", 15, 1 },
	{ "it", 16, 0 },
	{ "it_CH", 16, 2 },
	{ "it_IT", 16, 1 },
	{ "iw", 13, 0 },
	{ "iw_IL", 13, 1 },
	{ "ja", 17, 0 },
	{ "ja_JP", 17, 1 },
	{ "ko", 18, 0 },
	{ "ko_KR", 18, 1 },
	{ "lt", 39, 0 },
	{ "lv", 38, 0 },
	{ "lv_LV", 38, 1 },
	{ "mk", 47, 0 },
	{ "mk_MK", 47, 1 },
	{ "ms", 62, 0 },
	{ "ms_MY", 62, 1 },
	{ "mt", 58, 0 },
	{ "mt_MT", 58, 1 },
	{ "nl", 19, 0 },
	{ "nl_BE", 19, 2 },
	{ "nl_NL", 19, 1 },
	{ "no", 20, 0 },
	{ "no_NO", 20, 1 },
	{ "no_NO_NY", 20, 2 },
	{ "pl", 21, 0 },
	{ "pl_PL", 21, 1 },
	{ "pt", 22, 0 },
	{ "pt_BR", 22, 1 },
	{ "pt_PT", 22, 2 },
	{ "ro", 24, 0 },
	{ "ro_RO", 24, 1 },
	{ "ru", 25, 0 },
	{ "ru_RU", 25, 1 },
	{ "sk", 27, 0 },
	{ "sk_SK", 27, 1 },
	{ "sl", 36, 0 },
	{ "sl_SI", 36, 1 },
	{ "sq", 28, 0 },
	{ "sq_AL", 28, 1 },
	{ "sv", 29, 0 },
	{ "sv_SE", 29, 1 },
	{ "th", 30, 0 },
	{ "th_TH", 30, 1 },
	{ "tr", 31, 0 },
	{ "tr_TR", 31, 1 },
	{ "uk", 34, 0 },
	{ "uk_UA", 34, 1 },
	{ "vi", 42, 0 },
	{ "vi_VN", 42, 1 },
	{ "zh", 4, 0 },
	{ "zh_CN", 4, 2 },
	{ "zh_HK", 4, 3 },
	{ "zh_SG", 4, 4 },
	{ "zh_TW", 4, 1 },
};

OS::StdHandleType os_std_handle_type(DWORD p_which) {
	const HANDLE handle = GetStdHandle(p_which);
	if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
		return OS::STD_HANDLE_INVALID;
	}
	const DWORD type = GetFileType(handle) & ~FILE_TYPE_REMOTE;
	if (type == FILE_TYPE_DISK) {
		return OS::STD_HANDLE_FILE;
	}
	if (type == FILE_TYPE_PIPE) {
		return OS::STD_HANDLE_PIPE;
	}
	if (type == FILE_TYPE_UNKNOWN && GetLastError() != ERROR_SUCCESS) {
		return OS::STD_HANDLE_UNKNOWN;
	}
	DWORD mode = 0;
	if (GetConsoleMode(handle, &mode) || GetLastError() != ERROR_INVALID_HANDLE) {
		return OS::STD_HANDLE_CONSOLE;
	}
	return OS::STD_HANDLE_UNKNOWN;
}

// The known folder of each kind of system folder, in the order of SystemDir.
const KNOWNFOLDERID *const OS_SYSTEM_DIR_FOLDERS[] = {
	&FOLDERID_Desktop,
	&FOLDERID_Pictures,
	&FOLDERID_Documents,
	&FOLDERID_Downloads,
	&FOLDERID_Videos,
	&FOLDERID_Music,
	&FOLDERID_Pictures,
	&FOLDERID_Music,
};

// No known folder has this identifier: a kind outside the table fails as an unknown folder does.
constexpr KNOWNFOLDERID OS_NO_KNOWN_FOLDER = {};

} // namespace

bool OS_Windows::has_environment(const String &p_var) const {
	const Utf16String name = p_var.to_utf16_units();
	return GetEnvironmentVariableW(name.get_data(), nullptr, 0) != 0;
}

String OS_Windows::get_environment(const String &p_var) const {
	const Utf16String name = p_var.to_utf16_units();
	Vector<WCHAR> value;
	value.resize(OS_ENVIRONMENT_MAX_LENGTH);
	DWORD length = GetEnvironmentVariableW(name.get_data(), value.ptrw(), DWORD(OS_ENVIRONMENT_MAX_LENGTH));
	if (length >= DWORD(OS_ENVIRONMENT_MAX_LENGTH)) {
		// Longer than a Windows variable can be, but another program may have set it: read it whole.
		value.resize(int64_t(length));
		length = GetEnvironmentVariableW(name.get_data(), value.ptrw(), length);
		if (length >= DWORD(value.size())) {
			return String();
		}
	}
	if (length == 0) {
		return String();
	}
	return os_env_from_wide(value.ptr());
}

void OS_Windows::set_environment(const String &p_var, const String &p_value) const {
	FAIL_COND_MSG(!os_env_name_valid(p_var),
			vformat("Invalid environment variable name '%s', cannot be empty or include '='.", p_var));
	const Utf16String name = p_var.to_utf16_units();
	const Utf16String value = p_value.to_utf16_units();
	FAIL_COND_MSG(name.length() + value.length() + 2 > OS_ENVIRONMENT_MAX_LENGTH,
			vformat("Invalid definition for environment variable '%s', cannot exceed 32767 characters.", p_var));
	SetEnvironmentVariableW(name.get_data(), value.get_data());
}

void OS_Windows::unset_environment(const String &p_var) const {
	FAIL_COND_MSG(!os_env_name_valid(p_var),
			vformat("Invalid environment variable name '%s', cannot be empty or include '='.", p_var));
	const Utf16String name = p_var.to_utf16_units();
	SetEnvironmentVariableW(name.get_data(), nullptr);
}

OS::StdHandleType OS_Windows::get_stdin_type() const {
	return os_std_handle_type(STD_INPUT_HANDLE);
}

OS::StdHandleType OS_Windows::get_stdout_type() const {
	return os_std_handle_type(STD_OUTPUT_HANDLE);
}

OS::StdHandleType OS_Windows::get_stderr_type() const {
	return os_std_handle_type(STD_ERROR_HANDLE);
}

String OS_Windows::get_stdin_string(int64_t p_buffer_size) {
	if (get_stdin_type() == STD_HANDLE_INVALID) {
		stdin_ended.store(true);
		return String();
	}
	const Vector<uint8_t> bytes = get_stdin_buffer(p_buffer_size);
	String text;
	if (!bytes.is_empty()) {
		text.append_utf8(reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
	}
	text = text.replace("\r\n", "\n");
	int64_t end = text.length();
	while (end > 0 && text[end - 1] == '\n') {
		end--;
	}
	return text.left(end);
}

Vector<uint8_t> OS_Windows::get_stdin_buffer(int64_t p_buffer_size) {
	Vector<uint8_t> buffer;
	buffer.resize(p_buffer_size);
	// One read asks for at most what a DWORD counts.
	const DWORD wanted = DWORD(std::min<int64_t>(buffer.size(), int64_t(0xFFFFFFFFu)));
	DWORD read = 0;
	const bool ok = ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer.ptrw(), wanted, &read, nullptr);
	if (!ok || (wanted > 0 && read == 0)) {
		stdin_ended.store(true);
	}
	if (!ok) {
		return Vector<uint8_t>();
	}
	buffer.resize(read);
	return buffer;
}

String OS_Windows::get_locale() const {
	const LANGID language = GetUserDefaultUILanguage();
	const WORD primary = language & 0x3FF;
	const WORD sub = language >> 10;
	const char *language_only = nullptr;
	for (const OSLocaleEntry &entry : OS_LOCALE_TABLE) {
		if (entry.primary != primary) {
			continue;
		}
		if (entry.sub == 0) {
			language_only = entry.name;
		} else if (entry.sub == sub) {
			return entry.name;
		}
	}
	return language_only != nullptr ? String(language_only) : String("en");
}

String OS_Windows::get_executable_path() const {
	Vector<WCHAR> buffer;
	buffer.resize(OS_EXECUTABLE_PATH_BUFFER);
	buffer.ptrw()[0] = 0;
	GetModuleFileNameW(nullptr, buffer.ptrw(), OS_EXECUTABLE_PATH_BUFFER);
	return os_env_from_wide(buffer.ptr()).replace("\\", "/");
}

uint64_t OS_Windows::get_embedded_pack_offset() const {
	return read_embedded_pack_offset(FileAccess::open(get_executable_path(), FileAccess::READ));
}

String OS_Windows::get_config_dir() const {
	if (has_environment("APPDATA")) {
		return get_environment("APPDATA").replace("\\", "/");
	}
	return ".";
}

String OS_Windows::get_data_dir() const {
	return get_config_dir();
}

String OS_Windows::get_cache_dir() const {
	// Found once, by whichever thread asks first; static initialisation lets the others wait.
	static const String cache_dir = [this]() {
		String dir;
		if (has_environment("LOCALAPPDATA")) {
			dir = get_environment("LOCALAPPDATA").replace("\\", "/");
		}
		return dir.is_empty() ? get_temp_dir() : dir;
	}();
	return cache_dir;
}

String OS_Windows::get_temp_dir() const {
	// As the system gave it; found once, by whichever thread asks first.
	static const String temp_dir = [this]() {
		String dir;
		Vector<WCHAR> buffer;
		buffer.resize(OS_TEMP_PATH_BUFFER);
		DWORD length = GetTempPathW(OS_TEMP_PATH_BUFFER, buffer.ptrw());
		if (length > 0 && length < OS_TEMP_PATH_BUFFER) {
			dir = os_env_from_wide(buffer.ptr());
			length = GetLongPathNameW(buffer.ptr(), buffer.ptrw(), OS_TEMP_PATH_BUFFER);
			if (length > 0 && length < OS_TEMP_PATH_BUFFER) {
				dir = os_env_from_wide(buffer.ptr());
			}
		}
		return dir.is_empty() ? get_config_dir() : dir;
	}();
	String dir = temp_dir.replace("\\", "/");
	if (dir.ends_with("/")) {
		dir = dir.left(dir.length() - 1);
	}
	return dir;
}

String OS_Windows::get_user_data_dir_for(const String &p_user_dir) const {
	return get_data_dir().path_join(p_user_dir).replace("\\", "/");
}

String OS_Windows::get_system_dir(SystemDir p_dir, bool p_shared_storage) const {
	const bool known = p_dir >= SYSTEM_DIR_DESKTOP && p_dir <= SYSTEM_DIR_RINGTONES;
	const KNOWNFOLDERID &folder = known ? *OS_SYSTEM_DIR_FOLDERS[p_dir] : OS_NO_KNOWN_FOLDER;
	WCHAR *path = nullptr;
	const HRESULT res = SHGetKnownFolderPath(folder, 0, nullptr, &path);
	if (res != S_OK) {
		CoTaskMemFree(path);
	}
	FAIL_COND_V(res != S_OK, String());
	const String dir = os_env_from_wide(path).replace("\\", "/");
	CoTaskMemFree(path);
	return dir;
}

String OS_Windows::expand_home_path(const String &p_path) const {
	if (p_path == "~" || p_path.begins_with("~/") || p_path.begins_with("~\\")) {
		const String profile = get_environment("USERPROFILE");
		if (!profile.is_empty()) {
			return profile + p_path.substr(1);
		}
	}
	return p_path;
}
