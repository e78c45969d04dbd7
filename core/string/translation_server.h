#pragma once

#include "core/object/object.h"
#include "core/string/locale_operations.h"
#include "core/string/string_name.h"
#include "core/string/translation_domain.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

class Translation;
template <class E>
class TypedArray;

// The process-wide owner of the current locale and of the translation domains. It keeps the current
// and the fallback locale, owns the main domain and any named domains, reads the internationalization
// settings at start-up, loads the project's catalogues into the main domain and forwards translation
// requests to it. Locale codes, their names and numbers in local digits are answered here too.
//
// Locale and fallback are plain fields: callers that change them, the domains or the
// pseudolocalization settings while other threads translate serialise those calls themselves.
class TranslationServer : public Object {
	OVCLASS(TranslationServer, Object);

	static inline TranslationServer *singleton = nullptr;

	String locale = "en"; // Always in standard form once set through set_locale.
	String fallback; // Stored as given.
	Ref<TranslationDomain> main_domain;
	HashMap<StringName, Ref<TranslationDomain>> domains;
	// Owns the cache of locale scores.
	LocaleOperations locale_operations;

	// Reloads what was loaded through a translation remap, then tells the main loop.
	void _announce_translation_change();

	TypedArray<Translation> _get_translations_bind() const;
	TypedArray<Translation> _find_translations_bind(const String &p_locale, bool p_exact) const;
	String _standardize_locale_bind_compat(const String &p_locale) const;

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	static TranslationServer *get_singleton() { return singleton; }

	// Stores the standardised locale; a change reloads remapped resources and notifies the main loop.
	void set_locale(const String &p_locale);
	String get_locale() const { return locale; }
	void set_fallback(const String &p_locale) { fallback = p_locale; }
	String get_fallback() const { return fallback; }
	// The current locale when a main-domain catalogue is for exactly it, else the locale of the
	// best-matching catalogue, else the fallback.
	String get_tool_locale();

	// The empty name stands for the main domain.
	Ref<TranslationDomain> get_or_add_domain(const StringName &p_domain);
	bool has_domain(const StringName &p_domain) const;
	void remove_domain(const StringName &p_domain);

	// Forwarded to the main domain.
	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n,
			const StringName &p_context = StringName()) const;
	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	Ref<Translation> get_translation_object(const String &p_locale);
	TranslationDomain::TranslationSet get_translations() const;
	TranslationDomain::TranslationSet find_translations(const String &p_locale, bool p_exact) const;
	bool has_translation(const Ref<Translation> &p_translation) const;
	bool has_translation_for_locale(const String &p_locale, bool p_exact) const;
	void clear();
	Vector<String> get_loaded_locales() const;
	StringName pseudolocalize(const StringName &p_message) const;

	bool is_pseudolocalization_enabled() const;
	// Announces the change even when the value is the same.
	void set_pseudolocalization_enabled(bool p_enabled);
	// Takes the pseudolocalization settings again from the project, then announces the change.
	void reload_pseudolocalization();

	// Start-up: the test locale (else the system's), the fallback and the pseudolocalization settings.
	void read_project_settings();
	// Empties the domain, then adds each catalogue listed by the project that loads as a Translation.
	void load_project_translations(const Ref<TranslationDomain> &p_domain);

	// Locale codes and names.
	String standardize_locale(const String &p_locale, bool p_add_defaults = false) const;
	int compare_locales(const String &p_locale_a, const String &p_locale_b) const;
	String get_language_name(const String &p_language) const;
	String get_script_name(const String &p_script) const;
	String get_country_name(const String &p_country) const;
	String get_locale_name(const String &p_locale) const;
	Vector<String> get_all_languages() const;
	Vector<String> get_all_scripts() const;
	Vector<String> get_all_countries() const;
	String get_plural_rules(const String &p_locale) const;
	bool locale_supports_script(const String &p_locale, const String &p_script) const;

	// Numbers in the locale's own digits.
	String format_number(const String &p_string, const String &p_locale) const;
	String parse_number(const String &p_string, const String &p_locale) const;
	String get_percent_sign(const String &p_locale) const;

	// Becomes the process-wide server and fills the locale tables.
	TranslationServer();
	~TranslationServer() override;
};

// Registers the translation classes with the class database and prepares the plural-rule classes,
// which catalogues build on loading threads. Start-up calls it on the main thread.
void register_translation_classes();
