#include "core/variant/dictionary.h"

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

// How the map hashes and matches keys. Declared here for the record's map type; defined together with
// the operations that insert and look up entries.
struct DictionaryKeyHasher {
	static uint32_t hash(const Variant &p_key);
};

struct DictionaryKeyComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs);
};

// The record every handle of one dictionary shares.
struct DictionarySharedData {
	AtomicRefCount refcount; // Handles sharing this record.
	// Null while writable. Once set the dictionary is read-only, and this value is the scratch copy
	// that accessors hand out.
	Variant *read_only = nullptr;
	// The entries in insertion order. The slot arrays are allocated at the first insertion.
	HashMap<Variant, Variant, DictionaryKeyHasher, DictionaryKeyComparator> variant_map;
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

// Takes one more reference on `p_data`; false when there is no record or its last holder is
// already freeing it.
static bool take_reference(DictionarySharedData *p_data) {
	return p_data != nullptr && p_data->refcount.ref();
}

void Dictionary::_unref() {
	FAIL_NULL(_p);
	if (_p->refcount.unref()) {
		memdelete(_p);
	}
	_p = nullptr;
}

Dictionary::Dictionary() :
		_p(memnew(DictionarySharedData)) {}

// A handle always has a record: when the other one is going away, the copy starts a record of its own.
Dictionary::Dictionary(const Dictionary &p_from) :
		_p(take_reference(p_from._p) ? p_from._p : memnew(DictionarySharedData)) {}

Dictionary &Dictionary::operator=(const Dictionary &p_from) {
	if (this == &p_from || !take_reference(p_from._p)) {
		return *this;
	}
	if (p_from._p == _p) {
		// Already shared: the extra reference is not the last one, so dropping it frees nothing.
		_p->refcount.unref();
		return *this;
	}
	_unref();
	_p = p_from._p;
	return *this;
}

Dictionary::~Dictionary() {
	_unref();
}

int32_t Dictionary::size() const {
	return int32_t(_p->variant_map.size());
}

bool Dictionary::is_empty() const {
	return _p->variant_map.is_empty();
}

bool Dictionary::is_read_only() const {
	return _p->read_only != nullptr;
}
