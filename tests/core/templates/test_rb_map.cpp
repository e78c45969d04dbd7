#include "core/templates/rb_map.h"
#include "core/templates/rb_set.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Reads a tree's links to check the red-black rules and the in-order thread.
struct RBTreeInspector {
	// Returns an empty text when the tree is sound, else what is wrong.
	template <class Element, class K, class C>
	static std::string check(const RBTree<Element, K, C> &p_tree) {
		const auto &data = p_tree._data;
		if (data._nil != &rb_tree_nil || rb_tree_nil.color != RBNode::BLACK) {
			return "sentinel";
		}
		if (!data._root) {
			return p_tree.size() == 0 ? "" : "no root but elements";
		}
		const RBNode *root = data._root->left;
		if (root != data._nil && root->color != RBNode::BLACK) {
			return "red root";
		}
		if (root != data._nil && root->parent != data._root) {
			return "root parent";
		}
		std::vector<const RBNode *> in_order;
		std::string error;
		walk(root, data._nil, in_order, error);
		if (!error.empty()) {
			return error;
		}
		if (int32_t(in_order.size()) != p_tree.size()) {
			return "size";
		}
		// The thread must list the same nodes in the same order, keys strictly ascending.
		const RBNode *threaded = p_tree.front();
		for (size_t i = 0; i < in_order.size(); i++) {
			if (threaded != in_order[i]) {
				return "thread order";
			}
			if (threaded->_prev != (i == 0 ? nullptr : in_order[i - 1])) {
				return "thread back link";
			}
			threaded = threaded->_next;
		}
		if (threaded != nullptr) {
			return "thread end";
		}
		return "";
	}

private:
	// Returns the black height of the subtree.
	static int walk(const RBNode *p_node, const RBNode *p_nil, std::vector<const RBNode *> &r_in_order, std::string &r_error) {
		if (p_node == p_nil) {
			return 1;
		}
		if (p_node->color == RBNode::RED && (p_node->left->color == RBNode::RED || p_node->right->color == RBNode::RED)) {
			r_error = "red node with a red child";
		}
		if ((p_node->left != p_nil && p_node->left->parent != p_node) || (p_node->right != p_nil && p_node->right->parent != p_node)) {
			r_error = "parent link";
		}
		const int left = walk(p_node->left, p_nil, r_in_order, r_error);
		r_in_order.push_back(p_node);
		const int right = walk(p_node->right, p_nil, r_in_order, r_error);
		if (left != right) {
			r_error = "black heights differ";
		}
		return left + (p_node->color == RBNode::BLACK ? 1 : 0);
	}
};

namespace {

template <class K, class V>
std::vector<K> keys_of(const RBMap<K, V> &p_map) {
	std::vector<K> keys;
	for (const typename RBMap<K, V>::Element *e = p_map.front(); e; e = e->next()) {
		keys.push_back(e->key());
	}
	return keys;
}

} // namespace

TEST(RBMap, InsertingAnExistingKeyAssignsInPlace) {
	RBMap<int, std::string> map;
	map.insert(3, "c");
	RBMap<int, std::string>::Element *e = map.insert(5, "five");
	map.insert(7, "g");
	EXPECT_EQ(map.insert(5, "FIVE"), e);
	EXPECT_EQ(e->value(), "FIVE");
	EXPECT_EQ(map.size(), 3);
	EXPECT_EQ(e->prev()->key(), 3);
	EXPECT_EQ(e->next()->key(), 7);

	map[5] = "5";
	map[9]; // Writing indexing inserts a default value.
	EXPECT_EQ(map.find(5)->value(), "5");
	ASSERT_NE(map.find(9), nullptr);
	EXPECT_EQ(map.find(9)->value(), "");
	EXPECT_EQ(map.find(4), nullptr);
	EXPECT_TRUE(map.has(7));
	const RBMap<int, std::string> &read = map;
	EXPECT_EQ(read[3], "c");
	EXPECT_EQ(RBTreeInspector::check(map), "");
}

TEST(RBMap, OneElementIsBothEnds) {
	RBMap<int, int> map;
	EXPECT_EQ(map.front(), nullptr);
	EXPECT_EQ(map.back(), nullptr);
	RBMap<int, int>::Element *e = map.insert(1, 2);
	EXPECT_EQ(map.front(), e);
	EXPECT_EQ(map.back(), e);
	EXPECT_EQ(e->next(), nullptr);
	EXPECT_EQ(e->prev(), nullptr);
}

