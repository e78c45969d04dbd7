#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/key_value.h"
#include "core/templates/rb_tree.h"
#include "core/templates/relocatable.h"
#include "core/templates/sort_array.h"

// One key and value of an RBMap, with its tree links and in-order neighbours.
template <class K, class V>
class RBMapElement : public RBNode {
	template <class, class, class>
	friend class RBMap;
	KeyValue<K, V> _data;

public:
	RBMapElement(const K &p_key, const V &p_value) :
			_data(p_key, p_value) {}

	RBMapElement *next() const { return static_cast<RBMapElement *>(_next); }
	RBMapElement *prev() const { return static_cast<RBMapElement *>(_prev); }
	const K &key() const { return _data.key; }
	V &value() { return _data.value; }
	const V &value() const { return _data.value; }
	KeyValue<K, V> &key_value() { return _data; }
	const KeyValue<K, V> &key_value() const { return _data; }
};

// Key-to-value map ordered by the keys' less-than.
template <class K, class V, class C = DefaultComparator<K>>
class RBMap : public RBTree<RBMapElement<K, V>, K, C> {
	using Base = RBTree<RBMapElement<K, V>, K, C>;
	using Base::_data;

public:
	using Element = RBMapElement<K, V>;

	// Assigns the value when the key exists; the element keeps its place.
	Element *insert(const K &p_key, const V &p_value) {
		bool inserted = false;
		Element *e = this->_insert(p_key, [&] { return memnew(Element(p_key, p_value)); }, inserted);
		if (!inserted) {
			e->_data.value = p_value;
		}
		return e;
	}

	const V &operator[](const K &p_key) const {
		FATAL_COND(!_data._root);
		const Element *e = this->_find(p_key);
		FATAL_COND(!e);
		return e->_data.value;
	}

	// Inserts a default value when the key is missing.
	V &operator[](const K &p_key) {
		bool inserted = false;
		Element *e = this->_insert(p_key, [&] { return memnew(Element(p_key, V())); }, inserted);
		return e->_data.value;
	}

	RBMap() = default;
	RBMap(const RBMap &p_other) { _copy_from(p_other); }
	RBMap &operator=(const RBMap &p_other) {
		if (this != &p_other) {
			this->clear();
			_copy_from(p_other);
		}
		return *this;
	}

private:
	void _copy_from(const RBMap &p_other) {
		for (const Element *e = p_other.front(); e; e = e->next()) {
			insert(e->key(), e->value());
		}
	}
};

template <class K, class V, class C>
inline constexpr bool is_relocatable_v<RBMap<K, V, C>> = true;
