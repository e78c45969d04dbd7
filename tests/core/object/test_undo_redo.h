#pragma once

#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/undo_redo.h"
#include "core/variant/variant.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the tests read of the history's operation lists.
struct UndoRedoTestAccess {
	static std::vector<std::string> operation_names(const UndoRedo &p_undo_redo, int p_action, bool p_undo) {
		const UndoRedo::Action &action = p_undo_redo.actions[p_action];
		const List<UndoRedo::Operation> &list = p_undo ? action.undo_operations : action.do_operations;
		std::vector<std::string> names;
		for (const List<UndoRedo::Operation>::Element *element = list.front(); element != nullptr;
				element = element->next()) {
			const UndoRedo::Operation &operation = element->get();
			// Method operations here are binds of "note": the bound entry tells them apart.
			if (operation.kind == UndoRedo::OPERATION_METHOD && operation.callable.get_bound_arguments_count() > 0) {
				names.push_back(String(operation.callable.get_bound_arguments()[0]).to_utf8_bytes().get_data());
			} else {
				names.push_back(String(operation.name).to_utf8_bytes().get_data());
			}
		}
		return names;
	}
};

// Every run operation and property set appends an entry here, in order.
inline std::vector<std::string> &undo_journal() {
	static std::vector<std::string> journal;
	return journal;
}

// A target whose method "note" and property "value" write to the journal.
class UndoTarget : public Object {
	OVCLASS(UndoTarget, Object);

public:
	Variant value;

	void note(const String &p_entry) { undo_journal().push_back(p_entry.to_utf8_bytes().get_data()); }

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name != StringName("value")) {
			return false;
		}
		value = p_value;
		undo_journal().push_back("value=" + std::string(String(p_value).to_utf8_bytes().get_data()));
		return true;
	}
	static void _bind_methods() { ClassDB::bind_method("note", &UndoTarget::note); }
};

// Counts emissions of "version_changed".
class VersionCounter : public Object {
	OVCLASS(VersionCounter, Object);

public:
	int count = 0;
	void bump() { count++; }
};

inline void register_undo_redo_test_classes() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		static testing::Environment *const cleanup =
				testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "UndoRedo", "UndoTarget" }));
		(void)cleanup;
		ClassDB::register_class<UndoRedo>();
		ClassDB::register_class<UndoTarget>();
		VersionCounter::initialize_class();
	}
}

// A history with a settable clock, one target and a counter of version signals; the journal starts
// empty.
class UndoRedoFixture : public testing::Test {
protected:
	TestOS os;
	UndoRedo *undo_redo = nullptr;
	UndoTarget *target = nullptr;
	VersionCounter *counter = nullptr;

	static void SetUpTestSuite() { register_undo_redo_test_classes(); }

	void SetUp() override {
		undo_journal().clear();
		undo_redo = memnew(UndoRedo);
		target = memnew(UndoTarget);
		counter = memnew(VersionCounter);
		undo_redo->connect("version_changed", callable_mp(counter, &VersionCounter::bump));
	}
	void TearDown() override {
		if (undo_redo != nullptr) {
			memdelete(undo_redo);
		}
		memdelete(target);
		memdelete(counter);
	}

	void set_msec(uint64_t p_msec) { os.ticks_usec = p_msec * 1000; }
	// A method operation that writes `p_entry` to the journal.
	Callable note(const char *p_entry) const { return Callable(target, "note").bind(String(p_entry)); }
	std::vector<std::string> take_journal() {
		std::vector<std::string> entries = undo_journal();
		undo_journal().clear();
		return entries;
	}
	// One action with one do and one undo note.
	void commit_noted(const char *p_name, const char *p_do, const char *p_undo,
			UndoRedo::MergeMode p_mode = UndoRedo::MERGE_DISABLE, bool p_reverse = false) {
		undo_redo->create_action(p_name, p_mode, p_reverse);
		undo_redo->add_do_method(note(p_do));
		undo_redo->add_undo_method(note(p_undo));
		undo_redo->commit_action();
	}
};

typedef std::vector<std::string> Entries;
