#include "core/variant/array.h"

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

// The record's count is its first field; the rest of the record stays opaque to the tests.
struct ArrayTestAccess {
	static const ArraySharedData *data(const Array &p_array) { return p_array._p; }
	static AtomicRefCount &refcount(const Array &p_array) { return *reinterpret_cast<AtomicRefCount *>(p_array._p); }
	static uint32_t count(const Array &p_array) { return refcount(p_array).get(); }
	static ArraySharedData *detach(Array &p_array) {
		ArraySharedData *data = p_array._p;
		p_array._p = nullptr;
		return data;
	}
	static void attach(Array &p_array, ArraySharedData *p_data) { p_array._p = p_data; }
};

namespace {

using Access = ArrayTestAccess;

TEST(ArrayHandle, ANewArrayIsEmptyWritableAndHasItsOwnData) {
	const Array first;
	const Array second;
	EXPECT_EQ(first.size(), 0);
	EXPECT_TRUE(first.is_empty());
	EXPECT_FALSE(first.is_read_only());
	EXPECT_EQ(Access::count(first), 1u);
	EXPECT_NE(Access::data(first), Access::data(second));
}

TEST(ArrayHandle, CopiesAndAssignmentsShareOneRecord) {
	Array original;
	{
		Array copy(original);
		EXPECT_EQ(Access::data(copy), Access::data(original));
		EXPECT_EQ(Access::count(original), 2u);

		Array assigned; // Its own record is freed when it takes the shared one.
		assigned = original;
		EXPECT_EQ(Access::data(assigned), Access::data(original));
		EXPECT_EQ(Access::count(original), 3u);
	}
	EXPECT_EQ(Access::count(original), 1u);
}

TEST(ArrayHandle, AssigningWithinOneRecordLeavesTheCountAlone) {
	Array first;
	Array second(first);
	Array &self = first;
	first = self;
	EXPECT_EQ(Access::count(first), 2u);
	first = second;
	second = first;
	EXPECT_EQ(Access::count(first), 2u);
}

TEST(ArrayHandle, AListGivesANewArrayOfCopiesThatTheLastHandleReleases) {
	const Array empty_list({});
	EXPECT_TRUE(empty_list.is_empty());

	Array inner;
	Array *outer = memnew(Array({ Variant(inner), Variant(int64_t(5)), Variant() }));
	EXPECT_EQ(outer->size(), 3);
	EXPECT_FALSE(outer->is_empty());
	EXPECT_EQ(Access::count(*outer), 1u);
	EXPECT_EQ(Access::count(inner), 2u); // The element shares the inner array.
	{
		Array survivor(*outer);
		memdelete(outer);
		// Dropping one handle leaves the elements to the other.
		EXPECT_EQ(survivor.size(), 3);
		EXPECT_EQ(Access::count(inner), 2u);
	}
	EXPECT_EQ(Access::count(inner), 1u);
}

TEST(ArrayHandle, AHandleWithoutDataIsNotShared) {
	Array broken;
	ArraySharedData *saved = Access::detach(broken);
	{
		ErrorCapture errors;
		Array target;
		const ArraySharedData *own = Access::data(target);
		target = broken;
		EXPECT_TRUE(errors.has_error("Parameter \"_fp\" is null.", "_ref"));
		EXPECT_EQ(Access::data(target), own);
		EXPECT_EQ(Access::count(target), 1u);

		// A copy still gets data: an empty array of its own.
		errors.clear();
		Array copy(broken);
		EXPECT_TRUE(errors.has_error("Parameter \"_fp\" is null.", "_ref"));
		ASSERT_NE(Access::data(copy), nullptr);
		EXPECT_TRUE(copy.is_empty());
		EXPECT_EQ(Access::count(copy), 1u);
	}
	Access::attach(broken, saved);
}

TEST(ArrayHandle, DataThatCannotTakeAReferenceIsNotShared) {
	// 0: the last handle is freeing the data; the largest count would wrap to 0.
	for (const uint32_t refused_count : { uint32_t(0), UINT32_MAX }) {
		SCOPED_TRACE(refused_count);
		Array source({ Variant(int64_t(1)) });
		Access::refcount(source).init(refused_count);
		ErrorCapture errors;

		Array target;
		const ArraySharedData *own = Access::data(target);
		target = source;
		EXPECT_TRUE(errors.has_error("Condition \"!success\" is true.", "_ref"));
		EXPECT_EQ(Access::data(target), own);
		EXPECT_EQ(Access::count(target), 1u);

		errors.clear();
		Array copy(source);
		EXPECT_TRUE(errors.has_error("Condition \"!success\" is true.", "_ref"));
		EXPECT_NE(Access::data(copy), Access::data(source));
		EXPECT_TRUE(copy.is_empty());

		Access::refcount(source).init(1);
	}
}

TEST(ArrayHandle, HandlesOnSeveralThreadsShareOneRecord) {
	const Array shared({ Variant(int64_t(1)), Variant(int64_t(2)) });
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&shared]() {
			for (int i = 0; i < 20000; i++) {
				Array copy(shared);
				Array assigned;
				assigned = copy;
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(Access::count(shared), 1u);
	EXPECT_EQ(shared.size(), 2);
}

} // namespace
