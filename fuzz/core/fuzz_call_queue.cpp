#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdlib>

#include "fuzz/core/fuzz_object_byte_reader.h"

#include <vector>

// Deferred calls carry script arguments in any number, to objects that may be freed before the
// flush: pushes, notifications, sets, frees, flushes and clears in any order must stay sound.

namespace {

class FuzzQueueTarget : public Object {
	OVCLASS(FuzzQueueTarget, Object);

public:
	int64_t calls = 0;
	Variant last;
	Variant any(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		calls++;
		r_error.error = Callable::CallError::CALL_OK;
		return p_argcount > 0 ? *p_args[0] : Variant();
	}
	void one(const Variant &p_value) { last = p_value; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("one", &FuzzQueueTarget::one);
		ClassDB::Lock lock(ClassDB::Lock::WRITE);
		ClassDB::_bind_vararg_method(create_vararg_method_bind(&FuzzQueueTarget::any, MethodInfo("any")), "any",
				Vector<Variant>(), false);
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<FuzzQueueTarget>();
		// The class database lives for the whole run; its teardown gives its records back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;

	ObjectFuzzReader r{ p_data, p_size };
	CallQueue queue(nullptr, 1 + r.byte() % 4);
	FuzzQueueTarget *target = memnew(FuzzQueueTarget);
	while (r.more()) {
		switch (r.byte() % 7) {
			case 0: {
				const int count = r.byte() % 201;
				std::vector<Variant> values;
				std::vector<const Variant *> pointers;
				values.reserve(size_t(count));
				for (int i = 0; i < count; i++) {
					values.push_back(Variant(r.number()));
				}
				for (const Variant &value : values) {
					pointers.push_back(&value);
				}
				queue.push_callp(target, r.byte() % 2 == 0 ? "any" : "one", pointers.data(), count, r.byte() % 2 == 0);
				break;
			}
			case 1:
				queue.push_notification(target, int(r.number() % 70000));
				break;
			case 2:
				queue.push_set(target, StringName(r.text()), r.value(nullptr));
				break;
			case 3:
				memdelete(target);
				target = memnew(FuzzQueueTarget);
				break;
			case 4:
				queue.flush();
				break;
			case 5:
				queue.clear();
				break;
			default:
				queue.print_statistics();
				break;
		}
	}
	queue.flush();
	memdelete(target);
	return 0;
}
