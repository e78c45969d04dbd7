#include "core/variant/variant.h"

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/object.h"
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

class VariantHashTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

const double HASH_NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(VariantHashTest, ZerosOfEitherSignAreEqualAndHashEqually) {
	const Variant zero(0.0);
	const Variant negative_zero(-0.0);
	EXPECT_TRUE(zero == negative_zero);
	EXPECT_EQ(zero.hash(), negative_zero.hash());
}

TEST_F(VariantHashTest, NaNFloatsMeetOnlyInTheSemanticComparison) {
	const Variant a(HASH_NaN);
	const Variant b(-HASH_NaN);
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_TRUE(a.hash_compare(b));
	EXPECT_FALSE(a.hash_compare(b, 0, false));
}

TEST_F(VariantHashTest, NaNComponentsOfMathValuesAlwaysMeet) {
	const Variant a(Vector2(float(HASH_NaN), 1));
	const Variant b(Vector2(float(HASH_NaN), 1));
	EXPECT_TRUE(a.hash_compare(b, 0, true));
	EXPECT_TRUE(a.hash_compare(b, 0, false));
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_FALSE(a == Variant(Vector2(float(HASH_NaN), 2)));
}

TEST_F(VariantHashTest, DifferentTypesNeverMeet) {
	EXPECT_FALSE(Variant(1) == Variant(1.0));
	EXPECT_NE(Variant(1).hash(), Variant(1.0).hash());
	EXPECT_FALSE(Variant("a") == Variant(StringName("a")));
	EXPECT_EQ(Variant("a").hash(), Variant(StringName("a")).hash());
}

TEST_F(VariantHashTest, KnownHashes) {
	struct Case {
		const char *name;
		Variant value;
		uint32_t hash;
	};
	const Case cases[] = {
		{ "nil", Variant(), 0 },
		{ "true", Variant(true), 1 },
		{ "empty PackedByteArray", Variant(PackedByteArray()), 546098158 },
		{ "empty PackedInt64Array", Variant(PackedInt64Array()), 546098158 },
		{ "empty PackedStringArray", Variant(PackedStringArray()), 133200997 },
		{ "empty PackedVector3Array", Variant(PackedVector3Array()), 133200997 },
		{ "empty String", Variant(String()), 5381 },
		{ "empty StringName", Variant(StringName()), 5381 },
		{ "int", Variant(int64_t(42)), hash_one_uint64(42) },
		{ "empty Array", Variant(Array()), hash_fmix32(0x4516F40E) },
		{ "empty Dictionary", Variant(Dictionary()), hash_fmix32(0x176E7B6D) },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.value.hash(), c.hash) << c.name;
	}
}

TEST_F(VariantHashTest, PackedIntegerArraysHashTheirBytes) {
	PackedInt32Array values;
	values.push_back(1);
	values.push_back(-2);
	EXPECT_EQ(Variant(values).hash(), hash_murmur3_buffer(values.ptr(), 8, HASH_MURMUR3_SEED));
}

TEST_F(VariantHashTest, FloatArraysAndVectorsHashTheirComponents) {
	uint32_t expected = hash_murmur3_one_float(1.0f, HASH_MURMUR3_SEED);
	expected = hash_fmix32(hash_murmur3_one_float(2.0f, expected));
	EXPECT_EQ(Variant(Vector2(1, 2)).hash(), expected);

	PackedVector2Array vectors;
	vectors.push_back(Vector2(1, 2));
	EXPECT_EQ(Variant(vectors).hash(), expected);
}

TEST_F(VariantHashTest, EqualContainersHashEqually) {
	const Array a = { 1, "x", Vector3(1, 2, 3) };
	const Array b = { 1, "x", Vector3(1, 2, 3) };
	EXPECT_TRUE(Variant(a) == Variant(b));
	EXPECT_EQ(Variant(a).hash(), Variant(b).hash());
	EXPECT_FALSE(Variant(a) == Variant(Array({ 1, "x" })));
}

TEST_F(VariantHashTest, IdentityOfPackedArraysIsTheirWrapper) {
	PackedInt32Array values;
	values.push_back(7);
	const Variant original(values);
	const Variant copy = original;
	const Variant separate(values);
	EXPECT_TRUE(original.is_same(copy));
	EXPECT_FALSE(original.is_same(separate));
	EXPECT_TRUE(original == separate);
}

TEST_F(VariantHashTest, IdentityOfContainersIsTheirSharedData) {
	const Array array = { 1 };
	EXPECT_TRUE(Variant(array).is_same(Variant(array)));
	EXPECT_FALSE(Variant(array).is_same(Variant(Array({ 1 }))));
	EXPECT_TRUE(Variant(5).is_same(Variant(5)));
	EXPECT_FALSE(Variant(5).is_same(Variant(5.0)));
}

TEST_F(VariantHashTest, OrderAcrossTypesFollowsTypeNumbers) {
	EXPECT_TRUE(Variant(5) < Variant("a"));
	EXPECT_FALSE(Variant("a") < Variant(5));
	EXPECT_TRUE(Variant(1000000) < Variant(String()));
}

