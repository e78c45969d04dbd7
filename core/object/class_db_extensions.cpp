// The class database's extension classes, default values, resource extensions, native structures and
// teardown.

#include "core/object/class_db.h"

#include "core/config/engine.h"
#include "core/object/method_bind.h"
#include "core/object/object_ov_extension.h"
#include "core/object/ovtype.h"
#include "core/os/mutex.h"
#include "core/string/vformat.h"
#include "core/templates/hash_set.h"
#include "core/variant/array.h"

namespace {

struct NativeStruct {
	String code; // Members as declarations separated by ";".
	uint64_t size = 0; // As compiled.
};

HashMap<StringName, StringName> &resource_base_extensions() {
	static HashMap<StringName, StringName> table;
	return table;
}

HashSet<StringName> &default_values_cached() {
	static HashSet<StringName> cached;
	return cached;
}

HashMap<StringName, NativeStruct> &native_structs_table() {
	static HashMap<StringName, NativeStruct> table;
	return table;
}

// Holds the engine's global lock for a scope.
class GlobalLockGuard {
public:
	GlobalLockGuard() { global_lock(); }
	~GlobalLockGuard() { global_unlock(); }
	GlobalLockGuard(const GlobalLockGuard &) = delete;
	GlobalLockGuard &operator=(const GlobalLockGuard &) = delete;
};

void destroy_binds(ClassDB::ClassInfo &p_class) {
	for (KeyValue<StringName, MethodBind *> &entry : p_class.method_map) {
		memdelete(entry.value);
	}
	p_class.method_map.clear();
	for (KeyValue<StringName, LocalVector<MethodBind *>> &entry : p_class.compatibility_method_map) {
		for (MethodBind *bind : entry.value) {
			memdelete(bind);
		}
	}
	p_class.compatibility_method_map.clear();
	// The accessors point at the binds just destroyed.
	p_class.property_setget.clear();
}

} // namespace

void ClassDB::register_extension_class(ObjectOVExtension *p_extension) {
	GlobalLockGuard guard;
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	FAIL_COND_MSG(classes.has(p_extension->class_name),
			vformat("Class already registered: '%s'.", String(p_extension->class_name)));
	FAIL_COND_MSG(!classes.has(p_extension->parent_class_name),
			vformat("Parent class name for extension class not found: '%s'.", String(p_extension->parent_class_name)));
	ClassInfo *parent = classes.getptr(p_extension->parent_class_name);

	ClassInfo c;
	c.api = p_extension->editor_class ? API_EDITOR_EXTENSION : API_EXTENSION;
	c.ovextension = p_extension;
	c.is_virtual = p_extension->is_virtual;
	if (!p_extension->is_abstract) {
		// The nearest creator, found through extension classes only: a native abstract class ends the walk.
		ClassInfo *concrete_ancestor = parent;
		while (concrete_ancestor->creation_func == nullptr && concrete_ancestor->parent != nullptr &&
				concrete_ancestor->ovextension != nullptr) {
			concrete_ancestor = concrete_ancestor->parent;
		}
		FAIL_NULL_MSG(concrete_ancestor->creation_func,
				vformat("Extension class '%s' cannot extend native abstract class '%s'.", String(p_extension->class_name),
						String(concrete_ancestor->ovtype->get_name())));
		c.creation_func = concrete_ancestor->creation_func;
	}
	c.parent = parent;
	c.exposed = p_extension->is_exposed;
	if (c.exposed && !parent->exposed) {
		// Scripts reach an exposed class only through exposed ancestors.
		ClassInfo *current = parent;
		current->exposed = true;
		while (true) {
			ClassInfo *next = classes.getptr(current->ovtype->get_super_type_name());
			if (next == nullptr || next->exposed) {
				break;
			}
			next->exposed = true;
			current = next;
		}
	}
	c.reloadable = p_extension->reloadable;
	c.ovtype = p_extension->ovtype;
	classes.insert(p_extension->class_name, c);
}

void ClassDB::unregister_extension_class(const StringName &p_class, bool p_free_method_binds) {
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	ClassInfo *c = classes.getptr(p_class);
	FAIL_NULL_MSG(c, vformat("Class '%s' does not exist.", String(p_class)));
	if (p_free_method_binds) {
		destroy_binds(*c);
	}
	classes.erase(p_class);
	default_values_cached().erase(p_class);
	_default_values_table().erase(p_class);
}

void ClassDB::add_extension_class_virtual_method(const StringName &p_class, const void *) {
	FAIL_COND_MSG(!_classes_table().has(p_class), vformat("Request for nonexistent class '%s'.", String(p_class)));
}

bool ClassDB::is_class_reloadable(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", String(p_class)));
	return ti->reloadable;
}

