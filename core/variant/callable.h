#pragma once

#include "core/object/object_id.h"
#include "core/os/atomic_ref_count.h"
#include "core/string/string_name.h"

#include <cstdint>

// Base of the callables that carry their own call logic (bound and unbound callables, methods of
// values, lambdas). A custom is shared by every Callable that holds it and destroyed, through the
// engine allocator, by the last one to let go. Create it with memnew and hand it at once to
// Callable(CallableCustom *), which takes over the reference it was created with.
class CallableCustom {
	friend class Callable;
	friend struct CallableTestAccess;

	AtomicRefCount ref_count; // Callables holding this custom; 1 from construction.
	bool referenced = false; // Set when a Callable adopts the custom; it may adopt it only once.

protected:
	CallableCustom() { ref_count.init(); }

public:
	CallableCustom(const CallableCustom &) = delete;
	CallableCustom &operator=(const CallableCustom &) = delete;
	virtual ~CallableCustom() {}
};

// Something to call, in two 64-bit words: a method name and the target object's id (standard), or
// no name and a pointer to a CallableCustom (custom), or neither (null). Copying costs one
// reference and never allocates.
class Callable {
	friend struct CallableLayout;
	friend struct CallableTestAccess;

	StringName method; // Empty for custom and null callables.
	union {
		uint64_t object = 0; // Instance id of the target, when `method` is set.
		CallableCustom *custom; // When `method` is empty: the custom, or null.
	};

	// Holds `p_custom` with one more reference; null when the custom can no longer be referenced.
	void _share_custom(CallableCustom *p_custom);
	// Drops one reference of `p_custom`, destroying it on the last.
	static void _release_custom(CallableCustom *p_custom);

public:
	// How a dynamic call went; filled by the callee, turned into text by the caller.
	struct CallError {
		enum Error : int32_t {
			CALL_OK,
			CALL_ERROR_INVALID_METHOD, // No such method, or remote calls not supported.
			CALL_ERROR_INVALID_ARGUMENT, // `argument` has the wrong type; `expected` is the type number.
			CALL_ERROR_TOO_MANY_ARGUMENTS, // `expected` is the argument count.
			CALL_ERROR_TOO_FEW_ARGUMENTS, // `expected` is the argument count.
			CALL_ERROR_INSTANCE_IS_NULL, // Nothing to call.
			CALL_ERROR_METHOD_NOT_CONST, // A non-const method called on a const instance.
		};
		Error error = CALL_OK;
		int32_t argument = 0; // Index of the offending argument.
		int32_t expected = 0;
	};

	// The null callable.
	Callable() {}
	// A standard callable on whatever object has the id (0 included). An empty name is refused: the
	// result is null.
	Callable(ObjectID p_object, const StringName &p_method);
	// Adopts a newly created custom. A custom already held by a Callable is refused: the result is null.
	explicit Callable(CallableCustom *p_custom);
	Callable(const Callable &p_callable);
	Callable &operator=(const Callable &p_callable);
	~Callable();

	bool is_null() const { return method.is_empty() && object == 0; }
	bool is_custom() const { return method.is_empty() && object != 0; }
	bool is_standard() const { return !method.is_empty(); }

	// Standard and null: the method name's hash mixed with the object word. Custom: stands in with the
	// custom's address until customs hash themselves.
	uint32_t hash() const;
	// Customs are equal when they are the same custom; the others by object word and method name.
	bool operator==(const Callable &p_callable) const;
	bool operator!=(const Callable &p_callable) const { return !(*this == p_callable); }
};

// The signal `name` of the object with instance id `object`, in two 64-bit words. It never keeps the
// object alive.
class Signal {
	friend struct SignalLayout;
	friend struct SignalTestAccess;

	StringName name;
	ObjectID object; // The emitting object; 0 for none.

public:
	// The null signal.
	Signal() {}
	// Stored as given, unchecked.
	Signal(ObjectID p_object, const StringName &p_name) :
			name(p_name), object(p_object) {}

	ObjectID get_object_id() const { return object; }
	StringName get_name() const { return name; }

	bool is_null() const { return name.is_empty() && object.is_null(); }
};

// Variant stores both in its 16-byte payload, and the extension interface and the message queue
// read them as two words.
static_assert(sizeof(Callable) == 16 && alignof(Callable) == 8, "Callable must be two 64-bit words");
static_assert(sizeof(Signal) == 16 && alignof(Signal) == 8, "Signal must be two 64-bit words");
