#include "core/object/class_db.h"

#include "core/io/resource_loader.h"
#include "core/object/method_bind.h"
#include "core/object/object_ov_extension.h"
#include "core/object/ovtype.h"
#include "core/object/ref_counted.h"
#include "core/object/script.h"
#include "core/object/script_server.h"
#include "core/os/rw_lock.h"
#include "core/string/vformat.h"
#include "core/templates/sort_array.h"

// What the calling thread holds of the class-database lock: 0, Lock::READ or Lock::WRITE.
static thread_local uint8_t lock_state = 0;

static RWLock &class_db_rw_lock() {
	static RWLock lock;
	return lock;
}

ClassDB::Lock::Lock(Mode p_mode) {
	if (p_mode == READ) {
		if (lock_state == 0) {
			lock_state = READ;
			taken = READ;
			class_db_rw_lock().lock_read();
		}
		return;
	}
	if (lock_state == READ) {
		FATAL_NOW_MSG("Lock can't be upgraded from read to write.");
	}
	if (lock_state == 0) {
		lock_state = WRITE;
		taken = WRITE;
		class_db_rw_lock().lock_write();
	}
}

void ClassDB::Lock::release() {
	if (taken == READ) {
		class_db_rw_lock().unlock_read();
	} else if (taken == WRITE) {
		class_db_rw_lock().unlock_write();
	} else {
		return;
	}
	taken = 0;
	lock_state = 0;
}

// Constructed on first use, after the first names exist, so that the tables go before the names at exit.
HashMap<StringName, ClassDB::ClassInfo> &ClassDB::_classes_table() {
	static HashMap<StringName, ClassInfo> table;
	return table;
}

HashMap<StringName, StringName> &ClassDB::_compat_table() {
	static HashMap<StringName, StringName> table;
	return table;
}

void ClassDB::_add_class(const OVType *p_type, const OVType *p_parent) {
	Lock lock(Lock::WRITE);
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	const StringName &name = p_type->get_name();
	FAIL_COND_MSG(classes.has(name), vformat("Class '%s' already exists.", String(name)));

	ClassInfo &ti = classes[name];
	ti.ovtype = p_type;
	ti.api = current_api;
	if (p_parent != nullptr) {
		// The parent's record is found through the type record's own parent name.
		FAIL_COND(!classes.has(ti.ovtype->get_super_type_name()));
		ti.parent = classes.getptr(ti.ovtype->get_super_type_name());
	}
}

void ClassDB::_register(const char *p_function, const OVType *p_type, RegistrationKind p_kind,
		CreationFunc p_creation_func, bool p_virtual) {
	ClassInfo *t = _classes_table().getptr(p_type->get_name());
	if (t == nullptr) {
		report_error(p_function, __FILE__, __LINE__, "Parameter \"t\" is null.");
		return;
	}
	switch (p_kind) {
		case REGISTER_CREATABLE:
			t->creation_func = p_creation_func;
			t->exposed = true;
			t->is_virtual = p_virtual;
			break;
		case REGISTER_ABSTRACT:
			t->exposed = true;
			break;
		case REGISTER_INTERNAL:
			t->creation_func = p_creation_func;
			t->exposed = false;
			t->is_virtual = false;
			break;
		case REGISTER_CUSTOM_INSTANCE:
			t->creation_func = p_creation_func;
			t->exposed = true;
			break;
	}
	t->api = current_api;
}

void ClassDB::_finish_creation(Object *p_object, bool p_notify_postinitialize) {
	p_object->prepare_class();
	if (p_notify_postinitialize) {
		p_object->finish_postinitialize();
	}
}

void ClassDB::add_compatibility_class(const StringName &p_class, const StringName &p_fallback) {
	Lock lock(Lock::WRITE);
	_compat_table()[p_class] = p_fallback;
}

StringName ClassDB::get_compatibility_class(const StringName &p_class) {
	const StringName *fallback = _compat_table().getptr(p_class);
	return fallback != nullptr ? *fallback : StringName();
}

StringName ClassDB::get_compatibility_remapped_class(const StringName &p_class) {
	if (_classes_table().has(p_class)) {
		return p_class;
	}
	const StringName *fallback = _compat_table().getptr(p_class);
	return fallback != nullptr ? *fallback : p_class;
}

void ClassDB::set_class_enabled(const StringName &p_class, bool p_enable) {
	Lock lock(Lock::WRITE);
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", String(p_class)));
	classes[p_class].disabled = !p_enable;
}

