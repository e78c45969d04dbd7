#pragma once

#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/variant/array.h"

// A profiler as an object: a script, an extension or an engine class derives from it and supplies
// `_toggle`, `_add_frame` and `_tick`; `bind` registers it with the engine debugger's profiler
// registry under a name and `unbind` removes it. The registry holds a plain pointer, so a bound
// profiler unbinds itself when it is destroyed.
class EngineProfiler : public RefCounted {
	OVCLASS(EngineProfiler, RefCounted);

	String registration; // The name it is bound under; empty when unbound.

protected:
	static void _bind_methods();

	OVVIRTUAL(_toggle, void(bool, Array))
	OVVIRTUAL(_add_frame, void(Array))
	OVVIRTUAL(_tick, void(double, double, double, double))

public:
	// Native subclasses override these; the base forwards to the script-overridable virtuals.
	virtual void toggle(bool p_enable, const Array &p_opts);
	virtual void add(const Array &p_data);
	virtual void tick(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time);

	// ERR_ALREADY_IN_USE when already bound; ERR_ALREADY_EXISTS, unbound, when another profiler holds
	// the name.
	Error bind(const String &p_name);
	// ERR_UNCONFIGURED when not bound. An active profiler is switched off on the way out.
	Error unbind();
	bool is_bound() const { return !registration.is_empty(); }

	EngineProfiler() = default;
	~EngineProfiler() override;
};
