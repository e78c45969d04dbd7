#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/container_output.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/relocatable.h"

#include <cstdint>
#include <utility>

// A set of keys kept dense in one array (iteration walks that array), with a prime-sized Robin Hood
// table of 32-bit hashes (0 = empty) that maps each slot to its key and back.
template <class K, class Hasher = HashMapHasherDefault, class Comparator = HashMapComparatorDefault<K>>
class HashSet {
public:
	// The table grows before it is more than three quarters full.
	static constexpr float MAX_OCCUPANCY = 0.75f;
	// Growth never gives a table fewer than 23 slots.
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;
	static constexpr uint32_t EMPTY_HASH = 0;

private:
	K *_keys = nullptr;
	uint32_t *_hash_to_key = nullptr;
	uint32_t *_key_to_hash = nullptr;
	uint32_t *_hashes = nullptr;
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

	bool _lookup_pos(const K &p_key, uint32_t &r_pos) const {
		if (_keys == nullptr || _size == 0) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		const uint32_t hash = _hash(p_key);
		uint32_t pos = hash_fastmod(hash, capacity_inv, capacity);
		uint32_t distance = 0;
		while (_hashes[pos] != EMPTY_HASH) {
			if (distance > _get_probe_length(pos, _hashes[pos], capacity, capacity_inv)) {
				return false;
			}
			if (_hashes[pos] == hash && Comparator::compare(_keys[_hash_to_key[pos]], p_key)) {
				r_pos = pos;
				return true;
			}
			pos = pos + 1 == capacity ? 0 : pos + 1;
			distance++;
		}
		return false;
	}

	void _insert_with_hash(uint32_t p_hash, uint32_t p_key_idx) {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		uint32_t hash = p_hash;
		uint32_t key_idx = p_key_idx;
		uint32_t distance = 0;
		uint32_t pos = hash_fastmod(hash, capacity_inv, capacity);
		while (_hashes[pos] != EMPTY_HASH) {
			const uint32_t existing_distance = _get_probe_length(pos, _hashes[pos], capacity, capacity_inv);
			if (existing_distance < distance) {
				_key_to_hash[key_idx] = pos;
				std::swap(hash, _hashes[pos]);
				std::swap(key_idx, _hash_to_key[pos]);
				distance = existing_distance;
			}
			pos = pos + 1 == capacity ? 0 : pos + 1;
			distance++;
		}
		_hashes[pos] = hash;
		_hash_to_key[pos] = key_idx;
		_key_to_hash[key_idx] = pos;
	}

	// Moves the used keys into a block of p_capacity keys.
	void _resize_keys(uint32_t p_capacity) {
		if constexpr (is_relocatable_v<K>) {
			_keys = static_cast<K *>(realloc_static(_keys, sizeof(K) * p_capacity));
		} else {
			K *keys = static_cast<K *>(alloc_static(sizeof(K) * p_capacity));
			FATAL_NULL(keys);
			for (uint32_t i = 0; i < _size; i++) {
				memnew_placement(&keys[i], K(std::move(_keys[i])));
				_keys[i].~K();
			}
			free_static(_keys);
			_keys = keys;
		}
		FATAL_COND_MSG(_keys == nullptr, "Out of memory");
	}

	void _allocate_arrays() {
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		_keys = static_cast<K *>(alloc_static(sizeof(K) * capacity));
		_hash_to_key = static_cast<uint32_t *>(alloc_static(sizeof(uint32_t) * capacity));
		_key_to_hash = static_cast<uint32_t *>(alloc_static(sizeof(uint32_t) * capacity));
		_hashes = static_cast<uint32_t *>(alloc_static_cleared(sizeof(uint32_t) * capacity));
		FATAL_COND_MSG(_keys == nullptr || _hash_to_key == nullptr || _key_to_hash == nullptr || _hashes == nullptr, "Out of memory");
	}

	void _resize_and_rehash(uint32_t p_new_capacity_idx) {
		_capacity_idx = p_new_capacity_idx < MIN_CAPACITY_INDEX ? MIN_CAPACITY_INDEX : p_new_capacity_idx;
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];

