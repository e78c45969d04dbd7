#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/container_output.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/key_value.h"
#include "core/templates/relocatable.h"

#include <cstdint>
#include <utility>

// One entry of a HashMap: its own heap record, so that its address stays put while the table grows.
// The links give the iteration order (insertion order, or front insertion on request).
template <class K, class V>
struct HashMapElement {
	HashMapElement *next = nullptr;
	HashMapElement *prev = nullptr;
	KeyValue<K, V> data;

	HashMapElement(const K &p_key, const V &p_value) :
			data(p_key, p_value) {}
};

// Key-to-value map iterated in insertion order. Open addressing with Robin Hood placement over a
// prime-sized table; each slot keeps the 32-bit hash (0 = empty) next to the element pointer, so
// keys are only compared on a full hash match.
template <class K, class V, class Hasher = HashMapHasherDefault, class Comparator = HashMapComparatorDefault<K>>
class HashMap {
public:
	// The table grows before it is more than three quarters full.
	static constexpr float MAX_OCCUPANCY = 0.75f;
	// Growth never gives a table fewer than 23 slots.
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;
	static constexpr uint32_t EMPTY_HASH = 0;

	using Element = HashMapElement<K, V>;

private:
	Element **_elements = nullptr;
	uint32_t *_hashes = nullptr;
	Element *_head_element = nullptr;
	Element *_tail_element = nullptr;
	uint32_t _capacity_idx = MIN_CAPACITY_INDEX;
	uint32_t _size = 0;

	static uint32_t _hash(const K &p_key) {
		const uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity, uint64_t p_capacity_inv) {
		const uint32_t home = hash_fastmod(p_hash, p_capacity_inv, p_capacity);
		return p_pos >= home ? p_pos - home : p_pos - home + p_capacity;
	}

