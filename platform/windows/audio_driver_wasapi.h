#pragma once

// Stand-in: the WASAPI audio driver that the OS layer embeds and registers with the audio driver
// manager. Until audio output exists it is an empty object that nothing registers.
class AudioDriverWASAPI {};
