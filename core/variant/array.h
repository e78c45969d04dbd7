#pragma once

#include "core/reporting/error_list.h"
#include "core/string/string_name.h"
#include "core/variant/deep_duplicate_mode.h"

#include <cstdint>
#include <initializer_list>

class Callable;
class Script;
class Variant;
struct ArraySharedData;

// An array's element restriction in one piece.
struct ContainerElementType {
	int32_t builtin_type = 0; // A Variant type number; 0 (Nil) for untyped.
	StringName class_name; // With OBJECT: the class elements must be or inherit from.
	// Stand-in: always null until scripts and their counted references exist.
	Script *script = nullptr;
};

// A list of values behind a handle: copies of the handle share one reference-counted record, so a
// change made through one is seen through all of them. An independent copy is made only on request.
class Array {
	friend struct ArrayTestAccess;

	ArraySharedData *_p = nullptr; // Never null once constructed.

	// Shares the data of `p_from`, dropping this handle's own; refused (with a report) when the other
	// handle has no data or its data can no longer be referenced.
	void _ref(const Array &p_from);
	// Drops this handle's reference, freeing the data on the last.
	void _unref();

public:
	// A writable position: yields the element, or on a read-only array a copy in the scratch value.
	class Iterator {
		friend class Array;
		Variant *_element = nullptr;
		Variant *_read_only = nullptr;

		Iterator(Variant *p_element, Variant *p_read_only) :
				_element(p_element), _read_only(p_read_only) {}

	public:
		Variant &operator*() const;
		Variant *operator->() const { return &operator*(); }
		Iterator &operator++();
		bool operator==(const Iterator &p_other) const { return _element == p_other._element; }
		bool operator!=(const Iterator &p_other) const { return _element != p_other._element; }
	};
	using ConstIterator = const Variant *;

	// An empty, writable, untyped array of its own.
	Array();
	Array(const Array &p_from);
	// A new array holding copies of the values, in order.
	Array(std::initializer_list<Variant> p_init);
	// A new array typed as given, filled from the source by assign (converting its elements).
	Array(const Array &p_from, uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	Array &operator=(const Array &p_from);
	~Array();

	// An empty array that is already read-only.
	static Array new_read_only();

	int32_t size() const;
	bool is_empty() const;
	bool is_read_only() const;

	// Identity of the shared data: equal for handles that share it.
	const void *data_identity() const;
	bool shares_data_with(const Array &p_other) const;
	// The elements as one run; the start is null when there are none.
	const Variant *elements_view(int64_t &r_count) const;

	// The caller has checked the index. On a read-only array: a copy in the scratch value.
	Variant &operator[](int p_index);
	const Variant &operator[](int p_index) const;
	const Variant &get(int p_index) const;
	void set(int p_index, const Variant &p_value);
	// What set does with a value before storing it: converts it to a typed array's element type in
	// place, or reports and refuses it; so that a caller can tell a refused write from a stored one.
	bool validate_element(Variant &r_value, const char *p_operation) const;

	void clear();
	void push_back(const Variant &p_value);
	void append(const Variant &p_value) { push_back(p_value); }
	void append_array(const Array &p_array);
	Error resize(int p_new_size);
	Error reserve(int p_size);
	// A negative position counts from the end; the size itself appends.
	Error insert(int p_pos, const Variant &p_value);
	void fill(const Variant &p_value);
	// Removes the first equal element, if any.
	void erase(const Variant &p_value);
	// A negative position counts from the end.
	void remove_at(int p_pos);
	// Takes over the other's elements, converting them to this array's restriction; ignores the
	// read-only state.
	void assign(const Array &p_array);

	// Only once, while the array is writable, empty and held by one handle.
	void set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	void set_typed(const ContainerElementType &p_element_type);
	bool is_typed() const;
	bool is_same_typed(const Array &p_other) const;
	uint32_t get_typed_builtin() const;
	StringName get_typed_class_name() const;
	Variant get_typed_script() const;
	ContainerElementType get_typed_element_type() const;

	// Makes the array read-only for good.
	void make_read_only();

	// Searches. Values are matched as dictionary keys are (a String finds a StringName of the same
	// text); a typed array first converts the value sought, reporting one that does not fit.
	int find(const Variant &p_value, int p_from = 0) const;
	int find_custom(const Callable &p_callable, int p_from = 0) const;
	// A negative start counts from the end; one still negative or past the end starts at the last.
	int rfind(const Variant &p_value, int p_from = -1) const;
	int rfind_custom(const Callable &p_callable, int p_from = -1) const;
	int count(const Variant &p_value) const;
	bool has(const Variant &p_value) const;

	// Copies of single elements; an empty array reports and gives Nil.
	Variant front() const;
	Variant back() const;
	Variant pick_random() const;
	// Nil for an empty array or elements the less-than operator cannot compare.
	Variant min() const;
	Variant max() const;

	bool operator==(const Array &p_other) const;
	bool operator!=(const Array &p_other) const { return !(*this == p_other); }
	// Lexicographic, by the value ordering.
	bool operator<(const Array &p_other) const;
	bool operator<=(const Array &p_other) const { return !(p_other < *this); }
	bool operator>(const Array &p_other) const { return p_other < *this; }
	bool operator>=(const Array &p_other) const { return !(*this < p_other); }
	// Content equality; the count guards against arrays that contain themselves.
	bool recursive_equal(const Array &p_other, int p_recursion_count) const;
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;

	// New, writable arrays typed like this one.
	Array duplicate(bool p_deep = false) const;
	Array duplicate_deep(DeepDuplicateMode p_mode) const;
	Array recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const;

	// Elements begin, begin + step, … up to end (excluded); negative bounds count from the end.
	Array slice(int p_begin, int p_end = INT32_MAX, int p_step = 1, bool p_deep = false) const;
	// Callbacks get each element's value; they may change this array, which ends a walk that runs out.
	Array filter(const Callable &p_callable) const;
	Array map(const Callable &p_callable) const;
	// A Nil accumulator starts from the first element.
	Variant reduce(const Callable &p_callable, const Variant &p_accumulator) const;
	bool any(const Callable &p_callable) const;
	bool all(const Callable &p_callable) const;

	// Unstable sorts, by the less-than operator or by a callable comparing two values.
	void sort();
	void sort_custom(const Callable &p_callable);
	void shuffle();
	// The insertion index in an array sorted the same way: before or after a run of equal elements.
	int bsearch(const Variant &p_value, bool p_before = true) const;
	int bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before = true) const;
	void reverse();

	void push_front(const Variant &p_value);
	// Nil when there is nothing to take.
	Variant pop_back();
	Variant pop_front();
	// A negative position counts from the end.
	Variant pop_at(int p_pos);

	// Writable iteration makes the buffer private first.
	Iterator begin();
	Iterator end();
	ConstIterator begin() const;
	ConstIterator end() const;
};
