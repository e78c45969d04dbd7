#pragma once

// The start-up of our Win32 layer on this machine, run first by the program's main: the variables a
// Windows session always has are given their XDG counterparts when unset. APPDATA becomes the data
// home ($XDG_DATA_HOME, else ~/.local/share), LOCALAPPDATA the cache home ($XDG_CACHE_HOME, else
// ~/.cache) and USERPROFILE the home folder ($HOME). Without a home folder they stay unset.
namespace win32 {

void start_layer();

} // namespace win32
