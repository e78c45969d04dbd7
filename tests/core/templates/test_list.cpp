#include "core/templates/list.h"
#include "core/templates/lru.h"
#include "core/templates/self_list.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T>
std::vector<T> items_of(const List<T> &p_list) {
	std::vector<T> items;
	for (const typename List<T>::Element *E = p_list.front(); E; E = E->next()) {
		items.push_back(E->get());
	}
	return items;
}

template <class T>
std::vector<T> items_backwards(const List<T> &p_list) {
	std::vector<T> items;
	for (const typename List<T>::Element *E = p_list.back(); E; E = E->prev()) {
		items.push_back(E->get());
	}
	return items;
}

} // namespace

TEST(List, KeepsInsertionOrderBothWays) {
	List<int> list;
	EXPECT_EQ(list.front(), nullptr);
	list.push_back(2);
	list.push_back(3);
	list.push_front(1);
	EXPECT_EQ(list.size(), 3);
	EXPECT_EQ(items_of(list), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_EQ(items_backwards(list), (std::vector<int>{ 3, 2, 1 }));
	EXPECT_EQ(list.get(2), 3);
}

TEST(List, ErasingAnElementOfAnotherListIsRefused) {
	List<int> a;
	List<int> b;
	a.push_back(1);
	List<int>::Element *a2 = a.push_back(2);
	b.push_back(10);
	ErrorCapture errors;

	EXPECT_FALSE(b.erase(a2));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_I->data != this\" is true. Returning: false");
	EXPECT_EQ(errors.last().function, "erase");
	EXPECT_EQ(items_of(a), (std::vector<int>{ 1, 2 }));
	EXPECT_EQ(items_of(b), (std::vector<int>{ 10 }));

	// Null elements and empty lists answer false without a report.
	List<int> empty;
	EXPECT_FALSE(empty.erase(a2));
	EXPECT_FALSE(a.erase(nullptr));
	EXPECT_EQ(errors.count(), 1u);
}

TEST(List, ErasingFirstMiddleAndLastRelinks) {
	List<int> list;
	List<int>::Element *first = list.push_back(1);
	List<int>::Element *middle = list.push_back(2);
	list.push_back(3);
	List<int>::Element *last = list.push_back(4);

	EXPECT_TRUE(list.erase(middle));
	EXPECT_TRUE(list.erase(first));
	EXPECT_TRUE(list.erase(last));
	EXPECT_EQ(items_of(list), (std::vector<int>{ 3 }));
	EXPECT_EQ(items_backwards(list), (std::vector<int>{ 3 }));
}

TEST(List, ErasingTheOnlyElementEmptiesTheList) {
	CountedElement::live = 0;
	List<CountedElement> list;
	List<CountedElement>::Element *only = list.push_back(CountedElement(7));
	EXPECT_TRUE(list.erase(only));
	EXPECT_EQ(list.size(), 0);
	EXPECT_TRUE(list.is_empty());
	EXPECT_EQ(list.front(), nullptr);
	EXPECT_EQ(list.back(), nullptr);
	EXPECT_EQ(CountedElement::live, 0);

	list.push_back(CountedElement(8)); // A new record for the next element.
	EXPECT_EQ(list.size(), 1);
	EXPECT_EQ(list.front()->get().value, 8);
}

TEST(List, MovesElementsToEitherEnd) {
	List<int> list;
	List<int>::Element *one = list.push_back(1);
	List<int>::Element *two = list.push_back(2);
	List<int>::Element *three = list.push_back(3);

	list.move_to_front(three);
	EXPECT_EQ(items_of(list), (std::vector<int>{ 3, 1, 2 }));
	list.move_to_front(three); // Already first.
	list.move_to_back(three);
	EXPECT_EQ(items_of(list), (std::vector<int>{ 1, 2, 3 }));
	list.move_to_back(one);
	list.move_to_front(two);
	EXPECT_EQ(items_of(list), (std::vector<int>{ 2, 3, 1 }));
	EXPECT_EQ(items_backwards(list), (std::vector<int>{ 1, 3, 2 }));

	List<int> other;
	other.push_back(9);
	ErrorCapture errors;
	other.move_to_front(one);
	other.move_to_back(two);
	EXPECT_TRUE(errors.has_error("Condition \"p_I->data != _data\" is true.", "move_to_front"));
	EXPECT_TRUE(errors.has_error("Condition \"p_I->data != _data\" is true.", "move_to_back"));
	EXPECT_EQ(items_of(list), (std::vector<int>{ 2, 3, 1 }));
	EXPECT_EQ(items_of(other), (std::vector<int>{ 9 }));
}

