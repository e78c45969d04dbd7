#pragma once

// The built-in rows of language, script and country codes in table order, each array closed by an
// all-null row. Written by tools/generate_locale_tables.py.

// A language code, its English name and the scripts it is written in, separated by single blanks.
// `scripts` is null for a language that has no script row.
struct LanguageRow {
	const char *code;
	const char32_t *name;
	const char *scripts;
};

// A script's English name and its four-letter code.
struct ScriptRow {
	const char32_t *name;
	const char *code;
};

// A country's two-letter code and its English name.
struct CountryRow {
	const char *code;
	const char32_t *name;
};

extern const LanguageRow LANGUAGE_ROWS[];
extern const ScriptRow SCRIPT_ROWS[];
extern const CountryRow COUNTRY_ROWS[];
