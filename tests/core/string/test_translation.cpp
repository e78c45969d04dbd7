#include "core/string/translation.h"

#include "core/object/script_instance.h"
#include "core/os/thread.h"
#include "core/string/plural_rules.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/recording_instances.h"
#include "tests/support/error_capture.h"
#include "translation_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TranslationTestAccess {
	static const PluralRules *rules_cache(const Translation &p_translation) { return p_translation.plural_rules_cache; }
};

namespace {

const char *const NEGATIVE_N_MESSAGE = "N passed into translation to get a plural message should not be negative. For "
									   "negative numbers, use singular translation please. Search \"gettext PO Plural "
									   "Forms\" online for details on translating negative numbers.";

class TranslationTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_translation_classes(); }

	TranslationEnvironment environment;
	Ref<Translation> catalogue;

	void SetUp() override { catalogue.instantiate(); }
};

Vector<String> texts(std::initializer_list<const char *> p_texts) {
	Vector<String> result;
	for (const char *text : p_texts) {
		result.push_back(String(text));
	}
	return result;
}

std::vector<std::string> plural_answers(const Translation &p_catalogue, const char *p_source,
		std::initializer_list<int> p_counts) {
	std::vector<std::string> answers;
	for (int n : p_counts) {
		answers.push_back(utf8_of(p_catalogue.get_plural_message(StringName(p_source), StringName("plural"), n)));
	}
	return answers;
}

TEST_F(TranslationTest, SingularAndPluralEntriesAnswerTheirForms) {
	catalogue->add_message("Hello", "Hallo");
	catalogue->add_message("Open", "Offnen", "menu");
	catalogue->add_plural_message("apple", texts({ "Apfel", "Apfel-plural" }));

	EXPECT_EQ(catalogue->get_message("Hello"), StringName("Hallo"));
	// The context is part of the key.
	EXPECT_EQ(catalogue->get_message("Open", "menu"), StringName("Offnen"));
	EXPECT_EQ(catalogue->get_message("Open"), StringName());
	// A plural entry read as a singular gives its first form.
	EXPECT_EQ(catalogue->get_message("apple"), StringName("Apfel"));
	EXPECT_EQ(plural_answers(*catalogue, "apple", { 1, 0, 2, 5 }),
			(std::vector<std::string>{ "Apfel", "Apfel-plural", "Apfel-plural", "Apfel-plural" }));
	// A missing message is no error.
	ErrorCapture errors;
	EXPECT_EQ(catalogue->get_message("Missing"), StringName());
	EXPECT_EQ(catalogue->get_plural_message("Missing", "Missings", 2), StringName());
	EXPECT_TRUE(errors.empty());

	// An entry with three forms counts once; adding again replaces.
	catalogue->add_plural_message("tree", texts({ "a", "b", "c" }));
	catalogue->add_message("apple", "Apfel!");
	EXPECT_EQ(catalogue->get_message_count(), 4);
	EXPECT_EQ(utf8_list(catalogue->get_translated_message_list()),
			(std::vector<std::string>{ "Hallo", "Offnen", "Apfel!", "a", "b", "c" }));
	catalogue->erase_message("Open", "menu");
	EXPECT_EQ(catalogue->get_message("Open", "menu"), StringName());
}

TEST_F(TranslationTest, PluralLookupsReportBadCountsAndIndices) {
	catalogue->add_message("apple", "Apfel");

	ErrorCapture errors;
	// The default English rule gives form 1 for n = 2, which a singular entry lacks.
	EXPECT_EQ(catalogue->get_plural_message("apple", "apples", 2), StringName());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "get_plural_message");
	EXPECT_EQ(errors.last().message, "Plural index returned or number of plural translations is not valid.");
	EXPECT_EQ(errors.last().error, "Index index = 1 is out of bounds (msgstrs->size() = 1).");

	errors.clear();
	EXPECT_EQ(catalogue->get_plural_message("apple", "apples", -1), StringName());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_n < 0\" is true. Returning: StringName()");
	EXPECT_EQ(errors.last().message, NEGATIVE_N_MESSAGE);

	errors.clear();
	catalogue->add_plural_message("pear", Vector<String>());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_plural_xlated_texts.is_empty()\" is true.");
	EXPECT_EQ(errors.last().message, "Parameter vector p_plural_xlated_texts passed in is empty.");
	EXPECT_EQ(catalogue->get_message_count(), 1);
}

