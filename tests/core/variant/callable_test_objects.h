#pragma once

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "tests/core/object/script_test_stubs.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"

// A call target that records what reaches it, through bound methods. "record" takes any arguments
// and answers how many it got; "rpc_id" stands for the networking layer and answers `rpc_result`;
// "sum3" takes exactly three integers.
class CallTarget : public Object {
	OVCLASS(CallTarget, Object);

public:
	Vector<Variant> received; // The last call's arguments.
	StringName last_method;
	int calls = 0;
	int64_t rpc_result = 0; // What "rpc_id" returns.

	int64_t sum3(int64_t p_a, int64_t p_b, int64_t p_c) { return p_a * 100 + p_b * 10 + p_c; }

	Variant record(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		_keep("record", p_args, p_argcount);
		r_error.error = Callable::CallError::CALL_OK;
		return p_argcount;
	}

	Variant rpc_id(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		_keep("rpc_id", p_args, p_argcount);
		r_error.error = Callable::CallError::CALL_OK;
		return rpc_result;
	}

private:
	void _keep(const StringName &p_method, const Variant **p_args, int p_argcount) {
		calls++;
		last_method = p_method;
		received = Vector<Variant>();
		for (int i = 0; i < p_argcount; i++) {
			received.push_back(*p_args[i]);
		}
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("sum3", &CallTarget::sum3);
		ClassDB::_bind_vararg_method(create_vararg_method_bind(&CallTarget::record, MethodInfo("record")), "record",
				Vector<Variant>(), false);
		ClassDB::_bind_vararg_method(create_vararg_method_bind(&CallTarget::rpc_id, MethodInfo("rpc_id")), "rpc_id",
				Vector<Variant>(), false);
	}
};

// A call target without an "rpc_id" of its own.
class PlainTarget : public Object {
	OVCLASS(PlainTarget, Object);
};

// A script loaded from a resource file, so that texts of its objects name the file.
class FileScript : public ScriptStub {
	OVCLASS(FileScript, Script);

	class Instance : public ScriptInstanceStub {
	public:
		Ref<Script> script;

		void validate_property(PropertyInfo &) const override {}
		Variant::Type get_property_type(const StringName &, bool *r_is_valid) const override {
			if (r_is_valid != nullptr) {
				*r_is_valid = false;
			}
			return Variant::NIL;
		}
		void notification(int, bool) override {}
		Ref<Script> get_script() const override { return script; }
	};

public:
	bool can_instantiate() const override { return true; }
	ScriptInstance *instance_create(Object *) override {
		Instance *instance = memnew(Instance);
		instance->script = Ref<Script>(this);
		return instance;
	}

	// Attaches a new script with the path to the object.
	static void attach(Object *p_object, const String &p_path) {
		Ref<FileScript> script;
		script.instantiate();
		script->set_path(p_path);
		p_object->set_script(Variant(script.ptr()));
	}
};

inline void ensure_callable_targets_registered() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<CallTarget>();
		ClassDB::register_class<PlainTarget>();
		ClassDB::register_class<FileScript>();
	}
}
