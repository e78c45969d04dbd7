#pragma once

// Registers the input event classes, the input map and shortcuts with the class database, base
// classes first. Core registration calls it at start-up on the main thread.
void register_input_classes();
