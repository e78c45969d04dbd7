#include "core/os/midi_driver.h"

#include <cstdint>
#include <cstdlib>

// MIDI bytes as devices send them: any byte in any order. The parser must never read or write out
// of bounds, and every message it sends must be one a device could mean: a known kind, a channel of
// four bits, data bytes of seven bits (a pitch bend's 14).

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

bool in_seven_bits(int32_t p_value) {
	return p_value >= 0 && p_value < 128;
}

void check_event(const MIDIEventFields &p_event) {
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
	MIDIDriver::set_event_sink(check_event);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	MIDIDriver::Parser parser(5);
	for (size_t i = 0; i < p_size; i++) {
		parser.parse_fragment(p_data[i]);
	}
	return 0;
}
