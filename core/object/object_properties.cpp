#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/object_ov_extension.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/string/translation_server.h"
#include "core/string/vformat.h"
#include "core/variant/dictionary.h"

namespace {

const StringName &script_name() {
	static const StringName name("script");
	return name;
}

const StringName &script_changed_name() {
	static const StringName name("script_changed");
	return name;
}

const StringName &property_list_changed_name() {
	static const StringName name("property_list_changed");
	return name;
}

const char *const METADATA_PREFIX = "metadata/";

// Whether a step of a property path addresses an element by its index: the value is an array or a
// packed array, which have no named members, and the name spells an integer.
bool property_path_index_step(const Variant &p_value, const StringName &p_name) {
	const Variant::Type type = p_value.get_type();
	const bool array = type == Variant::ARRAY || (type >= Variant::PACKED_BYTE_ARRAY && type < Variant::VARIANT_MAX);
	return array && String(p_name).is_valid_int();
}

// One step of a property path: the named member of a value (a component of a built-in value, a
// dictionary's key, an object's property), or an array's element by the index the name spells.
Variant get_property_path_step(const Variant &p_value, const StringName &p_name, bool &r_valid) {
	if (property_path_index_step(p_value, p_name)) {
		bool out_of_bounds = false;
		const Variant element = p_value.get_indexed(String(p_name).to_int(), r_valid, out_of_bounds);
		r_valid = r_valid && !out_of_bounds;
		return element;
	}
	return p_value.get_named(p_name, r_valid);
}

// Writes one step of a property path into r_value (in place for a built-in value).
void set_property_path_step(Variant &r_value, const StringName &p_name, const Variant &p_member, bool &r_valid) {
	if (property_path_index_step(r_value, p_name)) {
		bool out_of_bounds = false;
		r_value.set_indexed(String(p_name).to_int(), p_member, r_valid, out_of_bounds);
		r_valid = r_valid && !out_of_bounds;
		return;
	}
	r_value.set_named(p_name, p_member, r_valid);
}

void write_valid(bool *r_valid, bool p_valid) {
	if (r_valid != nullptr) {
		*r_valid = p_valid;
	}
}

} // namespace

void Object::set(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (script_instance != nullptr && script_instance->set(p_name, p_value)) {
		write_valid(r_valid, true);
		return;
	}
	if (_extension != nullptr && _extension->set != nullptr && _extension->set(_extension_instance, &p_name, &p_value)) {
		write_valid(r_valid, true);
		return;
	}
	if (ClassDB::set_property(this, p_name, p_value, r_valid)) {
		return;
	}
	if (p_name == script_name()) {
		set_script(p_value);
		write_valid(r_valid, true);
		return;
	}
	Variant **meta_value = metadata_properties.getptr(p_name);
	if (meta_value != nullptr) {
		if (p_value.get_type() == Variant::NIL) {
			// A metadata value is never nil: nil removes the key, and the list change is announced.
			set_meta(String(p_name).substr(strlen(METADATA_PREFIX)), p_value);
		} else {
			**meta_value = p_value;
		}
		write_valid(r_valid, true);
		return;
	}
	const String name_text = p_name;
	if (name_text.begins_with(METADATA_PREFIX)) {
		set_meta(name_text.substr(strlen(METADATA_PREFIX)), p_value);
		write_valid(r_valid, true);
		return;
	}
	write_valid(r_valid, set_chain(p_name, p_value));
}

Variant Object::get(const StringName &p_name, bool *r_valid) const {
	Variant value;
	if (script_instance != nullptr && script_instance->get(p_name, value)) {
		write_valid(r_valid, true);
		return value;
	}
	if (_extension != nullptr && _extension->get != nullptr && _extension->get(_extension_instance, &p_name, &value)) {
		write_valid(r_valid, true);
		return value;
	}
	if (ClassDB::get_property(const_cast<Object *>(this), p_name, value)) {
		write_valid(r_valid, true);
		return value;
	}
	if (p_name == script_name()) {
		write_valid(r_valid, true);
		return get_script();
	}
	Variant *const *meta_value = metadata_properties.getptr(p_name);
	if (meta_value != nullptr) {
		write_valid(r_valid, true);
		return **meta_value;
	}
	if (get_chain(p_name, value)) {
		write_valid(r_valid, true);
		return value;
	}
	write_valid(r_valid, false);
	return Variant();
}

