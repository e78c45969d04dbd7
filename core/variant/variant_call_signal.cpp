#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant_call_misc.h"
#include "core/variant/variant_call_misc_entries.h"

namespace {

int64_t signal_get_object_id(const Signal &p_base) {
	return int64_t(p_base.get_object_id());
}

// connect and disconnect change the connections of the object the signal names, not the value.
int64_t signal_connect(const Signal &p_base, const Callable &p_callable, int32_t p_flags) {
	Signal signal = p_base;
	return int64_t(signal.connect(p_callable, uint32_t(p_flags)));
}

void signal_disconnect(const Signal &p_base, const Callable &p_callable) {
	Signal signal = p_base;
	signal.disconnect(p_callable);
}

// A failed emission is reported by the object's own emission, or not at all for a freed object.
struct SignalEmit {
	using Base = Signal;
	static constexpr bool HAS_RESULT = false;
	static constexpr Variant::Type RESULT_TYPE = Variant::NIL;
	static constexpr int32_t ARGUMENT_COUNT = 0;
	static constexpr Variant::Type ARGUMENT_TYPE = Variant::NIL;
	static void run(const Signal &p_base, const Variant **p_args, int p_argcount, Variant &, Callable::CallError &) {
		p_base.emit(p_args, p_argcount);
	}
};

template <auto F>
void bind_signal(const char *p_name, BuiltinMethodKind p_kind = BuiltinMethodKind::CONST,
		const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_fixed_builtin_method<Signal, F>(Variant::SIGNAL, p_name, p_kind, p_defaults);
}

} // namespace

void register_builtin_methods_signal() {
	bind_signal<&Signal::is_null>("is_null");
	bind_signal<&Signal::get_object>("get_object");
	bind_signal<signal_get_object_id>("get_object_id");
	bind_signal<&Signal::get_name>("get_name");
	bind_signal<signal_connect>("connect", BuiltinMethodKind::MUTATING, defaults_int32(0));
	bind_signal<signal_disconnect>("disconnect", BuiltinMethodKind::MUTATING);
	bind_signal<&Signal::is_connected>("is_connected");
	bind_signal<&Signal::get_connections>("get_connections");
	bind_signal<&Signal::has_connections>("has_connections");
	register_vararg_builtin_method<SignalEmit>(Variant::SIGNAL, "emit");
}
