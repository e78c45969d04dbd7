#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/object_ov_extension.h"
#include "core/object/object_signal_entry.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/string/translation_server.h"
#include "core/string/vformat.h"

void postinitialize_handler(Object *p_object) {
	p_object->prepare_class();
	p_object->finish_postinitialize();
}

bool predelete_handler(Object *p_object) {
	return p_object->_predelete();
}

Object::Object() {
	_construct_object(false);
}

Object::Object(bool p_reference) {
	_construct_object(p_reference);
}

void Object::_construct_object(bool p_reference) {
	_ancestry = p_reference ? uint16_t(ANCESTRY_REF_COUNTED) : 0;
	_block_signals = false;
	_can_translate = true;
	_emitting = false;
	_predelete_ok = false;
	_is_queued_for_deletion = false;
	_instance_id = ObjectDB::add_instance(this);
}

Object::~Object() {
	if (_emitting) {
		report_error("~Object", __FILE__, __LINE__,
				vformat("Object '%s' was freed or unreferenced while a signal is being emitted from it. Try connecting to "
						"the signal using 'CONNECT_DEFERRED' flag, or use queue_free() to free the object (if this "
						"object is a Node) to avoid this error and potential crashes.",
						to_string()));
	}

	_disconnect_all_signals();

	if (_instance_id.is_valid()) {
		ObjectDB::remove_instance(_instance_id);
		_instance_id = ObjectID();
	}
	_predelete_ok = true;

	_release_instance_bindings();

	if (signal_lock != nullptr) {
		memdelete(signal_lock);
		signal_lock = nullptr;
	}
}

void Object::_release_instance_bindings() {
	if (_instance_bindings == nullptr) {
		return;
	}
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		InstanceBinding &binding = _instance_bindings[i];
		if (binding.free_callback != nullptr) {
			binding.free_callback(binding.token, this, binding.binding);
		}
	}
	free_static(_instance_bindings);
	_instance_bindings = nullptr;
	_instance_binding_count = 0;
}

OVType *Object::get_ovtype_static() {
	if (_ov_class_state.type_created.load(std::memory_order_acquire)) [[likely]] {
		return _ov_class_state.type;
	}
	return ovclass::create_type(_ov_class_state, nullptr, "Object");
}

void Object::initialize_class() {
	if (_ov_class_state.initialized.load(std::memory_order_acquire)) [[likely]] {
		return;
	}
	ovclass::initialize_class(_ov_class_state, nullptr, &Object::get_ovtype_static, nullptr, &Object::_bind_methods,
			&Object::_bind_compatibility_methods);
}

String Object::static_class_name() {
	return ovclass::class_name(&Object::get_ovtype_static);
}

void Object::prepare_class() {
	_ovtype_ptr = get_class_ovtype();
	initialize_class_dynamic();
}

void Object::finish_postinitialize() {
	if (wants_signal_lock()) {
		signal_lock = memnew(Mutex);
	}
	notification(NOTIFICATION_POSTINITIALIZE);
}

bool Object::_predelete() {
	_predelete_ok = true;
	notification(NOTIFICATION_PREDELETE, true);
	if (!_predelete_ok) {
		return false;
	}
	_ovtype_ptr = nullptr;
	notification(NOTIFICATION_PREDELETE_FINAL, true);
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (_extension != nullptr) {
		if (_extension->free_instance != nullptr) {
			_extension->free_instance(_extension->class_userdata, _extension_instance);
		}
		_extension = nullptr;
		_extension_instance = nullptr;
	}
	return _predelete_ok;
}

void Object::untrack_instance() {
	if (_instance_id.is_null()) {
		return;
	}
	ObjectDB::remove_instance(_instance_id);
	_instance_id = ObjectID();
}

void Object::_extension_notification(int p_notification, bool p_reversed) {
	if (_extension == nullptr) {
		return;
	}
	if (_extension->notification2 != nullptr) {
		_extension->notification2(_extension_instance, p_notification, p_reversed);
	} else if (_extension->notification != nullptr) {
		_extension->notification(_extension_instance, p_notification);
	}
}

void Object::notification(int p_notification, bool p_reversed) {
	if (p_reversed) {
		if (script_instance != nullptr) {
			script_instance->notification(p_notification, true);
		}
		_extension_notification(p_notification, true);
		notification_chain_reversed(p_notification);
	} else {
		notification_chain(p_notification);
		_extension_notification(p_notification, false);
		if (script_instance != nullptr) {
			script_instance->notification(p_notification, false);
		}
	}
}

String Object::_to_string() {
	return String("<") + String(get_class_name()) + "#" + String::num_int64(int64_t(_instance_id)) + ">";
}

String Object::get_save_class_name() const {
	return get_class_name();
}

