#pragma once

#include "core/object/object_db.h"
#include "core/object/object_id.h"
#include "core/object/ovtype.h"
#include "core/os/mutex.h"
#include "core/reporting/error_list.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

class Array;
class NodePath;
class ClassDB;
struct MethodInfo;
struct OVVirtualMethod;
class ObjectOVExtension;
class OVExtension;
class ScriptInstance;
struct PropertyInfo;

// The per-class members OVCLASS generates; each takes a class's own pieces to the out-of-line bodies.
namespace ovclass {

typedef bool (*SetChain)(Object *p_object, const StringName &p_name, const Variant &p_value);
typedef bool (Object::*SetHook)(const StringName &p_name, const Variant &p_value);
typedef bool (*GetChain)(const Object *p_object, const StringName &p_name, Variant &r_ret);
typedef bool (Object::*GetHook)(const StringName &p_name, Variant &r_ret) const;
typedef void (*PropertyListChain)(const Object *p_object, List<PropertyInfo> *p_list, bool p_reversed);
typedef void (Object::*PropertyListHook)(List<PropertyInfo> *p_list) const;
typedef void (*ValidatePropertyChain)(const Object *p_object, PropertyInfo &p_property);
typedef void (Object::*ValidatePropertyHook)(PropertyInfo &p_property) const;
typedef bool (*CanRevertChain)(const Object *p_object, const StringName &p_name);
typedef bool (Object::*CanRevertHook)(const StringName &p_name) const;
typedef bool (*GetRevertChain)(const Object *p_object, const StringName &p_name, Variant &r_ret);
typedef bool (Object::*GetRevertHook)(const StringName &p_name, Variant &r_ret) const;
typedef void (*NotificationChain)(Object *p_object, int p_notification, bool p_reversed);
typedef void (Object::*NotificationHook)(int p_notification);

// Parent's chain first; then the class's hook.
bool set_chain(Object *p_object, const StringName &p_name, const Variant &p_value, SetChain p_parent, SetHook p_hook);
// The class's hook first; then the parent's chain.
bool get_chain(const Object *p_object, const StringName &p_name, Variant &r_ret, GetChain p_parent, GetHook p_hook);
// Parent's chain (last when reversed), the category entry, the registered properties, the hook.
void property_list_chain(const Object *p_object, List<PropertyInfo> *p_list, bool p_reversed,
		PropertyListChain p_parent, TypeGetter p_type_getter, PropertyListHook p_hook);
// Root class first.
void validate_property_chain(const Object *p_object, PropertyInfo &p_property, ValidatePropertyChain p_parent,
		ValidatePropertyHook p_hook);
// The class's hook first; then the parent's chain.
bool can_revert_chain(const Object *p_object, const StringName &p_name, CanRevertChain p_parent, CanRevertHook p_hook);
bool get_revert_chain(const Object *p_object, const StringName &p_name, Variant &r_ret, GetRevertChain p_parent,
		GetRevertHook p_hook);
// Forward: parent first, then the class; reversed: the class, then the parent.
void notification_chain(Object *p_object, int p_notification, bool p_reversed, NotificationChain p_parent,
		NotificationHook p_hook);

// A hook counts as declared when the class's member differs from its parent's. Both sides are
// formed inside their own class, so protected hooks stay reachable.
template <class Hook, class Own, class Inherited>
constexpr Hook hook_if_declared(Own p_own, Inherited p_inherited) {
	if (p_own == p_inherited) {
		return nullptr;
	}
	return static_cast<Hook>(p_own);
}

template <class Own, class Inherited>
constexpr StaticFunc static_hook_if_declared(Own p_own, Inherited p_inherited) {
	return p_own == p_inherited ? nullptr : p_own;
}

} // namespace ovclass