TEST_F(VariantHashTest, TextKeysMeetAcrossStringAndStringName) {
	EXPECT_TRUE(TextKeyComparator::compare(Variant("a"), Variant(StringName("a"))));
	EXPECT_TRUE(TextKeyComparator::compare(Variant(StringName("a")), Variant("a")));
	EXPECT_FALSE(TextKeyComparator::compare(Variant("a"), Variant(StringName("b"))));
	EXPECT_FALSE(TextKeyComparator::compare(Variant(1), Variant(1.0)));
}

TEST_F(VariantHashTest, TextKeyOrderIsByCodePoint) {
	EXPECT_TRUE(TextKeyOrder::compare(Variant("Zebra"), Variant("apple")));
	EXPECT_FALSE(TextKeyOrder::compare(Variant("apple"), Variant("Zebra")));
	EXPECT_TRUE(TextKeyOrder::compare(Variant("ab"), Variant(StringName("abc"))));
	EXPECT_FALSE(TextKeyOrder::compare(Variant(StringName("abc")), Variant("ab")));
	EXPECT_FALSE(TextKeyOrder::compare(Variant("same"), Variant(StringName("same"))));
	EXPECT_TRUE(TextKeyOrder::compare(Variant(U"a"), Variant(U"\U0001F600")));
	EXPECT_TRUE(TextKeyOrder::compare(Variant(3), Variant("a")));
}

TEST_F(VariantHashTest, KeysOfEveryKindMeetTheirEqualsAndNothingElse) {
	Object *object = memnew(Object);
	// Each value, rebuilt separately, must find the entry of the first; the neighbour must not.
	struct Case {
		Variant key;
		Variant equal;
		Variant different;
	};
	const Case cases[] = {
		{ Variant(), Variant(), Variant(0) },
		{ true, true, 1 },
		{ false, false, Variant() },
		{ NodePath("a/b"), NodePath("a/b"), NodePath("a/c") },
		{ Variant(object), Variant(object), Variant(static_cast<Object *>(nullptr)) },
		{ PackedByteArray({ 1 }), PackedByteArray({ 1 }), PackedInt32Array({ 1 }) },
		{ PackedInt32Array({ 1, 2 }), PackedInt32Array({ 1, 2 }), PackedInt32Array({ 2, 1 }) },
		{ PackedStringArray({ "a" }), PackedStringArray({ "a" }), Array({ "a" }) },
		{ PackedInt64Array({ 5 }), PackedInt64Array({ 5 }), PackedInt64Array() },
		{ Array({ 1, "x" }), Array({ 1, "x" }), Array({ 1.0, "x" }) },
		{ Dictionary({ { "k", 1 } }), Dictionary({ { StringName("k"), 1 } }), Dictionary({ { "k", 1.0 } }) },
	};
	Dictionary table;
	for (const Case &c : cases) {
		table[c.key] = c.key;
	}
	EXPECT_EQ(table.size(), int(std::size(cases)));
	for (const Case &c : cases) {
		EXPECT_TRUE(c.key == c.equal) << Variant::get_type_name(c.key.get_type()).to_utf8_bytes().get_data();
		EXPECT_EQ(c.key.hash(), c.equal.hash()) << Variant::get_type_name(c.key.get_type()).to_utf8_bytes().get_data();
		EXPECT_TRUE(table.has(c.equal));
		EXPECT_FALSE(c.key == c.different) << Variant::get_type_name(c.key.get_type()).to_utf8_bytes().get_data();
	}
	memdelete(object);
}

TEST_F(VariantHashTest, NilEqualsOnlyNil) {
	Object *object = memnew(Object);
	const Variant held(object);
	memdelete(object);
	EXPECT_TRUE(Variant() == Variant());
	// The key equality keeps types apart, while the operator lets Nil meet a null or freed object.
	for (const Variant &null_object : { Variant(static_cast<Object *>(nullptr)), held }) {
		EXPECT_FALSE(Variant() == null_object);
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_EQUAL, Variant(), null_object, result, valid);
		EXPECT_TRUE(valid && result.booleanize());
	}
	for (const Variant &other : { Variant(0), Variant(false), Variant(""), Variant(Array()), Variant(Dictionary()) }) {
		EXPECT_FALSE(Variant() == other);
	}
}

TEST_F(VariantHashTest, OrderingGoesThroughTheOperatorTable) {
	EXPECT_TRUE(Variant(false) < Variant(true));
	EXPECT_TRUE(Variant("Z") < Variant("a"));
	EXPECT_FALSE(Variant(HASH_NaN) < Variant(1.0));
	EXPECT_FALSE(Variant(1.0) < Variant(HASH_NaN));
	// Same type without an ordering: never less.
	EXPECT_FALSE(Variant(Dictionary()) < Variant(Dictionary({ { 1, 1 } })));
}

} // namespace
