#include "core/string/translation_server.h"

#include "tests/core/config/project_settings_test_support.h"
#include "core/io/resource_loader.h"
#include "core/string/locale_number_formatting.h"

#include "tests/support/error_capture.h"
#include "translation_test_support.h"
#include "tests/core/io/resource_table_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TranslationServerTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_translation_classes(); }

	TranslationEnvironment environment;
	TranslationServer *server = nullptr;

	void SetUp() override { server = environment.server; }
	int notices() const { return environment.main_loop->notices; }
};

TEST_F(TranslationServerTest, SetLocaleStandardisesAndAnnouncesChanges) {
	EXPECT_EQ(TranslationServer::get_singleton(), server);
	EXPECT_EQ(utf8_of(server->get_locale()), "en");

	server->set_locale("en-US");
	EXPECT_EQ(utf8_of(server->get_locale()), "en_US");
	EXPECT_EQ(notices(), 1);
	// The same locale in another spelling changes nothing.
	server->set_locale("en_US");
	server->set_locale("en-US");
	EXPECT_EQ(notices(), 1);

	ErrorCapture errors;
	server->set_locale("");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "set_locale");
	EXPECT_EQ(errors.last().error, "Condition \"p_locale.is_empty()\" is true.");
	EXPECT_EQ(errors.last().message, "Locale cannot be an empty string.");
	EXPECT_EQ(utf8_of(server->get_locale()), "en_US");
	EXPECT_EQ(notices(), 1);

	// The fallback is kept as given.
	server->set_fallback("pt-BR");
	EXPECT_EQ(utf8_of(server->get_fallback()), "pt-BR");
	EXPECT_EQ(notices(), 1);
}

TEST_F(TranslationServerTest, ToolLocalePicksTheBestCatalogue) {
	server->set_fallback("es");
	server->set_locale("en_GB");
	EXPECT_EQ(utf8_of(server->get_tool_locale()), "es");

	server->add_translation(make_catalogue("fr", {}));
	server->add_translation(make_catalogue("en_US", {}));
	EXPECT_EQ(utf8_of(server->get_tool_locale()), "en_US");

	// A catalogue for the current locale gives the current locale's own text.
	server->add_translation(make_catalogue("en-GB", {}));
	EXPECT_EQ(utf8_of(server->get_tool_locale()), "en_GB");
}

TEST_F(TranslationServerTest, DomainsByName) {
	EXPECT_TRUE(server->has_domain(StringName()));
	EXPECT_FALSE(server->has_domain("editor"));
	const Ref<TranslationDomain> main_domain = server->get_or_add_domain(StringName());
	const Ref<TranslationDomain> editor = server->get_or_add_domain("editor");
	EXPECT_NE(editor, main_domain);
	EXPECT_EQ(server->get_or_add_domain("editor"), editor);
	EXPECT_TRUE(server->has_domain("editor"));

	ErrorCapture errors;
	server->remove_domain("absent");
	EXPECT_TRUE(errors.empty());
	server->remove_domain(StringName());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "remove_domain");
	EXPECT_EQ(errors.last().error, "Condition \"p_domain == StringName()\" is true.");
	EXPECT_EQ(errors.last().message, "Cannot remove main translation domain.");
	EXPECT_EQ(server->get_or_add_domain(StringName()), main_domain);

	server->remove_domain("editor");
	EXPECT_FALSE(server->has_domain("editor"));
	// The removed domain lives on while referenced; asking again makes a new one.
	EXPECT_TRUE(editor->is_enabled());
	EXPECT_NE(server->get_or_add_domain("editor"), editor);
}

TEST_F(TranslationServerTest, RequestsGoToTheMainDomain) {
	server->set_locale("de");
	const Ref<Translation> german = make_catalogue("de", { { "Hello", "Hallo" } });
	server->add_translation(german);
	EXPECT_TRUE(server->get_or_add_domain(StringName())->has_translation(german));
	EXPECT_TRUE(server->has_translation(german));
	EXPECT_TRUE(server->has_translation_for_locale("de_AT", false));
	EXPECT_EQ(server->find_translations("de", true).size(), 1u);
	EXPECT_EQ(server->get_translation_object("de"), german);
	EXPECT_EQ(utf8_list(server->get_loaded_locales()), (std::vector<std::string>{ "de" }));
	EXPECT_EQ(server->translate("Hello"), StringName("Hallo"));
	EXPECT_EQ(server->translate_plural("Hello", "Hellos", 1), StringName("Hallo"));

	// Text formatting and objects translate through the server.
	EXPECT_EQ(utf8_of(runtime_translate("Hello")), "Hallo");
	EXPECT_EQ(utf8_of(runtime_translate_plural("Car", "Cars", 2)), "Cars");
	Ref<Translation> object;
	object.instantiate();
	EXPECT_EQ(utf8_of(object->tr("Hello")), "Hallo");
	object->set_message_translation(false);
	EXPECT_EQ(utf8_of(object->tr("Hello")), "Hello");
	EXPECT_EQ(utf8_of(object->get_translation_locale()), "de");

	server->remove_translation(german);
	EXPECT_EQ(server->translate("Hello"), StringName("Hello"));
	server->add_translation(german);
	server->clear();
	EXPECT_TRUE(server->get_translations().is_empty());
}