// The boilerplate of every class derived from Object: the type record getter, the one-time class
// initialisation, the name getters, the class marker and the overrides of Object's chained slots.
// Hooks (_set, _get, _get_property_list, _validate_property, _property_can_revert,
// _property_get_revert, _notification, _bind_methods, _bind_compatibility_methods) are found by
// comparing the class's member with its parent's; declare them protected, not virtual.
#define OVCLASS(m_class, m_inherits)                                                                                  \
private:                                                                                                              \
	friend class ::ClassDB;                                                                                           \
	static inline ::OVClassState _ov_class_state;                                                                     \
                                                                                                                      \
public:                                                                                                               \
	typedef m_class self_type;                                                                                        \
	typedef m_inherits super_type;                                                                                    \
	static ::OVType *get_ovtype_static() {                                                                            \
		if (_ov_class_state.type_created.load(std::memory_order_acquire)) [[likely]] {                                \
			return _ov_class_state.type;                                                                              \
		}                                                                                                             \
		return ::ovclass::create_type(_ov_class_state, &m_inherits::get_ovtype_static, #m_class);                     \
	}                                                                                                                 \
	static void initialize_class() {                                                                                  \
		if (_ov_class_state.initialized.load(std::memory_order_acquire)) [[likely]] {                                 \
			return;                                                                                                   \
		}                                                                                                             \
		::ovclass::initialize_class(_ov_class_state, &m_inherits::initialize_class, &m_class::get_ovtype_static,      \
				&m_inherits::get_ovtype_static,                                                                       \
				::ovclass::static_hook_if_declared(&m_class::_bind_methods, m_inherits::_ov_bind_methods_hook()),      \
				::ovclass::static_hook_if_declared(&m_class::_bind_compatibility_methods,                             \
						m_inherits::_ov_bind_compatibility_methods_hook()));                                          \
	}                                                                                                                 \
	static ::String static_class_name() { return ::ovclass::class_name(&m_class::get_ovtype_static); }                \
	static ::String get_class_static() { return static_class_name(); }                                                \
	static const void *get_class_ptr_static() { return &_ov_class_state; }                                            \
	void initialize_class_dynamic() override { initialize_class(); }                                                  \
	const ::OVType *get_class_ovtype() const override { return get_ovtype_static(); }                                 \
	bool matches_class_marker(const void *p_marker) const override {                                                  \
		return p_marker == &_ov_class_state || m_inherits::matches_class_marker(p_marker);                            \
	}                                                                                                                 \
	bool set_chain(const ::StringName &p_name, const ::Variant &p_value) override {                                   \
		return _ov_set_chain(this, p_name, p_value);                                                                  \
	}                                                                                                                 \
	bool get_chain(const ::StringName &p_name, ::Variant &r_ret) const override {                                     \
		return _ov_get_chain(this, p_name, r_ret);                                                                    \
	}                                                                                                                 \
	void property_list_chain(::List<::PropertyInfo> *p_list, bool p_reversed) const override {                       \
		_ov_property_list_chain(this, p_list, p_reversed);                                                            \
	}                                                                                                                 \
	void validate_property_chain(::PropertyInfo &p_property) const override {                                         \
		_ov_validate_property_chain(this, p_property);                                                                \
	}                                                                                                                 \
	bool can_revert_chain(const ::StringName &p_name) const override { return _ov_can_revert_chain(this, p_name); }   \
	bool get_revert_chain(const ::StringName &p_name, ::Variant &r_ret) const override {                              \
		return _ov_get_revert_chain(this, p_name, r_ret);                                                             \
	}                                                                                                                 \
	void notification_chain(int p_notification) override { _ov_notification_chain(this, p_notification, false); }    \
	void notification_chain_reversed(int p_notification) override {                                                   \
		_ov_notification_chain(this, p_notification, true);                                                           \
	}                                                                                                                 \
                                                                                                                      \
protected:                                                                                                            \
	static ::ovclass::StaticFunc _ov_bind_methods_hook() { return &m_class::_bind_methods; }                          \
	static ::ovclass::StaticFunc _ov_bind_compatibility_methods_hook() {                                              \
		return &m_class::_bind_compatibility_methods;                                                                 \
	}                                                                                                                 \
	static bool _ov_set_chain(::Object *p_object, const ::StringName &p_name, const ::Variant &p_value) {             \
		return ::ovclass::set_chain(p_object, p_name, p_value, &m_inherits::_ov_set_chain,                            \
				::ovclass::hook_if_declared<::ovclass::SetHook>(&m_class::_set, m_inherits::_ov_set_hook()));        \
	}                                                                                                                 \
	static bool _ov_get_chain(const ::Object *p_object, const ::StringName &p_name, ::Variant &r_ret) {               \
		return ::ovclass::get_chain(p_object, p_name, r_ret, &m_inherits::_ov_get_chain,                              \
				::ovclass::hook_if_declared<::ovclass::GetHook>(&m_class::_get, m_inherits::_ov_get_hook()));        \
	}                                                                                                                 \
	static void _ov_property_list_chain(const ::Object *p_object, ::List<::PropertyInfo> *p_list, bool p_reversed) {  \
		::ovclass::property_list_chain(p_object, p_list, p_reversed, &m_inherits::_ov_property_list_chain,            \
				&m_class::get_ovtype_static,                                                                          \
				::ovclass::hook_if_declared<::ovclass::PropertyListHook>(&m_class::_get_property_list,               \
						m_inherits::_ov_property_list_hook()));                                                       \
	}                                                                                                                 \
	static void _ov_validate_property_chain(const ::Object *p_object, ::PropertyInfo &p_property) {                   \
		::ovclass::validate_property_chain(p_object, p_property, &m_inherits::_ov_validate_property_chain,             \
				::ovclass::hook_if_declared<::ovclass::ValidatePropertyHook>(&m_class::_validate_property,           \
						m_inherits::_ov_validate_property_hook()));                                                   \
	}                                                                                                                 \
	static bool _ov_can_revert_chain(const ::Object *p_object, const ::StringName &p_name) {                          \
		return ::ovclass::can_revert_chain(p_object, p_name, &m_inherits::_ov_can_revert_chain,                       \
				::ovclass::hook_if_declared<::ovclass::CanRevertHook>(&m_class::_property_can_revert,                \
						m_inherits::_ov_can_revert_hook()));                                                          \
	}                                                                                                                 \
	static bool _ov_get_revert_chain(const ::Object *p_object, const ::StringName &p_name, ::Variant &r_ret) {         \
		return ::ovclass::get_revert_chain(p_object, p_name, r_ret, &m_inherits::_ov_get_revert_chain,                \
				::ovclass::hook_if_declared<::ovclass::GetRevertHook>(&m_class::_property_get_revert,                \
						m_inherits::_ov_get_revert_hook()));                                                          \
	}                                                                                                                 \
	static void _ov_notification_chain(::Object *p_object, int p_notification, bool p_reversed) {                     \
		::ovclass::notification_chain(p_object, p_notification, p_reversed, &m_inherits::_ov_notification_chain,      \
				::ovclass::hook_if_declared<::ovclass::NotificationHook>(&m_class::_notification,                    \
						m_inherits::_ov_notification_hook()));                                                        \
	}                                                                                                                 \
	static constexpr auto _ov_set_hook() { return &m_class::_set; }                                                   \
	static constexpr auto _ov_get_hook() { return &m_class::_get; }                                                   \
	static constexpr auto _ov_property_list_hook() { return &m_class::_get_property_list; }                           \
	static constexpr auto _ov_validate_property_hook() { return &m_class::_validate_property; }                       \
	static constexpr auto _ov_can_revert_hook() { return &m_class::_property_can_revert; }                            \
	static constexpr auto _ov_get_revert_hook() { return &m_class::_property_get_revert; }                            \
	static constexpr auto _ov_notification_hook() { return &m_class::_notification; }                                 \
                                                                                                                      \
private:

// Which of the fifteen classes with an ancestry bit a class is. Those classes specialise this next
// to their declaration; casts to them test the bit instead of calling the marker slot.
template <class T>
struct OVAncestry {
	static constexpr uint32_t bit = 0;
};

// The root of every engine class. An object is registered in the object database from its
// constructor on, caches its class's type record once post-initialised, and may carry a script
// instance, an extension instance and bindings of extension libraries and script languages.
class Object {
public:
	enum {
		NOTIFICATION_POSTINITIALIZE = 0,
		NOTIFICATION_PREDELETE = 1,
		NOTIFICATION_EXTENSION_RELOADED = 2,
		// Delivered after a pre-deletion that was not cancelled; not bound for scripts.
		NOTIFICATION_PREDELETE_FINAL = 3,
	};

	// One bit per class that casts test without a virtual call; each sets its own in its constructor.
	enum AncestralClass : uint32_t {
		ANCESTRY_REF_COUNTED = 1 << 0,
		ANCESTRY_NODE = 1 << 1,
		ANCESTRY_RESOURCE = 1 << 2,
		ANCESTRY_SCRIPT = 1 << 3,
		ANCESTRY_CANVAS_ITEM = 1 << 4,
		ANCESTRY_CONTROL = 1 << 5,
		ANCESTRY_NODE_2D = 1 << 6,
		ANCESTRY_COLLISION_OBJECT_2D = 1 << 7,
		ANCESTRY_AREA_2D = 1 << 8,
		ANCESTRY_NODE_3D = 1 << 9,
		ANCESTRY_VISUAL_INSTANCE_3D = 1 << 10,
		ANCESTRY_GEOMETRY_INSTANCE_3D = 1 << 11,
		ANCESTRY_COLLISION_OBJECT_3D = 1 << 12,
		ANCESTRY_PHYSICS_BODY_3D = 1 << 13,
		ANCESTRY_MESH_INSTANCE_3D = 1 << 14,
	};

	enum ConnectFlags : uint32_t {
		CONNECT_DEFERRED = 1, // Queued on the calling thread's message queue.
		CONNECT_PERSIST = 2, // Saved with packed scenes.
		CONNECT_ONE_SHOT = 4, // Disconnected by the first emission that finds it.
		CONNECT_REFERENCE_COUNTED = 8, // Connecting again counts up; each disconnect counts down.
		CONNECT_APPEND_SOURCE_OBJECT = 16, // The emitter is passed as an extra argument.
	};

	// A signal connection as both of its ends keep it.
	struct Connection {
		::Signal signal;
		Callable callable;
		uint32_t flags = 0;

		Connection() {}
		// From the dictionary form; keys that are absent keep their empty values.
		Connection(const Variant &p_variant);
		// The dictionary form: "signal", "callable", "flags".
		operator Variant() const;
		// By signal, then by callable; packed scenes store their connections in this order.
		bool operator<(const Connection &p_connection) const;
	};

	// The signals of one name on this object and their connections.
	struct SignalEntry;

	typedef void *(*InstanceBindingCreateCallback)(void *p_token, void *p_instance);
	typedef void (*InstanceBindingFreeCallback)(void *p_token, void *p_instance, void *p_binding);
	// Answers whether the binding lets the object die.
	typedef bool (*InstanceBindingReferenceCallback)(void *p_token, void *p_binding, bool p_reference);

	struct InstanceBindingCallbacks {
		InstanceBindingCreateCallback create_callback = nullptr;
		InstanceBindingFreeCallback free_callback = nullptr;
		InstanceBindingReferenceCallback reference_callback = nullptr;
	};

	// Data an extension library or script language attached to the object under its token.
	struct InstanceBinding {
		void *binding = nullptr;
		void *token = nullptr;
		InstanceBindingFreeCallback free_callback = nullptr;
		InstanceBindingReferenceCallback reference_callback = nullptr;
	};

private:
	friend class ClassDB;
	friend class RefCounted;
	friend struct ObjectTestAccess;
	friend bool predelete_handler(Object *p_object);
	friend void postinitialize_handler(Object *p_object);

	static inline OVClassState _ov_class_state;

	ObjectOVExtension *_extension = nullptr;
	void *_extension_instance = nullptr;
	Mutex *signal_lock = nullptr;
	HashMap<StringName, SignalEntry> signal_map;
	List<Connection> incoming_connections;
	ObjectID _instance_id;
	uint16_t _ancestry = 0;
	bool _block_signals : 1;
	bool _can_translate : 1;
	bool _emitting : 1;
	bool _predelete_ok : 1;
	bool _is_queued_for_deletion : 1;
	ScriptInstance *script_instance = nullptr;
	HashMap<StringName, Variant> metadata;
	HashMap<StringName, Variant *> metadata_properties;
	const OVType *_ovtype_ptr = nullptr;
	NonRecursiveMutex _instance_binding_mutex;
	InstanceBinding *_instance_bindings = nullptr;
	uint32_t _instance_binding_count = 0;
	StringName _translation_domain;

	void _construct_object(bool p_reference);
	// Drops this object's connections at both of their ends; for the destructor.
	void _disconnect_all_signals();
	// Whether the class or the attached script declares the signal.
	bool _is_declared_signal(const StringName &p_signal) const;
	// Extension property list entries of `p_extension` and its parents.
	void _get_extension_property_list(List<PropertyInfo> *p_list) const;
	// Pre-deletion; false when a handler of NOTIFICATION_PREDELETE cancelled it.
	bool _predelete();
	// Delivers to the extension instance, if any.
	void _extension_notification(int p_notification, bool p_reversed);
	void _release_instance_bindings();

protected:
	// For the constructors of the classes with an ancestry bit.
	void _define_ancestry(AncestralClass p_class) { _ancestry |= uint16_t(p_class); }

	// Object's hooks do nothing; classes hide them with their own.
	bool _set(const StringName &, const Variant &) { return false; }
	bool _get(const StringName &, Variant &) const { return false; }
	void _get_property_list(List<PropertyInfo> *) const {}
	void _validate_property(PropertyInfo &) const {}
	bool _property_can_revert(const StringName &) const { return false; }
	bool _property_get_revert(const StringName &, Variant &) const { return false; }
	void _notification(int) {}
	static void _bind_methods();
	static void _bind_compatibility_methods() {}
	// Run once when the class is registered as creatable; classes with data of their own to register
	// hide it.
	static void register_custom_data() {}

	static ovclass::StaticFunc _ov_bind_methods_hook() { return &Object::_bind_methods; }
	static ovclass::StaticFunc _ov_bind_compatibility_methods_hook() { return &Object::_bind_compatibility_methods; }
	static bool _ov_set_chain(Object *, const StringName &, const Variant &) { return false; }
	static bool _ov_get_chain(const Object *, const StringName &, Variant &) { return false; }
	static void _ov_property_list_chain(const Object *, List<PropertyInfo> *, bool) {}
	static void _ov_validate_property_chain(const Object *, PropertyInfo &) {}
	static bool _ov_can_revert_chain(const Object *, const StringName &) { return false; }
	static bool _ov_get_revert_chain(const Object *, const StringName &, Variant &) { return false; }
	static void _ov_notification_chain(Object *, int, bool) {}
	static constexpr auto _ov_set_hook() { return &Object::_set; }
	static constexpr auto _ov_get_hook() { return &Object::_get; }
	static constexpr auto _ov_property_list_hook() { return &Object::_get_property_list; }
	static constexpr auto _ov_validate_property_hook() { return &Object::_validate_property; }
	static constexpr auto _ov_can_revert_hook() { return &Object::_property_can_revert; }
	static constexpr auto _ov_get_revert_hook() { return &Object::_property_get_revert; }
	static constexpr auto _ov_notification_hook() { return &Object::_notification; }

public:
	typedef Object self_type;

	// The 22 slots every class begins with, in this order.
	virtual void initialize_class_dynamic() { initialize_class(); }
	virtual bool set_chain(const StringName &, const Variant &) { return false; }
	virtual bool get_chain(const StringName &, Variant &) const { return false; }
	virtual void property_list_chain(List<PropertyInfo> *, bool) const {}
	virtual void validate_property_chain(PropertyInfo &) const {}
	virtual bool can_revert_chain(const StringName &) const { return false; }
	virtual bool get_revert_chain(const StringName &, Variant &) const { return false; }
	virtual void notification_chain(int) {}
	virtual void notification_chain_reversed(int) {}
	// "<Class#id>", the id as a signed number.
	virtual String _to_string();
	virtual const OVType *get_class_ovtype() const { return get_ovtype_static(); }
	virtual bool wants_signal_lock() const { return true; }
	// The class name resource savers write for a reference to this object.
	virtual String get_save_class_name() const;
	virtual bool matches_class_marker(const void *p_marker) const { return p_marker == &_ov_class_state; }
	// "free" deletes the object; other methods go to the script instance, then the class's methods.
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error);
	virtual Variant callp_const(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) const;
	// A StringName or String key names a property; other keys give nothing.
	virtual Variant get_keyed(const Variant &p_key, bool *r_valid = nullptr) const;
	virtual void set_keyed(const Variant &p_key, const Variant &p_value, bool *r_valid = nullptr);
	virtual StringName get_translation_domain() const;
	virtual void set_translation_domain(const StringName &p_domain);
	virtual ~Object();

	Object();
	// `p_reference` is true for reference-counted classes only.
	explicit Object(bool p_reference);
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;

	static OVType *get_ovtype_static();
	static void initialize_class();
	static String static_class_name();
	static String get_class_static() { return static_class_name(); }
	static const void *get_class_ptr_static() { return &_ov_class_state; }
	bool is_class_ptr(const void *p_marker) const { return matches_class_marker(p_marker); }

	// The two halves of post-initialisation. A creator told not to post-initialise runs only the
	// first; the owner runs the second later.
	void prepare_class();
	void finish_postinitialize();
	// Called while NOTIFICATION_PREDELETE is handled: the object survives its deletion.
	void cancel_free() { _predelete_ok = false; }
	// Takes the object out of the object database, for objects that must outlive it.
	void untrack_instance();

	// Root class first, then the extension, then the script; reversed goes the other way.
	void notification(int p_notification, bool p_reversed = false);
	void notification_reversed(int p_notification) { notification(p_notification, true); }

	ObjectID get_instance_id() const { return _instance_id; }
	bool is_ref_counted() const { return (_ancestry & ANCESTRY_REF_COUNTED) != 0; }
	bool has_ancestry(uint32_t p_bits) const { return (_ancestry & p_bits) != 0; }

	const OVType *get_ovtype() const { return _ovtype_ptr != nullptr ? _ovtype_ptr : get_class_ovtype(); }
	const StringName &get_class_name() const;
	String get_class() const;
	bool is_class(const StringName &p_class) const;
	// Compares the names as text.
	bool is_class(const String &p_class) const;
	void refresh_cached_ovtype();
	// The name under which `p_library` sees this object.
	StringName get_class_name_for_extension(const OVExtension *p_library) const;

	ObjectOVExtension *get_extension_class() const { return _extension; }
	void *get_extension_instance() const { return _extension_instance; }
	ScriptInstance *get_script_instance() const { return script_instance; }
	// Deletes the current instance unless it is the same one.
	void set_script_instance(ScriptInstance *p_instance);

	// Null without callbacks when the token has no binding; with callbacks one is created.
	void *get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks);
	bool has_instance_binding(void *p_token);
	// Uses the first record, which must not hold a binding yet. Takes no lock.
	void set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks);
	void free_instance_binding(void *p_token);

	String tr(const StringName &p_message, const StringName &p_context = StringName()) const;
	String tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n,
			const StringName &p_context = StringName()) const;
	void set_message_translation(bool p_enable) { _can_translate = p_enable; }
	bool can_translate_messages() const { return _can_translate; }

	void set_block_signals(bool p_block) { _block_signals = p_block; }
	bool is_blocking_signals() const { return _block_signals; }
	bool is_queued_for_deletion() const { return _is_queued_for_deletion; }

	// Its type as the class database or the script has it; NIL and not valid when neither knows it.
	Variant::Type get_static_property_type(const StringName &p_property, bool *r_valid = nullptr) const;
	// The same through members of built-in values; a path through an object, dictionary or array is
	// not valid.
	Variant::Type get_static_property_type_indexed(const Vector<StringName> &p_path, bool *r_valid = nullptr) const;
	// Lets the class, then the extension, then the script adjust a property's description.
	void validate_property(PropertyInfo &p_property) const;

	// Properties by name: the script, the extension, the class database, "script", metadata, then the
	// class's own hooks. `r_valid` may be null.
	void set(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr);
	Variant get(const StringName &p_name, bool *r_valid = nullptr) const;
	// A property followed by members of its value; the value is written back with one set.
	void set_indexed(const Vector<StringName> &p_names, const Variant &p_value, bool *r_valid = nullptr);
	Variant get_indexed(const Vector<StringName> &p_names, bool *r_valid = nullptr) const;
	void get_property_list(List<PropertyInfo> *p_list, bool p_reversed = false) const;
	bool property_can_revert(const StringName &p_name) const;
	// Nil when nothing can revert the property.
	Variant property_get_revert(const StringName &p_name) const;
	// Emits "property_list_changed".
	void notify_property_list_changed();

	// The script is the script instance's; nil when there is none.
	void set_script(const Variant &p_script);
	Variant get_script() const;

	// Metadata. Storing nil removes the key; new keys must be ASCII identifiers; keys beginning with
	// "_" change the property list silently.
	void set_meta(const StringName &p_name, const Variant &p_value);
	void remove_meta(const StringName &p_name) { set_meta(p_name, Variant()); }
	Variant get_meta(const StringName &p_name, const Variant &p_default = Variant()) const;
	bool has_meta(const StringName &p_name) const { return metadata.has(p_name); }
	// Appends the keys in insertion order.
	void get_meta_list(List<StringName> *p_list) const;
	void copy_meta_from(const Object *p_from);

	// Calls by name with an array of arguments; a failed call is reported and gives nil.
	Variant callv(const StringName &p_method, const Array &p_args);
	// The script-facing "call" and "call_deferred": the method name first, then its arguments.
	Variant _call_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	Variant _call_deferred_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	// Queues a call of this object's method on the calling thread's queue, without error display.
	void push_deferred_call(const StringName &p_method, const Variant **p_args, int p_argcount);
	// Queues a property assignment on the calling thread's queue.
	void set_deferred(const StringName &p_property, const Variant &p_value);
	bool has_method(const StringName &p_method) const;
	int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
	void get_method_list(List<MethodInfo> *p_list) const;
	// Fills a virtual's lookup slot with the extension's implementation, or -1 when it has none.
	void get_virtual_method_ptr(uint32_t p_hash, void **r_slot, const StringName &p_name, bool p_compatibility) const;
	// The halves of a script-overridable virtual call (see ov_virtual.h). The script's method of that
	// name, when it has one and the call succeeds:
	bool call_virtual_script(const StringName &p_name, const Variant **p_args, int p_argcount, Variant &r_ret);
	// The extension's implementation, found once through the lookup slot; false when it has none.
	bool call_virtual_extension(const OVVirtualMethod &p_method, void **r_slot, const void **p_args, void *r_ret);
	// Reports a required virtual that nothing overrides, once per virtual and process.
	void report_missing_virtual(OVVirtualMethod &p_method) const;
	// The script's text form, the extension's, else "<Class#id>".
	String to_string();
	String get_translation_locale() const;

	// Signals.
	Error connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect(const StringName &p_signal, const Callable &p_callable) { _disconnect(p_signal, p_callable, false); }
	// True when the connection was removed; `p_force` ignores reference counts.
	bool _disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force = false);
	bool is_connected(const StringName &p_signal, const Callable &p_callable) const;
	bool has_connections(const StringName &p_signal) const;
	Error emit_signalp(const StringName &p_name, const Variant **p_args, int p_argcount);
	template <class... Args>
	Error emit_signal(const StringName &p_name, const Args &...p_args) {
		const Variant values[sizeof...(Args) + 1] = { Variant(p_args)..., Variant() };
		const Variant *pointers[sizeof...(Args) + 1] = {};
		for (size_t i = 0; i < sizeof...(Args); i++) {
			pointers[i] = &values[i];
		}
		return emit_signalp(p_name, pointers, int(sizeof...(Args)));
	}
	// The script-facing "emit_signal": the signal name first, then the arguments.
	Error _emit_signal(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	void add_user_signal(const MethodInfo &p_signal);
	// The script-facing form: argument descriptions as dictionaries with "name" and "type".
	void _add_user_signal(const String &p_name, const Array &p_arguments);
	bool has_user_signal(const StringName &p_name) const;
	void _remove_user_signal(const StringName &p_name);
	bool has_signal(const StringName &p_name) const;
	void get_signal_list(List<MethodInfo> *p_signals) const;
	void get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const;
	void get_all_signal_connections(List<Connection> *p_connections) const;
	void get_incoming_connection_list(List<Connection> *p_connections) const;
	int get_persistent_signal_connection_count() const { return count_persistent_connections(); }
	int count_persistent_connections() const;
	uint32_t get_connection_flags(const StringName &p_signal, const Callable &p_callable) const;

	// The script-facing forms of the lists: arrays typed to Dictionary, and of the meta keys to
	// StringName.
	Array _get_signal_list_bind() const;
	Array _get_signal_connection_list_bind(const StringName &p_signal) const;
	Array _get_incoming_connections_bind() const;
	Array _get_property_list_bind() const;
	Array _get_method_list_bind() const;
	Array _get_meta_list_bind() const;
	void _set_bind(const StringName &p_name, const Variant &p_value) { set(p_name, p_value); }
	Variant _get_bind(const StringName &p_name) const { return get(p_name); }
	void _set_indexed_bind(const NodePath &p_path, const Variant &p_value);
	Variant _get_indexed_bind(const NodePath &p_path) const;
	int _get_method_argument_count_bind(const StringName &p_method) const { return get_method_argument_count(p_method); }
	void _notification_bind(int p_notification, bool p_reversed) { notification(p_notification, p_reversed); }
	void _disconnect_bind(const StringName &p_signal, const Callable &p_callable) { disconnect(p_signal, p_callable); }

	template <class T>
	static T *cast_to(Object *p_object) {
		if constexpr (std::is_same_v<T, Object>) {
			return p_object;
		} else {
			if (p_object == nullptr) {
				return nullptr;
			}
			if constexpr (OVAncestry<T>::bit != 0) {
				return p_object->has_ancestry(OVAncestry<T>::bit) ? static_cast<T *>(p_object) : nullptr;
			} else {
				return p_object->matches_class_marker(T::get_class_ptr_static()) ? static_cast<T *>(p_object) : nullptr;
			}
		}
	}
	template <class T>
	static const T *cast_to(const Object *p_object) {
		return cast_to<T>(const_cast<Object *>(p_object));
	}
};
