#include "core/variant/array.h"

#include "core/variant/array_shared_data.h"

#include "core/object/object.h"
#include "core/os/atomic_ref_count.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/container_visit_budget.h"
#include "core/variant/variant.h"

namespace {

constexpr int MAX_RECURSION = 100;

// The default element of a typed array's type; OBJECT and NIL elements stay Nil.
Variant typed_default(Variant::Type p_type) {
	Variant value;
	if (p_type != Variant::NIL && p_type != Variant::OBJECT) {
		Callable::CallError ce;
		Variant::construct(p_type, value, nullptr, 0, ce);
	}
	return value;
}

// Builds a value of p_type from p_from through the constructor table; false on a call error.
bool construct_as(Variant::Type p_type, const Variant &p_from, Variant &r_result) {
	const Variant *args[1] = { &p_from };
	Callable::CallError ce;
	Variant::construct(p_type, r_result, args, 1, ce);
	return ce.error == Callable::CallError::CALL_OK;
}

} // namespace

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

Array::Array(const Array &p_from, uint32_t p_type, const StringName &p_class_name, const Variant &p_script) :
		_p(memnew(ArraySharedData)) {
	set_typed(p_type, p_class_name, p_script);
	assign(p_from);
}

Array &Array::operator=(const Array &p_from) {
	_ref(p_from);
	return *this;
}

Array::~Array() {
	_unref();
}

Array Array::new_read_only() {
	Array array;
	array.make_read_only();
	return array;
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

const void *Array::data_identity() const {
	return _p;
}

bool Array::shares_data_with(const Array &p_other) const {
	return _p == p_other._p;
}

const Variant *Array::elements_view(int64_t &r_count) const {
	r_count = _p->array.size();
	return _p->array.ptr();
}

Variant &Array::operator[](int p_index) {
	if (_p->read_only != nullptr) {
		*_p->read_only = _p->array[p_index];
		return *_p->read_only;
	}
	FATAL_INDEX(p_index, _p->array.size());
	return _p->array.ptrw()[p_index];
}

const Variant &Array::operator[](int p_index) const {
	return _p->array[p_index];
}

const Variant &Array::get(int p_index) const {
	return _p->array[p_index];
}

void Array::set(int p_index, const Variant &p_value) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND(!_p->typed.validate(value, "set"));
	FATAL_INDEX(p_index, _p->array.size());
	_p->array.ptrw()[p_index] = value;
}

bool Array::validate_element(Variant &r_value, const char *p_operation) const {
	return _p->typed.validate(r_value, p_operation);
}

void Array::clear() {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	_p->array = Vector<Variant>();
}

void Array::push_back(const Variant &p_value) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND(!_p->typed.validate(value, "push_back"));
	_p->array.push_back(value);
}

void Array::append_array(const Array &p_array) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (!is_typed() || _p->typed.covers(p_array._p->typed)) {
		_p->array.append_array(p_array._p->array);
		return;
	}
	Vector<Variant> validated = p_array._p->array;
	Variant *write = validated.ptrw();
	for (int64_t i = 0; i < validated.size(); i++) {
		FAIL_COND(!_p->typed.validate(write[i], "append_array"));
	}
	_p->array.append_array(validated);
}

Error Array::resize(int p_new_size) {
	FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	const int64_t old_size = _p->array.size();
	const Error err = _p->array.resize(p_new_size);
	if (err != OK) {
		return err;
	}
	const Variant::Type type = _p->typed.type;
	if (p_new_size > old_size && type != Variant::NIL && type != Variant::OBJECT) {
		Variant *write = _p->array.ptrw();
		for (int64_t i = old_size; i < p_new_size; i++) {
			// Each element gets a container of its own.
			write[i] = typed_default(type);
		}
	}
	return OK;
}

Error Array::reserve(int p_size) {
	FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
	return _p->array.reserve(p_size);
}

