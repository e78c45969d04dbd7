#include "core/string/translation_server.h"

#include "core/config/project_settings.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/locale_number_formatting.h"
#include "core/string/locale_tables.h"
#include "core/string/optimized_translation.h"
#include "core/string/plural_rules.h"
#include "core/string/translation.h"
#include "core/variant/typed_array.h"

namespace {

constexpr int SERVER_SCORE_SAME_LOCALE = 10;

const char *const SETTING_TEST_LOCALE = "internationalization/locale/test";
const char *const SETTING_FALLBACK = "internationalization/locale/fallback";
const char *const SETTING_TRANSLATIONS = "internationalization/locale/translations";
const char *const SETTING_USE_PSEUDOLOCALIZATION = "internationalization/pseudolocalization/use_pseudolocalization";

// One pseudolocalization setting of the main domain: its key, its default and how it reaches the
// domain.
struct PseudolocalizationSetting {
	const char *key;
	Variant (*default_value)();
	void (*apply)(TranslationDomain &p_domain, const Variant &p_value);
};

// In the order they are defined and reloaded; use_pseudolocalization is not reloaded.
const PseudolocalizationSetting PSEUDOLOCALIZATION_SETTINGS[] = {
	{ "internationalization/pseudolocalization/replace_with_accents", [] { return Variant(true); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_accents_enabled(p_value.booleanize());
			} },
	{ "internationalization/pseudolocalization/double_vowels", [] { return Variant(false); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_double_vowels_enabled(p_value.booleanize());
			} },
	{ "internationalization/pseudolocalization/fake_bidi", [] { return Variant(false); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_fake_bidi_enabled(p_value.booleanize());
			} },
	{ "internationalization/pseudolocalization/override", [] { return Variant(false); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_override_enabled(p_value.booleanize());
			} },
	{ "internationalization/pseudolocalization/expansion_ratio", [] { return Variant(0.0); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_expansion_ratio(float(double(p_value)));
			} },
	{ "internationalization/pseudolocalization/prefix", [] { return Variant("["); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_prefix(String(p_value));
			} },
	{ "internationalization/pseudolocalization/suffix", [] { return Variant("]"); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_suffix(String(p_value));
			} },
	{ "internationalization/pseudolocalization/skip_placeholders", [] { return Variant(true); },
			[](TranslationDomain &p_domain, const Variant &p_value) {
				p_domain.set_pseudolocalization_skip_placeholders_enabled(p_value.booleanize());
			} },
};

// The project's value with its feature overrides, or null without project settings.
Variant current_setting(const char *p_key) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->get_setting_with_override(p_key) : Variant();
}

template <class Container>
TypedArray<Translation> to_typed_array(const Container &p_translations) {
	TypedArray<Translation> result;
	for (const Ref<Translation> &translation : p_translations) {
		result.push_back(translation);
	}
	return result;
}

} // namespace

TranslationServer::TranslationServer() {
	singleton = this;
	main_domain.instantiate();
	fill_locale_tables();
}

TranslationServer::~TranslationServer() {
	// Text formatting asks the server for translations until the very end; it must not find a dead one.
	if (singleton == this) {
		singleton = nullptr;
	}
}

void TranslationServer::_announce_translation_change() {
	ResourceLoader::reload_remapped_resources();
	const OS *os = OS::get_singleton();
	MainLoop *main_loop = os != nullptr ? os->get_main_loop() : nullptr;
	if (main_loop != nullptr) {
		main_loop->notification(MainLoop::NOTIFICATION_TRANSLATION_CHANGED);
	}
}

// Locale state.

void TranslationServer::set_locale(const String &p_locale) {
	FAIL_COND_MSG(p_locale.is_empty(), "Locale cannot be an empty string.");
	const String standardized = LocaleOperations::standardize_locale(p_locale, false);
	if (standardized == locale) {
		return;
	}
	locale = standardized;
	_announce_translation_change();
}

String TranslationServer::get_tool_locale() {
	const TranslationDomain::TranslationSet translations = main_domain->get_translation_set();
	Ref<Translation> best;
	int best_score = 0;
	for (const Ref<Translation> &translation : translations) {
		const int score = compare_locales(locale, translation->get_locale());
		if (score <= 0 || score < best_score) {
			continue;
		}
		best = translation;
		if (score == SERVER_SCORE_SAME_LOCALE) {
			return locale;
		}
		best_score = score;
	}
	return best.is_valid() ? best->get_locale() : fallback;
}

// Domains.

Ref<TranslationDomain> TranslationServer::get_or_add_domain(const StringName &p_domain) {
	if (p_domain == StringName()) {
		return main_domain;
	}
	if (const Ref<TranslationDomain> *existing = domains.getptr(p_domain)) {
		if (existing->is_valid()) {
			return *existing;
		}
		REPORT_ERROR("Bug (please report): Found invalid translation domain.");
	}
	Ref<TranslationDomain> domain;
	domain.instantiate();
	domains[p_domain] = domain;
	return domain;
}

bool TranslationServer::has_domain(const StringName &p_domain) const {
	return p_domain == StringName() || domains.has(p_domain);
}

