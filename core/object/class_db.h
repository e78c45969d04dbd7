#pragma once

#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <utility>

class Array;
class MethodBind;
class ObjectOVExtension;
class OVType;

// The run-time registry of every class derived from Object: which classes exist, their parents,
// whether they may be created by name, and (in the same records) their methods and properties. All
// state is process-wide behind one read-write lock; a thread may nest any operation inside one that
// holds the write lock, and read operations inside one that holds the read lock.
class ClassDB {
	friend struct ClassDBTestAccess;

public:
	enum APIType : int32_t {
		API_CORE, // Registered by the engine's start-up.
		API_EDITOR,
		API_EXTENSION,
		API_EDITOR_EXTENSION,
		API_NONE, // Added after start-up, or not registered at all.
	};

	// How a property is set and read through methods.
	struct PropertySetGet {
		int32_t index = -1; // Passed first to the setter and the getter; -1 for a plain property.
		StringName setter; // Empty: read-only.
		StringName getter;
		MethodBind *setter_bind = nullptr;
		MethodBind *getter_bind = nullptr;
		Variant::Type type = Variant::NIL;
	};

	typedef Object *(*CreationFunc)(bool p_notify_postinitialize);

	// The record of one class.
	struct ClassInfo {
		APIType api = API_NONE;
		ClassInfo *parent = nullptr; // Null for Object.
		const OVType *ovtype = nullptr; // Not owned.
		ObjectOVExtension *ovextension = nullptr; // Not owned; null for engine classes.
		HashMap<StringName, MethodBind *> method_map; // Owns the binds.
		HashMap<StringName, LocalVector<MethodBind *>> compatibility_method_map;
		List<PropertyInfo> property_list; // Registration order, groups and arrays included.
		HashMap<StringName, PropertyInfo> property_map;
		AHashMap<StringName, PropertySetGet> property_setget;
		HashMap<StringName, Vector<uint32_t>> virtual_compatibility_hashes;
		bool disabled = false;
		bool exposed = false; // Visible to scripts; creating by name requires it.
		bool reloadable = false;
		bool is_virtual = false;
		bool is_runtime = false;
		CreationFunc creation_func = nullptr; // Null when the class cannot be created.
	};

	// Holds the class-database lock for a scope. Nested requests on a thread cost nothing and never
	// release the outer lock; asking to write while holding only the read lock is fatal.
	class Lock {
		uint8_t taken = 0; // What this object took itself: 0, READ or WRITE.

	public:
		enum Mode : uint8_t {
			READ = 1,
			WRITE = 2,
		};

		explicit Lock(Mode p_mode);
		~Lock() { release(); }
		Lock(const Lock &) = delete;
		Lock &operator=(const Lock &) = delete;
		// Ends the lock early, as its end of scope would.
		void release();
	};

private:
	static inline APIType current_api = API_CORE;

	// The class table, in the order classes were added, and old names mapped to their replacements.
	static HashMap<StringName, ClassInfo> &_classes_table();
	static HashMap<StringName, StringName> &_compat_table();
	// Declared default values: class → property → value.
	static HashMap<StringName, HashMap<StringName, Variant>> &_default_values_table();
	// The accessors of the first class from `p_class` up that has the property; null when none.
	static const PropertySetGet *_find_setget(const StringName &p_class, const StringName &p_property);
	static void _add_group_entry(const StringName &p_class, const String &p_name, const String &p_prefix,
			int p_indent_depth, uint32_t p_usage);

	// Sets what a registration template decides; `p_function` names the template in reports.
	enum RegistrationKind : uint8_t {
		REGISTER_CREATABLE,
		REGISTER_ABSTRACT,
		REGISTER_INTERNAL,
		REGISTER_CUSTOM_INSTANCE,
	};
	static void _register(const char *p_function, const OVType *p_type, RegistrationKind p_kind,
			CreationFunc p_creation_func, bool p_virtual);

	static bool _can_instantiate(ClassInfo *p_class_info, bool p_exposed_only = true);
	// The record to create for `p_class`: its own, or its replacement's when it cannot be created.
	static ClassInfo *_find_instantiable(const StringName &p_class, bool p_exposed_only);

