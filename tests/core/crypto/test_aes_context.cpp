#include "core/crypto/aes_context.h"

#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/core/crypto/crypto_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

class AESContextTest : public testing::Test {
protected:
	Ref<AESContext> aes;
	const PackedByteArray key128 = crypto_packed_hex(crypto_sp800_38a_key128());
	const PackedByteArray key256 = crypto_packed_hex(crypto_sp800_38a_key256());
	const PackedByteArray iv = crypto_packed_hex(crypto_sp800_38a_iv());
	const PackedByteArray plain = crypto_packed_hex(crypto_sp800_38a_plain());

	void SetUp() override {
		ensure_crypto_classes();
		aes.instantiate();
	}

	PackedByteArray run(AESContext::Mode p_mode, const PackedByteArray &p_key, const PackedByteArray &p_data) {
		EXPECT_EQ(aes->start(p_mode, p_key, iv), OK);
		const PackedByteArray out = aes->update(p_data);
		aes->finish();
		return out;
	}
};

TEST_F(AESContextTest, EncryptsAndDecryptsTheSp800_38aExamples) {
	struct Case {
		const char *name;
		AESContext::Mode encrypt;
		AESContext::Mode decrypt;
		bool long_key;
		const char *cipher;
	};
	const Case cases[] = {
		{ "ECB-AES128", AESContext::MODE_ECB_ENCRYPT, AESContext::MODE_ECB_DECRYPT, false,
				"3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
				"43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4" },
		{ "ECB-AES256", AESContext::MODE_ECB_ENCRYPT, AESContext::MODE_ECB_DECRYPT, true,
				"f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
				"b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7" },
		{ "CBC-AES128", AESContext::MODE_CBC_ENCRYPT, AESContext::MODE_CBC_DECRYPT, false,
				"7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
				"73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7" },
		{ "CBC-AES256", AESContext::MODE_CBC_ENCRYPT, AESContext::MODE_CBC_DECRYPT, true,
				"f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
				"39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const PackedByteArray &key = c.long_key ? key256 : key128;
		const PackedByteArray cipher = run(c.encrypt, key, plain);
		EXPECT_EQ(crypto_hex_of(cipher), c.cipher);
		EXPECT_EQ(crypto_hex_of(run(c.decrypt, key, cipher)), crypto_hex_of(plain));
	}
}

TEST_F(AESContextTest, EcbRepeatsIdenticalBlocksAndCbcDoesNot) {
	const PackedByteArray twice = crypto_packed_hex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
	const PackedByteArray ecb = run(AESContext::MODE_ECB_ENCRYPT, key128, twice);
	EXPECT_EQ(crypto_hex_of(crypto_slice(ecb, 0, 16)), crypto_hex_of(crypto_slice(ecb, 16, 16)));
	const PackedByteArray cbc = run(AESContext::MODE_CBC_ENCRYPT, key128, twice);
	EXPECT_NE(crypto_hex_of(crypto_slice(cbc, 0, 16)), crypto_hex_of(crypto_slice(cbc, 16, 16)));
}

TEST_F(AESContextTest, CbcChainsAcrossUpdatesAndShowsItsState) {
	const PackedByteArray whole = run(AESContext::MODE_CBC_ENCRYPT, key256, crypto_slice(plain, 0, 48));

	ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, key256, iv), OK);
	EXPECT_EQ(crypto_hex_of(aes->get_iv_state()), crypto_hex_of(iv)) << "before any update: the IV given to start";
	PackedByteArray pieces;
	for (int64_t offset = 0; offset < 48; offset += 16) {
		pieces.append_array(aes->update(crypto_slice(plain, offset, 16)));
	}
	EXPECT_EQ(crypto_hex_of(pieces), crypto_hex_of(whole));
	EXPECT_EQ(crypto_hex_of(aes->get_iv_state()), crypto_hex_of(crypto_slice(whole, 32, 16)));
	aes->finish();

	ASSERT_EQ(aes->start(AESContext::MODE_CBC_DECRYPT, key256, iv), OK);
	EXPECT_EQ(crypto_hex_of(aes->update(whole)), crypto_hex_of(crypto_slice(plain, 0, 48)));
	EXPECT_EQ(crypto_hex_of(aes->get_iv_state()), crypto_hex_of(crypto_slice(whole, 32, 16))) << "decryption chains on the ciphertext too";
}

