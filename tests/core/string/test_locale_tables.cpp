#include "core/string/locale_operations.h"
#include "core/string/locale_tables.h"
#include "core/string/ustring.h"

#include "string_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

struct LocaleOperationsTestAccess {
	static const HashMap<String, int> &cache(const LocaleOperations &p_operations) {
		return p_operations.compare_cache;
	}
	static void plant(LocaleOperations &p_operations, const String &p_key, int p_score) {
		p_operations.compare_cache.insert(p_key, p_score);
	}
};

namespace {

class LocaleTablesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { fill_locale_tables(); }
};

struct LocaleCase {
	const char *locale;
	const char *expected;
};

TEST_F(LocaleTablesTest, StandardizeWithoutDefaults) {
	const LocaleCase cases[] = {
		{ "en-US", "en_US" },
		{ "en-us", "en" }, // A lower-case country is not recognised.
		{ "EN_US", "EN_US" }, // The language keeps its case.
		{ "en_US.UTF-8", "en" }, // Pieces en, US.UTF and 8: none is a country.
		{ "zh", "zh" },
		{ "ca_ES@valencia", "ca_ES_valencia" },
		{ "ca_ES_valencia", "ca_ES_valencia" },
		{ "ca_ES_VALENCIA", "ca_ES_valencia" },
		{ "es_ES_valencia", "es_ES" }, // valencia follows ca only.
		{ "ca_valencia", "ca" }, // Piece 1 is never a variant.
		{ "ca_Latn_ES_valencia", "ca_Latn_ES_valencia" },
		{ "sr@latin", "sr_Latn" },
		{ "uz@cyrillic", "uz_Cyrl" },
		{ "hi@Devanagari", "hi_Deva" },
		{ "ca@foo;valencia", "ca_valencia" }, // Modifiers go on past a variant ...
		{ "sr@latin;cyrillic", "sr_Latn" }, // ... and stop at the first script.
		{ "sr@x@latin", "sr" }, // Only the text between the first two "@" is read.
		{ "en_Zzzz_US", "en_US" }, // A script missing from the table is dropped.
		{ "iw_IL", "he_IL" },
		{ "in", "id" },
		{ "no", "nb" },
		{ "C", "en" },
		{ "en_UK", "en_GB" },
		{ "my_BU", "my_MM" },
		{ "", "" },
		{ "_", "" },
		{ "@", "" },
		{ "__US", "_US" },
	};
	for (const LocaleCase &c : cases) {
		SCOPED_TRACE(c.locale);
		EXPECT_EQ(LocaleOperations::standardize_locale(c.locale), c.expected);
	}
}

TEST_F(LocaleTablesTest, StandardizeWithDefaults) {
	const LocaleCase cases[] = {
		{ "zh", "zh_Hans_CN" },
		{ "zh_TW", "zh_Hant_TW" },
		{ "zh_HK", "zh_Hant_HK" },
		{ "zh_US", "zh_US" }, // No row lists US.
		{ "zh_Hant", "zh_Hant_TW" },
		{ "sr", "sr_Cyrl" }, // The row has no default country.
		{ "sr_ME", "sr_Latn_ME" },
		{ "sr_RS", "sr_Cyrl_RS" },
		{ "sr_Latn", "sr_Latn" },
		{ "az", "az_Latn" },
		{ "az_IR", "az_Arab_IR" },
		{ "pa", "pa_Arab_PK" },
		{ "pa_IN", "pa_Guru_IN" },
		{ "uz_Arab", "uz_Arab_AF" },
		{ "en", "en" },
		{ "no", "nb" },
		{ "", "" },
	};
	for (const LocaleCase &c : cases) {
		SCOPED_TRACE(c.locale);
		EXPECT_EQ(LocaleOperations::standardize_locale(c.locale, true), c.expected);
	}
}

TEST_F(LocaleTablesTest, ParsedLocaleKeepsItsParts) {
	ParsedLocale locale;
	locale.parse("ca-Latn-ES@valencia", false);
	EXPECT_EQ(locale.language, "ca");
	EXPECT_EQ(locale.script, "Latn");
	EXPECT_EQ(locale.country, "ES");
	EXPECT_EQ(locale.variant, "valencia");
	EXPECT_EQ(locale.to_string(), "ca_Latn_ES_valencia");

	// A second parse into the same value starts afresh.
	locale.parse("fr", false);
	EXPECT_EQ(locale.to_string(), "fr");
	EXPECT_TRUE(locale.script.is_empty());
	EXPECT_TRUE(locale.variant.is_empty());
}

