#include "core/variant/array.h"

#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/templates/vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

// The record every handle of one array shares.
struct ArraySharedData {
	AtomicRefCount refcount; // Handles sharing this record.
	Vector<Variant> array; // The elements, copy-on-write.
	// Null while writable. Once set the array is read-only, and this value is the scratch copy that
	// element reads hand out.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed; // The element restriction.

	ArraySharedData() { refcount.init(); }
	explicit ArraySharedData(std::initializer_list<Variant> p_init) :
			array(p_init) { refcount.init(); }
	ArraySharedData(const ArraySharedData &) = delete;
	ArraySharedData &operator=(const ArraySharedData &) = delete;

	// The scratch value goes first; then the members in reverse order: the restriction, then the elements.
	~ArraySharedData() {
		if (read_only != nullptr) {
			memdelete(read_only);
		}
	}
};

void Array::_ref(const Array &p_from) {
	ArraySharedData *_fp = p_from._p;
	FAIL_NULL(_fp);
	if (_fp == _p) {
		return;
	}
	// A count of 0 means the last holder is already freeing the record.
	const bool success = _fp->refcount.ref();
	FAIL_COND(!success);
	_unref();
	_p = _fp;
}

void Array::_unref() {
	if (_p == nullptr) {
		return;
	}
	if (_p->refcount.unref()) {
		memdelete(_p);
	}
	_p = nullptr;
}

Array::Array() :
		_p(memnew(ArraySharedData)) {}

Array::Array(const Array &p_from) {
	_ref(p_from);
	if (_p == nullptr) {
		// Refused (and reported): a handle always has data, so this one starts a record of its own.
		_p = memnew(ArraySharedData);
	}
}

Array::Array(std::initializer_list<Variant> p_init) :
		_p(memnew(ArraySharedData(p_init))) {}

Array &Array::operator=(const Array &p_from) {
	_ref(p_from);
	return *this;
}

Array::~Array() {
	_unref();
}

int32_t Array::size() const {
	return int32_t(_p->array.size());
}

bool Array::is_empty() const {
	return _p->array.is_empty();
}

bool Array::is_read_only() const {
	return _p->read_only != nullptr;
}
