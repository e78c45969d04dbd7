#include "core/object/ovtype.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/object_ov_extension.h"
#include "core/object/property_info.h"
#include "core/os/thread.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

OVType::OVType(OVType *p_super_type, StringName p_name) :
		super_type(p_super_type), name(std::move(p_name)) {
	name_hierarchy.push_back(name);
	if (super_type != nullptr) {
		const StringName *ancestors = super_type->name_hierarchy.ptr();
		for (int64_t i = 0; i < super_type->name_hierarchy.size(); i++) {
			name_hierarchy.push_back(ancestors[i]);
		}
	}
}

OVType::~OVType() {
	for (KeyValue<StringName, EnumInfo *> &entry : self_enum_map) {
		memdelete(entry.value);
	}
	for (KeyValue<StringName, MethodInfo *> &entry : self_signal_map) {
		memdelete(entry.value);
	}
}

void OVType::initialize() {
	FAIL_COND(init_state != InitState::UNINITIALIZED);
	if (super_type != nullptr) {
		super_type->init_state = InitState::IMMUTABLE;
		for (const KeyValue<StringName, int64_t> &entry : super_type->constant_map) {
			constant_map.insert(entry.key, entry.value);
		}
		for (const KeyValue<StringName, EnumInfo *> &entry : super_type->enum_map) {
			enum_map.insert(entry.key, entry.value);
		}
		for (const KeyValue<StringName, MethodInfo *> &entry : super_type->signal_map) {
			signal_map.insert(entry.key, entry.value);
		}
	}
	init_state = InitState::MUTABLE;
}

void OVType::bind_integer_constant(const StringName &p_enum_name, const StringName &p_name, int64_t p_constant,
		bool p_is_bitfield) {
	FAIL_COND(!Thread::is_main_thread());
	FAIL_COND(init_state != InitState::MUTABLE);
	FAIL_COND_MSG(self_constant_map.has(p_name), vformat("Class '%s' already has constant '%s'.", String(name), String(p_name)));

	constant_map.insert(p_name, p_constant);
	self_constant_map.insert(p_name, p_constant);

	if (p_enum_name.is_empty()) {
		return;
	}
	// "Class.Enum" is how class-qualified enum names reach here; the record keeps the bare name.
	StringName enum_name = p_enum_name;
	const String enum_text = p_enum_name;
	if (enum_text.find_char('.') != -1) {
		enum_name = enum_text.get_slicec('.', 1);
	}
	EnumInfo **existing = self_enum_map.getptr(enum_name);
	if (existing != nullptr) {
		(*existing)->values.insert(p_name, p_constant);
		(*existing)->is_bitfield = p_is_bitfield;
		return;
	}
	EnumInfo *info = memnew(EnumInfo);
	info->name = enum_name;
	info->is_bitfield = p_is_bitfield;
	info->values.insert(p_name, p_constant);
	self_enum_map.insert(enum_name, info);
	enum_map.insert(enum_name, info);
}

void OVType::add_signal(MethodInfo &&p_signal) {
	FAIL_COND(!Thread::is_main_thread());
	FAIL_COND(init_state != InitState::MUTABLE);
	const StringName signal_name = p_signal.name;
	FAIL_COND_MSG(signal_map.has(signal_name), vformat("Class '%s' already has signal '%s'.", String(name), String(signal_name)));

	MethodInfo *info = memnew(MethodInfo(std::move(p_signal)));
	signal_map.insert(signal_name, info);
	self_signal_map.insert(signal_name, info);
}

const OVType::EnumInfo *OVType::get_integer_constant_enum(const StringName &p_name, bool p_no_inheritance) const {
	for (const KeyValue<StringName, EnumInfo *> &entry : get_enum_map(p_no_inheritance)) {
		if (entry.value->values.has(p_name)) {
			return entry.value;
		}
	}
	return nullptr;
}

StringName OVType::get_super_type_name() const {
	return super_type != nullptr ? super_type->name : StringName();
}

bool OVType::is_class(const StringName &p_name) const {
	const StringName *names = name_hierarchy.ptr();
	const int64_t count = name_hierarchy.size();
	for (int64_t i = 0; i < count; i++) {
		if (names[i] == p_name) {
			return true;
		}
	}
	return false;
}

// Addresses of the per-class record pointers, released in order by the class database's teardown.
static LocalVector<OVType **> &autorelease_pool() {
	static LocalVector<OVType **> pool;
	return pool;
}

static NonRecursiveMutex &autorelease_pool_mutex() {
	static NonRecursiveMutex mutex;
	return mutex;
}

void autorelease_type_record(OVType **p_record) {
	MutexGuard guard(autorelease_pool_mutex());
	autorelease_pool().push_back(p_record);
}

void release_autoreleased_type_records() {
	MutexGuard guard(autorelease_pool_mutex());
	for (OVType **record : autorelease_pool()) {
		if (*record == nullptr) {
			REPORT_WARNING("OVType in autorelease pool was cleaned up before being auto-released. Ignoring.");
			continue;
		}
		memdelete(*record);
		*record = nullptr;
	}
	autorelease_pool().clear();
}

