#include "core/version.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionTest, TheBuildVersionInOrder) {
	const Dictionary info = make_version_info(VersionFields());
	const Array keys = info.keys();
	const char *const expected_keys[] = { "major", "minor", "patch", "hex", "status", "build", "hash", "timestamp", "string" };
	ASSERT_EQ(keys.size(), int64_t(std::size(expected_keys)));
	for (size_t i = 0; i < std::size(expected_keys); i++) {
		EXPECT_EQ(String(keys[int64_t(i)]), expected_keys[i]);
	}
	EXPECT_EQ(int64_t(info["major"]), 4);
	EXPECT_EQ(int64_t(info["minor"]), 7);
	EXPECT_EQ(int64_t(info["patch"]), 2);
	EXPECT_EQ(int64_t(info["hex"]), 0x040702);
	EXPECT_EQ(String(info["status"]), "stable");
	EXPECT_EQ(String(info["build"]), "custom_build");
	EXPECT_EQ(int64_t(info["timestamp"]), 0);
	EXPECT_EQ(String(info["string"]), "4.7.2-stable (custom_build)");
	EXPECT_EQ(info["major"].get_type(), Variant::INT);
	EXPECT_EQ(info["string"].get_type(), Variant::STRING);
}

TEST(VersionTest, PatchZeroAndTheRevisionHash) {
	const char *const hash = "0123456789abcdef0123456789abcdef01234567";
	const struct {
		int32_t patch;
		const char *hash;
		const char *text;
		const char *reported_hash;
	} cases[] = {
		{ 0, nullptr, "4.7-stable (custom_build)", "unknown" },
		{ 0, "", "4.7-stable (custom_build)", "unknown" },
		{ 3, hash, "4.7.3-stable (custom_build)", hash },
	};
	for (const auto &c : cases) {
		VersionFields fields;
		fields.patch = c.patch;
		fields.hash = c.hash;
		const Dictionary info = make_version_info(fields);
		EXPECT_EQ(String(info["string"]), c.text);
		EXPECT_EQ(String(info["hash"]), c.reported_hash);
	}

	VersionFields fields;
	fields.status = "beta";
	fields.build = "official";
	fields.timestamp = 1700000000;
	const Dictionary info = make_version_info(fields);
	EXPECT_EQ(String(info["string"]), "4.7.2-beta (official)");
	EXPECT_EQ(int64_t(info["timestamp"]), 1700000000);
}

} // namespace
