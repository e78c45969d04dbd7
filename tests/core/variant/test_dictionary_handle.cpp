#include "core/variant/dictionary.h"

#include "core/os/atomic_ref_count.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

// The record's count is its first field; the rest of the record stays opaque to the tests.
struct DictionaryTestAccess {
	static const DictionarySharedData *data(const Dictionary &p_dictionary) { return p_dictionary._p; }
	static AtomicRefCount &refcount(const Dictionary &p_dictionary) {
		return *reinterpret_cast<AtomicRefCount *>(p_dictionary._p);
	}
	static uint32_t count(const Dictionary &p_dictionary) { return refcount(p_dictionary).get(); }
	static void unref(Dictionary &p_dictionary) { p_dictionary._unref(); }
};

namespace {

using DictionaryAccess = DictionaryTestAccess;

TEST(DictionaryHandle, ANewDictionaryIsEmptyWritableAndHasItsOwnRecord) {
	const Dictionary first;
	const Dictionary second;
	EXPECT_EQ(first.size(), 0);
	EXPECT_TRUE(first.is_empty());
	EXPECT_FALSE(first.is_read_only());
	EXPECT_EQ(DictionaryAccess::count(first), 1u);
	EXPECT_NE(DictionaryAccess::data(first), DictionaryAccess::data(second));
}

TEST(DictionaryHandle, CopiesAndAssignmentsShareOneRecord) {
	Dictionary original;
	{
		Dictionary copy(original);
		EXPECT_EQ(DictionaryAccess::data(copy), DictionaryAccess::data(original));
		EXPECT_EQ(DictionaryAccess::count(original), 2u);

		Dictionary assigned; // Its own record is freed when it takes the shared one.
		assigned = original;
		EXPECT_EQ(DictionaryAccess::data(assigned), DictionaryAccess::data(original));
		EXPECT_EQ(DictionaryAccess::count(original), 3u);
	}
	EXPECT_EQ(DictionaryAccess::count(original), 1u);
}

TEST(DictionaryHandle, AssigningWithinOneRecordLeavesTheCountAlone) {
	Dictionary first;
	Dictionary second(first);
	Dictionary &self = first;
	first = self;
	EXPECT_EQ(DictionaryAccess::count(first), 2u);
	first = second;
	second = first;
	EXPECT_EQ(DictionaryAccess::count(first), 2u);
}

TEST(DictionaryHandle, ARecordThatCannotTakeAReferenceIsNotShared) {
	ErrorCapture errors;
	Dictionary source;
	DictionaryAccess::refcount(source).init(0); // The last handle is freeing it.

	Dictionary target;
	const DictionarySharedData *own = DictionaryAccess::data(target);
	target = source;
	EXPECT_EQ(DictionaryAccess::data(target), own);
	EXPECT_EQ(DictionaryAccess::count(target), 1u);

	// A copy still gets a record: an empty dictionary of its own.
	Dictionary copy(source);
	ASSERT_NE(DictionaryAccess::data(copy), nullptr);
	EXPECT_NE(DictionaryAccess::data(copy), DictionaryAccess::data(source));
	EXPECT_TRUE(copy.is_empty());
	EXPECT_EQ(DictionaryAccess::count(copy), 1u);

	DictionaryAccess::refcount(source).init(1);
	EXPECT_TRUE(errors.empty());
}

TEST(DictionaryHandle, ReleasingAHandleWithoutARecordIsReported) {
	ErrorCapture errors;
	{
		Dictionary shared;
		Dictionary other(shared);
		DictionaryAccess::unref(other);
		EXPECT_EQ(DictionaryAccess::data(other), nullptr);
		EXPECT_EQ(DictionaryAccess::count(shared), 1u);
		EXPECT_TRUE(errors.empty());
	} // `other` is released a second time here.
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_TRUE(errors.has_error("Parameter \"_p\" is null.", "_unref"));
}

TEST(DictionaryHandle, HandlesOnSeveralThreadsShareOneRecord) {
	const Dictionary shared;
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&shared]() {
			for (int i = 0; i < 20000; i++) {
				Dictionary copy(shared);
				Dictionary assigned;
				assigned = copy;
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(DictionaryAccess::count(shared), 1u);
}

} // namespace