bool ClassDB::is_class_enabled(const StringName &p_class) {
	Lock lock(Lock::READ);
	ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr || ti->creation_func == nullptr) {
		const StringName *fallback = _compat_table().getptr(p_class);
		if (fallback != nullptr) {
			ti = _classes_table().getptr(*fallback);
		}
	}
	FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", String(p_class)));
	return !ti->disabled;
}

bool ClassDB::class_exists(const StringName &p_class) {
	Lock lock(Lock::READ);
	return _classes_table().has(p_class);
}

namespace {
struct StringNameTextLess {
	bool operator()(const StringName &p_a, const StringName &p_b) const { return String(p_a) < String(p_b); }
};
} // namespace

void ClassDB::get_class_list(LocalVector<StringName> &p_classes) {
	Lock lock(Lock::READ);
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	const uint32_t first_new = p_classes.size();
	p_classes.reserve(first_new + classes.size());
	for (const KeyValue<StringName, ClassInfo> &entry : classes) {
		p_classes.push_back(entry.key);
	}
	SortArray<StringName, StringNameTextLess> sorter;
	sorter.sort(p_classes.ptr() + first_new, int64_t(p_classes.size() - first_new));
}

void ClassDB::get_inheriters_from_class(const StringName &p_class, LocalVector<StringName> &p_classes) {
	Lock lock(Lock::READ);
	for (const KeyValue<StringName, ClassInfo> &entry : _classes_table()) {
		if (entry.key != p_class && _is_parent_class(entry.key, p_class)) {
			p_classes.push_back(entry.key);
		}
	}
}

void ClassDB::get_direct_inheriters_from_class(const StringName &p_class, List<StringName> *p_classes) {
	Lock lock(Lock::READ);
	for (const KeyValue<StringName, ClassInfo> &entry : _classes_table()) {
		if (entry.value.ovtype->get_super_type_name() == p_class) {
			p_classes->push_back(entry.key);
		}
	}
}

StringName ClassDB::get_parent_class(const StringName &p_class) {
	Lock lock(Lock::READ);
	return _get_parent_class(p_class);
}

StringName ClassDB::_get_parent_class(const StringName &p_class) {
	ClassInfo *ti = _classes_table().getptr(p_class);
	FAIL_NULL_V_MSG(ti, StringName(), vformat("Cannot get class '%s'.", String(p_class)));
	return ti->ovtype->get_super_type_name();
}

StringName ClassDB::get_parent_class_or_empty(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	return ti != nullptr ? ti->ovtype->get_super_type_name() : StringName();
}

bool ClassDB::get_inheritance_chain(const StringName &p_class, Vector<StringName> &r_chain) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr) {
		return false;
	}
	r_chain = ti->ovtype->get_name_hierarchy();
	return true;
}

bool ClassDB::is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	Lock lock(Lock::READ);
	return _is_parent_class(p_class, p_inherits);
}

bool ClassDB::_is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	const ClassInfo *ti = _classes_table().getptr(p_class);
	return ti != nullptr && ti->ovtype->is_class(p_inherits);
}

ClassDB::APIType ClassDB::get_api_type(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	FAIL_NULL_V_MSG(ti, API_NONE, vformat("Cannot get class '%s'.", String(p_class)));
	return ti->api;
}

const OVType *ClassDB::get_ovtype(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	const OVType *type = ti != nullptr ? ti->ovtype : nullptr;
	FAIL_NULL_V(type, nullptr);
	return type;
}

bool ClassDB::is_extension_class(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	return ti != nullptr && ti->ovextension != nullptr;
}

bool ClassDB::is_class_exposed(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", String(p_class)));
	return ti->exposed;
}

void ClassDB::get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance,
		const Object *p_validator) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	while (ti != nullptr) {
		for (const List<PropertyInfo>::Element *E = ti->property_list.front(); E; E = E->next()) {
			List<PropertyInfo>::Element *added = p_list->push_back(E->get());
			if (p_validator != nullptr) {
				p_validator->validate_property(added->get());
			}
		}
		if (p_no_inheritance) {
			break;
		}
		ti = ti->parent;
	}
}

Variant::Type ClassDB::get_property_type(const StringName &p_class, const StringName &p_property, bool *r_is_valid) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	while (ti != nullptr) {
		const PropertySetGet *accessors = ti->property_setget.getptr(p_property);
		if (accessors != nullptr) {
			if (r_is_valid != nullptr) {
				*r_is_valid = true;
			}
			return accessors->type;
		}
		ti = ti->parent;
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return Variant::NIL;
}

