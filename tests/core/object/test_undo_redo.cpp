#include "core/object/undo_redo.h"

#include "core/object/callable_method_pointer.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"

#include "tests/core/object/test_undo_redo.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UndoRedoHistory : public UndoRedoFixture {};

// Merging.

TEST_F(UndoRedoHistory, MergeEndsKeepsFirstUndoAndLastDo) {
	set_msec(1000);
	commit_noted("Move", "do 1", "undo 1", UndoRedo::MERGE_ENDS);
	EXPECT_EQ(take_journal(), Entries({ "do 1" }));
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(counter->count, 1);

	set_msec(1100);
	undo_redo->create_action("Move", UndoRedo::MERGE_ENDS);
	EXPECT_TRUE(undo_redo->is_merge_in_progress());
	undo_redo->add_do_method(note("do 2"));
	undo_redo->add_undo_method(note("undo 2"));
	undo_redo->commit_action();

	EXPECT_EQ(take_journal(), Entries({ "do 2" }));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(UndoRedoTestAccess::operation_names(*undo_redo, 0, false), Entries({ "do 2" }));
	EXPECT_EQ(UndoRedoTestAccess::operation_names(*undo_redo, 0, true), Entries({ "undo 1" }));
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(counter->count, 2);
	EXPECT_FALSE(undo_redo->is_merge_in_progress());

	ASSERT_TRUE(undo_redo->undo());
	EXPECT_EQ(take_journal(), Entries({ "undo 1" }));
	ASSERT_TRUE(undo_redo->redo());
	EXPECT_EQ(take_journal(), Entries({ "do 2" }));
}

TEST_F(UndoRedoHistory, WhatKeepsTwoActionsApart) {
	const struct {
		const char *what;
		uint64_t delay_msec;
		const char *second_name;
		bool second_reverse;
		UndoRedo::MergeMode second_mode;
		int history_count;
	} cases[] = {
		{ "799 ms apart", 799, "Move", false, UndoRedo::MERGE_ENDS, 1 },
		{ "800 ms apart", 800, "Move", false, UndoRedo::MERGE_ENDS, 2 },
		{ "another name", 100, "Rotate", false, UndoRedo::MERGE_ENDS, 2 },
		{ "another reverse flag", 100, "Move", true, UndoRedo::MERGE_ENDS, 2 },
		{ "second without merging", 100, "Move", false, UndoRedo::MERGE_DISABLE, 2 },
	};
	for (const auto &c : cases) {
		undo_redo->clear_history();
		set_msec(5000);
		commit_noted("Move", "do 1", "undo 1", UndoRedo::MERGE_ENDS);
		set_msec(5000 + c.delay_msec);
		commit_noted(c.second_name, "do 2", "undo 2", c.second_mode, c.second_reverse);
		EXPECT_EQ(undo_redo->get_history_count(), c.history_count) << c.what;
	}
}

TEST_F(UndoRedoHistory, FirstActionsModeDoesNotMatterOnlyTheNewOne) {
	commit_noted("Paint", "do 1", "undo 1", UndoRedo::MERGE_DISABLE);
	commit_noted("Paint", "do 2", "undo 2", UndoRedo::MERGE_ALL);
	EXPECT_EQ(undo_redo->get_history_count(), 1);
}

TEST_F(UndoRedoHistory, MergeAllRunsOnlyTheNewDoOperations) {
	commit_noted("Paint", "do 1", "undo 1", UndoRedo::MERGE_ALL);
	commit_noted("Paint", "do 2", "undo 2", UndoRedo::MERGE_ALL);
	EXPECT_EQ(take_journal(), Entries({ "do 1", "do 2" }));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_version(), 2u);

	undo_redo->undo();
	EXPECT_EQ(take_journal(), Entries({ "undo 1", "undo 2" }));
	undo_redo->redo();
	EXPECT_EQ(take_journal(), Entries({ "do 1", "do 2" }));
}

TEST_F(UndoRedoHistory, OtherMergeModesRunTheWholeDoListAgain) {
	commit_noted("Paint", "do 1", "undo 1", UndoRedo::MergeMode(7));
	commit_noted("Paint", "do 2", "undo 2", UndoRedo::MergeMode(7));
	EXPECT_EQ(take_journal(), Entries({ "do 1", "do 1", "do 2" }));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	undo_redo->undo();
	EXPECT_EQ(take_journal(), Entries({ "undo 1", "undo 2" }));
}

