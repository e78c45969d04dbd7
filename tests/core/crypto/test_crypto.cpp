#include "core/crypto/crypto.h"

#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/core/crypto/crypto_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

// Without a back-end.

class CryptoWithoutBackendTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_crypto_classes();
		ASSERT_EQ(Crypto::_create_func, nullptr);
	}
};

TEST_F(CryptoWithoutBackendTest, OnlyCryptoAndHmacReportThatTheyAreMissing) {
	ErrorCapture errors;
	EXPECT_EQ(ClassDB::instantiate("Crypto"), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: nullptr");
	EXPECT_EQ(errors.last().message, "Crypto is not available when the mbedtls module is disabled.");
	EXPECT_EQ(errors.last().function, "create");

	errors.clear();
	EXPECT_EQ(HMACContext::create(), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "HMACContext is not available when the mbedtls module is disabled.");

	errors.clear();
	EXPECT_EQ(ClassDB::instantiate("CryptoKey"), nullptr);
	EXPECT_EQ(ClassDB::instantiate("X509Certificate"), nullptr);
	EXPECT_EQ(CryptoKey::create(), nullptr);
	EXPECT_EQ(X509Certificate::create(), nullptr);
	EXPECT_TRUE(errors.empty());
}

TEST_F(CryptoWithoutBackendTest, HmacDigestReportsTwiceAndGivesNothing) {
	CryptoTestBackend backend;
	Ref<Crypto> crypto = Crypto::create();
	ASSERT_TRUE(crypto.is_valid());
	HMACContext::_create_func = nullptr; // A back-end without HMAC.

	ErrorCapture errors;
	EXPECT_TRUE(crypto->hmac_digest(HashingContext::HASH_SHA256, crypto_packed_text("key"), crypto_packed_text("msg"))
						.is_empty());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].message, "HMACContext is not available when the mbedtls module is disabled.");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"ctx.is_null()\" is true. Returning: PackedByteArray()");
	EXPECT_EQ(errors.reports()[1].message, "HMAC is not available without mbedtls module.");
	EXPECT_EQ(errors.reports()[1].function, "hmac_digest");
}

TEST_F(CryptoWithoutBackendTest, DefaultCertificatesAreIgnored) {
	ErrorCapture errors;
	Crypto::load_default_certificates("res://bundle.crt");
	Crypto::load_default_certificates(String());
	EXPECT_TRUE(errors.empty());
}

TEST_F(CryptoWithoutBackendTest, RegistrationKindsFollowHowInstancesAreMade) {
	for (const char *name : { "CryptoKey", "X509Certificate", "HMACContext", "Crypto", "StreamPeerTLS", "PacketPeerDTLS",
				 "DTLSServer", "HashingContext", "AESContext" }) {
		EXPECT_TRUE(ClassDB::can_instantiate(name)) << name;
		EXPECT_TRUE(ClassDB::is_class_exposed(name)) << name;
	}
	EXPECT_FALSE(ClassDB::can_instantiate("TLSOptions"));
	EXPECT_TRUE(ClassDB::is_class_exposed("TLSOptions"));
	EXPECT_EQ(ClassDB::get_parent_class("CryptoKey"), StringName("Resource"));
	EXPECT_EQ(ClassDB::get_parent_class("X509Certificate"), StringName("Resource"));
	EXPECT_EQ(ClassDB::get_parent_class("StreamPeerTLS"), StringName("StreamPeer"));
	EXPECT_EQ(ClassDB::get_parent_class("PacketPeerDTLS"), StringName("PacketPeer"));
}

// With the test back-end.

class CryptoTest : public testing::Test {
protected:
	CryptoTestBackend backend;
	Ref<Crypto> crypto;

	void SetUp() override { crypto = Ref<Crypto>(Crypto::create()); }
};

TEST_F(CryptoTest, CreatePassesThePostInitialiseFlag) {
	Object *by_name = ClassDB::instantiate_without_postinitialize("CryptoKey");
	ASSERT_NE(by_name, nullptr);
	EXPECT_NE(Object::cast_to<FakeCryptoKey>(by_name), nullptr);
	by_name->finish_postinitialize();
	Ref<CryptoKey> held = Object::cast_to<CryptoKey>(by_name);
	ASSERT_EQ(backend.state().create_flags.size(), 2u);
	EXPECT_TRUE(backend.state().create_flags[0]) << "the fixture's Crypto::create()";
	EXPECT_FALSE(backend.state().create_flags[1]);
}

TEST_F(CryptoTest, HmacDigestRunsOneContextThroughStartUpdateAndFinish) {
	const PackedByteArray digest =
			crypto->hmac_digest(HashingContext::HASH_SHA1, crypto_packed_text("key"), crypto_packed_text("msg"));
	EXPECT_EQ(crypto_hex_of(digest), "01" + crypto_hex_of(crypto_packed_text("keymsg")));
	EXPECT_EQ(backend.state().hmac_contexts_alive, 0) << "the context is released";
	EXPECT_TRUE(backend.state().create_flags.back());

	const Variant bound = call_bound(crypto.ptr(), "Crypto", "hmac_digest",
			{ Variant(int64_t(HashingContext::HASH_SHA256)), Variant(crypto_packed_text("k")),
					Variant(crypto_packed_text("m")) });
	EXPECT_EQ(crypto_hex_of(PackedByteArray(bound)), "026b6d");
}