void Object::set_indexed(const Vector<StringName> &p_names, const Variant &p_value, bool *r_valid) {
	if (p_names.is_empty()) {
		write_valid(r_valid, false);
		return;
	}
	if (p_names.size() == 1) {
		set(p_names[0], p_value, r_valid);
		return;
	}
	bool local_valid = false;
	bool &valid = r_valid != nullptr ? *r_valid : local_valid;

	// The values along the path are copies: the change reaches this object through the final set.
	const int64_t count = p_names.size();
	Vector<Variant> values;
	values.resize(count);
	values.write[0] = get(p_names[0], &valid);
	if (!valid) {
		return;
	}
	for (int64_t i = 1; i < count - 1; i++) {
		values.write[i] = get_property_path_step(values[i - 1], p_names[i], valid);
		if (!valid) {
			return;
		}
	}
	Variant member = p_value;
	for (int64_t i = count - 1; i >= 1; i--) {
		set_property_path_step(values.write[i - 1], p_names[i], member, valid);
		if (!valid) {
			return;
		}
		member = values[i - 1];
	}
	set(p_names[0], member, &valid);
}

Variant Object::get_indexed(const Vector<StringName> &p_names, bool *r_valid) const {
	if (p_names.is_empty()) {
		write_valid(r_valid, false);
		return Variant();
	}
	bool valid = false;
	Variant value = get(p_names[0], &valid);
	for (int64_t i = 1; valid && i < p_names.size(); i++) {
		value = get_property_path_step(value, p_names[i], valid);
	}
	write_valid(r_valid, valid);
	return value;
}

void Object::_get_extension_property_list(List<PropertyInfo> *p_list) const {
	for (const ObjectOVExtension *record = _extension; record != nullptr; record = record->parent) {
		const String class_text = record->class_name;
		p_list->push_back(PropertyInfo(Variant::NIL, class_text, PROPERTY_HINT_NONE, class_text, PROPERTY_USAGE_CATEGORY));
		ClassDB::get_property_list(record->class_name, p_list, true, this);
		if (record->get_property_list == nullptr) {
			continue;
		}
		uint32_t count = 0;
		const OVExtensionPropertyInfo *list = record->get_property_list(_extension_instance, &count);
		if (list == nullptr) {
			continue;
		}
		for (uint32_t i = 0; i < count; i++) {
			const OVExtensionPropertyInfo &entry = list[i];
			p_list->push_back(PropertyInfo(Variant::Type(entry.type), entry.name != nullptr ? String(*entry.name) : String(),
					PropertyHint(entry.hint), entry.hint_string != nullptr ? *entry.hint_string : String(), entry.usage,
					entry.class_name != nullptr ? *entry.class_name : StringName()));
		}
		if (record->free_property_list2 != nullptr) {
			record->free_property_list2(_extension_instance, list, count);
		} else if (record->free_property_list != nullptr) {
			record->free_property_list(_extension_instance, list);
		}
	}
}

