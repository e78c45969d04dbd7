#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/class_db.h"
#include "core/os/midi_driver.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"
#include "core/variant/variant_construct.h"

#include <cstdint>
#include <cstdlib>

// MIDI bytes as devices send them: any byte in any order. The parser must never read or write out
// of bounds, and every message it sends must be one a device could mean: a known kind, a channel of
// four bits, data bytes of seven bits (a pitch bend's 14). The messages reach the input object as
// MIDI input events, which it hands at once to the checking dispatch function.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

bool in_seven_bits(int32_t p_value) {
	return p_value >= 0 && p_value < 128;
}

void check_event(const Ref<InputEvent> &p_input_event) {
	const Ref<InputEventMIDI> midi = p_input_event;
	check(midi.is_valid());
	struct {
		int32_t device, channel;
		MIDIMessage message;
		int32_t pitch, velocity, instrument, pressure, controller_number, controller_value;
	} p_event = { midi->get_device(), midi->get_channel(), midi->get_message(), midi->get_pitch(),
		midi->get_velocity(), midi->get_instrument(), midi->get_pressure(), midi->get_controller_number(),
		midi->get_controller_value() };
	check(p_event.device == 5);
	check(p_event.channel >= 0 && p_event.channel < 16);
	const int32_t message = int32_t(p_event.message);
	check((message >= 0x8 && message <= 0xE) || (message >= 0xF1 && message <= 0xFF && message != 0xF7));
	if (p_event.message == MIDIMessage::PITCH_BEND) {
		check(p_event.pitch >= 0 && p_event.pitch < 16384);
	} else {
		check(in_seven_bits(p_event.pitch));
	}
	check(in_seven_bits(p_event.velocity) && in_seven_bits(p_event.instrument) && in_seven_bits(p_event.pressure));
	check(in_seven_bits(p_event.controller_number) && in_seven_bits(p_event.controller_value));
	if (message > 0xE) {
		check(p_event.channel == 0 && p_event.pitch == 0 && p_event.velocity == 0);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	Thread::make_main_thread();
	StringName::setup();
	register_variant_constructors();
	Object::initialize_class();
	ClassDB::register_abstract_class<InputEvent>();
	ClassDB::register_class<InputEventMIDI>();
	Input::initialize_class();
	atexit([] { ClassDB::cleanup(); });
	Input *input = memnew(Input);
	atexit([] { memdelete(Input::get_singleton()); });
	input->set_use_accumulated_input(false);
	input->set_event_dispatch_function(check_event);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	MIDIDriver::Parser parser(5);
	for (size_t i = 0; i < p_size; i++) {
		parser.parse_fragment(p_data[i]);
	}
	return 0;
}
