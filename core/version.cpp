#include "core/version.h"

#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#ifdef ORVEL_VERSION_HASH_TEXT
const char *const ORVEL_VERSION_HASH = ORVEL_VERSION_HASH_TEXT;
#else
const char *const ORVEL_VERSION_HASH = nullptr;
#endif

#ifdef ORVEL_VERSION_TIMESTAMP_VALUE
const uint64_t ORVEL_VERSION_TIMESTAMP = ORVEL_VERSION_TIMESTAMP_VALUE;
#else
const uint64_t ORVEL_VERSION_TIMESTAMP = 0;
#endif

Dictionary make_version_info(const VersionFields &p_version) {
	Dictionary info;
	info["major"] = int64_t(p_version.major);
	info["minor"] = int64_t(p_version.minor);
	info["patch"] = int64_t(p_version.patch);
	info["hex"] = int64_t(p_version.hex);
	info["status"] = String(p_version.status);
	info["build"] = String(p_version.build);
	const bool has_hash = p_version.hash != nullptr && p_version.hash[0] != '\0';
	info["hash"] = String(has_hash ? p_version.hash : "unknown");
	info["timestamp"] = int64_t(p_version.timestamp);

	// Built from the stored entries, so the text always agrees with them.
	String text = String(info["major"]) + "." + String(info["minor"]);
	if (int64_t(info["patch"]) != 0) {
		text += "." + String(info["patch"]);
	}
	text += "-" + String(info["status"]) + " (" + String(info["build"]) + ")";
	info["string"] = text;
	return info;
}

String get_full_version_text() {
	String version = String::num_int64(ORVEL_VERSION_MAJOR) + "." + String::num_int64(ORVEL_VERSION_MINOR) + "." +
			String::num_int64(ORVEL_VERSION_PATCH) + "." + ORVEL_VERSION_STATUS + "." + ORVEL_VERSION_BUILD;
	const String hash = ORVEL_VERSION_HASH != nullptr ? String(ORVEL_VERSION_HASH) : String();
	if (!hash.is_empty()) {
		version += "." + hash.substr(0, 9);
	}
	return version;
}
