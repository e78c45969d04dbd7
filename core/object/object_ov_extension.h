#pragma once

#include "core/string/string_name.h"
#include "core/templates/list.h"

#include <cstdint>

class OVExtension;
class OVType;

// A property as an extension library describes it; names and texts point at engine values.
struct OVExtensionPropertyInfo {
	uint32_t type = 0;
	const StringName *name = nullptr;
	const StringName *class_name = nullptr;
	uint32_t hint = 0;
	const String *hint_string = nullptr;
	uint32_t usage = 0;
};

// The record of one class defined by an extension library. The extension interface builds and owns
// it; the object model reads it to create, notify and free the class's objects. Objects and instances
// are opaque pointers here, as the library sees them.
class ObjectOVExtension {
public:
	typedef void *(*CreateInstanceFunc)(void *p_class_userdata);
	typedef void *(*CreateInstance2Func)(void *p_class_userdata, bool p_notify_postinitialize);
	typedef void (*FreeInstanceFunc)(void *p_class_userdata, void *p_instance);
	typedef void (*NotificationFunc)(void *p_instance, int32_t p_what);
	typedef void (*Notification2Func)(void *p_instance, int32_t p_what, bool p_reversed);
	typedef void (*ToStringFunc)(void *p_instance, bool *r_is_valid, String *r_out);
	typedef bool (*SetFunc)(void *p_instance, const StringName *p_name, const void *p_value);
	typedef bool (*GetFunc)(void *p_instance, const StringName *p_name, void *r_value);
	typedef const OVExtensionPropertyInfo *(*GetPropertyListFunc)(void *p_instance, uint32_t *r_count);
	typedef void (*FreePropertyList2Func)(void *p_instance, const OVExtensionPropertyInfo *p_list, uint32_t p_count);
	typedef void (*FreePropertyListFunc)(void *p_instance, const OVExtensionPropertyInfo *p_list);
	typedef bool (*PropertyCanRevertFunc)(void *p_instance, const StringName *p_name);
	typedef bool (*PropertyGetRevertFunc)(void *p_instance, const StringName *p_name, void *r_value);
	typedef bool (*ValidatePropertyFunc)(void *p_instance, OVExtensionPropertyInfo *p_property);
	typedef void (*ReferenceFunc)(void *p_instance);
	typedef void *(*GetVirtualCallDataFunc)(void *p_class_userdata, const StringName *p_name, uint32_t p_hash);
	typedef void *(*GetVirtualFunc)(void *p_class_userdata, const StringName *p_name, uint32_t p_hash);
	typedef void *(*GetVirtualCallDataLegacyFunc)(void *p_class_userdata, const StringName *p_name);
	typedef void *(*GetVirtualLegacyFunc)(void *p_class_userdata, const StringName *p_name);
	typedef void (*CallVirtualWithDataFunc)(void *p_instance, const StringName *p_name, void *p_virtual_call_userdata,
			const void **p_args, void *r_ret);

	OVExtension *library = nullptr;
	ObjectOVExtension *parent = nullptr; // Only when the parent class comes from the same library.
	List<ObjectOVExtension *> children;
	StringName parent_class_name;
	StringName class_name;
	bool editor_class = false; // Registered while the library was at its editor level.
	bool reloadable = false;
	bool is_virtual = false;
	bool is_abstract = false;
	bool is_exposed = true;
	// Registered through an older form of the call that declared it unexposed, yet instantiable.
	bool legacy_unexposed_class = false;
	void *class_userdata = nullptr;

	// Every callback is optional: null when the library gives none.
	CreateInstanceFunc create_instance = nullptr; // Legacy creation.
	CreateInstance2Func create_instance2 = nullptr; // The initial reference is not taken.
	CreateInstance2Func create_instance3 = nullptr; // The initial reference is taken.
	FreeInstanceFunc free_instance = nullptr;
	NotificationFunc notification = nullptr;
	Notification2Func notification2 = nullptr; // Reversible; preferred over `notification`.
	ToStringFunc to_string = nullptr;
	SetFunc set = nullptr;
	GetFunc get = nullptr;
	GetPropertyListFunc get_property_list = nullptr;
	FreePropertyList2Func free_property_list2 = nullptr;
	FreePropertyListFunc free_property_list = nullptr;
	PropertyCanRevertFunc property_can_revert = nullptr;
	PropertyGetRevertFunc property_get_revert = nullptr;
	ValidatePropertyFunc validate_property = nullptr;
	ReferenceFunc reference = nullptr; // The count rose to 2.
	ReferenceFunc unreference = nullptr; // The count fell to 1 or 0.
	GetVirtualCallDataFunc get_virtual_call_data = nullptr;
	GetVirtualFunc get_virtual = nullptr;
	GetVirtualCallDataLegacyFunc get_virtual_call_data_legacy = nullptr;
	GetVirtualLegacyFunc get_virtual_legacy = nullptr;
	CallVirtualWithDataFunc call_virtual_with_data = nullptr;

	OVType *ovtype = nullptr;

	ObjectOVExtension() = default;
	ObjectOVExtension(const ObjectOVExtension &) = delete;
	ObjectOVExtension &operator=(const ObjectOVExtension &) = delete;
	// Destroys a remaining type record without a report.
	~ObjectOVExtension();

	// Makes the class's type record under the record of `parent_class_name`.
	void create_ovtype();
	void destroy_ovtype();
};