TEST_F(UndoRedoHistory, KeepBracketKeepsUndoOperationsOfAnEndsMerge) {
	commit_noted("Drag", "do 1", "undo 1", UndoRedo::MERGE_ENDS);
	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	undo_redo->add_do_method(note("do 2"));
	undo_redo->add_undo_method(note("dropped"));
	undo_redo->add_undo_property(target, "value", 1);
	undo_redo->start_force_keep_in_merge_ends();
	undo_redo->add_undo_method(note("kept"));
	undo_redo->add_undo_property(target, "value", 2);
	undo_redo->end_force_keep_in_merge_ends();
	undo_redo->add_undo_method(note("dropped too"));
	undo_redo->commit_action();
	take_journal();

	undo_redo->undo();
	EXPECT_EQ(take_journal(), Entries({ "undo 1", "kept", "value=2" }));
}

TEST_F(UndoRedoHistory, KeptUndoOperationsSurviveFurtherEndsMerges) {
	commit_noted("Drag", "do 1", "undo 1", UndoRedo::MERGE_ENDS);
	for (const char *entry : { "kept 2", "kept 3" }) {
		undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
		undo_redo->start_force_keep_in_merge_ends();
		undo_redo->add_undo_method(note(entry));
		undo_redo->end_force_keep_in_merge_ends();
		undo_redo->commit_action();
	}
	EXPECT_EQ(UndoRedoTestAccess::operation_names(*undo_redo, 0, true), Entries({ "undo 1", "kept 2", "kept 3" }));
	// The first action's do operation went with the first merge.
	EXPECT_EQ(UndoRedoTestAccess::operation_names(*undo_redo, 0, false), Entries());
}

// Building.

TEST_F(UndoRedoHistory, NestedActionsFormOneRunAtTheOuterCommit) {
	undo_redo->create_action("Outer");
	undo_redo->add_do_method(note("outer"));
	undo_redo->create_action("Inner", UndoRedo::MERGE_ALL, true);
	EXPECT_EQ(undo_redo->get_action_level(), 2);
	undo_redo->add_do_method(note("inner"));
	undo_redo->commit_action();
	EXPECT_EQ(undo_journal(), Entries());
	EXPECT_EQ(undo_redo->get_action_level(), 1);
	undo_redo->commit_action();

	EXPECT_EQ(take_journal(), Entries({ "outer", "inner" }));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_current_action_name(), "Outer");
	EXPECT_EQ(undo_redo->get_version(), 2u);
}

TEST_F(UndoRedoHistory, PropertiesSetTheirValuesOnDoAndUndo) {
	undo_redo->create_action("Set");
	undo_redo->add_do_property(target, "value", 5);
	undo_redo->add_undo_property(target, "value", 4);
	undo_redo->commit_action();
	EXPECT_EQ(target->value, Variant(5));
	undo_redo->undo();
	EXPECT_EQ(target->value, Variant(4));
	undo_redo->redo();
	EXPECT_EQ(target->value, Variant(5));
}

// Listeners.

struct ListenerLog {
	std::vector<std::string> entries;
	Object *last_target = reinterpret_cast<Object *>(1);

	static void commit(void *p_data, const String &p_name) {
		static_cast<ListenerLog *>(p_data)->entries.push_back("commit " +
				std::string(p_name.to_utf8_bytes().get_data()));
	}
	static void method(void *p_data, Object *p_target, const StringName &p_name, const Variant **p_args,
			int p_argcount) {
		ListenerLog *log = static_cast<ListenerLog *>(p_data);
		std::string entry = "method " + std::string(String(p_name).to_utf8_bytes().get_data());
		for (int i = 0; i < p_argcount; i++) {
			entry += " " + std::string(String(*p_args[i]).to_utf8_bytes().get_data());
		}
		if (p_args == nullptr) {
			entry += " (no arguments)";
		}
		log->entries.push_back(entry);
		log->last_target = p_target;
	}
	static void property(void *p_data, Object *p_target, const StringName &p_name, const Variant &p_value) {
		ListenerLog *log = static_cast<ListenerLog *>(p_data);
		log->entries.push_back("property " + std::string(String(p_name).to_utf8_bytes().get_data()) + " " +
				std::string(String(p_value).to_utf8_bytes().get_data()));
		log->last_target = p_target;
	}
};

