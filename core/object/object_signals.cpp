#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_signal_entry.h"
#include "core/object/ref_counted.h"
#include "core/object/script_language.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

// Holds this object's signal lock, when it has one.
class SignalLockGuard {
	Mutex *lock;

public:
	explicit SignalLockGuard(Mutex *p_lock) :
			lock(p_lock) {
		if (lock != nullptr) {
			lock->lock();
		}
	}
	~SignalLockGuard() {
		if (lock != nullptr) {
			lock->unlock();
		}
	}
	SignalLockGuard(const SignalLockGuard &) = delete;
	SignalLockGuard &operator=(const SignalLockGuard &) = delete;
};

// Holds the locks of an emitter and a target together: in address order, a shared one once, absent
// ones skipped, released the other way round. No operation waits for two locks in any other order.
class SignalLockPair {
	Mutex *first = nullptr;
	Mutex *second = nullptr;

public:
	SignalLockPair(Mutex *p_a, Mutex *p_b) {
		if (p_a == p_b) {
			p_b = nullptr;
		}
		if (p_a == nullptr) {
			std::swap(p_a, p_b);
		}
		if (p_b != nullptr && p_b < p_a) {
			std::swap(p_a, p_b);
		}
		first = p_a;
		second = p_b;
		if (first != nullptr) {
			first->lock();
		}
		if (second != nullptr) {
			second->lock();
		}
	}
	~SignalLockPair() {
		if (second != nullptr) {
			second->unlock();
		}
		if (first != nullptr) {
			first->unlock();
		}
	}
	SignalLockPair(const SignalLockPair &) = delete;
	SignalLockPair &operator=(const SignalLockPair &) = delete;
};

// Emission copies the connections it will call; this many stay on the stack.
constexpr int EMISSION_STACK_SLOTS = 5;

Array dictionaries_of(const List<Object::Connection> &p_connections) {
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const List<Object::Connection>::Element *E = p_connections.front(); E != nullptr; E = E->next()) {
		const Object::Connection &connection = E->get();
		result.push_back(Variant(connection));
	}
	return result;
}

} // namespace

Object::Connection::Connection(const Variant &p_variant) {
	const Dictionary dictionary = p_variant;
	if (dictionary.has("signal")) {
		signal = dictionary["signal"];
	}
	if (dictionary.has("callable")) {
		callable = dictionary["callable"];
	}
	if (dictionary.has("flags")) {
		flags = uint32_t(dictionary["flags"]);
	}
}

Object::Connection::operator Variant() const {
	Dictionary dictionary;
	dictionary["signal"] = signal;
	dictionary["callable"] = callable;
	dictionary["flags"] = int64_t(flags);
	return dictionary;
}

bool Object::Connection::operator<(const Connection &p_connection) const {
	if (signal == p_connection.signal) {
		return callable < p_connection.callable;
	}
	return signal < p_connection.signal;
}

bool Object::_is_declared_signal(const StringName &p_signal) const {
	if (get_ovtype()->get_signal_map().has(p_signal)) {
		return true;
	}
	if (script_instance == nullptr) {
		return false;
	}
	const Ref<Script> script = script_instance->get_script();
	return script.is_valid() && script->has_script_signal(p_signal);
}

