// Sorting re-links a dictionary's entries where they are, and keys() and values() carry the
// dictionary's whole restriction.

#include "core/variant/dictionary.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

class DictionaryEntriesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }

	static std::vector<Variant> keys_in_order(const Dictionary &p_dictionary) {
		std::vector<Variant> keys;
		for (Dictionary::ConstIterator it = p_dictionary.begin(); it != p_dictionary.end(); ++it) {
			keys.push_back(it.key());
		}
		return keys;
	}
};

TEST_F(DictionaryEntriesTest, EntriesHandedOutBeforeASortStillReadTheirEntry) {
	Dictionary dictionary;
	for (int key : { 5, 3, 9, 1, 7 }) {
		dictionary[key] = String::num_int64(key * 10);
	}
	const Variant *seven_value = dictionary.getptr(7);
	const Variant *first_key = dictionary.next();
	const Variant *key_after_three = dictionary.next(dictionary.next());
	ASSERT_NE(seven_value, nullptr);
	ASSERT_NE(key_after_three, nullptr);
	EXPECT_EQ(*first_key, Variant(5));
	EXPECT_EQ(*key_after_three, Variant(3));

	dictionary.sort();
	EXPECT_EQ(keys_in_order(dictionary), (std::vector<Variant>{ 1, 3, 5, 7, 9 }));
	// The same entries, now linked in key order.
	EXPECT_EQ(*seven_value, Variant("70"));
	EXPECT_EQ(seven_value, dictionary.getptr(7));
	EXPECT_EQ(*first_key, Variant(5));
	EXPECT_EQ(*key_after_three, Variant(3));
	EXPECT_EQ(*dictionary.getptr(*first_key), Variant("50"));
	EXPECT_EQ(*dictionary.next(first_key), Variant(7));
	EXPECT_EQ(*dictionary.next(), Variant(1));

	// Lookups, insertion and erasure go on as before.
	dictionary[0] = "0";
	dictionary.erase(5);
	EXPECT_EQ(keys_in_order(dictionary), (std::vector<Variant>{ 1, 3, 7, 9, 0 }));
	EXPECT_EQ(*dictionary.getptr(9), Variant("90"));
}

TEST_F(DictionaryEntriesTest, SortingTenThousandEntriesAllocatesNothing) {
	Dictionary dictionary;
	std::mt19937 random(1234);
	for (int i = 0; i < 10000; i++) {
		dictionary[int64_t(random() % 1000000)] = i;
	}
	const int64_t size = dictionary.size();
	ErrorCapture errors;
	// Every allocation on this thread fails, with a report, until switched off again.
	memory_fail_allocations(0, UINT32_MAX);
	dictionary.sort();
	memory_fail_allocations(0, 0);
	EXPECT_TRUE(errors.empty()) << errors.last().text();

	ASSERT_EQ(dictionary.size(), size);
	int64_t previous = -1;
	int64_t visited = 0;
	for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it) {
		EXPECT_LT(previous, int64_t(it.key()));
		previous = int64_t(it.key());
		visited++;
	}
	EXPECT_EQ(visited, size);
}

// The order the sort has always given: the leading run already in order stays, the rest is merge
// sorted (first half rounded up), and the two are merged; on a tie the left entry goes first. With
// keys the less-than operator cannot compare, the outcome depends on exactly these steps.
bool reference_goes_before(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	return valid && result.booleanize();
}

std::vector<Variant> reference_merge(const std::vector<Variant> &p_left, const std::vector<Variant> &p_right) {
	std::vector<Variant> out;
	size_t l = 0;
	size_t r = 0;
	while (l < p_left.size() && r < p_right.size()) {
		if (reference_goes_before(p_right[r], p_left[l])) {
			out.push_back(p_right[r++]);
		} else {
			out.push_back(p_left[l++]);
		}
	}
	out.insert(out.end(), p_left.begin() + int64_t(l), p_left.end());
	out.insert(out.end(), p_right.begin() + int64_t(r), p_right.end());
	return out;
}