TEST_F(UndoRedoHistory, CommitWithoutExecuteRunsNothingButCountsAndTellsListeners) {
	ListenerLog log;
	undo_redo->set_commit_listener(&ListenerLog::commit, &log);
	undo_redo->set_method_listener(&ListenerLog::method, &log);
	undo_redo->set_property_listener(&ListenerLog::property, &log);

	undo_redo->create_action("Recorded");
	undo_redo->add_do_method(Callable(target, "note").bind(String("a"), String("b")));
	undo_redo->add_do_method(Callable(target, "note"));
	undo_redo->add_do_property(target, "value", 3);
	undo_redo->add_do_reference(target);
	undo_redo->commit_action(false);

	EXPECT_EQ(undo_journal(), Entries());
	EXPECT_EQ(target->value, Variant());
	EXPECT_EQ(undo_redo->get_current_action(), 0);
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(counter->count, 1);
	EXPECT_EQ(log.entries, Entries({ "method note a b", "method note (no arguments)", "property value 3",
								   "commit Recorded" }));
	EXPECT_EQ(log.last_target, target);

	// A merging commit does not call the commit listener.
	log.entries.clear();
	undo_redo->create_action("Recorded", UndoRedo::MERGE_ALL);
	undo_redo->commit_action();
	EXPECT_EQ(log.entries, Entries());

	// Removed listeners hear nothing.
	undo_redo->set_commit_listener(nullptr, nullptr);
	undo_redo->set_method_listener(nullptr, nullptr);
	undo_redo->set_property_listener(nullptr, nullptr);
	commit_noted("Quiet", "do", "undo");
	EXPECT_EQ(log.entries, Entries());
}

// Objectless callables.

int static_calls = 0;

void count_static_call() {
	static_calls++;
}

TEST_F(UndoRedoHistory, CallableWithoutObjectRunsOnCommitUndoAndRedo) {
	static_calls = 0;
	ListenerLog log;
	undo_redo->set_method_listener(&ListenerLog::method, &log);
	undo_redo->create_action("Static");
	undo_redo->add_do_method(callable_mp_static(&count_static_call));
	undo_redo->add_undo_method(callable_mp_static(&count_static_call));
	undo_redo->commit_action();
	EXPECT_EQ(static_calls, 1);
	EXPECT_EQ(log.last_target, nullptr);
	undo_redo->undo();
	undo_redo->redo();
	EXPECT_EQ(static_calls, 3);
}

// Nothing to do, freed targets and failing calls.

TEST_F(UndoRedoHistory, NothingToUndoOrRedoIsNoError) {
	ErrorCapture errors;
	EXPECT_FALSE(undo_redo->undo());
	EXPECT_FALSE(undo_redo->redo());
	commit_noted("Only", "do", "undo");
	EXPECT_FALSE(undo_redo->redo());
	EXPECT_TRUE(undo_redo->undo());
	EXPECT_FALSE(undo_redo->undo());
	EXPECT_TRUE(errors.empty());
	EXPECT_FALSE(undo_redo->has_undo());
	EXPECT_TRUE(undo_redo->has_redo());
}

TEST_F(UndoRedoHistory, FreedTargetsAreSkippedSilently) {
	UndoTarget *doomed = memnew(UndoTarget);
	undo_redo->create_action("Two targets");
	undo_redo->add_do_method(Callable(doomed, "note").bind(String("doomed do")));
	undo_redo->add_do_property(doomed, "value", 1);
	undo_redo->add_do_method(note("survivor do"));
	undo_redo->add_undo_method(Callable(doomed, "note").bind(String("doomed undo")));
	undo_redo->add_undo_method(note("survivor undo"));
	undo_redo->commit_action();
	take_journal();

	memdelete(doomed);
	ErrorCapture errors;
	EXPECT_TRUE(undo_redo->undo());
	EXPECT_TRUE(undo_redo->redo());
	EXPECT_EQ(take_journal(), Entries({ "survivor undo", "survivor do" }));
	EXPECT_TRUE(errors.empty());
}

