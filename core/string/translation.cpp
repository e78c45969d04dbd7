#include "core/string/translation.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/locale_operations.h"
#include "core/string/plural_rules.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

namespace {

constexpr uint32_t MESSAGE_KEY_SEED = 0x7F07C65;
constexpr char32_t END_OF_TRANSMISSION = 0x04;

} // namespace

uint32_t Translation::MessageKey::hash(const MessageKey &p_key) {
	uint32_t h = hash_murmur3_one_32(p_key.msgctxt.hash(), MESSAGE_KEY_SEED);
	h = hash_murmur3_one_32(p_key.msgid.hash(), h);
	return hash_fmix32(h);
}

Translation::Translation() {}

Translation::~Translation() {
	_clear_plural_rules_cache();
}

void Translation::_check_for_incompatibility(const String &p_msgctxt, const String &p_msgid) {
	if (p_msgctxt.is_empty() && p_msgid.is_empty()) {
		REPORT_WARNING("Both context and the untranslated string are empty. This may cause issues with the translation system and external tools.");
	}
	if (p_msgctxt.find_char(END_OF_TRANSMISSION) != -1) {
		REPORT_WARNING(vformat("Found EOT character (0x04) within context '%s'. This may cause issues with the translation system and external tools.", p_msgctxt));
	}
	if (p_msgid.find_char(END_OF_TRANSMISSION) != -1) {
		REPORT_WARNING(vformat("Found EOT character (0x04) within untranslated string '%s'. This may cause issues with the translation system and external tools.", p_msgid));
	}
}

void Translation::_clear_plural_rules_cache() {
	MutexGuard<Mutex> guard(plural_rules_mutex);
	if (plural_rules_cache != nullptr) {
		memdelete(plural_rules_cache);
		plural_rules_cache = nullptr;
	}
}

PluralRules *Translation::_get_plural_rules() const {
	if (plural_rules_cache != nullptr) {
		return plural_rules_cache;
	}
	if (!plural_rules_override.is_empty()) {
		plural_rules_cache = PluralRules::parse(plural_rules_override);
		if (plural_rules_cache != nullptr) {
			return plural_rules_cache;
		}
	}
	const String locale_rules = LocaleOperations::get_plural_rules(locale);
	if (!locale_rules.is_empty()) {
		plural_rules_cache = PluralRules::parse(locale_rules);
		if (plural_rules_cache != nullptr) {
			return plural_rules_cache;
		}
	}
	plural_rules_cache = PluralRules::parse(DEFAULT_PLURAL_RULES);
	return plural_rules_cache;
}

int Translation::get_nplurals() const {
	MutexGuard<Mutex> guard(plural_rules_mutex);
	const PluralRules *rules = _get_plural_rules();
	return rules != nullptr ? rules->get_nplurals() : 1;
}

void Translation::set_locale(const String &p_locale) {
	locale = LocaleOperations::standardize_locale(p_locale, false);
	if (plural_rules_override.is_empty()) {
		_clear_plural_rules_cache();
	}
}

void Translation::set_plural_rules_override(const String &p_rules) {
	plural_rules_override = p_rules;
	_clear_plural_rules_cache();
}

void Translation::add_message(const StringName &p_src_text, const StringName &p_xlated_text,
		const StringName &p_context) {
	_check_for_incompatibility(p_context, p_src_text);
	Vector<StringName> texts;
	texts.push_back(p_xlated_text);
	message_map[MessageKey{ p_context, p_src_text }] = texts;
}

void Translation::add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts,
		const StringName &p_context) {
	FAIL_COND_MSG(p_plural_xlated_texts.is_empty(), "Parameter vector p_plural_xlated_texts passed in is empty.");
	Vector<StringName> texts;
	texts.resize(p_plural_xlated_texts.size());
	for (int64_t i = 0; i < p_plural_xlated_texts.size(); i++) {
		texts.write[i] = StringName(p_plural_xlated_texts[i]);
	}
	_check_for_incompatibility(p_context, p_src_text);
	message_map[MessageKey{ p_context, p_src_text }] = texts;
}

StringName Translation::get_message(const StringName &p_src_text, const StringName &p_context) const {
	StringName overridden;
	if (_ov_call__get_message(overridden, p_src_text, p_context)) {
		return overridden;
	}
	const Vector<StringName> *texts = message_map.getptr(MessageKey{ p_context, p_src_text });
	if (texts == nullptr || texts->is_empty()) {
		return StringName();
	}
	return (*texts)[0];
}

StringName Translation::get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n,
		const StringName &p_context) const {
	StringName overridden;
	if (_ov_call__get_plural_message(overridden, p_src_text, p_plural_text, p_n, p_context)) {
		return overridden;
	}
	FAIL_COND_V_MSG(p_n < 0, StringName(), "N passed into translation to get a plural message should not be negative. For negative numbers, use singular translation please. Search \"gettext PO Plural Forms\" online for details on translating negative numbers.");

	const Vector<StringName> *msgstrs = message_map.getptr(MessageKey{ p_context, p_src_text });
	if (msgstrs == nullptr) {
		return StringName();
	}
	int index = 0;
	{
		MutexGuard<Mutex> guard(plural_rules_mutex);
		const PluralRules *rules = _get_plural_rules();
		index = rules != nullptr ? rules->evaluate(p_n) : 0;
	}
	FAIL_INDEX_V_MSG(index, msgstrs->size(), StringName(), "Plural index returned or number of plural translations is not valid.");
	return (*msgstrs)[index];
}