struct CompareCase {
	const char *a;
	const char *b;
	int score;
};

TEST_F(LocaleTablesTest, CompareLocalesScores) {
	const CompareCase cases[] = {
		{ "en_US", "en_US", 10 },
		{ "en-US", "en_US", 10 }, // Equal once parsed.
		{ "en", "fr", 0 },
		{ "en", "en_US", 5 },
		{ "en_US", "en_GB", 4 },
		{ "zh", "zh_TW", 3 }, // Hans against Hant and CN against TW.
		{ "zh", "zh_CN", 10 }, // Defaults make both zh_Hans_CN.
		{ "sr", "sr_RS", 6 }, // Cyrl on both sides; RS on one.
		{ "ca_Latn_ES_valencia", "ca_Latn_ES", 7 }, // A variant on one side only does not count.
		{ "ca_ES_valencia", "ca_FR_valencia", 5 },
		{ "iw", "he", 10 },
		{ "", "en", 0 },
		{ "", "", 10 },
	};
	LocaleOperations operations;
	for (const CompareCase &c : cases) {
		SCOPED_TRACE(std::string(c.a) + " | " + c.b);
		EXPECT_EQ(operations.compare_locales(c.a, c.b), c.score);
		EXPECT_EQ(operations.compare_locales(c.b, c.a), c.score);
	}
}

TEST_F(LocaleTablesTest, CompareLocalesCachesOrderedPairsOfUnequalTexts) {
	LocaleOperations operations;
	const HashMap<String, int> &cache = LocaleOperationsTestAccess::cache(operations);

	EXPECT_EQ(operations.compare_locales("en", "en"), 10);
	EXPECT_EQ(cache.size(), 0u);

	EXPECT_EQ(operations.compare_locales("en", "en_US"), 5);
	EXPECT_EQ(operations.compare_locales("en", "en_US"), 5);
	EXPECT_EQ(operations.compare_locales("en_US", "en"), 5);
	ASSERT_EQ(cache.size(), 2u);
	EXPECT_EQ(cache.get("en|en_US"), 5);
	EXPECT_EQ(cache.get("en_US|en"), 5);

	// A stored score is answered without parsing again.
	LocaleOperationsTestAccess::plant(operations, "de|fr", 7);
	EXPECT_EQ(operations.compare_locales("de", "fr"), 7);
	EXPECT_EQ(operations.compare_locales("fr", "de"), 0);

	// Each server has its own cache.
	LocaleOperations other;
	EXPECT_EQ(other.compare_locales("de", "fr"), 0);
}

