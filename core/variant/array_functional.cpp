// Array operations that take callables, reorder the elements or take them out: slicing, the
// functional walks, sorting, binary search, shuffling and the pushes and pops at either end.

#include "core/variant/array.h"

#include "core/variant/array_shared_data.h"

#include "core/math/math_funcs.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <utility>

// Orders two values by a callable answering whether the first goes before the second. A failed call
// is reported and answers false.
struct CallableLessThan {
	const Callable &func;

	bool operator()(const Variant &p_l, const Variant &p_r) const {
		const Variant *args[2] = { &p_l, &p_r };
		Callable::CallError err;
		Variant res;
		func.callp(args, 2, res, err);
		FAIL_COND_V_MSG(err.error != Callable::CallError::CALL_OK, false,
				"Error calling compare method: " + Variant::describe_callable_error(func, args, 2, err));
		return res.booleanize();
	}
};

namespace {

// Orders two values by the less-than operator; pairs it cannot compare are not less either way.
struct VariantOperatorLess {
	bool operator()(const Variant &p_l, const Variant &p_r) const {
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, p_l, p_r, result, valid);
		return valid && result.booleanize();
	}
};

// Introsort over a run of values. Neither comparator needs to be a strict weak order (NaN, mixed
// types, script code), so no scan relies on a sentinel: each stops at the end of its range, and with
// `REPORT_BAD_ORDER` says so.
template <class Less, bool REPORT_BAD_ORDER>
class ElementSorter {
	static constexpr int64_t THRESHOLD = 16;

	const Less &less;
	Variant *a;

	static void report_bad_order() {
		if constexpr (REPORT_BAD_ORDER) {
			report_error("sort_custom", __FILE__, __LINE__, "bad comparison function; sorting will be broken");
		}
	}

	int64_t median_of_3(int64_t p_first, int64_t p_mid, int64_t p_last) const {
		if (less(a[p_first], a[p_mid])) {
			if (less(a[p_mid], a[p_last])) {
				return p_mid;
			}
			return less(a[p_first], a[p_last]) ? p_last : p_first;
		}
		if (less(a[p_first], a[p_last])) {
			return p_first;
		}
		return less(a[p_mid], a[p_last]) ? p_last : p_mid;
	}

	// Splits [p_first, p_last) around the element at p_pivot, which is followed as swaps move it.
	int64_t partitioner(int64_t p_first, int64_t p_last, int64_t p_pivot) const {
		const int64_t range_first = p_first;
		const int64_t range_last = p_last;
		while (true) {
			while (p_first != p_pivot && less(a[p_first], a[p_pivot])) {
				if (p_first == range_last - 1) {
					report_bad_order();
					break;
				}
				p_first++;
			}
			p_last--;
			while (p_last != p_pivot && less(a[p_pivot], a[p_last])) {
				if (p_last == range_first) {
					report_bad_order();
					break;
				}
				p_last--;
			}
			if (!(p_first < p_last)) {
				return p_first;
			}
			std::swap(a[p_first], a[p_last]);
			if (p_pivot == p_first) {
				p_pivot = p_last;
			} else if (p_pivot == p_last) {
				p_pivot = p_first;
			}
			p_first++;
		}
	}

	// Sifts the hole at p_hole down along the larger children, then the held value back up.
	void adjust_heap(int64_t p_first, int64_t p_hole, int64_t p_len, Variant p_value) const {
		const int64_t top = p_hole;
		int64_t second_child = 2 * p_hole + 2;
		while (second_child < p_len) {
			if (less(a[p_first + second_child], a[p_first + second_child - 1])) {
				second_child--;
			}
			a[p_first + p_hole] = std::move(a[p_first + second_child]);
			p_hole = second_child;
			second_child = 2 * second_child + 2;
		}
		if (second_child == p_len) {
			a[p_first + p_hole] = std::move(a[p_first + second_child - 1]);
			p_hole = second_child - 1;
		}
		int64_t parent = (p_hole - 1) / 2;
		while (p_hole > top && less(a[p_first + parent], p_value)) {
			a[p_first + p_hole] = std::move(a[p_first + parent]);
			p_hole = parent;
			parent = (p_hole - 1) / 2;
		}
		a[p_first + p_hole] = std::move(p_value);
	}

