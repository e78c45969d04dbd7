#include "core/crypto/hashing_context.h"

#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/core/crypto/crypto_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

class HashingContextTest : public testing::Test {
protected:
	Ref<HashingContext> ctx;

	void SetUp() override {
		ensure_crypto_classes();
		ctx.instantiate();
	}

	// The digest of the text fed in the given pieces.
	std::string digest_of(HashingContext::HashType p_type, std::initializer_list<const char *> p_pieces) {
		EXPECT_EQ(ctx->start(p_type), OK);
		for (const char *piece : p_pieces) {
			EXPECT_EQ(ctx->update(crypto_packed_text(piece)), OK);
		}
		return crypto_hex_of(ctx->finish());
	}
};

TEST_F(HashingContextTest, DigestsAbcInOneOrSeveralUpdates) {
	struct Case {
		HashingContext::HashType type;
		const char *digest;
	};
	const Case cases[] = {
		{ HashingContext::HASH_MD5, "900150983cd24fb0d6963f7d28e17f72" },
		{ HashingContext::HASH_SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d" },
		{ HashingContext::HASH_SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(int(c.type));
		EXPECT_EQ(digest_of(c.type, { "abc" }), c.digest);
		EXPECT_EQ(digest_of(c.type, { "a", "b", "c" }), c.digest) << "the same object starts again after finish";
	}
}

TEST_F(HashingContextTest, FinishRightAfterStartDigestsNothing) {
	EXPECT_EQ(digest_of(HashingContext::HASH_SHA256, {}),
			"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
	EXPECT_EQ(digest_of(HashingContext::HASH_MD5, {}), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(HashingContextTest, AnEmptyChunkIsRefusedAndLeavesTheDigestAlone) {
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA256), OK);
	ASSERT_EQ(ctx->update(crypto_packed_text("ab")), OK);
	ErrorCapture errors;
	EXPECT_EQ(ctx->update(PackedByteArray()), FAILED);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"len == 0\" is true. Returning: FAILED");
	EXPECT_EQ(errors.last().function, "update");
	ASSERT_EQ(ctx->update(crypto_packed_text("c")), OK);
	EXPECT_EQ(crypto_hex_of(ctx->finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(HashingContextTest, ASecondStartLeavesTheRunningDigestAlone) {
	ASSERT_EQ(ctx->start(HashingContext::HASH_MD5), OK);
	ASSERT_EQ(ctx->update(crypto_packed_text("abc")), OK);
	ErrorCapture errors;
	EXPECT_EQ(ctx->start(HashingContext::HASH_SHA256), ERR_ALREADY_IN_USE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"ctx != nullptr\" is true. Returning: ERR_ALREADY_IN_USE");
	EXPECT_EQ(crypto_hex_of(ctx->finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(HashingContextTest, UpdateAndFinishNeedAStart) {
	ErrorCapture errors;
	EXPECT_EQ(ctx->update(crypto_packed_text("abc")), ERR_UNCONFIGURED);
	EXPECT_TRUE(ctx->finish().is_empty());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Parameter \"ctx\" is null.");
	EXPECT_EQ(errors.reports()[0].function, "update");
	EXPECT_EQ(errors.reports()[1].error, "Parameter \"ctx\" is null.");
	EXPECT_EQ(errors.reports()[1].function, "finish");

	// finish ended the digest: the context is idle again.
	ASSERT_EQ(ctx->start(HashingContext::HASH_SHA1), OK);
	ctx->finish();
	errors.clear();
	EXPECT_TRUE(ctx->finish().is_empty());
	EXPECT_EQ(errors.count(), 1u);
}

TEST_F(HashingContextTest, AnUnknownTypeIsUnavailableAndLeavesTheContextIdle) {
	ErrorCapture errors;
	EXPECT_EQ(ctx->start(HashingContext::HashType(3)), ERR_UNAVAILABLE);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Parameter \"ctx\" is null.");
	EXPECT_EQ(errors.last().function, "start");
	EXPECT_EQ(digest_of(HashingContext::HASH_MD5, { "abc" }), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(HashingContextTest, ScriptsCreateItByNameAndSeeItsConstants) {
	Object *object = ClassDB::instantiate("HashingContext");
	ASSERT_NE(object, nullptr);
	Ref<HashingContext> made = Object::cast_to<HashingContext>(object);
	ASSERT_TRUE(made.is_valid());
	EXPECT_EQ(int64_t(call_bound(made.ptr(), "HashingContext", "start", { Variant(int64_t(2)) })), int64_t(OK));
	EXPECT_EQ(int64_t(call_bound(made.ptr(), "HashingContext", "update", { Variant(crypto_packed_text("abc")) })),
			int64_t(OK));
	const PackedByteArray digest = call_bound(made.ptr(), "HashingContext", "finish", {});
	EXPECT_EQ(crypto_hex_of(digest), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

	const char *names[] = { "HASH_MD5", "HASH_SHA1", "HASH_SHA256" };
	for (int64_t i = 0; i < 3; i++) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("HashingContext", names[i], &found), i);
		EXPECT_TRUE(found);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("HashingContext", names[i]), StringName("HashType"));
	}
}

TEST_F(HashingContextTest, DestroyingARunningContextFreesItsHasher) {
	Ref<HashingContext> running;
	running.instantiate();
	ASSERT_EQ(running->start(HashingContext::HASH_SHA256), OK);
	ASSERT_EQ(running->update(crypto_packed_text("abc")), OK);
	running.unref(); // The sanitizer reports a leak otherwise.
}