bool ClassDB::is_class_runtime(const StringName &p_class) {
	Lock lock(Lock::READ);
	const ClassInfo *ti = _classes_table().getptr(p_class);
	FAIL_NULL_V_MSG(ti, false, vformat("Cannot get class '%s'.", String(p_class)));
	return ti->is_runtime;
}

Object *ClassDB::instantiate_allow_unexposed(const StringName &p_class) {
	return _instantiate_internal(p_class, true, false, false);
}

Variant ClassDB::get_property_default_value(const StringName &p_class, const StringName &p_property, bool *r_valid) {
	HashMap<StringName, HashMap<StringName, Variant>> &defaults = _default_values_table();
	if (!default_values_cached().has(p_class)) {
		if (!defaults.has(p_class)) {
			defaults[p_class] = HashMap<StringName, Variant>();
		}
		const Engine *engine = Engine::get_singleton();
		Object *instance = engine != nullptr && engine->has_singleton(p_class) ? engine->get_singleton_object(p_class) : nullptr;
		bool created = false;
		if (instance == nullptr && can_instantiate(p_class) && !is_virtual(p_class)) {
			instance = _instantiate_internal(p_class, true, true, false);
			created = instance != nullptr;
		}
		if (instance != nullptr) {
			List<PropertyInfo> properties;
			instance->get_property_list(&properties);
			HashMap<StringName, Variant> &values = defaults[p_class];
			for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
				const PropertyInfo &property = E->get();
				if ((property.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR)) == 0) {
					continue;
				}
				const StringName name = property.name;
				if (!values.has(name)) {
					values[name] = instance->get(name);
				}
			}
			if (created) {
				memdelete(instance);
			}
		}
		default_values_cached().insert(p_class);
	}
	const HashMap<StringName, Variant> *values = defaults.getptr(p_class);
	const Variant *value = values != nullptr ? values->getptr(p_property) : nullptr;
	if (r_valid != nullptr) {
		*r_valid = value != nullptr;
	}
	return value != nullptr ? *value : Variant();
}

void ClassDB::cleanup_defaults() {
	_default_values_table().clear();
	default_values_cached().clear();
}

void ClassDB::add_resource_base_extension(const StringName &p_extension, const StringName &p_class) {
	HashMap<StringName, StringName> &table = resource_base_extensions();
	if (table.has(p_extension)) {
		return;
	}
	table.insert(p_extension, p_class);
}

void ClassDB::get_resource_base_extensions(List<String> *p_extensions) {
	for (const KeyValue<StringName, StringName> &entry : resource_base_extensions()) {
		p_extensions->push_back(entry.key);
	}
}

bool ClassDB::is_resource_extension(const StringName &p_extension) {
	return resource_base_extensions().has(p_extension);
}

void ClassDB::get_extensions_for_type(const StringName &p_class, List<String> *p_extensions) {
	for (const KeyValue<StringName, StringName> &entry : resource_base_extensions()) {
		Lock lock(Lock::READ);
		if (_is_parent_class(p_class, entry.value) || _is_parent_class(entry.value, p_class)) {
			p_extensions->push_back(entry.key);
		}
	}
}

void ClassDB::register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size) {
	NativeStruct record;
	record.code = p_code;
	record.size = p_current_size;
	native_structs_table()[p_name] = record;
}

void ClassDB::get_native_struct_list(List<StringName> *p_names) {
	for (const KeyValue<StringName, NativeStruct> &entry : native_structs_table()) {
		p_names->push_back(entry.key);
	}
}

String ClassDB::get_native_struct_code(const StringName &p_name) {
	HashMap<StringName, NativeStruct> &native_structs = native_structs_table();
	FAIL_COND_V(!native_structs.has(p_name), String());
	return native_structs[p_name].code;
}

uint64_t ClassDB::get_native_struct_size(const StringName &p_name) {
	HashMap<StringName, NativeStruct> &native_structs = native_structs_table();
	FAIL_COND_V(!native_structs.has(p_name), 0);
	return native_structs[p_name].size;
}

const Array &ClassDB::default_array_arg() {
	static const Array array = Array::new_read_only();
	return array;
}

bool ClassDB::is_default_array_arg(const Array &p_array) {
	return p_array.shares_data_with(default_array_arg());
}

void ClassDB::cleanup() {
	HashMap<StringName, ClassInfo> &classes = _classes_table();
	for (KeyValue<StringName, ClassInfo> &entry : classes) {
		destroy_binds(entry.value);
	}
	classes.clear();
	resource_base_extensions().clear();
	_compat_table().clear();
	native_structs_table().clear();
	release_autoreleased_type_records();
}
