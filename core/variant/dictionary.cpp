#include "core/variant/dictionary.h"

#include "core/variant/dictionary_shared_data.h"

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/container_visit_budget.h"
#include "core/variant/variant.h"

#include <cstring>

namespace {

constexpr int DICTIONARY_MAX_RECURSION = 100;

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
		Callable::CallError ce;
		Variant::construct(type, value, nullptr, 0, ce);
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
		// The whole restriction, script included, so that the array accepts what the dictionary does.
		result.set_typed(uint32_t(p_typed.type), p_typed.class_name,
				Variant(static_cast<const Object *>(p_typed.script.ptr())));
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
	const ContainerVisitBudget budget;
	if (budget.is_spent()) {
		return true;
	}
	if (p_recursion_count > DICTIONARY_MAX_RECURSION) {
		budget.charge_report();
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
	const ContainerVisitBudget budget(p_recursion_count == 0);
	if (budget.is_spent()) {
		return 0;
	}
	if (p_recursion_count > DICTIONARY_MAX_RECURSION) {
		budget.charge_report();
		REPORT_ERROR("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(uint32_t(Variant::DICTIONARY), HASH_MURMUR3_SEED);
	if (_p->variant_map.is_empty()) {
		return hash_fmix32(h);
	}
	// Equal dictionaries may hold their entries in different orders: each entry hashes on its own
	// (key folded with value) and the entry hashes are summed.
	uint32_t entries = 0;
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		uint32_t entry_hash = hash_murmur3_one_32(entry.key.recursive_hash(p_recursion_count + 1), HASH_MURMUR3_SEED);
		entry_hash = hash_murmur3_one_32(entry.value.recursive_hash(p_recursion_count + 1), entry_hash);
		entries += hash_fmix32(entry_hash);
	}
	return hash_fmix32(hash_murmur3_one_32(entries, h));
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

// Typing and assignment.

namespace {

// Whether p_to takes every value p_from admits without checking each one.
bool accepts_wholesale(const ContainerTypeValidate &p_to, const ContainerTypeValidate &p_from) {
	return p_to == p_from || p_to.type == Variant::NIL || (p_from.type == Variant::OBJECT && p_to.covers(p_from));
}

void report_assign(const char *p_error, const String &p_message) {
	report_error("assign", __FILE__, __LINE__, p_error, p_message);
}

// How one side (the keys or the values) of the other dictionary is taken over.
enum class SideRule {
	COPY, // Taken unchanged.
	CHECK_OBJECTS, // Nil taken, objects checked against the class restriction, anything else refused.
	CONVERT_OTHERS, // Values of the type taken, others converted when the strict table allows.
	CONVERT_ALL, // Every value constructed anew as the type.
	REFUSE, // The two types cannot meet: refused before any value is looked at.
	REFUSE_UNQUOTED, // The same, with the message that lacks its last quote.
};

SideRule side_rule(const ContainerTypeValidate &p_to, const ContainerTypeValidate &p_from) {
	if (accepts_wholesale(p_to, p_from)) {
		return SideRule::COPY;
	}
	if (p_from.type == Variant::OBJECT) {
		if (p_to.type != Variant::OBJECT) {
			return SideRule::REFUSE;
		}
		return p_from.covers(p_to) ? SideRule::CHECK_OBJECTS : SideRule::REFUSE;
	}
	if (p_from.type == Variant::NIL) {
		return p_to.type == Variant::OBJECT ? SideRule::CHECK_OBJECTS : SideRule::CONVERT_OTHERS;
	}
	if (p_to.type == Variant::OBJECT) {
		return SideRule::REFUSE;
	}
	return Variant::can_convert_strict(p_from.type, p_to.type) ? SideRule::CONVERT_ALL : SideRule::REFUSE_UNQUOTED;
}

// Builds a value of p_type from p_from through the constructor table.
bool dictionary_construct_as(Variant::Type p_type, const Variant &p_from, Variant &r_result) {
	const Variant *args[1] = { &p_from };
	Callable::CallError ce;
	Variant::construct(p_type, r_result, args, 1, ce);
	return ce.error == Callable::CallError::CALL_OK;
}

// One side of an assignment: the other's keys (with null p_keys) or values, taken over into r_items
// by p_rule. False once a value is refused; the refusal is reported with p_refusal's text.
class SideTakeOver {
	const ContainerTypeValidate &to;
	const LocalVector<Variant> *keys; // The prepared keys, for the value messages; null for the keys.

	String refusal(int64_t p_index, const Variant &p_item) const {
		const String from_name = Variant::get_type_name(p_item.get_type());
		const String to_name = Variant::get_type_name(to.type);
		if (keys == nullptr) {
			return vformat("Unable to convert key from \"%s\" to \"%s\".", from_name, to_name);
		}
		return vformat("Unable to convert value at key \"%s\" from \"%s\" to \"%s\".", String((*keys)[p_index]),
				from_name, to_name);
	}

public:
	SideTakeOver(const ContainerTypeValidate &p_to, const LocalVector<Variant> *p_keys) :
			to(p_to), keys(p_keys) {}

	bool take(SideRule p_rule, int64_t p_index, const Variant &p_item, Variant &r_item) const {
		switch (p_rule) {
			case SideRule::COPY:
				r_item = p_item;
				return true;
			case SideRule::CHECK_OBJECTS:
				if (p_item.get_type() == Variant::NIL ||
						(p_item.get_type() == Variant::OBJECT && to._internal_validate_object(p_item, "assign"))) {
					r_item = p_item;
					return true;
				}
				report_assign("Method/function failed.", refusal(p_index, p_item));
				return false;
			case SideRule::CONVERT_OTHERS:
				if (p_item.get_type() == to.type) {
					r_item = p_item;
					return true;
				}
				if (!Variant::can_convert_strict(p_item.get_type(), to.type)) {
					report_assign("Method/function failed.", refusal(p_index, p_item));
					return false;
				}
				[[fallthrough]];
			case SideRule::CONVERT_ALL:
				if (!dictionary_construct_as(to.type, p_item, r_item)) {
					report_assign("Condition \"ce.error\" is true.", refusal(p_index, p_item));
					return false;
				}
				return true;
			default:
				return false;
		}
	}
};

} // namespace

Dictionary::Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name,
		const Variant &p_key_script, uint32_t p_value_type, const StringName &p_value_class_name,
		const Variant &p_value_script) :
		_p(memnew(DictionarySharedData)) {
	set_typed(p_key_type, p_key_class_name, p_key_script, p_value_type, p_value_class_name, p_value_script);
	assign(p_base);
}

void Dictionary::assign(const Dictionary &p_dictionary) {
	// Our own handle keeps the other record alive while this one's entries are released.
	const Dictionary other = p_dictionary;
	const ContainerTypeValidate &other_key = other._p->typed_key;
	const ContainerTypeValidate &other_value = other._p->typed_value;
	const SideRule key_rule = side_rule(_p->typed_key, other_key);
	const SideRule value_rule = side_rule(_p->typed_value, other_value);

	if (key_rule == SideRule::COPY && value_rule == SideRule::COPY) {
		_p->variant_map = other._p->variant_map;
		return;
	}

	const String whole_types = vformat("\"Dictionary[%s, %s]\" to \"Dictionary[%s, %s]",
			Variant::get_type_name(other_key.type), Variant::get_type_name(other_value.type),
			Variant::get_type_name(_p->typed_key.type), Variant::get_type_name(_p->typed_value.type));
	const uint32_t count = other._p->variant_map.size();
	LocalVector<Variant> keys;
	LocalVector<Variant> values;
	keys.resize(count);
	values.resize(count);

	// The keys first, then the values; the first refusal ends the assignment with nothing changed.
	const SideTakeOver sides[2] = { SideTakeOver(_p->typed_key, nullptr), SideTakeOver(_p->typed_value, &keys) };
	const SideRule rules[2] = { key_rule, value_rule };
	LocalVector<Variant> *results[2] = { &keys, &values };
	for (int side = 0; side < 2; side++) {
		if (rules[side] == SideRule::REFUSE) {
			report_assign("Method/function failed.", "Cannot assign contents of " + whole_types + "\".");
			return;
		}
		if (rules[side] == SideRule::REFUSE_UNQUOTED) {
			report_assign("Method/function failed.", "Cannot assign contents of " + whole_types + ".");
			return;
		}
		uint32_t i = 0;
		for (const KeyValue<Variant, Variant> &entry : other._p->variant_map) {
			const Variant &item = side == 0 ? entry.key : entry.value;
			if (!sides[side].take(rules[side], i, item, (*results[side])[i])) {
				return;
			}
			i++;
		}
	}

	DictionaryMap map;
	map.reserve(count);
	for (uint32_t i = 0; i < count; i++) {
		// Keys that became equal through conversion keep the first place and the last value.
		map.insert(keys[i], values[i]);
	}
	_p->variant_map = std::move(map);
}

void Dictionary::set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	FAIL_COND_MSG(_p->variant_map.size() > 0, "Type can only be set when dictionary is empty.");
	FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when dictionary has no more than one user.");
	FAIL_COND_MSG(_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL,
			"Type can only be set once.");
	FAIL_COND_MSG((p_key_class_name != StringName() && p_key_type != Variant::OBJECT) ||
					(p_value_class_name != StringName() && p_value_type != Variant::OBJECT),
			"Class names can only be set for type OBJECT.");
	const ContainerTypeScript key_script(p_key_script);
	const ContainerTypeScript value_script(p_value_script);
	FAIL_COND_MSG(key_script.is_valid() && p_key_class_name == StringName(),
			"Script class can only be set together with base class name.");
	FAIL_COND_MSG(value_script.is_valid() && p_value_class_name == StringName(),
			"Script class can only be set together with base class name.");

	_p->typed_key.type = Variant::Type(p_key_type);
	_p->typed_key.class_name = p_key_class_name;
	_p->typed_key.script = key_script.script;
	_p->typed_key.place_name = "TypedDictionary.Key";
	_p->typed_value.type = Variant::Type(p_value_type);
	_p->typed_value.class_name = p_value_class_name;
	_p->typed_value.script = value_script.script;
	_p->typed_value.place_name = "TypedDictionary.Value";
}

void Dictionary::set_typed(const ContainerElementType &p_key_type, const ContainerElementType &p_value_type) {
	set_typed(uint32_t(p_key_type.builtin_type), p_key_type.class_name,
			Variant(reinterpret_cast<const Object *>(p_key_type.script)), uint32_t(p_value_type.builtin_type),
			p_value_type.class_name, Variant(reinterpret_cast<const Object *>(p_value_type.script)));
}

bool Dictionary::is_typed() const {
	return is_typed_key() || is_typed_value();
}

bool Dictionary::is_typed_key() const {
	return _p->typed_key.type != Variant::NIL;
}

bool Dictionary::is_typed_value() const {
	return _p->typed_value.type != Variant::NIL;
}

bool Dictionary::is_same_typed(const Dictionary &p_other) const {
	return is_same_typed_key(p_other) && is_same_typed_value(p_other);
}

bool Dictionary::is_same_typed_key(const Dictionary &p_other) const {
	return _p->typed_key == p_other._p->typed_key;
}

bool Dictionary::is_same_typed_value(const Dictionary &p_other) const {
	return _p->typed_value == p_other._p->typed_value;
}

uint32_t Dictionary::get_typed_key_builtin() const {
	return uint32_t(_p->typed_key.type);
}

uint32_t Dictionary::get_typed_value_builtin() const {
	return uint32_t(_p->typed_value.type);
}

StringName Dictionary::get_typed_key_class_name() const {
	return _p->typed_key.class_name;
}

StringName Dictionary::get_typed_value_class_name() const {
	return _p->typed_value.class_name;
}

Variant Dictionary::get_typed_key_script() const {
	return Variant(static_cast<const Object *>(_p->typed_key.script.ptr()));
}

Variant Dictionary::get_typed_value_script() const {
	return Variant(static_cast<const Object *>(_p->typed_value.script.ptr()));
}

static ContainerElementType element_type_of(const ContainerTypeValidate &p_validator) {
	ContainerElementType element_type;
	element_type.builtin_type = int32_t(p_validator.type);
	element_type.class_name = p_validator.class_name;
	element_type.script = p_validator.script.ptr();
	return element_type;
}

ContainerElementType Dictionary::get_typed_key_type() const {
	return element_type_of(_p->typed_key);
}

ContainerElementType Dictionary::get_typed_value_type() const {
	return element_type_of(_p->typed_value);
}

const ContainerTypeValidate &Dictionary::get_key_validator() const {
	return _p->typed_key;
}

const ContainerTypeValidate &Dictionary::get_value_validator() const {
	return _p->typed_value;
}