TEST_F(CryptoTest, HmacDigestGivesNothingWhenTheContextFails) {
	for (bool failing_start : { true, false }) {
		SCOPED_TRACE(failing_start ? "start" : "update");
		backend.state().hmac_start_error = failing_start ? ERR_INVALID_PARAMETER : OK;
		backend.state().hmac_update_error = failing_start ? OK : FAILED;
		ErrorCapture errors;
		EXPECT_TRUE(crypto->hmac_digest(HashingContext::HASH_MD5, PackedByteArray(), crypto_packed_text("m")).is_empty());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: PackedByteArray()");
		EXPECT_EQ(errors.last().message, "");
		EXPECT_EQ(backend.state().hmac_contexts_alive, 0);
	}
}

TEST_F(CryptoTest, ConstantTimeCompareNeedsEqualSizesAndBytes) {
	struct Case {
		const char *trusted;
		const char *received;
		bool equal;
	};
	const Case cases[] = {
		{ "", "", true },
		{ "010203", "01020304", false },
		{ "01020304", "010203", false },
		{ "01020304", "01020304", true },
		{ "01020304", "01020305", false },
		{ "ff020304", "01020304", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.trusted) + " / " + c.received);
		EXPECT_EQ(crypto->constant_time_compare(crypto_packed_hex(c.trusted), crypto_packed_hex(c.received)), c.equal);
	}
}

TEST_F(CryptoTest, DefaultCertificatesGoToTheBackEnd) {
	Crypto::load_default_certificates("res://bundle.crt");
	Crypto::load_default_certificates(String());
	EXPECT_EQ(backend.state().default_certificate_paths, (std::vector<std::string>{ "res://bundle.crt", "" }));
}

TEST_F(CryptoTest, ScriptsSeeTheDefaultsOfTheBindings) {
	struct Case {
		const char *method;
		int defaults;
	};
	const Case cases[] = {
		{ "generate_self_signed_certificate", 3 },
		{ "hmac_digest", 0 },
		{ "constant_time_compare", 0 },
	};
	for (const Case &c : cases) {
		MethodBind *bind = ClassDB::get_method("Crypto", c.method);
		ASSERT_NE(bind, nullptr) << c.method;
		EXPECT_EQ(bind->get_default_argument_count(), c.defaults) << c.method;
	}
	MethodBind *generate = ClassDB::get_method("Crypto", "generate_self_signed_certificate");
	EXPECT_EQ(String(generate->get_default_argument(1)), "CN=myserver,O=myorganisation,C=IT");
	EXPECT_EQ(String(generate->get_default_argument(2)), "20140101000000");
	EXPECT_EQ(String(generate->get_default_argument(3)), "20340101000000");

	MethodBind *save = ClassDB::get_method("CryptoKey", "save");
	ASSERT_NE(save, nullptr);
	EXPECT_EQ(save->get_default_argument_count(), 1);
	EXPECT_EQ(ClassDB::get_method("X509Certificate", "load_from_memory"), nullptr);
}

// Connection options.

TEST_F(CryptoTest, ClientOptionsByDefaultVerifyAgainstTheDefaultCertificates) {
	const Ref<TLSOptions> options = TLSOptions::client();
	EXPECT_FALSE(options->is_server());
	EXPECT_FALSE(options->is_unsafe_client());
	EXPECT_EQ(options->get_common_name_override(), String());
	EXPECT_TRUE(options->get_trusted_ca_chain().is_null());
	EXPECT_TRUE(options->get_own_certificate().is_null());
	EXPECT_TRUE(options->get_private_key().is_null());

	// From a script, with no arguments.
	const Ref<TLSOptions> bound = call_bound(nullptr, "TLSOptions", "client", {});
	ASSERT_TRUE(bound.is_valid());
	EXPECT_FALSE(bound->is_server());
	EXPECT_FALSE(bound->is_unsafe_client());
	EXPECT_TRUE(bound->get_trusted_ca_chain().is_null());
}

TEST_F(CryptoTest, EachFactoryKeepsWhatItsKindUses) {
	Ref<X509Certificate> chain = X509Certificate::create();
	Ref<X509Certificate> own = X509Certificate::create();
	Ref<CryptoKey> key = CryptoKey::create();

	const Ref<TLSOptions> client = TLSOptions::client(chain, "example.org");
	EXPECT_EQ(client->get_trusted_ca_chain(), chain);
	EXPECT_EQ(client->get_common_name_override(), String("example.org"));

	const Ref<TLSOptions> unsafe = call_bound(nullptr, "TLSOptions", "client_unsafe", {});
	EXPECT_TRUE(unsafe->is_unsafe_client());
	EXPECT_FALSE(unsafe->is_server());
	EXPECT_TRUE(TLSOptions::client_unsafe(chain)->get_trusted_ca_chain() == chain);

	const Ref<TLSOptions> server = call_bound(nullptr, "TLSOptions", "server", { Variant(key), Variant(own) });
	ASSERT_TRUE(server.is_valid());
	EXPECT_TRUE(server->is_server());
	EXPECT_FALSE(server->is_unsafe_client());
	EXPECT_EQ(server->get_private_key(), key);
	EXPECT_EQ(server->get_own_certificate(), own);
	EXPECT_TRUE(server->get_trusted_ca_chain().is_null());
	EXPECT_EQ(server->get_common_name_override(), String());
}