bool ClassDB::_can_instantiate(ClassInfo *p_class_info, bool p_exposed_only) {
	if (p_class_info == nullptr) {
		return false;
	}
	const ObjectOVExtension *extension = p_class_info->ovextension;
	const bool exempt = extension != nullptr && extension->legacy_unexposed_class;
	if (p_exposed_only && !exempt && !p_class_info->exposed) {
		return false;
	}
	if (p_class_info->disabled || p_class_info->creation_func == nullptr) {
		return false;
	}
	if (extension == nullptr) {
		return true;
	}
	return extension->create_instance3 != nullptr || extension->create_instance2 != nullptr ||
			extension->create_instance != nullptr;
}

ClassDB::ClassInfo *ClassDB::_find_instantiable(const StringName &p_class, bool p_exposed_only) {
	ClassInfo *ti = _classes_table().getptr(p_class);
	if (!_can_instantiate(ti, p_exposed_only)) {
		const StringName *fallback = _compat_table().getptr(p_class);
		if (fallback != nullptr) {
			ti = _classes_table().getptr(*fallback);
		}
	}
	return ti;
}

// Reference-counted objects come from their creator holding one initial reference that the first
// handle adopts; these take or restore it.
static void take_initial_reference(Object *p_object) {
	if (p_object != nullptr && p_object->is_ref_counted()) {
		static_cast<RefCounted *>(p_object)->init_ref();
	}
}

Object *ClassDB::instantiate(const StringName &p_class) {
	return _instantiate_internal(p_class, true, true, false);
}

Object *ClassDB::instantiate_without_postinitialize(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, false);
}

Object *ClassDB::instantiate_without_postinitialize_init_ref(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, true);
}

Object *ClassDB::_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize, bool p_exposed_only,
		bool p_init_ref) {
	Lock lock(Lock::READ);
	ClassInfo *ti = _find_instantiable(p_class, p_exposed_only);
	FAIL_NULL_V_MSG(ti, nullptr, vformat("Cannot get class '%s'.", String(p_class)));
	FAIL_COND_V_MSG(ti->disabled, nullptr, vformat("Class '%s' is disabled.", String(p_class)));
	if (p_exposed_only && (ti->ovextension == nullptr || !ti->ovextension->legacy_unexposed_class)) {
		FAIL_COND_V_MSG(!ti->exposed, nullptr, vformat("Class '%s' isn't exposed.", String(p_class)));
	}
	FAIL_NULL_V_MSG(ti->creation_func, nullptr,
			vformat("Class '%s' or its base class cannot be instantiated.", String(p_class)));

	ObjectOVExtension *extension = ti->ovextension;
	const CreationFunc creation_func = ti->creation_func;
	lock.release();

	if (extension != nullptr) {
		if (extension->create_instance3 != nullptr || extension->create_instance2 != nullptr) {
			return _instantiate_from_ovextension(extension, p_notify_postinitialize, p_init_ref);
		}
		if (extension->create_instance != nullptr) {
			return static_cast<Object *>(extension->create_instance(extension->class_userdata));
		}
	}
	Object *object = creation_func(p_notify_postinitialize);
	if (p_init_ref) {
		take_initial_reference(object);
	}
	return object;
}

Object *ClassDB::_instantiate_from_ovextension(ObjectOVExtension *p_extension, bool p_notify_postinitialize,
		bool p_init_ref) {
	if (p_init_ref) {
		if (p_extension->create_instance3 != nullptr) {
			return static_cast<Object *>(p_extension->create_instance3(p_extension->class_userdata, p_notify_postinitialize));
		}
		if (p_extension->create_instance2 != nullptr) {
			Object *object = static_cast<Object *>(p_extension->create_instance2(p_extension->class_userdata, p_notify_postinitialize));
			take_initial_reference(object);
			return object;
		}
	} else {
		if (p_extension->create_instance2 != nullptr) {
			return static_cast<Object *>(p_extension->create_instance2(p_extension->class_userdata, p_notify_postinitialize));
		}
		if (p_extension->create_instance3 != nullptr) {
			// Such an object should look freshly created, its initial reference not yet taken.
			Object *object = static_cast<Object *>(
					p_extension->create_instance3(p_extension->class_userdata, p_notify_postinitialize));
			if (object != nullptr && object->is_ref_counted()) {
				static_cast<RefCounted *>(object)->rearm_init_ref();
			}
			return object;
		}
	}
	FAIL_FUNC_V_MSG(nullptr,
			vformat("Internal error; ObjectOVExtension of %s has neither create_instance2 nor create_instance3.",
					String(p_extension->class_name)));
}

