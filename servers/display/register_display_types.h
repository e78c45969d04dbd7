#pragma once

// Registers the display classes with the class database: `AccessibilityServer` and `DisplayServer` as
// abstract classes (scripts reach the ones that exist but never create one) and `NativeMenu` as a
// creatable one. Called once by the servers' registration at start-up.
void register_display_types();
