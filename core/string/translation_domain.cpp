#include "core/string/translation_domain.h"

#include "core/math/math_funcs.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/text_builder.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/typed_array.h"

namespace {

constexpr int DOMAIN_SCORE_SAME_LOCALE = 10;
// A fallback locale shorter than this names no language.
constexpr int64_t MIN_FALLBACK_LENGTH = 2;

constexpr char32_t RIGHT_TO_LEFT_OVERRIDE = 0x202E;
constexpr char32_t POP_DIRECTIONAL_FORMATTING = 0x202C;

// What each ASCII letter becomes under the accent transform, upper case first. Some letters take a
// combining mark after them, as no precomposed form looks different enough.
const char32_t *const ACCENTED_UPPER[26] = {
	U"\u00C5", U"\u00DF", U"\u00C7", U"\u00D0", U"\u00C9", U"F\u0301", U"\u011C", U"\u0124", U"\u0128",
	U"\u0134", U"\u0138", U"\u0141", U"\u1E3E", U"\u0439", U"\u00D6", U"\u1E54", U"Q\u0301", U"\u0158",
	U"\u015C", U"\u0166", U"\u0168", U"\u1E7C", U"\u0174", U"X\u0301", U"\u0178", U"\u017D",
};
const char32_t *const ACCENTED_LOWER[26] = {
	U"\u00E1", U"\u1E05", U"\u0107", U"d\u0301", U"\u00E9", U"f\u0301", U"\u01F5", U"h\u0300", U"\u00ED",
	U"\u01F0", U"\u1E31", U"\u0142", U"m\u0300", U"\u1F75", U"\u00F4", U"\u1E55", U"q\u0301", U"\u0155",
	U"\u0161", U"\u0167", U"\u00FC", U"\u1E7D", U"\u0175", U"x\u0301", U"\u00FD", U"\u017A",
};

bool is_placeholder_letter(char32_t p_char) {
	switch (p_char) {
		case 's':
		case 'c':
		case 'd':
		case 'o':
		case 'x':
		case 'X':
		case 'f':
			return true;
		default:
			return false;
	}
}

bool is_vowel(char32_t p_char) {
	switch (p_char) {
		case 'a':
		case 'e':
		case 'i':
		case 'o':
		case 'u':
		case 'A':
		case 'E':
		case 'I':
		case 'O':
		case 'U':
			return true;
		default:
			return false;
	}
}

const char32_t *accented_form(char32_t p_char) {
	if (p_char >= 'A' && p_char <= 'Z') {
		return ACCENTED_UPPER[p_char - 'A'];
	}
	if (p_char >= 'a' && p_char <= 'z') {
		return ACCENTED_LOWER[p_char - 'a'];
	}
	return nullptr;
}

void append_units(TextBuilder &r_builder, const char32_t *p_units) {
	int64_t count = 0;
	while (p_units[count] != 0) {
		count++;
	}
	r_builder.append(p_units, count);
}

} // namespace

uint32_t TranslationDomain::TranslationIdentityHasher::hash(const Ref<Translation> &p_translation) {
	return hash_one_uint64(uint64_t(reinterpret_cast<uintptr_t>(p_translation.ptr())));
}

// Catalogue set.

void TranslationDomain::add_translation(const Ref<Translation> &p_translation) {
	FAIL_COND_MSG(p_translation.is_null(), "Invalid translation provided.");
	translations.insert(p_translation);
}

void TranslationDomain::remove_translation(const Ref<Translation> &p_translation) {
	translations.erase(p_translation);
}

void TranslationDomain::clear() {
	translations.clear();
}

bool TranslationDomain::has_translation(const Ref<Translation> &p_translation) const {
	return translations.has(p_translation);
}

TypedArray<Translation> TranslationDomain::get_translations() const {
	TypedArray<Translation> result;
	for (const Ref<Translation> &translation : translations) {
		result.push_back(translation);
	}
	return result;
}

TranslationDomain::TranslationSet TranslationDomain::find_translations(const String &p_locale, bool p_exact) const {
	TranslationSet found;
	const TranslationServer *server = TranslationServer::get_singleton();
	for (const Ref<Translation> &translation : translations) {
		const String translation_locale = translation->get_locale();
		const bool matches = p_exact ? translation_locale == p_locale
									 : server != nullptr && server->compare_locales(p_locale, translation_locale) > 0;
		if (matches) {
			found.insert(translation);
		}
	}
	return found;
}