TEST_F(UndoRedoHistory, FailingCallIsReportedAndTheNextOperationRuns) {
	undo_redo->create_action("Bad call");
	undo_redo->add_do_method(Callable(target, "note"));
	undo_redo->add_do_method(note("after"));
	ErrorCapture errors;
	undo_redo->commit_action();
	EXPECT_EQ(take_journal(), Entries({ "after" }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(),
			"Error calling UndoRedo method operation 'note': 'UndoTarget::note': Method expected 1 argument(s), but "
			"called with 0.");
	EXPECT_EQ(errors.last().function, "_process_operation_list");
}

TEST_F(UndoRedoHistory, CommittingIsToldApartFromRedoing) {
	struct Probe {
		static void record(void *p_data, Object *, const StringName &, const Variant **, int) {
			UndoRedo *undo_redo = static_cast<UndoRedo *>(p_data);
			undo_journal().push_back(undo_redo->is_committing_action() ? "committing" : "redoing");
		}
	};
	undo_redo->set_method_listener(&Probe::record, undo_redo);
	commit_noted("Probe", "do", "undo");
	undo_redo->undo();
	undo_redo->redo();
	EXPECT_EQ(take_journal(), Entries({ "do", "committing", "undo", "redoing", "do", "redoing" }));
	EXPECT_FALSE(undo_redo->is_committing_action());
}

// Reversed undo order.

TEST_F(UndoRedoHistory, ReversedActionUndoesLastAddedFirstAlsoAfterMergeAll) {
	undo_redo->create_action("Reversed", UndoRedo::MERGE_ALL, true);
	undo_redo->add_undo_method(note("first"));
	undo_redo->add_undo_method(note("second"));
	undo_redo->commit_action();
	undo_redo->undo();
	EXPECT_EQ(take_journal(), Entries({ "second", "first" }));
	undo_redo->redo();

	undo_redo->create_action("Reversed", UndoRedo::MERGE_ALL, true);
	undo_redo->add_undo_method(note("third"));
	undo_redo->commit_action();
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	take_journal();
	undo_redo->undo();
	EXPECT_EQ(take_journal(), Entries({ "third", "second", "first" }));
}

TEST_F(UndoRedoHistory, ReversalSwapsEveryPairOfOddAndEvenLists) {
	for (int count : { 1, 4, 5 }) {
		undo_redo->clear_history();
		undo_redo->create_action("Reversed", UndoRedo::MERGE_DISABLE, true);
		Entries expected;
		for (int i = 0; i < count; i++) {
			const std::string entry = "u" + std::to_string(i);
			undo_redo->add_undo_method(note(entry.c_str()));
			expected.insert(expected.begin(), entry);
		}
		undo_redo->commit_action();
		take_journal();
		undo_redo->undo();
		EXPECT_EQ(take_journal(), expected) << count;
	}
}

// Queries and refusals.

TEST_F(UndoRedoHistory, QueriesFollowThePosition) {
	EXPECT_EQ(undo_redo->get_current_action_name(), "");
	commit_noted("A", "do a", "undo a");
	commit_noted("B", "do b", "undo b");
	EXPECT_EQ(undo_redo->get_history_count(), 2);
	EXPECT_EQ(undo_redo->get_current_action(), 1);
	EXPECT_EQ(undo_redo->get_current_action_name(), "B");
	EXPECT_EQ(undo_redo->get_action_name(0), "A");
	undo_redo->undo();
	EXPECT_EQ(undo_redo->get_current_action(), 0);
	EXPECT_EQ(undo_redo->get_current_action_name(), "A");
	EXPECT_TRUE(undo_redo->has_undo());
	EXPECT_TRUE(undo_redo->has_redo());
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(counter->count, 3);
}

TEST_F(UndoRedoHistory, RefusalsWhileAnActionIsOpen) {
	commit_noted("Done", "do", "undo");
	undo_redo->create_action("Open");
	ErrorCapture errors;
	EXPECT_FALSE(undo_redo->undo());
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true. Returning: false", "undo"));
	EXPECT_FALSE(undo_redo->redo());
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true. Returning: false", "_redo"));
	EXPECT_EQ(undo_redo->get_history_count(), -1);
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true. Returning: -1", "get_history_count"));
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true. Returning: -1", "get_current_action"));
	EXPECT_EQ(undo_redo->get_current_action_name(), "");
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true. Returning: \"\"", "get_current_action_name"));
	undo_redo->clear_history();
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true.", "clear_history"));
	EXPECT_EQ(errors.count(), 6u);

	// These answer in every state.
	EXPECT_TRUE(undo_redo->has_undo());
	EXPECT_TRUE(undo_redo->has_redo());
	EXPECT_EQ(undo_redo->get_action_name(1), "Open");
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(errors.count(), 6u);
	undo_redo->commit_action();
	EXPECT_EQ(undo_redo->get_history_count(), 2);
}