TEST_F(TranslationServerTest, ObjectsTranslateThroughTheirDomain) {
	server->set_locale("de");
	server->get_or_add_domain("tools")->add_translation(make_catalogue("fr", { { "Open", "Ouvrir" } }));
	server->get_or_add_domain("tools")->set_locale_override("fr");
	Ref<Translation> object;
	object.instantiate();
	object->set_translation_domain("tools");
	EXPECT_EQ(utf8_of(object->tr("Open")), "Ouvrir");
	EXPECT_EQ(utf8_of(object->tr_n("Open", "Opens", 2)), "Opens");
	EXPECT_EQ(utf8_of(object->get_translation_locale()), "fr");
}

TEST_F(TranslationServerTest, WithoutAServerMessagesStayAsWritten) {
	memdelete(environment.server);
	environment.server = memnew(TranslationServer);
	server = environment.server;
	server->set_locale("de");
	server->add_translation(make_catalogue("de", { { "B", "O" } }));
	EXPECT_EQ(utf8_of(runtime_translate("B")), "O");

	memdelete(environment.server);
	environment.server = nullptr;
	EXPECT_EQ(TranslationServer::get_singleton(), nullptr);
	EXPECT_EQ(utf8_of(runtime_translate("B")), "B");
	EXPECT_EQ(utf8_of(runtime_translate_plural("Car", "Cars", 1)), "Car");
	environment.server = memnew(TranslationServer);
}

TEST_F(TranslationServerTest, PseudolocalizationSwitchesAlwaysAnnounce) {
	server->set_pseudolocalization_enabled(false);
	EXPECT_EQ(notices(), 1);
	server->set_pseudolocalization_enabled(true);
	EXPECT_TRUE(server->is_pseudolocalization_enabled());
	EXPECT_EQ(notices(), 2);
	EXPECT_EQ(utf8_of(server->translate("Hi")), "[Ĥí]");
	EXPECT_EQ(utf8_of(server->pseudolocalize("Hi")), "[Ĥí]");

	server->set("pseudolocalization_enabled", false);
	EXPECT_EQ(notices(), 3);
	EXPECT_FALSE(bool(server->get("pseudolocalization_enabled")));
}

TEST_F(TranslationServerTest, ProjectSettingsAtStartUp) {
	ProjectSettingsScope settings;
	environment.os.locale = "pt-BR";
	struct StartUpCase {
		const char *test_locale; // Null leaves the setting undefined.
		const char *expected_locale;
	};
	const StartUpCase cases[] = {
		{ nullptr, "pt_BR" },
		{ "fr-CA", "fr_CA" },
		// Blanks only count as empty.
		{ " \t ", "pt_BR" },
		{ "  ja ", "ja" },
	};
	for (const StartUpCase &c : cases) {
		SCOPED_TRACE(c.test_locale != nullptr ? c.test_locale : "undefined");
		settings->set_setting("internationalization/locale/test",
				c.test_locale != nullptr ? Variant(c.test_locale) : Variant());
		server->read_project_settings();
		EXPECT_EQ(utf8_of(server->get_locale()), c.expected_locale);
	}

	// Defaults reach the main domain and the settings.
	const Ref<TranslationDomain> main_domain = server->get_or_add_domain(StringName());
	EXPECT_EQ(utf8_of(server->get_fallback()), "en");
	EXPECT_EQ(utf8_of(String(settings->get_setting("internationalization/pseudolocalization/prefix"))), "[");
	EXPECT_TRUE(main_domain->is_pseudolocalization_accents_enabled());
	EXPECT_TRUE(main_domain->is_pseudolocalization_skip_placeholders_enabled());
	// Each is an engine setting with its default recorded.
	EXPECT_TRUE(settings->is_builtin_setting("internationalization/locale/fallback"));
	EXPECT_EQ(utf8_of(String(settings->property_get_revert("internationalization/locale/fallback"))), "en");

	// Project values win; the pseudolocalization values are set without an announcement.
	settings->set_setting("internationalization/locale/fallback", "de");
	settings->set_setting("internationalization/pseudolocalization/use_pseudolocalization", 1);
	settings->set_setting("internationalization/pseudolocalization/double_vowels", true);
	settings->set_setting("internationalization/pseudolocalization/expansion_ratio", 0.5);
	settings->set_setting("internationalization/pseudolocalization/suffix", ">");
	const int notices_before = notices();
	server->read_project_settings();
	EXPECT_EQ(notices(), notices_before);
	EXPECT_EQ(utf8_of(server->get_fallback()), "de");
	// A variant for the running platform wins over the project value.
	settings->set_setting("internationalization/locale/fallback.testos", "nl");
	server->read_project_settings();
	EXPECT_EQ(utf8_of(server->get_fallback()), "nl");
	settings->set_setting("internationalization/locale/fallback.testos", Variant());
	EXPECT_TRUE(main_domain->is_pseudolocalization_enabled());
	EXPECT_TRUE(main_domain->is_pseudolocalization_double_vowels_enabled());
	EXPECT_FLOAT_EQ(main_domain->get_pseudolocalization_expansion_ratio(), 0.5f);
	EXPECT_EQ(utf8_of(main_domain->get_pseudolocalization_suffix()), ">");

	// A reload takes the current values, except the on/off switch, and announces.
	settings->set_setting("internationalization/pseudolocalization/use_pseudolocalization", false);
	settings->set_setting("internationalization/pseudolocalization/prefix", "<");
	settings->set_setting("internationalization/pseudolocalization/double_vowels", false);
	server->reload_pseudolocalization();
	EXPECT_EQ(notices(), notices_before + 1);
	EXPECT_TRUE(main_domain->is_pseudolocalization_enabled());
	EXPECT_FALSE(main_domain->is_pseudolocalization_double_vowels_enabled());
	EXPECT_EQ(utf8_of(main_domain->get_pseudolocalization_prefix()), "<");
}

