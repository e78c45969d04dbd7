#include "core/string/locale_operations.h"

#include "core/string/locale_tables.h"

namespace {

constexpr int SCORE_SAME_LOCALE = 10;
constexpr int SCORE_OTHER_LANGUAGE = 0;
constexpr int SCORE_SAME_LANGUAGE = 5;

// +1 when both parts are present and equal, -1 when both are present and differ, else 0.
int part_score(const String &p_a, const String &p_b) {
	if (p_a.is_empty() || p_b.is_empty()) {
		return 0;
	}
	return p_a == p_b ? 1 : -1;
}

int score_locales(const String &p_locale_a, const String &p_locale_b) {
	ParsedLocale a;
	a.parse(p_locale_a, true);
	ParsedLocale b;
	b.parse(p_locale_b, true);
	if (a.language == b.language && a.script == b.script && a.country == b.country && a.variant == b.variant) {
		return SCORE_SAME_LOCALE;
	}
	if (a.language != b.language) {
		return SCORE_OTHER_LANGUAGE;
	}
	return SCORE_SAME_LANGUAGE + part_score(a.script, b.script) + part_score(a.country, b.country) +
			part_score(a.variant, b.variant);
}

String name_or_code(const HashMap<String, String> &p_names, const String &p_code) {
	const String *name = p_names.getptr(p_code);
	return name == nullptr ? p_code : *name;
}

template <class V>
Vector<String> keys_of(const HashMap<String, V> &p_map) {
	Vector<String> keys;
	for (const KeyValue<String, V> &entry : p_map) {
		keys.push_back(entry.key);
	}
	return keys;
}

} // namespace

String LocaleOperations::standardize_locale(const String &p_locale, bool p_add_defaults) {
	ParsedLocale locale;
	locale.parse(p_locale, p_add_defaults);
	return locale.to_string();
}

int LocaleOperations::compare_locales(const String &p_locale_a, const String &p_locale_b) const {
	if (p_locale_a == p_locale_b) {
		return SCORE_SAME_LOCALE;
	}
	const String key = p_locale_a + "|" + p_locale_b;
	{
		MutexGuard guard(compare_mutex);
		if (const int *score = compare_cache.getptr(key)) {
			return *score;
		}
	}
	// Scored outside the lock: two threads that race on one pair compute the same score.
	const int score = score_locales(p_locale_a, p_locale_b);
	MutexGuard guard(compare_mutex);
	compare_cache.insert(key, score);
	return score;
}

String LocaleOperations::get_language_name(const String &p_language) {
	return name_or_code(get_locale_tables().language_names, p_language);
}

String LocaleOperations::get_script_name(const String &p_script) {
	return name_or_code(get_locale_tables().script_names, p_script);
}

String LocaleOperations::get_country_name(const String &p_country) {
	return name_or_code(get_locale_tables().country_names, p_country);
}

String LocaleOperations::get_locale_name(const String &p_locale) {
	const Vector<String> pieces = standardize_locale(p_locale).split("_", true);
	if (pieces.is_empty()) {
		return String();
	}
	String script;
	String country;
	if (pieces.size() >= 2) {
		if (ParsedLocale::has_script_form(pieces[1])) {
			script = pieces[1];
		} else if (ParsedLocale::has_country_form(pieces[1])) {
			country = pieces[1];
		}
	}
	if (country.is_empty() && pieces.size() >= 3 && ParsedLocale::has_country_form(pieces[2])) {
		country = pieces[2];
	}

	String name = get_language_name(pieces[0]);
	if (!script.is_empty()) {
		name += " (" + get_script_name(script) + ")";
	}
	if (!country.is_empty()) {
		name += ", " + get_country_name(country);
	}
	return name;
}

Vector<String> LocaleOperations::get_all_languages() {
	return keys_of(get_locale_tables().language_names);
}

Vector<String> LocaleOperations::get_all_scripts() {
	return keys_of(get_locale_tables().script_names);
}

Vector<String> LocaleOperations::get_all_countries() {
	return keys_of(get_locale_tables().country_names);
}

String LocaleOperations::get_plural_rules(const String &p_locale) {
	const HashMap<String, String> &texts = get_locale_tables().plural_rule_texts;
	if (const String *rules = texts.getptr(p_locale)) {
		return *rules;
	}
	ParsedLocale locale;
	locale.parse(p_locale, false);
	if (!locale.country.is_empty()) {
		if (const String *rules = texts.getptr(locale.language + "_" + locale.country)) {
			return *rules;
		}
	}
	if (const String *rules = texts.getptr(locale.language)) {
		return *rules;
	}
	return String();
}

bool LocaleOperations::locale_supports_script(const String &p_locale, const String &p_script) {
	ParsedLocale locale;
	locale.parse(p_locale, true);
	if (locale.script == p_script) {
		return true;
	}
	const HashSet<String> *scripts = get_locale_tables().language_scripts.getptr(locale.language);
	return scripts != nullptr && scripts->has(p_script);
}
