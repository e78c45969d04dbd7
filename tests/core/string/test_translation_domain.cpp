#include "core/string/translation_domain.h"

#include "core/variant/typed_array.h"

#include "tests/support/error_capture.h"
#include "translation_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string RLO = "\xE2\x80\xAE"; // U+202E
const std::string PDF = "\xE2\x80\xAC"; // U+202C

class TranslationDomainTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_translation_classes(); }

	TranslationEnvironment environment;
	Ref<TranslationDomain> domain;

	void SetUp() override {
		domain.instantiate();
		environment.server->set_locale("de_DE");
		environment.server->set_fallback("en");
	}

	std::string translate(const char *p_message) const { return utf8_of(domain->translate(p_message)); }
	std::string pseudolocalize(const String &p_message) const {
		return utf8_of(domain->pseudolocalize(StringName(p_message)));
	}
	// Every transform off, as a base for tests of one at a time.
	void switch_transforms_off() {
		domain->set_pseudolocalization_accents_enabled(false);
		domain->set_pseudolocalization_double_vowels_enabled(false);
		domain->set_pseudolocalization_fake_bidi_enabled(false);
		domain->set_pseudolocalization_override_enabled(false);
	}
};

std::vector<std::string> locales_of(const TypedArray<Translation> &p_translations) {
	std::vector<std::string> locales;
	for (int64_t i = 0; i < p_translations.size(); i++) {
		locales.push_back(utf8_of(Ref<Translation>(p_translations[i])->get_locale()));
	}
	return locales;
}

TEST_F(TranslationDomainTest, BestMatchingCatalogueAnswers) {
	// Scores against de_DE: de 5, de_AT 4, de_DE 10, fr 0.
	domain->add_translation(make_catalogue("fr", { { "Hello", "Bonjour" }, { "Only French", "Seulement" } }));
	domain->add_translation(make_catalogue("de_AT", { { "Hello", "Servus" }, { "Bye", "Baba" } }));
	domain->add_translation(make_catalogue("de", { { "Hello", "Hallo" }, { "Tie", "first" } }));
	domain->add_translation(make_catalogue("de", { { "Tie", "second" } }));
	domain->add_translation(make_catalogue("de_DE", { { "Exact", "genau" } }));
	domain->add_translation(make_catalogue("de_DE", { { "Exact", "later" }, { "Hello", "Guten Tag" } }));

	EXPECT_EQ(translate("Hello"), "Guten Tag");
	// The later of two equally good catalogues wins.
	EXPECT_EQ(translate("Tie"), "second");
	// A perfect match ends the scan, so a later perfect match is not asked.
	EXPECT_EQ(translate("Exact"), "genau");
	// Catalogues without the message do not raise the bar.
	EXPECT_EQ(translate("Bye"), "Baba");
	// Unrelated locales never answer.
	EXPECT_EQ(translate("Only French"), "Only French");

	EXPECT_EQ(utf8_of(domain->get_translation_object("de_CH")->get_locale()), "de");
	EXPECT_EQ(utf8_of(domain->get_translation_object("de_DE")->get_locale()), "de_DE");
	EXPECT_TRUE(domain->get_translation_object("ja").is_null());
}

TEST_F(TranslationDomainTest, FallbackLocaleIsTriedWhenNothingMatched) {
	domain->add_translation(make_catalogue("de", { { "Hello", "Hallo" } }));
	domain->add_translation(make_catalogue("en", { { "Hello", "Hi" }, { "Colour", "Color" } }));
	domain->add_translation(make_catalogue("e", { { "Short", "tried" } }));

	EXPECT_EQ(translate("Hello"), "Hallo");
	EXPECT_EQ(translate("Colour"), "Color");
	EXPECT_EQ(utf8_of(domain->translate_plural("Colour", "Colours", 1)), "Color");
	// A fallback of one character names no language and is not tried.
	environment.server->set_fallback("e");
	EXPECT_EQ(translate("Short"), "Short");
	EXPECT_EQ(translate("Colour"), "Colour");
}

TEST_F(TranslationDomainTest, LocaleOverrideIsStoredStandardised) {
	domain->add_translation(make_catalogue("de", { { "Hello", "Hallo" } }));
	domain->add_translation(make_catalogue("fr_FR", { { "Hello", "Bonjour" } }));
	domain->set_locale_override("fr-FR");
	EXPECT_EQ(utf8_of(domain->get_locale_override()), "fr_FR");
	EXPECT_EQ(translate("Hello"), "Bonjour");
	domain->set_locale_override("");
	EXPECT_EQ(utf8_of(domain->get_locale_override()), "");
	EXPECT_EQ(translate("Hello"), "Hallo");
}