void TranslationServer::remove_domain(const StringName &p_domain) {
	FAIL_COND_MSG(p_domain == StringName(), "Cannot remove main translation domain.");
	domains.erase(p_domain);
}

// Main-domain forwarding.

StringName TranslationServer::translate(const StringName &p_message, const StringName &p_context) const {
	return main_domain->translate(p_message, p_context);
}

StringName TranslationServer::translate_plural(const StringName &p_message, const StringName &p_message_plural,
		int p_n, const StringName &p_context) const {
	return main_domain->translate_plural(p_message, p_message_plural, p_n, p_context);
}

void TranslationServer::add_translation(const Ref<Translation> &p_translation) {
	main_domain->add_translation(p_translation);
}

void TranslationServer::remove_translation(const Ref<Translation> &p_translation) {
	main_domain->remove_translation(p_translation);
}

Ref<Translation> TranslationServer::get_translation_object(const String &p_locale) {
	return main_domain->get_translation_object(p_locale);
}

TranslationDomain::TranslationSet TranslationServer::get_translations() const {
	return main_domain->get_translation_set();
}

TypedArray<Translation> TranslationServer::_get_translations_bind() const {
	return main_domain->get_translations();
}

TranslationDomain::TranslationSet TranslationServer::find_translations(const String &p_locale, bool p_exact) const {
	return main_domain->find_translations(p_locale, p_exact);
}

TypedArray<Translation> TranslationServer::_find_translations_bind(const String &p_locale, bool p_exact) const {
	return to_typed_array(main_domain->find_translations(p_locale, p_exact));
}

bool TranslationServer::has_translation(const Ref<Translation> &p_translation) const {
	return main_domain->has_translation(p_translation);
}

bool TranslationServer::has_translation_for_locale(const String &p_locale, bool p_exact) const {
	return main_domain->has_translation_for_locale(p_locale, p_exact);
}

void TranslationServer::clear() {
	main_domain->clear();
}

Vector<String> TranslationServer::get_loaded_locales() const {
	return main_domain->get_loaded_locales();
}

StringName TranslationServer::pseudolocalize(const StringName &p_message) const {
	return main_domain->pseudolocalize(p_message);
}

// Pseudolocalization.

bool TranslationServer::is_pseudolocalization_enabled() const {
	return main_domain->is_pseudolocalization_enabled();
}

void TranslationServer::set_pseudolocalization_enabled(bool p_enabled) {
	main_domain->set_pseudolocalization_enabled(p_enabled);
	_announce_translation_change();
}

void TranslationServer::reload_pseudolocalization() {
	for (const PseudolocalizationSetting &setting : PSEUDOLOCALIZATION_SETTINGS) {
		setting.apply(*main_domain.ptr(), current_setting(setting.key));
	}
	_announce_translation_change();
}

// Start-up.

void TranslationServer::read_project_settings() {
	const String test_locale =
			String(define_global_setting(SETTING_TEST_LOCALE, "", false, false, false, false)).strip_edges();
	if (!test_locale.is_empty()) {
		set_locale(test_locale);
	} else {
		const OS *os = OS::get_singleton();
		set_locale(os != nullptr ? os->get_locale() : String("en"));
	}
	fallback = String(define_global_setting(SETTING_FALLBACK, "en", false, false, false, false));

	const Variant use_pseudolocalization =
			define_global_setting(SETTING_USE_PSEUDOLOCALIZATION, false, false, false, false, false);
	main_domain->set_pseudolocalization_enabled(use_pseudolocalization.booleanize());
	for (const PseudolocalizationSetting &setting : PSEUDOLOCALIZATION_SETTINGS) {
		const Variant value = define_global_setting(setting.key, setting.default_value(), false, false, false, false);
		setting.apply(*main_domain.ptr(), value);
	}
}

void TranslationServer::load_project_translations(const Ref<TranslationDomain> &p_domain) {
	FAIL_COND(p_domain.is_null());
	p_domain->clear();
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(SETTING_TRANSLATIONS)) {
		return;
	}
	const PackedStringArray paths = settings->get_setting_with_override(SETTING_TRANSLATIONS);
	for (int64_t i = 0; i < paths.size(); i++) {
		const Ref<Translation> translation = ResourceLoader::load(paths[i], "", ResourceLoader::CACHE_MODE_REUSE);
		if (translation.is_valid()) {
			p_domain->add_translation(translation);
		}
	}
}

// Locale codes, names and numbers.

String TranslationServer::standardize_locale(const String &p_locale, bool p_add_defaults) const {
	return LocaleOperations::standardize_locale(p_locale, p_add_defaults);
}

String TranslationServer::_standardize_locale_bind_compat(const String &p_locale) const {
	return LocaleOperations::standardize_locale(p_locale, false);
}

int TranslationServer::compare_locales(const String &p_locale_a, const String &p_locale_b) const {
	return locale_operations.compare_locales(p_locale_a, p_locale_b);
}

String TranslationServer::get_language_name(const String &p_language) const {
	return LocaleOperations::get_language_name(p_language);
}

