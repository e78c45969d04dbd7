#include "core/crypto/crypto_resource_format.h"

#include "core/crypto/crypto.h"
#include "core/io/resource.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

#include <string>

// What the fake objects were asked, and what their next load answers.
struct CryptoFormatFakeState {
	Error answer = OK;
	String path;
	bool public_only = false;
	int loads = 0;
};

inline CryptoFormatFakeState &crypto_format_fake_state() {
	static CryptoFormatFakeState state;
	return state;
}

class CryptoFormatFakeKey : public CryptoKey {
	OVCLASS(CryptoFormatFakeKey, CryptoKey);

	bool public_only = false;

public:
	static CryptoKey *make() { return memnew(CryptoFormatFakeKey); }
	Error load(const String &p_path, bool p_public_only) override {
		CryptoFormatFakeState &state = crypto_format_fake_state();
		state.loads++;
		state.path = p_path;
		state.public_only = p_public_only;
		public_only = p_public_only;
		return state.answer;
	}
	bool is_public_only() const override { return public_only; }
};

class CryptoFormatFakeCertificate : public X509Certificate {
	OVCLASS(CryptoFormatFakeCertificate, X509Certificate);

public:
	static X509Certificate *make() { return memnew(CryptoFormatFakeCertificate); }
	Error load(const String &p_path) override {
		CryptoFormatFakeState &state = crypto_format_fake_state();
		state.loads++;
		state.path = p_path;
		return state.answer;
	}
};

namespace {

class CryptoResourceFormatTest : public testing::Test {
protected:
	Ref<ResourceFormatLoaderCrypto> format;

	void SetUp() override {
		ensure_object_model_ready();
		crypto_format_fake_state() = CryptoFormatFakeState();
		CryptoKey::_create = &CryptoFormatFakeKey::make;
		X509Certificate::_create = &CryptoFormatFakeCertificate::make;
		format.instantiate();
	}
	void TearDown() override {
		CryptoKey::_create = nullptr;
		X509Certificate::_create = nullptr;
	}
};

TEST_F(CryptoResourceFormatTest, TheExtensionChoosesTheClassAndMode) {
	Error err = FAILED;
	Ref<Resource> certificate = format->load("res://server.CRT", String(), &err);
	EXPECT_EQ(err, OK);
	ASSERT_TRUE(certificate.is_valid());
	EXPECT_TRUE(Ref<X509Certificate>(certificate).is_valid());
	EXPECT_EQ(crypto_format_fake_state().path, "res://server.CRT");

	Ref<CryptoKey> public_key = format->load("res://id.PUB", String(), &err);
	ASSERT_TRUE(public_key.is_valid());
	EXPECT_TRUE(public_key->is_public_only());
	Ref<CryptoKey> private_key = format->load("res://id.key", String(), &err);
	ASSERT_TRUE(private_key.is_valid());
	EXPECT_FALSE(private_key->is_public_only());
	EXPECT_EQ(crypto_format_fake_state().loads, 3);

	err = OK;
	EXPECT_TRUE(format->load("res://bundle.pem", String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(crypto_format_fake_state().loads, 3);
}

TEST_F(CryptoResourceFormatTest, FailedLoadsGiveNullAndTheirError) {
	crypto_format_fake_state().answer = ERR_PARSE_ERROR;
	Error err = OK;
	EXPECT_TRUE(format->load("res://broken.key", String(), &err).is_null());
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	crypto_format_fake_state().answer = ERR_FILE_CANT_OPEN;
	EXPECT_TRUE(format->load("res://missing.crt", String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	// No error out-parameter: the same result.
	EXPECT_TRUE(format->load("res://missing.crt").is_null());

	CryptoKey::_create = nullptr;
	X509Certificate::_create = nullptr;
	err = OK;
	EXPECT_TRUE(format->load("res://id.key", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
	EXPECT_TRUE(format->load("res://server.crt", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
}

TEST_F(CryptoResourceFormatTest, TypeQueries) {
	List<String> extensions;
	format->get_recognized_extensions(&extensions);
	ASSERT_EQ(extensions.size(), 3);
	EXPECT_EQ(extensions.front()->get(), "crt");
	EXPECT_EQ(extensions.back()->get(), "pub");
	EXPECT_EQ(format->get_resource_type("a.Crt"), "X509Certificate");
	EXPECT_EQ(format->get_resource_type("a.key"), "CryptoKey");
	EXPECT_EQ(format->get_resource_type("a.PUB"), "CryptoKey");
	EXPECT_EQ(format->get_resource_type("a.pem"), "");
	EXPECT_TRUE(format->handles_type("X509Certificate"));
	EXPECT_TRUE(format->handles_type("CryptoKey"));
	EXPECT_FALSE(format->handles_type("cryptokey"));
}

} // namespace
