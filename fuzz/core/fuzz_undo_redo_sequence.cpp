#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/object/undo_redo.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include "fuzz/core/fuzz_object_byte_reader.h"
#include "tests/core/os/test_os.h"

#include <cstdlib>
#include <vector>

// Scripts drive a history in any order, with targets freed at any time: every call must end in a
// report or a change that keeps the version arithmetic, and nothing may leak.

namespace {

class FuzzUndoTarget : public Object {
	OVCLASS(FuzzUndoTarget, Object);

public:
	UndoRedo *history = nullptr;
	int64_t pokes = 0;

	void poke(int64_t p_amount) { pokes = int64_t(uint64_t(pokes) + uint64_t(p_amount)); }
	// Code run by the history that tries to change it.
	void meddle() {
		history->undo();
		history->redo();
		history->clear_history();
		history->create_action("inside");
		history->commit_action();
	}

protected:
	static void _bind_methods() { ClassDB::bind_method("poke", &FuzzUndoTarget::poke); }
};

int64_t static_calls = 0;

void static_call() {
	static_calls++;
}

void note_method(void *, Object *, const StringName &, const Variant **p_args, int p_argcount) {
	for (int i = 0; i < p_argcount; i++) {
		(void)p_args[i]->get_type();
	}
}

void note_property(void *, Object *p_target, const StringName &, const Variant &) {
	if (p_target != nullptr) {
		(void)p_target->get_instance_id();
	}
}

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

const char *const ACTION_NAMES[] = { "a", "b", "" };

// The state the fuzzer drives, with the version it expects.
struct Session {
	ObjectFuzzReader &r;
	TestOS &os;
	UndoRedo *history = memnew(UndoRedo);
	ObjectID target_id;
	std::vector<ObjectID> plain_objects; // Handed to the history; deleted at the end if it did not.
	Ref<RefCounted> counted;
	uint64_t expected_version = 1;

	Session(ObjectFuzzReader &p_reader, TestOS &p_os) :
			r(p_reader), os(p_os) {}

	FuzzUndoTarget *target() {
		Object *live = ObjectDB::get_instance(target_id);
		if (live == nullptr) {
			FuzzUndoTarget *fresh = memnew(FuzzUndoTarget);
			fresh->history = history;
			target_id = fresh->get_instance_id();
			plain_objects.push_back(target_id);
			return fresh;
		}
		return static_cast<FuzzUndoTarget *>(live);
	}

	Object *some_object() {
		switch (r.byte() % 4) {
			case 0:
				return nullptr;
			case 1: {
				Object *plain = memnew(Object);
				plain_objects.push_back(plain->get_instance_id());
				return plain;
			}
			case 2:
				// Dropped at the next step: from then on only the history keeps it.
				counted.instantiate();
				return counted.ptr();
			default:
				return target();
		}
	}

	Callable some_callable() {
		switch (r.byte() % 5) {
			case 0:
				return Callable(target(), "poke").bind(r.number());
			case 1:
				return callable_mp_static(&static_call);
			case 2:
				return callable_mp(target(), &FuzzUndoTarget::meddle);
			case 3:
				return Callable(target(), "poke");
			default:
				return Callable();
		}
	}

	void step() {
		counted.unref();
		const int level = history->get_action_level();
		switch (r.byte() % 14) {
			case 0:
				os.ticks_usec += uint64_t(r.byte()) * 10000;
				history->create_action(ACTION_NAMES[r.byte() % 3], UndoRedo::MergeMode(r.byte() % 4), r.byte() % 2 == 0);
				break;
			case 1: {
				const bool merging = history->is_merge_in_progress();
				history->commit_action(r.byte() % 2 == 0);
				if (level == 1 && !merging) {
					expected_version++;
				}
				break;
			}
			case 2:
				history->add_do_method(some_callable());
				break;
			case 3:
				history->add_undo_method(some_callable());
				break;
			case 4:
				history->add_do_property(some_object(), StringName(r.text()), r.value(nullptr));
				break;
			case 5:
				history->add_undo_property(some_object(), StringName(r.text()), r.value(nullptr));
				break;
			case 6:
				history->add_do_reference(some_object());
				break;
			case 7:
				history->add_undo_reference(some_object());
				break;
			case 8:
				if (r.byte() % 2 == 0) {
					history->start_force_keep_in_merge_ends();
				} else {
					history->end_force_keep_in_merge_ends();
				}
				break;
			case 9:
				if (history->undo()) {
					expected_version--;
				}
				break;
			case 10:
				if (history->redo()) {
					expected_version++;
				}
				break;
			case 11: {
				const bool bump = r.byte() % 2 == 0;
				history->clear_history(bump);
				if (level == 0 && bump) {
					expected_version++;
				}
				break;
			}
			case 12:
				history->set_max_steps(int32_t(r.byte() % 5) - 1);
				break;
			default:
				memdelete(target());
				break;
		}
		check(history->get_version() == expected_version);
		if (history->get_action_level() == 0) {
			const int32_t count = history->get_history_count();
			const int32_t current = history->get_current_action();
			check(current >= -1 && current < count);
			check(history->has_undo() == (current >= 0));
			check(history->has_redo() == (current + 1 < count));
			(void)history->get_current_action_name();
		}
	}

	void finish() {
		counted.unref();
		memdelete(history);
		for (ObjectID id : plain_objects) {
			if (Object *survivor = ObjectDB::get_instance(id)) {
				memdelete(survivor);
			}
		}
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static TestOS os;
	static const bool ready = [] {
		// Constants and signals are registered on the main thread only.
		Thread::make_main_thread();
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<UndoRedo>();
		ClassDB::register_class<FuzzUndoTarget>();
		// The class database lives for the whole run; its teardown gives its records back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;

	ObjectFuzzReader r{ p_data, p_size };
	Session session(r, os);
	if (r.byte() % 2 == 0) {
		session.history->set_method_listener(&note_method, nullptr);
		session.history->set_property_listener(&note_property, nullptr);
	}
	while (r.more()) {
		session.step();
	}
	session.finish();
	return 0;
}
