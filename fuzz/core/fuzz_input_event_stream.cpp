#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/input_registration.h"
#include "core/math/rect2.h"
#include "core/object/class_db.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/variant/variant_construct.h"

#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstdlib>

// Event sequences as scripts and other threads may hand them to the input object: any class, any
// field values (button 0 or far past the last, NaN positions, negative touch indices, huge device
// ids), with the buffering and emulation flags switched as the bytes say, parsed and flushed against
// a fixed map of actions. Nothing may crash or read out of bounds.

namespace {

void fuzz_input_event_stream_dispatch(const Ref<InputEvent> &p_event) {
	(void)p_event->as_text();
}

float fuzz_input_event_stream_float(FuzzByteReader &r_reader) {
	return r_reader.take<float>();
}

Vector2 fuzz_input_event_stream_vector(FuzzByteReader &r_reader) {
	const float x = r_reader.take<float>();
	const float y = r_reader.take<float>();
	return Vector2(x, y);
}

Ref<InputEvent> fuzz_input_event_stream_make(FuzzByteReader &r_reader) {
	const uint8_t kind = r_reader.take<uint8_t>();
	const int32_t device = r_reader.take<int32_t>();
	const bool pressed = (r_reader.take<uint8_t>() & 1) != 0;
	Ref<InputEvent> made;
	switch (kind % 10) {
		case 0: {
			Ref<InputEventKey> key;
			key.instantiate();
			key->set_keycode(Key(r_reader.take<uint32_t>() & KEY_CODE_MASK));
			key->set_physical_keycode(Key(r_reader.take<uint32_t>() & KEY_CODE_MASK));
			key->set_pressed(pressed);
			key->set_echo((kind & 0x10) != 0);
			key->set_shift_pressed((kind & 0x20) != 0);
			made = key;
		} break;
		case 1: {
			Ref<InputEventMouseButton> button;
			button.instantiate();
			button->set_button_index(MouseButton(r_reader.take<int32_t>()));
			button->set_pressed(pressed);
			button->set_position(fuzz_input_event_stream_vector(r_reader));
			button->set_global_position(fuzz_input_event_stream_vector(r_reader));
			made = button;
		} break;
		case 2: {
			Ref<InputEventMouseMotion> motion;
			motion.instantiate();
			motion->set_relative(fuzz_input_event_stream_vector(r_reader));
			motion->set_global_position(fuzz_input_event_stream_vector(r_reader));
			motion->set_button_mask(r_reader.take<int32_t>());
			made = motion;
		} break;
		case 3: {
			Ref<InputEventScreenTouch> touch;
			touch.instantiate();
			touch->set_index(r_reader.take<int32_t>());
			touch->set_pressed(pressed);
			touch->set_position(fuzz_input_event_stream_vector(r_reader));
			made = touch;
		} break;
		case 4: {
			Ref<InputEventScreenDrag> drag;
			drag.instantiate();
			drag->set_index(r_reader.take<int32_t>());
			drag->set_relative(fuzz_input_event_stream_vector(r_reader));
			made = drag;
		} break;
		case 5: {
			Ref<InputEventJoypadButton> button;
			button.instantiate();
			button->set_button_index(JoyButton(r_reader.take<uint8_t>() % 128));
			button->set_pressed(pressed);
			made = button;
		} break;
		case 6: {
			Ref<InputEventJoypadMotion> motion;
			motion.instantiate();
			motion->set_axis(JoyAxis(r_reader.take<uint8_t>() % 10));
			motion->set_axis_value(fuzz_input_event_stream_float(r_reader));
			made = motion;
		} break;
		case 7: {
			Ref<InputEventAction> action;
			action.instantiate();
			static const char *const names[] = { "move", "fire", "many", "missing" };
			action->set_action(names[r_reader.take<uint8_t>() % 4]);
			action->set_pressed(pressed);
			action->set_strength(fuzz_input_event_stream_float(r_reader));
			action->set_event_index(r_reader.take<int32_t>());
			made = action;
		} break;
		case 8: {
			Ref<InputEventPanGesture> pan;
			pan.instantiate();
			pan->set_delta(fuzz_input_event_stream_vector(r_reader));
			made = pan;
		} break;
		default: {
			Ref<InputEventMIDI> midi;
			midi.instantiate();
			midi->set_pitch(r_reader.take<int32_t>());
			made = midi;
		} break;
	}
	made->set_device(device);
	return made;
}

// A fixed map: a key, a mouse button, a joypad axis and button, and one action with more bound
// events than the input object tracks.
void fuzz_input_event_stream_fill_map(InputMap *p_map) {
	p_map->add_action("move");
	p_map->action_add_event("move", InputEventKey::create_reference(KEY_A));
	p_map->action_add_event("move", InputEventJoypadMotion::create_reference(JoyAxis::LEFT_X, 1.0f, -1));
	p_map->add_action("fire");
	Ref<InputEventMouseButton> left;
	left.instantiate();
	left->set_button_index(MouseButton::LEFT);
	p_map->action_add_event("fire", left);
	p_map->action_add_event("fire", InputEventJoypadButton::create_reference(JoyButton::A, -1));
	p_map->add_action("many");
	for (uint32_t i = 0; i < 40; i++) {
		p_map->action_add_event("many", InputEventKey::create_reference(Key(KEY_B + i)));
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static Input *input = [] {
		Thread::make_main_thread();
		StringName::setup();
		register_variant_constructors();
		Object::initialize_class();
		register_input_classes();
		Input::initialize_class();
		atexit([] { ClassDB::cleanup(); });
		InputMap *map = memnew(InputMap);
		atexit([] { memdelete(InputMap::get_singleton()); });
		fuzz_input_event_stream_fill_map(map);
		Input *made = memnew(Input);
		atexit([] { memdelete(Input::get_singleton()); });
		made->set_event_dispatch_function(fuzz_input_event_stream_dispatch);
		return made;
	}();

	FuzzByteReader reader(p_data, p_size);
	const uint8_t flags = reader.take<uint8_t>();
	input->set_use_accumulated_input((flags & 1) != 0);
	input->set_agile_event_flushing((flags & 2) != 0);
	input->set_emulate_touch_from_mouse((flags & 4) != 0);
	input->set_emulate_mouse_from_touch((flags & 8) != 0);
	while (reader.more()) {
		const uint8_t step = reader.take<uint8_t>();
		if (step < 200) {
			input->parse_input_event(fuzz_input_event_stream_make(reader));
		} else if (step < 230) {
			input->flush_buffered_events();
		} else if (step < 240) {
			input->set_app_focused((step & 1) != 0);
			input->release_held_state();
		} else if (step < 245) {
			input->release_touch_emulated_mouse();
		} else if (step < 250) {
			(void)input->get_vector("move", "fire", "many", "move", fuzz_input_event_stream_float(reader));
			(void)input->is_action_just_pressed("fire");
		} else {
			Ref<InputEventMouseMotion> motion;
			motion.instantiate();
			motion->set_relative(fuzz_input_event_stream_vector(reader));
			motion->set_global_position(fuzz_input_event_stream_vector(reader));
			(void)input->warp_mouse_within_rect(motion,
					Rect2(fuzz_input_event_stream_vector(reader), fuzz_input_event_stream_vector(reader)));
		}
	}
	input->flush_buffered_events();

	// The next input starts with every action released and nothing held.
	input->set_app_focused(false);
	input->release_held_state();
	input->set_app_focused(true);
	for (const char *action : { "move", "fire", "many" }) {
		input->action_release(action);
	}
	return 0;
}
