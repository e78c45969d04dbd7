#include "core/string/locale_tables.h"

#include "core/string/locale_number_formatting.h"
#include "core/string/locale_table_rows.h"

namespace {

// A code and what it maps to, in the small tables below; closed by an all-null row.
struct CodePair {
	const char *key;
	const char *value;
};

struct ScriptDefaultRow {
	const char *language;
	const char *script;
	const char *default_country;
	const char *countries; // Separated by commas.
};

// Codes separated by single blanks, all mapped to one plural-forms header.
struct PluralRuleRow {
	const char *codes;
	const char *rule;
};

const ScriptDefaultRow SCRIPT_DEFAULT_ROWS[] = {
	{ "az", "Latn", "", "AZ" },
	{ "az", "Arab", "", "IR" },
	{ "bs", "Latn", "", "BA" },
	{ "ff", "Latn", "", "BF,CM,GH,GM,GN,GW,LR,MR,NE,NG,SL,SN" },
	{ "pa", "Arab", "PK", "PK" },
	{ "pa", "Guru", "IN", "IN" },
	{ "sd", "Arab", "PK", "PK" },
	{ "sd", "Deva", "IN", "IN" },
	{ "shi", "Tfng", "", "MA" },
	{ "sr", "Cyrl", "", "BA,RS,XK" },
	{ "sr", "Latn", "", "ME" },
	{ "uz", "Latn", "", "UZ" },
	{ "uz", "Arab", "AF", "AF" },
	{ "vai", "Vaii", "", "LR" },
	{ "yue", "Hans", "CN", "CN" },
	{ "yue", "Hant", "HK", "HK" },
	{ "zh", "Hans", "CN", "CN,SG" },
	{ "zh", "Hant", "TW", "HK,MO,TW" },
	{ nullptr, nullptr, nullptr, nullptr },
};

const CodePair VARIANT_LANGUAGE_ROWS[] = {
	{ "valencia", "ca" },
	{ "iqtelif", "tt" },
	{ "saaho", "aa" },
	{ "tradnl", "es" },
	{ nullptr, nullptr },
};

const CodePair LOCALE_RENAME_ROWS[] = {
	{ "in", "id" },
	{ "iw", "he" },
	{ "no", "nb" },
	{ "C", "en" },
	{ nullptr, nullptr },
};

const CodePair COUNTRY_RENAME_ROWS[] = {
	{ "BU", "MM" },
	{ "KV", "XK" },
	{ "TP", "TL" },
	{ "UK", "GB" },
	{ nullptr, nullptr },
};

const PluralRuleRow PLURAL_RULE_ROWS[] = {
	{ "bm bo dz hnj id ig ii in ja jbo jv jw kde kea km ko lkt lo ms my nqo osa root sah ses sg "
			"su th to tpi vi wo yo yue zh",
			"nplurals=1; plural=0;" },
	{ "af an asa ast az bal bem bez bg brx ca ce cgg chr ckb da de dv ee el en eo es et eu fi fo "
			"fur fy gl gsw ha haw he hu ia io it jgo ji jmc ka kaj kcg kk kkj kl ks ksb ku ky lb lg lij "
			"mas mgo ml mn mr nah nb nd ne nl nn nnh no nr ny nyn om or os pap ps pt rm rof rwk saq sc "
			"sd sdh seh sn so sq ss ssy st sv sw syr ta te teo tig tk tn tr ts ug ur uz ve vo vun wae "
			"xh xog yi",
			"nplurals=2; plural=(n != 1);" },
	{ "ak bho csw ff fr guw hy kab ln mg nso pa pt_BR si ti wa",
			"nplurals=2; plural=(n > 1);" },
	{ "is mk",
			"nplurals=2; plural=(n%10==1 && n%100!=11);" },
	{ "tzm",
			"nplurals=2; plural=(n<=1 || (n>=11 && n<=99));" },
	{ "am as bn doi fa gu hi kn pcm zu",
			"nplurals=2; plural=(n==0 || n==1);" },
	{ "ceb fil tl",
			"nplurals=2; plural=(n==1 || n==2 || n==3 || (n%10!=4 && n%10!=6 && n%10!=9));" },
	{ "prg",
			"nplurals=3; plural=(n%10==0 || (n%100>=11 && n%100<=19) ? 0 : n%10==1 && n%100!=11 ? 1 : 2);" },
	{ "lv",
			"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);" },
	{ "lt",
			"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);" },
	{ "be hr ru sr uk",
			"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? "
			"1 : 2);" },
	{ "bs sh",
			"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1"
			" : 2);" },
	{ "lag",
			"nplurals=3; plural=(n==0 ? 0 : (n==0 || n==1) && n!=0 ? 1 : 2);" },
	{ "blo ksh",
			"nplurals=3; plural=(n==0 ? 0 : n==1 ? 1 : 2);" },
	{ "shi",
			"nplurals=3; plural=(n==0 || n==1 ? 0 : n>=2 && n<=10 ? 1 : 2);" },
	{ "pl",
			"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" },
	{ "mo",
			"nplurals=3; plural=(n==1 ? 0 : n==0 || (n!=1 && n%100>=1 && n%100<=19) ? 1 : 2);" },
	{ "iu iw naq sat se sma smi smj smn sms",
			"nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);" },
	{ "cs sk",
			"nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;" },
	{ "ro",
			"nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;" },
	{ "ga",
			"nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;" },
	{ "sl",
			"nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);" },
	{ "dsb hsb",
			"nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100>=3 && n%100<=4 ? 2 : 3);" },
	{ "gv",
			"nplurals=4; plural=(n%10==1 ? 0 : n%10==2 ? 1 : n%100==0 || n%100==20 || n%100==40 || n%100==60"
			" || n%100==80 ? 2 : 3);" },
	{ "gd",
			"nplurals=4; plural=(n==1 || n==11 ? 0 : n==2 || n==12 ? 1 : (n>=3 && n<=10) || (n>=13 && n<=19)"
			" ? 2 : 3);" },
	{ "br",
			"nplurals=5; plural=(n%10==1 && n%100!=11 && n%100!=71 && n%100!=91 ? 0 : n%10==2 && n%100!=12 "
			"&& n%100!=72 && n%100!=92 ? 1 : ((n%10>=3 && n%10<=4) || n%10==9) && (n%100<10 || n%100>19) && "
			"(n%100<70 || n%100>79) && (n%100<90 || n%100>99) ? 2 : n!=0 && n%1000000==0 ? 3 : 4);" },
	{ "mt",
			"nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : n==0 || (n%100>=3 && n%100<=10) ? 2 : n%100>=11 && "
			"n%100<=19 ? 3 : 4);" },
	{ "kw",
			"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n%100==2 || n%100==22 || n%100==42 || n%100==62 || "
			"n%100==82 || (n%1000==0 && ((n%100000>=1000 && n%100000<=20000) || n%100000==40000 || "
			"n%100000==60000 || n%100000==80000)) || (n!=0 && n%1000000==100000) ? 2 : n%100==3 || n%100==23"
			" || n%100==43 || n%100==63 || n%100==83 ? 3 : n!=1 && (n%100==1 || n%100==21 || n%100==41 || "
			"n%100==61 || n%100==81) ? 4 : 5);" },
	{ "ar ars",
			"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && "
			"n%100<=99 ? 4 : 5);" },
	{ "cy",
			"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n==3 ? 3 : n==6 ? 4 : 5);" },
	{ nullptr, nullptr },
};

LocaleTables &locale_tables() {
	static LocaleTables tables;
	return tables;
}

void fill_language_names(HashMap<String, String> &r_names) {
	r_names.clear();
	for (const LanguageRow *row = LANGUAGE_ROWS; row->code != nullptr; row++) {
		r_names[row->code] = String(row->name);
	}
}

void fill_script_defaults(Vector<ScriptDefault> &r_defaults) {
	r_defaults.resize(0);
	for (const ScriptDefaultRow *row = SCRIPT_DEFAULT_ROWS; row->language != nullptr; row++) {
		ScriptDefault entry;
		entry.language = row->language;
		entry.script = row->script;
		entry.default_country = row->default_country;
		const Vector<String> country_list = String(row->countries).split(",", false);
		for (int64_t i = 0; i < country_list.size(); i++) {
			entry.countries.insert(country_list[i]);
		}
		r_defaults.push_back(entry);
	}
}

void fill_script_names(HashMap<String, String> &r_names) {
	r_names.clear();
	for (const ScriptRow *row = SCRIPT_ROWS; row->code != nullptr; row++) {
		r_names[row->code] = String(row->name);
	}
}

// Rows whose replacement is empty are left out.
void fill_code_pairs(const CodePair *p_rows, HashMap<String, String> &r_map) {
	r_map.clear();
	for (const CodePair *row = p_rows; row->key != nullptr; row++) {
		if (row->value[0] != '\0') {
			r_map[row->key] = row->value;
		}
	}
}

// A language listed twice gets the union of its rows.
void fill_language_scripts(HashMap<String, HashSet<String>> &r_scripts) {
	r_scripts.clear();
	for (const LanguageRow *row = LANGUAGE_ROWS; row->code != nullptr; row++) {
		if (row->scripts == nullptr) {
			continue;
		}
		HashSet<String> &scripts = r_scripts[row->code];
		const Vector<String> script_list = String(row->scripts).split(" ");
		for (int64_t i = 0; i < script_list.size(); i++) {
			scripts.insert(script_list[i]);
		}
	}
}

void fill_country_names(HashMap<String, String> &r_names) {
	r_names.clear();
	for (const CountryRow *row = COUNTRY_ROWS; row->code != nullptr; row++) {
		r_names[row->code] = String(row->name);
	}
}

void fill_plural_rule_texts(HashMap<String, String> &r_texts) {
	r_texts.clear();
	for (const PluralRuleRow *row = PLURAL_RULE_ROWS; row->codes != nullptr; row++) {
		const String rule = row->rule;
		const Vector<String> code_list = String(row->codes).split(" ");
		for (int64_t i = 0; i < code_list.size(); i++) {
			r_texts[code_list[i]] = rule;
		}
	}
}

// The lower-case piece when it names a variant of p_language, else the empty String.
String variant_of(const String &p_piece, const String &p_language) {
	const String variant = p_piece.to_lower();
	const String *language = get_locale_tables().variant_languages.getptr(variant);
	if (language != nullptr && *language == p_language) {
		return variant;
	}
	return String();
}

Vector<String> split_keeping_empty(const String &p_text, const char *p_splitter) {
	if (p_text.is_empty()) {
		Vector<String> pieces;
		pieces.push_back(String());
		return pieces;
	}
	return p_text.split(p_splitter, true);
}

bool is_ascii_upper(char32_t p_char) {
	return p_char >= 'A' && p_char <= 'Z';
}

bool is_ascii_lower(char32_t p_char) {
	return p_char >= 'a' && p_char <= 'z';
}

} // namespace

