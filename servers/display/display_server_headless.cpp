#include "servers/display/display_server_headless.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "servers/display/native_menu.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"

DisplayServer *DisplayServerHeadless::create_func(const String &p_rendering_driver, WindowMode p_mode,
		VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution,
		int32_t p_screen, int32_t p_context, int64_t p_parent_window, Error &r_error) {
	r_error = OK;
	// The rendering server, initialised after the display server, then builds the dummy renderer.
	RasterizerDummy::make_current();
	return memnew(DisplayServerHeadless);
}

Vector<String> DisplayServerHeadless::get_rendering_drivers_func() {
	Vector<String> drivers;
	drivers.push_back("dummy");
	return drivers;
}

DisplayServerHeadless::DisplayServerHeadless() {
	native_menu = memnew(NativeMenu);
	if (Input *input = Input::get_singleton()) {
		input->set_event_dispatch_function(_deliver_input_events);
	}
}

DisplayServerHeadless::~DisplayServerHeadless() {
	if (native_menu != nullptr) {
		memdelete(native_menu);
		native_menu = nullptr;
	}
	input_event_callback = Callable();
}

void DisplayServerHeadless::process_events() {
	if (Input *input = Input::get_singleton()) {
		input->flush_buffered_events();
	}
}

void DisplayServerHeadless::_deliver_input_events(const Ref<InputEvent> &p_event) {
	// Input outlives its display servers; events after this one is gone are dropped.
	if (DisplayServerHeadless *headless = Object::cast_to<DisplayServerHeadless>(get_singleton())) {
		headless->_deliver_input_event(p_event);
	}
}

void DisplayServerHeadless::_deliver_input_event(const Ref<InputEvent> &p_event) {
	if (!input_event_callback.is_valid()) {
		return;
	}
	const Variant event = p_event;
	const Variant *arguments[1] = { &event };
	Variant result;
	Callable::CallError call_error;
	input_event_callback.callp(arguments, 1, result, call_error);
}