Error Array::insert(int p_pos, const Variant &p_value) {
	FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "insert"), ERR_INVALID_PARAMETER);
	if (p_pos < 0) {
		p_pos += size();
	}
	FAIL_INDEX_V_MSG(p_pos, _p->array.size() + 1, ERR_INVALID_PARAMETER,
			vformat("The calculated index %d is out of bounds (the array has %d elements). Leaving the array untouched.",
					p_pos, _p->array.size()));
	return _p->array.insert(p_pos, value);
}

void Array::fill(const Variant &p_value) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND(!_p->typed.validate(value, "fill"));
	Variant *write = _p->array.ptrw();
	for (int64_t i = 0; i < _p->array.size(); i++) {
		write[i] = value;
	}
}

void Array::erase(const Variant &p_value) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND(!_p->typed.validate(value, "erase"));
	for (int64_t i = 0; i < _p->array.size(); i++) {
		if (_p->array[i] == value) {
			_p->array.remove_at(i);
			return;
		}
	}
}

void Array::remove_at(int p_pos) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (p_pos < 0) {
		p_pos += size();
	}
	FAIL_INDEX_MSG(p_pos, _p->array.size(),
			vformat("The calculated index %d is out of bounds (the array has %d elements). Leaving the array untouched.",
					p_pos, _p->array.size()));
	_p->array.remove_at(p_pos);
}

