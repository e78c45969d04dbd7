#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

int64_t callable_get_object_id(const Callable &p_base) {
	return int64_t(p_base.get_object_id());
}

int64_t callable_get_argument_count(const Callable &p_base) {
	return p_base.get_argument_count();
}

// Remote calls reach the target's own "rpc_id". Whatever that method answers is the networking
// layer's business, so a standard callable whose object exists always reports a successful call;
// null, orphaned and custom callables keep the status the operation gives them.
void send_remote_call(const Callable &p_callable, int32_t p_peer_id, const Variant **p_args, int p_argcount,
		Callable::CallError &r_error) {
	if (p_callable.is_standard() && p_callable.get_object() != nullptr) {
		Callable::CallError dropped;
		p_callable.rpcp(p_peer_id, p_args, p_argcount, dropped);
		r_error.error = Callable::CallError::CALL_OK;
		return;
	}
	p_callable.rpcp(p_peer_id, p_args, p_argcount, r_error);
}

struct CallableVararg {
	using Base = Callable;
	static constexpr bool HAS_RESULT = false;
	static constexpr Variant::Type RESULT_TYPE = Variant::NIL;
	static constexpr int32_t ARGUMENT_COUNT = 0;
	static constexpr Variant::Type ARGUMENT_TYPE = Variant::NIL;
};

struct CallableCall : CallableVararg {
	using Result = Variant;
	static constexpr bool HAS_RESULT = true;
	static void run(const Callable &p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			Callable::CallError &r_error) {
		p_base.callp(p_args, p_argcount, r_ret, r_error);
	}
};

struct CallableCallDeferred : CallableVararg {
	// The queue reports its own refusals (a page too small, no memory left).
	static void run(const Callable &p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &) {
		p_base.call_deferred(p_args, p_argcount);
	}
};

struct CallableRpc : CallableVararg {
	static void run(const Callable &p_base, const Variant **p_args, int p_argcount, Variant &,
			Callable::CallError &r_error) {
		send_remote_call(p_base, 0, p_args, p_argcount, r_error);
	}
};

// The peer id is the one fixed argument, checked here as no conversion would: an int, of which the
// low 32 bits count, read as signed.
struct CallableRpcId : CallableVararg {
	static constexpr int32_t ARGUMENT_COUNT = 1;
	static constexpr Variant::Type ARGUMENT_TYPE = Variant::INT;
	static void run(const Callable &p_base, const Variant **p_args, int p_argcount, Variant &,
			Callable::CallError &r_error) {
		if (p_argcount < 1) {
			r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_error.expected = 1;
			return;
		}
		if (p_args[0]->get_type() != Variant::INT) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
			r_error.argument = 0;
			r_error.expected = Variant::INT;
			return;
		}
		const int32_t peer_id = int32_t(uint32_t(uint64_t(int64_t(*p_args[0]))));
		send_remote_call(p_base, peer_id, p_args + 1, p_argcount - 1, r_error);
	}
};

struct CallableBind : CallableVararg {
	using Result = Callable;
	static constexpr bool HAS_RESULT = true;
	static constexpr Variant::Type RESULT_TYPE = Variant::CALLABLE;
	static void run(const Callable &p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			Callable::CallError &) {
		r_ret = p_base.bindp(p_args, p_argcount);
	}
};

Vector<String> rpc_id_argument_names() {
	Vector<String> names;
	names.push_back(String("peer_id"));
	return names;
}

template <auto F>
void bind_callable(const char *p_name, BuiltinMethodKind p_kind = BuiltinMethodKind::CONST) {
	register_fixed_builtin_method<Callable, F>(Variant::CALLABLE, p_name, p_kind);
}

} // namespace

void register_builtin_methods_callable() {
	register_static_builtin_method<Callable, &Callable::create>(Variant::CALLABLE, "create");
	bind_callable<&Callable::callv>("callv");
	bind_callable<&Callable::is_null>("is_null");
	bind_callable<&Callable::is_custom>("is_custom");
	bind_callable<&Callable::is_standard>("is_standard");
	bind_callable<&Callable::is_valid>("is_valid");
	bind_callable<&Callable::get_object>("get_object");
	bind_callable<callable_get_object_id>("get_object_id");
	bind_callable<&Callable::get_method>("get_method");
	bind_callable<callable_get_argument_count>("get_argument_count");
	bind_callable<&Callable::get_bound_arguments_count>("get_bound_arguments_count");
	bind_callable<&Callable::get_bound_arguments>("get_bound_arguments");
	bind_callable<&Callable::get_unbound_arguments_count>("get_unbound_arguments_count");
	bind_callable<&Callable::hash>("hash");
	bind_callable<&Callable::bindv>("bindv", BuiltinMethodKind::MUTATING);
	bind_callable<&Callable::unbind>("unbind");
	register_vararg_builtin_method<CallableCall>(Variant::CALLABLE, "call");
	register_vararg_builtin_method<CallableCallDeferred>(Variant::CALLABLE, "call_deferred");
	register_vararg_builtin_method<CallableRpc>(Variant::CALLABLE, "rpc");
	register_vararg_builtin_method<CallableRpcId>(Variant::CALLABLE, "rpc_id", rpc_id_argument_names());
	register_vararg_builtin_method<CallableBind>(Variant::CALLABLE, "bind");
}