TEST_F(UndoRedoHistory, RefusalsWithoutAnOpenAction) {
	const char *const no_action = "Condition \"action_level <= 0\" is true.";
	ErrorCapture errors;
	undo_redo->add_do_method(note("x"));
	undo_redo->add_undo_method(note("x"));
	undo_redo->add_do_property(target, "value", 1);
	undo_redo->add_undo_property(target, "value", 1);
	undo_redo->add_do_reference(target);
	undo_redo->add_undo_reference(target);
	undo_redo->start_force_keep_in_merge_ends();
	undo_redo->end_force_keep_in_merge_ends();
	undo_redo->commit_action();
	const char *const functions[] = { "add_do_method", "add_undo_method", "add_do_property", "add_undo_property",
		"add_do_reference", "add_undo_reference", "start_force_keep_in_merge_ends", "end_force_keep_in_merge_ends",
		"commit_action" };
	ASSERT_EQ(errors.count(), std::size(functions));
	for (size_t i = 0; i < std::size(functions); i++) {
		EXPECT_EQ(errors.reports()[i].error, no_action) << functions[i];
		EXPECT_EQ(errors.reports()[i].function, functions[i]);
	}
	EXPECT_EQ(undo_redo->get_history_count(), 0);
	EXPECT_EQ(undo_redo->get_version(), 1u);
}

TEST_F(UndoRedoHistory, BadArgumentsAreReportedFirst) {
	ErrorCapture errors;
	undo_redo->add_do_method(Callable());
	undo_redo->add_undo_method(Callable(target, "no_such_method"));
	undo_redo->add_do_property(nullptr, "value", 1);
	undo_redo->add_undo_property(nullptr, "value", 1);
	undo_redo->add_do_reference(nullptr);
	undo_redo->add_undo_reference(nullptr);
	ASSERT_EQ(errors.count(), 6u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"!p_callable.is_valid()\" is true.");
	EXPECT_EQ(errors.reports()[0].function, "add_do_method");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"!p_callable.is_valid()\" is true.");
	EXPECT_EQ(errors.reports()[1].function, "add_undo_method");
	for (size_t i = 2; i < 6; i++) {
		EXPECT_EQ(errors.reports()[i].error, "Parameter \"p_object\" is null.");
	}
	EXPECT_EQ(errors.reports()[5].function, "add_undo_reference");
}

TEST_F(UndoRedoHistory, ActionNamesOutOfRange) {
	commit_noted("Only", "do", "undo");
	ErrorCapture errors;
	EXPECT_EQ(undo_redo->get_action_name(-1), "");
	EXPECT_EQ(errors.last().error, "Index p_id = -1 is out of bounds (actions.size() = 1).");
	EXPECT_EQ(undo_redo->get_action_name(1), "");
	EXPECT_EQ(errors.last().error, "Index p_id = 1 is out of bounds (actions.size() = 1).");
	EXPECT_EQ(errors.last().function, "get_action_name");
}

// Clearing and destruction.

TEST_F(UndoRedoHistory, ClearingBumpsTheVersionOnlyWhenAsked) {
	commit_noted("A", "do", "undo");
	undo_redo->clear_history(false);
	EXPECT_EQ(undo_redo->get_history_count(), 0);
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	EXPECT_EQ(undo_redo->get_version(), 2u);
	EXPECT_EQ(counter->count, 1);

	undo_redo->clear_history();
	EXPECT_EQ(undo_redo->get_version(), 3u);
	EXPECT_EQ(counter->count, 2);
}

// References.

// Plain and reference-counted targets of the four reference operations of an action.
struct ReferenceTargets {
	ObjectID do_plain;
	ObjectID undo_plain;
	Ref<RefCounted> do_counted;
	Ref<RefCounted> undo_counted;