TypedArray<Translation> TranslationDomain::_find_translations_bind(const String &p_locale, bool p_exact) const {
	TypedArray<Translation> result;
	for (const Ref<Translation> &translation : find_translations(p_locale, p_exact)) {
		result.push_back(translation);
	}
	return result;
}

bool TranslationDomain::has_translation_for_locale(const String &p_locale, bool p_exact) const {
	const TranslationServer *server = TranslationServer::get_singleton();
	for (const Ref<Translation> &translation : translations) {
		const String translation_locale = translation->get_locale();
		if (p_exact ? translation_locale == p_locale
					: server != nullptr && server->compare_locales(p_locale, translation_locale) > 0) {
			return true;
		}
	}
	return false;
}

Vector<String> TranslationDomain::get_loaded_locales() const {
	Vector<String> locales;
	HashSet<String> seen;
	for (const Ref<Translation> &translation : translations) {
		const String locale = translation->get_locale();
		if (!seen.has(locale)) {
			seen.insert(locale);
			locales.push_back(locale);
		}
	}
	return locales;
}

// Lookups.

String TranslationDomain::_requested_locale() const {
	if (!locale_override.is_empty()) {
		return locale_override;
	}
	const TranslationServer *server = TranslationServer::get_singleton();
	return server != nullptr ? server->get_locale() : String();
}

Ref<Translation> TranslationDomain::get_translation_object(const String &p_locale) const {
	const TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return Ref<Translation>();
	}
	Ref<Translation> best;
	int best_score = 0;
	for (const Ref<Translation> &translation : translations) {
		const int score = server->compare_locales(p_locale, translation->get_locale());
		if (score <= 0 || score < best_score) {
			continue;
		}
		best = translation;
		if (score == DOMAIN_SCORE_SAME_LOCALE) {
			break;
		}
		best_score = score;
	}
	return best;
}

StringName TranslationDomain::_find_message(const String &p_locale, bool p_plural, const StringName &p_message,
		const StringName &p_message_plural, int p_n, const StringName &p_context) const {
	const TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return StringName();
	}
	StringName result;
	int best_score = 0;
	for (const Ref<Translation> &translation : translations) {
		const int score = server->compare_locales(p_locale, translation->get_locale());
		if (score <= 0 || score < best_score) {
			continue;
		}
		const StringName answer = p_plural ? translation->get_plural_message(p_message, p_message_plural, p_n, p_context)
										   : translation->get_message(p_message, p_context);
		if (answer == StringName()) {
			continue;
		}
		result = answer;
		if (score == DOMAIN_SCORE_SAME_LOCALE) {
			break;
		}
		best_score = score;
	}
	return result;
}

StringName TranslationDomain::_find_message_with_fallback(bool p_plural, const StringName &p_message,
		const StringName &p_message_plural, int p_n, const StringName &p_context) const {
	const StringName found = _find_message(_requested_locale(), p_plural, p_message, p_message_plural, p_n, p_context);
	if (found != StringName()) {
		return found;
	}
	const TranslationServer *server = TranslationServer::get_singleton();
	const String fallback = server != nullptr ? server->get_fallback() : String();
	if (fallback.length() < MIN_FALLBACK_LENGTH) {
		return StringName();
	}
	return _find_message(fallback, p_plural, p_message, p_message_plural, p_n, p_context);
}

StringName TranslationDomain::translate(const StringName &p_message, const StringName &p_context) const {
	if (!enabled) {
		return p_message;
	}
	const StringName found = _find_message_with_fallback(false, p_message, StringName(), 0, p_context);
	const StringName chosen = found != StringName() ? found : p_message;
	return pseudolocalization_enabled ? pseudolocalize(chosen) : chosen;
}

StringName TranslationDomain::translate_plural(const StringName &p_message, const StringName &p_message_plural,
		int p_n, const StringName &p_context) const {
	const StringName untranslated = p_n == 1 ? p_message : p_message_plural;
	if (!enabled) {
		return untranslated;
	}
	const StringName found = _find_message_with_fallback(true, p_message, p_message_plural, p_n, p_context);
	return found != StringName() ? found : untranslated;
}

void TranslationDomain::set_locale_override(const String &p_locale) {
	locale_override = p_locale.is_empty() ? p_locale : LocaleOperations::standardize_locale(p_locale, false);
}

// Pseudolocalization.

bool TranslationDomain::_is_placeholder(const String &p_text, int64_t p_index) const {
	return pseudolocalization_skip_placeholders_enabled && p_index < p_text.length() - 1 &&
			p_text[p_index] == '%' && is_placeholder_letter(p_text[p_index + 1]);
}

