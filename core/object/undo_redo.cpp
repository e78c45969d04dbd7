#include "core/object/undo_redo.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object_db.h"
#include "core/object/property_info.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/callable_bind.h"

#include <utility>

OV_BIND_ENUM(UndoRedo::MergeMode)

namespace {

// An action merges only into one made less than this long before it.
constexpr uint64_t MERGE_WINDOW_MSEC = 800;

// The bound-argument pointers prepared for the method listener before it needs to grow.
constexpr uint32_t LISTENER_ARGUMENTS_RESERVED = 16;

uint64_t ticks_msec() {
	// Without a platform layer every tick reads 0: requested merges then always happen.
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_ticks_msec() : 0;
}

const StringName &version_changed_name() {
	static const StringName name("version_changed");
	return name;
}

// Counts a nesting for as long as it lives.
class DepthScope {
	int32_t &depth;

public:
	explicit DepthScope(int32_t &p_depth) :
			depth(p_depth) {
		depth++;
	}
	~DepthScope() { depth--; }
	DepthScope(const DepthScope &) = delete;
	DepthScope &operator=(const DepthScope &) = delete;
};

// The values a bind appends to its target's call, or null when the callable is no bind.
const Vector<Variant> *bound_arguments_of(const Callable &p_callable) {
	if (!p_callable.is_custom()) {
		return nullptr;
	}
	const CallableCustomBind *bind = dynamic_cast<const CallableCustomBind *>(p_callable.get_custom());
	return bind != nullptr ? &bind->get_binds() : nullptr;
}

} // namespace

// Refusal of a change requested by code that the history itself is running.

bool UndoRedo::_is_busy(const char *p_function) const {
	if (busy_depth <= 0) {
		return false;
	}
	report_error(p_function, __FILE__, __LINE__, "Condition \"busy_depth > 0\" is true.",
			"The history can't change while it runs operations or releases their targets.");
	return true;
}

// Building actions.

void UndoRedo::create_action(const String &p_name, MergeMode p_mode, bool p_reverse_undo_order) {
	const uint64_t ticks = ticks_msec();
	if (action_level == 0) {
		if (_is_busy("create_action")) {
			return;
		}
		DepthScope busy(busy_depth);
		Graveyard graveyard;
		_discard_redo(graveyard);

		bool merges = p_mode != MERGE_DISABLE && !actions.is_empty();
		if (merges) {
			const Action &last = actions[actions.size() - 1];
			merges = last.name == p_name && last.reverse_undo_order == p_reverse_undo_order &&
					last.tick_msec + MERGE_WINDOW_MSEC > ticks;
		}

		if (merges) {
			current_action = int32_t(actions.size() - 2);
			Action &last = actions.ptrw()[actions.size() - 1];
			if (p_mode == MERGE_ALL) {
				merge_skip_count = last.do_operations.size();
			} else if (p_mode == MERGE_ENDS) {
				List<Operation>::Element *element = last.do_operations.front();
				while (element != nullptr) {
					List<Operation>::Element *next = element->next();
					if (!element->get().force_keep_in_merge_ends) {
						_release_reference(element->get());
						graveyard.push_back(std::move(element->get()));
						last.do_operations.erase(element);
					}
					element = next;
				}
				merge_skip_count = 0;
			} else {
				merge_skip_count = 0;
			}
			last.tick_msec = ticks;
			if (last.reverse_undo_order) {
				// Undoes the reversal of its last commit, so new undo operations append in order.
				_reverse_undo_operations(last);
			}
			merge_mode = p_mode;
			merge_in_progress = true;
		} else {
			Action action;
			action.name = p_name;
			action.tick_msec = ticks;
			action.reverse_undo_order = p_reverse_undo_order;
			actions.push_back(std::move(action));
			merge_mode = MERGE_DISABLE;
			merge_skip_count = 0;
		}
	}
	action_level++;
	force_keep_in_merge_ends = false;
}

bool UndoRedo::_can_add(const char *p_function) const {
	if (action_level <= 0) {
		report_error(p_function, __FILE__, __LINE__, "Condition \"action_level <= 0\" is true.");
		return false;
	}
	if ((current_action + 1) >= actions.size()) {
		report_error(p_function, __FILE__, __LINE__, "Condition \"(current_action + 1) >= actions.size()\" is true.");
		return false;
	}
	return true;
}

void UndoRedo::_add_operation(bool p_undo, const Operation &p_operation) {
	Action &action = actions.ptrw()[current_action + 1];
	Operation &added = (p_undo ? action.undo_operations : action.do_operations).push_back(p_operation)->get();
	added.force_keep_in_merge_ends = p_undo && force_keep_in_merge_ends;
}