void Object::get_property_list(List<PropertyInfo> *p_list, bool p_reversed) const {
	if (p_reversed && script_instance != nullptr) {
		script_instance->get_property_list(p_list);
	}
	_get_extension_property_list(p_list);
	property_list_chain(p_list, p_reversed);

	static const StringName script_class("Script");
	uint32_t script_usage = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_INTERNAL |
			PROPERTY_USAGE_NEVER_DUPLICATE;
	if (get_ovtype()->is_class(script_class)) {
		script_usage &= ~uint32_t(PROPERTY_USAGE_EDITOR);
	}
	p_list->push_back(PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script", script_usage));

	if (!p_reversed && script_instance != nullptr) {
		script_instance->get_property_list(p_list);
	}
	for (const KeyValue<StringName, Variant> &entry : metadata) {
		PropertyInfo info(entry.value.get_type(), METADATA_PREFIX + String(entry.key));
		if (entry.value.get_type() == Variant::OBJECT) {
			const Object *object = entry.value.get_live_object();
			if (object != nullptr && object->has_ancestry(ANCESTRY_SCRIPT)) {
				info = PropertyInfo(Variant::OBJECT, info.name, PROPERTY_HINT_RESOURCE_TYPE, "Script",
						PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE);
			} else {
				info = PropertyInfo(Variant::OBJECT, info.name, PROPERTY_HINT_RESOURCE_TYPE, "Resource");
			}
		}
		p_list->push_back(info);
	}
}

bool Object::property_can_revert(const StringName &p_name) const {
	if (script_instance != nullptr && script_instance->property_can_revert(p_name)) {
		return true;
	}
	if (_extension != nullptr && _extension->property_can_revert != nullptr &&
			_extension->property_can_revert(_extension_instance, &p_name)) {
		return true;
	}
	return can_revert_chain(p_name);
}

Variant Object::property_get_revert(const StringName &p_name) const {
	Variant value;
	if (script_instance != nullptr && script_instance->property_get_revert(p_name, value)) {
		return value;
	}
	if (_extension != nullptr && _extension->property_get_revert != nullptr &&
			_extension->property_get_revert(_extension_instance, &p_name, &value)) {
		return value;
	}
	if (get_revert_chain(p_name, value)) {
		return value;
	}
	return Variant();
}

void Object::notify_property_list_changed() {
	emit_signalp(property_list_changed_name(), nullptr, 0);
}

Variant Object::get_script() const {
	if (script_instance == nullptr) {
		return Variant();
	}
	return Variant(script_instance->get_script());
}

void Object::set_script(const Variant &p_script) {
	if (get_script() == p_script) {
		return;
	}
	const Ref<Script> s = p_script;
	if (p_script.get_type() != Variant::NIL) {
		FAIL_COND_MSG(s.is_null(), "Cannot set object script. Parameter should be null or a reference to a valid script.");
		FAIL_COND_MSG(s->is_abstract(),
				vformat("Cannot set object script. Script '%s' should not be abstract.", s->get_path()));
	}
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (s.is_valid() && s->can_instantiate()) {
		script_instance = s->instance_create(this);
	}
	notify_property_list_changed();
	emit_signalp(script_changed_name(), nullptr, 0);
}

void Object::set_meta(const StringName &p_name, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		if (!metadata.has(p_name)) {
			return;
		}
		metadata.erase(p_name);
		metadata_properties.erase(StringName(METADATA_PREFIX + String(p_name)));
	} else {
		Variant *existing = metadata.getptr(p_name);
		if (existing != nullptr) {
			*existing = p_value;
			return;
		}
		FAIL_COND_MSG(!p_name.operator String().is_valid_ascii_identifier(),
				vformat("Invalid metadata identifier: '%s'.", String(p_name)));
		Variant *stored = &metadata.insert(p_name, p_value)->value;
		metadata_properties[StringName(METADATA_PREFIX + String(p_name))] = stored;
	}
	if (!String(p_name).begins_with("_")) {
		notify_property_list_changed();
	}
}

Variant Object::get_meta(const StringName &p_name, const Variant &p_default) const {
	const Variant *value = metadata.getptr(p_name);
	if (value != nullptr) {
		return *value;
	}
	if (p_default.get_type() != Variant::NIL) {
		return p_default;
	}
	FAIL_FUNC_V_MSG(Variant(), vformat("The object does not have any 'meta' values with the key '%s'.", String(p_name)));
}

void Object::get_meta_list(List<StringName> *p_list) const {
	for (const KeyValue<StringName, Variant> &entry : metadata) {
		p_list->push_back(entry.key);
	}
}

void Object::copy_meta_from(const Object *p_from) {
	FAIL_NULL(p_from);
	List<StringName> keys;
	p_from->get_meta_list(&keys);
	for (const List<StringName>::Element *E = keys.front(); E != nullptr; E = E->next()) {
		const StringName &key = E->get();
		set_meta(key, p_from->get_meta(key, Variant()));
	}
}

String Object::to_string() {
	if (script_instance != nullptr) {
		bool valid = false;
		const String text = script_instance->to_string(&valid);
		if (valid) {
			return text;
		}
	}
	if (_extension != nullptr && _extension->to_string != nullptr) {
		bool valid = false;
		String text;
		_extension->to_string(_extension_instance, &valid, &text);
		if (valid) {
			return text;
		}
	}
	return _to_string();
}

String Object::get_translation_locale() const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (server == nullptr) {
		return "en";
	}
	const StringName domain = get_translation_domain();
	if (server->has_domain(domain)) {
		const String domain_locale = server->get_or_add_domain(domain)->get_locale_override();
		if (!domain_locale.is_empty()) {
			return domain_locale;
		}
	}
	return server->get_locale();
}