String TranslationDomain::_replace_with_stars(const String &p_text) const {
	TextBuilder builder;
	builder.reserve(p_text.length());
	for (int64_t i = 0; i < p_text.length(); i++) {
		if (_is_placeholder(p_text, i)) {
			builder.append(p_text.get_data() + i, 2);
			i++;
		} else {
			builder.append('*');
		}
	}
	return builder.finish();
}

String TranslationDomain::_double_vowels(const String &p_text) const {
	TextBuilder builder;
	builder.reserve(p_text.length() * 2);
	for (int64_t i = 0; i < p_text.length(); i++) {
		if (_is_placeholder(p_text, i)) {
			builder.append(p_text.get_data() + i, 2);
			i++;
			continue;
		}
		builder.append(p_text[i]);
		if (is_vowel(p_text[i])) {
			builder.append(p_text[i]);
		}
	}
	return builder.finish();
}

String TranslationDomain::_replace_with_accents(const String &p_text) const {
	TextBuilder builder;
	builder.reserve(p_text.length());
	for (int64_t i = 0; i < p_text.length(); i++) {
		if (_is_placeholder(p_text, i)) {
			builder.append(p_text.get_data() + i, 2);
			i++;
			continue;
		}
		const char32_t *accented = accented_form(p_text[i]);
		if (accented != nullptr) {
			append_units(builder, accented);
		} else {
			builder.append(p_text[i]);
		}
	}
	return builder.finish();
}

String TranslationDomain::_wrap_in_fake_bidi(const String &p_text) const {
	TextBuilder builder;
	builder.reserve(p_text.length() + 2);
	builder.append(RIGHT_TO_LEFT_OVERRIDE);
	for (int64_t i = 0; i < p_text.length(); i++) {
		if (_is_placeholder(p_text, i)) {
			// Placeholders are filled with left-to-right text, so the override is closed around them.
			builder.append(POP_DIRECTIONAL_FORMATTING);
			builder.append(p_text.get_data() + i, 2);
			builder.append(RIGHT_TO_LEFT_OVERRIDE);
			i++;
		} else if (p_text[i] == '\n') {
			// An override that spans a line break would carry into the next paragraph.
			builder.append(POP_DIRECTIONAL_FORMATTING);
			builder.append('\n');
			builder.append(RIGHT_TO_LEFT_OVERRIDE);
		} else {
			builder.append(p_text[i]);
		}
	}
	builder.append(POP_DIRECTIONAL_FORMATTING);
	return builder.finish();
}

StringName TranslationDomain::pseudolocalize(const StringName &p_message) const {
	if (p_message == StringName()) {
		return p_message;
	}
	String text = p_message;
	const int64_t original_length = text.length();
	if (pseudolocalization_override_enabled) {
		text = _replace_with_stars(text);
	}
	if (pseudolocalization_double_vowels_enabled) {
		text = _double_vowels(text);
	}
	if (pseudolocalization_accents_enabled) {
		text = _replace_with_accents(text);
	}
	if (pseudolocalization_fake_bidi_enabled) {
		text = _wrap_in_fake_bidi(text);
	}
	const int32_t padding = Math::float_to_int<int32_t>(float(original_length) * pseudolocalization_expansion_ratio * 0.5f);
	const String underscores = String("_").repeat(padding);
	return StringName(pseudolocalization_prefix + underscores + text + underscores + pseudolocalization_suffix);
}