TEST_F(TranslationTest, PluralRulesComeFromOverrideLocaleOrDefault) {
	const Vector<String> three_forms = texts({ "one", "few", "many" });
	struct RulesCase {
		const char *locale;
		const char *override_rules;
		std::vector<std::string> answers; // For n = 1, 2, 5, 0.
		int nplurals;
	};
	const RulesCase cases[] = {
		// No rules known for the locale: "nplurals=2; plural=(n != 1);".
		{ "zz", "", { "one", "few", "few", "few" }, 2 },
		// The locale's own rules.
		{ "ru", "", { "one", "few", "many", "many" }, 3 },
		{ "ja", "", { "one", "one", "one", "one" }, 1 },
		// An override wins over the locale's rules.
		{ "ja", "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);", { "one", "few", "many", "many" }, 3 },
	};
	for (const RulesCase &c : cases) {
		SCOPED_TRACE(c.locale);
		Ref<Translation> translation;
		translation.instantiate();
		translation->set_locale(c.locale);
		translation->set_plural_rules_override(c.override_rules);
		translation->add_plural_message("thing", three_forms);
		EXPECT_EQ(plural_answers(*translation, "thing", { 1, 2, 5, 0 }), c.answers);
		EXPECT_EQ(translation->get_nplurals(), c.nplurals);
	}
}

TEST_F(TranslationTest, OverrideThatFailsToParseFallsBackToTheLocale) {
	catalogue->set_locale("ru");
	catalogue->set_plural_rules_override("nplurals=3; plural=;");
	catalogue->add_plural_message("thing", texts({ "one", "few", "many" }));

	ErrorCapture errors;
	EXPECT_EQ(plural_answers(*catalogue, "thing", { 1, 3, 5 }), (std::vector<std::string>{ "one", "few", "many" }));
	// The parser reports once; the rules then stay built.
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid plural rules format. `plural` expression is empty.");
}

TEST_F(TranslationTest, LocaleChangesKeepRulesOnlyUnderAnOverride) {
	catalogue->add_plural_message("thing", texts({ "one", "other" }));
	catalogue->set_locale("en-US");
	EXPECT_EQ(catalogue->get_locale(), "en_US");

	// Without an override a new locale drops the built rules.
	EXPECT_EQ(catalogue->get_nplurals(), 2);
	EXPECT_NE(TranslationTestAccess::rules_cache(*catalogue), nullptr);
	catalogue->set_locale("ja");
	EXPECT_EQ(TranslationTestAccess::rules_cache(*catalogue), nullptr);
	EXPECT_EQ(catalogue->get_nplurals(), 1);

	// With an override they stay, since the override decides.
	catalogue->set_plural_rules_override("nplurals=2; plural=(n > 1);");
	EXPECT_EQ(catalogue->get_nplurals(), 2);
	const PluralRules *built = TranslationTestAccess::rules_cache(*catalogue);
	ASSERT_NE(built, nullptr);
	catalogue->set_locale("fr");
	EXPECT_EQ(TranslationTestAccess::rules_cache(*catalogue), built);

	// Setting the override, even to empty, always drops them.
	catalogue->set_plural_rules_override("");
	EXPECT_EQ(TranslationTestAccess::rules_cache(*catalogue), nullptr);
}

TEST_F(TranslationTest, EntriesExternalToolsCannotHoldAreStoredWithWarnings) {
	const String eot = String::chr(0x04);
	struct WarningCase {
		String context;
		String source;
		std::vector<std::string> warnings;
	};
	const WarningCase cases[] = {
		{ "", "", { "Both context and the untranslated string are empty. This may cause issues with the translation "
					"system and external tools." } },
		{ "c" + eot + "x", "hello",
				{ "Found EOT character (0x04) within context 'c\x04x'. This may cause issues with the translation "
				  "system and external tools." } },
		{ "", "a" + eot,
				{ "Found EOT character (0x04) within untranslated string 'a\x04'. This may cause issues with the "
				  "translation system and external tools." } },
		// An EOT in both texts warns twice.
		{ eot, eot,
				{ "Found EOT character (0x04) within context '\x04'. This may cause issues with the translation system "
				  "and external tools.",
						"Found EOT character (0x04) within untranslated string '\x04'. This may cause issues with the "
						"translation system and external tools." } },
	};
	for (const WarningCase &c : cases) {
		SCOPED_TRACE(utf8_of(c.source));
		ErrorCapture errors;
		catalogue->add_message(StringName(c.source), "text", StringName(c.context));
		std::vector<std::string> warnings;
		for (const CapturedError &report : errors.reports()) {
			EXPECT_EQ(report.kind, ERROR_TYPE_WARNING);
			warnings.push_back(report.text());
		}
		EXPECT_EQ(warnings, c.warnings);
		EXPECT_EQ(catalogue->get_message(StringName(c.source), StringName(c.context)), StringName("text"));
	}
}

TEST_F(TranslationTest, MessageListJoinsContextAndSourceWithEot) {
	catalogue->add_message("hello", "a", "ctx");
	catalogue->add_message("hello", "b");
	List<StringName> messages;
	catalogue->get_message_list(&messages);
	ASSERT_EQ(messages.size(), 2);
	EXPECT_EQ(String(messages.front()->get()), String("ctx") + String::chr(0x04) + "hello");
	EXPECT_EQ(String(messages.back()->get()), "hello");
	EXPECT_EQ(utf8_list(catalogue->_get_message_list()), (std::vector<std::string>{ "ctx\x04hello", "hello" }));
}