void Translation::erase_message(const StringName &p_src_text, const StringName &p_context) {
	message_map.erase(MessageKey{ p_context, p_src_text });
}

void Translation::get_message_list(List<StringName> *r_messages) const {
	for (const KeyValue<MessageKey, Vector<StringName>> &entry : message_map) {
		if (entry.key.msgctxt == StringName()) {
			r_messages->push_back(entry.key.msgid);
		} else {
			String joined = String(entry.key.msgctxt);
			joined += END_OF_TRANSMISSION;
			joined += String(entry.key.msgid);
			r_messages->push_back(StringName(joined));
		}
	}
}

Vector<String> Translation::_get_message_list() const {
	List<StringName> messages;
	get_message_list(&messages);
	Vector<String> result;
	for (const List<StringName>::Element *E = messages.front(); E != nullptr; E = E->next()) {
		result.push_back(E->get());
	}
	return result;
}

int Translation::get_message_count() const {
	return int(message_map.size());
}

Vector<String> Translation::get_translated_message_list() const {
	Vector<String> result;
	for (const KeyValue<MessageKey, Vector<StringName>> &entry : message_map) {
		for (int64_t i = 0; i < entry.value.size(); i++) {
			result.push_back(entry.value[i]);
		}
	}
	return result;
}

Dictionary Translation::_get_messages() const {
	Dictionary messages;
	for (const KeyValue<MessageKey, Vector<StringName>> &entry : message_map) {
		Array key;
		key.push_back(entry.key.msgctxt);
		key.push_back(entry.key.msgid);
		Array texts;
		for (int64_t i = 0; i < entry.value.size(); i++) {
			texts.push_back(entry.value[i]);
		}
		messages[key] = texts;
	}
	return messages;
}

void Translation::_set_messages(const Dictionary &p_messages) {
	message_map.clear();
	for (Dictionary::ConstIterator it = p_messages.begin(); it != p_messages.end(); ++it) {
		const Variant &key = it.key();
		switch (key.get_type()) {
			case Variant::STRING:
			case Variant::STRING_NAME: {
				const StringName msgid = key;
				_check_for_incompatibility(String(), msgid);
				Vector<StringName> texts;
				texts.push_back(StringName(it.value()));
				message_map[MessageKey{ StringName(), msgid }] = texts;
			} break;
			case Variant::ARRAY: {
				const Array key_array = key;
				const StringName msgctxt = key_array.size() > 0 ? StringName(key_array[0]) : StringName();
				const StringName msgid = key_array.size() > 1 ? StringName(key_array[1]) : StringName();
				const Array storage_value = it.value();
				CONTINUE_COND_MSG(storage_value.is_empty(), vformat("No translated strings for untranslated string '%s' with context '%s'.", msgid, msgctxt));
				Vector<StringName> texts;
				texts.resize(storage_value.size());
				for (int64_t i = 0; i < storage_value.size(); i++) {
					texts.write[i] = StringName(storage_value[i]);
				}
				_check_for_incompatibility(msgctxt, msgid);
				message_map[MessageKey{ msgctxt, msgid }] = texts;
			} break;
			default: {
				REPORT_WARNING(vformat("Invalid key type in messages dictionary: %s.", Variant::get_type_name(key.get_type())));
			} break;
		}
	}
}

void Translation::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_method("set_locale", &Translation::set_locale);
	ClassDB::bind_method("get_locale", &Translation::get_locale);
	ClassDB::bind_method("add_message", &Translation::add_message, StringName());
	ClassDB::bind_method("add_plural_message", &Translation::add_plural_message, StringName());
	ClassDB::bind_method("get_message", &Translation::get_message, StringName());
	ClassDB::bind_method("get_plural_message", &Translation::get_plural_message, StringName());
	ClassDB::bind_method("erase_message", &Translation::erase_message, StringName());
	ClassDB::bind_method("get_message_list", &Translation::_get_message_list);
	ClassDB::bind_method("get_translated_message_list", &Translation::get_translated_message_list);
	ClassDB::bind_method("get_message_count", &Translation::get_message_count);
	ClassDB::bind_method("_set_messages", &Translation::_set_messages);
	ClassDB::bind_method("_get_messages", &Translation::_get_messages);
	ClassDB::bind_method("set_plural_rules_override", &Translation::set_plural_rules_override);
	ClassDB::bind_method("get_plural_rules_override", &Translation::get_plural_rules_override);

	ClassDB::add_virtual_method(name, OVVirtualSignature<StringName(StringName, StringName)>::describe("_get_message"));
	ClassDB::add_virtual_method(name,
			OVVirtualSignature<StringName(StringName, StringName, int, StringName)>::describe("_get_plural_message"));

	ClassDB::add_property(name,
			PropertyInfo(Variant::DICTIONARY, "messages", PROPERTY_HINT_NONE, "",
					PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL),
			"_set_messages", "_get_messages");
	ClassDB::add_property(name, PropertyInfo(Variant::STRING, "locale", PROPERTY_HINT_LOCALE_ID), "set_locale",
			"get_locale");
	ClassDB::add_property(name, PropertyInfo(Variant::STRING, "plural_rules_override"), "set_plural_rules_override",
			"get_plural_rules_override");
	ClassDB::add_resource_base_extension("translation", name);
}
