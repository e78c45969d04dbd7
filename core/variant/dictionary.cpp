#include "core/variant/dictionary.h"

#include "core/variant/dictionary_shared_data.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include <cstring>

namespace {

constexpr int MAX_RECURSION = 100;

// Takes one more reference on `p_data`; false when there is no record or its last holder is
// already freeing it.
bool take_reference(DictionarySharedData *p_data) {
	return p_data != nullptr && p_data->refcount.ref();
}

// The default value of the value restriction's type (Nil when untyped).
void reset_to_value_default(const DictionarySharedData *p_data, Variant &r_value) {
	const Variant::Type type = p_data->typed_value.type;
	if (type == Variant::NIL) {
		r_value = Variant();
	} else if (type == Variant::OBJECT) {
		r_value = Variant(static_cast<const Object *>(nullptr));
	} else {
		Variant value;
		container_construct_from_one(type, Variant(), value);
		r_value = value;
	}
}

// The value handed out when the key restriction rejects a key, or when the map refuses an insertion.
Variant &rejected_access(DictionarySharedData *p_data) {
	if (p_data->rejected_access_value == nullptr) {
		p_data->rejected_access_value = memnew(Variant);
	}
	reset_to_value_default(p_data, *p_data->rejected_access_value);
	return *p_data->rejected_access_value;
}

// The map's element iterators are one pointer; positions carry them as that pointer.
static_assert(sizeof(DictionaryMap::ConstIterator) == sizeof(const void *));

DictionaryMap::ConstIterator to_map_iterator(const void *p_element) {
	DictionaryMap::ConstIterator it;
	memcpy(static_cast<void *>(&it), &p_element, sizeof(it));
	return it;
}

const void *from_map_iterator(const DictionaryMap::ConstIterator &p_it) {
	const void *element = nullptr;
	memcpy(&element, static_cast<const void *>(&p_it), sizeof(element));
	return element;
}

} // namespace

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

Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> p_pairs) :
		_p(memnew(DictionarySharedData)) {
	for (const std::pair<Variant, Variant> &pair : p_pairs) {
		operator[](pair.first) = pair.second;
	}
}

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

const void *Dictionary::data_identity() const {
	return _p;
}

bool Dictionary::shares_data_with(const Dictionary &p_other) const {
	return _p == p_other._p;
}

Variant &Dictionary::operator[](const Variant &p_key) {
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) {
		return rejected_access(_p);
	}
	if (_p->read_only != nullptr) {
		const Variant *value = _p->variant_map.getptr(key);
		if (value != nullptr) {
			*_p->read_only = *value;
		} else {
			reset_to_value_default(_p, *_p->read_only);
		}
		return *_p->read_only;
	}
	Variant *value = _p->variant_map.getptr(key);
	if (value != nullptr) {
		return *value;
	}
	DictionaryMap::Iterator inserted = _p->variant_map.insert(key, Variant());
	if (!inserted) {
		// The map reported that it is full; the caller gets a value that never reaches it.
		return rejected_access(_p);
	}
	reset_to_value_default(_p, inserted->value);
	return inserted->value;
}

const Variant &Dictionary::operator[](const Variant &p_key) const {
	static const Variant empty;
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) {
		return rejected_access(_p);
	}
	const Variant *value = _p->variant_map.getptr(key);
	FAIL_COND_V_MSG(!value, empty,
			vformat("Bug: Dictionary::operator[] used when there was no value for the given key \"%s\". Please report.",
					String(key)));
	return *value;
}

const Variant *Dictionary::getptr(const Variant &p_key) const {
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "getptr")) {
		return nullptr;
	}
	return _p->variant_map.getptr(key);
}

Variant *Dictionary::getptr(const Variant &p_key) {
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "getptr")) {
		return nullptr;
	}
	Variant *value = _p->variant_map.getptr(key);
	if (value == nullptr || _p->read_only == nullptr) {
		return value;
	}
	*_p->read_only = *value;
	return _p->read_only;
}

Variant Dictionary::get_valid(const Variant &p_key) const {
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "get_valid"), Variant());
	const Variant *value = _p->variant_map.getptr(key);
	return value != nullptr ? *value : Variant();
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *value = getptr(key);
	return value != nullptr ? *value : p_default;
}

Variant Dictionary::get_or_add(const Variant &p_key, const Variant &p_default) {
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *existing = getptr(key);
	if (existing != nullptr) {
		return *existing;
	}
	Variant value = p_default;
	FAIL_COND_V(!_p->typed_value.validate(value, "add"), value);
	if (_p->read_only == nullptr && !_p->variant_map.insert(key, value)) {
		// Refused by a full map (reported there): nothing stored.
		return p_default;
	}
	// A read-only dictionary only fills its scratch, which is what the caller gets back anyway.
	return value;
}

bool Dictionary::set(const Variant &p_key, const Variant &p_value) {
	FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "set"), false);
	Variant value = p_value;
	FAIL_COND_V(!_p->typed_value.validate(value, "set"), false);
	Variant *stored = _p->variant_map.getptr(key);
	if (stored != nullptr) {
		*stored = value;
		return true;
	}
	return bool(_p->variant_map.insert(key, value));
}

