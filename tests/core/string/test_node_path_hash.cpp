#include "core/string/node_path.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The first hash of a shared path may be taken by several threads at once; each sees the one value.
TEST(NodePathHash, ConcurrentFirstUsesAgreeOnTheHash) {
	const uint32_t expected = NodePath(String("/root/Level/Player:position:x")).hash();
	for (int round = 0; round < 20; round++) {
		const NodePath shared(String("/root/Level/Player:position:x"));
		std::vector<uint32_t> seen(4, 0);
		std::vector<std::thread> threads;
		for (size_t t = 0; t < seen.size(); t++) {
			threads.emplace_back([&shared, &seen, t] {
				const NodePath copy = shared;
				seen[t] = copy.hash();
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		for (uint32_t hash : seen) {
			EXPECT_EQ(hash, expected);
		}
		EXPECT_TRUE(shared == NodePath(String("/root/Level/Player:position:x")));
	}
}

} // namespace
