#pragma once

class AudioDriver;

// The table of audio drivers in the order they are tried: the platform registers its drivers while
// it is constructed, and start-up lets initialize pick the requested one, then any other that
// initialises, and finally the dummy driver, which always stands last and always succeeds. The
// manager owns the dummy; the platform owns its own drivers.
class AudioDriverManager {
public:
	static constexpr int MAX_DRIVERS = 10;
	static constexpr int DEFAULT_MIX_RATE = 44100;

	static void add_driver(AudioDriver *p_driver);
	// Defines the driver settings and makes one driver the active one; p_driver is a table index or -1.
	static void initialize(int p_driver);
	static int get_driver_count();
	static AudioDriver *get_driver(int p_driver);
};