TEST_F(LocaleTablesTest, CompareLocalesFromSeveralThreads) {
	LocaleOperations operations;
	const CompareCase cases[] = {
		{ "en", "en_US", 5 },
		{ "en_US", "en_GB", 4 },
		{ "zh", "zh_TW", 3 },
		{ "sr", "sr_RS", 6 },
	};
	std::vector<std::thread> threads;
	std::vector<int> failures(4, 0);
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&, t] {
			for (int round = 0; round < 200; round++) {
				for (const CompareCase &c : cases) {
					// Fresh pairs too, so that threads insert while others read.
					const String suffix = round % 2 ? String("_") + String::num_int64(round * 4 + t) : String();
					if (operations.compare_locales(c.a, c.b) != c.score) {
						failures[t]++;
					}
					operations.compare_locales(String(c.a) + suffix, c.b);
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST_F(LocaleTablesTest, NamesOfCodesAndLocales) {
	EXPECT_EQ(LocaleOperations::get_locale_name("sr_Cyrl_RS"), "Serbian (Cyrillic), Serbia");
	EXPECT_EQ(LocaleOperations::get_locale_name("sr-Cyrl-RS"), "Serbian (Cyrillic), Serbia");
	EXPECT_EQ(LocaleOperations::get_locale_name("en_US"), "English, United States of America");
	EXPECT_EQ(LocaleOperations::get_locale_name("zh_Hant"), "Chinese (Traditional Han)");
	EXPECT_EQ(LocaleOperations::get_locale_name("ca_ES_valencia"), "Catalan, Spain"); // No variant shown.
	EXPECT_EQ(LocaleOperations::get_locale_name("iw_IL"), "Hebrew, Israel");
	EXPECT_EQ(LocaleOperations::get_locale_name("xx_YY"), "xx, YY");
	EXPECT_EQ(LocaleOperations::get_locale_name("en"), "English");
	EXPECT_EQ(LocaleOperations::get_locale_name(""), "");

	EXPECT_EQ(LocaleOperations::get_language_name("nb"), U"Norwegian Bokmål");
	EXPECT_EQ(LocaleOperations::get_language_name("mi"), U"Māori");
	EXPECT_EQ(LocaleOperations::get_script_name("Mymr"), "Myanmar / Burmese");
	EXPECT_EQ(LocaleOperations::get_country_name("FX"), "France, Metropolitan");
	// Lookups are exact: anything else comes back unchanged.
	EXPECT_EQ(LocaleOperations::get_language_name("EN"), "EN");
	EXPECT_EQ(LocaleOperations::get_script_name("latn"), "latn");
	EXPECT_EQ(LocaleOperations::get_country_name("us"), "us");
}

TEST_F(LocaleTablesTest, TellingRowsOfTheNameTables) {
	struct NameRow {
		const char *code;
		const char32_t *name;
	};
	const NameRow languages[] = {
		{ "en", U"English" },
		{ "zh", U"Chinese" },
		{ "pt", U"Portuguese" },
		{ "pa", U"Panjabi" },
		{ "ps", U"Pushto" },
		{ "km", U"Central Khmer" },
		{ "ky", U"Kirghiz" },
		{ "or", U"Odia" },
		{ "ase", U"American Sign Language" },
		{ "tok", U"Toki Pona" },
		{ "pr", U"Pirate" },
		{ "tlh", U"Klingon" },
		{ "sog", U"Sogdien" },
		{ "yuw", U"Papua New Guinea" },
		{ "nan", U"Min Nan Chinese" },
	};
	for (const NameRow &row : languages) {
		EXPECT_EQ(LocaleOperations::get_language_name(row.code), row.name) << row.code;
	}
	const NameRow scripts[] = {
		{ "Latn", U"Latin" },
		{ "Cyrl", U"Cyrillic" },
		{ "Deva", U"Devanagari" },
		{ "Hani", U"Han" },
		{ "Hans", U"Simplified Han" },
		{ "Cans", U"Unified Canadian Aboriginal" },
		{ "Geok", U"Khutsuri" },
		{ "Egyd", U"Egyptian demotic" },
		{ "Nkoo", U"N'ko" },
		{ "Piqd", U"Klingon" },
	};
	for (const NameRow &row : scripts) {
		EXPECT_EQ(LocaleOperations::get_script_name(row.code), row.name) << row.code;
	}
	const NameRow countries[] = {
		{ "AC", U"Ascension Island" },
		{ "AN", U"Netherlands Antilles" },
		{ "CP", U"Clipperton Island" },
		{ "CQ", U"Island of Sark" },
		{ "DG", U"Diego Garcia" },
		{ "EA", U"Ceuta and Melilla" },
		{ "EU", U"European Union" },
		{ "EZ", U"Eurozone" },
		{ "IC", U"Canary Islands" },
		{ "TA", U"Tristan da Cunha" },
		{ "XK", U"Kosovo" },
		{ "GB", U"United Kingdom" },
		{ "CD", U"Congo - Kinshasa" },
		{ "CG", U"Congo - Brazzaville" },
		{ "KN", U"St. Kitts and Nevis" },
		{ "UM", U"U.S. Outlying Islands" },
		{ "VN", U"Viet Nam" },
		{ "TW", U"Taiwan" },
		{ "HK", U"Hong Kong" },
		{ "MO", U"Macao" },
	};
	for (const NameRow &row : countries) {
		EXPECT_EQ(LocaleOperations::get_country_name(row.code), row.name) << row.code;
	}
}

TEST_F(LocaleTablesTest, CodeListsFollowTableOrder) {
	const Vector<String> languages = LocaleOperations::get_all_languages();
	ASSERT_EQ(languages.size(), 616);
	EXPECT_EQ(languages[0], "aa");
	EXPECT_EQ(languages[12], "agr"); // After ain: table order, not alphabetical.
	EXPECT_EQ(languages[615], "zza");
	// nan keeps the place of its first row.
	int64_t nan_at = -1;
	int64_t naq_at = -1;
	for (int64_t i = 0; i < languages.size(); i++) {
		nan_at = languages[i] == "nan" ? i : nan_at;
		naq_at = languages[i] == "naq" ? i : naq_at;
	}
	EXPECT_EQ(languages[nan_at - 1], "nah");
	EXPECT_EQ(naq_at, nan_at + 2);

	const Vector<String> scripts = LocaleOperations::get_all_scripts();
	ASSERT_EQ(scripts.size(), 191);
	EXPECT_EQ(scripts[0], "Adlm");
	EXPECT_EQ(scripts[190], "Zanb");

	const Vector<String> countries = LocaleOperations::get_all_countries();
	ASSERT_EQ(countries.size(), 261);
	EXPECT_EQ(countries[0], "AC");
	EXPECT_EQ(countries[260], "ZW");
	EXPECT_EQ(countries[52], "CR");
	EXPECT_EQ(countries[53], "CQ");
}

TEST_F(LocaleTablesTest, SmallTablesAndTheirSizes) {
	const LocaleTables &tables = get_locale_tables();
	EXPECT_EQ(tables.language_names.size(), 616u);
	EXPECT_EQ(tables.script_names.size(), 191u);
	EXPECT_EQ(tables.country_names.size(), 261u);
	EXPECT_EQ(tables.language_scripts.size(), 614u);
	EXPECT_FALSE(tables.language_scripts.has("ase"));
	EXPECT_FALSE(tables.language_scripts.has("tok"));
	EXPECT_EQ(tables.script_defaults.size(), 18);
	EXPECT_EQ(tables.plural_rule_texts.size(), 219u);
	EXPECT_EQ(tables.number_system_index.size(), 92u);
	EXPECT_EQ(tables.locale_renames.size(), 4u);
	EXPECT_EQ(tables.country_renames.size(), 4u);
	EXPECT_EQ(tables.variant_languages.size(), 4u);

	const ScriptDefault &ff = tables.script_defaults[3];
	EXPECT_EQ(ff.language, "ff");
	EXPECT_EQ(ff.countries.size(), 12u);
	EXPECT_TRUE(ff.default_country.is_empty());

	// Filling again gives the same tables, not doubled ones.
	fill_locale_tables();
	EXPECT_EQ(tables.language_names.size(), 616u);
	EXPECT_EQ(tables.script_defaults.size(), 18);
	EXPECT_EQ(tables.language_scripts.get("nan").size(), 4u);
}

TEST_F(LocaleTablesTest, PluralRulesOfLocales) {
	const LocaleCase cases[] = {
		{ "pt_BR", "nplurals=2; plural=(n > 1);" },
		{ "pt_PT", "nplurals=2; plural=(n != 1);" }, // Through pt.
		{ "iw", "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);" }, // Its own row.
		{ "iw_IL", "nplurals=2; plural=(n != 1);" }, // Parses to he_IL, then he.
		{ "pt-BR", "nplurals=2; plural=(n > 1);" }, // Through pt_BR once parsed.
		{ "zh_Hant_TW", "nplurals=1; plural=0;" },
		{ "root", "nplurals=1; plural=0;" },
		{ "ar", "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && n%100<=99 ? 4 : 5);" },
		{ "cs", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;" },
		{ "xx", "" },
		{ "", "" },
	};
	for (const LocaleCase &c : cases) {
		SCOPED_TRACE(c.locale);
		EXPECT_EQ(LocaleOperations::get_plural_rules(c.locale), c.expected);
	}
}

TEST_F(LocaleTablesTest, ScriptsALocaleMayUse) {
	struct ScriptCase {
		const char *locale;
		const char *script;
		bool supported;
	};
	const ScriptCase cases[] = {
		{ "ja", "Hira", true },
		{ "ja", "Jpan", true }, // A set member the script table does not name.
		{ "sr", "Cyrl", true },
		{ "sr", "Latn", true },
		{ "en", "Cyrl", false },
		{ "en", "Latn", true },
		{ "en", "Dsrt", true },
		{ "de", "Runr", true },
		{ "zh_TW", "Hant", true }, // From the defaults.
		{ "nan", "Latn", true }, // The union of its two rows.
		{ "nan", "Hani", true },
		{ "ase", "Latn", false }, // No script row.
		{ "tok", "Latn", false },
		{ "xx", "Latn", false },
		{ "iw", "Hebr", true }, // Renamed to he first.
	};
	for (const ScriptCase &c : cases) {
		SCOPED_TRACE(std::string(c.locale) + " " + c.script);
		EXPECT_EQ(LocaleOperations::locale_supports_script(c.locale, c.script), c.supported);
	}
}

} // namespace
