#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/container_output.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/key_value.h"
#include "core/templates/relocatable.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

// Array-backed hash map: the pairs live in one dense array in insertion order (erasing moves the last
// pair into the hole), and a power-of-two table of 8-byte records (hash, pair index) finds them by
// Robin Hood probing. Iteration touches only the pair array.
template <class K, class V, class Hasher = HashMapHasherDefault, class Comparator = HashMapComparatorDefault<K>>
class AHashMap {
public:
	// The default capacity is 16 slots.
	static constexpr uint32_t INITIAL_CAPACITY = 16;
	static constexpr uint32_t EMPTY_HASH = 0;

	using Pair = KeyValue<K, V>;

	struct Metadata {
		uint32_t hash;
		uint32_t element_idx;
	};

private:
	Pair *_elements = nullptr;
	Metadata *_metadata = nullptr;
	uint32_t _capacity_mask = INITIAL_CAPACITY - 1;
	uint32_t _size = 0;

	static uint32_t _hash(const K &p_key) {
		const uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	// The largest table: 2^31 slots, so that the capacity and the pair count fit in 32 bits.
	static constexpr uint32_t MAX_CAPACITY_MASK = 0x7FFFFFFF;

	// The mask of the smallest power of two not below p_capacity (at least 4, at most 2^31).
	static uint32_t _mask_for_capacity(uint32_t p_capacity) {
		if (p_capacity < 5) {
			return 3;
		}
		if (p_capacity > MAX_CAPACITY_MASK) {
			return MAX_CAPACITY_MASK;
		}
		uint32_t mask = p_capacity - 1;
		mask |= mask >> 1;
		mask |= mask >> 2;
		mask |= mask >> 4;
		mask |= mask >> 8;
		mask |= mask >> 16;
		return mask;
	}

	// The pairs a table of this mask holds before it grows: three quarters of the capacity, minus one.
	static uint32_t _get_resize_count(uint32_t p_mask) { return p_mask ^ ((p_mask + 1) >> 2); }

	static uint32_t _get_probe_length(uint32_t p_meta_idx, uint32_t p_hash, uint32_t p_mask) {
		return (p_meta_idx + p_mask + 1 - (p_hash & p_mask)) & p_mask;
	}

	bool _lookup_idx_with_hash(const K &p_key, uint32_t p_hash, uint32_t &r_element_idx, uint32_t &r_meta_idx) const {
		if (_elements == nullptr) {
			return false;
		}
		uint32_t meta_idx = p_hash & _capacity_mask;
		Metadata metadata = _metadata[meta_idx];
		if (metadata.hash == p_hash && Comparator::compare(_elements[metadata.element_idx].key, p_key)) {
			r_element_idx = metadata.element_idx;
			r_meta_idx = meta_idx;
			return true;
		}
		if (metadata.hash == EMPTY_HASH) {
			return false;
		}
		uint32_t distance = 0;
		while (true) {
			meta_idx = (meta_idx + 1) & _capacity_mask;
			distance++;
			metadata = _metadata[meta_idx];
			if (metadata.hash == p_hash && Comparator::compare(_elements[metadata.element_idx].key, p_key)) {
				r_element_idx = metadata.element_idx;
				r_meta_idx = meta_idx;
				return true;
			}
			if (metadata.hash == EMPTY_HASH || distance > _get_probe_length(meta_idx, metadata.hash, _capacity_mask)) {
				return false;
			}
		}
	}

	bool _lookup_idx(const K &p_key, uint32_t &r_element_idx, uint32_t &r_meta_idx) const {
		if (_elements == nullptr) {
			return false;
		}
		return _lookup_idx_with_hash(p_key, _hash(p_key), r_element_idx, r_meta_idx);
	}

	void _insert_metadata(uint32_t p_hash, uint32_t p_element_idx) {
		uint32_t meta_idx = p_hash & _capacity_mask;
		if (_metadata[meta_idx].hash == EMPTY_HASH) {
			_metadata[meta_idx] = Metadata{ p_hash, p_element_idx };
			return;
		}
		Metadata carried{ p_hash, p_element_idx };
		uint32_t distance = 1;
		meta_idx = (meta_idx + 1) & _capacity_mask;
		while (_metadata[meta_idx].hash != EMPTY_HASH) {
			const uint32_t existing_distance = _get_probe_length(meta_idx, _metadata[meta_idx].hash, _capacity_mask);
			if (existing_distance < distance) {
				std::swap(carried, _metadata[meta_idx]);
				distance = existing_distance;
			}
			meta_idx = (meta_idx + 1) & _capacity_mask;
			distance++;
		}
		_metadata[meta_idx] = carried;
	}

	// Empties the record at p_meta_idx and pulls the following displaced records one step back.
	void _remove_metadata(uint32_t p_meta_idx) {
		uint32_t meta_idx = p_meta_idx;
		uint32_t next_meta_idx = (meta_idx + 1) & _capacity_mask;
		while (_metadata[next_meta_idx].hash != EMPTY_HASH && _get_probe_length(next_meta_idx, _metadata[next_meta_idx].hash, _capacity_mask) != 0) {
			std::swap(_metadata[next_meta_idx], _metadata[meta_idx]);
			meta_idx = next_meta_idx;
			next_meta_idx = (next_meta_idx + 1) & _capacity_mask;
		}
		_metadata[meta_idx].hash = EMPTY_HASH;
	}

	// Gives the pair array room for p_count pairs; pairs keep their indices.
	void _resize_elements(uint32_t p_count) {
		if constexpr (is_relocatable_v<Pair>) {
			_elements = static_cast<Pair *>(realloc_static(_elements, sizeof(Pair) * p_count));
		} else {
			Pair *elements = static_cast<Pair *>(alloc_static(sizeof(Pair) * p_count));
			if (elements != nullptr && _elements != nullptr) {
				for (uint32_t i = 0; i < _size; i++) {
					memnew_placement(&elements[i], Pair(std::move(_elements[i])));
					_elements[i].~Pair();
				}
				free_static(_elements);
			}
			_elements = elements;
		}
		FATAL_COND_MSG(_elements == nullptr, "Out of memory");
	}

	// Moves the pair at p_from (which is then abandoned) to the unused place p_to.
	void _move_element(uint32_t p_from, uint32_t p_to) {
		if constexpr (is_relocatable_v<Pair>) {
			memcpy(static_cast<void *>(&_elements[p_to]), &_elements[p_from], sizeof(Pair));
		} else {
			memnew_placement(&_elements[p_to], Pair(std::move(_elements[p_from])));
			_elements[p_from].~Pair();
		}
	}

	void _allocate_arrays() {
		_metadata = static_cast<Metadata *>(alloc_static_cleared(sizeof(Metadata) * (size_t(_capacity_mask) + 1)));
		FATAL_COND_MSG(_metadata == nullptr, "Out of memory");
		_resize_elements(_get_resize_count(_capacity_mask) + 1);
	}

	void _resize_and_rehash(uint32_t p_new_capacity) {
		const uint32_t old_capacity = _capacity_mask + 1;
		Metadata *old_metadata = _metadata;
		_capacity_mask = _mask_for_capacity(p_new_capacity);
		_metadata = static_cast<Metadata *>(alloc_static_cleared(sizeof(Metadata) * (size_t(_capacity_mask) + 1)));
		FATAL_COND_MSG(_metadata == nullptr, "Out of memory");
		_resize_elements(_get_resize_count(_capacity_mask) + 1);
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_metadata[i].hash != EMPTY_HASH) {
				_insert_metadata(old_metadata[i].hash, old_metadata[i].element_idx);
			}
		}
		free_static(old_metadata);
	}

	// Appends a pair whose key is known to be absent; returns its index.
	uint32_t _insert_element(const K &p_key, const V &p_value, uint32_t p_hash) {
		if (_elements == nullptr) {
			_allocate_arrays();
		}
		if (_size > _get_resize_count(_capacity_mask)) [[unlikely]] {
			_resize_and_rehash(_capacity_mask * 2);
		}
		memnew_placement(&_elements[_size], Pair(p_key, p_value));
		_insert_metadata(p_hash, _size);
		_size++;
		return _size - 1;
	}

	void _destroy_elements() {
		if constexpr (!std::is_trivially_destructible_v<Pair>) {
			for (uint32_t i = 0; i < _size; i++) {
				_elements[i].~Pair();
			}
		}
	}

	void _free_arrays() {
		_destroy_elements();
		if (_elements != nullptr) {
			free_static(_elements);
			free_static(_metadata);
		}
		_elements = nullptr;
		_metadata = nullptr;
		_size = 0;
	}

	void _copy_from(const AHashMap &p_other) {
		_capacity_mask = p_other._capacity_mask;
		_size = p_other._size;
		if (p_other._size == 0) {
			return;
		}
		_metadata = static_cast<Metadata *>(alloc_static(sizeof(Metadata) * (size_t(_capacity_mask) + 1)));
		_elements = static_cast<Pair *>(alloc_static(sizeof(Pair) * (_get_resize_count(_capacity_mask) + 1)));
		FATAL_COND_MSG(_metadata == nullptr || _elements == nullptr, "Out of memory");
		for (uint32_t i = 0; i < _size; i++) {
			memnew_placement(&_elements[i], Pair(p_other._elements[i]));
		}
		memcpy(static_cast<void *>(_metadata), p_other._metadata, sizeof(Metadata) * (size_t(_capacity_mask) + 1));
	}

