#include "core/templates/paged_allocator.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

// Pools whose records all die together (a builder's scratch records) drop them at once.
TEST(PagedAllocatorReset, AllowingLiveObjectsReleasesEveryPage) {
	ErrorCapture errors;
	{
		PagedAllocator<int> allocator(4);
		for (int i = 0; i < 10; i++) {
			allocator.alloc(i);
		}
		allocator.reset(true);
		EXPECT_TRUE(errors.empty());
		// The pool starts over with fresh pages.
		int *value = allocator.alloc(42);
		EXPECT_EQ(*value, 42);
		allocator.reset(true);
	}
	EXPECT_TRUE(errors.empty()); // Nothing left to report at destruction.
}
