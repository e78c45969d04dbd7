#include "servers/audio/safe_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Counts the nodes the list holds from the allocator; blocks the list never frees are released by
// the test, so the leak checker sees only what the list itself lost.
struct SafeListCountingAllocator {
	static std::mutex &blocks_lock() {
		static std::mutex lock;
		return lock;
	}
	static std::set<void *> &blocks() {
		static std::set<void *> live;
		return live;
	}
	static void *alloc(size_t p_bytes) {
		void *block = std::malloc(p_bytes);
		std::lock_guard<std::mutex> guard(blocks_lock());
		blocks().insert(block);
		return block;
	}
	static void free(void *p_block) {
		{
			std::lock_guard<std::mutex> guard(blocks_lock());
			blocks().erase(p_block);
		}
		std::free(p_block);
	}
	static size_t live() {
		std::lock_guard<std::mutex> guard(blocks_lock());
		return blocks().size();
	}
	static void release_all() {
		std::lock_guard<std::mutex> guard(blocks_lock());
		for (void *block : blocks()) {
			std::free(block);
		}
		blocks().clear();
	}
};

using CountedList = SafeList<int *, SafeListCountingAllocator>;

std::vector<int> walk_values(CountedList &p_list) {
	std::vector<int> values;
	for (CountedList::Iterator it = p_list.begin(); it != p_list.end(); ++it) {
		values.push_back(**it);
	}
	return values;
}

} // namespace

class SafeListTest : public testing::Test {
protected:
	int a = 1, b = 2, c = 3, absent = 9;
	std::vector<int> deleted; // The values whose deletion function ran, in order.

	std::function<void(int *)> record_deletion() {
		return [this](int *p_value) { deleted.push_back(*p_value); };
	}
	void TearDown() override { SafeListCountingAllocator::release_all(); }
};

TEST_F(SafeListTest, EmptyListWalksNothingAndReclaims) {
	CountedList list;
	EXPECT_TRUE(walk_values(list).empty());
	EXPECT_TRUE(list.find(&a) == list.end());
	EXPECT_TRUE(list.try_reclaim());
}

TEST_F(SafeListTest, WalksNewestFirstAndErasingAnAbsentValueChangesNothing) {
	CountedList list;
	list.insert(&a);
	list.insert(&b);
	list.insert(&c);
	EXPECT_EQ(walk_values(list), (std::vector<int>{ 3, 2, 1 }));
	EXPECT_EQ(**list.find(&b), 2);

	list.erase(&absent, record_deletion());
	EXPECT_EQ(walk_values(list), (std::vector<int>{ 3, 2, 1 }));
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_TRUE(deleted.empty());
	EXPECT_EQ(SafeListCountingAllocator::live(), 3u);

	for (int *value : { &a, &b, &c }) {
		list.erase(value);
	}
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(SafeListCountingAllocator::live(), 0u);
}

TEST_F(SafeListTest, CursorOnAnErasedNodeAdvancesToItsFollower) {
	CountedList list;
	list.insert(&a);
	list.insert(&b);
	list.insert(&c);
	{
		CountedList::Iterator it = list.find(&b);
		list.erase(&b, record_deletion());
		EXPECT_EQ(walk_values(list), (std::vector<int>{ 3, 1 }));
		EXPECT_EQ(**it, 2);
		++it;
		EXPECT_EQ(**it, 1);

		list.erase(&c, record_deletion());
		EXPECT_FALSE(list.try_reclaim());
		EXPECT_TRUE(deleted.empty());
	}
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(deleted, (std::vector<int>{ 3, 2 })); // Most recently erased first, once each.
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(deleted.size(), 2u);
	EXPECT_EQ(SafeListCountingAllocator::live(), 1u);
}

TEST_F(SafeListTest, EndCursorsDoNotHoldBackReclaimingButCopiesOfRealCursorsDo) {
	CountedList list;
	list.insert(&a);
	list.insert(&b);
	CountedList::Iterator at_end = list.end();
	CountedList::Iterator copied = at_end;
	list.erase(&b, record_deletion());
	EXPECT_TRUE(list.try_reclaim()) << "cursors at the end point at nothing";
	EXPECT_EQ(deleted, (std::vector<int>{ 2 }));

	copied = list.begin(); // Now a real cursor, on a.
	list.erase(&a, record_deletion());
	EXPECT_FALSE(list.try_reclaim());
	copied = at_end; // Back at the end: it lets go.
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(deleted, (std::vector<int>{ 2, 1 }));
}

TEST_F(SafeListTest, WalkerErasingItsCurrentElementContinues) {
	CountedList list;
	int values[5] = { 0, 1, 2, 3, 4 };
	for (int &value : values) {
		list.insert(&value);
	}
	std::vector<int> visited;
	for (CountedList::Iterator it = list.begin(); it != list.end(); ++it) {
		visited.push_back(**it);
		if (**it % 2 == 1) {
			list.erase(*it, record_deletion());
		}
	}
	EXPECT_EQ(visited, (std::vector<int>{ 4, 3, 2, 1, 0 }));
	EXPECT_EQ(walk_values(list), (std::vector<int>{ 4, 2, 0 }));
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(deleted, (std::vector<int>{ 1, 3 }));
}

TEST_F(SafeListTest, DestroyingReclaimsErasedNodesOnlyAndLeavesLinkedOnes) {
	{
		CountedList list;
		list.insert(&a);
		list.insert(&b);
		list.erase(&a, record_deletion());
	}
	EXPECT_EQ(deleted, (std::vector<int>{ 1 }));
	EXPECT_EQ(SafeListCountingAllocator::live(), 1u); // b's node: its owner erases it first.
	EXPECT_EQ(b, 2);
}

// Inserters and a reclaimer run against one thread that walks and erases, the mixing thread's role.
TEST(SafeListStress, InsertersWalkerEraserAndReclaimer) {
	constexpr int INSERTERS = 2;
	constexpr int PER_INSERTER = 2000;
	SafeList<int *> list;
	std::atomic<int> freed{ 0 };
	std::atomic<bool> inserting{ true };
	std::atomic<bool> running{ true };

	std::vector<std::thread> inserters;
	for (int t = 0; t < INSERTERS; t++) {
		inserters.emplace_back([&list] {
			for (int i = 0; i < PER_INSERTER; i++) {
				list.insert(new int(i));
			}
		});
	}
	std::thread reclaimer([&] {
		while (running.load()) {
			list.try_reclaim();
			std::this_thread::yield();
		}
	});
	std::thread walker([&] {
		auto remove = [&freed](int *p_value) {
			delete p_value;
			freed++;
		};
		bool more = true;
		while (more) {
			more = inserting.load();
			for (SafeList<int *>::Iterator it = list.begin(); it != list.end(); ++it) {
				list.erase(*it, remove);
			}
		}
	});

	for (std::thread &inserter : inserters) {
		inserter.join();
	}
	inserting = false;
	walker.join();
	running = false;
	reclaimer.join();
	EXPECT_TRUE(list.try_reclaim());
	EXPECT_EQ(freed.load(), INSERTERS * PER_INSERTER);
	EXPECT_TRUE(list.begin() == list.end());
}