TEST(List, ClearCopyAndDestructionReleaseEveryElement) {
	CountedElement::live = 0;
	{
		List<CountedElement> list;
		for (int i = 0; i < 5; i++) {
			list.push_back(CountedElement(i));
		}
		List<CountedElement> copy = list;
		EXPECT_EQ(CountedElement::live, 10);
		copy.clear();
		EXPECT_EQ(copy.size(), 0);
		EXPECT_EQ(CountedElement::live, 5);
		copy = list;
		EXPECT_EQ(copy.get(4).value, 4);
	}
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(ListDeathTest, BadIndexIsFatal) {
	List<int> list;
	list.push_back(1);
	EXPECT_DEATH((void)list.get(1), regex_escaped("FATAL: Index p_index = 1 is out of bounds (size() = 1)."));
	EXPECT_DEATH((void)list.get(-1), regex_escaped("FATAL: Index p_index = -1 is out of bounds (size() = 1)."));
}

namespace {

struct Listed {
	int id = 0;
	SelfList<Listed> link;
	explicit Listed(int p_id) :
			id(p_id), link(this) {}
};

std::vector<int> ids_of(SelfList<Listed>::List &p_list) {
	std::vector<int> ids;
	for (SelfList<Listed> *e = p_list.first(); e; e = e->next()) {
		ids.push_back(e->self()->id);
	}
	return ids;
}

} // namespace

TEST(SelfList, AddsAtEitherEndAndRemovesAnywhere) {
	SelfList<Listed>::List list;
	Listed a(1), b(2), c(3), d(4);
	list.add(&b.link);
	list.add(&a.link);
	list.add_last(&c.link);
	list.add_last(&d.link);
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 1, 2, 3, 4 }));

	list.remove(&c.link);
	list.remove(&a.link);
	list.remove(&d.link);
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 2 }));
	EXPECT_FALSE(a.link.in_list());
	list.add_last(&a.link);
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 2, 1 }));
	list.remove(&b.link);
	list.remove(&a.link);
	EXPECT_EQ(list.first(), nullptr);
}

TEST(SelfList, AnElementInAListIsNotAddedAgain) {
	SelfList<Listed>::List list; // Outlives its elements, which leave it as they are destroyed.
	SelfList<Listed>::List other;
	Listed a(1), b(2);
	list.add(&a.link);
	list.add(&b.link);
	ErrorCapture errors;

	list.add(&a.link);
	other.add_last(&b.link);
	EXPECT_TRUE(errors.has_error("Condition \"p_elem->_root\" is true.", "add"));
	EXPECT_TRUE(errors.has_error("Condition \"p_elem->_root\" is true.", "add_last"));
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 2, 1 }));
	EXPECT_EQ(other.first(), nullptr);

	other.remove(&a.link);
	EXPECT_TRUE(errors.has_error("Condition \"p_elem->_root != this\" is true.", "remove"));
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 2, 1 }));
}

TEST(SelfList, ADestroyedElementLeavesItsList) {
	SelfList<Listed>::List list;
	Listed a(1);
	{
		Listed b(2);
		list.add_last(&a.link);
		list.add_last(&b.link);
	}
	EXPECT_EQ(ids_of(list), (std::vector<int>{ 1 }));
	list.remove(&a.link);
}

TEST(LRUCache, DropsTheLeastRecentlyUsedEntry) {
	LRUCache<int, int> cache(2);
	cache.insert(1, 10);
	cache.insert(2, 20);
	cache.insert(1, 11); // Refreshes 1: 2 is now least recently used.
	cache.insert(3, 30);
	EXPECT_EQ(cache.size(), 2u);
	EXPECT_EQ(cache.getptr(2), nullptr);
	ASSERT_NE(cache.getptr(1), nullptr);
	EXPECT_EQ(*cache.getptr(1), 11);
	EXPECT_EQ(cache.get(3), 30);
}

TEST(LRUCache, ReadingMakesAnEntryMostRecent) {
	LRUCache<int, int> cache(2);
	cache.insert(1, 10);
	cache.insert(2, 20);
	EXPECT_EQ(cache.get(1), 10);
	cache.insert(3, 30);
	EXPECT_EQ(cache.getptr(2), nullptr);
	EXPECT_NE(cache.getptr(1), nullptr);
}

TEST(LRUCacheDeathTest, GettingAMissingKeyIsFatal) {
	LRUCache<int, int> cache(2);
	cache.insert(1, 10);
	EXPECT_DEATH((void)cache.get(5), regex_escaped("FATAL: Condition \"!e\" is true."));
}
