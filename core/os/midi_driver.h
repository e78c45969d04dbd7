#pragma once

#include "core/input/input_enums.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

// The base of a platform's MIDI input driver: one per process. A driver opens the system's input
// devices and hands every complete message to send_event, which gives it to the input object as an
// InputEventMIDI; drivers that receive raw bytes feed them
// through a Parser per device instead.
class MIDIDriver {
	static inline MIDIDriver *singleton = nullptr;

public:
	// Turns one device's byte stream into messages: running status, system-exclusive data skipped,
	// real-time bytes delivered wherever they fall.
	class Parser {
	public:
		enum class StatusCategory {
			DATA, // Below 0x80.
			VOICE, // 0x80 to 0xEF: channel messages.
			SYSEX_BEGIN, // 0xF0.
			SYSTEM_COMMON, // 0xF1 to 0xF6.
			SYSEX_END, // 0xF7.
			REALTIME, // 0xF8 to 0xFF.
		};

		static StatusCategory status_category(uint8_t p_byte);
		// 0 for a data byte, the high four bits of a channel message, the byte itself from 0xF0 up.
		static MIDIMessage status_to_message(uint8_t p_byte);
		// The low four bits of a channel message, else 0.
		static uint8_t channel_from_status(uint8_t p_byte);
		// How many data bytes follow a status of this kind.
		static uint8_t expected_data(MIDIMessage p_message);

		// Consumes one byte, sending each message as it completes.
		void parse_fragment(uint8_t p_byte);

		explicit Parser(int32_t p_device_index = 0) :
				device_index(p_device_index) {}

	private:
		int32_t device_index = 0;
		uint8_t status = 0; // 0 while no message is open.
		uint8_t data[2] = { 0, 0 };
		uint64_t received_data_len = 0;
		bool skipping_sys_ex = false;
	};

	static MIDIDriver *get_singleton() { return singleton; }
	// Builds the input event of one message and hands it to the input object, if there is one; any
	// thread may call it. A message with fewer data bytes than its kind needs is reported and dropped.
	// Properties a message does not carry stay 0.
	static void send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data = nullptr,
			uint64_t p_data_len = 0);

	MIDIDriver();
	virtual ~MIDIDriver();
	MIDIDriver(const MIDIDriver &) = delete;
	MIDIDriver &operator=(const MIDIDriver &) = delete;

	// Opens every input device and lists the connected ones.
	virtual Error open() = 0;
	virtual void close() = 0;

	Vector<String> get_connected_inputs() const { return connected_input_names; }

protected:
	Vector<String> connected_input_names;
};
