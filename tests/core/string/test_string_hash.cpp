#include "core/string/ustring.h"

#include "core/templates/vector.h"
#include "string_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hash_utf8_of(const String &p_text) {
	return bytes_of(p_text.to_utf8_bytes());
}

std::string hex_of(const Vector<uint8_t> &p_bytes) {
	static const char *digits = "0123456789abcdef";
	std::string text;
	for (int64_t i = 0; i < p_bytes.size(); i++) {
		text += digits[p_bytes[i] >> 4];
		text += digits[p_bytes[i] & 0xF];
	}
	return text;
}

TEST(StringHash, KnownValues) {
	EXPECT_EQ(String().hash(), 5381u);
	EXPECT_EQ(String("").hash(), 5381u);
	EXPECT_EQ(String("a").hash(), 177670u);
	EXPECT_EQ(String("ab").hash(), 5863208u);
	EXPECT_EQ(String().hash_64(), 5381u);
	EXPECT_EQ(String("ab").hash_64(), 5863208u);
}

TEST(StringHash, EqualsTheStaticFormsOfTheSameText) {
	const char latin1[] = "caf\xE9 \xFF";
	const String text(latin1);
	ASSERT_EQ(text, String(U"caf\u00E9 \u00FF"));
	const uint32_t expected = text.hash();
	EXPECT_EQ(String::hash(latin1), expected);
	EXPECT_EQ(String::hash(latin1, 6), expected);
	EXPECT_EQ(String::hash(u"caf\u00E9 \u00FF"), expected);
	EXPECT_EQ(String::hash(u"caf\u00E9 \u00FF", 6), expected);
	EXPECT_EQ(String::hash(U"caf\u00E9 \u00FF"), expected);
	EXPECT_EQ(String::hash(U"caf\u00E9 \u00FF", 6), expected);
	EXPECT_EQ(String::hash("abc", 0), 5381u);
	EXPECT_EQ(String::hash("abc", -4), 5381u);
}

TEST(StringHash, LongTextWraps) {
	String text;
	uint32_t expected_32 = 5381;
	uint64_t expected_64 = 5381;
	for (int i = 0; i < 1000; i++) {
		const char32_t unit = char32_t(0x4E00 + i);
		text += unit;
		expected_32 = expected_32 * 33 + unit;
		expected_64 = expected_64 * 33 + unit;
	}
	EXPECT_EQ(text.hash(), expected_32);
	EXPECT_EQ(text.hash_64(), expected_64);
	EXPECT_NE(uint64_t(expected_32), expected_64);
}

TEST(StringDigest, PublishedVectors) {
	EXPECT_EQ(hash_utf8_of(String().md5_text()), "d41d8cd98f00b204e9800998ecf8427e");
	EXPECT_EQ(hash_utf8_of(String("abc").md5_text()), "900150983cd24fb0d6963f7d28e17f72");
	EXPECT_EQ(hash_utf8_of(String("abc").sha1_text()), "a9993e364706816aba3e25717850c26c9cd0d89d");
	EXPECT_EQ(hash_utf8_of(String("abc").sha256_text()),
			"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
	EXPECT_EQ(hash_utf8_of(String().sha256_text()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(StringDigest, DigestsTheUtf8Form) {
	const String e_acute(U"\u00E9");
	// The digests of the two bytes C3 A9, not of the single unit E9.
	EXPECT_EQ(hash_utf8_of(e_acute.md5_text()), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
	EXPECT_NE(hash_utf8_of(e_acute.md5_text()), "3406877694691ddd1dfb0aca54681407");
	EXPECT_EQ(hash_utf8_of(e_acute.sha1_text()), "bf15be717ac1b080b4f1c456692825891ff5073d");
	EXPECT_EQ(hash_utf8_of(e_acute.sha256_text()), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

TEST(StringDigest, BuffersMatchTheTextForms) {
	const String texts[] = { String(), String("abc"), String(U"\u00E9\U0001F600") };
	for (const String &text : texts) {
		SCOPED_TRACE(testing::PrintToString(text));
		const Vector<uint8_t> md5 = text.md5_buffer();
		const Vector<uint8_t> sha1 = text.sha1_buffer();
		const Vector<uint8_t> sha256 = text.sha256_buffer();
		EXPECT_EQ(md5.size(), 16);
		EXPECT_EQ(sha1.size(), 20);
		EXPECT_EQ(sha256.size(), 32);
		EXPECT_EQ(hex_of(md5), hash_utf8_of(text.md5_text()));
		EXPECT_EQ(hex_of(sha1), hash_utf8_of(text.sha1_text()));
		EXPECT_EQ(hex_of(sha256), hash_utf8_of(text.sha256_text()));
		EXPECT_EQ(text.md5_text().length(), 32);
		EXPECT_EQ(text.sha1_text().length(), 40);
		EXPECT_EQ(text.sha256_text().length(), 64);
	}
}

} // namespace