// The script of a global script class, loaded without holding the class lock; null when it does not
// load as a script.
static Ref<Script> load_global_class_script(const StringName &p_class) {
	const Ref<Resource> resource = ResourceLoader::load(ScriptServer::get_global_class_path(p_class));
	return Ref<Script>(Object::cast_to<Script>(resource.ptr()));
}

bool ClassDB::can_instantiate(const StringName &p_class) {
	{
		Lock lock(Lock::READ);
		ClassInfo *ti = _classes_table().getptr(p_class);
		if (ti != nullptr) {
			return _can_instantiate(ti, true);
		}
	}
	if (ScriptServer::is_global_class(p_class)) {
		const Ref<Script> script = load_global_class_script(p_class);
		return script.is_valid() && script->is_valid() && !script->is_abstract();
	}
	FAIL_FUNC_V_MSG(false, vformat("Cannot get class '%s'.", String(p_class)));
}

// Whether a global script class's script loads, is valid and is abstract.
static bool is_global_class_script_abstract(const StringName &p_class) {
	const Ref<Script> script = load_global_class_script(p_class);
	return script.is_valid() && script->is_valid() && script->is_abstract();
}

bool ClassDB::is_abstract(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr) {
		lock.release();
		if (ScriptServer::is_global_class(p_class)) {
			return is_global_class_script_abstract(p_class);
		}
		FAIL_FUNC_V_MSG(false, vformat("Cannot get class '%s'.", String(p_class)));
	}
	if (ti->creation_func != nullptr) {
		return false;
	}
	const ObjectOVExtension *extension = ti->ovextension;
	if (extension == nullptr) {
		return true;
	}
	return extension->create_instance3 == nullptr && extension->create_instance2 == nullptr &&
			extension->create_instance == nullptr;
}

bool ClassDB::is_virtual(const StringName &p_class) {
	Lock lock(Lock::READ);
	ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr) {
		lock.release();
		if (ScriptServer::is_global_class(p_class)) {
			return is_global_class_script_abstract(p_class);
		}
		FAIL_FUNC_V_MSG(false, vformat("Cannot get class '%s'.", String(p_class)));
	}
	return _can_instantiate(ti, true) && ti->is_virtual;
}

void ClassDB::set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance) {
	FAIL_NULL(p_object);
	Lock lock(Lock::READ);
	ClassInfo *ti = _find_instantiable(p_class, true);
	FAIL_NULL_MSG(ti, vformat("Cannot get class '%s'.", String(p_class)));
	FAIL_COND_MSG(ti->disabled, vformat("Class '%s' is disabled.", String(p_class)));
	FAIL_NULL_MSG(ti->ovextension, vformat("Class '%s' has no native extension.", String(p_class)));
	ObjectOVExtension *extension = ti->ovextension;
	lock.release();

	p_object->_extension = extension;
	p_object->_extension_instance = p_instance;
	p_object->refresh_cached_ovtype();
}

// Methods.

MethodBind *ClassDB::bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name,
		const Variant **p_defs, int p_defcount) {
	const StringName method_name = p_name;
	Lock lock(Lock::WRITE);
	FAIL_NULL_V(p_bind, nullptr);
	p_bind->set_name(method_name);

	const String instance_type = p_bind->get_instance_class();
	ClassInfo *type = _classes_table().getptr(instance_type);
	if (type == nullptr) {
		memdelete(p_bind);
		FAIL_FUNC_V_MSG(nullptr, vformat("Couldn't bind method '%s' for instance '%s'.", String(method_name), instance_type));
	}
	if (p_compatibility) {
		type->compatibility_method_map[method_name].push_back(p_bind);
	} else {
		if (type->method_map.has(method_name)) {
			memdelete(p_bind);
			FAIL_FUNC_V_MSG(nullptr, vformat("Method already bound '%s::%s'.", instance_type, String(method_name)));
		}
		type->method_map[method_name] = p_bind;
	}
	Vector<Variant> defaults;
	defaults.resize(p_defcount);
	for (int i = 0; i < p_defcount; i++) {
		defaults.write[i] = *p_defs[i];
	}
	p_bind->set_default_arguments(defaults);
	p_bind->set_hint_flags(p_flags);
	return p_bind;
}