TEST_F(AESContextTest, StartChecksInOrderAndARefusalChangesNothing) {
	struct Case {
		const char *name;
		int mode;
		int key_bytes;
		int iv_bytes;
		Error result;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ "24-byte key", AESContext::MODE_ECB_ENCRYPT, 24, 0, ERR_INVALID_PARAMETER,
				"Condition \"key_bits != 128 && key_bits != 256\" is true. Returning: ERR_INVALID_PARAMETER",
				"AES key must be either 16 or 32 bytes" },
		{ "15-byte IV", AESContext::MODE_CBC_DECRYPT, 16, 15, ERR_INVALID_PARAMETER,
				"Condition \"p_iv.size() != 16\" is true. Returning: ERR_INVALID_PARAMETER",
				"The initialization vector (IV) must be exactly 16 bytes." },
		{ "mode 4", 4, 16, 16, ERR_INVALID_PARAMETER,
				"Condition \"p_mode < 0 || p_mode >= MODE_MAX\" is true. Returning: ERR_INVALID_PARAMETER",
				"Invalid mode requested." },
		{ "mode -1", -1, 16, 16, ERR_INVALID_PARAMETER,
				"Condition \"p_mode < 0 || p_mode >= MODE_MAX\" is true. Returning: ERR_INVALID_PARAMETER",
				"Invalid mode requested." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		PackedByteArray key;
		key.resize(c.key_bytes);
		PackedByteArray bad_iv;
		bad_iv.resize(c.iv_bytes);
		ErrorCapture errors;
		EXPECT_EQ(aes->start(AESContext::Mode(c.mode), key, bad_iv), c.result);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "start");
		// Still not started.
		EXPECT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key128), OK);
		aes->finish();
	}

	// ECB ignores the IV; a started context refuses even an invalid mode as already started.
	ASSERT_EQ(aes->start(AESContext::MODE_ECB_DECRYPT, key256), OK);
	ErrorCapture errors;
	EXPECT_EQ(aes->start(AESContext::Mode(7), PackedByteArray()), ERR_ALREADY_IN_USE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"mode != MODE_MAX\" is true. Returning: ERR_ALREADY_IN_USE");
	EXPECT_EQ(errors.last().message, "AESContext already started. Call 'finish' before starting a new one.");
	const PackedByteArray cipher = crypto_packed_hex("f3eed1bdb5d2a03c064b5a7e3db181f8");
	EXPECT_EQ(crypto_hex_of(aes->update(cipher)), crypto_hex_of(crypto_slice(plain, 0, 16))) << "the first start still holds";
}

TEST_F(AESContextTest, UpdateNeedsAStartAndWholeBlocks) {
	PackedByteArray seventeen;
	seventeen.resize(17);
	ErrorCapture errors;
	EXPECT_TRUE(aes->update(plain).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"mode < 0 || mode >= MODE_MAX\" is true. Returning: PackedByteArray()");
	EXPECT_EQ(errors.last().message, "AESContext not started. Call 'start' before calling 'update'.");

	ASSERT_EQ(aes->start(AESContext::MODE_CBC_ENCRYPT, key128, iv), OK);
	errors.clear();
	EXPECT_TRUE(aes->update(PackedByteArray()).is_empty());
	EXPECT_TRUE(errors.empty()) << "no bytes is no error";
	EXPECT_TRUE(aes->update(seventeen).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"len % 16\" is true. Returning: PackedByteArray()");
	EXPECT_EQ(errors.last().message,
			"The number of bytes to be encrypted must be multiple of 16. Add padding if needed");
	EXPECT_EQ(crypto_hex_of(aes->get_iv_state()), crypto_hex_of(iv)) << "a refused update does not move the chain";

	aes->finish();
	errors.clear();
	EXPECT_TRUE(aes->update(plain).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "AESContext not started. Call 'start' before calling 'update'.");
}

TEST_F(AESContextTest, TheIvStateExistsOnlyInCbc) {
	ErrorCapture errors;
	EXPECT_TRUE(aes->get_iv_state().is_empty());
	ASSERT_EQ(aes->start(AESContext::MODE_ECB_ENCRYPT, key128, iv), OK);
	EXPECT_TRUE(aes->get_iv_state().is_empty());
	ASSERT_EQ(errors.count(), 2u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.error, "Condition \"mode != MODE_CBC_ENCRYPT && mode != MODE_CBC_DECRYPT\" is true. "
								"Returning: PackedByteArray()");
		EXPECT_EQ(report.message, "Calling 'get_iv_state' only makes sense when the context is started in CBC mode.");
	}
}

TEST_F(AESContextTest, ScriptsStartWithoutAnIvAndSeeTheModes) {
	const Variant started = call_bound(aes.ptr(), "AESContext", "start",
			{ Variant(int64_t(AESContext::MODE_ECB_ENCRYPT)), Variant(key128) });
	EXPECT_EQ(int64_t(started), int64_t(OK));
	const PackedByteArray cipher = call_bound(aes.ptr(), "AESContext", "update", { Variant(crypto_slice(plain, 0, 16)) });
	EXPECT_EQ(crypto_hex_of(cipher), "3ad77bb40d7a3660a89ecaf32466ef97");

	const char *names[] = { "MODE_ECB_ENCRYPT", "MODE_ECB_DECRYPT", "MODE_CBC_ENCRYPT", "MODE_CBC_DECRYPT", "MODE_MAX" };
	for (int64_t i = 0; i < 5; i++) {
		EXPECT_EQ(ClassDB::get_integer_constant("AESContext", names[i]), i);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("AESContext", names[i]), StringName("Mode"));
	}
	Object *object = ClassDB::instantiate("AESContext");
	ASSERT_NE(object, nullptr);
	Ref<AESContext> made = Object::cast_to<AESContext>(object);
	EXPECT_TRUE(made.is_valid());
}
