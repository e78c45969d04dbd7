#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/relocatable.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdint>

// A linear history of named actions. An action is built between create_action and commit_action from
// method calls, property sets and references (objects whose lifetime the history takes over), each
// on the action's do list or its undo list. Committing runs the do list; undo runs the current
// action's undo list and steps back; redo runs the next action's do list and steps forward. An
// action may merge into the previous one of the same name made less than 800 ms before. Every change
// of position is counted in the version and announced by "version_changed".
//
// Not thread-safe: one thread at a time.
class UndoRedo : public Object {
	OVCLASS(UndoRedo, Object);
	friend struct UndoRedoTestAccess;

public:
	// How a new action joins the previous one of the same name.
	enum MergeMode : int32_t {
		MERGE_DISABLE, // Never merges.
		MERGE_ENDS, // Keeps the first action's undo and the last action's do operations.
		MERGE_ALL, // Keeps every operation of both.
	};

	// Native observers of commits and of every operation that runs (or would run, without execute).
	typedef void (*CommitListener)(void *p_data, const String &p_action_name);
	// `p_args` points at the callable's bound arguments, or is null with a count of 0.
	typedef void (*MethodListener)(void *p_data, Object *p_target, const StringName &p_name, const Variant **p_args,
			int p_argcount);
	typedef void (*PropertyListener)(void *p_data, Object *p_target, const StringName &p_property,
			const Variant &p_value);

	enum OperationKind : uint32_t {
		OPERATION_METHOD,
		OPERATION_PROPERTY,
		OPERATION_REFERENCE,
	};

	// One step of an action's do or undo list.
	struct Operation {
		OperationKind kind = OPERATION_METHOD;
		// Undo operations: whether the keep bracket was open when it was added. Do operations: false.
		bool force_keep_in_merge_ends = false;
		// Keeps a reference-counted target alive for as long as the operation exists.
		Ref<RefCounted> held_reference;
		ObjectID object_id; // The target; null for a callable without object.
		StringName name; // The method, the property, or empty for references.
		Callable callable; // Method operations only.
		Variant value; // Property operations only.
	};

	struct Action {
		String name;
		List<Operation> do_operations; // Run in order by commit and redo.
		List<Operation> undo_operations; // Run in order by undo.
		uint64_t tick_msec = 0; // Creation time, refreshed by each merge into the action.
		bool reverse_undo_order = false; // Undo runs the last-added undo operation first.
	};

private:
	Vector<Action> actions; // Oldest first.
	int32_t current_action = -1; // The last done action; -1 when nothing is done.
	bool force_keep_in_merge_ends = false;
	int32_t action_level = 0; // Nesting depth of open create_action calls.
	int32_t max_steps = 0; // 0 or less: unlimited.
	int32_t merge_mode = MERGE_DISABLE; // The requested mode when the action being built merged.
	bool merge_in_progress = false;
	uint64_t version = 1;
	int32_t merge_skip_count = 0; // Leading do operations the next redo step leaves out.
	CommitListener commit_listener = nullptr;
	void *commit_listener_data = nullptr;
	void *method_listener_data = nullptr;
	void *property_listener_data = nullptr;
	MethodListener method_listener = nullptr;
	PropertyListener property_listener = nullptr;
	int32_t commit_depth = 0; // Above 0 while a commit runs its do operations.
	// Above 0 while operations run or their targets are released: code called from there must not
	// pull the history from under the loop that called it.
	int32_t busy_depth = 0;

	// Operations taken out of the history. Their destruction may delete objects whose code calls back,
	// so it waits until the history is consistent again, and runs while it still refuses changes.
	typedef LocalVector<Operation> Graveyard;

	bool _is_busy(const char *p_function) const;
	bool _redo(bool p_execute);
	void _process_operation_list(List<Operation>::Element *p_first, bool p_execute);
	void _discard_redo(Graveyard &r_graveyard);
	void _pop_history_tail(Graveyard &r_graveyard);
	void _release_reference(Operation &p_operation);
	static void _bury(List<Operation> &p_list, Graveyard &r_graveyard);
	static void _reverse_undo_operations(Action &p_action);
	bool _can_add(const char *p_function) const;
	void _add_operation(bool p_undo, const Operation &p_operation);
	void _add_object_operation(Object *p_object, OperationKind p_kind, Operation &r_operation);
	void _add_method(const Callable &p_callable, bool p_undo);
	void _release_remaining_references();

protected:
	static void _bind_methods();

public:
	// Opens an action, or only deepens the nesting when one is open.
	void create_action(const String &p_name, MergeMode p_mode = MERGE_DISABLE, bool p_reverse_undo_order = false);

	void add_do_method(const Callable &p_callable);
	void add_undo_method(const Callable &p_callable);
	void add_do_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	void add_undo_property(Object *p_object, const StringName &p_property, const Variant &p_value);
	void add_do_reference(Object *p_object);
	void add_undo_reference(Object *p_object);

	// Undo operations added between the two are kept even while a MERGE_ENDS merge is built.
	void start_force_keep_in_merge_ends();
	void end_force_keep_in_merge_ends();

	// Closes one nesting level; the outermost commit runs the do operations when `p_execute`, and
	// otherwise only tells the listeners.
	void commit_action(bool p_execute = true);
	// True while a commit runs its do operations, so that they can tell a commit from a redo.
	bool is_committing_action() const { return commit_depth > 0; }

	bool undo();
	bool redo() { return _redo(true); }

	int32_t get_history_count();
	int32_t get_current_action();
	String get_action_name(int32_t p_id);
	void clear_history(bool p_bump_version = true);
	String get_current_action_name() const;

	bool has_undo() const { return current_action >= 0; }
	bool has_redo() const { return (current_action + 1) < actions.size(); }
	uint64_t get_version() const { return version; }

	// Takes effect at the next commit.
	void set_max_steps(int32_t p_max_steps) { max_steps = p_max_steps; }
	int32_t get_max_steps() const { return max_steps; }

	int32_t get_action_level() const { return action_level; }
	bool is_merge_in_progress() const { return merge_in_progress; }

	// Null removes the listener.
	void set_commit_listener(CommitListener p_listener, void *p_data) {
		commit_listener = p_listener;
		commit_listener_data = p_data;
	}
	void set_method_listener(MethodListener p_listener, void *p_data) {
		method_listener = p_listener;
		method_listener_data = p_data;
	}
	void set_property_listener(PropertyListener p_listener, void *p_data) {
		property_listener = p_listener;
		property_listener_data = p_data;
	}

	UndoRedo() {}
	~UndoRedo() override;
};

DECLARE_RELOCATABLE(UndoRedo::Action);