	// Finds the slot of a key whose hash is already known; the arrays must exist.
	bool _lookup_idx_unchecked(const K &p_key, uint32_t p_hash, uint32_t &r_pos) const {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		uint32_t pos = hash_fastmod(p_hash, capacity_inv, capacity);
		uint32_t distance = 0;
		while (_hashes[pos] != EMPTY_HASH) {
			if (distance > _get_probe_length(pos, _hashes[pos], capacity, capacity_inv)) {
				return false; // Robin Hood: the key would have displaced this occupant.
			}
			if (_hashes[pos] == p_hash && Comparator::compare(_elements[pos]->data.key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = pos + 1 == capacity ? 0 : pos + 1;
			distance++;
		}
		return false;
	}

	bool _lookup_idx(const K &p_key, uint32_t &r_pos) const {
		if (_elements == nullptr || _size == 0) {
			return false;
		}
		return _lookup_idx_unchecked(p_key, _hash(p_key), r_pos);
	}

	void _insert_with_hash(uint32_t p_hash, Element *p_element) {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		uint32_t hash = p_hash;
		Element *element = p_element;
		uint32_t distance = 0;
		uint32_t pos = hash_fastmod(hash, capacity_inv, capacity);
		while (_hashes[pos] != EMPTY_HASH) {
			const uint32_t existing_distance = _get_probe_length(pos, _hashes[pos], capacity, capacity_inv);
			if (existing_distance < distance) {
				std::swap(hash, _hashes[pos]);
				std::swap(element, _elements[pos]);
				distance = existing_distance;
			}
			pos = pos + 1 == capacity ? 0 : pos + 1;
			distance++;
		}
		_hashes[pos] = hash;
		_elements[pos] = element;
	}

	// Empties slot p_pos and pulls the following displaced slots one step back.
	void _remove_slot(uint32_t p_pos) {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		uint32_t pos = p_pos;
		uint32_t next_pos = pos + 1 == capacity ? 0 : pos + 1;
		while (_hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, _hashes[next_pos], capacity, capacity_inv) != 0) {
			std::swap(_hashes[next_pos], _hashes[pos]);
			std::swap(_elements[next_pos], _elements[pos]);
			pos = next_pos;
			next_pos = pos + 1 == capacity ? 0 : pos + 1;
		}
		_hashes[pos] = EMPTY_HASH;
		_elements[pos] = nullptr;
	}

	void _allocate_arrays() {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		_hashes = static_cast<uint32_t *>(alloc_static_cleared(sizeof(uint32_t) * capacity));
		_elements = static_cast<Element **>(alloc_static_cleared(sizeof(Element *) * capacity));
		FATAL_COND_MSG(_hashes == nullptr || _elements == nullptr, "Out of memory");
	}

	void _resize_and_rehash(uint32_t p_new_capacity_idx) {
		const uint32_t old_capacity = hash_table_size_primes[_capacity_idx];
		_capacity_idx = p_new_capacity_idx < MIN_CAPACITY_INDEX ? MIN_CAPACITY_INDEX : p_new_capacity_idx;

		uint32_t *old_hashes = _hashes;
		Element **old_elements = _elements;
		_allocate_arrays();
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_hashes[i] != EMPTY_HASH) {
				_insert_with_hash(old_hashes[i], old_elements[i]);
			}
		}
		free_static(old_hashes);
		free_static(old_elements);
	}

	Element *_insert(const K &p_key, const V &p_value, bool p_front_insert = false) {
		uint32_t pos = 0;
		if (_lookup_idx(p_key, pos)) {
			_elements[pos]->data.value = p_value;
			return _elements[pos];
		}
		if (_elements == nullptr) {
			_allocate_arrays();
		}
		if (float(hash_table_size_primes[_capacity_idx]) * MAX_OCCUPANCY < float(_size + 1)) {
			FAIL_COND_V_MSG(_capacity_idx + 1 == HASH_TABLE_SIZE_MAX, nullptr, "Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(_capacity_idx + 1);
		}

		Element *element = memnew(Element(p_key, p_value));
		if (_tail_element == nullptr) {
			_head_element = element;
			_tail_element = element;
		} else if (p_front_insert) {
			_head_element->prev = element;
			element->next = _head_element;
			_head_element = element;
		} else {
			_tail_element->next = element;
			element->prev = _tail_element;
			_tail_element = element;
		}

		_insert_with_hash(_hash(p_key), element);
		_size++;
		return element;
	}

	void _unlink(Element *p_element) {
		if (_head_element == p_element) {
			_head_element = p_element->next;
		}
		if (_tail_element == p_element) {
			_tail_element = p_element->prev;
		}
		if (p_element->prev) {
			p_element->prev->next = p_element->next;
		}
		if (p_element->next) {
			p_element->next->prev = p_element->prev;
		}
	}

	void _copy_from(const HashMap &p_other) {
		reserve(hash_table_size_primes[p_other._capacity_idx]);
		for (const Element *E = p_other._head_element; E; E = E->next) {
			_insert(E->data.key, E->data.value);
		}
	}

	// Merges two null-terminated chains by their next links; the right chain's head goes first only
	// when it goes before the left one's, so equal entries keep their order.
	template <class Before>
	static Element *_merge_chains(Element *p_left, Element *p_right, Before &p_before) {
		Element *first = nullptr;
		Element **link = &first;
		while (p_left != nullptr && p_right != nullptr) {
			if (p_before(p_right->data, p_left->data)) {
				*link = p_right;
				p_right = p_right->next;
			} else {
				*link = p_left;
				p_left = p_left->next;
			}
			link = &(*link)->next;
		}
		*link = p_left != nullptr ? p_left : p_right;
		return first;
	}

	// Top-down merge sort of the p_count elements from r_cursor on, splitting after the first half
	// rounded up; r_cursor moves past them and the sorted chain is returned null-terminated.
	template <class Before>
	static Element *_merge_sort_chain(Element *&r_cursor, uint32_t p_count, Before &p_before) {
		if (p_count == 1) {
			Element *single = r_cursor;
			r_cursor = single->next;
			single->next = nullptr;
			return single;
		}
		const uint32_t left_count = (p_count + 1) / 2;
		Element *left = _merge_sort_chain(r_cursor, left_count, p_before);
		Element *right = _merge_sort_chain(r_cursor, p_count - left_count, p_before);
		return _merge_chains(left, right, p_before);
	}

	void _free_arrays() {
		if (_elements != nullptr) {
			free_static(_elements);
			free_static(_hashes);
			_elements = nullptr;
			_hashes = nullptr;
		}
	}

public:
	template <bool CONST>
	class IteratorBase {
		friend class HashMap;
		using ElementPtr = std::conditional_t<CONST, const Element *, Element *>;
		using Pair = std::conditional_t<CONST, const KeyValue<K, V>, KeyValue<K, V>>;
		ElementPtr E = nullptr;

	public:
		IteratorBase() = default;
		explicit IteratorBase(ElementPtr p_element) :
				E(p_element) {}
		// A mutable iterator converts to a read-only one.
		operator IteratorBase<true>() const { return IteratorBase<true>(E); }

		Pair &operator*() const { return E->data; }
		Pair *operator->() const { return &E->data; }
		IteratorBase &operator++() {
			E = E->next;
			return *this;
		}
		IteratorBase &operator--() {
			E = E->prev;
			return *this;
		}
		bool operator==(const IteratorBase &p_other) const { return E == p_other.E; }
		bool operator!=(const IteratorBase &p_other) const { return E != p_other.E; }
		explicit operator bool() const { return E != nullptr; }
		bool valid() const { return E != nullptr; }
	};
	using Iterator = IteratorBase<false>;
	using ConstIterator = IteratorBase<true>;

	uint32_t get_capacity() const { return hash_table_size_primes[_capacity_idx]; }
	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }

	// Orders the iteration by p_before (true when the first KeyValue goes before the second),
	// stably, by re-linking the elements in place: nothing is allocated or moved, so pointers to
	// entries stay valid. The leading run already in order is kept and merged with the sorted rest.
	template <class Before>
	void sort_stable(Before p_before) {
		if (_size < 2) {
			return;
		}
		uint32_t run = 1;
		Element *run_last = _head_element;
		while (run < _size && !p_before(run_last->next->data, run_last->data)) {
			run_last = run_last->next;
			run++;
		}
		if (run == _size) {
			return;
		}
		Element *cursor = run_last->next;
		run_last->next = nullptr;
		Element *rest = _merge_sort_chain(cursor, _size - run, p_before);
		Element *first = _merge_chains(_head_element, rest, p_before);
		Element *previous = nullptr;
		for (Element *E = first; E != nullptr; E = E->next) {
			E->prev = previous;
			previous = E;
		}
		_head_element = first;
		_tail_element = previous;
	}

	void clear() {
		if (_elements == nullptr || _size == 0) {
			return;
		}
		Element *E = _tail_element;
		while (E) {
			Element *prev = E->prev;
			memdelete(E);
			E = prev;
		}
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		memset(_hashes, 0, sizeof(uint32_t) * capacity);
		memset(static_cast<void *>(_elements), 0, sizeof(Element *) * capacity);
		_head_element = nullptr;
		_tail_element = nullptr;
		_size = 0;
	}

	bool has(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_idx(p_key, pos);
	}

	V *getptr(const K &p_key) {
		uint32_t pos = 0;
		return _lookup_idx(p_key, pos) ? &_elements[pos]->data.value : nullptr;
	}
	const V *getptr(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_idx(p_key, pos) ? &_elements[pos]->data.value : nullptr;
	}

	V &get(const K &p_key) {
		uint32_t pos = 0;
		const bool exists = _lookup_idx(p_key, pos);
		FATAL_COND_MSG(!exists, "HashMap key not found.");
		return _elements[pos]->data.value;
	}
	const V &get(const K &p_key) const {
		uint32_t pos = 0;
		const bool exists = _lookup_idx(p_key, pos);
		FATAL_COND_MSG(!exists, "HashMap key not found.");
		return _elements[pos]->data.value;
	}

	const V &operator[](const K &p_key) const {
		uint32_t pos = 0;
		const bool exists = _lookup_idx(p_key, pos);
		FATAL_COND(!exists);
		return _elements[pos]->data.value;
	}

	// Inserts a default value when the key is missing. A refused insertion (the table is at its largest
	// capacity) is fatal: there is no element to hand back.
	V &operator[](const K &p_key) {
		uint32_t pos = 0;
		if (_lookup_idx(p_key, pos)) {
			return _elements[pos]->data.value;
		}
		Element *inserted = _insert(p_key, V());
		FATAL_NULL(inserted);
		return inserted->data.value;
	}

	// Assigns the value when the key exists. Returns the end iterator when the insertion is refused.
	Iterator insert(const K &p_key, const V &p_value, bool p_front_insert = false) {
		return Iterator(_insert(p_key, p_value, p_front_insert));
	}

	bool erase(const K &p_key) {
		uint32_t pos = 0;
		if (!_lookup_idx(p_key, pos)) {
			return false;
		}
		Element *element = _elements[pos];
		_remove_slot(pos);
		_unlink(element);
		memdelete(element);
		_size--;
		return true;
	}

	// Gives an element a new key; it keeps its place in the iteration order.
	bool replace_key(const K &p_old_key, const K &p_new_key) {
		FAIL_COND_V(_elements == nullptr || _size == 0, false);
		if (Comparator::compare(p_old_key, p_new_key)) {
			return true;
		}
		const uint32_t new_hash = _hash(p_new_key);
		uint32_t idx = 0;
		FAIL_COND_V(_lookup_idx_unchecked(p_new_key, new_hash, idx), false);
		FAIL_COND_V(!_lookup_idx(p_old_key, idx), false);
		Element *element = _elements[idx];
		_remove_slot(idx);
		_size--;
		const_cast<K &>(element->data.key) = p_new_key;
		_insert_with_hash(new_hash, element);
		_size++;
		return true;
	}

	// Makes room for at least p_new_capacity slots; never shrinks.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_idx = _capacity_idx;
		while (hash_table_size_primes[new_idx] < p_new_capacity) {
			FAIL_COND(new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_idx++;
		}
		if (new_idx == _capacity_idx) {
			if (p_new_capacity < _size && container_verbose_output()) {
				REPORT_WARNING("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		if (_elements == nullptr) {
			_capacity_idx = new_idx;
			return;
		}
		_resize_and_rehash(new_idx);
	}

	Iterator begin() { return Iterator(_head_element); }
	Iterator end() { return Iterator(nullptr); }
	Iterator last() { return Iterator(_tail_element); }
	ConstIterator begin() const { return ConstIterator(_head_element); }
	ConstIterator end() const { return ConstIterator(nullptr); }
	ConstIterator last() const { return ConstIterator(_tail_element); }

	Iterator find(const K &p_key) {
		uint32_t pos = 0;
		return _lookup_idx(p_key, pos) ? Iterator(_elements[pos]) : end();
	}
	ConstIterator find(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_idx(p_key, pos) ? ConstIterator(_elements[pos]) : end();
	}

	void remove(const ConstIterator &p_iter) {
		if (p_iter) {
			erase(p_iter->key);
		}
	}

	HashMap() = default;
	// Starts from the smallest table and reserves from there.
	explicit HashMap(uint32_t p_initial_capacity) {
		_capacity_idx = 0;
		reserve(p_initial_capacity);
	}
	HashMap(const HashMap &p_other) { _copy_from(p_other); }
	HashMap(HashMap &&p_other) :
			_elements(p_other._elements),
			_hashes(p_other._hashes),
			_head_element(p_other._head_element),
			_tail_element(p_other._tail_element),
			_capacity_idx(p_other._capacity_idx),
			_size(p_other._size) {
		p_other._elements = nullptr;
		p_other._hashes = nullptr;
		p_other._head_element = nullptr;
		p_other._tail_element = nullptr;
		p_other._capacity_idx = MIN_CAPACITY_INDEX;
		p_other._size = 0;
	}
	HashMap &operator=(const HashMap &p_other) {
		if (this == &p_other) {
			return *this;
		}
		clear();
		_copy_from(p_other);
		return *this;
	}
	HashMap &operator=(HashMap &&p_other) {
		if (this == &p_other) {
			return *this;
		}
		clear();
		_free_arrays();
		std::swap(_elements, p_other._elements);
		std::swap(_hashes, p_other._hashes);
		std::swap(_head_element, p_other._head_element);
		std::swap(_tail_element, p_other._tail_element);
		std::swap(_capacity_idx, p_other._capacity_idx);
		std::swap(_size, p_other._size);
		p_other._capacity_idx = MIN_CAPACITY_INDEX;
		return *this;
	}
	~HashMap() {
		clear();
		_free_arrays();
	}
};

template <class K, class V, class H, class C>
inline constexpr bool is_relocatable_v<HashMap<K, V, H, C>> = true;