Error Object::connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags) {
	FAIL_COND_V_MSG(p_callable.is_null(), ERR_INVALID_PARAMETER,
			vformat("Cannot connect to '%s': the provided callable is null.", String(p_signal)));

	Object *target_object = p_callable.get_object();
	SignalLockPair locks(signal_lock, target_object != nullptr ? target_object->signal_lock : nullptr);

	if (p_callable.is_standard()) {
		FAIL_NULL_V_MSG(target_object, ERR_INVALID_PARAMETER,
				vformat("Cannot connect to '%s' to callable '%s': the callable object is null.", String(p_signal),
						String(p_callable)));
	} else {
		FAIL_COND_V_MSG(!p_callable.is_valid(), ERR_INVALID_PARAMETER,
				vformat("Cannot connect to '%s': the provided callable is not valid: '%s'.", String(p_signal),
						String(p_callable)));
	}

	SignalEntry *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		const bool signal_is_valid = _is_declared_signal(p_signal);
		FAIL_COND_V_MSG(!signal_is_valid, ERR_INVALID_PARAMETER,
				vformat("In Object of type '%s': Attempt to connect nonexistent signal '%s' to callable '%s'.",
						get_class(), String(p_signal), String(p_callable)));
		s = &signal_map.insert(p_signal, SignalEntry())->value;
	}

	const Callable &key = *p_callable.get_base_comparator();
	SignalEntry::Slot *existing = s->slot_map.getptr(key);
	if (existing != nullptr) {
		if ((p_flags & CONNECT_REFERENCE_COUNTED) != 0) {
			existing->reference_count++;
			return OK;
		}
		FAIL_FUNC_V_MSG(ERR_INVALID_PARAMETER,
				vformat("Signal '%s' is already connected to given callable '%s' in that object.", String(p_signal),
						String(p_callable)));
	}

	SignalEntry::Slot slot;
	slot.conn.signal = ::Signal(get_instance_id(), p_signal);
	slot.conn.callable = p_callable;
	slot.conn.flags = p_flags;
	if (target_object != nullptr) {
		slot.incoming_entry = target_object->incoming_connections.push_back(slot.conn);
	}
	slot.reference_count = (p_flags & CONNECT_REFERENCE_COUNTED) != 0 ? 1 : 0;
	s->slot_map.insert(key, slot);
	return OK;
}

bool Object::_disconnect(const StringName &p_signal, const Callable &p_callable, bool p_force) {
	FAIL_COND_V_MSG(p_callable.is_null(), false,
			vformat("Cannot disconnect from '%s': the provided callable is null.", String(p_signal)));

	Object *target_object = p_callable.get_object();
	SignalLockPair locks(signal_lock, target_object != nullptr ? target_object->signal_lock : nullptr);

	SignalEntry *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		const bool signal_is_valid = _is_declared_signal(p_signal);
		FAIL_COND_V_MSG(signal_is_valid, false,
				vformat("Attempt to disconnect a nonexistent connection from '%s'. Signal: '%s', callable: '%s'.",
						to_string(), String(p_signal), String(p_callable)));
	}
	FAIL_NULL_V_MSG(s, false, vformat("Disconnecting nonexistent signal '%s' in '%s'.", String(p_signal), to_string()));
	FAIL_COND_V_MSG(!s->slot_map.has(*p_callable.get_base_comparator()), false,
			vformat("Attempt to disconnect a nonexistent connection from '%s'. Signal: '%s', callable: '%s'.",
					to_string(), String(p_signal), String(p_callable)));

	const Callable key = *p_callable.get_base_comparator();
	SignalEntry::Slot &slot = s->slot_map[key];
	if (!p_force) {
		slot.reference_count--;
		if (slot.reference_count > 0) {
			return false;
		}
	}
	if (target_object != nullptr && slot.incoming_entry != nullptr) {
		target_object->incoming_connections.erase(slot.incoming_entry);
	}
	s->slot_map.erase(key);
	if (s->slot_map.is_empty() && get_ovtype()->get_signal_map().has(p_signal)) {
		signal_map.erase(p_signal);
	}
	return true;
}

bool Object::is_connected(const StringName &p_signal, const Callable &p_callable) const {
	FAIL_COND_V_MSG(p_callable.is_null(), false,
			vformat("Cannot determine if connected to '%s': the provided callable is null.", String(p_signal)));
	SignalLockGuard guard(signal_lock);
	const SignalEntry *s = signal_map.getptr(p_signal);
	if (s != nullptr) {
		return s->slot_map.has(*p_callable.get_base_comparator());
	}
	if (_is_declared_signal(p_signal)) {
		return false;
	}
	FAIL_FUNC_V_MSG(false, vformat("Nonexistent signal: '%s'.", String(p_signal)));
}

bool Object::has_connections(const StringName &p_signal) const {
	SignalLockGuard guard(signal_lock);
	const SignalEntry *s = signal_map.getptr(p_signal);
	if (s != nullptr) {
		return !s->slot_map.is_empty();
	}
	if (_is_declared_signal(p_signal)) {
		return false;
	}
	FAIL_FUNC_V_MSG(false, vformat("Nonexistent signal: '%s'.", String(p_signal)));
}