public:
	// current, first and end (one past the last pair); decrementing past the first pair gives end.
	template <bool CONST>
	class IteratorBase {
		friend class AHashMap;
		using PairType = std::conditional_t<CONST, const Pair, Pair>;
		PairType *pair = nullptr;
		PairType *begin = nullptr;
		PairType *end = nullptr;

	public:
		IteratorBase() = default;
		IteratorBase(PairType *p_pair, PairType *p_begin, PairType *p_end) :
				pair(p_pair), begin(p_begin), end(p_end) {}
		operator IteratorBase<true>() const { return IteratorBase<true>(pair, begin, end); }

		PairType &operator*() const { return *pair; }
		PairType *operator->() const { return pair; }
		IteratorBase &operator++() {
			pair++;
			return *this;
		}
		IteratorBase &operator--() {
			pair--;
			if (pair < begin) {
				pair = end;
			}
			return *this;
		}
		bool operator==(const IteratorBase &p_other) const { return pair == p_other.pair; }
		bool operator!=(const IteratorBase &p_other) const { return pair != p_other.pair; }
		explicit operator bool() const { return pair != end; }
		bool valid() const { return pair != end; }
	};
	using Iterator = IteratorBase<false>;
	using ConstIterator = IteratorBase<true>;

	uint32_t get_capacity() const { return _capacity_mask + 1; }
	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }

	// Keeps the arrays.
	void clear() {
		if (_elements == nullptr || _size == 0) {
			return;
		}
		memset(static_cast<void *>(_metadata), 0, sizeof(Metadata) * (size_t(_capacity_mask) + 1));
		_destroy_elements();
		_size = 0;
	}

	// Frees the arrays; back to the default capacity.
	void reset() {
		_free_arrays();
		_capacity_mask = INITIAL_CAPACITY - 1;
	}

	V &get(const K &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		FATAL_COND_MSG(!exists, "AHashMap key not found.");
		return _elements[element_idx].value;
	}
	const V &get(const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		FATAL_COND_MSG(!exists, "AHashMap key not found.");
		return _elements[element_idx].value;
	}

	V *getptr(const K &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx) ? &_elements[element_idx].value : nullptr;
	}
	const V *getptr(const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx) ? &_elements[element_idx].value : nullptr;
	}

	bool has(const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx);
	}

	const V &operator[](const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		FATAL_COND(!exists);
		return _elements[element_idx].value;
	}

	// Inserts the key with a default value when it is missing.
	V &operator[](const K &p_key) {
		const uint32_t hash = _hash(p_key);
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx_with_hash(p_key, hash, element_idx, meta_idx)) {
			return _elements[element_idx].value;
		}
		element_idx = _insert_element(p_key, V(), hash); // May allocate or move the pair array.
		return _elements[element_idx].value;
	}

	// Assigns the value when the key exists.
	Iterator insert(const K &p_key, const V &p_value) {
		const uint32_t hash = _hash(p_key);
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx_with_hash(p_key, hash, element_idx, meta_idx)) {
			_elements[element_idx].value = p_value;
		} else {
			element_idx = _insert_element(p_key, p_value, hash);
		}
		return Iterator(_elements + element_idx, _elements, _elements + _size);
	}

	// Appends without looking the key up: the caller guarantees it is absent.
	Iterator insert_new(const K &p_key, const V &p_value) {
		const uint32_t element_idx = _insert_element(p_key, p_value, _hash(p_key));
		return Iterator(_elements + element_idx, _elements, _elements + _size);
	}

	// The former last pair takes the erased pair's index.
	bool erase(const K &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (!_lookup_idx(p_key, element_idx, meta_idx)) {
			return false;
		}
		_remove_metadata(meta_idx);
		_elements[element_idx].~Pair();
		_size--;
		if (element_idx < _size) {
			uint32_t moved_element_idx = 0;
			uint32_t moved_meta_idx = 0;
			_lookup_idx(_elements[_size].key, moved_element_idx, moved_meta_idx);
			_move_element(_size, element_idx);
			_metadata[moved_meta_idx].element_idx = element_idx;
		}
		return true;
	}

	// The pair keeps its index.
	bool replace_key(const K &p_old_key, const K &p_new_key) {
		if (Comparator::compare(p_old_key, p_new_key)) {
			return true;
		}
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		FAIL_COND_V(_lookup_idx(p_new_key, element_idx, meta_idx), false);
		FAIL_COND_V(!_lookup_idx(p_old_key, element_idx, meta_idx), false);
		const_cast<K &>(_elements[element_idx].key) = p_new_key;
		_remove_metadata(meta_idx);
		_insert_metadata(_hash(p_new_key), element_idx);
		return true;
	}

	// Grows to at least p_new_capacity slots. Before the first insertion it only plans the capacity,
	// and may lower it.
	void reserve(uint32_t p_new_capacity) {
		if (_elements != nullptr) {
			if (p_new_capacity > _capacity_mask + 1) {
				_resize_and_rehash(p_new_capacity);
			} else if (p_new_capacity < _size && container_verbose_output()) {
				REPORT_WARNING("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		_capacity_mask = _mask_for_capacity(p_new_capacity);
	}

	Iterator begin() { return Iterator(_elements, _elements, _elements + _size); }
	Iterator end() { return Iterator(_elements + _size, _elements, _elements + _size); }
	Iterator last() {
		if (_size == 0) {
			return Iterator();
		}
		return Iterator(_elements + _size - 1, _elements, _elements + _size);
	}
	ConstIterator begin() const { return ConstIterator(_elements, _elements, _elements + _size); }
	ConstIterator end() const { return ConstIterator(_elements + _size, _elements, _elements + _size); }
	ConstIterator last() const {
		if (_size == 0) {
			return ConstIterator();
		}
		return ConstIterator(_elements + _size - 1, _elements, _elements + _size);
	}

	Iterator find(const K &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (!_lookup_idx(p_key, element_idx, meta_idx)) {
			return end();
		}
		return Iterator(_elements + element_idx, _elements, _elements + _size);
	}
	ConstIterator find(const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (!_lookup_idx(p_key, element_idx, meta_idx)) {
			return end();
		}
		return ConstIterator(_elements + element_idx, _elements, _elements + _size);
	}

	// The pair's index, or -1.
	int32_t find_index(const K &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx) ? int32_t(element_idx) : -1;
	}

	Pair &get_by_index(uint32_t p_index) {
		FATAL_UNSIGNED_INDEX(p_index, _size);
		return _elements[p_index];
	}
	const Pair &get_by_index(uint32_t p_index) const {
		FATAL_UNSIGNED_INDEX(p_index, _size);
		return _elements[p_index];
	}

	bool erase_by_index(uint32_t p_index) {
		if (p_index >= _size) {
			return false;
		}
		const K key = _elements[p_index].key;
		return erase(key);
	}

	void remove(const ConstIterator &p_iter) {
		if (p_iter) {
			const K key = p_iter->key;
			erase(key);
		}
	}

	AHashMap() = default;
	explicit AHashMap(uint32_t p_initial_capacity) :
			_capacity_mask(_mask_for_capacity(p_initial_capacity)) {}
	AHashMap(std::initializer_list<Pair> p_init) :
			_capacity_mask(_mask_for_capacity(uint32_t(p_init.size()))) {
		for (const Pair &pair : p_init) {
			insert(pair.key, pair.value);
		}
	}
	AHashMap(const AHashMap &p_other) { _copy_from(p_other); }
	// The source is left without arrays, with mask 0 and size 0.
	AHashMap(AHashMap &&p_other) :
			_elements(p_other._elements),
			_metadata(p_other._metadata),
			_capacity_mask(p_other._capacity_mask),
			_size(p_other._size) {
		p_other._elements = nullptr;
		p_other._metadata = nullptr;
		p_other._capacity_mask = 0;
		p_other._size = 0;
	}
	AHashMap &operator=(const AHashMap &p_other) {
		if (this == &p_other) {
			return *this;
		}
		reset();
		_copy_from(p_other);
		return *this;
	}
	AHashMap &operator=(AHashMap &&p_other) {
		if (this == &p_other) {
			return *this;
		}
		_free_arrays();
		_elements = p_other._elements;
		_metadata = p_other._metadata;
		_capacity_mask = p_other._capacity_mask;
		_size = p_other._size;
		p_other._elements = nullptr;
		p_other._metadata = nullptr;
		p_other._capacity_mask = 0;
		p_other._size = 0;
		return *this;
	}
	~AHashMap() { _free_arrays(); }
};

template <class K, class V, class H, class C>
inline constexpr bool is_relocatable_v<AHashMap<K, V, H, C>> = true;

class String;

// The instances the rest of the engine links against (built in a_hash_map.cpp).
extern template class AHashMap<int32_t, int32_t>;
extern template class AHashMap<String, int32_t>;
