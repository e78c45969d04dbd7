#pragma once

// The shared record behind Dictionary handles. Only the dictionary's own code (and its tests)
// include this.

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

// How the map hashes and matches keys: the Variant hash, and its equality widened so that a String
// and a StringName with the same text are one key.
struct DictionaryKeyHasher {
	static uint32_t hash(const Variant &p_key) { return p_key.hash(); }
};

struct DictionaryKeyComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs) { return TextKeyComparator::compare(p_lhs, p_rhs); }
};

using DictionaryMap = HashMap<Variant, Variant, DictionaryKeyHasher, DictionaryKeyComparator>;

// The record every handle of one dictionary shares.
struct DictionarySharedData {
	AtomicRefCount refcount; // Handles sharing this record.
	// Null while writable. Once set the dictionary is read-only, and this value is the scratch copy
	// that accessors hand out.
	Variant *read_only = nullptr;
	// The entries in insertion order. The slot arrays are allocated at the first insertion.
	DictionaryMap variant_map;
	ContainerTypeValidate typed_key; // The key restriction.
	ContainerTypeValidate typed_value; // The value restriction.
	// What operator[] hands out for a key the key restriction rejects; made when first needed.
	Variant *rejected_access_value = nullptr;

	DictionarySharedData() { refcount.init(); }
	DictionarySharedData(const DictionarySharedData &) = delete;
	DictionarySharedData &operator=(const DictionarySharedData &) = delete;

	// The owned values go first; then the members in reverse order: the value restriction, the key
	// restriction, then the entries.
	~DictionarySharedData() {
		if (read_only != nullptr) {
			memdelete(read_only);
		}
		if (rejected_access_value != nullptr) {
			memdelete(rejected_access_value);
		}
	}
};