Error Object::emit_signalp(const StringName &p_name, const Variant **p_args, int p_argcount) {
	if (_block_signals) {
		return ERR_CANT_ACQUIRE_RESOURCE;
	}

	Callable stack_callables[EMISSION_STACK_SLOTS];
	uint32_t stack_flags[EMISSION_STACK_SLOTS];
	Callable *callables = stack_callables;
	uint32_t *flags = stack_flags;
	int slot_count = 0;
	{
		SignalLockGuard guard(signal_lock);
		const SignalEntry *s = signal_map.getptr(p_name);
		if (s == nullptr) {
			// Undeclared, or declared and never connected: nothing to say either way.
			return ERR_UNAVAILABLE;
		}
		slot_count = int(s->slot_map.size());
		if (slot_count > EMISSION_STACK_SLOTS) {
			callables = memnew_arr_template<Callable>(size_t(slot_count));
			flags = memnew_arr_template<uint32_t>(size_t(slot_count));
		}
		int index = 0;
		for (const KeyValue<Callable, SignalEntry::Slot> &entry : s->slot_map) {
			callables[index] = entry.value.conn.callable;
			flags[index] = entry.value.conn.flags;
			index++;
		}
	}

	// One-shots go before any call, so that a handler emitting the signal again does not reach them.
	for (int i = 0; i < slot_count; i++) {
		if ((flags[i] & CONNECT_ONE_SHOT) != 0) {
			_disconnect(p_name, callables[i], false);
		}
	}

	// No handler may free a reference-counted emitter before the emission ends. Any other emitter
	// may be freed by a handler: it is found again by id after each call and not touched once gone.
	RefCounted *held = nullptr;
	if (is_ref_counted() && static_cast<RefCounted *>(this)->reference()) {
		held = static_cast<RefCounted *>(this);
	}
	const ObjectID self_id = get_instance_id();
	bool emitter_alive = true;

	Error result = OK;
	{
		Variant source;
		LocalVector<const Variant *> appended_args;
		for (int i = 0; i < slot_count; i++) {
			const Callable &callable = callables[i];
			if (!callable.is_valid()) {
				continue;
			}
			const Variant **args = p_args;
			int argcount = p_argcount;
			if ((flags[i] & CONNECT_APPEND_SOURCE_OBJECT) != 0) {
				if (!emitter_alive) {
					continue;
				}
				const int position = p_argcount - callable.get_unbound_arguments_count();
				if (position >= 0) {
					if (source.get_type() == Variant::NIL) {
						source = Variant(static_cast<const Object *>(this));
					}
					appended_args.resize(uint32_t(p_argcount + 1));
					for (int j = 0; j < position; j++) {
						appended_args[j] = p_args[j];
					}
					appended_args[position] = &source;
					for (int j = position; j < p_argcount; j++) {
						appended_args[j + 1] = p_args[j];
					}
					args = appended_args.ptr();
					argcount = p_argcount + 1;
				}
			}

			if ((flags[i] & CONNECT_DEFERRED) != 0) {
				MessageQueue::get_singleton()->push_callablep(callable, args, argcount, true);
				continue;
			}

			if (emitter_alive) {
				_emitting = true;
			}
			Variant ret;
			Callable::CallError error;
			callable.callp(args, argcount, ret, error);
			if (emitter_alive) {
				emitter_alive = ObjectDB::get_instance(self_id) == this;
				if (emitter_alive) {
					_emitting = false;
				}
			}
			if (error.error == Callable::CallError::CALL_OK) {
				continue;
			}
			if (error.error == Callable::CallError::CALL_ERROR_INVALID_METHOD) {
				const Object *target = callable.get_object();
				if (target != nullptr && !ClassDB::class_exists(target->get_class_name())) {
					continue; // The target is not initialised yet.
				}
			}
			report_error("emit_signalp", __FILE__, __LINE__,
					vformat("Error calling from signal '%s' to callable: %s.", String(p_name),
							Variant::describe_callable_error(callable, args, argcount, error)));
			result = ERR_METHOD_NOT_FOUND;
		}
		if (!emitter_alive) {
			// The source value's pointer is dangling; let it go without asking the object.
			source = Variant();
		}
	}

	if (callables != stack_callables) {
		memdelete_arr_template(callables);
		memdelete_arr_template(flags);
	}
	if (held != nullptr) {
		release_reference(held);
	}
	return result;
}