void TranslationDomain::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_method("get_translation_object", &TranslationDomain::get_translation_object);
	ClassDB::bind_method("add_translation", &TranslationDomain::add_translation);
	ClassDB::bind_method("remove_translation", &TranslationDomain::remove_translation);
	ClassDB::bind_method("clear", &TranslationDomain::clear);
	ClassDB::bind_method("get_translations", &TranslationDomain::get_translations);
	ClassDB::bind_method("has_translation_for_locale", &TranslationDomain::has_translation_for_locale);
	ClassDB::bind_method("has_translation", &TranslationDomain::has_translation);
	ClassDB::bind_method("find_translations", &TranslationDomain::_find_translations_bind);
	ClassDB::bind_method("translate", &TranslationDomain::translate, StringName());
	ClassDB::bind_method("translate_plural", &TranslationDomain::translate_plural, StringName());
	ClassDB::bind_method("get_locale_override", &TranslationDomain::get_locale_override);
	ClassDB::bind_method("set_locale_override", &TranslationDomain::set_locale_override);
	ClassDB::bind_method("is_enabled", &TranslationDomain::is_enabled);
	ClassDB::bind_method("set_enabled", &TranslationDomain::set_enabled);
	ClassDB::bind_method("is_pseudolocalization_enabled", &TranslationDomain::is_pseudolocalization_enabled);
	ClassDB::bind_method("set_pseudolocalization_enabled", &TranslationDomain::set_pseudolocalization_enabled);
	ClassDB::bind_method("is_pseudolocalization_accents_enabled",
			&TranslationDomain::is_pseudolocalization_accents_enabled);
	ClassDB::bind_method("set_pseudolocalization_accents_enabled",
			&TranslationDomain::set_pseudolocalization_accents_enabled);
	ClassDB::bind_method("is_pseudolocalization_double_vowels_enabled",
			&TranslationDomain::is_pseudolocalization_double_vowels_enabled);
	ClassDB::bind_method("set_pseudolocalization_double_vowels_enabled",
			&TranslationDomain::set_pseudolocalization_double_vowels_enabled);
	ClassDB::bind_method("is_pseudolocalization_fake_bidi_enabled",
			&TranslationDomain::is_pseudolocalization_fake_bidi_enabled);
	ClassDB::bind_method("set_pseudolocalization_fake_bidi_enabled",
			&TranslationDomain::set_pseudolocalization_fake_bidi_enabled);
	ClassDB::bind_method("is_pseudolocalization_override_enabled",
			&TranslationDomain::is_pseudolocalization_override_enabled);
	ClassDB::bind_method("set_pseudolocalization_override_enabled",
			&TranslationDomain::set_pseudolocalization_override_enabled);
	ClassDB::bind_method("is_pseudolocalization_skip_placeholders_enabled",
			&TranslationDomain::is_pseudolocalization_skip_placeholders_enabled);
	ClassDB::bind_method("set_pseudolocalization_skip_placeholders_enabled",
			&TranslationDomain::set_pseudolocalization_skip_placeholders_enabled);
	ClassDB::bind_method("get_pseudolocalization_expansion_ratio",
			&TranslationDomain::get_pseudolocalization_expansion_ratio);
	ClassDB::bind_method("set_pseudolocalization_expansion_ratio",
			&TranslationDomain::set_pseudolocalization_expansion_ratio);
	ClassDB::bind_method("get_pseudolocalization_prefix", &TranslationDomain::get_pseudolocalization_prefix);
	ClassDB::bind_method("set_pseudolocalization_prefix", &TranslationDomain::set_pseudolocalization_prefix);
	ClassDB::bind_method("get_pseudolocalization_suffix", &TranslationDomain::get_pseudolocalization_suffix);
	ClassDB::bind_method("set_pseudolocalization_suffix", &TranslationDomain::set_pseudolocalization_suffix);
	ClassDB::bind_method("pseudolocalize", &TranslationDomain::pseudolocalize);

	const auto add_bool = [&name](const char *p_property, const char *p_setter, const char *p_getter) {
		ClassDB::add_property(name, PropertyInfo(Variant::BOOL, p_property), p_setter, p_getter);
	};
	add_bool("enabled", "set_enabled", "is_enabled");
	add_bool("pseudolocalization_enabled", "set_pseudolocalization_enabled", "is_pseudolocalization_enabled");
	add_bool("pseudolocalization_accents_enabled", "set_pseudolocalization_accents_enabled",
			"is_pseudolocalization_accents_enabled");
	add_bool("pseudolocalization_double_vowels_enabled", "set_pseudolocalization_double_vowels_enabled",
			"is_pseudolocalization_double_vowels_enabled");
	add_bool("pseudolocalization_fake_bidi_enabled", "set_pseudolocalization_fake_bidi_enabled",
			"is_pseudolocalization_fake_bidi_enabled");
	add_bool("pseudolocalization_override_enabled", "set_pseudolocalization_override_enabled",
			"is_pseudolocalization_override_enabled");
	add_bool("pseudolocalization_skip_placeholders_enabled", "set_pseudolocalization_skip_placeholders_enabled",
			"is_pseudolocalization_skip_placeholders_enabled");
	ClassDB::add_property(name, PropertyInfo(Variant::FLOAT, "pseudolocalization_expansion_ratio"),
			"set_pseudolocalization_expansion_ratio", "get_pseudolocalization_expansion_ratio");
	ClassDB::add_property(name, PropertyInfo(Variant::STRING, "pseudolocalization_prefix"),
			"set_pseudolocalization_prefix", "get_pseudolocalization_prefix");
	ClassDB::add_property(name, PropertyInfo(Variant::STRING, "pseudolocalization_suffix"),
			"set_pseudolocalization_suffix", "get_pseudolocalization_suffix");
}