namespace ovclass {

OVType *create_type(OVClassState &p_state, TypeGetter p_parent_getter, const char *p_name) {
	MutexGuard guard(p_state.type_lock);
	if (!p_state.type_created.load(std::memory_order_acquire)) {
		OVType *parent = p_parent_getter != nullptr ? p_parent_getter() : nullptr;
		p_state.type = memnew(OVType(parent, StringName(p_name)));
		autorelease_type_record(&p_state.type);
		p_state.type_created.store(1, std::memory_order_release);
	}
	return p_state.type;
}

void initialize_class(OVClassState &p_state, StaticFunc p_parent_initialize, TypeGetter p_type_getter,
		TypeGetter p_parent_type_getter, StaticFunc p_bind_methods, StaticFunc p_bind_compatibility_methods) {
	MutexGuard guard(p_state.init_lock);
	if (p_state.initialized.load(std::memory_order_acquire)) {
		return;
	}
	OVType *type = p_type_getter();
	if (ClassDB::get_current_api() == ClassDB::API_NONE) {
		// Late classes register off the start-up order: off the main thread their constants are
		// refused, and their locks are taken in the opposite order to the registration templates'.
		report_error("initialize_class", __FILE__, __LINE__,
				vformat("Class '%s' was first initialized after start-up; register it at start-up on the main thread.",
						String(type->get_name())));
	}
	if (p_parent_initialize != nullptr) {
		p_parent_initialize();
	}
	ClassDB::_add_class(type, p_parent_type_getter != nullptr ? p_parent_type_getter() : nullptr);
	type->initialize();
	if (p_bind_methods != nullptr) {
		p_bind_methods();
	}
	if (p_bind_compatibility_methods != nullptr) {
		p_bind_compatibility_methods();
	}
	p_state.initialized.store(1, std::memory_order_release);
}

String class_name(TypeGetter p_type_getter) {
	return p_type_getter()->get_name();
}

bool set_chain(Object *p_object, const StringName &p_name, const Variant &p_value, SetChain p_parent, SetHook p_hook) {
	if (p_parent(p_object, p_name, p_value)) {
		return true;
	}
	return p_hook != nullptr && (p_object->*p_hook)(p_name, p_value);
}

bool get_chain(const Object *p_object, const StringName &p_name, Variant &r_ret, GetChain p_parent, GetHook p_hook) {
	if (p_hook != nullptr && (p_object->*p_hook)(p_name, r_ret)) {
		return true;
	}
	return p_parent(p_object, p_name, r_ret);
}

void property_list_chain(const Object *p_object, List<PropertyInfo> *p_list, bool p_reversed,
		PropertyListChain p_parent, TypeGetter p_type_getter, PropertyListHook p_hook) {
	if (!p_reversed) {
		p_parent(p_object, p_list, false);
	}
	const StringName &name = p_type_getter()->get_name();
	const String name_text = name;
	p_list->push_back(PropertyInfo(Variant::NIL, name_text, PROPERTY_HINT_NONE, name_text, PROPERTY_USAGE_CATEGORY));
	ClassDB::get_property_list(name, p_list, true, p_object);
	if (p_hook != nullptr) {
		(p_object->*p_hook)(p_list);
	}
	if (p_reversed) {
		p_parent(p_object, p_list, true);
	}
}

void validate_property_chain(const Object *p_object, PropertyInfo &p_property, ValidatePropertyChain p_parent,
		ValidatePropertyHook p_hook) {
	p_parent(p_object, p_property);
	if (p_hook != nullptr) {
		(p_object->*p_hook)(p_property);
	}
}

bool can_revert_chain(const Object *p_object, const StringName &p_name, CanRevertChain p_parent, CanRevertHook p_hook) {
	if (p_hook != nullptr && (p_object->*p_hook)(p_name)) {
		return true;
	}
	return p_parent(p_object, p_name);
}

bool get_revert_chain(const Object *p_object, const StringName &p_name, Variant &r_ret, GetRevertChain p_parent,
		GetRevertHook p_hook) {
	if (p_hook != nullptr && (p_object->*p_hook)(p_name, r_ret)) {
		return true;
	}
	return p_parent(p_object, p_name, r_ret);
}

void notification_chain(Object *p_object, int p_notification, bool p_reversed, NotificationChain p_parent,
		NotificationHook p_hook) {
	if (!p_reversed) {
		p_parent(p_object, p_notification, false);
	}
	if (p_hook != nullptr) {
		(p_object->*p_hook)(p_notification);
	}
	if (p_reversed) {
		p_parent(p_object, p_notification, true);
	}
}

} // namespace ovclass

ObjectOVExtension::~ObjectOVExtension() {
	if (ovtype != nullptr) {
		memdelete(ovtype);
		ovtype = nullptr;
	}
}

void ObjectOVExtension::create_ovtype() {
	FAIL_COND(ovtype);
	OVType *parent = const_cast<OVType *>(ClassDB::get_ovtype(parent_class_name));
	ovtype = memnew(OVType(parent, class_name));
	ovtype->initialize();
}

void ObjectOVExtension::destroy_ovtype() {
	FAIL_COND(!ovtype);
	memdelete(ovtype);
	ovtype = nullptr;
}