MethodBind *ClassDB::_bind_vararg_method(MethodBind *p_bind, const StringName &p_name,
		const Vector<Variant> &p_default_args, bool p_compatibility) {
	MethodBind *bind = p_bind;
	bind->set_name(p_name);
	bind->set_default_arguments(p_default_args);

	const String instance_type = bind->get_instance_class();
	ClassInfo *type = _classes_table().getptr(instance_type);
	if (type == nullptr) {
		memdelete(bind);
		FAIL_NULL_V(type, nullptr);
	}
	if (p_compatibility) {
		type->compatibility_method_map[p_name].push_back(bind);
		return bind;
	}
	if (type->method_map.has(p_name)) {
		memdelete(bind);
		FAIL_FUNC_V_MSG(nullptr, vformat("Method already bound: '%s::%s'.", instance_type, String(p_name)));
	}
	type->method_map[p_name] = bind;
	return bind;
}

void ClassDB::_bind_method_custom(const StringName &p_class, MethodBind *p_method, bool p_compatibility) {
	Lock lock(Lock::WRITE);
	const StringName method_name = p_method->get_name();
	ClassInfo *type = _classes_table().getptr(p_class);
	if (type == nullptr) {
		memdelete(p_method);
		FAIL_FUNC_MSG(vformat("Couldn't bind custom method '%s' for instance '%s'.", String(method_name), String(p_class)));
	}
	if (p_compatibility) {
		type->compatibility_method_map[method_name].push_back(p_method);
		return;
	}
	if (type->method_map.has(method_name)) {
		memdelete(p_method);
		FAIL_FUNC_MSG(vformat("Method already bound '%s::%s'.", String(p_class), String(method_name)));
	}
	type->method_map[method_name] = p_method;
}

void ClassDB::set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags) {
	Lock lock(Lock::WRITE);
	ClassInfo *check = _classes_table().getptr(p_class);
	FAIL_NULL(check);
	FAIL_COND(!check->method_map.has(p_method));
	check->method_map[p_method]->set_hint_flags(p_flags);
}

MethodBind *ClassDB::get_method(const StringName &p_class, const StringName &p_name) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		MethodBind **method = type->method_map.getptr(p_name);
		if (method != nullptr && *method != nullptr) {
			return *method;
		}
	}
	return nullptr;
}