TEST_F(TranslationDomainTest, DisabledDomainReturnsItsInput) {
	domain->add_translation(make_catalogue("de", { { "apple", "Apfel" } }));
	domain->set_pseudolocalization_enabled(true);
	domain->set_enabled(false);
	EXPECT_EQ(translate("apple"), "apple");
	const std::pair<int, const char *> plural_cases[] = { { 1, "apple" }, { 0, "apples" }, { 2, "apples" },
		{ -1, "apples" } };
	for (const auto &[n, expected] : plural_cases) {
		EXPECT_EQ(utf8_of(domain->translate_plural("apple", "apples", n)), expected) << "n = " << n;
	}
}

TEST_F(TranslationDomainTest, PluralRequestsUseTheCataloguesRules) {
	Ref<Translation> catalogue = make_catalogue("de", {});
	Vector<String> forms;
	forms.push_back("Apfel");
	forms.push_back(utf8_text("Äpfel"));
	catalogue->add_plural_message("apple", forms);
	domain->add_translation(catalogue);
	domain->set_pseudolocalization_enabled(true);

	EXPECT_EQ(utf8_of(domain->translate_plural("apple", "apples", 1)), "Apfel");
	// Plural answers are never pseudolocalized; untranslated ones pick by n.
	EXPECT_EQ(utf8_of(domain->translate_plural("apple", "apples", 3)), "Äpfel");
	EXPECT_EQ(utf8_of(domain->translate_plural("pear", "pears", 3)), "pears");
	EXPECT_EQ(utf8_of(domain->translate_plural("pear", "pears", 1)), "pear");
	// Singular answers are, whether translated or not.
	EXPECT_EQ(translate("apple"), "[Åṕf́éł]");
	EXPECT_EQ(translate("pear"), "[ṕéáŕ]");
}

TEST_F(TranslationDomainTest, CatalogueSetKeepsInsertionOrderAndIdentity) {
	const Ref<Translation> first = make_catalogue("de", {});
	const Ref<Translation> second = make_catalogue("fr", {});
	const Ref<Translation> third = make_catalogue("de", {});
	domain->add_translation(first);
	domain->add_translation(second);
	domain->add_translation(first);
	domain->add_translation(third);
	EXPECT_EQ(locales_of(domain->get_translations()), (std::vector<std::string>{ "de", "fr", "de" }));
	EXPECT_EQ(utf8_list(domain->get_loaded_locales()), (std::vector<std::string>{ "de", "fr" }));

	EXPECT_TRUE(domain->has_translation(second));
	EXPECT_EQ(domain->find_translations("de", true).size(), 2u);
	EXPECT_EQ(domain->find_translations("de_AT", true).size(), 0u);
	EXPECT_EQ(domain->find_translations("de_AT", false).size(), 2u);
	EXPECT_TRUE(domain->has_translation_for_locale("fr", true));
	EXPECT_FALSE(domain->has_translation_for_locale("fr_FR", true));
	EXPECT_TRUE(domain->has_translation_for_locale("fr_FR", false));

	// Removing one moves the last into its place; removing an absent one does nothing.
	domain->remove_translation(first);
	domain->remove_translation(first);
	EXPECT_FALSE(domain->has_translation(first));
	EXPECT_EQ(domain->get_translations().size(), 2);
	EXPECT_EQ(Ref<Translation>(domain->get_translations()[0]), third);

	ErrorCapture errors;
	domain->add_translation(Ref<Translation>());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_translation.is_null()\" is true.");
	EXPECT_EQ(errors.last().message, "Invalid translation provided.");
	EXPECT_EQ(domain->get_translations().size(), 2);

	domain->clear();
	EXPECT_EQ(domain->get_translations().size(), 0);
	EXPECT_FALSE(domain->has_translation_for_locale("de", false));
}

TEST_F(TranslationDomainTest, PseudolocalizationWithTheDefaults) {
	EXPECT_EQ(pseudolocalize("Hello %s"), "[Ĥéłłô %s]");
	EXPECT_EQ(pseudolocalize(""), "");
	EXPECT_EQ(pseudolocalize(utf8_text("ÄNDERN 42")), "[ÄйÐÉŘй 42]");

	domain->add_translation(make_catalogue("de", { { "Hello", "Hallo" } }));
	domain->set_pseudolocalization_enabled(true);
	EXPECT_EQ(translate("Hello"), "[Ĥáłłô]");
	EXPECT_EQ(translate("Bye"), "[ßýé]");
}