TEST_F(TranslationServerTest, ProjectTranslationsAreLoadedIntoTheDomain) {
	ProjectSettingsScope settings;
	const Ref<TranslationDomain> domain = server->get_or_add_domain("game");
	const Ref<Translation> stale = make_catalogue("it", {});
	domain->add_translation(stale);
	// Without the setting the domain is only emptied.
	server->load_project_translations(domain);
	EXPECT_TRUE(domain->get_translations().is_empty());

	const Ref<Translation> german = make_catalogue("de", {});
	const Ref<Translation> french = make_catalogue("fr", {});
	ScopedResourceTable resources;
	resources.put("res://de.translation", german);
	resources.put("res://fr.translation", french);
	Ref<Resource> not_a_catalogue;
	not_a_catalogue.instantiate();
	resources.put("res://other.res", not_a_catalogue);
	PackedStringArray paths;
	paths.push_back("res://de.translation");
	paths.push_back("res://missing.translation");
	paths.push_back("res://other.res");
	paths.push_back("res://fr.translation");
	settings->set_setting("internationalization/locale/translations", paths);

	domain->add_translation(stale);
	ErrorCapture errors;
	server->load_project_translations(domain);
	// Only the loader speaks of the missing file.
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Failed loading resource: res://missing.translation.");
	EXPECT_EQ(utf8_list(domain->get_loaded_locales()), (std::vector<std::string>{ "de", "fr" }));
}

TEST_F(TranslationServerTest, LocaleAndNumberOperations) {
	EXPECT_EQ(utf8_of(server->standardize_locale("zh", true)), "zh_Hans_CN");
	EXPECT_EQ(utf8_of(server->standardize_locale("en-US")), "en_US");
	EXPECT_EQ(server->compare_locales("en_US", "en_GB"), 4);
	EXPECT_EQ(utf8_of(server->get_locale_name("sr_Cyrl_RS")), "Serbian (Cyrillic), Serbia");
	EXPECT_EQ(utf8_of(server->get_plural_rules("pt_BR")), "nplurals=2; plural=(n > 1);");
	EXPECT_TRUE(server->locale_supports_script("sr", "Latn"));
	EXPECT_EQ(utf8_of(server->format_number("1.5", "ar")), "١٫٥");
	EXPECT_EQ(utf8_of(server->parse_number(utf8_text("١٫٥"), "ar")), "1.5");
	EXPECT_EQ(server->get_percent_sign("fa"), LocaleNumberFormatting::get_percent_sign("fa"));
	EXPECT_FALSE(server->get_all_languages().is_empty());

	// Scripts reach the same operations; without the flag no defaults are added.
	const Variant code = "zh";
	const Variant add_defaults = true;
	const Variant *arguments[] = { &code, &add_defaults };
	Callable::CallError error;
	EXPECT_EQ(utf8_of(String(server->callp("standardize_locale", arguments, 1, error))), "zh");
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(utf8_of(String(server->callp("standardize_locale", arguments, 2, error))), "zh_Hans_CN");
}

} // namespace
