// The registry of display-server back ends: a fixed table whose last entry is always "headless".

#include "servers/display/display_server.h"

#include "servers/display/display_server_headless.h"

// Preset before any code runs (constant initialisation), so a back end may register at any time.
DisplayServer::DisplayServerCreate DisplayServer::server_create_functions[DisplayServer::MAX_SERVERS] = {
	{ "headless", &DisplayServerHeadless::create_func, &DisplayServerHeadless::get_rendering_drivers_func },
};
int32_t DisplayServer::server_create_count = 1;

void DisplayServer::register_create_function(const char *p_name, CreateFunction p_function,
		GetRenderingDriversFunction p_get_drivers) {
	FAIL_COND(server_create_count == MAX_SERVERS);
	// The headless entry moves one place on and the new back end takes its old place.
	server_create_functions[server_create_count] = server_create_functions[server_create_count - 1];
	server_create_functions[server_create_count - 1] = { p_name, p_function, p_get_drivers };
	server_create_count++;
}

int32_t DisplayServer::get_create_function_count() {
	return server_create_count;
}

const char *DisplayServer::get_create_function_name(int32_t p_index) {
	FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].name;
}

Vector<String> DisplayServer::get_create_function_rendering_drivers(int32_t p_index) {
	FAIL_INDEX_V(p_index, server_create_count, Vector<String>());
	return server_create_functions[p_index].get_rendering_drivers_function();
}

DisplayServer *DisplayServer::create(int32_t p_index, const String &p_rendering_driver, WindowMode p_mode,
		VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution,
		int32_t p_screen, int32_t p_context, int64_t p_parent_window, Error &r_error) {
	FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].create_function(p_rendering_driver, p_mode, p_vsync_mode, p_flags,
			p_position, p_resolution, p_screen, p_context, p_parent_window, r_error);
}
