#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/string/translation.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

template <class E>
class TypedArray;

// A named group of message catalogues that answers translation requests on its own: it picks the
// catalogue whose locale best matches the requested one, tries the server's fallback locale when
// nothing matched, and can rewrite its results into a visibly altered "pseudolocalized" form so that
// testers spot untranslated, truncated or direction-sensitive text.
class TranslationDomain : public RefCounted {
	OVCLASS(TranslationDomain, RefCounted);

public:
	// Catalogues are told apart by identity, not by content.
	struct TranslationIdentityHasher {
		static uint32_t hash(const Ref<Translation> &p_translation);
	};
	using TranslationSet = HashSet<Ref<Translation>, TranslationIdentityHasher>;

private:
	bool enabled = true;
	String locale_override;
	// Walked in insertion order; removing one moves the last into its place.
	TranslationSet translations;

	bool pseudolocalization_enabled = false;
	bool pseudolocalization_accents_enabled = true;
	bool pseudolocalization_double_vowels_enabled = false;
	bool pseudolocalization_fake_bidi_enabled = false;
	bool pseudolocalization_override_enabled = false;
	bool pseudolocalization_skip_placeholders_enabled = true;
	float pseudolocalization_expansion_ratio = 0.0f;
	String pseudolocalization_prefix = "[";
	String pseudolocalization_suffix = "]";

	// The locale a translate request is for: the override, else the server's current locale.
	String _requested_locale() const;
	// The answer of the best-matching catalogue for the locale, or the empty name. With p_plural the
	// catalogues are asked for their plural message.
	StringName _find_message(const String &p_locale, bool p_plural, const StringName &p_message,
			const StringName &p_message_plural, int p_n, const StringName &p_context) const;
	// The requested locale's answer, else the fallback locale's.
	StringName _find_message_with_fallback(bool p_plural, const StringName &p_message,
			const StringName &p_message_plural, int p_n, const StringName &p_context) const;

	// Whether a printf-style placeholder starts at p_index (only while they are skipped).
	bool _is_placeholder(const String &p_text, int64_t p_index) const;
	String _replace_with_stars(const String &p_text) const;
	String _double_vowels(const String &p_text) const;
	String _replace_with_accents(const String &p_text) const;
	String _wrap_in_fake_bidi(const String &p_text) const;

	TypedArray<Translation> _find_translations_bind(const String &p_locale, bool p_exact) const;

protected:
	static void _bind_methods();

public:
	// The catalogue that best matches the locale, or null when none scores above 0.
	Ref<Translation> get_translation_object(const String &p_locale) const;
	// An empty reference is refused with a report; adding a catalogue twice keeps one.
	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	void clear();
	// All catalogues, in set order.
	TypedArray<Translation> get_translations() const;
	// A copy of the catalogue set.
	TranslationSet get_translation_set() const { return translations; }
	// The catalogues whose locale is exactly p_locale, or (not exact) scores above 0 against it.
	TranslationSet find_translations(const String &p_locale, bool p_exact) const;
	bool has_translation_for_locale(const String &p_locale, bool p_exact) const;
	bool has_translation(const Ref<Translation> &p_translation) const;
	// The locales of the catalogues, each once, in set order of first appearance.
	Vector<String> get_loaded_locales() const;

	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;
	// Plural answers are never pseudolocalized.
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n,
			const StringName &p_context = StringName()) const;

	String get_locale_override() const { return locale_override; }
	// A non-empty locale is stored standardised; the empty text turns the override off.
	void set_locale_override(const String &p_locale);

	bool is_enabled() const { return enabled; }
	void set_enabled(bool p_enabled) { enabled = p_enabled; }

	bool is_pseudolocalization_enabled() const { return pseudolocalization_enabled; }
	void set_pseudolocalization_enabled(bool p_enabled) { pseudolocalization_enabled = p_enabled; }
	bool is_pseudolocalization_accents_enabled() const { return pseudolocalization_accents_enabled; }
	void set_pseudolocalization_accents_enabled(bool p_enabled) { pseudolocalization_accents_enabled = p_enabled; }
	bool is_pseudolocalization_double_vowels_enabled() const { return pseudolocalization_double_vowels_enabled; }
	void set_pseudolocalization_double_vowels_enabled(bool p_enabled) {
		pseudolocalization_double_vowels_enabled = p_enabled;
	}
	bool is_pseudolocalization_fake_bidi_enabled() const { return pseudolocalization_fake_bidi_enabled; }
	void set_pseudolocalization_fake_bidi_enabled(bool p_enabled) { pseudolocalization_fake_bidi_enabled = p_enabled; }
	bool is_pseudolocalization_override_enabled() const { return pseudolocalization_override_enabled; }
	void set_pseudolocalization_override_enabled(bool p_enabled) { pseudolocalization_override_enabled = p_enabled; }
	bool is_pseudolocalization_skip_placeholders_enabled() const {
		return pseudolocalization_skip_placeholders_enabled;
	}
	void set_pseudolocalization_skip_placeholders_enabled(bool p_enabled) {
		pseudolocalization_skip_placeholders_enabled = p_enabled;
	}
	float get_pseudolocalization_expansion_ratio() const { return pseudolocalization_expansion_ratio; }
	void set_pseudolocalization_expansion_ratio(float p_ratio) { pseudolocalization_expansion_ratio = p_ratio; }
	String get_pseudolocalization_prefix() const { return pseudolocalization_prefix; }
	void set_pseudolocalization_prefix(const String &p_prefix) { pseudolocalization_prefix = p_prefix; }
	String get_pseudolocalization_suffix() const { return pseudolocalization_suffix; }
	void set_pseudolocalization_suffix(const String &p_suffix) { pseudolocalization_suffix = p_suffix; }

	// The message rewritten by the switched-on transforms, padded and framed by prefix and suffix.
	StringName pseudolocalize(const StringName &p_message) const;

	TranslationDomain() {}
};
