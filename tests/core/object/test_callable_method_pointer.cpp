#include "core/object/callable_method_pointer.h"

#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class PointerTarget : public Object {
	OVCLASS(PointerTarget, Object);

public:
	int64_t total = 0;

	void add(int64_t p_value) { total += p_value; }
	void subtract(int64_t p_value) { total -= p_value; }
	int64_t doubled(int64_t p_value) const { return p_value * 2; }
	virtual String describe() { return "target"; }
};

int64_t triple(int64_t p_value) {
	return p_value * 3;
}

int64_t negate(int64_t p_value) {
	return -p_value;
}

// What the tests read of a method-pointer callable's comparison block.
struct ComparisonBlock : public CallableCustomMethodPointerBase {
	uint32_t words[8] = {};

	explicit ComparisonBlock(const unsigned char (&p_bytes)[32]) {
		memcpy(words, p_bytes, sizeof(words));
		set_comparison_data(words, sizeof(words));
	}
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **, int, Variant &, Callable::CallError &) const override {}
};

class MethodPointerTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(MethodPointerTest, SameObjectAndMethodAreEqualAndHashAlike) {
	PointerTarget *first = memnew(PointerTarget);
	PointerTarget *second = memnew(PointerTarget);
	const Callable a = callable_mp(first, &PointerTarget::add);
	const Callable a_again = callable_mp(first, &PointerTarget::add);
	EXPECT_EQ(a, a_again);
	EXPECT_EQ(a.hash(), a_again.hash());
	EXPECT_FALSE(a < a_again);
	EXPECT_FALSE(a_again < a);

	EXPECT_NE(a, callable_mp(second, &PointerTarget::add));
	EXPECT_NE(a, callable_mp(first, &PointerTarget::subtract));
	EXPECT_EQ(callable_mp(first, &PointerTarget::describe), callable_mp(first, &PointerTarget::describe));
	EXPECT_EQ(callable_mp(first, &PointerTarget::doubled), callable_mp(first, &PointerTarget::doubled));
	EXPECT_TRUE(String(a).is_empty());
	EXPECT_TRUE(a.get_method().is_empty());
	memdelete(first);
	memdelete(second);
}

TEST_F(MethodPointerTest, StaticFunctionsOrderBeforeMethods) {
	PointerTarget *target = memnew(PointerTarget);
	const Callable method = callable_mp(target, &PointerTarget::add);
	const Callable function = callable_mp_static(&triple);
	EXPECT_NE(function, method);
	EXPECT_TRUE(function < method);
	EXPECT_FALSE(method < function);
	EXPECT_EQ(function, callable_mp_static(&triple));
	EXPECT_NE(function, callable_mp_static(&negate));
	EXPECT_NE(function < callable_mp_static(&negate), callable_mp_static(&negate) < function);
	memdelete(target);
}

TEST_F(MethodPointerTest, BlocksCompareByteByByteFromTheLowestAddress) {
	// Addresses 0x0100 and 0x00FF: the low byte decides, so 0x0100 comes first.
	unsigned char low_byte_zero[32] = { 0x00, 0x01 };
	unsigned char low_byte_ff[32] = { 0xFF, 0x00 };
	const Callable first(memnew(ComparisonBlock(low_byte_zero)));
	const Callable second(memnew(ComparisonBlock(low_byte_ff)));
	EXPECT_TRUE(first < second);
	EXPECT_FALSE(second < first);
	EXPECT_NE(first, second);
}

TEST_F(MethodPointerTest, TheHashIsTheBlockStepOverTheWordsWithoutFinaliser) {
	unsigned char zero[32] = {};
	const Callable zeros(memnew(ComparisonBlock(zero)));
	// Eight zero words through h = rotl(h, 13) * 5 + 0xE6546B64 from the seed.
	uint32_t expected = 0x7F07C65;
	for (int i = 0; i < 8; i++) {
		expected = ((expected << 13) | (expected >> 19)) * 5 + 0xE6546B64;
	}
	EXPECT_EQ(zeros.hash(), expected);
}

TEST_F(MethodPointerTest, CallsReachTheMethodWhileTheObjectLives) {
	PointerTarget *target = memnew(PointerTarget);
	const Callable add = callable_mp(target, &PointerTarget::add);
	EXPECT_TRUE(add.is_valid());
	EXPECT_EQ(add.get_object(), target);
	bool valid = false;
	EXPECT_EQ(add.get_argument_count(&valid), 1);
	EXPECT_TRUE(valid);
	add.call(5);
	add.call(2);
	EXPECT_EQ(target->total, 7);
	EXPECT_EQ(callable_mp(target, &PointerTarget::doubled).call(21), Variant(42));
	EXPECT_EQ(callable_mp(target, &PointerTarget::describe).call(), Variant("target"));
	EXPECT_EQ(callable_mp_static(&triple).call(3), Variant(9));

	Variant result;
	Callable::CallError error;
	add.callp(nullptr, 0, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 1);
	const Variant one = 1;
	const Variant *two_args[] = { &one, &one };
	add.callp(two_args, 2, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS);

	memdelete(target);
	EXPECT_FALSE(add.is_valid());
	EXPECT_EQ(add.get_object(), nullptr);
	add.callp(two_args, 1, result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL);
}

} // namespace