TEST_F(TranslationTest, StoredMessagesRoundTrip) {
	catalogue->add_message("hello", "hallo");
	catalogue->add_message("open", "offnen", "menu");
	catalogue->add_plural_message("apple", texts({ "Apfel", "Apfel-plural" }));
	const Dictionary stored = catalogue->_get_messages();
	ASSERT_EQ(stored.size(), 3);
	Array first_key;
	first_key.push_back(StringName());
	first_key.push_back(StringName("hello"));
	EXPECT_EQ(stored.keys()[0], Variant(first_key));

	Ref<Translation> copy;
	copy.instantiate();
	copy->_set_messages(stored);
	EXPECT_EQ(utf8_list(copy->_get_message_list()), utf8_list(catalogue->_get_message_list()));
	EXPECT_EQ(utf8_list(copy->get_translated_message_list()), utf8_list(catalogue->get_translated_message_list()));
	EXPECT_EQ(copy->get_message("open", "menu"), StringName("offnen"));
	// Through the stored property, as a loader sets it.
	Ref<Translation> loaded;
	loaded.instantiate();
	loaded->set("messages", stored);
	EXPECT_EQ(loaded->get_plural_message("apple", "apples", 3), StringName("Apfel-plural"));
}

TEST_F(TranslationTest, StoredMessagesAcceptTextKeysAndSkipBadEntries) {
	catalogue->add_message("stale", "gone");
	Dictionary stored;
	stored[String("a")] = "first";
	Array same_key;
	same_key.push_back(StringName());
	same_key.push_back(StringName("a"));
	Array later_texts;
	later_texts.push_back(StringName("second"));
	stored[same_key] = later_texts;
	stored[int64_t(7)] = "seven";
	Array empty_key;
	empty_key.push_back(StringName("ctx"));
	empty_key.push_back(StringName("b"));
	stored[empty_key] = Array();

	ErrorCapture errors;
	catalogue->_set_messages(stored);
	EXPECT_EQ(catalogue->get_message_count(), 1);
	EXPECT_EQ(catalogue->get_message("a"), StringName("second"));
	EXPECT_EQ(catalogue->get_message("stale"), StringName());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.reports()[0].text(), "Invalid key type in messages dictionary: int.");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"storage_value.is_empty()\" is true. Continuing.");
	EXPECT_EQ(errors.reports()[1].message, "No translated strings for untranslated string 'b' with context 'ctx'.");
}

// A script that answers _get_message with a fixed text, and _get_plural_message with an empty one.
class MessageScriptInstance : public RecordingScriptInstance {
public:
	bool has_method(const StringName &p_method) const override {
		return p_method == StringName("_get_message") || p_method == StringName("_get_plural_message");
	}
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_OK;
		if (p_method == StringName("_get_message")) {
			return StringName("scripted " + String(*p_args[0]));
		}
		return StringName();
	}
};

TEST_F(TranslationTest, ScriptOverridesAnswerFirst) {
	catalogue->add_message("hello", "hallo");
	catalogue->add_plural_message("apple", texts({ "Apfel", "Apfel-plural" }));
	catalogue->set_script_instance(memnew(MessageScriptInstance));

	EXPECT_EQ(catalogue->get_message("hello"), StringName("scripted hello"));
	// An empty answer from the script is taken as is, and no count check runs.
	ErrorCapture errors;
	EXPECT_EQ(catalogue->get_plural_message("apple", "apples", -1), StringName());
	EXPECT_TRUE(errors.empty());
}

// What one lookup thread asks and what it was answered.
struct PluralLookupThread {
	const Translation *catalogue = nullptr;
	std::vector<std::string> answers;
	Thread thread;

	static void run(void *p_self) {
		PluralLookupThread *self = static_cast<PluralLookupThread *>(p_self);
		for (int i = 0; i < 200; i++) {
			self->answers.push_back(utf8_of(self->catalogue->get_plural_message("thing", "things", i % 7)));
		}
	}
};

TEST_F(TranslationTest, ConcurrentPluralLookupsShareOneRuleSet) {
	catalogue->set_locale("ru");
	catalogue->add_plural_message("thing", texts({ "one", "few", "many" }));
	PluralLookupThread lookups[4];
	for (PluralLookupThread &lookup : lookups) {
		lookup.catalogue = catalogue.ptr();
		lookup.thread.start(&PluralLookupThread::run, &lookup);
	}
	for (PluralLookupThread &lookup : lookups) {
		lookup.thread.wait_to_finish();
	}
	const std::vector<std::string> expected_cycle = { "many", "one", "few", "few", "few", "many", "many" };
	for (const PluralLookupThread &lookup : lookups) {
		ASSERT_EQ(lookup.answers.size(), 200u);
		for (size_t i = 0; i < lookup.answers.size(); i++) {
			ASSERT_EQ(lookup.answers[i], expected_cycle[i % 7]) << "n = " << i % 7;
		}
	}
}

} // namespace