Error Object::_emit_signal(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
		FAIL_FUNC_V(Error::ERR_INVALID_PARAMETER);
	}
	const Variant::Type type = p_args[0]->get_type();
	if (type != Variant::STRING && type != Variant::STRING_NAME) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		FAIL_FUNC_V(Error::ERR_INVALID_PARAMETER);
	}
	r_error.error = Callable::CallError::CALL_OK;
	const StringName signal = *p_args[0];
	return emit_signalp(signal, p_argcount > 1 ? &p_args[1] : nullptr, p_argcount - 1);
}

void Object::add_user_signal(const MethodInfo &p_signal) {
	FAIL_COND_MSG(p_signal.name.is_empty(), "Signal name cannot be empty.");
	if (get_ovtype()->get_signal_map(false).has(p_signal.name)) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"get_ovtype().get_signal_map(false).has(p_signal.name)\" is true.",
				vformat("User signal's name conflicts with a built-in signal of '%s'.", get_class()));
		return;
	}
	SignalLockGuard guard(signal_lock);
	FAIL_COND_MSG(signal_map.has(p_signal.name), vformat("Trying to add already existing signal '%s'.", p_signal.name));
	SignalEntry entry;
	entry.user_signal = p_signal;
	signal_map.insert(p_signal.name, entry);
}

void Object::_add_user_signal(const String &p_name, const Array &p_arguments) {
	SignalLockGuard guard(signal_lock);
	MethodInfo info(p_name);
	for (int i = 0; i < p_arguments.size(); i++) {
		const Dictionary description = p_arguments[i];
		PropertyInfo argument;
		if (description.has("name")) {
			argument.name = description["name"];
		}
		if (description.has("type")) {
			// Types from scripts later index per-type tables.
			const int64_t type = description["type"];
			if (type >= 0 && type < Variant::VARIANT_MAX) {
				argument.type = Variant::Type(type);
			} else {
				REPORT_ERROR(vformat("Argument type %d of user signal '%s' is not a value type (0 to %d); using NIL.", type,
						p_name, int64_t(Variant::VARIANT_MAX - 1)));
			}
		}
		info.arguments.push_back(argument);
	}
	add_user_signal(info);
	SignalEntry *s = signal_map.getptr(p_name);
	if (s != nullptr) {
		s->removable = true;
	}
}

bool Object::has_user_signal(const StringName &p_name) const {
	SignalLockGuard guard(signal_lock);
	const SignalEntry *s = signal_map.getptr(p_name);
	return s != nullptr && !s->user_signal.name.is_empty();
}

void Object::_remove_user_signal(const StringName &p_name) {
	HashMap<Callable, SignalEntry::Slot> slots;
	{
		SignalLockGuard guard(signal_lock);
		SignalEntry *s = signal_map.getptr(p_name);
		FAIL_NULL_MSG(s, "Provided signal does not exist.");
		FAIL_COND_MSG(!s->removable, "Signal is not removable (not added with add_user_signal).");
		slots = s->slot_map;
		signal_map.erase(p_name);
	}
	for (const KeyValue<Callable, SignalEntry::Slot> &entry : slots) {
		Object *target = entry.key.get_object();
		if (target == nullptr || entry.value.incoming_entry == nullptr) {
			continue;
		}
		SignalLockGuard guard(target->signal_lock);
		target->incoming_connections.erase(entry.value.incoming_entry);
	}
}

bool Object::has_signal(const StringName &p_name) const {
	if (script_instance != nullptr) {
		const Ref<Script> script = script_instance->get_script();
		if (script.is_valid() && script->has_script_signal(p_name)) {
			return true;
		}
	}
	if (get_ovtype()->get_signal_map().has(p_name)) {
		return true;
	}
	return has_user_signal(p_name);
}

