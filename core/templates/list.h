#pragma once

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/relocatable.h"

#include <cstdint>

// A doubly linked list of separately allocated elements. Each element points back to the record of
// the list that owns it, so erasing or moving an element checks ownership in O(1). The record exists
// only while the list has elements.
template <class T>
class List {
	struct _Data;

public:
	class Element {
		friend class List<T>;
		T value;
		Element *next_ptr = nullptr;
		Element *prev_ptr = nullptr;
		_Data *data = nullptr;

		explicit Element(const T &p_value) :
				value(p_value) {}

	public:
		Element *next() { return next_ptr; }
		const Element *next() const { return next_ptr; }
		Element *prev() { return prev_ptr; }
		const Element *prev() const { return prev_ptr; }
		T &get() { return value; }
		const T &get() const { return value; }
		void set(const T &p_value) { value = p_value; }
	};

private:
	struct _Data {
		Element *first = nullptr;
		Element *last = nullptr;
		int32_t size_cache = 0;

		bool erase(const Element *p_I) {
			FAIL_NULL_V(p_I, false);
			FAIL_COND_V(p_I->data != this, false);
			Element *element = const_cast<Element *>(p_I);
			if (first == element) {
				first = element->next_ptr;
			}
			if (last == element) {
				last = element->prev_ptr;
			}
			if (element->prev_ptr) {
				element->prev_ptr->next_ptr = element->next_ptr;
			}
			if (element->next_ptr) {
				element->next_ptr->prev_ptr = element->prev_ptr;
			}
			memdelete(element);
			size_cache--;
			return true;
		}
	};

	_Data *_data = nullptr;

	Element *_new_element(const T &p_value) {
		if (_data == nullptr) {
			_data = memnew(_Data);
		}
		Element *element = memnew(Element(p_value));
		element->data = _data;
		_data->size_cache++;
		return element;
	}

	void _erase_all() {
		while (front()) {
			erase(front());
		}
	}

public:
	Element *front() { return _data ? _data->first : nullptr; }
	const Element *front() const { return _data ? _data->first : nullptr; }
	Element *back() { return _data ? _data->last : nullptr; }
	const Element *back() const { return _data ? _data->last : nullptr; }

	int32_t size() const { return _data ? _data->size_cache : 0; }
	bool is_empty() const { return size() == 0; }

	Element *push_back(const T &p_value) {
		Element *element = _new_element(p_value);
		element->prev_ptr = _data->last;
		if (_data->last) {
			_data->last->next_ptr = element;
		} else {
			_data->first = element;
		}
		_data->last = element;
		return element;
	}

	Element *push_front(const T &p_value) {
		Element *element = _new_element(p_value);
		element->next_ptr = _data->first;
		if (_data->first) {
			_data->first->prev_ptr = element;
		} else {
			_data->last = element;
		}
		_data->first = element;
		return element;
	}

	// False for a null element or an empty list; an element of another list is reported.
	bool erase(const Element *p_I) {
		if (_data == nullptr || p_I == nullptr) {
			return false;
		}
		const bool erased = _data->erase(p_I);
		if (_data->size_cache == 0) {
			memdelete(_data);
			_data = nullptr;
		}
		return erased;
	}

	T &get(int32_t p_index) {
		FATAL_INDEX(p_index, size());
		Element *element = _data->first;
		for (int32_t i = 0; i < p_index; i++) {
			element = element->next_ptr;
		}
		return element->value;
	}
	const T &get(int32_t p_index) const { return const_cast<List *>(this)->get(p_index); }

	void move_to_front(Element *p_I) {
		FAIL_COND(p_I->data != _data);
		if (_data->first == p_I) {
			return;
		}
		if (_data->last == p_I) {
			_data->last = p_I->prev_ptr;
		}
		p_I->prev_ptr->next_ptr = p_I->next_ptr;
		if (p_I->next_ptr) {
			p_I->next_ptr->prev_ptr = p_I->prev_ptr;
		}
		p_I->prev_ptr = nullptr;
		p_I->next_ptr = _data->first;
		_data->first->prev_ptr = p_I;
		_data->first = p_I;
	}

	void move_to_back(Element *p_I) {
		FAIL_COND(p_I->data != _data);
		if (_data->last == p_I) {
			return;
		}
		if (_data->first == p_I) {
			_data->first = p_I->next_ptr;
		}
		p_I->next_ptr->prev_ptr = p_I->prev_ptr;
		if (p_I->prev_ptr) {
			p_I->prev_ptr->next_ptr = p_I->next_ptr;
		}
		p_I->next_ptr = nullptr;
		p_I->prev_ptr = _data->last;
		_data->last->next_ptr = p_I;
		_data->last = p_I;
	}

	void clear() {
		_erase_all();
		if (_data) {
			FAIL_COND(_data->size_cache);
			memdelete(_data);
			_data = nullptr;
		}
	}

	List() = default;
	List(const List &p_other) {
		for (const Element *E = p_other.front(); E; E = E->next()) {
			push_back(E->get());
		}
	}
	List &operator=(const List &p_other) {
		if (this != &p_other) {
			clear();
			for (const Element *E = p_other.front(); E; E = E->next()) {
				push_back(E->get());
			}
		}
		return *this;
	}
	~List() {
		_erase_all();
		if (_data) {
			FAIL_COND(_data->size_cache);
			memdelete(_data);
		}
	}
};

template <class T>
inline constexpr bool is_relocatable_v<List<T>> = true;
