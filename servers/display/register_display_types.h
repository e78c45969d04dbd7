#pragma once

// Registers the display classes with the class database: `DisplayServer` as an abstract class
// (scripts reach the one that exists but never create one) and `NativeMenu` as a creatable one.
// Called once by the servers' registration at start-up.
void register_display_types();
