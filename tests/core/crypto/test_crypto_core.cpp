#include "core/crypto/crypto_core.h"

#include "core/string/ustring.h"
#include "tests/core/crypto/crypto_test_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uint8_t *crypto_core_bytes_of(const std::string &p_text) {
	return reinterpret_cast<const uint8_t *>(p_text.data());
}

struct DigestCase {
	std::string input;
	const char *md5;
	const char *sha1;
	const char *sha256;
};

// The published vectors of RFC 1321 and FIPS 180-4 (nullptr where a standard gives none for that input).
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

// The digest of a streaming hasher fed in one update, or in pieces of 1, 63 and the rest (each
// piece crossing a block boundary differently).
template <class H, size_t SIZE>
std::string streamed_digest(const std::string &p_input, bool p_in_pieces) {
	H hasher;
	EXPECT_EQ(hasher.start(), OK);
	if (!p_in_pieces) {
		EXPECT_EQ(hasher.update(crypto_core_bytes_of(p_input), p_input.size()), OK);
	} else {
		size_t offset = 0;
		for (size_t piece : { size_t(1), size_t(63), p_input.size() }) {
			const size_t length = std::min(piece, p_input.size() - offset);
			EXPECT_EQ(hasher.update(crypto_core_bytes_of(p_input) + offset, length), OK);
			offset += length;
		}
	}
	uint8_t digest[SIZE];
	EXPECT_EQ(hasher.finish(digest), OK);
	return crypto_hex_of(digest, SIZE);
}

template <size_t SIZE>
std::string one_shot_digest(Error (*p_function)(const uint8_t *, size_t, uint8_t *), const std::string &p_input) {
	uint8_t digest[SIZE];
	EXPECT_EQ(p_function(crypto_core_bytes_of(p_input), p_input.size(), digest), OK);
	return crypto_hex_of(digest, SIZE);
}

} // namespace

TEST(CryptoCoreDigests, OneShotAndStreamingFormsMatchPublishedVectors) {
	for (const DigestCase &c : digest_cases()) {
		SCOPED_TRACE(c.input.substr(0, 20));
		if (c.md5) {
			EXPECT_EQ((one_shot_digest<CryptoCore::MD5_SIZE>(CryptoCore::md5, c.input)), c.md5);
			EXPECT_EQ((streamed_digest<CryptoCore::Md5Hasher, CryptoCore::MD5_SIZE>(c.input, false)), c.md5);
			EXPECT_EQ((streamed_digest<CryptoCore::Md5Hasher, CryptoCore::MD5_SIZE>(c.input, true)), c.md5);
		}
		if (c.sha1) {
			EXPECT_EQ((one_shot_digest<CryptoCore::SHA1_SIZE>(CryptoCore::sha1, c.input)), c.sha1);
			EXPECT_EQ((streamed_digest<CryptoCore::Sha1Hasher, CryptoCore::SHA1_SIZE>(c.input, false)), c.sha1);
			EXPECT_EQ((streamed_digest<CryptoCore::Sha1Hasher, CryptoCore::SHA1_SIZE>(c.input, true)), c.sha1);
		}
		if (c.sha256) {
			EXPECT_EQ((one_shot_digest<CryptoCore::SHA256_SIZE>(CryptoCore::sha256, c.input)), c.sha256);
			EXPECT_EQ((streamed_digest<CryptoCore::Sha256Hasher, CryptoCore::SHA256_SIZE>(c.input, false)), c.sha256);
			EXPECT_EQ((streamed_digest<CryptoCore::Sha256Hasher, CryptoCore::SHA256_SIZE>(c.input, true)), c.sha256);
		}
	}
}

