#pragma once

#include "core/os/default_allocator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>

// A singly linked list that threads share without a lock: any thread may insert or walk while the
// mixing thread walks and erases. An erased element is unlinked at once, but its node (and the
// deletion function given with the erase) is only destroyed by try_reclaim, which does its work only
// while no cursor is alive, so walking and erasing never free memory and never wait.
//
// Callers must keep two erasures on the same list from overlapping in time: the unlink stores into
// the predecessor's `next` without checking that the predecessor is itself still linked.
//
// Destroying a list reclaims what was erased; nodes still linked are left alone (their owner erases
// them first). Every atomic access is sequentially consistent.
template <class T, class A = DefaultAllocator>
class SafeList {
public:
	struct SafeListNode {
		std::atomic<SafeListNode *> next{ nullptr }; // Kept when the node is erased.
		std::atomic<SafeListNode *> erased_next{ nullptr }; // The node erased before this one.
		std::function<void(T)> deletion_fn = [](T) {};
		T value;

		explicit SafeListNode(const T &p_value) :
				value(p_value) {}
	};

private:
	std::atomic<SafeListNode *> head{ nullptr }; // The newest linked node.
	std::atomic<SafeListNode *> erased_head{ nullptr }; // The latest erased, unreclaimed node.
	std::atomic<uint32_t> reader_count{ 0 }; // Live cursors.

public:
	// A cursor; while it lives, no erased node of its list is reclaimed. The end cursor points at
	// nothing, so it holds no count: comparing against end() in a loop costs no atomic operation.
	class Iterator {
		friend class SafeList;

		SafeListNode *cursor = nullptr;
		SafeList *list = nullptr;

		Iterator(SafeListNode *p_cursor, SafeList *p_list) :
				cursor(p_cursor), list(p_list) {
			retain();
		}
		void retain() {
			if (list != nullptr) {
				list->reader_count++;
			}
		}
		void release() {
			if (list != nullptr) {
				list->reader_count--;
			}
		}

	public:
		Iterator(const Iterator &p_other) :
				cursor(p_other.cursor), list(p_other.list) {
			retain();
		}
		Iterator &operator=(const Iterator &p_other) {
			if (p_other.list != nullptr) {
				p_other.list->reader_count++;
			}
			release();
			cursor = p_other.cursor;
			list = p_other.list;
			return *this;
		}
		~Iterator() { release(); }

		T &operator*() { return cursor->value; }
		Iterator &operator++() {
			cursor = cursor->next.load();
			return *this;
		}
		bool operator==(const Iterator &p_other) const { return cursor == p_other.cursor; }
		bool operator!=(const Iterator &p_other) const { return cursor != p_other.cursor; }
	};

	// The count is raised before head is read, so try_reclaim cannot free what this cursor will see.
	Iterator begin() {
		Iterator it(nullptr, this);
		it.cursor = head.load();
		return it;
	}
	Iterator end() { return Iterator(nullptr, nullptr); }

	// Adds the value as the new first element.
	void insert(const T &p_value) {
		SafeListNode *node = new (A::alloc(sizeof(SafeListNode))) SafeListNode(p_value);
		SafeListNode *expected = head.load();
		do {
			node->next.exchange(expected);
		} while (!head.compare_exchange_strong(expected, node));
	}

	Iterator find(const T &p_value) {
		for (Iterator it = begin(); it != end(); ++it) {
			if (*it == p_value) {
				return it;
			}
		}
		return end();
	}

	// Unlinks the value's node; p_deletion_fn runs with the value when the node is reclaimed. A value
	// that is not in the list changes nothing, and its function never runs.
	void erase(const T &p_value, std::function<void(T)> p_deletion_fn) {
		Iterator found = find(p_value);
		if (found == end()) {
			return;
		}
		SafeListNode *node = found.cursor;
		node->deletion_fn = std::move(p_deletion_fn);
		if (find(p_value) == end()) {
			return;
		}

		while (true) {
			SafeListNode *expected_head = head.load();
			SafeListNode *previous = expected_head;
			while (previous != nullptr && previous->next.load() != node) {
				previous = previous->next.load();
			}
			if (previous != nullptr) {
				previous->next.exchange(node->next.load());
				break;
			}
			if (head.compare_exchange_strong(expected_head, node->next.load())) {
				break;
			}
		}

		SafeListNode *expected = erased_head.load();
		do {
			node->erased_next.exchange(expected);
		} while (!erased_head.compare_exchange_strong(expected, node));
	}

	void erase(const T &p_value) {
		erase(p_value, [](T) {});
	}

	// Frees every erased node, running its deletion function, most recently erased first; false
	// (and nothing done) while a cursor is alive.
	bool try_reclaim() {
		SafeListNode *chain = erased_head.load();
		do {
			if (reader_count.load() != 0) {
				return false;
			}
		} while (!erased_head.compare_exchange_strong(chain, nullptr));

		while (chain != nullptr) {
			SafeListNode *next = chain->erased_next.load();
			chain->deletion_fn(chain->value);
			chain->~SafeListNode();
			A::free(chain);
			chain = next;
		}
		return true;
	}

	SafeList() = default;
	SafeList(const SafeList &) = delete;
	SafeList &operator=(const SafeList &) = delete;
	~SafeList() { try_reclaim(); }
};
