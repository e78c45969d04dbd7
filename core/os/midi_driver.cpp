#include "core/os/midi_driver.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/reporting/error_macros.h"

namespace {

// Data bytes per message kind, indexed by the kind plus 15 modulo 256: the system messages 0xF1 to
// 0xFF land on 0 to 14, a data byte on 15 and the channel messages 0x8 to 0xE on 23 to 29.
constexpr uint8_t DATA_LENGTH_TABLE[30] = {
	1, // 0xF1 quarter frame
	2, // 0xF2 song position pointer
	1, // 0xF3 song select
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0xF4 to 0xFF
	0, // data byte
	0, 0, 0, 0, 0, 0, 0, // 0x1 to 0x7
	2, // note off
	2, // note on
	2, // aftertouch
	2, // control change
	1, // program change
	1, // channel pressure
	2, // pitch bend
};

} // namespace

MIDIDriver::MIDIDriver() {
	singleton = this;
}

MIDIDriver::~MIDIDriver() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

MIDIDriver::Parser::StatusCategory MIDIDriver::Parser::status_category(uint8_t p_byte) {
	if (p_byte < 0x80) {
		return StatusCategory::DATA;
	}
	if (p_byte < 0xF0) {
		return StatusCategory::VOICE;
	}
	if (p_byte == 0xF0) {
		return StatusCategory::SYSEX_BEGIN;
	}
	if (p_byte < 0xF7) {
		return StatusCategory::SYSTEM_COMMON;
	}
	if (p_byte == 0xF7) {
		return StatusCategory::SYSEX_END;
	}
	return StatusCategory::REALTIME;
}

MIDIMessage MIDIDriver::Parser::status_to_message(uint8_t p_byte) {
	switch (status_category(p_byte)) {
		case StatusCategory::DATA:
			return MIDIMessage::NONE;
		case StatusCategory::VOICE:
			return MIDIMessage(p_byte >> 4);
		default:
			return MIDIMessage(p_byte);
	}
}

uint8_t MIDIDriver::Parser::channel_from_status(uint8_t p_byte) {
	return status_category(p_byte) == StatusCategory::VOICE ? (p_byte & 0x0F) : 0;
}

uint8_t MIDIDriver::Parser::expected_data(MIDIMessage p_message) {
	const uint8_t index = uint8_t(uint32_t(p_message) + 15);
	return index < sizeof(DATA_LENGTH_TABLE) ? DATA_LENGTH_TABLE[index] : 0;
}

void MIDIDriver::Parser::parse_fragment(uint8_t p_byte) {
	switch (status_category(p_byte)) {
		case StatusCategory::REALTIME:
			// May fall in the middle of another message, which goes on afterwards.
			send_event(device_index, p_byte);
			return;
		case StatusCategory::SYSEX_BEGIN:
			status = p_byte;
			skipping_sys_ex = true;
			return;
		case StatusCategory::SYSEX_END:
			status = 0;
			skipping_sys_ex = false;
			return;
		case StatusCategory::VOICE:
		case StatusCategory::SYSTEM_COMMON:
			skipping_sys_ex = false;
			received_data_len = 0;
			status = 0;
			if (expected_data(status_to_message(p_byte)) > 0) {
				status = p_byte;
			} else {
				send_event(device_index, p_byte);
			}
			return;
		case StatusCategory::DATA:
			break;
	}

	const uint8_t expected = expected_data(status_to_message(status));
	if (skipping_sys_ex || expected == 0 || received_data_len >= expected) {
		return;
	}
	data[received_data_len++] = p_byte;
	if (received_data_len < expected) {
		return;
	}
	send_event(device_index, status, data, received_data_len);
	received_data_len = 0;
	// A channel message's status stays for the next data bytes (running status); a system one ends.
	if (status_category(status) == StatusCategory::SYSTEM_COMMON) {
		status = 0;
	}
}

void MIDIDriver::send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data, uint64_t p_data_len) {
	const MIDIMessage msg = Parser::status_to_message(p_status);
	FAIL_COND(p_data_len < Parser::expected_data(msg));

	Ref<InputEventMIDI> event;
	event.instantiate();
	event->set_device(p_device_index);
	event->set_channel(Parser::channel_from_status(p_status));
	event->set_message(msg);
	switch (msg) {
		case MIDIMessage::NOTE_OFF:
		case MIDIMessage::NOTE_ON:
			event->set_pitch(p_data[0]);
			event->set_velocity(p_data[1]);
			break;
		case MIDIMessage::AFTERTOUCH:
			event->set_pitch(p_data[0]);
			event->set_pressure(p_data[1]);
			break;
		case MIDIMessage::CONTROL_CHANGE:
			event->set_controller_number(p_data[0]);
			event->set_controller_value(p_data[1]);
			break;
		case MIDIMessage::PROGRAM_CHANGE:
			event->set_instrument(p_data[0]);
			break;
		case MIDIMessage::CHANNEL_PRESSURE:
			event->set_pressure(p_data[0]);
			break;
		case MIDIMessage::PITCH_BEND:
			event->set_pitch(p_data[1] * 128 + p_data[0]);
			break;
		default:
			break;
	}

	if (Input *input = Input::get_singleton()) {
		input->parse_input_event(event);
	}
}
