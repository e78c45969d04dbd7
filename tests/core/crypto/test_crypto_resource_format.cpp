#include "core/crypto/crypto_resource_format.h"

#include "core/crypto/crypto_registration.h"
#include "core/io/resource_saver.h"

#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> crypto_format_names(const List<String> &p_list) {
	std::vector<std::string> names;
	for (const List<String>::Element *e = p_list.front(); e; e = e->next()) {
		names.push_back(e->get().to_utf8_bytes().get_data());
	}
	return names;
}

} // namespace

class CryptoResourceFormatTest : public testing::Test {
protected:
	CryptoTestBackend backend;
	Ref<ResourceFormatLoaderCrypto> loader;
	Ref<ResourceFormatSaverCrypto> saver;

	void SetUp() override {
		loader.instantiate();
		saver.instantiate();
	}
};

TEST_F(CryptoResourceFormatTest, TheExtensionInLowerCaseChoosesWhatLoads) {
	struct Case {
		const char *path;
		const char *type;
		bool public_only;
	};
	const Case cases[] = {
		{ "res://keys/Server.PUB", "CryptoKey", true },
		{ "res://keys/server.key", "CryptoKey", false },
		{ "res://keys/server.crt", "X509Certificate", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		Error err = ERR_BUG;
		ErrorCapture errors;
		const Ref<Resource> resource = loader->load(c.path, String(), &err);
		ASSERT_TRUE(resource.is_valid());
		EXPECT_EQ(err, OK);
		EXPECT_TRUE(errors.empty());
		EXPECT_EQ(resource->get_class(), String("Fake") + c.type);
		EXPECT_EQ(loader->get_resource_type(c.path), String(c.type));
		if (const FakeCryptoKey *key = Object::cast_to<FakeCryptoKey>(resource.ptr())) {
			EXPECT_EQ(key->loaded_path, String(c.path));
			EXPECT_EQ(key->is_public_only(), c.public_only);
		} else {
			EXPECT_EQ(Object::cast_to<FakeX509Certificate>(resource.ptr())->loaded_path, String(c.path));
		}
		EXPECT_TRUE(backend.state().create_flags.back());
	}

	Error err = ERR_BUG;
	EXPECT_TRUE(loader->load("res://keys/server.pem", String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(loader->get_resource_type("res://keys/server.pem"), String());
	EXPECT_EQ(loader->get_resource_type("res://a.CRT"), String("X509Certificate"));
	EXPECT_EQ(loader->get_resource_type("res://a.txt"), String());
}

TEST_F(CryptoResourceFormatTest, AFileTheBackEndCannotReadLoadsNothing) {
	backend.state().load_error = ERR_PARSE_ERROR;
	Error err = OK;
	ErrorCapture errors;
	EXPECT_TRUE(loader->load("res://broken.crt", String(), &err).is_null());
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_TRUE(loader->load("res://broken.key", String(), &err).is_null());
	EXPECT_EQ(err, ERR_PARSE_ERROR);
	EXPECT_TRUE(errors.empty()) << "the back-end reports its own failure";
	EXPECT_TRUE(loader->load("res://broken.pub").is_null()) << "no error slot is fine";
}

TEST_F(CryptoResourceFormatTest, WithoutABackEndNothingLoads) {
	CryptoKey::_create_func = nullptr;
	X509Certificate::_create_func = nullptr;
	Error err = OK;
	ErrorCapture errors;
	EXPECT_TRUE(loader->load("res://server.crt", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
	EXPECT_TRUE(loader->load("res://server.key", String(), &err).is_null());
	EXPECT_EQ(err, ERR_UNAVAILABLE);
	EXPECT_TRUE(errors.empty());
}

TEST_F(CryptoResourceFormatTest, LoaderQuestions) {
	List<String> extensions;
	loader->get_recognized_extensions(&extensions);
	EXPECT_EQ(crypto_format_names(extensions), (std::vector<std::string>{ "crt", "key", "pub" }));
	EXPECT_TRUE(loader->handles_type("X509Certificate"));
	EXPECT_TRUE(loader->handles_type("CryptoKey"));
	EXPECT_FALSE(loader->handles_type("Resource"));
	EXPECT_FALSE(loader->handles_type("Image"));
	// No UIDs inside these files, and no ".uid" companions for them.
	EXPECT_EQ(loader->get_resource_uid("res://server.crt"), ResourceUID::INVALID_ID);
	EXPECT_EQ(loader->get_resource_uid("res://server.key"), -1);
	EXPECT_TRUE(loader->supplies_own_uids());
	EXPECT_TRUE(loader->recognize_path("res://Server.PUB"));
	EXPECT_FALSE(loader->recognize_path("res://server.pem"));
}

TEST_F(CryptoResourceFormatTest, SaverExtensionsFollowWhatTheResourceHolds) {
	Ref<CryptoKey> full = CryptoKey::create();
	Ref<CryptoKey> public_only = CryptoKey::create();
	ASSERT_EQ(public_only->load_from_string("PUBLIC", true), OK);
	Ref<X509Certificate> cert = X509Certificate::create();
	Ref<Resource> other;
	other.instantiate();

	struct Case {
		const char *name;
		Ref<Resource> resource;
		bool recognized;
		std::vector<std::string> extensions;
	};
	const Case cases[] = {
		{ "full key", full, true, { "key", "pub" } },
		{ "public-only key", public_only, true, { "pub" } },
		{ "certificate", cert, true, { "crt" } },
		{ "another resource", other, false, {} },
		{ "null", Ref<Resource>(), false, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(saver->recognize(c.resource), c.recognized);
		List<String> extensions;
		saver->get_recognized_extensions(c.resource, &extensions);
		EXPECT_EQ(crypto_format_names(extensions), c.extensions);
	}
}

TEST_F(CryptoResourceFormatTest, AFullKeySavedUnderAPubNameKeepsOnlyItsPublicPart) {
	Ref<CryptoKey> key = CryptoKey::create();
	FakeCryptoKey *fake = Object::cast_to<FakeCryptoKey>(key.ptr());
	EXPECT_EQ(saver->save(key, "user://a.PUB"), OK);
	EXPECT_EQ(fake->saved_path, String("user://a.PUB"));
	EXPECT_TRUE(fake->saved_public_only);
	EXPECT_EQ(saver->save(key, "user://a.key"), OK);
	EXPECT_FALSE(fake->saved_public_only);

	Ref<X509Certificate> cert = X509Certificate::create();
	EXPECT_EQ(saver->save(cert, "user://a.crt"), OK);
	EXPECT_EQ(Object::cast_to<FakeX509Certificate>(cert.ptr())->saved_path, String("user://a.crt"));
}

TEST_F(CryptoResourceFormatTest, SaveFailuresAreReported) {
	Ref<Resource> other;
	other.instantiate();
	ErrorCapture errors;
	EXPECT_EQ(saver->save(other, "user://a.crt"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(saver->save(Ref<Resource>(), "user://a.crt"), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().function, "save");

	backend.state().save_error = ERR_FILE_CANT_WRITE;
	errors.clear();
	Ref<CryptoKey> key = CryptoKey::create();
	EXPECT_EQ(saver->save(key, "user://a.key"), ERR_FILE_CANT_WRITE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
	EXPECT_EQ(errors.last().message, "Cannot save Crypto resource to file 'user://a.key'.");
}

TEST_F(CryptoResourceFormatTest, RegistrationAddsTheLoaderAndSaverAndShutDownRemovesThem) {
	const Ref<CryptoKey> key = CryptoKey::create();
	List<String> before;
	ResourceLoader::get_recognized_extensions_for_type("CryptoKey", &before);
	List<String> saved_before;
	ResourceSaver::get_recognized_extensions(key, &saved_before);
	register_crypto_resource_formats();
	List<String> registered;
	ResourceLoader::get_recognized_extensions_for_type("CryptoKey", &registered);
	List<String> saved_registered;
	ResourceSaver::get_recognized_extensions(key, &saved_registered);
	unregister_crypto_resource_formats();
	List<String> after;
	ResourceLoader::get_recognized_extensions_for_type("CryptoKey", &after);
	List<String> saved_after;
	ResourceSaver::get_recognized_extensions(key, &saved_after);

	std::vector<std::string> expected_saved = crypto_format_names(saved_before);
	expected_saved.push_back("key");
	expected_saved.push_back("pub");
	EXPECT_EQ(crypto_format_names(saved_registered), expected_saved);
	EXPECT_EQ(crypto_format_names(saved_after), crypto_format_names(saved_before));

	std::vector<std::string> expected = crypto_format_names(before);
	for (const char *extension : { "crt", "key", "pub" }) {
		expected.push_back(extension);
	}
	EXPECT_EQ(crypto_format_names(registered), expected);
	EXPECT_EQ(crypto_format_names(after), crypto_format_names(before));
}