void Array::assign(const Array &p_array) {
	const ContainerTypeValidate &typed = _p->typed;
	const ContainerTypeValidate &source_typed = p_array._p->typed;

	if (typed == source_typed || typed.type == Variant::NIL ||
			(source_typed.type == Variant::OBJECT && typed.covers(source_typed))) {
		_p->array = p_array._p->array;
		return;
	}

	const Vector<Variant> &source = p_array._p->array;
	const int64_t size = source.size();

	if ((source_typed.type == Variant::NIL && typed.type == Variant::OBJECT) ||
			(source_typed.type == Variant::OBJECT && source_typed.covers(typed))) {
		for (int64_t i = 0; i < size; i++) {
			const Variant &element = source[i];
			if (element.get_type() == Variant::NIL) {
				continue;
			}
			if (element.get_type() != Variant::OBJECT || !typed._internal_validate_object(element, "assign")) {
				FAIL_FUNC_MSG(vformat("Unable to convert array index %d from \"%s\" to \"%s\".", i,
						Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
			}
		}
		_p->array = source;
		return;
	}

	if (typed.type == Variant::OBJECT || source_typed.type == Variant::OBJECT) {
		FAIL_FUNC_MSG(vformat("Cannot assign contents of \"Array[%s]\" to \"Array[%s]\".",
				Variant::get_type_name(source_typed.type), Variant::get_type_name(typed.type)));
	}
	if (source_typed.type != Variant::NIL && !Variant::can_convert_strict(source_typed.type, typed.type)) {
		FAIL_FUNC_MSG(vformat("Cannot assign contents of \"Array[%s]\" to \"Array[%s]\".",
				Variant::get_type_name(source_typed.type), Variant::get_type_name(typed.type)));
	}

	Vector<Variant> converted;
	const Error err = converted.resize(size);
	FAIL_COND(err != OK);
	Variant *write = converted.ptrw();
	for (int64_t i = 0; i < size; i++) {
		const Variant &element = source[i];
		if (element.get_type() == typed.type) {
			write[i] = element;
			continue;
		}
		if (!Variant::can_convert_strict(element.get_type(), typed.type)) {
			FAIL_FUNC_MSG(vformat("Unable to convert array index %d from \"%s\" to \"%s\".", i,
					Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
		}
		const bool ce_error = !construct_as(typed.type, element, write[i]);
		if (ce_error) {
			report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"ce.error\" is true.",
					vformat("Unable to convert array index %d from \"%s\" to \"%s\".", i,
							Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
			return;
		}
	}
	_p->array = converted;
}

void Array::set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	FAIL_COND_MSG(_p->array.size() > 0, "Type can only be set when array is empty.");
	FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when array has no more than one user.");
	FAIL_COND_MSG(_p->typed.type != Variant::NIL, "Type can only be set once.");
	FAIL_COND_MSG(p_class_name != StringName() && p_type != Variant::OBJECT, "Class names can only be set for type OBJECT");
	const ContainerTypeScript script(p_script);
	FAIL_COND_MSG(script.is_valid() && p_class_name == StringName(), "Script class can only be set together with base class name");

	_p->typed.type = Variant::Type(p_type);
	_p->typed.class_name = p_class_name;
	_p->typed.script = script.script;
	_p->typed.place_name = "TypedArray";
}

void Array::set_typed(const ContainerElementType &p_element_type) {
	set_typed(uint32_t(p_element_type.builtin_type), p_element_type.class_name,
			Variant(reinterpret_cast<const Object *>(p_element_type.script)));
}

bool Array::is_typed() const {
	return _p->typed.type != Variant::NIL;
}

bool Array::is_same_typed(const Array &p_other) const {
	return _p->typed == p_other._p->typed;
}

uint32_t Array::get_typed_builtin() const {
	return uint32_t(_p->typed.type);
}

StringName Array::get_typed_class_name() const {
	return _p->typed.class_name;
}

Variant Array::get_typed_script() const {
	return Variant(static_cast<const Object *>(_p->typed.script.ptr()));
}

ContainerElementType Array::get_typed_element_type() const {
	ContainerElementType element_type;
	element_type.builtin_type = int32_t(_p->typed.type);
	element_type.class_name = _p->typed.class_name;
	element_type.script = _p->typed.script.ptr();
	return element_type;
}

void Array::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Array::operator==(const Array &p_other) const {
	return recursive_equal(p_other, 0);
}

bool Array::recursive_equal(const Array &p_other, int p_recursion_count) const {
	if (_p == p_other._p) {
		return true;
	}
	const int64_t size = _p->array.size();
	if (size != p_other._p->array.size()) {
		return false;
	}
	const ContainerVisitBudget budget;
	if (budget.is_spent()) {
		return true;
	}
	if (p_recursion_count > MAX_RECURSION) {
		budget.charge_report();
		REPORT_ERROR("Max recursion reached");
		return true;
	}
	for (int64_t i = 0; i < size; i++) {
		if (!_p->array[i].hash_compare(p_other._p->array[i], p_recursion_count + 1, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Array::hash() const {
	return recursive_hash(0);
}

uint32_t Array::recursive_hash(int p_recursion_count) const {
	const ContainerVisitBudget budget(p_recursion_count == 0);
	if (budget.is_spent()) {
		return 0;
	}
	if (p_recursion_count > MAX_RECURSION) {
		budget.charge_report();
		REPORT_ERROR("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_one_32(uint32_t(Variant::ARRAY), HASH_MURMUR3_SEED);
	for (int64_t i = 0; i < _p->array.size(); i++) {
		h = hash_murmur3_one_32(_p->array[i].recursive_hash(p_recursion_count + 1), h);
	}
	return hash_fmix32(h);
}

Variant &Array::Iterator::operator*() const {
	if (_read_only != nullptr) {
		*_read_only = *_element;
		return *_read_only;
	}
	return *_element;
}

Array::Iterator &Array::Iterator::operator++() {
	_element++;
	return *this;
}

Array::Iterator Array::begin() {
	return Iterator(_p->array.ptrw(), _p->read_only);
}

Array::Iterator Array::end() {
	return Iterator(_p->array.ptrw() + _p->array.size(), _p->read_only);
}

Array::ConstIterator Array::begin() const {
	return _p->array.ptr();
}

Array::ConstIterator Array::end() const {
	return _p->array.ptr() + _p->array.size();
}