void Object::get_signal_list(List<MethodInfo> *p_signals) const {
	SignalLockGuard guard(signal_lock);
	if (script_instance != nullptr) {
		const Ref<Script> script = script_instance->get_script();
		if (script.is_valid()) {
			script->get_script_signal_list(p_signals);
		}
	}
	ClassDB::get_signal_list(get_class_name(), p_signals);
	for (const KeyValue<StringName, SignalEntry> &entry : signal_map) {
		if (!entry.value.user_signal.name.is_empty()) {
			p_signals->push_back(entry.value.user_signal);
		}
	}
}

void Object::get_signal_connection_list(const StringName &p_signal, List<Connection> *p_connections) const {
	SignalLockGuard guard(signal_lock);
	const SignalEntry *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		return;
	}
	for (const KeyValue<Callable, SignalEntry::Slot> &entry : s->slot_map) {
		p_connections->push_back(entry.value.conn);
	}
}

void Object::get_all_signal_connections(List<Connection> *p_connections) const {
	SignalLockGuard guard(signal_lock);
	for (const KeyValue<StringName, SignalEntry> &signal : signal_map) {
		for (const KeyValue<Callable, SignalEntry::Slot> &entry : signal.value.slot_map) {
			p_connections->push_back(entry.value.conn);
		}
	}
}

void Object::get_incoming_connection_list(List<Connection> *p_connections) const {
	SignalLockGuard guard(signal_lock);
	for (const List<Connection>::Element *E = incoming_connections.front(); E != nullptr; E = E->next()) {
		const Connection &connection = E->get();
		p_connections->push_back(connection);
	}
}

int Object::count_persistent_connections() const {
	SignalLockGuard guard(signal_lock);
	int count = 0;
	for (const KeyValue<StringName, SignalEntry> &signal : signal_map) {
		for (const KeyValue<Callable, SignalEntry::Slot> &entry : signal.value.slot_map) {
			if ((entry.value.conn.flags & CONNECT_PERSIST) != 0) {
				count++;
			}
		}
	}
	return count;
}

uint32_t Object::get_connection_flags(const StringName &p_signal, const Callable &p_callable) const {
	SignalLockGuard guard(signal_lock);
	const SignalEntry *s = signal_map.getptr(p_signal);
	if (s == nullptr) {
		return 0;
	}
	const SignalEntry::Slot *slot = s->slot_map.getptr(p_callable);
	return slot != nullptr ? slot->conn.flags : 0;
}

void Object::_disconnect_all_signals() {
	while (!signal_map.is_empty()) {
		SignalEntry &s = signal_map.begin()->value;
		for (KeyValue<Callable, SignalEntry::Slot> &entry : s.slot_map) {
			Object *target = entry.value.conn.callable.get_object();
			if (target == nullptr || entry.value.incoming_entry == nullptr) {
				continue;
			}
			SignalLockPair locks(signal_lock, target->signal_lock);
			target->incoming_connections.erase(entry.value.incoming_entry);
		}
		signal_map.remove(signal_map.begin());
	}
	while (!incoming_connections.is_empty()) {
		const Connection connection = incoming_connections.front()->get();
		Object *source = ObjectDB::get_instance(connection.signal.get_object_id());
		if (source == nullptr || !source->_disconnect(connection.signal.get_name(), connection.callable, true)) {
			incoming_connections.erase(incoming_connections.front());
		}
	}
}

// Script-facing lists.

Array Object::_get_signal_list_bind() const {
	List<MethodInfo> signals;
	get_signal_list(&signals);
	Array result;
	result.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (const List<MethodInfo>::Element *E = signals.front(); E != nullptr; E = E->next()) {
		const MethodInfo &info = E->get();
		result.push_back(Dictionary(info));
	}
	return result;
}

Array Object::_get_signal_connection_list_bind(const StringName &p_signal) const {
	List<Object::Connection> all;
	get_all_signal_connections(&all);
	List<Object::Connection> matching;
	for (const List<Object::Connection>::Element *E = all.front(); E != nullptr; E = E->next()) {
		const Object::Connection &connection = E->get();
		if (connection.signal.get_name() == p_signal) {
			matching.push_back(connection);
		}
	}
	return dictionaries_of(matching);
}

Array Object::_get_incoming_connections_bind() const {
	List<Object::Connection> incoming;
	get_incoming_connection_list(&incoming);
	return dictionaries_of(incoming);
}
