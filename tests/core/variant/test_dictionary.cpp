#include "core/variant/dictionary.h"

#include "core/variant/dictionary_shared_data.h"

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <limits>

// Types the key and value restrictions directly, for the typed cases before typed dictionaries exist.
struct DictionaryTypingTestAccess {
	static void set_key_type(Dictionary &p_dictionary, Variant::Type p_type) {
		p_dictionary._p->typed_key.type = p_type;
		p_dictionary._p->typed_key.place_name = "TypedDictionary.Key";
	}
	static void set_value_type(Dictionary &p_dictionary, Variant::Type p_type) {
		p_dictionary._p->typed_value.type = p_type;
		p_dictionary._p->typed_value.place_name = "TypedDictionary.Value";
	}
};

namespace {

const char *const DICTIONARY_READ_ONLY = "Dictionary is in read-only state.";

class DictionaryTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(DictionaryTest, StringAndStringNameAreOneKeyAndTheFirstFormStays) {
	Dictionary d;
	d[Variant("a")] = 1;
	EXPECT_EQ(int64_t(d[Variant(StringName("a"))]), 1);
	EXPECT_EQ(d.size(), 1);
	EXPECT_EQ(d.key_at_position(0).get_type(), Variant::STRING);
	EXPECT_TRUE(d.has(Variant("a")));
	EXPECT_TRUE(d.has(Variant(StringName("a"))));

	Dictionary reverse;
	reverse.set(Variant(StringName("b")), 2);
	EXPECT_EQ(int64_t(reverse.get(Variant("b"), 0)), 2);
	EXPECT_EQ(reverse.key_at_position(0).get_type(), Variant::STRING_NAME);
}

TEST_F(DictionaryTest, FloatKeysFollowTheValueEquality) {
	Dictionary d;
	d.set(1, "int");
	d.set(1.0, "float");
	EXPECT_EQ(d.size(), 2);

	Dictionary zeros;
	zeros.set(0.0, "plus");
	zeros.set(-0.0, "minus");
	EXPECT_EQ(zeros.size(), 1);
	EXPECT_EQ(String(zeros.get(0.0, Variant())), "minus");

	Dictionary nan;
	nan.set(std::numeric_limits<double>::quiet_NaN(), "nan");
	EXPECT_TRUE(nan.has(-std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(DictionaryTest, EntryOrderIsFirstInsertion) {
	Dictionary d;
	d.set("b", 1);
	d.set("a", 2);
	d.set("c", 3);
	d.set("b", 4);
	EXPECT_TRUE(d.keys() == Array({ "b", "a", "c" }));
	EXPECT_TRUE(d.values() == Array({ 4, 2, 3 }));
	EXPECT_EQ(String(d.key_at_position(1)), "a");
	EXPECT_EQ(int64_t(d.value_at_position(1)), 2);
	EXPECT_EQ(d.key_at_position(3).get_type(), Variant::NIL);
	EXPECT_EQ(d.key_at_position(-1).get_type(), Variant::NIL);

	EXPECT_TRUE(d.erase("b"));
	EXPECT_FALSE(d.erase("b"));
	d.set("b", 5);
	EXPECT_TRUE(d.keys() == Array({ "a", "c", "b" }));

	LocalVector<Variant> keys = d.keys_in_order();
	ASSERT_EQ(keys.size(), 3u);
	EXPECT_EQ(String(keys[2]), "b");
}

TEST_F(DictionaryTest, IterationWalksEntryOrder) {
	Dictionary d = { { "x", 1 }, { "y", 2 }, { "x", 3 } };
	ASSERT_EQ(d.size(), 2);
	String keys;
	int64_t values = 0;
	for (Dictionary::ConstIterator it = d.begin(); it != d.end(); ++it) {
		keys += String(it.key());
		values = values * 10 + int64_t(it.value());
	}
	EXPECT_TRUE(keys == "xy");
	EXPECT_EQ(values, 32);

	const Variant *key = d.next();
	ASSERT_NE(key, nullptr);
	EXPECT_EQ(String(*key), "x");
	key = d.next(key);
	ASSERT_NE(key, nullptr);
	EXPECT_EQ(String(*key), "y");
	EXPECT_EQ(d.next(key), nullptr);
	const Variant missing("z");
	EXPECT_EQ(d.next(&missing), nullptr);
	EXPECT_EQ(Dictionary().next(), nullptr);
}

TEST_F(DictionaryTest, MutableOperatorInsertsTheDefault) {
	Dictionary d;
	EXPECT_EQ(d[Variant("missing")].get_type(), Variant::NIL);
	EXPECT_EQ(d.size(), 1);

	Dictionary typed;
	DictionaryTypingTestAccess::set_value_type(typed, Variant::INT);
	const Variant &value = typed[Variant("k")];
	EXPECT_EQ(value.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(value), 0);
}

TEST_F(DictionaryTest, GettersOnMissingKeys) {
	Dictionary d;
	EXPECT_EQ(int64_t(d.get("x", 5)), 5);
	EXPECT_EQ(d.size(), 0);
	EXPECT_EQ(d.get_valid("x").get_type(), Variant::NIL);
	EXPECT_EQ(d.getptr("x"), nullptr);
	EXPECT_EQ(int64_t(d.get_or_add("x", 5)), 5);
	EXPECT_EQ(d.size(), 1);
	EXPECT_EQ(int64_t(d.get_or_add("x", 9)), 5);
}

TEST_F(DictionaryTest, ConstOperatorReportsAMissingKey) {
	ErrorCapture errors;
	const Dictionary d;
	const Variant &value = d[Variant("nothing")];
	EXPECT_EQ(value.get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().error, "Condition \"!value\" is true. Returning: empty");
	EXPECT_EQ(errors.last().message,
			"Bug: Dictionary::operator[] used when there was no value for the given key \"nothing\". Please report.");
}

TEST_F(DictionaryTest, FindKeyAndHasAll) {
	Dictionary d = { { "a", 1 }, { "b", 2 }, { "c", 2 } };
	EXPECT_EQ(String(d.find_key(2)), "b");
	EXPECT_EQ(d.find_key(3).get_type(), Variant::NIL);
	EXPECT_TRUE(d.has_all(Array()));
	EXPECT_TRUE(d.has_all(Array({ "a", StringName("c") })));
	EXPECT_FALSE(d.has_all(Array({ "a", "z" })));
}

TEST_F(DictionaryTest, ReadOnlyRefusesChangesAndHandsOutCopies) {
	Dictionary d = { { "a", 1 } };
	d.make_read_only();
	EXPECT_TRUE(d.is_read_only());
	ErrorCapture errors;

	EXPECT_FALSE(d.set("b", 2));
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true. Returning: false", "set"));
	EXPECT_EQ(errors.last().message, DICTIONARY_READ_ONLY);
	EXPECT_FALSE(d.erase("a"));
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true. Returning: false", "erase"));
	d.clear();
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true.", "clear"));
	d.reserve(100);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true.", "reserve"));
	EXPECT_EQ(d.size(), 1);

	errors.clear();
	d[Variant("a")] = 10;
	EXPECT_EQ(int64_t(d.get("a", 0)), 1);
	EXPECT_EQ(d[Variant("missing")].get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(d.get_or_add("other", 7)), 7);
	*d.getptr("a") = 11;
	EXPECT_EQ(int64_t(d.get("a", 0)), 1);
	EXPECT_EQ(d.size(), 1);
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(DictionaryTest, EraseChecksTheKeyBeforeTheReadOnlyState) {
	Dictionary d;
	DictionaryTypingTestAccess::set_key_type(d, Variant::INT);
	d.make_read_only();
	ErrorCapture errors;
	EXPECT_FALSE(d.erase("text"));
	ASSERT_EQ(errors.count(), 2);
	EXPECT_EQ(errors.last().error, "Condition \"!_p->typed_key.validate(key, \"erase\")\" is true. Returning: false");
	EXPECT_FALSE(errors.has_error("Condition \"_p->read_only\" is true. Returning: false", "erase"));
}

TEST_F(DictionaryTest, RejectedKeysAndValues) {
	Dictionary d;
	DictionaryTypingTestAccess::set_key_type(d, Variant::INT);
	DictionaryTypingTestAccess::set_value_type(d, Variant::INT);
	ErrorCapture errors;

	EXPECT_FALSE(d.set("text", 1));
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_key.validate(key, \"set\")\" is true. Returning: false", "set"));
	EXPECT_FALSE(d.set(1, "text"));
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_value.validate(value, \"set\")\" is true. Returning: false", "set"));
	EXPECT_EQ(int64_t(d.get("text", 3)), 3);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_key.validate(key, \"get\")\" is true. Returning: p_default", "get"));
	EXPECT_EQ(String(d.get_or_add(1, "text")), "text");
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_value.validate(value, \"add\")\" is true. Returning: value",
			"get_or_add"));
	EXPECT_FALSE(d.has("text"));
	EXPECT_EQ(d.getptr("text"), nullptr);

	// Writes through the rejected-access value never reach the dictionary.
	errors.clear();
	d[Variant("text")] = 5;
	EXPECT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().function, "_internal_validate");
	EXPECT_EQ(d.size(), 0);
	EXPECT_EQ(int64_t(d[Variant("again")]), 0);