		uint32_t *old_hashes = _hashes;
		uint32_t *old_key_to_hash = _key_to_hash;
		_resize_keys(capacity);
		_hash_to_key = static_cast<uint32_t *>(realloc_static(_hash_to_key, sizeof(uint32_t) * capacity));
		_key_to_hash = static_cast<uint32_t *>(alloc_static(sizeof(uint32_t) * capacity));
		_hashes = static_cast<uint32_t *>(alloc_static_cleared(sizeof(uint32_t) * capacity));
		FATAL_COND_MSG(_hash_to_key == nullptr || _key_to_hash == nullptr || _hashes == nullptr, "Out of memory");
		for (uint32_t i = 0; i < _size; i++) {
			_insert_with_hash(old_hashes[old_key_to_hash[i]], i);
		}
		free_static(old_hashes);
		free_static(old_key_to_hash);
	}

	// The key's index in the key array, or -1 when the insertion is refused.
	int32_t _insert(const K &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return int32_t(_hash_to_key[pos]);
		}
		if (_keys == nullptr) {
			_allocate_arrays();
		}
		if (float(hash_table_size_primes[_capacity_idx]) * MAX_OCCUPANCY < float(_size + 1)) {
			FAIL_COND_V_MSG(_capacity_idx + 1 == HASH_TABLE_SIZE_MAX, -1, "Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(_capacity_idx + 1);
		}
		memnew_placement(&_keys[_size], K(p_key));
		_insert_with_hash(_hash(p_key), _size);
		_size++;
		return int32_t(_size - 1);
	}

	void _free_all() {
		if (_keys == nullptr) {
			return;
		}
		clear();
		free_static(_keys);
		free_static(_hash_to_key);
		free_static(_key_to_hash);
		free_static(_hashes);
		_keys = nullptr;
		_hash_to_key = nullptr;
		_key_to_hash = nullptr;
		_hashes = nullptr;
	}

	void _copy_from(const HashSet &p_other) {
		_capacity_idx = p_other._capacity_idx;
		_size = p_other._size;
		if (_size == 0) {
			return;
		}
		_allocate_arrays();
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		for (uint32_t i = 0; i < _size; i++) {
			memnew_placement(&_keys[i], K(p_other._keys[i]));
			_key_to_hash[i] = p_other._key_to_hash[i];
		}
		memcpy(_hashes, p_other._hashes, sizeof(uint32_t) * capacity);
		memcpy(_hash_to_key, p_other._hash_to_key, sizeof(uint32_t) * capacity);
	}