bool ClassDB::has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance) {
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		if (type->method_map.has(p_method)) {
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

int ClassDB::get_method_argument_count(const StringName &p_class, const StringName &p_method, bool *r_is_valid,
		bool p_no_inheritance) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		MethodBind **method = type->method_map.getptr(p_method);
		if (method != nullptr && *method != nullptr) {
			if (r_is_valid != nullptr) {
				*r_is_valid = true;
			}
			return (*method)->get_argument_count();
		}
		if (p_no_inheritance) {
			break;
		}
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

bool ClassDB::get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info,
		bool p_no_inheritance) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		if (!type->disabled) {
			MethodBind **method = type->method_map.getptr(p_method);
			if (method != nullptr) {
				if (r_info != nullptr && *method != nullptr) {
					*r_info = info_from_bind(*method);
				}
				return true;
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

void ClassDB::get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		if (!type->disabled) {
			for (const KeyValue<StringName, MethodBind *> &entry : type->method_map) {
				p_methods->push_back(info_from_bind(entry.value));
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

void ClassDB::get_method_list_with_compatibility(const StringName &p_class,
		List<std::pair<MethodInfo, uint32_t>> *p_methods, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		if (!type->disabled) {
			for (const KeyValue<StringName, MethodBind *> &entry : type->method_map) {
				p_methods->push_back(std::pair<MethodInfo, uint32_t>(info_from_bind(entry.value), entry.value->get_hash()));
			}
			for (const KeyValue<StringName, LocalVector<MethodBind *>> &entry : type->compatibility_method_map) {
				for (MethodBind *bind : entry.value) {
					p_methods->push_back(std::pair<MethodInfo, uint32_t>(info_from_bind(bind), bind->get_hash()));
				}
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

Vector<uint32_t> ClassDB::get_method_compatibility_hashes(const StringName &p_class, const StringName &p_name) {
	Lock lock(Lock::READ);
	Vector<uint32_t> hashes;
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		const LocalVector<MethodBind *> *binds = type->compatibility_method_map.getptr(p_name);
		if (binds != nullptr) {
			for (MethodBind *bind : *binds) {
				hashes.push_back(bind->get_hash());
			}
			break;
		}
	}
	return hashes;
}

MethodBind *ClassDB::get_method_with_compatibility(const StringName &p_class, const StringName &p_name,
		uint64_t p_hash, bool *r_method_exists, bool *r_is_deprecated) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		MethodBind **method = type->method_map.getptr(p_name);
		if (method != nullptr && *method != nullptr) {
			if (r_method_exists != nullptr) {
				*r_method_exists = true;
			}
			if (uint64_t((*method)->get_hash()) == p_hash) {
				return *method;
			}
		}
		LocalVector<MethodBind *> *binds = type->compatibility_method_map.getptr(p_name);
		if (binds != nullptr) {
			if (r_method_exists != nullptr) {
				*r_method_exists = true;
			}
			for (MethodBind *bind : *binds) {
				if (uint64_t(bind->get_hash()) == p_hash) {
					if (r_is_deprecated != nullptr) {
						*r_is_deprecated = true;
					}
					return bind;
				}
			}
		}
	}
	return nullptr;
}

MethodInfo ClassDB::info_from_bind(MethodBind *p_method) {
	MethodInfo info;
	info.name = p_method->get_name();
	info.id = p_method->get_method_id();
	const int count = p_method->get_argument_count();
	for (int i = 0; i < count; i++) {
		info.arguments.push_back(p_method->gen_argument_type_info(i));
	}
	info.return_val = p_method->get_return_info();
	info.flags = p_method->get_hint_flags();
	const int first_default = count - p_method->get_default_argument_count();
	for (int i = 0; i < count; i++) {
		if (i >= first_default) {
			info.default_arguments.push_back(p_method->get_default_argument(i));
		}
	}
	return info;
}

// Constants, enums and signals.

void ClassDB::bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name,
		int64_t p_constant, bool p_is_bitfield) {
	Lock lock(Lock::WRITE);
	ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	const_cast<OVType *>(type->ovtype)->bind_integer_constant(p_enum, p_name, p_constant, p_is_bitfield);
}

void ClassDB::get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	for (const KeyValue<StringName, int64_t> &entry : type->ovtype->get_constant_map(p_no_inheritance)) {
		p_constants->push_back(String(entry.key));
	}
}

int64_t ClassDB::get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	const int64_t *value = type != nullptr ? type->ovtype->get_constant_map().getptr(p_name) : nullptr;
	if (p_success != nullptr) {
		*p_success = value != nullptr;
	}
	return value != nullptr ? *value : 0;
}

bool ClassDB::has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_V(type, false);
	return type->ovtype->get_constant_map(p_no_inheritance).has(p_name);
}

StringName ClassDB::get_integer_constant_enum(const StringName &p_class, const StringName &p_name,
		bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_V(type, StringName());
	const OVType::EnumInfo *info = type->ovtype->get_integer_constant_enum(p_name, p_no_inheritance);
	return info != nullptr ? info->name : StringName();
}

void ClassDB::get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL(type);
	for (const KeyValue<StringName, OVType::EnumInfo *> &entry : type->ovtype->get_enum_map(p_no_inheritance)) {
		p_enums->push_back(entry.key);
	}
}

void ClassDB::get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants,
		bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	OVType::EnumInfo *const *found = type->ovtype->get_enum_map(p_no_inheritance).getptr(p_enum);
	const OVType::EnumInfo *enum_info = found != nullptr ? *found : nullptr;
	FAIL_NULL(enum_info);
	for (const KeyValue<StringName, int64_t> &entry : enum_info->values) {
		p_constants->push_back(entry.key);
	}
}

bool ClassDB::has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_V(type, false);
	return type->ovtype->get_enum_map(p_no_inheritance).has(p_name);
}

bool ClassDB::is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_V(type, false);
	OVType::EnumInfo *const *info = type->ovtype->get_enum_map(p_no_inheritance).getptr(p_name);
	return info != nullptr && (*info)->is_bitfield;
}

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	Lock lock(Lock::WRITE);
	ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	MethodInfo copy = p_signal;
	const_cast<OVType *>(type->ovtype)->add_signal(static_cast<MethodInfo &&>(copy));
}

void ClassDB::get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	for (const KeyValue<StringName, MethodInfo *> &entry : type->ovtype->get_signal_map(p_no_inheritance)) {
		p_signals->push_back(*entry.value);
	}
}

bool ClassDB::has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	return type != nullptr && type->ovtype->get_signal_map(p_no_inheritance).has(p_signal);
}

