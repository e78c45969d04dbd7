#pragma once

#include "core/templates/relocatable.h"

// A key with its value, as the maps hand them out. The key is constant for users: a map only
// changes it through replace_key.
template <class K, class V>
struct KeyValue {
	const K key;
	V value;

	KeyValue(const K &p_key, const V &p_value) :
			key(p_key), value(p_value) {}
	KeyValue(const KeyValue &p_other) = default;
	KeyValue &operator=(const KeyValue &) = delete;
};

template <class K, class V>
inline constexpr bool is_relocatable_v<KeyValue<K, V>> = is_relocatable_v<K> && is_relocatable_v<V>;
