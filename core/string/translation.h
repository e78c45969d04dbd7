#pragma once

#include "core/io/resource.h"
#include "core/object/ov_virtual.h"
#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

class Dictionary;
class PluralRules;
template <class T>
class List;

// One locale's message catalogue: for each source text, optionally qualified by a context, one
// translated text, or one per plural form. Translation domains ask it for messages; the catalogue
// loaders fill it.
class Translation : public Resource {
	OVCLASS(Translation, Resource);
	friend struct TranslationTestAccess;

public:
	// The key of one catalogue entry.
	struct MessageKey {
		StringName msgctxt; // Empty when the message has none.
		StringName msgid;

		bool operator==(const MessageKey &p_other) const {
			return msgctxt == p_other.msgctxt && msgid == p_other.msgid;
		}
		static uint32_t hash(const MessageKey &p_key);
	};

	// Used when neither the override nor the locale gives rules that parse.
	static constexpr const char *DEFAULT_PLURAL_RULES = "nplurals=2; plural=(n != 1);";

private:
	String locale = "en";
	HashMap<MessageKey, Vector<StringName>, MessageKey> message_map;
	mutable PluralRules *plural_rules_cache = nullptr;
	String plural_rules_override;
	// Threaded loads translate too: building and evaluating the rules is serialised per catalogue.
	mutable Mutex plural_rules_mutex;

	// Warns about entries that external tools cannot represent; the entry is stored anyway.
	static void _check_for_incompatibility(const String &p_msgctxt, const String &p_msgid);
	// Caller holds plural_rules_mutex.
	PluralRules *_get_plural_rules() const;
	void _clear_plural_rules_cache();

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_message, StringName(StringName, StringName))
	OVVIRTUAL(_get_plural_message, StringName(StringName, StringName, int, StringName))

public:
	virtual Vector<String> _get_message_list() const;
	virtual Dictionary _get_messages() const;
	virtual void _set_messages(const Dictionary &p_messages);

	virtual void add_message(const StringName &p_src_text, const StringName &p_xlated_text,
			const StringName &p_context = StringName());
	virtual void add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts,
			const StringName &p_context = StringName());
	// The empty name when the message is not in the catalogue.
	virtual StringName get_message(const StringName &p_src_text, const StringName &p_context = StringName()) const;
	virtual StringName get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n,
			const StringName &p_context = StringName()) const;
	virtual void erase_message(const StringName &p_src_text, const StringName &p_context = StringName());
	// Source texts in insertion order; a context is joined to its source by U+0004.
	virtual void get_message_list(List<StringName> *r_messages) const;
	virtual int get_message_count() const;
	virtual Vector<String> get_translated_message_list() const;

	void set_locale(const String &p_locale);
	String get_locale() const { return locale; }
	void set_plural_rules_override(const String &p_rules);
	String get_plural_rules_override() const { return plural_rules_override; }
	// The plural count of the rules in force.
	int get_nplurals() const;

	String get_save_class_name() const override { return "Translation"; }

	Translation();
	~Translation() override;
};