	template <class T>
	static Object *creator(bool p_notify_postinitialize) {
		Object *object = new (MemnewTag{}) T;
		_finish_creation(object, p_notify_postinitialize);
		return object;
	}
	static void _finish_creation(Object *p_object, bool p_notify_postinitialize);

public:
	// Adds a class's record under its parent's; refused when the name is taken.
	static void _add_class(const OVType *p_type, const OVType *p_parent);
	static void add_class(const OVType *p_type, const OVType *p_parent) { _add_class(p_type, p_parent); }

	template <class T>
	static void register_class(bool p_virtual = false) {
		Lock lock(Lock::WRITE);
		T::initialize_class();
		_register("register_class", T::get_ovtype_static(), REGISTER_CREATABLE, &creator<T>, p_virtual);
		T::register_custom_data();
	}
	template <class T>
	static void register_abstract_class() {
		Lock lock(Lock::WRITE);
		T::initialize_class();
		_register("register_abstract_class", T::get_ovtype_static(), REGISTER_ABSTRACT, nullptr, false);
	}
	template <class T>
	static void register_internal_class() {
		Lock lock(Lock::WRITE);
		T::initialize_class();
		_register("register_internal_class", T::get_ovtype_static(), REGISTER_INTERNAL, &creator<T>, false);
	}
	// The class creates its objects through its own static `_create_ptr_func`.
	template <class T>
	static void register_custom_instance_class() {
		Lock lock(Lock::WRITE);
		T::initialize_class();
		_register("register_custom_instance_class", T::get_ovtype_static(), REGISTER_CUSTOM_INSTANCE,
				&T::_create_ptr_func, false);
	}

	static void set_current_api(APIType p_api) { current_api = p_api; }
	static APIType get_current_api() { return current_api; }
	// A later call for the same old name replaces the entry.
	static void add_compatibility_class(const StringName &p_class, const StringName &p_fallback);
	// Empty when there is no replacement.
	static StringName get_compatibility_class(const StringName &p_class);
	static StringName get_compatibility_remapped_class(const StringName &p_class);
	static void set_class_enabled(const StringName &p_class, bool p_enable);
	static bool is_class_enabled(const StringName &p_class);

	static bool class_exists(const StringName &p_class);
	// Appends every class name in code-point order after what the vector already holds.
	static void get_class_list(LocalVector<StringName> &p_classes);
	static void get_inheriters_from_class(const StringName &p_class, LocalVector<StringName> &p_classes);
	static void get_direct_inheriters_from_class(const StringName &p_class, List<StringName> *p_classes);
	static StringName get_parent_class(const StringName &p_class);
	static StringName _get_parent_class(const StringName &p_class);
	// Empty, without a report, for a class that is not registered.
	static StringName get_parent_class_or_empty(const StringName &p_class);
	// The class first, "Object" last; false (and the vector untouched) for an unknown class.
	static bool get_inheritance_chain(const StringName &p_class, Vector<StringName> &r_chain);
	// A class counts as its own parent; an unknown class gives false without a report.
	static bool is_parent_class(const StringName &p_class, const StringName &p_inherits);
	static bool _is_parent_class(const StringName &p_class, const StringName &p_inherits);
	static APIType get_api_type(const StringName &p_class);
	// No hash is computed: every API answers 0.
	static uint32_t get_api_hash(APIType) { return 0; }
	static const OVType *get_ovtype(const StringName &p_class);
	static bool is_extension_class(const StringName &p_class);
	// The record's exposed flag; an unknown class is reported and gives false.
	static bool is_class_exposed(const StringName &p_class);

