// The user-facing texts of events and actions go through the loaded translation; the diagnostic
// texts do not.

#include "core/input/input_event.h"
#include "core/input/input_map.h"

#include "tests/core/input/input_test_support.h"
#include "tests/core/string/translation_test_support.h"

#include <gtest/gtest.h>

TEST(InputEventTranslation, UserTextsAreTranslatedAndDiagnosticsAreNot) {
	ensure_translation_classes();
	ensure_input_classes_registered();
	TranslationEnvironment environment;
	environment.server->set_locale("de");
	environment.server->add_translation(make_catalogue("de",
			{ { "unset", "leer" }, { "Joypad Button %d", "Gamepad-Taste %d" }, { " or ", " oder " },
					{ "Left Mouse Button", "Linke Maustaste" }, { "Physical", "Physisch" } }));

	Ref<InputEventKey> key = input_test_new<InputEventKey>();
	EXPECT_EQ(utf8_of(key->as_text()), "(leer)");
	Ref<InputEventKey> physical = input_test_new<InputEventKey>();
	physical->set_physical_keycode(KEY_W);
	EXPECT_EQ(utf8_of(physical->as_text()), "W - Physisch");

	Ref<InputEventJoypadButton> button = input_test_new<InputEventJoypadButton>();
	button->set_button_index(JoyButton::DPAD_UP);
	EXPECT_EQ(utf8_of(button->as_text()), "Gamepad-Taste 11 (D-pad Up)");
	EXPECT_EQ(utf8_of(button->_to_string()), "InputEventJoypadButton: button_index=11, pressed=false, pressure=0.00");

	Ref<InputEventMouseButton> mouse = input_test_new<InputEventMouseButton>();
	mouse->set_button_index(MouseButton::LEFT);
	EXPECT_EQ(utf8_of(mouse->as_text()), "Linke Maustaste");
	EXPECT_NE(utf8_of(mouse->_to_string()).find("(Left Mouse Button)"), std::string::npos);

	InputMap map;
	map.add_action("go");
	map.action_add_event("go", InputEventKey::create_reference(KEY_UP));
	map.action_add_event("go", InputEventKey::create_reference(KEY_W));
	EXPECT_EQ(utf8_of(map.get_action_description("go")), "Up oder W");
}
