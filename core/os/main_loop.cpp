#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"

void MainLoop::_bind_methods() {
	OVType *type = get_ovtype_static();
	static const struct {
		const char *name;
		int64_t value;
	} NOTIFICATIONS[] = {
		{ "NOTIFICATION_OS_MEMORY_WARNING", NOTIFICATION_OS_MEMORY_WARNING },
		{ "NOTIFICATION_TRANSLATION_CHANGED", NOTIFICATION_TRANSLATION_CHANGED },
		{ "NOTIFICATION_WM_ABOUT", NOTIFICATION_WM_ABOUT },
		{ "NOTIFICATION_CRASH", NOTIFICATION_CRASH },
		{ "NOTIFICATION_OS_IME_UPDATE", NOTIFICATION_OS_IME_UPDATE },
		{ "NOTIFICATION_APPLICATION_RESUMED", NOTIFICATION_APPLICATION_RESUMED },
		{ "NOTIFICATION_APPLICATION_PAUSED", NOTIFICATION_APPLICATION_PAUSED },
		{ "NOTIFICATION_APPLICATION_FOCUS_IN", NOTIFICATION_APPLICATION_FOCUS_IN },
		{ "NOTIFICATION_APPLICATION_FOCUS_OUT", NOTIFICATION_APPLICATION_FOCUS_OUT },
		{ "NOTIFICATION_TEXT_SERVER_CHANGED", NOTIFICATION_TEXT_SERVER_CHANGED },
		{ "NOTIFICATION_APPLICATION_PIP_MODE_ENTERED", NOTIFICATION_APPLICATION_PIP_MODE_ENTERED },
		{ "NOTIFICATION_APPLICATION_PIP_MODE_EXITED", NOTIFICATION_APPLICATION_PIP_MODE_EXITED },
	};
	for (const auto &notification : NOTIFICATIONS) {
		type->bind_integer_constant(StringName(), notification.name, notification.value);
	}
	type->add_signal(MethodInfo("on_request_permissions_result", PropertyInfo(Variant::STRING, "permission"),
			PropertyInfo(Variant::BOOL, "granted")));

	const StringName class_name = get_class_static();
	ClassDB::add_virtual_method(class_name, OVVirtualSignature<void()>::describe("_initialize"));
	ClassDB::add_virtual_method(class_name, OVVirtualSignature<bool(double)>::describe("_physics_process"));
	ClassDB::add_virtual_method(class_name, OVVirtualSignature<bool(double)>::describe("_process"));
	ClassDB::add_virtual_method(class_name, OVVirtualSignature<void()>::describe("_finalize"));
}

void MainLoop::initialize() {
	_ov_call__initialize();
}

bool MainLoop::physics_process(double p_time) {
	bool quit = false;
	return _ov_call__physics_process(quit, p_time) && quit;
}

bool MainLoop::process(double p_time) {
	bool quit = false;
	return _ov_call__process(quit, p_time) && quit;
}

void MainLoop::finalize() {
	_ov_call__finalize();
	set_script_instance(nullptr);
}
