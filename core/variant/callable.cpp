#include "core/variant/callable.h"

#include "core/object/message_queue.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/call_argument_pointers.h"
#include "core/variant/callable_bind.h"
#include "core/variant/variant.h"
#include "core/variant/variant_callable.h"

#include <cstddef>

// The word order is read by Variant and by code that copies callables and signals as raw words.
struct CallableLayout {
	static_assert(offsetof(Callable, method) == 0 && offsetof(Callable, object) == 8);
	static_assert(offsetof(Callable, custom) == 8);
	static_assert(sizeof(Callable::CallError) == 12 && offsetof(Callable::CallError, argument) == 4 &&
			offsetof(Callable::CallError, expected) == 8);
};

struct SignalLayout {
	static_assert(offsetof(Signal, name) == 0 && offsetof(Signal, object) == 8);
};

// Id 0 names no object; asking the database for it would only report on an empty table.
static Object *live_object(ObjectID p_id) {
	return p_id.is_null() ? nullptr : ObjectDB::get_instance(p_id);
}

static void set_instance_is_null(Callable::CallError &r_call_error) {
	r_call_error.error = Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
}

// "Class", or "Class(file)" when the object's script was loaded from a resource file.
static String object_label(const Object *p_object) {
	String label = p_object->get_class_name();
	const Script *script = Object::cast_to<Script>(p_object->get_script().get_live_object());
	if (script != nullptr) {
		// Scripts carry no global class name yet; the file name stands for every script.
		const String path = script->get_path();
		if (path.is_resource_file()) {
			label += "(" + path.get_file() + ")";
		}
	}
	return label;
}

void Callable::_share_custom(CallableCustom *p_custom) {
	// A count already at 0 means the custom is being destroyed by its last holder.
	custom = p_custom->ref_count.ref() ? p_custom : nullptr;
}

void Callable::_release_custom(CallableCustom *p_custom) {
	if (p_custom->ref_count.unref()) {
		memdelete(p_custom);
	}
}

Callable::Callable(const Object *p_object, const StringName &p_method) {
	FAIL_COND_MSG(p_method.is_empty(), "Method argument to Callable constructor must be a non-empty string.");
	FAIL_NULL_MSG(p_object, "Object argument to Callable constructor must be non-null.");
	method = p_method;
	object = uint64_t(p_object->get_instance_id());
}

Callable::Callable(ObjectID p_object, const StringName &p_method) {
	FAIL_COND_MSG(p_method.is_empty(), "Method argument to Callable constructor must be a non-empty string.");
	method = p_method;
	object = uint64_t(p_object);
}

Callable::Callable(CallableCustom *p_custom) {
	if (p_custom == nullptr) {
		return;
	}
	FAIL_COND_MSG(p_custom->referenced, "Callable custom is already referenced.");
	p_custom->referenced = true;
	// The reference the custom was created with becomes this callable's.
	custom = p_custom;
}

