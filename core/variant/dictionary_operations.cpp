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

constexpr int DICTIONARY_OPERATIONS_MAX_RECURSION = 100;

// Whether entry A goes before entry B: the less-than operator on their keys, false where it fails.
bool dictionary_entry_goes_before(const KeyValue<Variant, Variant> &p_a, const KeyValue<Variant, Variant> &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a.key, p_b.key, result, valid);
	return valid && result.booleanize();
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
	// Re-linked in place: entries handed out before the sort stay where they are.
	_p->variant_map.sort_stable(dictionary_entry_goes_before);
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
	if (p_recursion_count > DICTIONARY_OPERATIONS_MAX_RECURSION) {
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
