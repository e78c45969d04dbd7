#include "core/reporting/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

// The mutating methods change the shared contents through a second handle on them, so every value
// that shares the contents sees the change.

void dictionary_clear(const Dictionary &p_base) {
	Dictionary(p_base).clear();
}

void dictionary_assign(const Dictionary &p_base, const Dictionary &p_other) {
	Dictionary(p_base).assign(p_other);
}

void dictionary_sort(const Dictionary &p_base) {
	Dictionary(p_base).sort();
}

void dictionary_merge(const Dictionary &p_base, const Dictionary &p_other, bool p_overwrite) {
	Dictionary(p_base).merge(p_other, p_overwrite);
}

bool dictionary_erase(const Dictionary &p_base, const Variant &p_key) {
	return Dictionary(p_base).erase(p_key);
}

// Read-only contents refuse the store with the same report as set, and answer the default.
Variant get_or_add(const Dictionary &p_base, const Variant &p_key, const Variant &p_default) {
	Dictionary dictionary = p_base;
	if (dictionary.is_read_only() && dictionary.getptr(p_key) == nullptr) {
		FAIL_COND_V_MSG(dictionary.is_read_only(), p_default, "Dictionary is in read-only state.");
	}
	return dictionary.get_or_add(p_key, p_default);
}

bool dictionary_set(const Dictionary &p_base, const Variant &p_key, const Variant &p_value) {
	return Dictionary(p_base).set(p_key, p_value);
}

void dictionary_make_read_only(const Dictionary &p_base) {
	Dictionary(p_base).make_read_only();
}

Variant dictionary_get(const Dictionary &p_base, const Variant &p_key, const Variant &p_default) {
	return p_base.get(p_key, p_default);
}

Dictionary dictionary_duplicate(const Dictionary &p_base, bool p_deep) {
	return p_base.duplicate(p_deep);
}

// Modes past the last one (negative ones included) are refused rather than handed on to the resource
// layer, which keeps some for itself.
Dictionary duplicate_deep(const Dictionary &p_base, uint32_t p_deep_subresources_mode) {
	constexpr uint32_t RESOURCE_DEEP_DUPLICATE_MAX = uint32_t(::RESOURCE_DEEP_DUPLICATE_MAX);
	FAIL_UNSIGNED_INDEX_V(p_deep_subresources_mode, RESOURCE_DEEP_DUPLICATE_MAX, Dictionary());
	return p_base.duplicate_deep(DeepDuplicateMode(p_deep_subresources_mode));
}

Dictionary dictionary_merged(const Dictionary &p_base, const Dictionary &p_other, bool p_overwrite) {
	return p_base.merged(p_other, p_overwrite);
}

bool dictionary_recursive_equal(const Dictionary &p_base, const Dictionary &p_other, int32_t p_recursion_count) {
	return p_base.recursive_equal(p_other, p_recursion_count);
}

Vector<Variant> defaults_variant(const Variant &p_value) {
	return Vector<Variant>{ p_value };
}

template <auto F>
void bind_dictionary(const char *p_name, BuiltinMethodKind p_kind = BuiltinMethodKind::CONST,
		const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<Dictionary, F>(Variant::DICTIONARY, p_name, p_kind, p_defaults);
}

constexpr BuiltinMethodKind DICTIONARY_MUTATING = BuiltinMethodKind::MUTATING;
constexpr BuiltinMethodKind DICTIONARY_CONST = BuiltinMethodKind::CONST;

} // namespace

void register_builtin_methods_dictionary() {
	bind_dictionary<&Dictionary::size>("size");
	bind_dictionary<&Dictionary::is_empty>("is_empty");
	bind_dictionary<dictionary_clear>("clear", DICTIONARY_MUTATING);
	bind_dictionary<dictionary_assign>("assign", DICTIONARY_MUTATING);
	bind_dictionary<dictionary_sort>("sort", DICTIONARY_MUTATING);
	bind_dictionary<dictionary_merge>("merge", DICTIONARY_MUTATING, defaults_bool(false));
	bind_dictionary<dictionary_merged>("merged", DICTIONARY_CONST, defaults_bool(false));
	bind_dictionary<&Dictionary::has>("has");
	bind_dictionary<&Dictionary::has_all>("has_all");
	bind_dictionary<&Dictionary::find_key>("find_key");
	bind_dictionary<dictionary_erase>("erase", DICTIONARY_MUTATING);
	bind_dictionary<&Dictionary::hash>("hash");
	bind_dictionary<&Dictionary::keys>("keys");
	bind_dictionary<&Dictionary::values>("values");
	bind_dictionary<dictionary_duplicate>("duplicate", DICTIONARY_CONST, defaults_bool(false));
	bind_dictionary<duplicate_deep>("duplicate_deep", DICTIONARY_CONST, defaults_int(DEEP_DUPLICATE_INTERNAL));
	bind_dictionary<dictionary_get>("get", DICTIONARY_CONST, defaults_variant(Variant()));
	bind_dictionary<get_or_add>("get_or_add", DICTIONARY_MUTATING, defaults_variant(Variant()));
	bind_dictionary<dictionary_set>("set", DICTIONARY_MUTATING);
	bind_dictionary<&Dictionary::is_typed>("is_typed");
	bind_dictionary<&Dictionary::is_typed_key>("is_typed_key");
	bind_dictionary<&Dictionary::is_typed_value>("is_typed_value");
	bind_dictionary<&Dictionary::is_same_typed>("is_same_typed");
	bind_dictionary<&Dictionary::is_same_typed_key>("is_same_typed_key");
	bind_dictionary<&Dictionary::is_same_typed_value>("is_same_typed_value");
	bind_dictionary<&Dictionary::get_typed_key_builtin>("get_typed_key_builtin");
	bind_dictionary<&Dictionary::get_typed_value_builtin>("get_typed_value_builtin");
	bind_dictionary<&Dictionary::get_typed_key_class_name>("get_typed_key_class_name");
	bind_dictionary<&Dictionary::get_typed_value_class_name>("get_typed_value_class_name");
	bind_dictionary<&Dictionary::get_typed_key_script>("get_typed_key_script");
	bind_dictionary<&Dictionary::get_typed_value_script>("get_typed_value_script");
	bind_dictionary<dictionary_make_read_only>("make_read_only", DICTIONARY_MUTATING);
	bind_dictionary<&Dictionary::is_read_only>("is_read_only");
	bind_dictionary<dictionary_recursive_equal>("recursive_equal");
}