bool ClassDB::get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal) {
	Lock lock(Lock::READ);
	const ClassInfo *type = _classes_table().getptr(p_class);
	if (type == nullptr) {
		return false;
	}
	MethodInfo *const *found = type->ovtype->get_signal_map().getptr(p_signal);
	if (found == nullptr) {
		return false;
	}
	*r_signal = **found;
	return true;
}

// Properties.

HashMap<StringName, HashMap<StringName, Variant>> &ClassDB::_default_values_table() {
	static HashMap<StringName, HashMap<StringName, Variant>> table;
	return table;
}

void ClassDB::_add_group_entry(const StringName &p_class, const String &p_name, const String &p_prefix,
		int p_indent_depth, uint32_t p_usage) {
	Lock lock(Lock::WRITE);
	ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	const String hint = p_indent_depth > 0 ? vformat("%s,%d", p_prefix, p_indent_depth) : p_prefix;
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, hint, p_usage));
}

void ClassDB::add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix,
		int p_indent_depth) {
	_add_group_entry(p_class, p_name, p_prefix, p_indent_depth, PROPERTY_USAGE_GROUP);
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix,
		int p_indent_depth) {
	_add_group_entry(p_class, p_name, p_prefix, p_indent_depth, PROPERTY_USAGE_SUBGROUP);
}

void ClassDB::add_property(const StringName &p_class, const PropertyInfo &p_property, const StringName &p_setter,
		const StringName &p_getter, int p_index) {
	Lock lock(Lock::WRITE);
	ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	PropertySetGet accessors;
	accessors.index = p_index;
	accessors.setter = p_setter;
	accessors.getter = p_getter;
	accessors.setter_bind = p_setter != StringName() ? get_method(p_class, p_setter) : nullptr;
	accessors.getter_bind = p_getter != StringName() ? get_method(p_class, p_getter) : nullptr;
	accessors.type = p_property.type;
	type->property_list.push_back(p_property);
	type->property_map[p_property.name] = p_property;
	type->property_setget[p_property.name] = accessors;
}

void ClassDB::add_property_array_count(const StringName &p_class, const String &p_label,
		const StringName &p_count_property, const StringName &p_count_setter, const StringName &p_count_getter,
		const String &p_array_element_prefix, uint32_t p_count_usage) {
	add_property(p_class,
			PropertyInfo(Variant::INT, p_count_property, PROPERTY_HINT_NONE, String(), p_count_usage | PROPERTY_USAGE_ARRAY,
					vformat("%s,%s", p_label, p_array_element_prefix)),
			p_count_setter, p_count_getter);
}

void ClassDB::add_property_array(const StringName &p_class, const StringName &p_path,
		const String &p_array_element_prefix) {
	Lock lock(Lock::WRITE);
	ClassInfo *type = _classes_table().getptr(p_class);
	FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", String(p_class)));
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_path, PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_ARRAY, p_array_element_prefix));
}

void ClassDB::set_property_default_value(const StringName &p_class, const StringName &p_name, const Variant &p_default) {
	HashMap<StringName, HashMap<StringName, Variant>> &table = _default_values_table();
	if (!table.has(p_class)) {
		table[p_class] = HashMap<StringName, Variant>();
	}
	table[p_class][p_name] = p_default;
}

bool ClassDB::get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info,
		bool p_no_inheritance, const Object *p_validator) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		const PropertyInfo *found = type->property_map.getptr(p_property);
		if (found != nullptr) {
			PropertyInfo info = *found;
			if (p_validator != nullptr) {
				p_validator->validate_property(info);
			}
			if (r_info != nullptr) {
				*r_info = info;
			}
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

const ClassDB::PropertySetGet *ClassDB::_find_setget(const StringName &p_class, const StringName &p_property) {
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		const PropertySetGet *accessors = type->property_setget.getptr(p_property);
		if (accessors != nullptr) {
			return accessors;
		}
	}
	return nullptr;
}

int ClassDB::get_property_index(const StringName &p_class, const StringName &p_property, bool *r_is_valid) {
	const PropertySetGet *accessors = _find_setget(p_class, p_property);
	if (r_is_valid != nullptr) {
		*r_is_valid = accessors != nullptr;
	}
	return accessors != nullptr ? accessors->index : -1;
}

StringName ClassDB::get_property_setter(const StringName &p_class, const StringName &p_property) {
	const PropertySetGet *accessors = _find_setget(p_class, p_property);
	return accessors != nullptr ? accessors->setter : StringName();
}

