#include "core/variant/variant_call_array.h"

#include "core/reporting/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/deep_duplicate_mode.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_packed.h"

#include <cstdint>

namespace {

// The bases arrive as const handles; a method that changes the array works through a second handle
// on the same shared data, so every value holding the array sees the change.

void array_clear(const Array &p_base) {
	Array(p_base).clear();
}

void array_assign(const Array &p_base, const Array &p_other) {
	Array(p_base).assign(p_other);
}

// The index is 64-bit and never counted from the end.
Variant func_Array_get(const Array &p_base, int64_t p_index) {
	const Array *p_instance = &p_base;
	FAIL_INDEX_V(p_index, p_instance->size(), Variant());
	return p_instance->get(int(p_index));
}

void func_Array_set(const Array &p_base, int64_t p_index, const Variant &p_value) {
	const Array *p_instance = &p_base;
	FAIL_INDEX(p_index, p_instance->size());
	Array(p_base).set(int(p_index), p_value);
}

void array_push_back(const Array &p_base, const Variant &p_value) {
	Array(p_base).push_back(p_value);
}

void array_push_front(const Array &p_base, const Variant &p_value) {
	Array(p_base).push_front(p_value);
}

void array_append_array(const Array &p_base, const Array &p_other) {
	Array(p_base).append_array(p_other);
}

Error array_resize(const Array &p_base, int32_t p_size) {
	return Array(p_base).resize(p_size);
}

Error array_insert(const Array &p_base, int32_t p_position, const Variant &p_value) {
	return Array(p_base).insert(p_position, p_value);
}

void array_remove_at(const Array &p_base, int32_t p_position) {
	Array(p_base).remove_at(p_position);
}

void array_fill(const Array &p_base, const Variant &p_value) {
	Array(p_base).fill(p_value);
}

void array_erase(const Array &p_base, const Variant &p_value) {
	Array(p_base).erase(p_value);
}

Variant array_pop_back(const Array &p_base) {
	return Array(p_base).pop_back();
}

Variant array_pop_front(const Array &p_base) {
	return Array(p_base).pop_front();
}

Variant array_pop_at(const Array &p_base, int32_t p_position) {
	return Array(p_base).pop_at(p_position);
}

void array_sort(const Array &p_base) {
	Array(p_base).sort();
}

void array_sort_custom(const Array &p_base, const Callable &p_callable) {
	Array(p_base).sort_custom(p_callable);
}

void array_shuffle(const Array &p_base) {
	Array(p_base).shuffle();
}

void array_reverse(const Array &p_base) {
	Array(p_base).reverse();
}

// A mode past the last one (negative ones included, as unsigned) is refused rather than handed on to
// the resource layer, which keeps the values above for itself.
Array array_duplicate_deep(const Array &p_base, uint32_t p_deep_subresources_mode) {
	constexpr uint32_t RESOURCE_DEEP_DUPLICATE_MAX = uint32_t(::RESOURCE_DEEP_DUPLICATE_MAX);
	FAIL_UNSIGNED_INDEX_V(p_deep_subresources_mode, RESOURCE_DEEP_DUPLICATE_MAX, Array());
	return p_base.duplicate_deep(DeepDuplicateMode(p_deep_subresources_mode));
}

void array_make_read_only(const Array &p_base) {
	Array(p_base).make_read_only();
}

enum class Change {
	CONST, // Leaves the array unchanged.
	MUTATING, // Changes the array in place.
	MUTATING_KEEPS_RESULT, // As MUTATING, bound to a registry function that leaves the call's result alone.
};

template <auto F>
void bind(const char *p_name, Change p_change, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	using Entries = BuiltinMethodEntries<Array, F>;
	BuiltinMethodBinding binding = Entries::binding(Variant::ARRAY, p_name, p_change == Change::CONST);
	if (p_change == Change::MUTATING_KEEPS_RESULT) {
		binding.info.call = &Entries::call_keeping_result;
	}
	register_builtin_method(binding, builtin_argument_names(), p_defaults);
}

constexpr Change CONST = Change::CONST;
constexpr Change MUTATING = Change::MUTATING;

Vector<Variant> defaults_slice() {
	return Vector<Variant>{ Variant(int64_t(INT32_MAX)), Variant(int64_t(1)), Variant(false) };
}

Vector<Variant> defaults_nil() {
	return Vector<Variant>{ Variant() };
}

void register_array_methods() {
	bind<&Array::size>("size", CONST);
	bind<&Array::is_empty>("is_empty", CONST);
	bind<array_clear>("clear", MUTATING);
	bind<&Array::hash>("hash", CONST);
	bind<array_assign>("assign", MUTATING);
	bind<func_Array_get>("get", CONST);
	bind<func_Array_set>("set", Change::MUTATING_KEEPS_RESULT);
	bind<array_push_back>("push_back", MUTATING);
	bind<array_push_front>("push_front", MUTATING);
	bind<array_push_back>("append", MUTATING);
	bind<array_append_array>("append_array", MUTATING);
	bind<array_resize>("resize", MUTATING);
	bind<array_insert>("insert", MUTATING);
	bind<array_remove_at>("remove_at", MUTATING);
	bind<array_fill>("fill", MUTATING);
	bind<array_erase>("erase", MUTATING);
	bind<&Array::front>("front", CONST);
	bind<&Array::back>("back", CONST);
	bind<&Array::pick_random>("pick_random", CONST);
	bind<&Array::find>("find", CONST, defaults_int32(0));
	bind<&Array::find_custom>("find_custom", CONST, defaults_int32(0));
	bind<&Array::rfind>("rfind", CONST, defaults_int32(-1));
	bind<&Array::rfind_custom>("rfind_custom", CONST, defaults_int32(-1));
	bind<&Array::count>("count", CONST);
	bind<&Array::has>("has", CONST);
	bind<array_pop_back>("pop_back", MUTATING);
	bind<array_pop_front>("pop_front", MUTATING);
	bind<array_pop_at>("pop_at", MUTATING);
	bind<array_sort>("sort", MUTATING);
	bind<array_sort_custom>("sort_custom", MUTATING);
	bind<array_shuffle>("shuffle", MUTATING);
	bind<&Array::bsearch>("bsearch", CONST, defaults_bool(true));
	bind<&Array::bsearch_custom>("bsearch_custom", CONST, defaults_bool(true));
	bind<array_reverse>("reverse", MUTATING);
	bind<&Array::duplicate>("duplicate", CONST, defaults_bool(false));
	bind<array_duplicate_deep>("duplicate_deep", CONST, defaults_int32(DEEP_DUPLICATE_INTERNAL));
	bind<&Array::slice>("slice", CONST, defaults_slice());
	bind<&Array::filter>("filter", CONST);
	bind<&Array::map>("map", CONST);
	bind<&Array::reduce>("reduce", CONST, defaults_nil());
	bind<&Array::any>("any", CONST);
	bind<&Array::all>("all", CONST);
	bind<&Array::max>("max", CONST);
	bind<&Array::min>("min", CONST);
	bind<&Array::is_typed>("is_typed", CONST);
	bind<&Array::is_same_typed>("is_same_typed", CONST);
	bind<&Array::get_typed_builtin>("get_typed_builtin", CONST);
	bind<&Array::get_typed_class_name>("get_typed_class_name", CONST);
	bind<&Array::get_typed_script>("get_typed_script", CONST);
	bind<array_make_read_only>("make_read_only", MUTATING);
	bind<&Array::is_read_only>("is_read_only", CONST);
}

} // namespace

void register_builtin_methods_array() {
	register_array_methods();
	register_builtin_methods_packed_arrays();
}
