#pragma once

#include "core/os/midi_driver.h"

// Stand-in: the WinMM MIDI input driver the OS layer embeds. Until MIDI input devices are served it
// opens no device and lists none.
class MIDIDriverWinMidi : public MIDIDriver {
public:
	Error open() override { return OK; }
	void close() override { connected_input_names = Vector<String>(); }
};
