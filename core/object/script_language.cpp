#include "core/object/script_language.h"

#include "core/object/class_db.h"
#include "core/reporting/error_macros.h"

#include <algorithm>

void ScriptLanguage::_bind_methods() {
	static const struct {
		const char *name;
		ScriptNameCasing value;
	} CASINGS[] = {
		{ "SCRIPT_NAME_CASING_AUTO", SCRIPT_NAME_CASING_AUTO },
		{ "SCRIPT_NAME_CASING_PASCAL_CASE", SCRIPT_NAME_CASING_PASCAL_CASE },
		{ "SCRIPT_NAME_CASING_SNAKE_CASE", SCRIPT_NAME_CASING_SNAKE_CASE },
		{ "SCRIPT_NAME_CASING_KEBAB_CASE", SCRIPT_NAME_CASING_KEBAB_CASE },
		{ "SCRIPT_NAME_CASING_CAMEL_CASE", SCRIPT_NAME_CASING_CAMEL_CASE },
	};
	for (const auto &casing : CASINGS) {
		ClassDB::bind_integer_constant(get_class_static(), "ScriptNameCasing", casing.name, casing.value);
	}
}

Ref<Script> ScriptLanguage::make_template(const String &, const String &, const String &) const {
	return Ref<Script>();
}

Vector<ScriptLanguage::ScriptTemplate> ScriptLanguage::get_built_in_templates(const StringName &) {
	return Vector<ScriptTemplate>();
}

String ScriptLanguage::validate_path(const String &) const {
	return String();
}

Error ScriptLanguage::open_in_external_editor(const Ref<Script> &, int, int) {
	return ERR_UNAVAILABLE;
}

Error ScriptLanguage::complete_code(const String &, const String &, Object *, List<CodeCompletionOption> *, bool &,
		String &) {
	return ERR_UNAVAILABLE;
}

Error ScriptLanguage::lookup_code(const String &, const String &, const String &, Object *, LookupResult &) {
	return ERR_UNAVAILABLE;
}

String ScriptLanguage::get_global_class_name(const String &, String *, String *, bool *, bool *) const {
	return String();
}

void ScriptLanguage::get_core_type_words(List<String> *p_core_type_words) const {
	// Every built-in type name from String on, except Object.
	for (int32_t type = Variant::STRING; type < Variant::VARIANT_MAX; type++) {
		if (type != Variant::OBJECT) {
			p_core_type_words->push_back(Variant::get_type_name(Variant::Type(type)));
		}
	}
}

ScriptLanguage::CodeCompletionOption::CodeCompletionOption() {
}

ScriptLanguage::CodeCompletionOption::CodeCompletionOption(const String &p_text, CodeCompletionKind p_kind,
		int p_location) :
		kind(p_kind), display(p_text), insert_text(p_text), location(p_location) {
}

// Characters of `display` from each segment against the typed text, in one running walk over the typed
// text. Segments come from extensions too, so nothing outside either text is read: such a pair differs.
static int64_t count_differing_characters(const String &p_display, const String &p_base,
		const Vector<Pair<int, int>> &p_matches) {
	const int64_t display_length = p_display.length();
	const int64_t base_length = p_base.length();
	int64_t differing = 0;
	int64_t base_index = 0;
	for (int m = 0; m < p_matches.size(); m++) {
		const Pair<int, int> &segment = p_matches[m];
		const int64_t start = segment.first;
		const int64_t length = std::max<int64_t>(0, segment.second);
		// Only the pairs with both characters inside their texts can be equal.
		const int64_t first = std::max<int64_t>(0, -start);
		const int64_t last = std::min({ length, display_length - start, base_length - base_index });
		int64_t equal = 0;
		for (int64_t i = first; i < last; i++) {
			equal += p_display[start + i] == p_base[base_index + i] ? 1 : 0;
		}
		differing += length - equal;
		base_index += length;
	}
	return differing;
}

TypedArray<int64_t> ScriptLanguage::CodeCompletionOption::get_option_characteristics(const String &p_base) {
	if (!matches_dirty) {
		return characteristics;
	}
	characteristics.clear();
	if (p_base.is_empty()) {
		characteristics.push_back(location);
		matches_dirty = false;
		return characteristics;
	}
	characteristics.push_back(int64_t(matches.size()));
	const bool starts_at_zero = !matches.is_empty() && matches[0].first == 0;
	characteristics.push_back(starts_at_zero ? 0 : 1);
	characteristics.push_back(count_differing_characters(display, p_base, matches));
	characteristics.push_back(location);
	characteristics.push_back(matches.is_empty() ? 0 : matches[0].first);
	matches_dirty = false;
	return characteristics;
}

void ScriptLanguage::CodeCompletionOption::clear_characteristics() {
	characteristics = TypedArray<int64_t>();
}

TypedArray<int64_t> ScriptLanguage::CodeCompletionOption::get_option_cached_characteristics() const {
	if (matches_dirty) {
		REPORT_WARNING("Characteristics are not up to date.");
	}
	return characteristics;
}
