#pragma once

#include <cstdint>
#include <initializer_list>

class Variant;
struct ArraySharedData;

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
	// An empty, writable, untyped array of its own.
	Array();
	Array(const Array &p_from);
	// A new array holding copies of the values, in order.
	Array(std::initializer_list<Variant> p_init);
	Array &operator=(const Array &p_from);
	~Array();

	int32_t size() const;
	bool is_empty() const;
	bool is_read_only() const;
};