StringName ClassDB::get_property_getter(const StringName &p_class, const StringName &p_property) {
	const PropertySetGet *accessors = _find_setget(p_class, p_property);
	return accessors != nullptr ? accessors->getter : StringName();
}

bool ClassDB::has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance) {
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		if (type->property_setget.has(p_property)) {
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

bool ClassDB::set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid) {
	FAIL_NULL_V(p_object, false);
	const PropertySetGet *accessors = _find_setget(p_object->get_class_name(), p_property);
	if (accessors == nullptr) {
		return false;
	}
	if (accessors->setter == StringName()) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return true;
	}
	const Variant index = accessors->index;
	const Variant *indexed_args[2] = { &index, &p_value };
	const Variant *plain_args[1] = { &p_value };
	const Variant **args = accessors->index >= 0 ? indexed_args : plain_args;
	const int arg_count = accessors->index >= 0 ? 2 : 1;
	Callable::CallError error;
	if (accessors->setter_bind != nullptr) {
		accessors->setter_bind->call(p_object, args, arg_count, error);
	} else {
		p_object->callp(accessors->setter, args, arg_count, error);
	}
	if (r_valid != nullptr) {
		*r_valid = error.error == Callable::CallError::CALL_OK;
	}
	return true;
}

// The getter's value, or nil when the call failed.
static Variant call_getter(Object *p_object, const StringName &p_getter, const Variant **p_args, int p_arg_count) {
	Callable::CallError error;
	Variant value = p_object->callp(p_getter, p_args, p_arg_count, error);
	return error.error == Callable::CallError::CALL_OK ? value : Variant();
}

bool ClassDB::get_property(Object *p_object, const StringName &p_property, Variant &r_value) {
	FAIL_NULL_V(p_object, false);
	for (ClassInfo *type = _classes_table().getptr(p_object->get_class_name()); type != nullptr; type = type->parent) {
		const PropertySetGet *accessors = type->property_setget.getptr(p_property);
		if (accessors != nullptr) {
			if (accessors->getter == StringName()) {
				return true;
			}
			if (accessors->index >= 0) {
				const Variant index = accessors->index;
				const Variant *args[1] = { &index };
				r_value = call_getter(p_object, accessors->getter, args, 1);
			} else if (accessors->getter_bind != nullptr) {
				Callable::CallError error;
				r_value = accessors->getter_bind->call(p_object, nullptr, 0, error);
			} else {
				r_value = call_getter(p_object, accessors->getter, nullptr, 0);
			}
			return true;
		}
		const int64_t *constant = type->ovtype->get_constant_map(true).getptr(p_property);
		if (constant != nullptr) {
			r_value = *constant;
			return true;
		}
		if (type->method_map.has(p_property)) {
			r_value = Callable(p_object->get_instance_id(), p_property);
			return true;
		}
		if (type->ovtype->get_signal_map(true).has(p_property)) {
			r_value = Signal(p_object->get_instance_id(), p_property);
			return true;
		}
	}
	if (p_property == StringName("free")) {
		r_value = Callable(p_object->get_instance_id(), p_property);
		return true;
	}
	return false;
}

// Virtual methods.

void ClassDB::add_virtual_method(const StringName &p_class, const MethodInfo &, bool, const Vector<String> &, bool) {
	const HashMap<StringName, ClassInfo> &classes = _classes_table();
	FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", String(p_class)));
	// Taken for its check only: a caller holding just the read lock is stopped here.
	Lock lock(Lock::WRITE);
}

void ClassDB::add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method, bool,
		const Vector<String> &, bool) {
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", String(p_class)));
	Lock lock(Lock::WRITE);
	classes[p_class].virtual_compatibility_hashes[StringName(p_method.name)].push_back(p_method.compatibility_hash());
}

void ClassDB::get_virtual_methods(const StringName &p_class, List<MethodInfo> *, bool) {
	const HashMap<StringName, ClassInfo> &classes = _classes_table();
	FAIL_COND_MSG(!classes.has(p_class), vformat("Request for nonexistent class '%s'.", String(p_class)));
}

Vector<uint32_t> ClassDB::get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_name) {
	Lock lock(Lock::READ);
	for (ClassInfo *type = _classes_table().getptr(p_class); type != nullptr; type = type->parent) {
		const Vector<uint32_t> *hashes = type->virtual_compatibility_hashes.getptr(p_name);
		if (hashes != nullptr) {
			return *hashes;
		}
	}
	return Vector<uint32_t>();
}