	// A float key converts to the int key type.
	EXPECT_TRUE(d.set(2.0, 4));
	EXPECT_EQ(d.key_at_position(0).get_type(), Variant::INT);
}

TEST_F(DictionaryTest, ReserveRefusesNegativeCapacities) {
	Dictionary d;
	ErrorCapture errors;
	d.reserve(-1);
	EXPECT_TRUE(errors.has_error("Condition \"p_new_capacity < 0\" is true.", "reserve"));
	EXPECT_EQ(errors.last().message, "New capacity must be non-negative.");
	errors.clear();
	d.reserve(0);
	d.reserve(1000);
	EXPECT_EQ(errors.count(), 0);
	EXPECT_EQ(d.size(), 0);
}

TEST_F(DictionaryTest, ContentEqualityAndHashIgnoreOrder) {
	Dictionary a = { { "x", 1 }, { "y", 2 } };
	Dictionary b = { { "y", 2 }, { StringName("x"), 1 } };
	EXPECT_TRUE(a == b);
	EXPECT_EQ(a.hash(), b.hash());
	// Equal dictionaries meet as keys however their entries were inserted.
	Dictionary keyed;
	keyed[a] = "found";
	EXPECT_EQ(keyed.get(b, Variant()), Variant("found"));
	// Keys are folded with their own values, not with each other's.
	const Dictionary swapped = { { "x", 2 }, { "y", 1 } };
	EXPECT_NE(a.hash(), swapped.hash());
	b.set("y", 3);
	EXPECT_FALSE(a == b);
	EXPECT_NE(a.hash(), b.hash());
	EXPECT_EQ(Dictionary().hash(), hash_fmix32(0x176E7B6D));
}

TEST_F(DictionaryTest, ContainerKeysMatchByContent) {
	Dictionary d;
	d.set(Array({ 1, 2 }), "array");
	EXPECT_TRUE(d.has(Array({ 1, 2 })));
	PackedStringArray strings;
	strings.push_back("a");
	d.set(Array({ "a" }), "array of strings");
	EXPECT_FALSE(d.has(strings));
}

} // namespace