Callable::Callable(const Callable &p_callable) {
	if (p_callable.is_custom()) {
		_share_custom(p_callable.custom);
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
}

Callable &Callable::operator=(const Callable &p_callable) {
	if (is_custom() && p_callable.is_custom() && custom == p_callable.custom) {
		return *this;
	}
	// Released last, so that assigning between holders of one custom never destroys it midway.
	CallableCustom *previous = is_custom() ? custom : nullptr;
	if (p_callable.is_custom()) {
		method = StringName();
		_share_custom(p_callable.custom);
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
	if (previous != nullptr) {
		_release_custom(previous);
	}
	return *this;
}

Callable::~Callable() {
	if (is_custom()) {
		_release_custom(custom);
	}
}

Callable Callable::create(const Variant &p_variant, const StringName &p_method) {
	FAIL_COND_V_MSG(p_method.is_empty(), Callable(),
			"Method argument to Callable::create method must be a non-empty string.");
	switch (p_variant.get_type()) {
		case Variant::NIL:
			return Callable(ObjectID(), p_method);
		case Variant::OBJECT:
			return Callable(ObjectID(p_variant), p_method);
		default:
			return Callable(memnew(VariantCallable(p_variant, p_method)));
	}
}

void Callable::callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		CallError &r_call_error) const {
	if (is_null()) {
		set_instance_is_null(r_call_error);
		r_return_value = Variant();
		return;
	}
	if (is_custom()) {
		if (!custom->is_valid()) {
			set_instance_is_null(r_call_error);
			r_return_value = Variant();
			return;
		}
		custom->call(p_arguments, p_argcount, r_return_value, r_call_error);
		return;
	}
	Object *target = live_object(ObjectID(object));
	if (target == nullptr) {
		set_instance_is_null(r_call_error);
		r_return_value = Variant();
		return;
	}
	r_return_value = target->callp(method, p_arguments, p_argcount, r_call_error);
}

Variant Callable::callv(const Array &p_arguments) const {
	const int argcount = p_arguments.size();
	CallArgumentPointers pointers(argcount);
	for (int i = 0; i < argcount; i++) {
		pointers[i] = &p_arguments[i];
	}
	Variant result;
	CallError call_error;
	callp(pointers.ptr(), argcount, result, call_error);
	return result;
}

void Callable::call_deferred(const Variant **p_arguments, int p_argcount) const {
	CallQueue *queue = MessageQueue::get_singleton();
	FAIL_NULL(queue);
	queue->push_callablep(*this, p_arguments, p_argcount, true);
}

Error Callable::rpcp(int p_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const {
	if (is_custom()) {
		return custom->rpc(p_id, p_arguments, p_argcount, r_call_error);
	}
	Object *target = is_null() ? nullptr : live_object(ObjectID(object));
	if (target == nullptr) {
		set_instance_is_null(r_call_error);
		return ERR_UNCONFIGURED;
	}
	static const StringName rpc_id_name("rpc_id");
	const int argcount = p_argcount > 0 ? p_argcount : 0;
	const Variant leading[2] = { Variant(int64_t(p_id)), Variant(method) };
	CallArgumentPointers pointers(int64_t(argcount) + 2);
	pointers[0] = &leading[0];
	pointers[1] = &leading[1];
	for (int i = 0; i < argcount; i++) {
		pointers[i + 2] = p_arguments[i];
	}
	const Variant result = target->callp(rpc_id_name, pointers.ptr(), argcount + 2, r_call_error);
	// A target without rpc_id must not read as a successful call.
	if (r_call_error.error != CallError::CALL_OK) {
		return ERR_UNCONFIGURED;
	}
	return Error(int64_t(result));
}

Callable Callable::bindp(const Variant **p_arguments, int p_argcount) const {
	Vector<Variant> binds;
	if (p_argcount > 0) {
		binds.resize(p_argcount);
		Variant *write = binds.ptrw();
		for (int i = 0; i < p_argcount; i++) {
			write[i] = *p_arguments[i];
		}
	}
	return Callable(memnew(CallableCustomBind(*this, binds)));
}

Callable Callable::bindv(const Array &p_arguments) const {
	if (p_arguments.is_empty()) {
		return *this;
	}
	const int argcount = p_arguments.size();
	CallArgumentPointers pointers(argcount);
	for (int i = 0; i < argcount; i++) {
		pointers[i] = &p_arguments[i];
	}
	return bindp(pointers.ptr(), argcount);
}

Callable Callable::unbind(int p_argcount) const {
	FAIL_COND_V_MSG(p_argcount <= 0, Callable(*this), "Amount of unbind() arguments must be 1 or greater.");
	// The unbound and total argument counts add up through nested unbinds; refuse a count that
	// would no longer fit instead of letting the sums wrap.
	bool valid = false;
	const int64_t unbound_total = int64_t(get_unbound_arguments_count()) + p_argcount;
	const int64_t argument_total = int64_t(get_argument_count(&valid)) + p_argcount;
	FAIL_COND_V_MSG(unbound_total > INT32_MAX || argument_total > INT32_MAX, Callable(), "Too many unbound arguments: the count no longer fits in 32 bits.");
	return Callable(memnew(CallableCustomUnbind(*this, p_argcount)));
}

bool Callable::is_valid() const {
	if (is_custom()) {
		return custom->is_valid();
	}
	if (is_null()) {
		return false;
	}
	const Object *target = live_object(ObjectID(object));
	return target != nullptr && target->has_method(method);
}

Object *Callable::get_object() const {
	if (is_null()) {
		return nullptr;
	}
	if (is_custom()) {
		return live_object(custom->get_object());
	}
	return live_object(ObjectID(object));
}

ObjectID Callable::get_object_id() const {
	if (is_custom()) {
		return custom->get_object();
	}
	return ObjectID(object);
}

StringName Callable::get_method() const {
	if (is_custom()) {
		return custom->get_method();
	}
	return method;
}

CallableCustom *Callable::get_custom() const {
	FAIL_COND_V_MSG(!is_custom(), nullptr,
			vformat("Can't get custom on non-CallableCustom \"%s\".", operator String()));
	return custom;
}

int Callable::get_argument_count(bool *r_is_valid) const {
	if (is_custom()) {
		bool valid = false;
		const int count = custom->get_argument_count(valid);
		if (r_is_valid != nullptr) {
			*r_is_valid = valid;
		}
		return count;
	}
	if (is_valid()) {
		return get_object()->get_method_argument_count(method, r_is_valid);
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

int Callable::get_bound_arguments_count() const {
	return is_custom() ? custom->get_bound_arguments_count() : 0;
}

int Callable::get_unbound_arguments_count() const {
	return is_custom() ? custom->get_unbound_arguments_count() : 0;
}

void Callable::get_bound_arguments_ref(Vector<Variant> &r_arguments) const {
	if (is_custom()) {
		custom->get_bound_arguments(r_arguments);
	} else {
		r_arguments = Vector<Variant>();
	}
}

Array Callable::get_bound_arguments() const {
	Vector<Variant> values;
	get_bound_arguments_ref(values);
	Array result;
	result.resize(int(values.size()));
	for (int64_t i = 0; i < values.size(); i++) {
		result[int(i)] = values[i];
	}
	return result;
}

const Callable *Callable::get_base_comparator() const {
	const Callable *base = is_custom() ? custom->get_base_comparator() : nullptr;
	return base != nullptr ? base : this;
}

uint32_t Callable::hash() const {
	if (is_custom()) {
		return custom->hash();
	}
	uint32_t h = method.hash();
	h = hash_murmur3_one_32(uint32_t(object & 0xFFFFFFFF), h);
	h = hash_murmur3_one_32(uint32_t(object >> 32), h);
	return hash_fmix32(h);
}

bool Callable::operator==(const Callable &p_callable) const {
	if (is_custom() != p_callable.is_custom()) {
		return false;
	}
	if (!is_custom()) {
		return object == p_callable.object && method == p_callable.method;
	}
	if (custom == p_callable.custom) {
		return true;
	}
	const CallableCustom::CompareEqualFunc equal = custom->get_equal_comparator();
	if (equal != p_callable.custom->get_equal_comparator()) {
		return false;
	}
	return equal(custom, p_callable.custom);
}

bool Callable::operator<(const Callable &p_callable) const {
	if (is_custom() != p_callable.is_custom()) {
		return !is_custom();
	}
	if (!is_custom()) {
		if (object != p_callable.object) {
			return object < p_callable.object;
		}
		return method < p_callable.method;
	}
	if (custom == p_callable.custom) {
		return false;
	}
	const CallableCustom::CompareLessFunc less = custom->get_less_comparator();
	const CallableCustom::CompareLessFunc other_less = p_callable.custom->get_less_comparator();
	if (less == other_less) {
		return less(custom, p_callable.custom);
	}
	// Different kinds: any fixed order serves.
	return reinterpret_cast<uintptr_t>(less) < reinterpret_cast<uintptr_t>(other_less);
}

Callable::operator String() const {
	if (is_custom()) {
		return custom->get_as_text();
	}
	if (is_null()) {
		return "null::null";
	}
	const Object *target = live_object(ObjectID(object));
	if (target == nullptr) {
		return String("null::") + String(method);
	}
	return object_label(target) + "::" + String(method);
}

// CallableCustom's defaults.

bool CallableCustom::is_valid() const {
	return live_object(get_object()) != nullptr;
}

StringName CallableCustom::get_method() const {
	FAIL_FUNC_V_MSG(StringName(), vformat("Can't get method on CallableCustom \"%s\".", get_as_text()));
}

Error CallableCustom::rpc(int, const Variant **, int, Callable::CallError &r_call_error) const {
	r_call_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	return ERR_UNCONFIGURED;
}

const Callable *CallableCustom::get_base_comparator() const {
	return nullptr;
}

int CallableCustom::get_argument_count(bool &r_is_valid) const {
	r_is_valid = false;
	return 0;
}

int CallableCustom::get_bound_arguments_count() const {
	return 0;
}

void CallableCustom::get_bound_arguments(Vector<Variant> &r_arguments) const {
	r_arguments = Vector<Variant>();
}

int CallableCustom::get_unbound_arguments_count() const {
	return 0;
}

// Signal.

Signal::Signal(const Object *p_object, const StringName &p_name) {
	FAIL_NULL_MSG(p_object, "Object argument to Signal constructor must be non-null.");
	object = p_object->get_instance_id();
	name = p_name;
}

Object *Signal::get_object() const {
	return live_object(object);
}

Error Signal::emit(const Variant **p_arguments, int p_argcount) const {
	Object *obj = get_object();
	if (obj == nullptr) {
		return ERR_INVALID_DATA;
	}
	return obj->emit_signalp(name, p_arguments, p_argcount);
}

Error Signal::connect(const Callable &p_callable, uint32_t p_flags) {
	Object *obj = get_object();
	FAIL_NULL_V(obj, ERR_UNCONFIGURED);
	return obj->connect(name, p_callable, p_flags);
}

void Signal::disconnect(const Callable &p_callable) {
	Object *obj = get_object();
	FAIL_NULL(obj);
	obj->disconnect(name, p_callable);
}

bool Signal::is_connected(const Callable &p_callable) const {
	Object *obj = get_object();
	FAIL_NULL_V(obj, false);
	return obj->is_connected(name, p_callable);
}

bool Signal::has_connections() const {
	Object *obj = get_object();
	FAIL_NULL_V(obj, false);
	return obj->has_connections(name);
}

Array Signal::get_connections() const {
	Array connections;
	const Object *obj = get_object();
	if (obj == nullptr) {
		return connections;
	}
	List<Object::Connection> list;
	obj->get_signal_connection_list(name, &list);
	for (const List<Object::Connection>::Element *E = list.front(); E != nullptr; E = E->next()) {
		connections.push_back(E->get());
	}
	return connections;
}

bool Signal::operator==(const Signal &p_signal) const {
	return object == p_signal.object && name == p_signal.name;
}

bool Signal::operator<(const Signal &p_signal) const {
	if (object != p_signal.object) {
		return object < p_signal.object;
	}
	return name < p_signal.name;
}

Signal::operator String() const {
	const Object *obj = get_object();
	if (obj == nullptr) {
		return String("null::[signal]") + String(name);
	}
	return object_label(obj) + "::[signal]" + String(name);
}
