#pragma once

#include "core/os/memory.h"
#include "core/templates/rb_tree.h"
#include "core/templates/relocatable.h"
#include "core/templates/sort_array.h"

// One key of an RBSet, with its tree links and in-order neighbours.
template <class T>
class RBSetElement : public RBNode {
	T value;

public:
	explicit RBSetElement(const T &p_value) :
			value(p_value) {}

	RBSetElement *next() const { return static_cast<RBSetElement *>(_next); }
	RBSetElement *prev() const { return static_cast<RBSetElement *>(_prev); }
	const T &get() const { return value; }
	const T &key() const { return value; }
};

// A set of keys ordered by their less-than.
template <class T, class C = DefaultComparator<T>>
class RBSet : public RBTree<RBSetElement<T>, T, C> {
public:
	using Element = RBSetElement<T>;

	// Returns the element of the key, new or already present.
	Element *insert(const T &p_value) {
		bool inserted = false;
		return this->_insert(p_value, [&] { return memnew(Element(p_value)); }, inserted);
	}

	RBSet() = default;
	RBSet(const RBSet &p_other) { _copy_from(p_other); }
	RBSet &operator=(const RBSet &p_other) {
		if (this != &p_other) {
			this->clear();
			_copy_from(p_other);
		}
		return *this;
	}

private:
	void _copy_from(const RBSet &p_other) {
		for (const Element *e = p_other.front(); e; e = e->next()) {
			insert(e->get());
		}
	}
};

template <class T, class C>
inline constexpr bool is_relocatable_v<RBSet<T, C>> = true;