void UndoRedo::_add_method(const Callable &p_callable, bool p_undo) {
	const char *function = p_undo ? "add_undo_method" : "add_do_method";
	if (!p_callable.is_valid()) {
		report_error(function, __FILE__, __LINE__, "Condition \"!p_callable.is_valid()\" is true.");
		return;
	}
	if (!_can_add(function)) {
		return;
	}
	if (p_undo && !force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {
		return;
	}
	Operation operation;
	operation.kind = OPERATION_METHOD;
	operation.object_id = p_callable.get_object_id();
	Object *object = operation.object_id.is_valid() ? ObjectDB::get_instance(operation.object_id) : nullptr;
	if (operation.object_id.is_valid() && object == nullptr) {
		report_error(function, __FILE__, __LINE__, "Condition \"object_id.is_valid() && object == nullptr\" is true.");
		return;
	}
	operation.callable = p_callable;
	operation.name = p_callable.get_method();
	if (operation.name.is_empty()) {
		operation.name = StringName(String(p_callable));
	}
	if (object != nullptr && object->is_ref_counted()) {
		operation.held_reference = Ref<RefCounted>(static_cast<RefCounted *>(object));
	}
	_add_operation(p_undo, operation);
}

void UndoRedo::add_do_method(const Callable &p_callable) {
	_add_method(p_callable, false);
}

void UndoRedo::add_undo_method(const Callable &p_callable) {
	_add_method(p_callable, true);
}

void UndoRedo::_add_object_operation(Object *p_object, OperationKind p_kind, Operation &r_operation) {
	r_operation.kind = p_kind;
	r_operation.object_id = p_object->get_instance_id();
	if (p_object->is_ref_counted()) {
		r_operation.held_reference = Ref<RefCounted>(static_cast<RefCounted *>(p_object));
	}
}

void UndoRedo::add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	FAIL_NULL(p_object);
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	Operation operation;
	_add_object_operation(p_object, OPERATION_PROPERTY, operation);
	operation.name = p_property;
	operation.value = p_value;
	_add_operation(false, operation);
}

