#pragma once

// Registers the audio classes with the class database; idempotent. The servers' registration calls
// it; tests call it directly.
void register_audio_types();
