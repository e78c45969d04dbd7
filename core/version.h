#pragma once

#include <cstdint>

class Dictionary;
class String;

// The build's version constants, and the dictionary the engine reports them in. The revision hash
// and the time stamp come from the build configuration.

inline constexpr int32_t ORVEL_VERSION_MAJOR = 4;
inline constexpr int32_t ORVEL_VERSION_MINOR = 7;
inline constexpr int32_t ORVEL_VERSION_PATCH = 2;
// One byte per component: 0x040702.
inline constexpr int32_t ORVEL_VERSION_HEX = ORVEL_VERSION_MAJOR * 65536 + ORVEL_VERSION_MINOR * 256 + ORVEL_VERSION_PATCH;
inline constexpr const char *ORVEL_VERSION_STATUS = "stable";
inline constexpr const char *ORVEL_VERSION_BUILD = "custom_build";
// The source revision as 40 lower-case hexadecimal digits; null or empty when the build was not
// told (the ORVEL_VERSION_HASH_TEXT definition).
extern const char *const ORVEL_VERSION_HASH;
extern const uint64_t ORVEL_VERSION_TIMESTAMP;

// The parts of a version, as the build constants give them.
struct VersionFields {
	int32_t major = ORVEL_VERSION_MAJOR;
	int32_t minor = ORVEL_VERSION_MINOR;
	int32_t patch = ORVEL_VERSION_PATCH;
	int32_t hex = ORVEL_VERSION_HEX;
	const char *status = ORVEL_VERSION_STATUS;
	const char *build = ORVEL_VERSION_BUILD;
	const char *hash = ORVEL_VERSION_HASH;
	uint64_t timestamp = ORVEL_VERSION_TIMESTAMP;
};

// "major", "minor", "patch", "hex", "status", "build", "hash" ("unknown" without one), "timestamp"
// and "string", the readable form: "4.7.2-stable (custom_build)", without ".patch" when it is 0.
Dictionary make_version_info(const VersionFields &p_version);

// "major.minor.patch.status.build", then "." and the first nine characters of the revision hash
// when the build has one: "4.7.2.stable.custom_build".
String get_full_version_text();