TEST(CryptoCoreDigests, AHasherStartsAFreshDigestAfterFinish) {
	CryptoCore::Sha256Hasher hasher;
	uint8_t digest[CryptoCore::SHA256_SIZE];
	ASSERT_EQ(hasher.start(), OK);
	ASSERT_EQ(hasher.update(crypto_core_bytes_of("xyz"), 3), OK);
	ASSERT_EQ(hasher.finish(digest), OK);
	ASSERT_EQ(hasher.start(), OK);
	ASSERT_EQ(hasher.update(crypto_core_bytes_of("abc"), 3), OK);
	ASSERT_EQ(hasher.finish(digest), OK);
	EXPECT_EQ(crypto_hex_of(digest, sizeof(digest)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CryptoCoreDigests, WriteExactlyTheDigestSize) {
	const std::string input = "abc";
	std::vector<uint8_t> buffer(40, 0xAA);
	ASSERT_EQ(CryptoCore::md5(crypto_core_bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[15], 0x72);
	EXPECT_EQ(buffer[16], 0xAA);

	buffer.assign(40, 0xAA);
	ASSERT_EQ(CryptoCore::sha1(crypto_core_bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[19], 0x9d);
	EXPECT_EQ(buffer[20], 0xAA);

	buffer.assign(40, 0xAA);
	ASSERT_EQ(CryptoCore::sha256(crypto_core_bytes_of(input), input.size(), buffer.data()), OK);
	EXPECT_EQ(buffer[31], 0xad);
	EXPECT_EQ(buffer[32], 0xAA);
}

// The cipher.

namespace {

enum CipherMode {
	CIPHER_ECB,
	CIPHER_CBC,
	CIPHER_CFB,
};

struct CipherCase {
	const char *name;
	CipherMode mode;
	const char *key;
	const char *cipher;
};

// NIST SP 800-38A, F.1, F.2 and F.3.13 to F.3.18 (the four-block plaintext, the IV 00 01 .. 0f).
const CipherCase cipher_cases[] = {
	{ "ECB-AES128", CIPHER_ECB, crypto_sp800_38a_key128(),
			"3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf "
			"43b1cd7f598ece23881b00e3ed030688 7b0c785e27e8ad3f8223207104725dd4" },
	{ "ECB-AES256", CIPHER_ECB, crypto_sp800_38a_key256(),
			"f3eed1bdb5d2a03c064b5a7e3db181f8 591ccb10d410ed26dc5ba74a31362870 "
			"b6ed21b99ca6f4f9f153e7b1beafed1d 23304b7a39f9f3ff067d8d8f9e24ecc7" },
	{ "CBC-AES128", CIPHER_CBC, crypto_sp800_38a_key128(),
			"7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 "
			"73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7" },
	{ "CBC-AES256", CIPHER_CBC, crypto_sp800_38a_key256(),
			"f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d "
			"39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b" },
	{ "CFB128-AES128", CIPHER_CFB, crypto_sp800_38a_key128(),
			"3b3fd92eb72dad20333449f8e83cfb4a c8a64537a0b3a93fcde3cdad9f1ce58b "
			"26751f67a3cbb140b1808cf187a4f4df c04b05357c5d1c0eeac4c66f9ff7f2e6" },
	{ "CFB128-AES256", CIPHER_CFB, crypto_sp800_38a_key256(),
			"dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b "
			"df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471" },
};

CryptoBytes run_cipher(const CipherCase &p_case, bool p_encrypt, const CryptoBytes &p_input) {
	const CryptoBytes key = crypto_from_hex(p_case.key);
	const int bits = int(key.size() * 8);
	CryptoCore::AesCipher cipher;
	// CFB runs the encryption schedule both ways.
	if (p_encrypt || p_case.mode == CIPHER_CFB) {
		EXPECT_EQ(cipher.set_encrypt_key(key.data(), bits), OK);
	} else {
		EXPECT_EQ(cipher.set_decrypt_key(key.data(), bits), OK);
	}
	CryptoBytes iv = crypto_from_hex(crypto_sp800_38a_iv());
	CryptoBytes out(p_input.size());
	switch (p_case.mode) {
		case CIPHER_ECB:
			for (size_t i = 0; i < p_input.size(); i += 16) {
				EXPECT_EQ(p_encrypt ? cipher.encrypt_ecb(&p_input[i], &out[i]) : cipher.decrypt_ecb(&p_input[i], &out[i]),
						OK);
			}
			break;
		case CIPHER_CBC:
			EXPECT_EQ(p_encrypt ? cipher.encrypt_cbc(p_input.size(), iv.data(), p_input.data(), out.data())
								: cipher.decrypt_cbc(p_input.size(), iv.data(), p_input.data(), out.data()),
					OK);
			break;
		case CIPHER_CFB:
			EXPECT_EQ(p_encrypt ? cipher.encrypt_cfb(p_input.size(), iv.data(), p_input.data(), out.data())
								: cipher.decrypt_cfb(p_input.size(), iv.data(), p_input.data(), out.data()),
					OK);
			break;
	}
	return out;
}

} // namespace

TEST(CryptoCoreAES, EncryptAndDecryptTheSp800_38aExamples) {
	const CryptoBytes plain = crypto_from_hex(crypto_sp800_38a_plain());
	for (const CipherCase &c : cipher_cases) {
		SCOPED_TRACE(c.name);
		const CryptoBytes cipher = crypto_from_hex(c.cipher);
		EXPECT_EQ(run_cipher(c, true, plain), cipher);
		EXPECT_EQ(run_cipher(c, false, cipher), plain);
	}
}

TEST(CryptoCoreAES, ChainedModesLeaveTheChainingStateInTheIV) {
	const CryptoBytes key = crypto_from_hex(crypto_sp800_38a_key128());
	const CryptoBytes plain = crypto_from_hex(crypto_sp800_38a_plain());
	CryptoCore::AesCipher cipher;
	ASSERT_EQ(cipher.set_encrypt_key(key.data(), 128), OK);
	CryptoBytes iv = crypto_from_hex(crypto_sp800_38a_iv());
	CryptoBytes out(plain.size());
	ASSERT_EQ(cipher.encrypt_cbc(32, iv.data(), plain.data(), out.data()), OK);
	ASSERT_EQ(cipher.encrypt_cbc(32, iv.data(), plain.data() + 32, out.data() + 32), OK);
	EXPECT_EQ(out, crypto_from_hex(cipher_cases[2].cipher));
	EXPECT_EQ(iv, CryptoBytes(out.end() - 16, out.end()));
}

TEST(CryptoCoreAES, CbcRefusesALengthThatIsNotWholeBlocks) {
	const CryptoBytes key = crypto_from_hex(crypto_sp800_38a_key128());
	CryptoCore::AesCipher cipher;
	ASSERT_EQ(cipher.set_encrypt_key(key.data(), 128), OK);
	CryptoBytes iv(16, 0);
	CryptoBytes data(17, 1);
	CryptoBytes out(17);
	ErrorCapture errors;
	EXPECT_EQ(cipher.encrypt_cbc(17, iv.data(), data.data(), out.data()), FAILED);
	EXPECT_EQ(cipher.decrypt_cbc(17, iv.data(), data.data(), out.data()), FAILED);
	EXPECT_TRUE(errors.empty());
}

TEST(CryptoCoreAES, KeySizesAreMbedTlsOwn) {
	const CryptoBytes key(32, 7);
	CryptoCore::AesCipher cipher;
	EXPECT_EQ(cipher.set_encrypt_key(key.data(), 192), OK);
	EXPECT_EQ(cipher.set_encrypt_key(key.data(), 100), FAILED);
	EXPECT_EQ(cipher.set_decrypt_key(key.data(), 512), FAILED);
}

TEST(CryptoCoreAES, CfbCallsContinueTheStreamOnlyAfterWholeBlocks) {
	const CryptoBytes key = crypto_from_hex(crypto_sp800_38a_key256());
	const CryptoBytes plain = crypto_from_hex(crypto_sp800_38a_plain());
	CryptoCore::AesCipher cipher;
	ASSERT_EQ(cipher.set_encrypt_key(key.data(), 256), OK);

	const auto encrypt_in_calls = [&](std::initializer_list<size_t> p_lengths) {
		CryptoBytes iv = crypto_from_hex(crypto_sp800_38a_iv());
		CryptoBytes out(21);
		size_t offset = 0;
		for (size_t length : p_lengths) {
			EXPECT_EQ(cipher.encrypt_cfb(length, iv.data(), plain.data() + offset, out.data() + offset), OK);
			offset += length;
		}
		return out;
	};
	const CryptoBytes whole = encrypt_in_calls({ 21 });
	EXPECT_EQ(crypto_hex_of(whole.data(), 21), crypto_hex_of(crypto_from_hex(cipher_cases[5].cipher).data(), 21));
	EXPECT_EQ(encrypt_in_calls({ 16, 5 }), whole);
	EXPECT_NE(encrypt_in_calls({ 5, 16 }), whole);
}

// The secure random generator.

class CryptoCoreRandom : public testing::Test {
protected:
	TestOS os;
};

TEST_F(CryptoCoreRandom, DrawsUpTo1024BytesInOneRequest) {
	CryptoCore::SecureRandom random;
	ASSERT_EQ(random.init(), OK);
	CryptoBytes first(1025, 0);
	CryptoBytes second(1025, 0);
	ErrorCapture errors;
	EXPECT_EQ(random.get_random_bytes(first.data(), 0), OK);
	EXPECT_EQ(first, CryptoBytes(1025, 0));
	EXPECT_EQ(random.get_random_bytes(first.data(), 1024), OK);
	EXPECT_EQ(random.get_random_bytes(second.data(), 1024), OK);
	EXPECT_NE(first, second);
	EXPECT_NE(first, CryptoBytes(1025, 0));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(random.get_random_bytes(first.data(), 1025), FAILED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"ret\" is true. Returning: FAILED");
	EXPECT_EQ(errors.last().function, "get_random_bytes");
	EXPECT_NE(errors.last().message.find("-54"), std::string::npos) << errors.last().message;
}

TEST_F(CryptoCoreRandom, AGeneratorNeverSeededRefusesToDraw) {
	CryptoCore::SecureRandom random;
	uint8_t bytes[8] = {};
	ErrorCapture errors;
	EXPECT_EQ(random.get_random_bytes(bytes, sizeof(bytes)), FAILED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"ret\" is true. Returning: FAILED");
}

TEST_F(CryptoCoreRandom, AFailingSystemSourceFailsTheSeedAndLeavesNothingToDraw) {
	os.entropy_fails = true;
	CryptoCore::SecureRandom random;
	ErrorCapture errors;
	EXPECT_EQ(random.init(), FAILED);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"err\" is true. Returning: -0x003C");
	EXPECT_EQ(errors.reports()[0].function, "mbedtls_hardware_poll");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"ret\" is true. Returning: FAILED");
	EXPECT_EQ(errors.reports()[1].message, " failed\n  ! mbedtls_ctr_drbg_seed returned an error -52.");
	EXPECT_EQ(errors.reports()[1].function, "init");

	// Seeding from nothing must not leave a generator that draws predictable bytes.
	uint8_t bytes[8] = {};
	EXPECT_EQ(random.get_random_bytes(bytes, sizeof(bytes)), FAILED);

	os.entropy_fails = false;
	errors.clear();
	EXPECT_EQ(random.init(), OK);
	EXPECT_EQ(random.get_random_bytes(bytes, sizeof(bytes)), OK);
	EXPECT_TRUE(errors.empty());
}

TEST(CryptoCoreEntropy, WithoutAnOperatingSystemTheSourceFails) {
	ASSERT_EQ(OS::get_singleton(), nullptr);
	uint8_t bytes[32] = {};
	size_t produced = 99;
	ErrorCapture errors;
	EXPECT_EQ(mbedtls_hardware_poll(nullptr, bytes, sizeof(bytes), &produced), -0x3C);
	EXPECT_EQ(produced, 0u);
	EXPECT_TRUE(errors.has_error("Condition \"err\" is true. Returning: -0x003C", "mbedtls_hardware_poll"));

	TestOS os;
	errors.clear();
	EXPECT_EQ(mbedtls_hardware_poll(nullptr, bytes, sizeof(bytes), &produced), 0);
	EXPECT_EQ(produced, sizeof(bytes));
	EXPECT_TRUE(errors.empty());
}

// Base64.

TEST(CryptoCoreBase64, EncodesTheRfc4648Vectors) {
	const std::pair<const char *, const char *> vectors[] = {
		{ "", "" },
		{ "f", "Zg==" },
		{ "fo", "Zm8=" },
		{ "foo", "Zm9v" },
		{ "foob", "Zm9vYg==" },
		{ "fooba", "Zm9vYmE=" },
		{ "foobar", "Zm9vYmFy" },
	};
	for (const auto &[plain, text] : vectors) {
		SCOPED_TRACE(plain);
		const std::string input = plain;
		EXPECT_EQ(CryptoCore::b64_encode_to_string(crypto_core_bytes_of(input), input.size()), String(text));

		uint8_t encoded[16] = {};
		size_t written = 0;
		ASSERT_EQ(CryptoCore::b64_encode(encoded, sizeof(encoded), &written, crypto_core_bytes_of(input), input.size()),
				OK);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(encoded), written), text);

		uint8_t decoded[16] = {};
		ASSERT_EQ(CryptoCore::b64_decode(decoded, sizeof(decoded), &written, encoded, written), OK);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(decoded), written), input);
	}
}

