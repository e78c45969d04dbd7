#pragma once

#include "core/object/object_id.h"
#include "core/os/atomic_ref_count.h"
#include "core/reporting/error_list.h"
#include "core/string/string_name.h"

#include <cstdint>

class Array;
class CallableCustom;
class Object;
class String;
class Variant;
template <class T>
class Vector;

// Something to call, in two 64-bit words: a method name and the target object's id (standard), or
// no name and a pointer to a CallableCustom (custom), or neither (null). Copying costs one
// reference and never allocates. A standard callable names its object by id, so it never keeps the
// object alive; every use looks the object up again.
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
	// A standard callable on the object. A null object or an empty name is refused: the result is null.
	Callable(const Object *p_object, const StringName &p_method);
	// A standard callable on whatever object has the id (0 included). An empty name is refused: the
	// result is null.
	Callable(ObjectID p_object, const StringName &p_method);
	// Adopts a newly created custom. A custom already held by a Callable is refused: the result is null.
	explicit Callable(CallableCustom *p_custom);
	Callable(const Callable &p_callable);
	Callable &operator=(const Callable &p_callable);
	~Callable();

	// The method `p_method` of the value: objects (and Nil) give a standard callable, other values a
	// callable over a copy of the value.
	static Callable create(const Variant &p_variant, const StringName &p_method);

	// Null, invalid and orphaned callables give CALL_ERROR_INSTANCE_IS_NULL and a nil result.
	void callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, CallError &r_call_error) const;
	// Defined in variant.h, which completes Variant.
	template <class... VarArgs>
	Variant call(VarArgs... p_args) const;
	// The call error is dropped.
	Variant callv(const Array &p_arguments) const;
	// Queues the call, with copies of the arguments, on the calling thread's message queue, else the
	// main one.
	void call_deferred(const Variant **p_arguments, int p_argcount) const;
	// Calls through the target's "rpc_id" with the peer id and the method name first.
	Error rpcp(int p_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const;

	// A callable that appends these values to every call's arguments; always a new bind.
	Callable bindp(const Variant **p_arguments, int p_argcount) const;
	// Defined in variant.h, which completes Variant.
	template <class... VarArgs>
	Callable bind(VarArgs... p_args) const;
	// An empty array gives a copy of this callable.
	Callable bindv(const Array &p_arguments) const;
	// A callable that drops the last `p_argcount` arguments of every call; at least 1.
	Callable unbind(int p_argcount) const;

	bool is_null() const { return method.is_empty() && object == 0; }
	bool is_custom() const { return method.is_empty() && object != 0; }
	bool is_standard() const { return !method.is_empty(); }
	// Custom: the custom's answer. Standard: the object exists and has the method.
	bool is_valid() const;

	// Null when freed or when there is none.
	Object *get_object() const;
	ObjectID get_object_id() const;
	StringName get_method() const;
	CallableCustom *get_custom() const;
	// The argument count the target takes; `r_is_valid`, when given, tells whether it is known.
	int get_argument_count(bool *r_is_valid = nullptr) const;
	int get_bound_arguments_count() const;
	int get_unbound_arguments_count() const;
	// The values a call appends, in the order the target receives them.
	void get_bound_arguments_ref(Vector<Variant> &r_arguments) const;
	Array get_bound_arguments() const;
	// The callable that signal connections are keyed by: a bind's or unbind's target, else this.
	const Callable *get_base_comparator() const;

	uint32_t hash() const;
	bool operator==(const Callable &p_callable) const;
	bool operator!=(const Callable &p_callable) const { return !(*this == p_callable); }
	// Standard and null callables first (by object id, then method name record); customs after them.
	bool operator<(const Callable &p_callable) const;

	// "Class::method", "null::method", "null::null", or the custom's own text.
	operator String() const;
};

// Base of the callables that carry their own call logic (bound and unbound callables, methods of
// values, method pointers, lambdas). A custom is shared by every Callable that holds it and
// destroyed, through the engine allocator, by the last one to let go. Create it with memnew and hand
// it at once to Callable(CallableCustom *), which takes over the reference it was created with.
class CallableCustom {
	friend class Callable;
	friend struct CallableTestAccess;

	AtomicRefCount ref_count; // Callables holding this custom; 1 from construction.
	bool referenced = false; // Set when a Callable adopts the custom; it may adopt it only once.

protected:
	CallableCustom() { ref_count.init(); }

public:
	// Tell customs of one kind apart; each kind returns the same pair of functions for all its
	// instances, so the function identity also tells two kinds apart.
	typedef bool (*CompareEqualFunc)(const CallableCustom *p_a, const CallableCustom *p_b);
	typedef bool (*CompareLessFunc)(const CallableCustom *p_a, const CallableCustom *p_b);

	CallableCustom(const CallableCustom &) = delete;
	CallableCustom &operator=(const CallableCustom &) = delete;

	virtual uint32_t hash() const = 0;
	virtual String get_as_text() const = 0;
	virtual CompareEqualFunc get_equal_comparator() const = 0;
	virtual CompareLessFunc get_less_comparator() const = 0;
	// Whether the object behind get_object() is alive.
	virtual bool is_valid() const;
	// Kinds that name a method answer it; this default reports.
	virtual StringName get_method() const;
	virtual ObjectID get_object() const = 0;
	virtual void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const = 0;
	// Remote calls are not supported unless a kind says otherwise.
	virtual Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const;
	// The callable that stands for this one in signal bookkeeping; null for itself.
	virtual const Callable *get_base_comparator() const;
	virtual int get_argument_count(bool &r_is_valid) const;
	virtual int get_bound_arguments_count() const;
	virtual void get_bound_arguments(Vector<Variant> &r_arguments) const;
	virtual int get_unbound_arguments_count() const;
	virtual ~CallableCustom() {}
};

// The signal `name` of the object with instance id `object`, in two 64-bit words. It never keeps the
// object alive: every operation looks the object up and forwards to it.
class Signal {
	friend struct SignalLayout;
	friend struct SignalTestAccess;

	StringName name;
	ObjectID object; // The emitting object; 0 for none.

public:
	// The null signal.
	Signal() {}
	// A null object is refused: the result is the null signal. An empty name is accepted.
	Signal(const Object *p_object, const StringName &p_name);
	// Stored as given, unchecked.
	Signal(ObjectID p_object, const StringName &p_name) :
			name(p_name), object(p_object) {}

	// Null when freed or when there is none.
	Object *get_object() const;
	ObjectID get_object_id() const { return object; }
	StringName get_name() const { return name; }

	bool is_null() const { return name.is_empty() && object.is_null(); }

	// ERR_INVALID_DATA, unreported, when the object is gone.
	Error emit(const Variant **p_arguments, int p_argcount) const;
	Error connect(const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect(const Callable &p_callable);
	bool is_connected(const Callable &p_callable) const;
	bool has_connections() const;
	// One Dictionary ("signal", "callable", "flags") per connection; empty when the object is gone.
	Array get_connections() const;

	bool operator==(const Signal &p_signal) const;
	bool operator!=(const Signal &p_signal) const { return !(*this == p_signal); }
	// By object id, then by name record.
	bool operator<(const Signal &p_signal) const;

	// "Class::[signal]name", or "null::[signal]name" when the object is gone.
	operator String() const;
};

// Variant stores both in its 16-byte payload, and the extension interface and the message queue
// read them as two words.
static_assert(sizeof(Callable) == 16 && alignof(Callable) == 8, "Callable must be two 64-bit words");
static_assert(sizeof(Signal) == 16 && alignof(Signal) == 8, "Signal must be two 64-bit words");