TEST_F(TranslationDomainTest, PseudolocalizationTransformsAndPlaceholders) {
	enum Transform { OVERRIDE, DOUBLE_VOWELS, ACCENTS, FAKE_BIDI, ACCENTS_WITHOUT_SKIPPING };
	struct TransformCase {
		Transform transform;
		const char *input;
		std::string output;
	};
	const TransformCase cases[] = {
		{ OVERRIDE, "100%s", "***%s" },
		{ OVERRIDE, "Hi %d!", "***%d*" },
		{ OVERRIDE, "%q", "**" },
		{ OVERRIDE, "50%", "***" },
		{ DOUBLE_VOWELS, "100%s", "100%s" },
		{ DOUBLE_VOWELS, "Audio %o", "AAuudiioo %o" },
		{ ACCENTS, "100%s", "100%s" },
		{ ACCENTS, "%q", "%q\xCC\x81" },
		{ ACCENTS, "50%", "50%" },
		{ ACCENTS, "%x%X%f%c", "%x%X%f%c" },
		{ ACCENTS_WITHOUT_SKIPPING, "100%s", "100%š" },
		{ FAKE_BIDI, "100%s", RLO + "100" + PDF + "%s" + RLO + PDF },
		{ FAKE_BIDI, "a\nb", RLO + "a" + PDF + "\n" + RLO + "b" + PDF },
		{ FAKE_BIDI, "%", RLO + "%" + PDF },
	};
	for (const TransformCase &c : cases) {
		SCOPED_TRACE(c.input);
		switch_transforms_off();
		domain->set_pseudolocalization_skip_placeholders_enabled(c.transform != ACCENTS_WITHOUT_SKIPPING);
		domain->set_pseudolocalization_override_enabled(c.transform == OVERRIDE);
		domain->set_pseudolocalization_double_vowels_enabled(c.transform == DOUBLE_VOWELS);
		domain->set_pseudolocalization_accents_enabled(c.transform == ACCENTS || c.transform == ACCENTS_WITHOUT_SKIPPING);
		domain->set_pseudolocalization_fake_bidi_enabled(c.transform == FAKE_BIDI);
		domain->set_pseudolocalization_prefix("");
		domain->set_pseudolocalization_suffix("");
		String input;
		input.append_utf8(c.input);
		EXPECT_EQ(pseudolocalize(input), c.output);
	}
}

TEST_F(TranslationDomainTest, PseudolocalizationTransformsRunInOrder) {
	switch_transforms_off();
	domain->set_pseudolocalization_override_enabled(true);
	domain->set_pseudolocalization_double_vowels_enabled(true);
	// The stars leave no vowels to double.
	EXPECT_EQ(pseudolocalize("Hi %d!"), "[***%d*]");

	// Doubled vowels are then accented, then wrapped.
	domain->set_pseudolocalization_override_enabled(false);
	domain->set_pseudolocalization_accents_enabled(true);
	domain->set_pseudolocalization_fake_bidi_enabled(true);
	domain->set_pseudolocalization_prefix("<<");
	domain->set_pseudolocalization_suffix(">>");
	EXPECT_EQ(pseudolocalize("Go"), "<<" + RLO + "Ĝôô" + PDF + ">>");
}

TEST_F(TranslationDomainTest, PseudolocalizationExpansion) {
	switch_transforms_off();
	struct ExpansionCase {
		float ratio;
		const char *input;
		std::string output;
	};
	const ExpansionCase cases[] = {
		{ 0.0f, "abc", "[abc]" },
		{ 1.0f, "0123456789", "[_____0123456789_____]" },
		// The padding counts the text before any transform and is truncated.
		{ 0.25f, "0123456789", "[_0123456789_]" },
		{ 0.5f, "abc", "[abc]" },
		{ 2.0f, "%s", "[__%s__]" },
	};
	for (const ExpansionCase &c : cases) {
		SCOPED_TRACE(c.ratio);
		domain->set_pseudolocalization_expansion_ratio(c.ratio);
		EXPECT_EQ(pseudolocalize(c.input), c.output);
	}

	// A negative ratio makes the repeat refuse its count: no padding, prefix and suffix still added.
	domain->set_pseudolocalization_expansion_ratio(-1.0f);
	ErrorCapture errors;
	EXPECT_EQ(pseudolocalize("abcd"), "[abcd]");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "repeat");
	EXPECT_EQ(errors.last().message, "Parameter count should be a positive number.");
}

TEST_F(TranslationDomainTest, SettingsAreProperties) {
	EXPECT_TRUE(bool(domain->get("enabled")));
	domain->set("pseudolocalization_prefix", "{");
	domain->set("pseudolocalization_expansion_ratio", 0.5);
	domain->set("pseudolocalization_accents_enabled", false);
	EXPECT_EQ(utf8_of(domain->get_pseudolocalization_prefix()), "{");
	EXPECT_FLOAT_EQ(domain->get_pseudolocalization_expansion_ratio(), 0.5f);
	EXPECT_EQ(pseudolocalize("abcd"), "{_abcd_]");

	// Scripts translate with the context left out, and get the catalogues as a typed array.
	domain->add_translation(make_catalogue("de", { { "Hello", "Hallo" } }));
	const Variant message = StringName("Hello");
	const Variant *arguments[] = { &message };
	Callable::CallError error;
	EXPECT_EQ(utf8_of(String(domain->callp("translate", arguments, 1, error))), "Hallo");
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	const Array listed = domain->callp("get_translations", nullptr, 0, error);
	EXPECT_TRUE(listed.is_typed());
	EXPECT_EQ(listed.size(), 1);
}

} // namespace
