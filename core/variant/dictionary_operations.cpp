// Whole-dictionary operations: merging, sorting by key and duplication.

#include "core/variant/dictionary.h"

#include "core/variant/dictionary_shared_data.h"

#include "core/io/resource.h"
#include "core/reporting/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/variant/container_visit_budget.h"
#include "core/variant/variant.h"

#include <utility>

namespace {

constexpr int MAX_RECURSION = 100;

using Entry = const KeyValue<Variant, Variant> *;

// Whether entry A goes before entry B: the less-than operator on their keys, false where it fails.
bool goes_before(Entry p_a, Entry p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a->key, p_b->key, result, valid);
	return valid && result.booleanize();
}

// Merges two ordered runs; the right one's head goes first only when it goes before the left one's.
void merge_runs(const Entry *p_left, uint32_t p_left_count, const Entry *p_right, uint32_t p_right_count, Entry *r_out) {
	uint32_t l = 0;
	uint32_t r = 0;
	uint32_t o = 0;
	while (l < p_left_count && r < p_right_count) {
		if (goes_before(p_right[r], p_left[l])) {
			r_out[o++] = p_right[r++];
		} else {
			r_out[o++] = p_left[l++];
		}
	}
	while (l < p_left_count) {
		r_out[o++] = p_left[l++];
	}
	while (r < p_right_count) {
		r_out[o++] = p_right[r++];
	}
}

// Top-down merge sort of p_entries[0, p_count), splitting after the first half rounded up.
void merge_sort(Entry *p_entries, uint32_t p_count, Entry *p_scratch) {
	if (p_count < 2) {
		return;
	}
	const uint32_t left_count = (p_count + 1) / 2;
	merge_sort(p_entries, left_count, p_scratch);
	merge_sort(p_entries + left_count, p_count - left_count, p_scratch);
	merge_runs(p_entries, left_count, p_entries + left_count, p_count - left_count, p_scratch);
	for (uint32_t i = 0; i < p_count; i++) {
		p_entries[i] = p_scratch[i];
	}
}

} // namespace

void Dictionary::merge(const Dictionary &p_dictionary, bool p_overwrite) {
	FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	// Our own handle keeps the other record alive while entries are added here.
	const Dictionary other = p_dictionary;
	for (const KeyValue<Variant, Variant> &entry : other._p->variant_map) {
		Variant key = entry.key;
		Variant value = entry.value;
		FAIL_COND(!_p->typed_key.validate(key, "merge"));
		FAIL_COND(!_p->typed_value.validate(value, "merge"));
		if (p_overwrite || !has(key)) {
			operator[](key) = value;
		}
	}
}

Dictionary Dictionary::merged(const Dictionary &p_dictionary, bool p_overwrite) const {
	Dictionary result = duplicate();
	result.merge(p_dictionary, p_overwrite);
	return result;
}

void Dictionary::sort() {
	FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	const uint32_t count = _p->variant_map.size();
	if (count < 2) {
		return;
	}
	LocalVector<Entry> order;
	order.reserve(count);
	for (const KeyValue<Variant, Variant> &entry : _p->variant_map) {
		order.push_back(&entry);
	}
	// The run from the first entry that is already in order stays as it is.
	uint32_t run = 1;
	while (run < count && !goes_before(order[run], order[run - 1])) {
		run++;
	}
	if (run == count) {
		return;
	}
	LocalVector<Entry> scratch;
	scratch.resize(count);
	merge_sort(order.ptr() + run, count - run, scratch.ptr());
	merge_runs(order.ptr(), run, order.ptr() + run, count - run, scratch.ptr());

	DictionaryMap sorted;
	sorted.reserve(count);
	for (uint32_t i = 0; i < count; i++) {
		sorted.insert(scratch[i]->key, scratch[i]->value);
	}
	_p->variant_map = std::move(sorted);
}

Dictionary Dictionary::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, DEEP_DUPLICATE_NONE, 0);
}

Dictionary Dictionary::duplicate_deep(DeepDuplicateMode p_mode) const {
	return recursive_duplicate(true, p_mode, 0);
}

Dictionary Dictionary::recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const {
	Dictionary copy;
	copy._p->typed_key = _p->typed_key;
	copy._p->typed_value = _p->typed_value;
	const ContainerVisitBudget budget(p_recursion_count == 0);
	if (budget.is_spent()) {
		return copy;
	}
	if (p_recursion_count > MAX_RECURSION) {
		budget.charge_report();
		REPORT_ERROR("Max recursion reached");
		return copy;
	}
	copy.reserve(size());
	// Our own handle keeps the source's record alive throughout.
	const Dictionary source = *this;
	for (const KeyValue<Variant, Variant> &entry : source._p->variant_map) {
		if (!p_deep) {
			copy[entry.key] = entry.value;
			continue;
		}
		const Variant value = entry.value.recursive_duplicate(true, p_mode, p_recursion_count + 1);
		const Variant key = entry.key.recursive_duplicate(true, p_mode, p_recursion_count + 1);
		copy[key] = value;
	}
	if (p_recursion_count == 0) {
		Resource::teardown_duplicate_from_variant();
	}
	return copy;
}