	void heap_sort(int64_t p_first, int64_t p_last) const {
		const int64_t len = p_last - p_first;
		if (len < 2) {
			return;
		}
		for (int64_t parent = (len - 2) / 2; parent >= 0; parent--) {
			Variant value = std::move(a[p_first + parent]);
			adjust_heap(p_first, parent, len, std::move(value));
		}
		while (p_last - p_first > 1) {
			p_last--;
			Variant value = std::move(a[p_last]);
			a[p_last] = std::move(a[p_first]);
			adjust_heap(p_first, 0, p_last - p_first, std::move(value));
		}
	}

	void introsort(int64_t p_first, int64_t p_last, int64_t p_max_depth) const {
		while (p_last - p_first > THRESHOLD) {
			if (p_max_depth == 0) {
				heap_sort(p_first, p_last);
				return;
			}
			p_max_depth--;
			const int64_t pivot = median_of_3(p_first, p_first + (p_last - p_first) / 2, p_last - 1);
			const int64_t cut = partitioner(p_first, p_last, pivot);
			introsort(cut, p_last, p_max_depth);
			p_last = cut;
		}
	}

	// Walks the value left from the hole at p_last while it is less than its left neighbour, never
	// past the first element.
	void unguarded_linear_insert(int64_t p_last, Variant p_value) const {
		int64_t next = p_last - 1;
		while (less(p_value, a[next])) {
			if (next == 0) {
				report_bad_order();
				break;
			}
			a[p_last] = std::move(a[next]);
			p_last = next;
			next--;
		}
		a[p_last] = std::move(p_value);
	}

	void linear_insert(int64_t p_first, int64_t p_last) const {
		Variant value = std::move(a[p_last]);
		if (less(value, a[p_first])) {
			for (int64_t i = p_last; i > p_first; i--) {
				a[i] = std::move(a[i - 1]);
			}
			a[p_first] = std::move(value);
		} else {
			unguarded_linear_insert(p_last, std::move(value));
		}
	}

	void final_insertion_sort(int64_t p_len) const {
		const int64_t guarded = p_len > THRESHOLD ? THRESHOLD : p_len;
		for (int64_t i = 1; i < guarded; i++) {
			linear_insert(0, i);
		}
		for (int64_t i = guarded; i < p_len; i++) {
			Variant value = std::move(a[i]);
			unguarded_linear_insert(i, std::move(value));
		}
	}

	static int64_t depth_limit(int64_t p_len) {
		int64_t halvings = 0;
		while (p_len > 1) {
			p_len >>= 1;
			halvings++;
		}
		return 2 * halvings;
	}

public:
	ElementSorter(const Less &p_less, Variant *p_elements) :
			less(p_less), a(p_elements) {}

	void sort(int64_t p_len) const {
		if (p_len < 1) {
			return;
		}
		introsort(0, p_len, depth_limit(p_len));
		final_insertion_sort(p_len);
	}
};

// The first index whose element is not less than the value (p_before), or the first whose element
// the value is less than.
template <class Less>
int64_t bisect(const Variant *p_elements, int64_t p_size, const Variant &p_value, bool p_before, const Less &p_less) {
	int64_t lo = 0;
	int64_t hi = p_size;
	while (lo < hi) {
		const int64_t mid = (lo + hi) / 2;
		const bool go_right = p_before ? p_less(p_elements[mid], p_value) : !p_less(p_value, p_elements[mid]);
		if (go_right) {
			lo = mid + 1;
		} else {
			hi = mid;
		}
	}
	return lo;
}