	void add_to(UndoRedo *p_undo_redo) {
		Object *plain_for_do = memnew(Object);
		Object *plain_for_undo = memnew(Object);
		do_plain = plain_for_do->get_instance_id();
		undo_plain = plain_for_undo->get_instance_id();
		do_counted.instantiate();
		undo_counted.instantiate();
		p_undo_redo->add_do_reference(plain_for_do);
		p_undo_redo->add_undo_reference(plain_for_undo);
		p_undo_redo->add_do_reference(do_counted.ptr());
		p_undo_redo->add_undo_reference(undo_counted.ptr());
	}
	bool alive(ObjectID p_id) const { return ObjectDB::get_instance(p_id) != nullptr; }
	// Deletes what the history did not, so that the test leaks nothing.
	void free_survivors() const {
		for (ObjectID id : { do_plain, undo_plain }) {
			if (Object *object = ObjectDB::get_instance(id)) {
				memdelete(object);
			}
		}
	}
};

TEST_F(UndoRedoHistory, ReferencesKeepCountedTargetsAlive) {
	ReferenceTargets targets;
	undo_redo->create_action("Hold");
	targets.add_to(undo_redo);
	undo_redo->commit_action();
	EXPECT_EQ(targets.do_counted->get_reference_count(), 2);
	EXPECT_EQ(targets.undo_counted->get_reference_count(), 2);

	// The history alone keeps a counted target once every other holder is gone.
	Ref<RefCounted> only_history;
	only_history.instantiate();
	const ObjectID id = only_history->get_instance_id();
	undo_redo->create_action("Hold more");
	undo_redo->add_undo_property(only_history.ptr(), "meta_value", 1);
	undo_redo->commit_action();
	only_history.unref();
	EXPECT_NE(ObjectDB::get_instance(id), nullptr);
	undo_redo->clear_history();
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
	targets.free_survivors();
}

TEST_F(UndoRedoHistory, CapDropsTheOldestActionAndReleasesItsUndoReferences) {
	undo_redo->set_max_steps(2);
	ReferenceTargets targets;
	undo_redo->create_action("A");
	targets.add_to(undo_redo);
	undo_redo->commit_action();
	commit_noted("B", "do b", "undo b");
	EXPECT_TRUE(targets.alive(targets.undo_plain));
	commit_noted("C", "do c", "undo c");

	EXPECT_EQ(undo_redo->get_history_count(), 2);
	EXPECT_EQ(undo_redo->get_current_action(), 1);
	EXPECT_EQ(undo_redo->get_action_name(0), "B");
	EXPECT_EQ(undo_redo->get_action_name(1), "C");
	EXPECT_FALSE(targets.alive(targets.undo_plain));
	EXPECT_EQ(targets.undo_counted->get_reference_count(), 1);
	// The do side of a done action is not released: the history only forgets it.
	EXPECT_TRUE(targets.alive(targets.do_plain));
	EXPECT_EQ(targets.do_counted->get_reference_count(), 1);
	EXPECT_EQ(undo_redo->get_version(), 4u);
	targets.free_survivors();
}

TEST_F(UndoRedoHistory, NewActionAfterUndoReleasesTheUndoneDoReferences) {
	ReferenceTargets targets;
	undo_redo->create_action("A");
	targets.add_to(undo_redo);
	undo_redo->commit_action();
	undo_redo->undo();
	EXPECT_TRUE(targets.alive(targets.do_plain));

	commit_noted("B", "do b", "undo b");
	EXPECT_FALSE(targets.alive(targets.do_plain));
	EXPECT_EQ(targets.do_counted->get_reference_count(), 1);
	EXPECT_TRUE(targets.alive(targets.undo_plain));
	EXPECT_EQ(targets.undo_counted->get_reference_count(), 1);
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	targets.free_survivors();
}

TEST_F(UndoRedoHistory, EndsMergeReleasesTheDroppedDoReferences) {
	ReferenceTargets targets;
	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	targets.add_to(undo_redo);
	undo_redo->commit_action();
	undo_redo->create_action("Drag", UndoRedo::MERGE_ENDS);
	undo_redo->commit_action();
	EXPECT_FALSE(targets.alive(targets.do_plain));
	EXPECT_EQ(targets.do_counted->get_reference_count(), 1);
	EXPECT_TRUE(targets.alive(targets.undo_plain));
	targets.free_survivors();
}

