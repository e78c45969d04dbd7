// Array operations that read the elements: searches, single-element reads, ordering and duplication.

#include "core/variant/array.h"

#include "core/variant/array_shared_data.h"

#include "core/io/resource.h"
#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/callable.h"
#include "core/variant/container_visit_budget.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

namespace {

constexpr int ARRAY_SEARCH_MAX_RECURSION = 100;

// The start of a search from the end: a negative start counts from the end once, and one still out
// of range starts at the last element.
int backward_start(int p_from, int p_size) {
	if (p_from < 0) {
		p_from += p_size;
	}
	if (p_from < 0 || p_from >= p_size) {
		p_from = p_size - 1;
	}
	return p_from;
}

// Calls a predicate with one element. The element is passed as a copy of its own, so a predicate
// that changes the array cannot pull the value away while it is being read.
void call_with_element(const Callable &p_callable, const Variant &p_element, Variant &r_result,
		Callable::CallError &r_error, Variant &r_argument) {
	r_argument = p_element;
	const Variant *argptrs[1] = { &r_argument };
	p_callable.callp(argptrs, 1, r_result, r_error);
}

String describe_one_argument_error(const Callable &p_callable, const Variant &p_argument,
		const Callable::CallError &p_error) {
	const Variant *argptrs[1] = { &p_argument };
	return Variant::describe_callable_error(p_callable, argptrs, 1, p_error);
}

// Arrays order element by element; nesting deeper than the limit stops the whole comparison, which
// then answers not less.
thread_local int ordering_depth = 0;
thread_local bool ordering_exhausted = false;

} // namespace

int Array::find(const Variant &p_value, int p_from) const {
	if (_p->array.size() == 0) {
		return -1;
	}
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "find"), -1);
	if (p_from < 0) {
		return -1;
	}
	const Variant *elements = _p->array.ptr();
	for (int64_t i = p_from; i < _p->array.size(); i++) {
		if (TextKeyComparator::compare(elements[i], value)) {
			return int(i);
		}
	}
	return -1;
}

int Array::find_custom(const Callable &p_callable, int p_from) const {
	int ret = -1;
	if (p_from < 0 || size() == 0) {
		return ret;
	}
	Variant argument;
	for (int i = p_from; i < size(); i++) {
		Variant res;
		Callable::CallError ce;
		call_with_element(p_callable, _p->array[i], res, ce, argument);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(ret, vformat("Error calling method from 'find_custom': %s.",
										 describe_one_argument_error(p_callable, argument, ce)));
		}
		FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, ret,
				"Error on method from 'find_custom': Return type of callable must be boolean.");
		if (res.booleanize()) {
			return i;
		}
	}
	return ret;
}

int Array::rfind(const Variant &p_value, int p_from) const {
	if (_p->array.size() == 0) {
		return -1;
	}
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "rfind"), -1);
	const Variant *elements = _p->array.ptr();
	for (int i = backward_start(p_from, size()); i >= 0; i--) {
		if (TextKeyComparator::compare(elements[i], value)) {
			return i;
		}
	}
	return -1;
}

int Array::rfind_custom(const Callable &p_callable, int p_from) const {
	if (_p->array.size() == 0) {
		return -1;
	}
	Variant argument;
	for (int i = backward_start(p_from, size()); i >= 0; i--) {
		if (i >= size()) {
			continue; // The predicate shrank the array.
		}
		Variant res;
		Callable::CallError ce;
		call_with_element(p_callable, _p->array[i], res, ce, argument);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(-1, vformat("Error calling method from 'rfind_custom': %s.",
										describe_one_argument_error(p_callable, argument, ce)));
		}
		FAIL_COND_V_MSG(res.get_type() != Variant::Type::BOOL, -1,
				"Error on method from 'rfind_custom': Return type of callable must be boolean.");
		if (res.booleanize()) {
			return i;
		}
	}
	return -1;
}

