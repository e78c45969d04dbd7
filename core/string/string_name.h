#pragma once

#include "core/os/atomic_number.h"
#include "core/string/text_hash.h"
#include "core/string/ustring.h"
#include "core/templates/relocatable.h"

#include <cstdint>

struct StringNameTestAccess;

// An interned name: every StringName with the same text shares one entry of a global table, so a
// copy is one atomic increment, equality is a pointer comparison and the hash is stored. The empty
// name has no entry.
//
// The table exists between setup() and teardown(). Names built outside that window stay empty (with
// a report), and names still held by static objects after teardown() are dropped without touching
// the released entries.
//
// A name created with the static flag counts as held by a static object for the whole run: teardown()
// lists only the entries that have references beyond their static ones.
class StringName {
	friend struct StringNameTestAccess;

public:
	// One table entry. Its layout and name are fixed: leak reports name it by its type.
	struct _Data {
		AtomicNumber<int32_t> refcount; // All references, static ones included.
		AtomicNumber<int32_t> static_count; // References taken with the static flag.
		String name;
		uint32_t hash = 0; // The text hash of `name`.
		_Data *prev = nullptr; // Neighbours in the entry's chain; `prev` is null for the head.
		_Data *next = nullptr;
	};

private:
	_Data *_data = nullptr;

	// Written only by setup() and teardown(), on the thread that starts and stops the engine.
	static inline bool configured = false;

	// Takes a reference to `p_data` unless it is null or already being released; the value stays
	// empty when no reference could be taken.
	void _ref(_Data *p_data);
	// Releases the reference; the value becomes the empty name.
	void unref();
	// Empties the table. Orphans are listed when `p_print_orphans` is set.
	static void _teardown(bool p_print_orphans);

public:
	// The hash of the empty text, answered by the empty name.
	static constexpr uint32_t empty_string_hash() { return text_hash(""); }

	// Once at start-up, before any name is made.
	static void setup();
	// Once at exit: releases every entry and, with verbose output, lists the orphans.
	static void teardown();

	StringName() = default;
	// `p_name` is Latin-1; null or empty text gives the empty name.
	StringName(const char *p_name, bool p_static = false);
	StringName(const String &p_name, bool p_static = false);
	StringName(const StringName &p_name);
	StringName(StringName &&p_name) :
			_data(p_name._data) { p_name._data = nullptr; }
	StringName &operator=(const StringName &p_name);
	StringName &operator=(StringName &&p_name);
	~StringName() {
		if (configured && _data != nullptr) {
			unref();
		}
	}

	bool is_empty() const { return _data == nullptr; }
	int64_t length() const { return _data != nullptr ? _data->name.length() : 0; }
	// A character of the text, with the String rules; the empty name has none (fatal).
	const char32_t &operator[](int64_t p_index) const;
	uint32_t hash() const { return _data != nullptr ? _data->hash : empty_string_hash(); }

	operator String() const { return _data != nullptr ? _data->name : String(); }

	bool operator==(const StringName &p_name) const { return _data == p_name._data; }
	// Text comparisons; the empty name equals exactly the empty text.
	bool operator==(const String &p_name) const;
	bool operator==(const char *p_name) const;

	// Names order by entry address, the empty name first: a consistent order that costs nothing, for
	// sorted containers. It is not alphabetical.
	bool operator<(const StringName &p_name) const { return _address() < p_name._address(); }
	bool operator<=(const StringName &p_name) const { return _address() <= p_name._address(); }
	bool operator>(const StringName &p_name) const { return _address() > p_name._address(); }
	bool operator>=(const StringName &p_name) const { return _address() >= p_name._address(); }

private:
	uintptr_t _address() const { return reinterpret_cast<uintptr_t>(_data); }
};

DECLARE_RELOCATABLE(StringName);
