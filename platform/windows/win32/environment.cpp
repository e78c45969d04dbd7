#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/layer_startup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace win32 {

namespace {

// The C library's environment is not safe to change while another thread reads it: every access of
// the layer goes through this lock, as the system serialises its own.
std::mutex &environment_lock() {
	static std::mutex lock;
	return lock;
}

bool environment_read(const std::string &p_name, std::string &r_value) {
	std::lock_guard<std::mutex> guard(environment_lock());
	const char *value = getenv(p_name.c_str());
	if (value == nullptr) {
		return false;
	}
	r_value = value;
	return true;
}

void environment_default(const char *p_name, const std::string &p_value) {
	std::lock_guard<std::mutex> guard(environment_lock());
	if (getenv(p_name) == nullptr && !p_value.empty()) {
		setenv(p_name, p_value.c_str(), 0);
	}
}

// An XDG base folder: the variable when it holds an absolute path, else the folder under home.
std::string environment_xdg_home(const char *p_variable, const std::string &p_home, const char *p_under_home) {
	std::string value;
	if (environment_read(p_variable, value) && !value.empty() && value[0] == '/') {
		return value;
	}
	if (p_home.empty()) {
		return std::string();
	}
	return p_home + p_under_home;
}

struct LanguageEntry {
	const char *language; // As POSIX locale names write it.
	const char *territory; // Empty for the language's default.
	LANGID id;
};

// The interface languages the system knows, by POSIX locale name.
const LanguageEntry ENVIRONMENT_LANGUAGES[] = {
	{ "ar", "", 0x0401 },
	{ "ar", "AE", 0x3801 },
	{ "ar", "BH", 0x3C01 },
	{ "ar", "DZ", 0x1401 },
	{ "ar", "EG", 0x0C01 },
	{ "ar", "IQ", 0x0801 },
	{ "ar", "JO", 0x2C01 },
	{ "ar", "KW", 0x3401 },
	{ "ar", "LB", 0x3001 },
	{ "ar", "LY", 0x1001 },
	{ "ar", "MA", 0x1801 },
	{ "ar", "OM", 0x2001 },
	{ "ar", "QA", 0x4001 },
	{ "ar", "SA", 0x0401 },
	{ "ar", "SY", 0x2801 },
	{ "ar", "TN", 0x1C01 },
	{ "ar", "YE", 0x2401 },
	{ "be", "", 0x0423 },
	{ "be", "BY", 0x0423 },
	{ "bg", "", 0x0402 },
	{ "bg", "BG", 0x0402 },
	{ "ca", "", 0x0403 },
	{ "ca", "ES", 0x0403 },
	{ "cs", "", 0x0405 },
	{ "cs", "CZ", 0x0405 },
	{ "da", "", 0x0406 },
	{ "da", "DK", 0x0406 },
	{ "de", "", 0x0407 },
	{ "de", "AT", 0x0C07 },
	{ "de", "CH", 0x0807 },
	{ "de", "DE", 0x0407 },
	{ "de", "LU", 0x1007 },
	{ "el", "", 0x0408 },
	{ "el", "GR", 0x0408 },
	{ "en", "", 0x0409 },
	{ "en", "AU", 0x0C09 },
	{ "en", "CA", 0x1009 },
	{ "en", "GB", 0x0809 },
	{ "en", "IN", 0x4009 },
	{ "en", "NZ", 0x1409 },
	{ "en", "PH", 0x3409 },
	{ "en", "SG", 0x4809 },
	{ "en", "US", 0x0409 },
	{ "en", "ZA", 0x1C09 },
	{ "es", "", 0x040A },
	{ "es", "AR", 0x2C0A },
	{ "es", "BO", 0x400A },
	{ "es", "CL", 0x340A },
	{ "es", "CO", 0x240A },
	{ "es", "CR", 0x140A },
	{ "es", "DO", 0x1C0A },
	{ "es", "EC", 0x300A },
	{ "es", "ES", 0x040A },
	{ "es", "GT", 0x100A },
	{ "es", "HN", 0x480A },
	{ "es", "MX", 0x080A },
	{ "es", "NI", 0x4C0A },
	{ "es", "PA", 0x180A },
	{ "es", "PE", 0x280A },
	{ "es", "PR", 0x500A },
	{ "es", "PY", 0x3C0A },
	{ "es", "SV", 0x440A },
	{ "es", "US", 0x540A },
	{ "es", "UY", 0x380A },
	{ "es", "VE", 0x200A },
	{ "et", "", 0x0425 },
	{ "et", "EE", 0x0425 },
	{ "fi", "", 0x040B },
	{ "fi", "FI", 0x040B },
	{ "fr", "", 0x040C },
	{ "fr", "BE", 0x080C },
	{ "fr", "CA", 0x0C0C },
	{ "fr", "CH", 0x100C },
	{ "fr", "FR", 0x040C },
	{ "fr", "LU", 0x140C },
	{ "ga", "", 0x043C },
	{ "ga", "IE", 0x083C },
	{ "hi", "", 0x0439 },
	{ "hi", "IN", 0x0439 },
	{ "hr", "", 0x041A },
	{ "hr", "HR", 0x041A },
	{ "hu", "", 0x040E },
	{ "hu", "HU", 0x040E },
	{ "id", "", 0x0421 },
	{ "id", "ID", 0x0421 },
	{ "is", "", 0x040F },
	{ "is", "IS", 0x040F },
	{ "it", "", 0x0410 },
	{ "it", "CH", 0x0810 },
	{ "it", "IT", 0x0410 },
	{ "he", "", 0x040D },
	{ "he", "IL", 0x040D },
	{ "ja", "", 0x0411 },
	{ "ja", "JP", 0x0411 },
	{ "ko", "", 0x0412 },
	{ "ko", "KR", 0x0412 },
	{ "lt", "", 0x0427 },
	{ "lv", "", 0x0426 },
	{ "lv", "LV", 0x0426 },
	{ "mk", "", 0x042F },
	{ "mk", "MK", 0x042F },
	{ "ms", "", 0x043E },
	{ "ms", "MY", 0x043E },
	{ "mt", "", 0x043A },
	{ "mt", "MT", 0x043A },
	{ "nl", "", 0x0413 },
	{ "nl", "BE", 0x0813 },
	{ "nl", "NL", 0x0413 },
	{ "no", "", 0x0414 },
	{ "nb", "NO", 0x0414 },
	{ "nn", "NO", 0x0814 },
	{ "pl", "", 0x0415 },
	{ "pl", "PL", 0x0415 },
	{ "pt", "", 0x0416 },
	{ "pt", "BR", 0x0416 },
	{ "pt", "PT", 0x0816 },
	{ "ro", "", 0x0418 },
	{ "ro", "RO", 0x0418 },
	{ "ru", "", 0x0419 },
	{ "ru", "RU", 0x0419 },
	{ "sk", "", 0x041B },
	{ "sk", "SK", 0x041B },
	{ "sl", "", 0x0424 },
	{ "sl", "SI", 0x0424 },
	{ "sq", "", 0x041C },
	{ "sq", "AL", 0x041C },
	{ "sv", "", 0x041D },
	{ "sv", "SE", 0x041D },
	{ "th", "", 0x041E },
	{ "th", "TH", 0x041E },
	{ "tr", "", 0x041F },
	{ "tr", "TR", 0x041F },
	{ "uk", "", 0x0422 },
	{ "uk", "UA", 0x0422 },
	{ "vi", "", 0x042A },
	{ "vi", "VN", 0x042A },
	{ "zh", "", 0x0404 },
	{ "zh", "CN", 0x0804 },
	{ "zh", "HK", 0x0C04 },
	{ "zh", "SG", 0x1004 },
	{ "zh", "TW", 0x0404 },
};

constexpr LANGID ENVIRONMENT_DEFAULT_LANGUAGE = 0x0409;

// "en_US.UTF-8@euro" to its language and territory.
void environment_split_locale(const std::string &p_locale, std::string &r_language, std::string &r_territory) {
	const size_t end = p_locale.find_first_of(".@");
	const std::string name = p_locale.substr(0, end);
	const size_t separator = name.find_first_of("_-");
	r_language = name.substr(0, separator);
	r_territory = separator == std::string::npos ? std::string() : name.substr(separator + 1);
}

LANGID environment_language_of(const std::string &p_locale) {
	std::string language;
	std::string territory;
	environment_split_locale(p_locale, language, territory);
	const LanguageEntry *language_only = nullptr;
	for (const LanguageEntry &entry : ENVIRONMENT_LANGUAGES) {
		if (language != entry.language) {
			continue;
		}
		if (entry.territory[0] == '\0') {
			language_only = &entry;
		} else if (territory == entry.territory) {
			return entry.id;
		}
	}
	return language_only != nullptr ? language_only->id : 0;
}

} // namespace

