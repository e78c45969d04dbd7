#include "core/config/engine.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant.h"
#include "core/version_credits.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> key_texts(const Dictionary &p_dictionary) {
	std::vector<std::string> texts;
	const Array keys = p_dictionary.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		texts.push_back(bytes_of(String(keys[i]).to_utf8_bytes()));
	}
	return texts;
}

class EngineInfoTest : public testing::Test {
protected:
	Engine engine;
};

TEST_F(EngineInfoTest, VersionOfThisBuild) {
	const Dictionary info = engine.get_version_info();
	EXPECT_EQ(String(info["string"]), "4.7.2-stable (custom_build)");
	EXPECT_EQ(String(info["hash"]), "unknown"); // The test build is given no revision.
	EXPECT_EQ(int64_t(info["hex"]), 0x040702);
}

TEST_F(EngineInfoTest, CreditsCategoriesInOrder) {
	EXPECT_EQ(key_texts(engine.get_author_info()),
			(std::vector<std::string>{ "lead_developers", "project_managers", "founders", "developers" }));
	EXPECT_EQ(key_texts(engine.get_donor_info()),
			(std::vector<std::string>{ "patrons", "platinum_sponsors", "gold_sponsors", "silver_sponsors",
					"diamond_members", "titanium_members", "platinum_members", "gold_members" }));
	const Dictionary authors = engine.get_author_info();
	const Array developers = authors["developers"];
	ASSERT_GE(developers.size(), 1);
	EXPECT_EQ(developers[0].get_type(), Variant::STRING);
}

TEST_F(EngineInfoTest, EveryCallReturnsNewContainers) {
	Dictionary version = engine.get_version_info();
	version["major"] = 99;
	version.erase("string");
	EXPECT_EQ(int64_t(engine.get_version_info()["major"]), 4);
	EXPECT_TRUE(engine.get_version_info().has("string"));

	Dictionary authors = engine.get_author_info();
	Array developers = authors["developers"];
	const int64_t developer_count = developers.size();
	developers.push_back("Someone Else");
	EXPECT_EQ(Array(engine.get_author_info()["developers"]).size(), developer_count);

	TypedArray<Dictionary> components = engine.get_copyright_info();
	Dictionary first = components[0];
	Array parts = first["parts"];
	Dictionary part = parts[0];
	part["license"] = "Changed";
	first["name"] = "Changed";
	components.clear();
	const Dictionary fresh = engine.get_copyright_info()[0];
	EXPECT_EQ(String(fresh["name"]), "Orvel Engine");
	EXPECT_EQ(String(Dictionary(Array(fresh["parts"])[0])["license"]), "Expat");

	Dictionary licenses = engine.get_license_info();
	licenses.clear();
	EXPECT_EQ(engine.get_license_info().size(), 19);
}

TEST_F(EngineInfoTest, TheEngineComesFirstAndEveryLicenceIsInTheTable) {
	const TypedArray<Dictionary> components = engine.get_copyright_info();
	EXPECT_TRUE(components.is_typed());
	EXPECT_EQ(components.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	ASSERT_EQ(components.size(), int64_t(COPYRIGHT_INFO_COUNT));

	const Dictionary engine_entry = components[0];
	EXPECT_EQ(key_texts(engine_entry), (std::vector<std::string>{ "name", "parts" }));
	const Array engine_parts = engine_entry["parts"];
	ASSERT_EQ(engine_parts.size(), 1);
	const Dictionary engine_part = engine_parts[0];
	EXPECT_EQ(key_texts(engine_part), (std::vector<std::string>{ "files", "copyright", "license" }));
	EXPECT_EQ(String(engine_part["license"]), "Expat");

	const Dictionary licenses = engine.get_license_info();
	for (int64_t i = 0; i < components.size(); i++) {
		const Dictionary component = components[i];
		const Array parts = component["parts"];
		EXPECT_GE(parts.size(), 1) << i;
		for (int64_t j = 0; j < parts.size(); j++) {
			const Dictionary part = parts[j];
			EXPECT_GE(Array(part["files"]).size(), 1);
			const String expression = part["license"];
			const Vector<String> alternatives = expression.split(" or ");
			for (int64_t k = 0; k < alternatives.size(); k++) {
				const Vector<String> identifiers = alternatives[k].split(" and ");
				for (int64_t m = 0; m < identifiers.size(); m++) {
					EXPECT_TRUE(licenses.has(identifiers[m])) << bytes_of(expression.to_utf8_bytes());
				}
			}
		}
	}
}

TEST_F(EngineInfoTest, LicenceTableInOrderReadByteForCharacter) {
	const Dictionary licenses = engine.get_license_info();
	EXPECT_EQ(key_texts(licenses),
			(std::vector<std::string>{ "Apache-2.0", "BSD-2-clause", "BSD-3-clause", "BSL-1.0", "CC0-1.0", "CC-BY-4.0",
					"Expat", "glslang", "FTL", "HarfBuzz", "IJG", "MPL-2.0", "MIT-0", "OFL-1.1", "Unicode", "Unlicense",
					"WOL", "X11", "Zlib" }));

	// A UTF-8 sequence comes out as one character per byte: the copyright sign as U+00C2 U+00A9.
	bool saw_non_ascii = false;
	for (int32_t i = 0; i < LICENSE_COUNT; i++) {
		const String text = licenses[String(LICENSE_NAMES[i])];
		const char *bytes = LICENSE_BODIES[i];
		ASSERT_EQ(text.length(), int64_t(strlen(bytes))) << LICENSE_NAMES[i];
		for (int64_t j = 0; j < text.length(); j++) {
			ASSERT_EQ(uint32_t(text[j]), uint32_t(uint8_t(bytes[j]))) << LICENSE_NAMES[i] << " at " << j;
		}
		saw_non_ascii = saw_non_ascii || text.find(String::chr(0xC2) + String::chr(0xA9)) >= 0;
	}
	EXPECT_TRUE(saw_non_ascii);

	const String own = engine.get_license_text();
	EXPECT_TRUE(own.begins_with("Copyright (c)"));
	EXPECT_GE(own.find("Permission is hereby granted"), 0);
}

} // namespace
