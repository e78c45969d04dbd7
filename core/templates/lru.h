#pragma once

#include "core/reporting/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <cstddef>

// A cache of at most `capacity` entries that drops the least recently used one when full. Reading an
// entry (getptr, get) makes it the most recently used.
template <class TKey, class TData, class Hasher = HashMapHasherDefault, class Comparator = HashMapComparatorDefault<TKey>>
class LRUCache {
public:
	struct Pair {
		TKey key;
		TData data;

		Pair(const TKey &p_key, const TData &p_data) :
				key(p_key), data(p_data) {}
	};

	using Element = typename List<Pair>::Element;

private:
	List<Pair> _list; // Most recently used first.
	HashMap<TKey, Element *, Hasher, Comparator> _map;
	size_t capacity;

public:
	explicit LRUCache(size_t p_capacity) :
			capacity(p_capacity) {}
	LRUCache(const LRUCache &) = delete;
	LRUCache &operator=(const LRUCache &) = delete;

	size_t get_capacity() const { return capacity; }
	size_t size() const { return _map.size(); }

	void insert(const TKey &p_key, const TData &p_value) {
		Element **old = _map.getptr(p_key);
		Element *e = _list.push_front(Pair(p_key, p_value));
		if (old) {
			_list.erase(*old);
			_map.erase(p_key);
		}
		_map[p_key] = e;
		while (_map.size() > capacity) {
			Element *least_used = _list.back();
			_map.erase(least_used->get().key);
			_list.erase(least_used);
		}
	}

	const TData *getptr(const TKey &p_key) {
		Element **e = _map.getptr(p_key);
		if (e == nullptr) {
			return nullptr;
		}
		_list.move_to_front(*e);
		return &(*e)->get().data;
	}

	const TData &get(const TKey &p_key) {
		Element **e = _map.getptr(p_key);
		FATAL_COND(!e);
		_list.move_to_front(*e);
		return (*e)->get().data;
	}
};