String TranslationServer::get_script_name(const String &p_script) const {
	return LocaleOperations::get_script_name(p_script);
}

String TranslationServer::get_country_name(const String &p_country) const {
	return LocaleOperations::get_country_name(p_country);
}

String TranslationServer::get_locale_name(const String &p_locale) const {
	return LocaleOperations::get_locale_name(p_locale);
}

Vector<String> TranslationServer::get_all_languages() const {
	return LocaleOperations::get_all_languages();
}

Vector<String> TranslationServer::get_all_scripts() const {
	return LocaleOperations::get_all_scripts();
}

Vector<String> TranslationServer::get_all_countries() const {
	return LocaleOperations::get_all_countries();
}

String TranslationServer::get_plural_rules(const String &p_locale) const {
	return LocaleOperations::get_plural_rules(p_locale);
}

bool TranslationServer::locale_supports_script(const String &p_locale, const String &p_script) const {
	return LocaleOperations::locale_supports_script(p_locale, p_script);
}

String TranslationServer::format_number(const String &p_string, const String &p_locale) const {
	return LocaleNumberFormatting::format_number(p_string, p_locale);
}

String TranslationServer::parse_number(const String &p_string, const String &p_locale) const {
	return LocaleNumberFormatting::parse_number(p_string, p_locale);
}

String TranslationServer::get_percent_sign(const String &p_locale) const {
	return LocaleNumberFormatting::get_percent_sign(p_locale);
}

void TranslationServer::_bind_methods() {
	ClassDB::bind_method("set_locale", &TranslationServer::set_locale);
	ClassDB::bind_method("get_locale", &TranslationServer::get_locale);
	ClassDB::bind_method("get_tool_locale", &TranslationServer::get_tool_locale);
	ClassDB::bind_method("compare_locales", &TranslationServer::compare_locales);
	ClassDB::bind_method("standardize_locale", &TranslationServer::standardize_locale, false);
	ClassDB::bind_method("get_all_languages", &TranslationServer::get_all_languages);
	ClassDB::bind_method("get_language_name", &TranslationServer::get_language_name);
	ClassDB::bind_method("get_all_scripts", &TranslationServer::get_all_scripts);
	ClassDB::bind_method("get_script_name", &TranslationServer::get_script_name);
	ClassDB::bind_method("get_all_countries", &TranslationServer::get_all_countries);
	ClassDB::bind_method("get_country_name", &TranslationServer::get_country_name);
	ClassDB::bind_method("get_locale_name", &TranslationServer::get_locale_name);
	ClassDB::bind_method("get_plural_rules", &TranslationServer::get_plural_rules);
	ClassDB::bind_method("translate", &TranslationServer::translate, StringName());
	ClassDB::bind_method("translate_plural", &TranslationServer::translate_plural, StringName());
	ClassDB::bind_method("add_translation", &TranslationServer::add_translation);
	ClassDB::bind_method("remove_translation", &TranslationServer::remove_translation);
	ClassDB::bind_method("get_translation_object", &TranslationServer::get_translation_object);
	ClassDB::bind_method("get_translations", &TranslationServer::_get_translations_bind);
	ClassDB::bind_method("find_translations", &TranslationServer::_find_translations_bind);
	ClassDB::bind_method("has_translation_for_locale", &TranslationServer::has_translation_for_locale);
	ClassDB::bind_method("has_translation", &TranslationServer::has_translation);
	ClassDB::bind_method("has_domain", &TranslationServer::has_domain);
	ClassDB::bind_method("get_or_add_domain", &TranslationServer::get_or_add_domain);
	ClassDB::bind_method("remove_domain", &TranslationServer::remove_domain);
	ClassDB::bind_method("clear", &TranslationServer::clear);
	ClassDB::bind_method("get_loaded_locales", &TranslationServer::get_loaded_locales);
	ClassDB::bind_method("format_number", &TranslationServer::format_number);
	ClassDB::bind_method("get_percent_sign", &TranslationServer::get_percent_sign);
	ClassDB::bind_method("parse_number", &TranslationServer::parse_number);
	ClassDB::bind_method("is_pseudolocalization_enabled", &TranslationServer::is_pseudolocalization_enabled);
	ClassDB::bind_method("set_pseudolocalization_enabled", &TranslationServer::set_pseudolocalization_enabled);
	ClassDB::bind_method("reload_pseudolocalization", &TranslationServer::reload_pseudolocalization);
	ClassDB::bind_method("pseudolocalize", &TranslationServer::pseudolocalize);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "pseudolocalization_enabled"),
			"set_pseudolocalization_enabled", "is_pseudolocalization_enabled");
}

void TranslationServer::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("standardize_locale", &TranslationServer::_standardize_locale_bind_compat);
}

void register_translation_classes() {
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationDomain>();
	ClassDB::register_class<OptimizedTranslation>();
	ClassDB::register_class<TranslationServer>();
	// Catalogues build their plural rules on whatever thread loads them; the class records are made
	// here, on the main thread.
	PluralRules::initialize_class();
	PluralRules::EQNode::initialize_class();
}