	// The properties registered for the class (and its ancestors unless `p_no_inheritance`), each
	// adjusted by the validator's validate_property when one is given.
	static void get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance = false,
			const Object *p_validator = nullptr);
	// NIL, and not valid, when neither the class nor an ancestor registered the property.
	static Variant::Type get_property_type(const StringName &p_class, const StringName &p_property,
			bool *r_is_valid = nullptr);

	// Creates an exposed class by name (or its replacement), with post-initialisation.
	static Object *instantiate(const StringName &p_class);
	static Object *instantiate_without_postinitialize(const StringName &p_class);
	static Object *instantiate_without_postinitialize_init_ref(const StringName &p_class);
	static Object *_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize = true,
			bool p_exposed_only = true, bool p_init_ref = false);
	static Object *_instantiate_from_ovextension(ObjectOVExtension *p_extension, bool p_notify_postinitialize,
			bool p_init_ref);
	static bool can_instantiate(const StringName &p_class);
	static bool is_abstract(const StringName &p_class);
	static bool is_virtual(const StringName &p_class);
	// Makes the object an instance of the extension class, with the library's instance data.
	static void set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance);

	// Methods. The record owns its binds; a bind is refused (and destroyed) when its class is unknown or
	// the name is taken. Compatibility binds keep older signatures under the same name.
	static MethodBind *bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name,
			const Variant **p_defs, int p_defcount);
	static MethodBind *_bind_vararg_method(MethodBind *p_bind, const StringName &p_name,
			const Vector<Variant> &p_default_args, bool p_compatibility);
	static void _bind_method_custom(const StringName &p_class, MethodBind *p_method, bool p_compatibility);
	static void bind_method_custom(const StringName &p_class, MethodBind *p_method) {
		_bind_method_custom(p_class, p_method, false);
	}
	// Builds the bind of `p_method` (a member function) and binds it under `p_name` with the trailing
	// defaults. Defined in method_bind_typed.h, which only the files that bind include.
	template <class M, class... D>
	static MethodBind *bind_method(const char *p_name, M p_method, const D &...p_defaults);
	template <class M, class... D>
	static MethodBind *bind_compatibility_method(const char *p_name, M p_method, const D &...p_defaults);
	// Only the class's own methods; ancestors are not searched.
	static void set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags);

	static MethodBind *get_method(const StringName &p_class, const StringName &p_name);
	static bool has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance = false);
	static int get_method_argument_count(const StringName &p_class, const StringName &p_method,
			bool *r_is_valid = nullptr, bool p_no_inheritance = false);
	static bool get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info,
			bool p_no_inheritance = false);
	static void get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance = false);
	static void get_method_list_with_compatibility(const StringName &p_class,
			List<std::pair<MethodInfo, uint32_t>> *p_methods, bool p_no_inheritance = false);
	static Vector<uint32_t> get_method_compatibility_hashes(const StringName &p_class, const StringName &p_name);
	// The hash is compared after widening the bind's 32-bit hash; `r_exists` is only ever set.
	static MethodBind *get_method_with_compatibility(const StringName &p_class, const StringName &p_name,
			uint64_t p_hash, bool *r_method_exists = nullptr, bool *r_is_deprecated = nullptr);
	static MethodInfo info_from_bind(MethodBind *p_method);

	// Script-overridable methods are resolved by the classes themselves; only the compatibility hashes
	// of older signatures are kept.
	static void add_virtual_method(const StringName &p_class, const MethodInfo &p_method, bool p_virtual = true,
			const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static void add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method,
			bool p_virtual = true, const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static void get_virtual_methods(const StringName &p_class, List<MethodInfo> *p_methods,
			bool p_no_inheritance = false);
	static Vector<uint32_t> get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_name);

	// Constants, enums and signals live in the class's type record.
	static void bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name,
			int64_t p_constant, bool p_is_bitfield = false);
	static void get_integer_constant_list(const StringName &p_class, List<String> *p_constants,
			bool p_no_inheritance = false);
	static int64_t get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success = nullptr);
	static bool has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static StringName get_integer_constant_enum(const StringName &p_class, const StringName &p_name,
			bool p_no_inheritance = false);
	static void get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance = false);
	static void get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants,
			bool p_no_inheritance = false);
	static bool has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static bool is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static void get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance = false);
	static bool has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance = false);
	static bool get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal);

	// Properties, with the pseudo-entries that mark groups, subgroups and arrays in the listing.
	static void add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix = String(),
			int p_indent_depth = 0);
	static void add_property_subgroup(const StringName &p_class, const String &p_name,
			const String &p_prefix = String(), int p_indent_depth = 0);
	// Adding a name again lists it twice and keeps the later accessors.
	static void add_property(const StringName &p_class, const PropertyInfo &p_property, const StringName &p_setter,
			const StringName &p_getter, int p_index = -1);
	static void add_property_array_count(const StringName &p_class, const String &p_label, const StringName &p_count_property,
			const StringName &p_count_setter, const StringName &p_count_getter, const String &p_array_element_prefix,
			uint32_t p_count_usage = PROPERTY_USAGE_DEFAULT);
	static void add_property_array(const StringName &p_class, const StringName &p_path, const String &p_array_element_prefix);
	static void add_linked_property(const StringName &, const String &, const String &) {}
	static void set_property_default_value(const StringName &p_class, const StringName &p_name, const Variant &p_default);
	static bool get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info,
			bool p_no_inheritance = false, const Object *p_validator = nullptr);
	static int get_property_index(const StringName &p_class, const StringName &p_property, bool *r_is_valid = nullptr);
	static StringName get_property_setter(const StringName &p_class, const StringName &p_property);
	static StringName get_property_getter(const StringName &p_class, const StringName &p_property);
	static bool has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance = false);
	// Through the property's setter or getter; the getter side also answers constants, methods and
	// signals of the object's classes by name. False when nothing has the name.
	static bool set_property(Object *p_object, const StringName &p_property, const Variant &p_value,
			bool *r_valid = nullptr);
	static bool get_property(Object *p_object, const StringName &p_property, Variant &r_value);

	// Extension classes. The record (with its type record already made) stays the library's.
	static void register_extension_class(ObjectOVExtension *p_extension);
	// Destroys the class's binds when asked; leaves its type record and every other class alone.
	static void unregister_extension_class(const StringName &p_class, bool p_free_method_binds = true);
	// Only checks the class: virtuals are resolved by the objects themselves.
	static void add_extension_class_virtual_method(const StringName &p_class, const void *p_method_info);
	static bool is_class_reloadable(const StringName &p_class);
	// Always false: nothing marks classes as runtime classes.
	static bool is_class_runtime(const StringName &p_class);
	static Object *instantiate_allow_unexposed(const StringName &p_class);

	// Default values, collected once per class from a temporary instance, or from the object registered
	// with the engine as a singleton under the class's name.
	static Variant get_property_default_value(const StringName &p_class, const StringName &p_property,
			bool *r_valid = nullptr);
	static void cleanup_defaults();

	// The binary-resource file extension of each resource base class; the first registration wins.
	static void add_resource_base_extension(const StringName &p_extension, const StringName &p_class);
	static void add_resource_extension(const StringName &p_extension, const StringName &p_class) {
		add_resource_base_extension(p_extension, p_class);
	}
	static void get_resource_base_extensions(List<String> *p_extensions);
	static bool is_resource_extension(const StringName &p_extension);
	// The extensions of the class's ancestors and descendants, in registration order.
	static void get_extensions_for_type(const StringName &p_class, List<String> *p_extensions);

	// Plain-data layouts published to extension libraries; a later registration replaces an earlier one.
	static void register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size);
	static void get_native_struct_list(List<StringName> *p_names);
	static String get_native_struct_code(const StringName &p_name);
	static uint64_t get_native_struct_size(const StringName &p_name);

	// The shared, empty, read-only default of optional array arguments. A binding tells it apart by
	// identity: an empty array a caller passes is not the default.
	static const Array &default_array_arg();
	static bool is_default_array_arg(const Array &p_array);
	static bool is_shared_default_array(const Array &p_array) { return is_default_array_arg(p_array); }

	// Destroys every bind, empties the tables and releases the class type records. Runs at shutdown
	// after every object is gone and before the names are released.
	static void cleanup();
};