int Array::count(const Variant &p_value) const {
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "count"), 0);
	int amount = 0;
	const Variant *elements = _p->array.ptr();
	for (int64_t i = 0; i < _p->array.size(); i++) {
		if (TextKeyComparator::compare(elements[i], value)) {
			amount++;
		}
	}
	return amount;
}

bool Array::has(const Variant &p_value) const {
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "use 'has'"), false);
	return find(value, 0) != -1;
}

Variant Array::front() const {
	FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[0];
}

Variant Array::back() const {
	FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[_p->array.size() - 1];
}

Variant Array::pick_random() const {
	FAIL_COND_V_MSG(_p->array.is_empty(), Variant(), "Can't take value from empty array.");
	return _p->array[int64_t(Math::rand() % uint32_t(_p->array.size()))];
}

static Variant extreme_element(const Vector<Variant> &p_elements, Variant::Operator p_better) {
	if (p_elements.is_empty()) {
		return Variant();
	}
	int64_t best = 0;
	for (int64_t i = 1; i < p_elements.size(); i++) {
		Variant result;
		bool valid = false;
		Variant::evaluate(p_better, p_elements[i], p_elements[best], result, valid);
		if (!valid) {
			return Variant();
		}
		if (result.booleanize()) {
			best = i;
		}
	}
	return p_elements[best];
}

Variant Array::min() const {
	// Our own reference to the elements: comparing objects never runs script code, but it stays safe.
	const Vector<Variant> elements = _p->array;
	return extreme_element(elements, Variant::OP_LESS);
}

Variant Array::max() const {
	const Vector<Variant> elements = _p->array;
	return extreme_element(elements, Variant::OP_GREATER);
}

bool Array::operator<(const Array &p_other) const {
	if (ordering_exhausted) {
		return false;
	}
	if (ordering_depth >= ARRAY_SEARCH_MAX_RECURSION) {
		REPORT_ERROR("Max recursion reached");
		// The rest of the outermost comparison stops at once instead of retrying every branch.
		ordering_exhausted = true;
		return false;
	}
	ordering_depth++;
	const Vector<Variant> a = _p->array;
	const Vector<Variant> b = p_other._p->array;
	const int64_t common = a.size() < b.size() ? a.size() : b.size();
	bool decided = false;
	bool less = false;
	for (int64_t i = 0; i < common && !decided; i++) {
		if (a[i] < b[i]) {
			decided = true;
			less = true;
		} else if (b[i] < a[i]) {
			decided = true;
		}
	}
	ordering_depth--;
	if (ordering_exhausted) {
		if (ordering_depth == 0) {
			ordering_exhausted = false;
		}
		return false;
	}
	return decided ? less : a.size() < b.size();
}

Array Array::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Array Array::duplicate_deep(DeepDuplicateMode p_mode) const {
	return recursive_duplicate(true, p_mode, 0);
}

Array Array::recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const {
	Array new_arr;
	new_arr._p->typed = _p->typed;
	const ContainerVisitBudget budget(p_recursion_count == 0);
	if (budget.is_spent()) {
		return new_arr;
	}
	if (p_recursion_count > ARRAY_SEARCH_MAX_RECURSION) {
		budget.charge_report();
		REPORT_ERROR("Max recursion reached");
		return new_arr;
	}
	if (!p_deep) {
		new_arr._p->array = _p->array;
		return new_arr;
	}
	// Our own reference: duplicating an element never changes this array, but the source stays put.
	const Vector<Variant> source = _p->array;
	const Error err = new_arr.resize(int(source.size()));
	FAIL_COND_V(err != OK, new_arr);
	Variant *write = new_arr._p->array.ptrw();
	for (int64_t i = 0; i < source.size(); i++) {
		write[i] = source[i].recursive_duplicate(true, p_mode, p_recursion_count + 1);
	}
	if (p_recursion_count == 0) {
		Resource::teardown_duplicate_from_variant();
	}
	return new_arr;
}
