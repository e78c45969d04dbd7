#include "core/variant/variant_call_packed.h"

#include "core/reporting/error_macros.h"
#include "core/variant/variant_call_packed_byte_array.h"
#include "core/variant/variant_call_packed_family.h"
#include "core/variant/variant_call_packed_order.h"

namespace {

// Element access. A negative index never counts from the end.

template <class E>
bool index_is_outside(const Vector<E> &p_instance, int64_t p_index, const char *p_function) {
	if (p_index >= 0 && p_index < p_instance.size()) [[likely]] {
		return false;
	}
	report_index_error(p_function, __FILE__, __LINE__, p_index, p_instance.size(), "p_index", "p_instance->size()");
	return true;
}

template <class E>
typename PackedFamily<E>::Argument packed_get(const Vector<E> &p_instance, int64_t p_index) {
	using Family = PackedFamily<E>;
	if (index_is_outside(p_instance, p_index, Family::GET_FUNCTION)) {
		return Family::widen(E());
	}
	return Family::widen(p_instance.ptr()[p_index]);
}

// The index is checked before the buffer is unshared, so a refused store never copies.
template <class E>
void packed_set(Vector<E> &p_instance, int64_t p_index, const E &p_value) {
	if (index_is_outside(p_instance, p_index, PackedFamily<E>::SET_FUNCTION)) {
		return;
	}
	p_instance.set(p_index, p_value);
}

// Size and contents.

template <class E>
int64_t packed_size(const Vector<E> &p_instance) {
	return p_instance.size();
}

template <class E>
bool packed_is_empty(const Vector<E> &p_instance) {
	return p_instance.is_empty();
}

template <class E>
int64_t packed_resize(Vector<E> &p_instance, int64_t p_size) {
	return int64_t(p_instance.resize(p_size));
}

template <class E>
void packed_clear(Vector<E> &p_instance) {
	(void)p_instance.resize(0);
}

// An empty array stays empty and allocates nothing. Strings that already share the value's text are
// left as they are.
template <class E>
void packed_fill(Vector<E> &p_instance, const E &p_value) {
	const int64_t size = p_instance.size();
	if (size == 0) {
		return;
	}
	E *elements = p_instance.ptrw();
	for (int64_t i = 0; i < size; i++) {
		elements[i] = p_value;
	}
}

// Insertion and removal.

// True when the heap refused the room for the element.
template <class E>
bool packed_push_back(Vector<E> &p_instance, const E &p_value) {
	return p_instance.push_back(p_value) != OK;
}

// The other array arrives by value: holding its buffer keeps it whole while this one grows, also when
// both are the same array.
template <class E>
void packed_append_array(Vector<E> &p_instance, Vector<E> p_other) {
	p_instance.append_array(p_other);
}

template <class E>
int64_t packed_insert(Vector<E> &p_instance, int64_t p_position, const E &p_value) {
	return int64_t(p_instance.insert(p_position, p_value));
}

template <class E>
void packed_remove_at(Vector<E> &p_instance, int64_t p_index) {
	p_instance.remove_at(p_index);
}

// Search. The value is narrowed once, before the scan; equality is the family's (exact, NaN matches
// nothing).

template <class E>
int64_t first_match(const Vector<E> &p_instance, const E &p_value, int64_t p_from) {
	const E *elements = p_instance.ptr();
	const int64_t size = p_instance.size();
	for (int64_t i = p_from; i < size; i++) {
		if (PackedFamily<E>::equal(elements[i], p_value)) {
			return i;
		}
	}
	return -1;
}

template <class E>
bool packed_has(const Vector<E> &p_instance, const E &p_value) {
	return first_match(p_instance, p_value, 0) >= 0;
}

// A negative start counts from the end; a start still before the beginning, or at or past the end, finds
// nothing rather than being clamped.
template <class E>
int64_t packed_find(const Vector<E> &p_instance, const E &p_value, int64_t p_from) {
	const int64_t size = p_instance.size();
	const int64_t from = p_from < 0 ? p_from + size : p_from;
	if (from < 0 || from >= size) {
		return -1;
	}
	return first_match(p_instance, p_value, from);
}

template <class E>
int64_t packed_rfind(const Vector<E> &p_instance, const E &p_value, int64_t p_from) {
	const int64_t size = p_instance.size();
	const int64_t from = p_from < 0 ? p_from + size : p_from;
	if (from < 0 || from >= size) {
		return -1;
	}
	const E *elements = p_instance.ptr();
	for (int64_t i = from; i >= 0; i--) {
		if (PackedFamily<E>::equal(elements[i], p_value)) {
			return i;
		}
	}
	return -1;
}

template <class E>
int64_t packed_count(const Vector<E> &p_instance, const E &p_value) {
	const E *elements = p_instance.ptr();
	const int64_t size = p_instance.size();
	int64_t count = 0;
	for (int64_t i = 0; i < size; i++) {
		if (PackedFamily<E>::equal(elements[i], p_value)) {
			count++;
		}
	}
	return count;
}

// Removes the first equal element; without a match nothing changes and a shared buffer stays shared.
template <class E>
bool packed_erase(Vector<E> &p_instance, const E &p_value) {
	const int64_t index = first_match(p_instance, p_value, 0);
	if (index < 0) {
		return false;
	}
	p_instance.remove_at(index);
	return true;
}

constexpr PackedMethodKind PACKED_CONST = PackedMethodKind::CONST;
constexpr PackedMethodKind PACKED_MUTATING = PackedMethodKind::MUTATING;

template <class E>
void register_get() {
	register_packed_method<&packed_get<E>>("get", PACKED_CONST);
}

// set is the registry's own function: a general call leaves the caller's result as it was.
template <class E>
void register_set() {
	register_packed_method<&packed_set<E>, PackedResultHandling::KEEP_WITHOUT_RESULT>("set", PACKED_MUTATING);
}

// Every method of one packed type after get and set, PackedByteArray's own methods excepted.
template <class E>
void register_shared_methods() {
	register_packed_method<&packed_size<E>>("size", PACKED_CONST);
	register_packed_method<&packed_is_empty<E>>("is_empty", PACKED_CONST);
	register_packed_method<&packed_push_back<E>>("push_back", PACKED_MUTATING);
	register_packed_method<&packed_push_back<E>>("append", PACKED_MUTATING);
	register_packed_method<&packed_append_array<E>>("append_array", PACKED_MUTATING);
	register_packed_method<&packed_remove_at<E>>("remove_at", PACKED_MUTATING);
	register_packed_method<&packed_insert<E>>("insert", PACKED_MUTATING);
	register_packed_method<&packed_fill<E>>("fill", PACKED_MUTATING);
	register_packed_method<&packed_resize<E>>("resize", PACKED_MUTATING);
	register_packed_method<&packed_clear<E>>("clear", PACKED_MUTATING);
	register_packed_method<&packed_has<E>>("has", PACKED_CONST);
	register_packed_order_and_copy_methods(PackedFamily<E>::ARRAY_TYPE);
	register_packed_method<&packed_find<E>>("find", PACKED_CONST, defaults_int(0));
	register_packed_method<&packed_rfind<E>>("rfind", PACKED_CONST, defaults_int(-1));
	register_packed_method<&packed_count<E>>("count", PACKED_CONST);
	register_packed_method<&packed_erase<E>>("erase", PACKED_MUTATING);
}

} // namespace

void register_builtin_methods_packed_arrays() {
	for_each_packed_element_type([]<class E>() { register_get<E>(); });
	for_each_packed_element_type([]<class E>() { register_set<E>(); });
	for_each_packed_element_type([]<class E>() { register_shared_methods<E>(); });
	// PackedByteArray's own methods come after every packed type's shared ones.
	register_builtin_methods_packed_byte_array_own();
}
