#pragma once

#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include <cstdint>

// The script a language is written in by default, in the countries listed.
struct ScriptDefault {
	String language;
	String script;
	String default_country; // Given to a locale of this language and script without a country; may be empty.
	HashSet<String> countries;
};

// The built-in tables behind the translation server's locale operations: one set for the process,
// filled by fill_locale_tables when a server is constructed (at start-up, on the main thread) and
// only read afterwards. Maps iterate in insertion order, which is table order.
struct LocaleTables {
	HashMap<String, String> language_names; // Language code to English name.
	Vector<ScriptDefault> script_defaults; // Walked in order; the first matching row wins.
	HashMap<String, String> script_names; // Four-letter script code to English name.
	HashMap<String, String> variant_languages; // Variant name to the one language it may follow.
	HashMap<String, String> locale_renames; // Obsolete language code to its replacement.
	HashMap<String, HashSet<String>> language_scripts; // Language code to the scripts it is written in.
	HashMap<String, String> country_names; // Two-letter country code to English name.
	HashMap<String, String> country_renames; // Obsolete country code to its replacement.
	HashMap<String, String> plural_rule_texts; // Locale or language code to its plural-forms header.
	HashMap<String, int32_t> number_system_index; // Locale code to its row of locale number systems.
};

// The process's tables; empty until fill_locale_tables has run.
const LocaleTables &get_locale_tables();

// Clears every table and fills it again from the built-in rows, in table order.
void fill_locale_tables();

// A locale code taken apart: language[_Script][_COUNTRY][_variant]. Every part may be empty.
struct ParsedLocale {
	String language;
	String script;
	String country;
	String variant;

	// Reads any spelling of a locale code ("en-US", "sr@latin", "ca_ES_valencia", "iw_IL.UTF-8"),
	// renames obsolete codes and drops unknown scripts. With p_add_defaults, a missing script and
	// then a missing country are taken from the language's script defaults.
	void parse(const String &p_locale, bool p_add_defaults);
	// The parts that are present, joined by "_".
	String to_string() const;

	// Four ASCII letters, the first upper case and the rest lower case: "Latn".
	static bool has_script_form(const String &p_piece);
	// Two upper-case ASCII letters: "US".
	static bool has_country_form(const String &p_piece);
};