TEST(CryptoCoreBase64, EveryLengthRoundTripsThroughTheString) {
	std::string input;
	for (int length = 0; length < 70; length++) {
		const String text = CryptoCore::b64_encode_to_string(crypto_core_bytes_of(input), input.size());
		ASSERT_EQ(text.length(), (length + 2) / 3 * 4) << length;
		const Vector<uint8_t> ascii = text.to_ascii_buffer();
		std::vector<uint8_t> decoded(size_t(length) + 1);
		size_t written = 0;
		ASSERT_EQ(CryptoCore::b64_decode(decoded.data(), decoded.size(), &written, ascii.ptr(), size_t(ascii.size())),
				OK);
		EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + written), input);
		input += char(0xF0 + length % 16);
	}
}

TEST(CryptoCoreBase64, RefusesSmallDestinationsAndInvalidText) {
	const std::string text = "Zm9vYmFy";
	uint8_t decoded[8] = {};
	size_t written = 0;
	ErrorCapture errors;
	EXPECT_EQ(CryptoCore::b64_decode(decoded, 5, &written, crypto_core_bytes_of(text), text.size()), FAILED);
	EXPECT_EQ(written, 6u) << "the size the text needs";
	EXPECT_EQ(CryptoCore::b64_decode(decoded, sizeof(decoded), &written, crypto_core_bytes_of("Zm9v!mFy"), 8), FAILED);
	EXPECT_EQ(CryptoCore::b64_decode(decoded, sizeof(decoded), &written, crypto_core_bytes_of("Zm9v=mFy"), 8), FAILED);

	uint8_t encoded[8] = {};
	const std::string plain = "foobar";
	EXPECT_EQ(CryptoCore::b64_encode(encoded, 8, &written, crypto_core_bytes_of(plain), plain.size()), FAILED)
			<< "no room for the terminator";
	EXPECT_TRUE(errors.empty());
}