// A callback's text of failure, for the one-argument walks.
String describe_failure(const Callable &p_callable, const Variant **p_argptrs, int p_argcount,
		const Callable::CallError &p_error) {
	return Variant::describe_callable_error(p_callable, p_argptrs, p_argcount, p_error);
}

} // namespace

Array Array::slice(int p_begin, int p_end, int p_step, bool p_deep) const {
	Array result;
	result._p->typed = _p->typed;

	FAIL_COND_V_MSG(p_step == 0, result, "Slice step cannot be zero.");

	const int64_t s = _p->array.size();
	int64_t begin = p_begin;
	int64_t end = p_end;
	const int64_t step = p_step;
	if (s == 0 || (step < 0 && begin < -s) || (step > 0 && begin >= s)) {
		return result;
	}

	begin = begin < -s ? -s : (begin > s - 1 ? s - 1 : begin);
	if (begin < 0) {
		begin += s;
	}
	end = end < -s - 1 ? -s - 1 : (end > s ? s : end);
	if (end < 0) {
		end += s;
	}

	FAIL_COND_V_MSG(step > 0 && begin > end, result, "Slice step is positive, but bounds are decreasing.");
	FAIL_COND_V_MSG(step < 0 && begin < end, result, "Slice step is negative, but bounds are increasing.");

	const int64_t result_size = (end - begin) / step + (((end - begin) % step != 0) ? 1 : 0);
	const Error err = result._p->array.resize(result_size);
	FAIL_COND_V(err != OK, result);
	// Our own reference to the source: duplicating an element never changes it, but it stays put.
	const Vector<Variant> source = _p->array;
	Variant *write = result._p->array.ptrw();
	for (int64_t k = 0; k < result_size; k++) {
		const Variant &element = source[begin + k * step];
		write[k] = p_deep ? element.duplicate(true) : element;
	}
	return result;
}

Array Array::filter(const Callable &p_callable) const {
	Array new_arr;
	const Error err = new_arr._p->array.resize(_p->array.size());
	FAIL_COND_V(err != OK, Array());
	// The restriction is copied whole: set_typed refuses an array that already has elements.
	new_arr._p->typed = _p->typed;
	int64_t accepted_count = 0;

	for (int64_t i = 0; i < _p->array.size(); i++) {
		// A copy of its own: the callback may change this array while it reads the element.
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(Array(), vformat("Error calling method from 'filter': %s.",
											 describe_failure(p_callable, argptrs, 1, ce)));
		}
		if (result.booleanize()) {
			if (accepted_count < new_arr._p->array.size()) {
				new_arr._p->array.ptrw()[accepted_count] = element;
			} else {
				// The callback grew the source: the result grows with it.
				new_arr._p->array.push_back(element);
			}
			accepted_count++;
		}
	}

	new_arr._p->array.resize(accepted_count);
	return new_arr;
}

Array Array::map(const Callable &p_callable) const {
	Array new_arr;
	const Error err = new_arr._p->array.resize(_p->array.size());
	FAIL_COND_V(err != OK, Array());

	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(Array(), vformat("Error calling method from 'map': %s.",
											 describe_failure(p_callable, argptrs, 1, ce)));
		}
		if (i < new_arr._p->array.size()) {
			new_arr._p->array.ptrw()[i] = result;
		} else {
			new_arr._p->array.push_back(result);
		}
	}
	return new_arr;
}

Variant Array::reduce(const Callable &p_callable, const Variant &p_accumulator) const {
	int64_t start = 0;
	Variant ret = p_accumulator;
	if (ret == Variant() && !_p->array.is_empty()) {
		ret = _p->array[0];
		start = 1;
	}

	for (int64_t i = start; i < _p->array.size(); i++) {
		const Variant accumulator = ret;
		const Variant element = _p->array[i];
		const Variant *argptrs[2] = { &accumulator, &element };
		Callable::CallError ce;
		p_callable.callp(argptrs, 2, ret, ce);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(Variant(), vformat("Error calling method from 'reduce': %s.",
											   describe_failure(p_callable, argptrs, 2, ce)));
		}
	}
	return ret;
}