bool Dictionary::has(const Variant &p_key) const {
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "use 'has'"), false);
	return _p->variant_map.has(key);
}

bool Dictionary::has_all(const Array &p_keys) const {
	for (int32_t i = 0; i < p_keys.size(); i++) {
		Variant key = p_keys[i];
		FAIL_COND_V(!_p->typed_key.validate(key, "use 'has_all'"), false);
		if (!_p->variant_map.has(key)) {
			return false;
		}
	}
	return true;
}

Variant Dictionary::find_key(const Variant &p_value) const {
	Variant value = p_value;
	FAIL_COND_V(!_p->typed_value.validate(value, "find_key"), Variant());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (entry.value.hash_compare(value, 0, true)) {
			return entry.key;
		}
	}
	return Variant();
}

bool Dictionary::erase(const Variant &p_key) {
	Variant key = p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "erase"), false);
	FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	return _p->variant_map.erase(key);
}

void Dictionary::clear() {
	FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	_p->variant_map.clear();
}

void Dictionary::reserve(int64_t p_new_capacity) {
	FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	FAIL_COND_MSG(p_new_capacity < 0, "New capacity must be non-negative.");
	// Beyond 32 bits no capacity exists: ask for the most, which the map refuses with its report.
	_p->variant_map.reserve(p_new_capacity > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(p_new_capacity));
}

static Array entries_as_array(const DictionarySharedData *p_data, const ContainerTypeValidate &p_typed, bool p_keys) {
	Array result;
	if (p_typed.type != Variant::NIL) {
		result.set_typed(uint32_t(p_typed.type), p_typed.class_name, Variant());
	}
	result.resize(int32_t(p_data->variant_map.size()));
	int32_t i = 0;
	for (const KeyValue<Variant, Variant> &entry : p_data->variant_map) {
		result.set(i++, p_keys ? entry.key : entry.value);
	}
	return result;
}

Array Dictionary::keys() const {
	return entries_as_array(_p, _p->typed_key, true);
}

Array Dictionary::values() const {
	return entries_as_array(_p, _p->typed_value, false);
}

LocalVector<Variant> Dictionary::keys_in_order() const {
	LocalVector<Variant> keys;
	keys.reserve(_p->variant_map.size());
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		keys.push_back(entry.key);
	}
	return keys;
}

Variant Dictionary::key_at_position(int32_t p_position) const {
	if (p_position < 0) {
		return Variant();
	}
	int32_t index = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (index++ == p_position) {
			return entry.key;
		}
	}
	return Variant();
}

Variant Dictionary::value_at_position(int32_t p_position) const {
	if (p_position < 0) {
		return Variant();
	}
	int32_t index = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		if (index++ == p_position) {
			return entry.value;
		}
	}
	return Variant();
}

const Variant *Dictionary::next(const Variant *p_key) const {
	if (p_key == nullptr) {
		DictionaryMap::ConstIterator first = _p->variant_map.begin();
		return first ? &first->key : nullptr;
	}
	Variant key = *p_key;
	FAIL_COND_V(!_p->typed_key.validate(key, "next"), nullptr);
	DictionaryMap::ConstIterator it = _p->variant_map.find(key);
	if (!it) {
		return nullptr;
	}
	++it;
	return it ? &it->key : nullptr;
}

void Dictionary::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Dictionary::operator==(const Dictionary &p_other) const {
	return recursive_equal(p_other, 0);
}

bool Dictionary::recursive_equal(const Dictionary &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	if (_p->variant_map.size() != p_other._p->variant_map.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) {
		REPORT_ERROR("Max recursion reached");
		return true;
	}
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		const Variant *other_value = p_other._p->variant_map.getptr(entry.key);
		if (other_value == nullptr || !entry.value.hash_compare(*other_value, p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Dictionary::hash() const {
	return recursive_hash(0);
}

uint32_t Dictionary::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > MAX_RECURSION) {
		REPORT_ERROR("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(uint32_t(Variant::DICTIONARY), HASH_MURMUR3_SEED);
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		h = hash_murmur3_one_32(entry.key.recursive_hash(p_recursion_count + 1), h);
		h = hash_murmur3_one_32(entry.value.recursive_hash(p_recursion_count + 1), h);
	}
	return hash_fmix32(h);
}

Dictionary::ConstIterator Dictionary::begin() const {
	ConstIterator it;
	it._element = from_map_iterator(_p->variant_map.begin());
	return it;
}

Dictionary::ConstIterator Dictionary::end() const {
	return ConstIterator();
}

const Variant &Dictionary::ConstIterator::key() const {
	return to_map_iterator(_element)->key;
}

const Variant &Dictionary::ConstIterator::value() const {
	return to_map_iterator(_element)->value;
}

Dictionary::ConstIterator &Dictionary::ConstIterator::operator++() {
	DictionaryMap::ConstIterator it = to_map_iterator(_element);
	++it;
	_element = from_map_iterator(it);
	return *this;
}
