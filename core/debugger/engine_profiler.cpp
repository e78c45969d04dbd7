#include "core/debugger/engine_profiler.h"

#include "core/debugger/engine_debugger.h"
#include "core/object/class_db.h"

namespace {

void engine_profiler_toggle(void *p_user, bool p_enable, const Array &p_opts) {
	static_cast<EngineProfiler *>(p_user)->toggle(p_enable, p_opts);
}

void engine_profiler_add(void *p_user, const Array &p_data) {
	static_cast<EngineProfiler *>(p_user)->add(p_data);
}

void engine_profiler_tick(void *p_user, double p_frame_time, double p_process_time, double p_physics_time,
		double p_physics_frame_time) {
	static_cast<EngineProfiler *>(p_user)->tick(p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
}

} // namespace

void EngineProfiler::toggle(bool p_enable, const Array &p_opts) {
	_ov_call__toggle(p_enable, p_opts);
}

void EngineProfiler::add(const Array &p_data) {
	_ov_call__add_frame(p_data);
}

void EngineProfiler::tick(double p_frame_time, double p_process_time, double p_physics_time,
		double p_physics_frame_time) {
	_ov_call__tick(p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
}

Error EngineProfiler::bind(const String &p_name) {
	FAIL_COND_V(is_bound(), ERR_ALREADY_IN_USE);
	const EngineDebugger::Profiler profiler(this, &engine_profiler_toggle, &engine_profiler_add, &engine_profiler_tick);
	const StringName name(p_name);
	if (EngineDebugger::has_profiler(name)) {
		// The registry reports the taken name and keeps its entry; this profiler stays unbound, so that
		// its unbind can never remove the other one's entry.
		EngineDebugger::register_profiler(name, profiler);
		return ERR_ALREADY_EXISTS;
	}
	registration = p_name;
	EngineDebugger::register_profiler(name, profiler);
	return OK;
}

Error EngineProfiler::unbind() {
	FAIL_COND_V(!is_bound(), ERR_UNCONFIGURED);
	EngineDebugger::unregister_profiler(StringName(registration));
	registration = String();
	return OK;
}

EngineProfiler::~EngineProfiler() {
	if (is_bound()) {
		unbind();
	}
}

void EngineProfiler::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(bool, Array)>::describe("_toggle"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(Array)>::describe("_add_frame"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<void(double, double, double, double)>::describe("_tick"));
}
