#include "core/variant/dictionary.h"

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const char *const OPERATIONS_READ_ONLY = "Dictionary is in read-only state.";

class DictionaryOperationsTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }

	static Array entries(const Dictionary &p_dictionary) {
		Array list;
		for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end(); ++it) {
			list.push_back(it.key());
			list.push_back(it.value());
		}
		return list;
	}

	static Dictionary typed(Variant::Type p_key, Variant::Type p_value) {
		Dictionary dictionary;
		dictionary.set_typed(uint32_t(p_key), StringName(), Variant(), uint32_t(p_value), StringName(), Variant());
		return dictionary;
	}
};

TEST_F(DictionaryOperationsTest, MergeAppendsNewKeysAndOverwritesOnlyWhenAsked) {
	const Dictionary other = { { "a", 1 }, { "b", 2 } };
	Dictionary kept = { { "b", 9 }, { "c", 3 } };
	kept.merge(other);
	EXPECT_EQ(entries(kept), Array({ "b", 9, "c", 3, "a", 1 }));

	Dictionary overwritten = { { "b", 9 }, { "c", 3 } };
	overwritten.merge(other, true);
	EXPECT_EQ(entries(overwritten), Array({ "b", 2, "c", 3, "a", 1 }));

	const Dictionary base = { { "b", 9 } };
	const Dictionary result = base.merged(other, true);
	EXPECT_EQ(entries(result), Array({ "b", 2, "a", 1 }));
	EXPECT_EQ(entries(base), Array({ "b", 9 }));
}

TEST_F(DictionaryOperationsTest, ARejectedEntryStopsTheMergeThere) {
	Dictionary ints = typed(Variant::NIL, Variant::INT);
	const Dictionary other = { { "a", 1 }, { "b", "text" }, { "c", 3 } };
	ErrorCapture errors;
	ints.merge(other);
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_value.validate(value, \"merge\")\" is true.", "merge"));
	EXPECT_EQ(entries(ints), Array({ "a", 1 }));

	Dictionary int_keys = typed(Variant::INT, Variant::NIL);
	errors.clear();
	int_keys.merge(Dictionary({ { 1, "x" }, { "k", "y" } }));
	EXPECT_TRUE(errors.has_error("Condition \"!_p->typed_key.validate(key, \"merge\")\" is true.", "merge"));
	EXPECT_EQ(int_keys.size(), 1);

	Dictionary locked = { { "z", 0 } };
	locked.make_read_only();
	errors.clear();
	locked.merge(other);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true.", "merge"));
	EXPECT_EQ(errors.last().message, OPERATIONS_READ_ONLY);
	EXPECT_EQ(locked.size(), 1);
}

TEST_F(DictionaryOperationsTest, SortOrdersKeysStablyAndLeavesIncomparableOnesInPlace) {
	struct Case {
		Array keys;
		Array expected;
	};
	const Case cases[] = {
		{ { "b", "c", "a" }, { "a", "b", "c" } },
		{ { 2, 1.5 }, { 1.5, 2 } },
		{ { 1, "x", 0 }, { 1, "x", 0 } },
		{ { 5, 4, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 5 } },
		{ { 0, 1, 2 }, { 0, 1, 2 } },
	};
	for (const Case &c : cases) {
		Dictionary dictionary;
		for (int i = 0; i < c.keys.size(); i++) {
			dictionary[c.keys[i]] = i;
		}
		dictionary.sort();
		Array keys;
		for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it) {
			keys.push_back(it.key());
			// Values stay with their keys.
			EXPECT_EQ(it.value(), Variant(c.keys.find(it.key())));
		}
		EXPECT_EQ(keys, c.expected);
	}

	Dictionary locked = { { "b", 1 }, { "a", 2 } };
	locked.make_read_only();
	ErrorCapture errors;
	locked.sort();
	EXPECT_EQ(errors.last().message, OPERATIONS_READ_ONLY);
	EXPECT_EQ(locked.keys(), Array({ "b", "a" }));
}

TEST_F(DictionaryOperationsTest, EqualityIsByContentWithoutTheNaNRule) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Dictionary with_nan = { { "k", nan } };
	const Dictionary same = with_nan;
	EXPECT_TRUE(with_nan == same);
	EXPECT_FALSE(with_nan == Dictionary({ { "k", nan } }));
	EXPECT_TRUE(Dictionary({ { "a", 1 }, { "b", 2 } }) != Dictionary({ { "a", 1 } }));
}

TEST_F(DictionaryOperationsTest, SelfContainingDictionariesEndEveryWalk) {
	Dictionary d;
	d["self"] = d;
	EXPECT_TRUE(d == d);
	ErrorCapture errors;
	d.hash();
	EXPECT_TRUE(errors.has_error("Max recursion reached", "recursive_hash"));
	errors.clear();
	const Dictionary copy = d.duplicate(true);
	EXPECT_TRUE(errors.has_error("Max recursion reached", "recursive_duplicate"));
	EXPECT_EQ(copy.size(), 1);
	d.clear();
}

TEST_F(DictionaryOperationsTest, DuplicatesAreWritableTypedCopies) {
	Dictionary source = typed(Variant::STRING, Variant::ARRAY);
	const Array inner = { 1 };
	source["a"] = inner;
	source.make_read_only();

	for (const bool deep : { false, true }) {
		Dictionary copy = source.duplicate(deep);
		EXPECT_FALSE(copy.is_read_only());
		EXPECT_TRUE(copy.is_same_typed(source));
		EXPECT_TRUE(copy == source);
		EXPECT_EQ(Array(copy["a"]).shares_data_with(inner), !deep) << deep;
		copy["b"] = Array();
		EXPECT_EQ(source.size(), 1);
		ErrorCapture errors;
		copy[1] = Array(); // Refused by the copied key restriction.
		EXPECT_EQ(copy.size(), 2);
	}
	const Dictionary deep = source.duplicate_deep(DEEP_DUPLICATE_INTERNAL);
	EXPECT_FALSE(Array(deep["a"]).shares_data_with(inner));
}

} // namespace