TEST_F(UndoRedoHistory, DestructionEmitsOnceAndReleasesUndoAndRedoSideReferences) {
	ReferenceTargets done;
	ReferenceTargets undone;
	undo_redo->create_action("Done");
	done.add_to(undo_redo);
	undo_redo->commit_action();
	undo_redo->create_action("Undone");
	undone.add_to(undo_redo);
	undo_redo->commit_action();
	undo_redo->undo();
	counter->count = 0;

	memdelete(undo_redo);
	undo_redo = nullptr;
	EXPECT_EQ(counter->count, 1);
	EXPECT_FALSE(done.alive(done.undo_plain));
	EXPECT_TRUE(done.alive(done.do_plain));
	// An undone action's undo references name objects the undo gave back to their owners.
	EXPECT_TRUE(undone.alive(undone.undo_plain));
	EXPECT_FALSE(undone.alive(undone.do_plain));
	for (const ReferenceTargets *targets : { &done, &undone }) {
		EXPECT_EQ(targets->do_counted->get_reference_count(), 1);
		EXPECT_EQ(targets->undo_counted->get_reference_count(), 1);
	}
	done.free_survivors();
	undone.free_survivors();
}

TEST_F(UndoRedoHistory, DestructionWithAnOpenActionStillReleasesItsReferences) {
	ReferenceTargets building;
	undo_redo->create_action("Never committed");
	building.add_to(undo_redo);
	ErrorCapture errors;
	memdelete(undo_redo);
	undo_redo = nullptr;
	EXPECT_TRUE(errors.has_error("Condition \"action_level > 0\" is true.", "clear_history"));
	EXPECT_EQ(counter->count, 0);
	EXPECT_FALSE(building.alive(building.do_plain));
	EXPECT_EQ(building.do_counted->get_reference_count(), 1);
	EXPECT_EQ(building.undo_counted->get_reference_count(), 1);
	building.free_survivors();
}

TEST_F(UndoRedoHistory, HistoryNeverDeletesItself) {
	undo_redo->create_action("Self");
	undo_redo->add_do_reference(undo_redo);
	undo_redo->commit_action();
	undo_redo->undo();
	commit_noted("Next", "do", "undo");
	EXPECT_EQ(undo_redo->get_history_count(), 1);
}

// Code run by the history must not change it under the running loop.

class MeddlingTarget : public Object {
	OVCLASS(MeddlingTarget, Object);

public:
	UndoRedo *history = nullptr;
	void meddle() {
		history->clear_history();
		history->undo();
		history->redo();
		history->create_action("Inside");
		history->commit_action();
	}
};

TEST_F(UndoRedoHistory, OperationsCannotChangeTheHistoryTheyRunIn) {
	MeddlingTarget *meddler = memnew(MeddlingTarget);
	meddler->history = undo_redo;
	undo_redo->create_action("Meddle");
	undo_redo->add_do_method(callable_mp(meddler, &MeddlingTarget::meddle));
	undo_redo->add_do_method(note("still runs"));
	undo_redo->add_undo_method(callable_mp(meddler, &MeddlingTarget::meddle));
	ErrorCapture errors;
	undo_redo->commit_action();
	EXPECT_EQ(take_journal(), Entries({ "still runs" }));
	EXPECT_TRUE(errors.has_error("Condition \"busy_depth > 0\" is true.", "clear_history"));
	EXPECT_TRUE(errors.has_error("Condition \"busy_depth > 0\" is true.", "undo"));
	EXPECT_TRUE(errors.has_error("Condition \"busy_depth > 0\" is true.", "create_action"));
	EXPECT_TRUE(errors.has_error("Condition \"action_level <= 0\" is true.", "commit_action"));
	EXPECT_EQ(undo_redo->get_history_count(), 1);
	EXPECT_EQ(undo_redo->get_version(), 2u);

	EXPECT_TRUE(undo_redo->undo());
	EXPECT_EQ(undo_redo->get_current_action(), -1);
	EXPECT_EQ(undo_redo->get_version(), 1u);
	memdelete(meddler);
}

TEST_F(UndoRedoHistory, CommitListenerMayOpenTheNextAction) {
	// The listener runs once the history is consistent again, so it may build on it.
	struct Handler {
		static void on_commit(void *p_data, const String &) {
			UndoRedo *history = static_cast<UndoRedo *>(p_data);
			if (history->get_history_count() == 1) {
				history->create_action("Follow-up");
				history->commit_action();
			}
		}
	};
	undo_redo->set_commit_listener(&Handler::on_commit, undo_redo);
	commit_noted("First", "do", "undo");
	EXPECT_EQ(undo_redo->get_history_count(), 2);
	EXPECT_EQ(undo_redo->get_current_action_name(), "Follow-up");
	EXPECT_EQ(undo_redo->get_version(), 3u);
}

} // namespace