public:
	// Walks the dense key array; the index is -1 at the end.
	class Iterator {
		friend class HashSet;
		const K *keys = nullptr;
		uint32_t num_keys = 0;
		int32_t index = -1;

	public:
		Iterator() = default;
		Iterator(const K *p_keys, uint32_t p_num_keys, int32_t p_index) :
				keys(p_keys), num_keys(p_num_keys), index(p_index) {}

		const K &operator*() const { return keys[index]; }
		const K *operator->() const { return &keys[index]; }
		Iterator &operator++() {
			index++;
			if (index >= int32_t(num_keys)) {
				index = -1;
			}
			return *this;
		}
		Iterator &operator--() {
			index--;
			return *this;
		}
		bool operator==(const Iterator &p_other) const { return keys == p_other.keys && index == p_other.index; }
		bool operator!=(const Iterator &p_other) const { return !(*this == p_other); }
		explicit operator bool() const { return index != -1; }
		bool valid() const { return index != -1; }
	};

	uint32_t get_capacity() const { return hash_table_size_primes[_capacity_idx]; }
	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }

	void clear() {
		if (_keys == nullptr || _size == 0) {
			return;
		}
		memset(_hashes, 0, sizeof(uint32_t) * hash_table_size_primes[_capacity_idx]);
		if constexpr (!std::is_trivially_destructible_v<K>) {
			for (uint32_t i = 0; i < _size; i++) {
				_keys[i].~K();
			}
		}
		_size = 0;
	}

	bool has(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	// Returns the end iterator when the insertion is refused.
	Iterator insert(const K &p_key) {
		const int32_t idx = _insert(p_key);
		return Iterator(_keys, _size, idx);
	}

	bool erase(const K &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[_capacity_idx];
		const uint64_t capacity_inv = hash_table_size_primes_inv[_capacity_idx];
		const uint32_t key_pos = _hash_to_key[pos];

		uint32_t next_pos = pos + 1 == capacity ? 0 : pos + 1;
		while (_hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, _hashes[next_pos], capacity, capacity_inv) != 0) {
			_key_to_hash[_hash_to_key[pos]] = next_pos;
			_key_to_hash[_hash_to_key[next_pos]] = pos;
			std::swap(_hashes[next_pos], _hashes[pos]);
			std::swap(_hash_to_key[next_pos], _hash_to_key[pos]);
			pos = next_pos;
			next_pos = pos + 1 == capacity ? 0 : pos + 1;
		}
		_hashes[pos] = EMPTY_HASH;

		_keys[key_pos].~K();
		_size--;
		if (key_pos < _size) {
			// The last key fills the hole so that the keys stay dense.
			if constexpr (is_relocatable_v<K>) {
				memcpy(static_cast<void *>(&_keys[key_pos]), &_keys[_size], sizeof(K));
			} else {
				memnew_placement(&_keys[key_pos], K(std::move(_keys[_size])));
				_keys[_size].~K();
			}
			_key_to_hash[key_pos] = _key_to_hash[_size];
			_hash_to_key[_key_to_hash[_size]] = key_pos;
		}
		return true;
	}

	// Makes room for at least p_new_capacity keys; never shrinks.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_capacity_idx = _capacity_idx;
		while (hash_table_size_primes[new_capacity_idx] < p_new_capacity) {
			FAIL_COND(new_capacity_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_capacity_idx++;
		}
		if (new_capacity_idx == _capacity_idx) {
			if (p_new_capacity < _size && container_verbose_output()) {
				REPORT_WARNING("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		if (_keys == nullptr) {
			_capacity_idx = new_capacity_idx;
			return;
		}
		_resize_and_rehash(new_capacity_idx);
	}

	Iterator begin() const { return Iterator(_keys, _size, _size > 0 ? 0 : -1); }
	Iterator end() const { return Iterator(_keys, _size, -1); }
	Iterator last() const { return Iterator(_keys, _size, int32_t(_size) - 1); }
	Iterator find(const K &p_key) const {
		uint32_t pos = 0;
		return Iterator(_keys, _size, _lookup_pos(p_key, pos) ? int32_t(_hash_to_key[pos]) : -1);
	}

	HashSet() = default;
	// Starts from the smallest table and reserves from there.
	explicit HashSet(uint32_t p_initial_capacity) {
		_capacity_idx = 0;
		reserve(p_initial_capacity);
	}
	HashSet(const HashSet &p_other) { _copy_from(p_other); }
	HashSet(HashSet &&p_other) :
			_keys(p_other._keys),
			_hash_to_key(p_other._hash_to_key),
			_key_to_hash(p_other._key_to_hash),
			_hashes(p_other._hashes),
			_capacity_idx(p_other._capacity_idx),
			_size(p_other._size) {
		p_other._keys = nullptr;
		p_other._hash_to_key = nullptr;
		p_other._key_to_hash = nullptr;
		p_other._hashes = nullptr;
		p_other._capacity_idx = MIN_CAPACITY_INDEX;
		p_other._size = 0;
	}
	HashSet &operator=(const HashSet &p_other) {
		if (this == &p_other) {
			return *this;
		}
		_free_all();
		_copy_from(p_other);
		return *this;
	}
	HashSet &operator=(HashSet &&p_other) {
		if (this == &p_other) {
			return *this;
		}
		_free_all();
		std::swap(_keys, p_other._keys);
		std::swap(_hash_to_key, p_other._hash_to_key);
		std::swap(_key_to_hash, p_other._key_to_hash);
		std::swap(_hashes, p_other._hashes);
		_capacity_idx = p_other._capacity_idx;
		_size = p_other._size;
		p_other._capacity_idx = MIN_CAPACITY_INDEX;
		p_other._size = 0;
		return *this;
	}
	~HashSet() { _free_all(); }
};

template <class K, class H, class C>
inline constexpr bool is_relocatable_v<HashSet<K, H, C>> = true;
