#pragma once

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"

// A resource with one stored property of each kind duplication treats differently: "value" (any
// value), "sub" (a resource), "items" (an array), "packed" (a packed array), and "never_sub" and
// "always_sub" (resources flagged never or always to be duplicated). "transient" is not stored.
class ResourceHolder : public Resource {
	OVCLASS(ResourceHolder, Resource);

public:
	Variant value;
	Ref<Resource> sub;
	Array items;
	PackedInt32Array packed;
	Ref<Resource> never_sub;
	Ref<Resource> always_sub;
	int transient = 0;
	int reset_calls = 0;
	int path_changes = 0;

	void _resource_path_changed() override { path_changes++; }
	void hold_changes() { block_emit_changed(); }
	void release_changes() { unblock_emit_changed(); }

	void set_value(const Variant &p_value) { value = p_value; }
	Variant get_value() const { return value; }
	void set_sub(const Ref<Resource> &p_sub) { sub = p_sub; }
	Ref<Resource> get_sub() const { return sub; }
	void set_items(const Array &p_items) { items = p_items; }
	Array get_items() const { return items; }
	void set_packed(const PackedInt32Array &p_packed) { packed = p_packed; }
	PackedInt32Array get_packed() const { return packed; }
	void set_never_sub(const Ref<Resource> &p_sub) { never_sub = p_sub; }
	Ref<Resource> get_never_sub() const { return never_sub; }
	void set_always_sub(const Ref<Resource> &p_sub) { always_sub = p_sub; }
	Ref<Resource> get_always_sub() const { return always_sub; }
	void set_transient(int p_value) { transient = p_value; }
	int get_transient() const { return transient; }

	void reset_state() override {
		reset_calls++;
		Resource::reset_state();
	}

	// Drops every held value, so that cycles through the holder are broken before it goes.
	void release_all() {
		value = Variant();
		sub.unref();
		items = Array();
		never_sub.unref();
		always_sub.unref();
	}

protected:
	static void _bind_methods() {
		const StringName name = get_class_static();
		ClassDB::bind_method("set_value", &ResourceHolder::set_value);
		ClassDB::bind_method("get_value", &ResourceHolder::get_value);
		ClassDB::bind_method("set_sub", &ResourceHolder::set_sub);
		ClassDB::bind_method("get_sub", &ResourceHolder::get_sub);
		ClassDB::bind_method("set_items", &ResourceHolder::set_items);
		ClassDB::bind_method("get_items", &ResourceHolder::get_items);
		ClassDB::bind_method("set_packed", &ResourceHolder::set_packed);
		ClassDB::bind_method("get_packed", &ResourceHolder::get_packed);
		ClassDB::bind_method("set_never_sub", &ResourceHolder::set_never_sub);
		ClassDB::bind_method("get_never_sub", &ResourceHolder::get_never_sub);
		ClassDB::bind_method("set_always_sub", &ResourceHolder::set_always_sub);
		ClassDB::bind_method("get_always_sub", &ResourceHolder::get_always_sub);
		ClassDB::bind_method("set_transient", &ResourceHolder::set_transient);
		ClassDB::bind_method("get_transient", &ResourceHolder::get_transient);
		ClassDB::add_property(name,
				PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, "",
						PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT),
				"set_value", "get_value");
		ClassDB::add_property(name, PropertyInfo(Variant::OBJECT, "sub", PROPERTY_HINT_RESOURCE_TYPE, "Resource"),
				"set_sub", "get_sub");
		ClassDB::add_property(name, PropertyInfo(Variant::ARRAY, "items"), "set_items", "get_items");
		ClassDB::add_property(name, PropertyInfo(Variant::PACKED_INT32_ARRAY, "packed"), "set_packed", "get_packed");
		ClassDB::add_property(name,
				PropertyInfo(Variant::OBJECT, "never_sub", PROPERTY_HINT_RESOURCE_TYPE, "Resource",
						PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE),
				"set_never_sub", "get_never_sub");
		ClassDB::add_property(name,
				PropertyInfo(Variant::OBJECT, "always_sub", PROPERTY_HINT_RESOURCE_TYPE, "Resource",
						PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_ALWAYS_DUPLICATE),
				"set_always_sub", "get_always_sub");
		ClassDB::add_property(name,
				PropertyInfo(Variant::INT, "transient", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_EDITOR),
				"set_transient", "get_transient");
	}
};

// Another resource class, for what must only happen between resources of one class.
class OtherResource : public Resource {
	OVCLASS(OtherResource, Resource);
};

// Carries the script mark without being a script: duplication never copies what carries it.
class ScriptLikeResource : public Resource {
	OVCLASS(ScriptLikeResource, Resource);

public:
	ScriptLikeResource() { _define_ancestry(ANCESTRY_SCRIPT); }
};

// Counts "changed" notices.
class ChangeCounter : public Object {
	OVCLASS(ChangeCounter, Object);

public:
	int count = 0;
	void on_changed() { count++; }
};

inline void ensure_resource_test_classes() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<Resource>();
		ClassDB::register_class<ResourceHolder>();
		ClassDB::register_class<OtherResource>();
		ClassDB::register_class<ScriptLikeResource>();
		ChangeCounter::initialize_class();
	}
}
