#include "core/os/midi_driver.h"

#include "core/input/input.h"

#include "tests/core/input/input_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The fields of an InputEventMIDI that reached the input object's dispatch function.
struct MIDIEventFields {
	int32_t device = 0;
	int32_t channel = 0;
	MIDIMessage message = MIDIMessage::NONE;
	int32_t pitch = 0;
	int32_t velocity = 0;
	int32_t instrument = 0;
	int32_t pressure = 0;
	int32_t controller_number = 0;
	int32_t controller_value = 0;
};

std::vector<MIDIEventFields> &received_events() {
	static std::vector<MIDIEventFields> events;
	return events;
}

void record_event(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMIDI> midi = p_event;
	ASSERT_TRUE(midi.is_valid());
	MIDIEventFields fields;
	fields.device = midi->get_device();
	fields.channel = midi->get_channel();
	fields.message = midi->get_message();
	fields.pitch = midi->get_pitch();
	fields.velocity = midi->get_velocity();
	fields.instrument = midi->get_instrument();
	fields.pressure = midi->get_pressure();
	fields.controller_number = midi->get_controller_number();
	fields.controller_value = midi->get_controller_value();
	received_events().push_back(fields);
}

// MIDI events reach the input object, which hands them on to its dispatch function at the flush.
class MIDIDriverTest : public testing::Test {
protected:
	Input *input = nullptr;

	void SetUp() override {
		ensure_input_classes_registered();
		received_events().clear();
		input = memnew(Input);
		input->set_use_accumulated_input(false);
		input->set_event_dispatch_function(record_event);
	}
	void TearDown() override { memdelete(input); }

	static const std::vector<MIDIEventFields> &feed(MIDIDriver::Parser &p_parser, std::initializer_list<uint8_t> p_bytes) {
		for (uint8_t byte : p_bytes) {
			p_parser.parse_fragment(byte);
		}
		return received_events();
	}
};

void expect_note(const MIDIEventFields &p_event, MIDIMessage p_message, int32_t p_channel, int32_t p_pitch,
		int32_t p_velocity) {
	EXPECT_EQ(p_event.message, p_message);
	EXPECT_EQ(p_event.channel, p_channel);
	EXPECT_EQ(p_event.pitch, p_pitch);
	EXPECT_EQ(p_event.velocity, p_velocity);
}

TEST_F(MIDIDriverTest, RunningStatusRepeatsTheLastChannelMessage) {
	MIDIDriver::Parser parser(3);
	const auto &events = feed(parser, { 0x90, 0x3C, 0x64, 0x3C, 0x00 });
	ASSERT_EQ(events.size(), 2u);
	expect_note(events[0], MIDIMessage::NOTE_ON, 0, 60, 100);
	expect_note(events[1], MIDIMessage::NOTE_ON, 0, 60, 0);
	EXPECT_EQ(events[0].device, 3);
}

TEST_F(MIDIDriverTest, RealTimeByteInsideAMessageIsSentAtOnce) {
	MIDIDriver::Parser parser;
	const auto &events = feed(parser, { 0x90, 0x3C, 0xF8, 0x64 });
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].message, MIDIMessage::TIMING_CLOCK);
	EXPECT_EQ(events[0].channel, 0);
	expect_note(events[1], MIDIMessage::NOTE_ON, 0, 60, 100);
}

TEST_F(MIDIDriverTest, SystemExclusiveDataIsSkipped) {
	MIDIDriver::Parser parser;
	feed(parser, { 0xF0, 0x7E, 0x01, 0x02, 0x03, 0xF7 });
	EXPECT_TRUE(received_events().empty());
	const auto &events = feed(parser, { 0x91, 0x40, 0x7F });
	ASSERT_EQ(events.size(), 1u);
	expect_note(events[0], MIDIMessage::NOTE_ON, 1, 64, 127);

	// A status byte ends the skipping even without the end byte.
	received_events().clear();
	feed(parser, { 0xF0, 0x11, 0x22, 0x80, 0x30, 0x40 });
	ASSERT_EQ(received_events().size(), 1u);
	expect_note(received_events()[0], MIDIMessage::NOTE_OFF, 0, 48, 64);
}

TEST_F(MIDIDriverTest, SystemCommonMessageClearsTheStatus) {
	MIDIDriver::Parser parser;
	const auto &events = feed(parser, { 0xF2, 0x10, 0x20, 0x30 });
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].message, MIDIMessage::SONG_POSITION_POINTER);
	EXPECT_EQ(events[0].pitch, 0); // System messages carry no properties.
	EXPECT_EQ(events[0].velocity, 0);
}

TEST_F(MIDIDriverTest, MessagesWithoutDataAreSentAtOnce) {
	MIDIDriver::Parser parser;
	const auto &events = feed(parser, { 0xF6, 0xC5, 0x07, 0x12 });
	ASSERT_EQ(events.size(), 3u);
	EXPECT_EQ(events[0].message, MIDIMessage::TUNE_REQUEST);
	EXPECT_EQ(events[1].message, MIDIMessage::PROGRAM_CHANGE);
	EXPECT_EQ(events[1].channel, 5);
	EXPECT_EQ(events[1].instrument, 7);
	EXPECT_EQ(events[2].instrument, 0x12); // Running status.
}

TEST_F(MIDIDriverTest, StrayDataBytesAreIgnored) {
	MIDIDriver::Parser parser;
	feed(parser, { 0x10, 0x20, 0xF4, 0x30, 0xF7, 0x40 });
	EXPECT_EQ(received_events().size(), 1u); // Only the undefined 0xF4 itself.
	EXPECT_EQ(received_events()[0].message, MIDIMessage(0xF4));
}

