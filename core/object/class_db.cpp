#include "core/object/class_db.h"

#include "core/object/object_ov_extension.h"
#include "core/object/ovtype.h"
#include "core/os/rw_lock.h"
#include "core/string/vformat.h"
#include "core/templates/sort_array.h"
#include "core/variant/ref_counted_stand_in.h"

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
			// Such an object should look freshly created, its initial reference not yet taken; rearming
			// the reference needs reference counting's own class.
			return static_cast<Object *>(p_extension->create_instance3(p_extension->class_userdata, p_notify_postinitialize));
		}
	}
	FAIL_FUNC_V_MSG(nullptr,
			vformat("Internal error; ObjectOVExtension of %s has neither create_instance2 nor create_instance3.",
					String(p_extension->class_name)));
}

bool ClassDB::can_instantiate(const StringName &p_class) {
	Lock lock(Lock::READ);
	ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr) {
		FAIL_FUNC_V_MSG(false, vformat("Cannot get class '%s'.", String(p_class)));
	}
	return _can_instantiate(ti, true);
}

bool ClassDB::is_abstract(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	if (ti == nullptr) {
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
