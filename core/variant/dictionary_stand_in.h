#pragma once

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// Stands in for Dictionary until its elements can be read and written: text keys in insertion
// order with values, and the element operations of Dictionary by the same names, so that code
// written against it switches over by changing the type.
class DictionaryStandIn {
	struct Entry {
		String key;
		Variant value;
	};
	LocalVector<Entry> entries;

	int64_t find_key(const String &p_key) const {
		for (uint32_t i = 0; i < entries.size(); i++) {
			if (entries[i].key == p_key) {
				return i;
			}
		}
		return -1;
	}

public:
	// The value slot for the key; a new key is appended with a nil value.
	Variant &operator[](const String &p_key) {
		const int64_t index = find_key(p_key);
		if (index >= 0) {
			return entries[uint32_t(index)].value;
		}
		entries.push_back(Entry{ p_key, Variant() });
		return entries[entries.size() - 1].value;
	}
	// The value of a present key; nil for an absent one.
	Variant get(const String &p_key) const {
		const int64_t index = find_key(p_key);
		return index >= 0 ? entries[uint32_t(index)].value : Variant();
	}
	bool has(const String &p_key) const { return find_key(p_key) >= 0; }
	bool is_empty() const { return entries.is_empty(); }
	int32_t size() const { return int32_t(entries.size()); }
	// Entries in insertion order.
	const String &get_key_at(int32_t p_index) const { return entries[uint32_t(p_index)].key; }
	const Variant &get_value_at(int32_t p_index) const { return entries[uint32_t(p_index)].value; }
};