TEST_F(MIDIDriverTest, SendEventFillsThePropertiesOfEachChannelMessage) {
	const uint8_t data[2] = { 0x11, 0x22 };
	MIDIDriver::send_event(2, 0x83, data, 2);
	MIDIDriver::send_event(2, 0xA4, data, 2);
	MIDIDriver::send_event(2, 0xB5, data, 2);
	MIDIDriver::send_event(2, 0xD6, data, 1);
	const uint8_t bend[2] = { 0x00, 0x40 };
	MIDIDriver::send_event(2, 0xE7, bend, 2);
	const auto &events = received_events();
	ASSERT_EQ(events.size(), 5u);
	expect_note(events[0], MIDIMessage::NOTE_OFF, 3, 0x11, 0x22);
	EXPECT_EQ(events[1].pitch, 0x11);
	EXPECT_EQ(events[1].pressure, 0x22);
	EXPECT_EQ(events[2].controller_number, 0x11);
	EXPECT_EQ(events[2].controller_value, 0x22);
	EXPECT_EQ(events[3].pressure, 0x11);
	EXPECT_EQ(events[4].message, MIDIMessage::PITCH_BEND);
	EXPECT_EQ(events[4].channel, 7);
	EXPECT_EQ(events[4].pitch, 8192);
	for (const MIDIEventFields &event : events) {
		EXPECT_EQ(event.device, 2);
	}
}

TEST_F(MIDIDriverTest, SendEventDropsAMessageWithTooFewDataBytes) {
	ErrorCapture errors;
	const uint8_t data[1] = { 0x3C };
	MIDIDriver::send_event(0, 0x90, data, 1);
	EXPECT_TRUE(received_events().empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_data_len < Parser::expected_data(msg)\" is true.");
	EXPECT_EQ(errors.last().function, "send_event");
}

TEST_F(MIDIDriverTest, EventsFromTheDriverThreadWaitForTheFlush) {
	input->set_use_accumulated_input(true);
	const uint8_t data[2] = { 0x3C, 0x40 };
	MIDIDriver::send_event(1, 0x90, data, 2);
	MIDIDriver::send_event(1, 0x80, data, 2);
	EXPECT_TRUE(received_events().empty());
	input->flush_buffered_events();
	ASSERT_EQ(received_events().size(), 2u) << "MIDI events are never merged";
	EXPECT_EQ(received_events()[1].message, MIDIMessage::NOTE_OFF);

	// Without an input object the message is dropped quietly.
	memdelete(input);
	input = nullptr;
	ErrorCapture errors;
	MIDIDriver::send_event(1, 0x90, data, 2);
	EXPECT_TRUE(errors.empty());
	input = memnew(Input);
}

TEST(MIDIStatusTest, StatusHelpers) {
	using Parser = MIDIDriver::Parser;
	EXPECT_EQ(Parser::status_category(0x7F), Parser::StatusCategory::DATA);
	EXPECT_EQ(Parser::status_category(0x80), Parser::StatusCategory::VOICE);
	EXPECT_EQ(Parser::status_category(0xEF), Parser::StatusCategory::VOICE);
	EXPECT_EQ(Parser::status_category(0xF0), Parser::StatusCategory::SYSEX_BEGIN);
	EXPECT_EQ(Parser::status_category(0xF6), Parser::StatusCategory::SYSTEM_COMMON);
	EXPECT_EQ(Parser::status_category(0xF7), Parser::StatusCategory::SYSEX_END);
	EXPECT_EQ(Parser::status_category(0xF8), Parser::StatusCategory::REALTIME);

	EXPECT_EQ(Parser::status_to_message(0x45), MIDIMessage::NONE);
	EXPECT_EQ(Parser::status_to_message(0x9F), MIDIMessage::NOTE_ON);
	EXPECT_EQ(Parser::status_to_message(0xFE), MIDIMessage::ACTIVE_SENSING);
	EXPECT_EQ(Parser::channel_from_status(0x9F), 15);
	EXPECT_EQ(Parser::channel_from_status(0xF1), 0);

	const struct {
		int32_t message;
		uint8_t expected;
	} lengths[] = { { int32_t(MIDIMessage::NONE), 0 }, { int32_t(MIDIMessage::NOTE_OFF), 2 }, { int32_t(MIDIMessage::PROGRAM_CHANGE), 1 },
		{ int32_t(MIDIMessage::CHANNEL_PRESSURE), 1 }, { int32_t(MIDIMessage::PITCH_BEND), 2 }, { int32_t(MIDIMessage::SYSTEM_EXCLUSIVE), 0 },
		{ int32_t(MIDIMessage::QUARTER_FRAME), 1 }, { int32_t(MIDIMessage::SONG_POSITION_POINTER), 2 }, { int32_t(MIDIMessage::SONG_SELECT), 1 },
		{ int32_t(MIDIMessage::TUNE_REQUEST), 0 }, { int32_t(MIDIMessage::SYSTEM_RESET), 0 }, { 0x7, 0 }, { 0xF, 0 }, { 0x123, 0 } };
	for (const auto &length : lengths) {
		EXPECT_EQ(Parser::expected_data(MIDIMessage(length.message)), length.expected) << length.message;
	}
}

TEST(MIDIDriverSingletonTest, TheDriverIsTheSingletonWhileItLives) {
	class Driver : public MIDIDriver {
	public:
		Error open() override { return OK; }
		void close() override {}
	};
	EXPECT_EQ(MIDIDriver::get_singleton(), nullptr);
	{
		Driver driver;
		EXPECT_EQ(MIDIDriver::get_singleton(), &driver);
		EXPECT_TRUE(driver.get_connected_inputs().is_empty());
	}
	EXPECT_EQ(MIDIDriver::get_singleton(), nullptr);
}

} // namespace