DWORD GetEnvironmentVariableW(LPCWSTR p_name, LPWSTR r_buffer, DWORD p_size) {
	if (p_name == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return 0;
	}
	std::string value;
	if (!environment_read(layer::to_utf8(p_name), value)) {
		SetLastError(ERROR_ENVVAR_NOT_FOUND);
		return 0;
	}
	SetLastError(ERROR_SUCCESS);
	return layer::copy_out(layer::to_utf16(value), r_buffer, p_size);
}

BOOL SetEnvironmentVariableW(LPCWSTR p_name, LPCWSTR p_value) {
	const std::string name = layer::to_utf8(p_name);
	if (name.empty() || name.find('=') != std::string::npos) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return FALSE;
	}
	std::lock_guard<std::mutex> guard(environment_lock());
	const int result = p_value == nullptr ? unsetenv(name.c_str()) : setenv(name.c_str(), layer::to_utf8(p_value).c_str(), 1);
	if (result != 0) {
		layer::set_last_error_from_errno(errno);
		return FALSE;
	}
	return TRUE;
}

DWORD GetTempPathW(DWORD p_buffer_length, LPWSTR r_buffer) {
	std::string folder;
	if (!environment_read("TMPDIR", folder) || folder.empty()) {
		folder = "/tmp";
	}
	while (!folder.empty() && folder.back() == '/') {
		folder.pop_back();
	}
	folder += "/";
	return layer::copy_out(layer::to_utf16(folder), r_buffer, p_buffer_length);
}

LANGID GetUserDefaultUILanguage() {
	{
		layer::SimState &state = layer::sim_state();
		std::lock_guard<std::mutex> guard(state.mutex);
		if (state.ui_language != 0) {
			return state.ui_language;
		}
	}
	for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
		std::string locale;
		if (environment_read(variable, locale) && !locale.empty()) {
			const LANGID id = environment_language_of(locale);
			return id != 0 ? id : ENVIRONMENT_DEFAULT_LANGUAGE;
		}
	}
	return ENVIRONMENT_DEFAULT_LANGUAGE;
}

void start_layer() {
	std::string home;
	environment_read("HOME", home);
	environment_default("APPDATA", environment_xdg_home("XDG_DATA_HOME", home, "/.local/share"));
	environment_default("LOCALAPPDATA", environment_xdg_home("XDG_CACHE_HOME", home, "/.cache"));
	environment_default("USERPROFILE", home);
}

namespace layer {

bool read_environment(const std::string &p_name, std::string &r_value) {
	return environment_read(p_name, r_value);
}

} // namespace layer

} // namespace win32