void UndoRedo::add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value) {
	FAIL_NULL(p_object);
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	if (!force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {
		return;
	}
	Operation operation;
	_add_object_operation(p_object, OPERATION_PROPERTY, operation);
	operation.name = p_property;
	operation.value = p_value;
	_add_operation(true, operation);
}

void UndoRedo::add_do_reference(Object *p_object) {
	FAIL_NULL(p_object);
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	Operation operation;
	_add_object_operation(p_object, OPERATION_REFERENCE, operation);
	_add_operation(false, operation);
}

void UndoRedo::add_undo_reference(Object *p_object) {
	FAIL_NULL(p_object);
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	if (!force_keep_in_merge_ends && merge_mode == MERGE_ENDS) {
		return;
	}
	Operation operation;
	_add_object_operation(p_object, OPERATION_REFERENCE, operation);
	_add_operation(true, operation);
}

void UndoRedo::start_force_keep_in_merge_ends() {
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	force_keep_in_merge_ends = true;
}

void UndoRedo::end_force_keep_in_merge_ends() {
	if (!_can_add(__FUNCTION__)) {
		return;
	}
	force_keep_in_merge_ends = false;
}

void UndoRedo::_reverse_undo_operations(Action &p_action) {
	List<Operation>::Element *front = p_action.undo_operations.front();
	List<Operation>::Element *back = p_action.undo_operations.back();
	for (int32_t i = 0; i < p_action.undo_operations.size() / 2; i++) {
		std::swap(front->get(), back->get());
		front = front->next();
		back = back->prev();
	}
}

void UndoRedo::commit_action(bool p_execute) {
	FAIL_COND(action_level <= 0);
	if (action_level == 1 && _is_busy(__FUNCTION__)) {
		return; // The action stays open.
	}
	action_level--;
	if (action_level > 0) {
		return;
	}

	const bool merged = merge_in_progress;
	if (merged) {
		version--; // The redo step counts it again.
		merge_in_progress = false;
	}

	if (!actions.is_empty()) {
		Action &last = actions.ptrw()[actions.size() - 1];
		if (last.reverse_undo_order) {
			_reverse_undo_operations(last);
		}
	}

	commit_depth++;
	_redo(p_execute);
	commit_depth--;

	if (max_steps > 0) {
		DepthScope busy(busy_depth);
		Graveyard graveyard;
		while (actions.size() > max_steps) {
			_pop_history_tail(graveyard);
		}
	}

	if (!merged && commit_listener != nullptr && !actions.is_empty()) {
		commit_listener(commit_listener_data, actions[actions.size() - 1].name);
	}
}

// Running actions.

void UndoRedo::_process_operation_list(List<Operation>::Element *p_first, bool p_execute) {
	DepthScope busy(busy_depth);
	LocalVector<const Variant *> arguments;
	arguments.reserve(LISTENER_ARGUMENTS_RESERVED);

	for (List<Operation>::Element *element = p_first; element != nullptr; element = element->next()) {
		Operation &operation = element->get();
		Object *target = operation.object_id.is_valid() ? ObjectDB::get_instance(operation.object_id) : nullptr;
		// A callable without object (a static function) runs on no target; a freed target is skipped.
		const bool objectless = operation.kind == OPERATION_METHOD && operation.object_id.is_null();
		if (target == nullptr && !objectless) {
			continue;
		}

		switch (operation.kind) {
			case OPERATION_METHOD: {
				if (p_execute) {
					Callable::CallError call_error;
					Variant result;
					operation.callable.callp(nullptr, 0, result, call_error);
					if (call_error.error != Callable::CallError::CALL_OK) {
						REPORT_ERROR(vformat("Error calling UndoRedo method operation '%s': %s.", String(operation.name),
								Variant::describe_call_error(target, operation.name, nullptr, 0, call_error)));
					}
					if (!objectless) {
						// The call may have freed its own target.
						target = ObjectDB::get_instance(operation.object_id);
					}
				}
				if (method_listener == nullptr) {
					break;
				}
				const Vector<Variant> *binds = bound_arguments_of(operation.callable);
				if (binds != nullptr && binds->size() > 0) {
					arguments.resize(uint32_t(binds->size()));
					for (int64_t i = 0; i < binds->size(); i++) {
						arguments[uint32_t(i)] = &binds->ptr()[i];
					}
					method_listener(method_listener_data, target, operation.name, arguments.ptr(), int(binds->size()));
				} else {
					method_listener(method_listener_data, target, operation.name, nullptr, 0);
				}
			} break;
			case OPERATION_PROPERTY: {
				if (p_execute) {
					target->set(operation.name, operation.value);
					target = ObjectDB::get_instance(operation.object_id);
				}
				if (property_listener != nullptr) {
					property_listener(property_listener_data, target, operation.name, operation.value);
				}
			} break;
			case OPERATION_REFERENCE: {
			} break;
		}
	}
}

bool UndoRedo::_redo(bool p_execute) {
	FAIL_COND_V(action_level > 0, false);
	if ((current_action + 1) >= actions.size()) {
		return false;
	}
	if (_is_busy(__FUNCTION__)) {
		return false;
	}

	current_action++;
	List<Operation>::Element *start = actions.ptrw()[current_action].do_operations.front();
	while (merge_skip_count > 0 && start != nullptr) {
		start = start->next();
		merge_skip_count--;
	}
	_process_operation_list(start, p_execute);

	version++;
	emit_signal(version_changed_name());
	return true;
}

bool UndoRedo::undo() {
	FAIL_COND_V(action_level > 0, false);
	if (current_action < 0) {
		return false;
	}
	if (_is_busy(__FUNCTION__)) {
		return false;
	}

	_process_operation_list(actions.ptrw()[current_action].undo_operations.front(), true);
	current_action--;
	version--;
	emit_signal(version_changed_name());
	return true;
}

// Taking actions out of the history.

void UndoRedo::_bury(List<Operation> &p_list, Graveyard &r_graveyard) {
	while (p_list.front() != nullptr) {
		r_graveyard.push_back(std::move(p_list.front()->get()));
		p_list.erase(p_list.front());
	}
}

void UndoRedo::_release_reference(Operation &p_operation) {
	if (p_operation.kind != OPERATION_REFERENCE) {
		return;
	}
	if (p_operation.held_reference.is_valid()) {
		p_operation.held_reference.unref();
		return;
	}
	Object *target = ObjectDB::get_instance(p_operation.object_id);
	// Others may still hold a reference-counted object, and the history can't delete itself.
	if (target == nullptr || target == this || target->is_ref_counted()) {
		return;
	}
	memdelete(target);
}

void UndoRedo::_discard_redo(Graveyard &r_graveyard) {
	if (current_action >= actions.size() - 1) {
		return;
	}
	Action *history = actions.ptrw();
	for (int64_t i = current_action + 1; i < actions.size(); i++) {
		for (List<Operation>::Element *element = history[i].do_operations.front(); element != nullptr;
				element = element->next()) {
			_release_reference(element->get());
		}
	}
	for (int64_t i = current_action + 1; i < actions.size(); i++) {
		_bury(history[i].do_operations, r_graveyard);
		_bury(history[i].undo_operations, r_graveyard);
	}
	actions.resize(current_action + 1);
}

void UndoRedo::_pop_history_tail(Graveyard &r_graveyard) {
	_discard_redo(r_graveyard);
	if (actions.is_empty()) {
		return;
	}
	Action &oldest = actions.ptrw()[0];
	for (List<Operation>::Element *element = oldest.undo_operations.front(); element != nullptr;
			element = element->next()) {
		_release_reference(element->get());
	}
	_bury(oldest.do_operations, r_graveyard);
	_bury(oldest.undo_operations, r_graveyard);
	actions.remove_at(0);
	if (current_action >= 0) {
		current_action--;
	}
}

void UndoRedo::clear_history(bool p_bump_version) {
	FAIL_COND(action_level > 0);
	if (_is_busy(__FUNCTION__)) {
		return;
	}
	{
		DepthScope busy(busy_depth);
		Graveyard graveyard;
		_discard_redo(graveyard);
		while (!actions.is_empty()) {
			_pop_history_tail(graveyard);
		}
	}
	if (p_bump_version) {
		version++;
		emit_signal(version_changed_name());
	}
}

// What clearing would release, for a history destroyed with an action still open: the do references
// of every action not done (the one being built included) and the undo references of the others.
void UndoRedo::_release_remaining_references() {
	DepthScope busy(busy_depth);
	Action *history = actions.ptrw();
	for (int64_t i = 0; i < actions.size(); i++) {
		List<Operation> &operations = i > current_action ? history[i].do_operations : history[i].undo_operations;
		for (List<Operation>::Element *element = operations.front(); element != nullptr; element = element->next()) {
			_release_reference(element->get());
		}
	}
}

UndoRedo::~UndoRedo() {
	clear_history();
	if (!actions.is_empty()) {
		_release_remaining_references();
	}
}

// Queries.

int32_t UndoRedo::get_history_count() {
	FAIL_COND_V(action_level > 0, -1);
	return int32_t(actions.size());
}

int32_t UndoRedo::get_current_action() {
	FAIL_COND_V(action_level > 0, -1);
	return current_action;
}

String UndoRedo::get_action_name(int32_t p_id) {
	FAIL_INDEX_V(p_id, actions.size(), "");
	return actions[p_id].name;
}

String UndoRedo::get_current_action_name() const {
	FAIL_COND_V(action_level > 0, "");
	if (current_action < 0) {
		return "";
	}
	return actions[current_action].name;
}

// Script interface.

void UndoRedo::_bind_methods() {
	ClassDB::bind_method("create_action", &UndoRedo::create_action, int64_t(MERGE_DISABLE), false);
	ClassDB::bind_method("commit_action", &UndoRedo::commit_action, true);
	ClassDB::bind_method("is_committing_action", &UndoRedo::is_committing_action);
	ClassDB::bind_method("add_do_method", &UndoRedo::add_do_method);
	ClassDB::bind_method("add_undo_method", &UndoRedo::add_undo_method);
	ClassDB::bind_method("add_do_property", &UndoRedo::add_do_property);
	ClassDB::bind_method("add_undo_property", &UndoRedo::add_undo_property);
	ClassDB::bind_method("add_do_reference", &UndoRedo::add_do_reference);
	ClassDB::bind_method("add_undo_reference", &UndoRedo::add_undo_reference);
	ClassDB::bind_method("start_force_keep_in_merge_ends", &UndoRedo::start_force_keep_in_merge_ends);
	ClassDB::bind_method("end_force_keep_in_merge_ends", &UndoRedo::end_force_keep_in_merge_ends);
	ClassDB::bind_method("get_history_count", &UndoRedo::get_history_count);
	ClassDB::bind_method("get_current_action", &UndoRedo::get_current_action);
	ClassDB::bind_method("get_action_name", &UndoRedo::get_action_name);
	ClassDB::bind_method("clear_history", &UndoRedo::clear_history, true);
	ClassDB::bind_method("get_current_action_name", &UndoRedo::get_current_action_name);
	ClassDB::bind_method("has_undo", &UndoRedo::has_undo);
	ClassDB::bind_method("has_redo", &UndoRedo::has_redo);
	ClassDB::bind_method("get_version", &UndoRedo::get_version);
	ClassDB::bind_method("set_max_steps", &UndoRedo::set_max_steps);
	ClassDB::bind_method("get_max_steps", &UndoRedo::get_max_steps);
	ClassDB::bind_method("redo", &UndoRedo::redo);
	ClassDB::bind_method("undo", &UndoRedo::undo);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "max_steps", PROPERTY_HINT_RANGE, "0,50,1,or_greater"),
			"set_max_steps", "get_max_steps");
	ClassDB::add_signal(name, MethodInfo("version_changed"));
	ClassDB::bind_integer_constant(name, "MergeMode", "MERGE_DISABLE", MERGE_DISABLE);
	ClassDB::bind_integer_constant(name, "MergeMode", "MERGE_ENDS", MERGE_ENDS);
	ClassDB::bind_integer_constant(name, "MergeMode", "MERGE_ALL", MERGE_ALL);
}