TEST(RBMap, ErasingATwoChildElementKeepsOrder) {
	RBMap<int, int> map;
	for (int key : { 50, 30, 70, 20, 40, 60, 80, 35, 45 }) {
		map.insert(key, key * 10);
	}
	RBMap<int, int>::Element *inner = map.find(30);
	ASSERT_NE(inner, nullptr);
	ASSERT_NE(inner->prev(), nullptr); // 20 and 35 hang below it.
	map.erase(inner);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 20, 35, 40, 45, 50, 60, 70, 80 }));
	EXPECT_EQ(RBTreeInspector::check(map), "");

	EXPECT_TRUE(map.erase(50)); // The real root.
	EXPECT_FALSE(map.erase(51));
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 20, 35, 40, 45, 60, 70, 80 }));
	EXPECT_EQ(map.find(40)->value(), 400);
	EXPECT_EQ(RBTreeInspector::check(map), "");
}

TEST(RBMap, RandomOperationsKeepTheRedBlackRules) {
	std::mt19937 random(1234);
	RBMap<int, int> map;
	std::map<int, int> expected;
	for (int step = 0; step < 4000; step++) {
		const int key = int(random() % 300);
		switch (random() % 4) {
			case 0:
			case 1:
				map.insert(key, step);
				expected[key] = step;
				break;
			case 2:
				EXPECT_EQ(map.erase(key), expected.erase(key) == 1);
				break;
			default: {
				RBMap<int, int>::Element *e = map.front();
				if (e) { // Erase through an element, often an inner one.
					for (int i = 0; i < key % 7 && e->next(); i++) {
						e = e->next();
					}
					expected.erase(e->key());
					map.erase(e);
				}
			} break;
		}
		if (step % 16 == 0 || step > 3900) {
			ASSERT_EQ(RBTreeInspector::check(map), "") << "after step " << step;
		}
	}
	ASSERT_EQ(map.size(), int32_t(expected.size()));
	const RBMap<int, int>::Element *e = map.front();
	for (const auto &[key, value] : expected) {
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->key(), key);
		EXPECT_EQ(e->value(), value);
		e = e->next();
	}
	EXPECT_EQ(e, nullptr);
}

TEST(RBMap, ClearCopyAndDestructionReleaseElements) {
	CountedElement::live = 0;
	{
		RBMap<int, CountedElement> map;
		for (int i = 0; i < 50; i++) {
			map.insert(i, CountedElement(i));
		}
		RBMap<int, CountedElement> copy = map;
		EXPECT_EQ(CountedElement::live, 100);
		EXPECT_EQ(RBTreeInspector::check(copy), "");
		copy.clear();
		EXPECT_EQ(copy.size(), 0);
		EXPECT_EQ(copy.front(), nullptr);
		EXPECT_EQ(CountedElement::live, 50);
		copy.insert(1, CountedElement(1));
		copy = map;
		EXPECT_EQ(copy.size(), 50);
		EXPECT_EQ(copy.back()->value().value, 49);
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(RBMapDeathTest, ReadingAMissingKeyIsFatal) {
	RBMap<int, int> map;
	const RBMap<int, int> &read = map;
	EXPECT_DEATH((void)read[1], regex_escaped("FATAL: Condition \"!_data._root\" is true."));
	map.insert(2, 3);
	EXPECT_DEATH((void)read[1], regex_escaped("FATAL: Condition \"!e\" is true."));
	map.erase(2); // The last element takes the dummy root with it.
	EXPECT_DEATH((void)read[2], regex_escaped("FATAL: Condition \"!_data._root\" is true."));
}

TEST(RBSet, KeepsKeysOrderedByItsComparator) {
	struct Greater {
		bool operator()(int p_a, int p_b) const { return p_a > p_b; }
	};
	RBSet<int, Greater> set;
	for (int key : { 4, 1, 9, 4, 7 }) {
		set.insert(key);
	}
	std::vector<int> keys;
	for (const RBSet<int, Greater>::Element *e = set.front(); e; e = e->next()) {
		keys.push_back(e->get());
	}
	EXPECT_EQ(keys, (std::vector<int>{ 9, 7, 4, 1 }));
	EXPECT_TRUE(set.has(7));
	EXPECT_TRUE(set.erase(7));
	EXPECT_FALSE(set.has(7));
	EXPECT_EQ(set.size(), 3);
	EXPECT_EQ(RBTreeInspector::check(set), "");
}

TEST(RBSet, RandomOperationsMatchStdSet) {
	std::mt19937 random(99);
	RBSet<std::string> set;
	std::set<std::string> expected;
	for (int step = 0; step < 2000; step++) {
		const std::string key = std::to_string(random() % 150);
		if (random() % 3) {
			set.insert(key);
			expected.insert(key);
		} else {
			EXPECT_EQ(set.erase(key), expected.erase(key) == 1);
		}
	}
	ASSERT_EQ(RBTreeInspector::check(set), "");
	std::vector<std::string> keys;
	for (const RBSet<std::string>::Element *e = set.front(); e; e = e->next()) {
		keys.push_back(e->get());
	}
	EXPECT_EQ(keys, std::vector<std::string>(expected.begin(), expected.end()));
}