Variant Object::get_keyed(const Variant &, bool *r_valid) const {
	// Properties are reached by name once the object's property access exists.
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

void Object::set_keyed(const Variant &, const Variant &, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
}

StringName Object::get_translation_domain() const {
	return _translation_domain;
}

void Object::set_translation_domain(const StringName &p_domain) {
	_translation_domain = p_domain;
}

const StringName &Object::get_class_name() const {
	return get_ovtype()->get_name();
}

String Object::get_class() const {
	return get_class_name();
}

bool Object::is_class(const StringName &p_class) const {
	return get_ovtype()->is_class(p_class);
}

bool Object::is_class(const String &p_class) const {
	const Vector<StringName> &hierarchy = get_ovtype()->get_name_hierarchy();
	for (int64_t i = 0; i < hierarchy.size(); i++) {
		if (hierarchy[i] == p_class) {
			return true;
		}
	}
	return false;
}

void Object::refresh_cached_ovtype() {
	if (_extension != nullptr) {
		_ovtype_ptr = _extension->ovtype;
	} else {
		_ovtype_ptr = get_class_ovtype();
	}
}

StringName Object::get_class_name_for_extension(const OVExtension *p_library) const {
	if (_extension != nullptr && _extension->library == p_library) {
		return _extension->class_name;
	}
	StringName name = get_class_name();
	while (!name.is_empty()) {
		if (ClassDB::is_class_exposed(name)) {
			return name;
		}
		name = ClassDB::get_parent_class(name);
	}
	return StringName("Object");
}

void Object::set_script_instance(ScriptInstance *p_instance) {
	if (script_instance == p_instance) {
		return;
	}
	if (script_instance != nullptr) {
		memdelete(script_instance);
	}
	script_instance = p_instance;
}

void *Object::get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks) {
	MutexGuard guard(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			if (_instance_bindings[i].binding != nullptr || p_callbacks == nullptr) {
				return _instance_bindings[i].binding;
			}
			break;
		}
	}
	if (p_callbacks == nullptr) {
		return nullptr;
	}
	// The array keeps a power-of-two capacity: it grows when the count is 0 or a power of two.
	const uint32_t count = _instance_binding_count;
	if ((count & (count - 1)) == 0) {
		const uint32_t capacity = count == 0 ? 1 : count * 2;
		InstanceBinding *grown = static_cast<InstanceBinding *>(realloc_static(_instance_bindings, sizeof(InstanceBinding) * capacity));
		FATAL_COND_MSG(grown == nullptr, "Out of memory");
		_instance_bindings = grown;
	}
	InstanceBinding &record = _instance_bindings[count];
	record.token = p_token;
	record.free_callback = p_callbacks->free_callback;
	record.reference_callback = p_callbacks->reference_callback;
	record.binding = p_callbacks->create_callback != nullptr ? p_callbacks->create_callback(p_token, this) : nullptr;
	_instance_binding_count = count + 1;
	return record.binding;
}

bool Object::has_instance_binding(void *p_token) {
	MutexGuard guard(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			return true;
		}
	}
	return false;
}

void Object::set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks) {
	if (_instance_bindings == nullptr) {
		_instance_bindings = static_cast<InstanceBinding *>(alloc_static(sizeof(InstanceBinding)));
		FATAL_COND_MSG(_instance_bindings == nullptr, "Out of memory");
		_instance_bindings[0] = InstanceBinding();
		_instance_binding_count = 1;
	} else {
		FAIL_COND(_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr);
	}
	InstanceBinding &record = _instance_bindings[0];
	record.binding = p_binding;
	record.token = p_token;
	record.free_callback = p_callbacks != nullptr ? p_callbacks->free_callback : nullptr;
	record.reference_callback = p_callbacks != nullptr ? p_callbacks->reference_callback : nullptr;
}

void Object::free_instance_binding(void *p_token) {
	MutexGuard guard(_instance_binding_mutex);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		InstanceBinding &record = _instance_bindings[i];
		if (record.token != p_token) {
			continue;
		}
		if (record.free_callback != nullptr) {
			record.free_callback(p_token, this, record.binding);
		}
		for (uint32_t j = i + 1; j < _instance_binding_count; j++) {
			_instance_bindings[j - 1] = _instance_bindings[j];
		}
		_instance_bindings[_instance_binding_count - 1] = InstanceBinding();
		_instance_binding_count--;
		return;
	}
}

String Object::tr(const StringName &p_message, const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!_can_translate || server == nullptr) {
		return p_message;
	}
	return server->get_or_add_domain(get_translation_domain())->translate(p_message, p_context);
}

String Object::tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n,
		const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!_can_translate || server == nullptr) {
		return p_n == 1 ? String(p_message) : String(p_message_plural);
	}
	return server->get_or_add_domain(get_translation_domain())->translate_plural(p_message, p_message_plural, p_n,
			p_context);
}

Variant::Type Object::get_static_property_type(const StringName &p_property, bool *r_valid) const {
	bool valid = false;
	Variant::Type type = ClassDB::get_property_type(get_class_name(), p_property, &valid);
	if (!valid && script_instance != nullptr) {
		type = script_instance->get_property_type(p_property, &valid);
	}
	if (!valid) {
		type = Variant::NIL;
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return type;
}

Variant::Type Object::get_static_property_type_indexed(const Vector<StringName> &p_path, bool *r_valid) const {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	if (p_path.is_empty()) {
		return Variant::NIL;
	}
	bool valid = false;
	const Variant::Type type = get_static_property_type(p_path[0], &valid);
	if (!valid) {
		return Variant::NIL;
	}
	if (p_path.size() > 1) {
		// Objects, dictionaries and arrays have no fixed member types; members of the other built-in
		// types are read once values can be queried by member name.
		return Variant::NIL;
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	return type;
}

void Object::validate_property(PropertyInfo &p_property) const {
	validate_property_chain(p_property);
	if (_extension != nullptr && _extension->validate_property != nullptr) {
		const StringName name = p_property.name;
		OVExtensionPropertyInfo info;
		info.type = uint32_t(p_property.type);
		info.name = &name;
		info.class_name = &p_property.class_name;
		info.hint = uint32_t(p_property.hint);
		info.hint_string = &p_property.hint_string;
		info.usage = p_property.usage;
		if (_extension->validate_property(_extension_instance, &info)) {
			p_property.type = Variant::Type(info.type);
			p_property.name = *info.name;
			p_property.class_name = *info.class_name;
			p_property.hint = PropertyHint(info.hint);
			p_property.hint_string = *info.hint_string;
			p_property.usage = info.usage;
		}
	}
	if (script_instance != nullptr) {
		script_instance->validate_property(p_property);
	}
}