bool Array::any(const Callable &p_callable) const {
	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(false, vformat("Error calling method from 'any': %s.",
										   describe_failure(p_callable, argptrs, 1, ce)));
		}
		if (result.booleanize()) {
			return true;
		}
	}
	return false;
}

bool Array::all(const Callable &p_callable) const {
	for (int64_t i = 0; i < _p->array.size(); i++) {
		const Variant element = _p->array[i];
		const Variant *argptrs[1] = { &element };
		Variant result;
		Callable::CallError ce;
		p_callable.callp(argptrs, 1, result, ce);
		if (ce.error != Callable::CallError::CALL_OK) {
			FAIL_FUNC_V_MSG(false, vformat("Error calling method from 'all': %s.",
										   describe_failure(p_callable, argptrs, 1, ce)));
		}
		if (!result.booleanize()) {
			return false;
		}
	}
	return true;
}

void Array::sort() {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t len = _p->array.size();
	if (len == 0) {
		return;
	}
	// The less-than operator runs no outside code, so the elements are sorted where they are.
	const VariantOperatorLess less;
	ElementSorter<VariantOperatorLess, false>(less, _p->array.ptrw()).sort(len);
}

void Array::sort_custom(const Callable &p_callable) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t len = _p->array.size();
	if (len == 0) {
		return;
	}
	// The comparator may change this array: the sort works on a buffer of its own and stores it back.
	Vector<Variant> buffer = _p->array;
	Variant *elements = buffer.ptrw();
	FAIL_NULL(elements);
	const CallableLessThan less{ p_callable };
	ElementSorter<CallableLessThan, true>(less, elements).sort(len);
	if (_p->read_only == nullptr) {
		_p->array = buffer;
	}
}

void Array::shuffle() {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t n = _p->array.size();
	if (n < 2) {
		return;
	}
	Variant *data = _p->array.ptrw();
	for (int64_t i = n - 1; i >= 1; i--) {
		const int64_t j = int64_t(Math::rand() % uint32_t(i + 1));
		std::swap(data[i], data[j]);
	}
}

int Array::bsearch(const Variant &p_value, bool p_before) const {
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "binary search"), -1);
	const VariantOperatorLess less;
	return int(bisect(_p->array.ptr(), _p->array.size(), value, p_before, less));
}

int Array::bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before) const {
	Variant value = p_value;
	FAIL_COND_V(!_p->typed.validate(value, "custom binary search"), -1);
	// Our own reference to the elements: a comparator that changes the array makes it copy them.
	const Vector<Variant> elements = _p->array;
	const CallableLessThan less{ p_callable };
	return int(bisect(elements.ptr(), elements.size(), value, p_before, less));
}

void Array::reverse() {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	const int64_t n = _p->array.size();
	Variant *data = n > 0 ? _p->array.ptrw() : nullptr;
	for (int64_t i = 0; i < n / 2; i++) {
		std::swap(data[i], data[n - 1 - i]);
	}
}

void Array::push_front(const Variant &p_value) {
	FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	FAIL_COND(!_p->typed.validate(value, "push_front"));
	_p->array.insert(0, value);
}

Variant Array::pop_back() {
	FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const int64_t n = _p->array.size() - 1;
	const Variant ret = _p->array[n];
	_p->array.resize(n);
	return ret;
}

Variant Array::pop_front() {
	FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const Variant ret = _p->array[0];
	_p->array.remove_at(0);
	return ret;
}

Variant Array::pop_at(int p_pos) {
	FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	if (p_pos < 0) {
		p_pos += size();
	}
	FAIL_INDEX_V_MSG(p_pos, _p->array.size(), Variant(),
			vformat("The calculated index %d is out of bounds (the array has %d elements). Leaving the array untouched and returning `null`.",
					p_pos, _p->array.size()));
	const Variant ret = _p->array[p_pos];
	_p->array.remove_at(p_pos);
	return ret;
}
