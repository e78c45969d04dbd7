#pragma once

#include "core/os/mutex.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

// The translation server's operations on locale codes, over the tables of fill_locale_tables: bring a
// code into its standard form language[_Script][_COUNTRY][_variant], score how close two locales are,
// name a locale for display, pick a locale's plural rules and tell whether it may be written in a
// script. Lookups of codes are exact and case-sensitive; a code missing from a table passes through
// the name operations unchanged. Nothing here reports an error.
//
// The translation server owns one instance, for its comparison cache; everything else is static.
class LocaleOperations {
	friend struct LocaleOperationsTestAccess;

	// Scores by the two codes joined with "|", in the order given. Translation domains compare from
	// any thread, so the cache has its own lock.
	mutable NonRecursiveMutex compare_mutex;
	mutable HashMap<String, int> compare_cache;

public:
	// The code in standard form; with p_add_defaults a missing script and country are filled in from
	// the language's defaults ("zh" gives "zh_Hans_CN").
	static String standardize_locale(const String &p_locale, bool p_add_defaults = false);
	// 10 for the same locale, 0 for different languages, else 5 plus 1 for each of script, country
	// and variant present on both sides and equal, minus 1 for each present on both sides and
	// different. Results are cached per ordered pair of texts.
	int compare_locales(const String &p_locale_a, const String &p_locale_b) const;

	static String get_language_name(const String &p_language);
	static String get_script_name(const String &p_script);
	static String get_country_name(const String &p_country);
	// "Language (Script), Country" from the English names, without the variant.
	static String get_locale_name(const String &p_locale);

	// The codes in table order.
	static Vector<String> get_all_languages();
	static Vector<String> get_all_scripts();
	static Vector<String> get_all_countries();

	// The plural-forms header for the locale itself, else for its language and country, else for its
	// language; empty when none is known.
	static String get_plural_rules(const String &p_locale);
	// Whether the locale's script (with defaults) is p_script, or its language is written in it.
	static bool locale_supports_script(const String &p_locale, const String &p_script);
};
