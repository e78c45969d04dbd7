#pragma once

#include "core/object/object.h"
#include "core/object/ov_virtual.h"

// The object the frame loop drives: told when the run starts and ends, before and after every fixed
// physics tick, and once per physics tick and per frame with the elapsed seconds. A true answer from
// either process call ends the run. The scene tree is the usual subclass.
class MainLoop : public Object {
	OVCLASS(MainLoop, Object);

protected:
	static void _bind_methods();

public:
	enum {
		NOTIFICATION_OS_MEMORY_WARNING = 2009,
		NOTIFICATION_TRANSLATION_CHANGED = 2010,
		NOTIFICATION_WM_ABOUT = 2011,
		NOTIFICATION_CRASH = 2012,
		NOTIFICATION_OS_IME_UPDATE = 2013,
		NOTIFICATION_APPLICATION_RESUMED = 2014,
		NOTIFICATION_APPLICATION_PAUSED = 2015,
		NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
		NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
		NOTIFICATION_TEXT_SERVER_CHANGED = 2018,
		NOTIFICATION_APPLICATION_PIP_MODE_ENTERED = 2019,
		NOTIFICATION_APPLICATION_PIP_MODE_EXITED = 2020,
	};

	// Scripts and extension classes implement the four callbacks under these names.
	OVVIRTUAL(_initialize, void())
	OVVIRTUAL(_physics_process, bool(double))
	OVVIRTUAL(_process, bool(double))
	OVVIRTUAL(_finalize, void())

	// The base callbacks forward to the script's or the extension's implementation; without one they
	// do nothing, and both process calls answer false.
	virtual void initialize();
	virtual void begin_physics_tick() {}
	virtual bool physics_process(double p_time);
	virtual void end_physics_tick() {}
	virtual bool process(double p_time);
	// Detaches the script after the run.
	virtual void finalize();
};