const LocaleTables &get_locale_tables() {
	return locale_tables();
}

void fill_locale_tables() {
	LocaleTables &tables = locale_tables();
	fill_language_names(tables.language_names);
	fill_script_defaults(tables.script_defaults);
	fill_script_names(tables.script_names);
	fill_code_pairs(VARIANT_LANGUAGE_ROWS, tables.variant_languages);
	fill_code_pairs(LOCALE_RENAME_ROWS, tables.locale_renames);
	fill_language_scripts(tables.language_scripts);
	fill_country_names(tables.country_names);
	fill_code_pairs(COUNTRY_RENAME_ROWS, tables.country_renames);
	fill_plural_rule_texts(tables.plural_rule_texts);
	LocaleNumberFormatting::fill_number_system_index(tables.number_system_index);
}

void ParsedLocale::parse(const String &p_locale, bool p_add_defaults) {
	const LocaleTables &tables = get_locale_tables();
	const String locale = p_locale.replace("-", "_");
	const Vector<String> markers = locale.split("@", true);
	const String code = markers.is_empty() ? String() : markers[0];

	const Vector<String> pieces = split_keeping_empty(code, "_");
	language = pieces[0];
	script = String();
	country = String();
	variant = String();
	if (pieces.size() >= 2) {
		if (has_script_form(pieces[1])) {
			script = pieces[1];
		} else if (has_country_form(pieces[1])) {
			country = pieces[1];
		}
	}
	if (pieces.size() >= 3) {
		if (has_country_form(pieces[2])) {
			country = pieces[2];
		} else {
			const String piece_variant = variant_of(pieces[2], language);
			if (!piece_variant.is_empty()) {
				variant = piece_variant;
			}
		}
	}
	if (pieces.size() >= 4) {
		const String piece_variant = variant_of(pieces[3], language);
		if (!piece_variant.is_empty()) {
			variant = piece_variant;
		}
	}

	// The modifiers after "@", separated by ";": a script name ends them.
	const String modifiers = markers.size() >= 2 ? markers[1] : String();
	const Vector<String> modifier_list = split_keeping_empty(modifiers, ";");
	for (int64_t i = 0; i < modifier_list.size(); i++) {
		const String &modifier = modifier_list[i];
		const String name = modifier.to_lower();
		if (name == "cyrillic") {
			script = "Cyrl";
			break;
		}
		if (name == "latin") {
			script = "Latn";
			break;
		}
		if (name == "devanagari") {
			script = "Deva";
			break;
		}
		const String modifier_variant = variant_of(name, language);
		if (!modifier_variant.is_empty()) {
			variant = modifier_variant;
		}
	}

	if (const String *renamed = tables.locale_renames.getptr(language)) {
		language = *renamed;
	}
	if (const String *renamed = tables.country_renames.getptr(country)) {
		country = *renamed;
	}
	if (!tables.script_names.has(script)) {
		script = String();
	}

	if (!p_add_defaults) {
		return;
	}
	if (script.is_empty()) {
		for (int64_t i = 0; i < tables.script_defaults.size(); i++) {
			const ScriptDefault &entry = tables.script_defaults[i];
			if (entry.language == language && (country.is_empty() || entry.countries.has(country))) {
				script = entry.script;
				break;
			}
		}
	}
	if (!script.is_empty() && country.is_empty()) {
		for (int64_t i = 0; i < tables.script_defaults.size(); i++) {
			const ScriptDefault &entry = tables.script_defaults[i];
			if (entry.language == language && entry.script == script) {
				country = entry.default_country;
				break;
			}
		}
	}
}

bool ParsedLocale::has_script_form(const String &p_piece) {
	return p_piece.length() == 4 && is_ascii_upper(p_piece[0]) && is_ascii_lower(p_piece[1]) &&
			is_ascii_lower(p_piece[2]) && is_ascii_lower(p_piece[3]);
}

bool ParsedLocale::has_country_form(const String &p_piece) {
	return p_piece.length() == 2 && is_ascii_upper(p_piece[0]) && is_ascii_upper(p_piece[1]);
}

String ParsedLocale::to_string() const {
	String text = language;
	for (const String *part : { &script, &country, &variant }) {
		if (!part->is_empty()) {
			text += "_";
			text += *part;
		}
	}
	return text;
}
