#pragma once

#include "core/os/mutex.h"
#include "core/templates/local_vector.h"

#include <atomic>
#include <cstdint>

// Stand-in for the audio server until its buses, mix step and lifecycle exist: it becomes the
// singleton while it lives and, for each block a driver asks for, writes silence for the active
// driver's channels and records the frame count, so the driver layer can be driven and observed.
class AudioServer {
	static AudioServer *singleton;

	Mutex record_lock;
	LocalVector<int> process_calls; // Frame count of every _driver_process, in order.
	std::atomic<uint64_t> mixed_frames{ 0 };

public:
	static AudioServer *get_singleton() { return singleton; }

	// Called by the active driver, with its lock held, for every block the device wants.
	void _driver_process(int p_frames, int32_t *p_buffer);

	uint64_t get_mixed_frames() const { return mixed_frames.load(); }
	LocalVector<int> get_process_calls();

	AudioServer();
	~AudioServer();
};