std::vector<Variant> reference_merge_sort(const std::vector<Variant> &p_keys) {
	if (p_keys.size() < 2) {
		return p_keys;
	}
	const size_t left_count = (p_keys.size() + 1) / 2;
	return reference_merge(reference_merge_sort(std::vector<Variant>(p_keys.begin(), p_keys.begin() + int64_t(left_count))),
			reference_merge_sort(std::vector<Variant>(p_keys.begin() + int64_t(left_count), p_keys.end())));
}

std::vector<Variant> reference_sort(const std::vector<Variant> &p_keys) {
	size_t run = 1;
	while (run < p_keys.size() && !reference_goes_before(p_keys[run], p_keys[run - 1])) {
		run++;
	}
	if (run >= p_keys.size()) {
		return p_keys;
	}
	return reference_merge(std::vector<Variant>(p_keys.begin(), p_keys.begin() + int64_t(run)),
			reference_merge_sort(std::vector<Variant>(p_keys.begin() + int64_t(run), p_keys.end())));
}

TEST_F(DictionaryEntriesTest, MixedKeysKeepTheOrderTheSortHasAlwaysGiven) {
	std::mt19937 random(99);
	for (int round = 0; round < 300; round++) {
		SCOPED_TRACE(round);
		Dictionary dictionary;
		const int count = int(random() % 40);
		for (int i = 0; i < count; i++) {
			// Numbers compare with each other, texts with texts; nil, arrays and the rest cannot.
			switch (random() % 5) {
				case 0:
					dictionary[int64_t(random() % 30)] = i;
					break;
				case 1:
					dictionary[double(random() % 30) + 0.5] = i;
					break;
				case 2:
					dictionary[String::num_int64(int64_t(random() % 30))] = i;
					break;
				case 3:
					dictionary[random() % 2 == 0 ? Variant() : Variant(true)] = i;
					break;
				default:
					dictionary[Array({ int64_t(random() % 30) })] = i;
					break;
			}
		}
		const std::vector<Variant> expected = reference_sort(keys_in_order(dictionary));
		dictionary.sort();
		const std::vector<Variant> sorted = keys_in_order(dictionary);
		ASSERT_EQ(sorted.size(), expected.size());
		for (size_t i = 0; i < sorted.size(); i++) {
			EXPECT_TRUE(sorted[i].hash_compare(expected[i])) << "position " << i;
		}
	}
}

// A script that a typed restriction can name; nothing instantiates it.
class DictionaryEntriesScript : public ScriptStub {
	OVCLASS(DictionaryEntriesScript, Script);
};

TEST_F(DictionaryEntriesTest, KeysAndValuesCarryTheWholeRestriction) {
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<DictionaryEntriesScript>();
	}
	Ref<DictionaryEntriesScript> key_script;
	key_script.instantiate();
	Ref<DictionaryEntriesScript> value_script;
	value_script.instantiate();

	Dictionary dictionary;
	dictionary.set_typed(Variant::OBJECT, StringName("Object"), Variant(key_script.ptr()), Variant::OBJECT,
			StringName("RefCounted"), Variant(value_script.ptr()));
	dictionary[Variant(static_cast<Object *>(nullptr))] = Variant(static_cast<Object *>(nullptr));

	const Array keys = dictionary.keys();
	EXPECT_EQ(keys.size(), 1);
	EXPECT_EQ(keys.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(keys.get_typed_class_name(), StringName("Object"));
	EXPECT_EQ(keys.get_typed_script().get_live_object(), key_script.ptr());

	const Array values = dictionary.values();
	EXPECT_EQ(values.size(), 1);
	EXPECT_EQ(values.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(values.get_typed_class_name(), StringName("RefCounted"));
	EXPECT_EQ(values.get_typed_script().get_live_object(), value_script.ptr());

	// Built-in restrictions carry over as before, and an untyped side stays untyped.
	Dictionary numbers;
	numbers.set_typed(Variant::INT, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	numbers[1] = "one";
	EXPECT_EQ(numbers.keys().get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(numbers.keys().get_typed_script().get_live_object(), nullptr);
	EXPECT_FALSE(numbers.values().is_typed());
}

} // namespace
