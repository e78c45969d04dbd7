#pragma once

// Registers the display classes with the class database: `AccessibilityServer` and `DisplayServer` as
// abstract classes (scripts reach the ones that exist but never create one) and `NativeMenu` as a
// creatable one.
// Stand-in: the display share of the servers' registration, until that registration registers every
// server class in its order and publishes the running servers as engine singletons.
void register_display_types();
