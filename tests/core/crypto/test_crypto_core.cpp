#include "core/crypto/crypto_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string hex_of(const uint8_t *p_bytes, size_t p_count) {
	static const char *digits = "0123456789abcdef";
	std::string text;
	for (size_t i = 0; i < p_count; i++) {
		text += digits[p_bytes[i] >> 4];
		text += digits[p_bytes[i] & 0xF];
	}
	return text;
}

const uint8_t *bytes_of(const std::string &p_text) {
	return reinterpret_cast<const uint8_t *>(p_text.data());
}

struct DigestCase {
	std::string input;
	const char *md5;
	const char *sha1;
	const char *sha256;
};

// The published vectors of RFC 1321 and FIPS 180 (nullptr where a standard gives none for that input).
const std::vector<DigestCase> &digest_cases() {
	static const std::vector<DigestCase> cases = {
		{ "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
				"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
				"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
		{ "message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr, nullptr },
		{ "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
				"57edf4a22be3c955ac49da2e2107b67a", nullptr, nullptr },
		{ "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", nullptr,
				"84983e441c3bd26ebaae4aa1f95129e5e54670f1",
				"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
		{ std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
				"cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
	};
	return cases;
}

TEST(CryptoCoreDigests, MatchPublishedVectors) {
	for (const DigestCase &c : digest_cases()) {
		SCOPED_TRACE(c.input.substr(0, 20));
		if (c.md5) {
			uint8_t digest[CryptoCore::MD5_SIZE];
			ASSERT_EQ(CryptoCore::md5(bytes_of(c.input), c.input.size(), digest), OK);
			EXPECT_EQ(hex_of(digest, sizeof(digest)), c.md5);
		}
		if (c.sha1) {
			uint8_t digest[CryptoCore::SHA1_SIZE];
			ASSERT_EQ(CryptoCore::sha1(bytes_of(c.input), c.input.size(), digest), OK);
			EXPECT_EQ(hex_of(digest, sizeof(digest)), c.sha1);
		}
		if (c.sha256) {
			uint8_t digest[CryptoCore::SHA256_SIZE];
			ASSERT_EQ(CryptoCore::sha256(bytes_of(c.input), c.input.size(), digest), OK);
			EXPECT_EQ(hex_of(digest, sizeof(digest)), c.sha256);
		}
	}
}

TEST(CryptoCoreDigests, WriteExactlyTheDigestSize) {
	const std::string input = "abc";
	std::vector<uint8_t> buffer(40, 0xAA);
	ASSERT_EQ(CryptoCore::md5(bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[15], 0x72);
	EXPECT_EQ(buffer[16], 0xAA);

	buffer.assign(40, 0xAA);
	ASSERT_EQ(CryptoCore::sha1(bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[19], 0x9d);
	EXPECT_EQ(buffer[20], 0xAA);

	buffer.assign(40, 0xAA);
	ASSERT_EQ(CryptoCore::sha256(bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[31], 0xad);
	EXPECT_EQ(buffer[32], 0xAA);
}

} // namespace
