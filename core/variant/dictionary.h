#pragma once

#include <cstdint>

struct DictionarySharedData;

// A map from values to values behind a handle: copies of the handle share one reference-counted
// record, so a change made through one is seen through all of them. An independent copy is made only
// on request.
class Dictionary {
	friend struct DictionaryTestAccess;

	DictionarySharedData *_p = nullptr; // Never null while the handle is in use.

	// Drops this handle's reference, freeing the record on the last; the handle is left without one.
	void _unref();

public:
	// An empty, writable, untyped dictionary of its own.
	Dictionary();
	Dictionary(const Dictionary &p_from);
	Dictionary &operator=(const Dictionary &p_from);
	~Dictionary();

	int32_t size() const;
	bool is_empty() const;
	bool is_read_only() const;
};
