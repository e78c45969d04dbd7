#pragma once

#include "core/object/object.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

// The base of every object whose life is governed by references: it lives while a `Ref`, a `Variant`
// or a script variable holds it, and is deleted when the last one goes.
class RefCounted : public Object {
	OVCLASS(RefCounted, Object);

	// 1 at construction: the creator's initial reference.
	std::atomic<uint32_t> refcount{ 1 };
	// 1 until the first handle adopts the creator's initial reference.
	std::atomic<uint32_t> refcount_init{ 1 };
	// How many `unreference` calls are running on this object right now.
	std::atomic<uint32_t> unreferencing{ 0 };

	// Tells the script instance, the extension and the instance bindings about 1 → 2.
	void _notify_referenced();
	// Asks them about → 1 and → 0; false when one of them keeps the object alive.
	bool _notify_unreferenced(bool &r_die);

protected:
	static void _bind_methods();

public:
	// Takes the object for a handle; the first time it adopts the creator's initial reference.
	bool init_ref();
	// Adds a reference; false when the object is already being destroyed.
	bool reference();
	// Drops a reference; true when the caller must delete the object (see release_reference).
	bool unreference();
	int get_reference_count() const { return int(refcount.load(std::memory_order_acquire)); }
	// Makes the next init_ref adopt a reference again, as for a freshly created object.
	void rearm_init_ref();

	RefCounted();
	~RefCounted() override {}
};

template <>
struct OVAncestry<RefCounted> {
	static constexpr uint32_t bit = Object::ANCESTRY_REF_COUNTED;
};

// Drops one reference held on `p_object`; the last one deletes it unless pre-deletion keeps it.
// Every holder releases through here.
void release_reference(RefCounted *p_object);

// A handle holding one reference to a T (derived from RefCounted), or null.
template <class T>
class Ref {
	T *reference = nullptr;

	// Holds `p_object` already referenced by the caller, releasing what was held before.
	void _hold(T *p_object) {
		T *previous = reference;
		reference = p_object;
		if (previous != nullptr) {
			release_reference(previous);
		}
	}
	void _take_pointer(T *p_object) {
		if (p_object == reference) {
			return;
		}
		_hold(p_object != nullptr && p_object->init_ref() ? p_object : nullptr);
	}
	void _take_ref(T *p_object) {
		if (p_object == reference) {
			return;
		}
		_hold(p_object != nullptr && p_object->reference() ? p_object : nullptr);
	}
	// The Variant's object as the object database has it, if it is a T.
	static T *_object_of(const Variant &p_variant) {
		return Object::cast_to<T>(p_variant.get_live_object());
	}

public:
	Ref() = default;
	Ref(std::nullptr_t) {}
	Ref(T *p_object) { _take_pointer(p_object); }
	Ref(const Ref &p_from) { _take_ref(p_from.reference); }
	Ref(Ref &&p_from) : reference(p_from.reference) { p_from.reference = nullptr; }
	template <class U, class = std::enable_if_t<!std::is_same_v<U, T>>>
	Ref(const Ref<U> &p_from) { _take_ref(Object::cast_to<T>(p_from.ptr())); }
	Ref(const Variant &p_variant) { _take_ref(_object_of(p_variant)); }
	~Ref() { unref(); }

	Ref &operator=(T *p_object) {
		_take_pointer(p_object);
		return *this;
	}
	Ref &operator=(const Ref &p_from) {
		_take_ref(p_from.reference);
		return *this;
	}
	Ref &operator=(Ref &&p_from) {
		if (this != &p_from) {
			T *taken = p_from.reference;
			p_from.reference = nullptr;
			if (taken == reference) {
				if (taken != nullptr) {
					release_reference(taken); // Both held it: one reference too many.
				}
				return *this;
			}
			_hold(taken);
		}
		return *this;
	}
	template <class U, class = std::enable_if_t<!std::is_same_v<U, T>>>
	Ref &operator=(const Ref<U> &p_from) {
		_take_ref(Object::cast_to<T>(p_from.ptr()));
		return *this;
	}
	Ref &operator=(const Variant &p_variant) {
		_take_ref(_object_of(p_variant));
		return *this;
	}

	// Creates a new T and holds it.
	template <class... Args>
	void instantiate(Args &&...p_args) {
		T *object = new (MemnewTag{}) T(static_cast<Args &&>(p_args)...);
		object->init_ref();
		postinitialize_handler(object);
		_hold(object);
	}

	void unref() { _hold(nullptr); }

	T *ptr() const { return reference; }
	T *operator->() const { return reference; }
	T &operator*() const { return *reference; }
	bool is_valid() const { return reference != nullptr; }
	bool is_null() const { return reference == nullptr; }
	explicit operator bool() const { return reference != nullptr; }
	operator Variant() const { return Variant(static_cast<const Object *>(reference)); }

	bool operator==(const T *p_object) const { return reference == p_object; }
	bool operator==(const Ref &p_other) const { return reference == p_other.reference; }
	bool operator<(const Ref &p_other) const { return reference < p_other.reference; }
};

// Remembers an object by its id only and hands it out while it still exists.
class WeakRef : public RefCounted {
	OVCLASS(WeakRef, RefCounted);

	ObjectID target;

protected:
	static void _bind_methods();

public:
	// The object, or nil when there is none or it was freed.
	Variant get_ref() const;
	void set_target_object(const Object *p_object);
	void set_target_reference(const Ref<RefCounted> &p_reference);

	WeakRef() {}
};

// The global utility function "weakref": a WeakRef of the object, an empty one for nil, and for any
// other value an invalid-argument call error expecting OBJECT.
Variant weakref(const Variant &p_object, Callable::CallError &r_error);
// Adds "weakref" (one argument "obj", any value in, a value out) to the utility-function registry.
void register_weakref_utility_function();
