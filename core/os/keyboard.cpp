#include "core/os/keyboard.h"

#include "core/os/os.h"
#include "core/string/char_utils.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

namespace {

struct KeyNameEntry {
	int32_t code;
	const char *name;
};

// Searched in this order: the first entry with a code names it, so the second Ctrl entry is never
// the answer. The entry without a name ends the table.
constexpr KeyNameEntry key_name_table[] = {
	{ 0x400001, "Escape" },
	{ 0x400002, "Tab" },
	{ 0x400003, "Backtab" },
	{ 0x400004, "Backspace" },
	{ 0x400005, "Enter" },
	{ 0x400006, "Kp Enter" },
	{ 0x400007, "Insert" },
	{ 0x400008, "Delete" },
	{ 0x400009, "Pause" },
	{ 0x40000A, "Print" },
	{ 0x40000B, "SysReq" },
	{ 0x40000C, "Clear" },
	{ 0x40000D, "Home" },
	{ 0x40000E, "End" },
	{ 0x40000F, "Left" },
	{ 0x400010, "Up" },
	{ 0x400011, "Right" },
	{ 0x400012, "Down" },
	{ 0x400013, "PageUp" },
	{ 0x400014, "PageDown" },
	{ 0x400015, "Shift" },
	{ 0x400016, "Ctrl" },
	{ 0x400017, "Windows" },
	{ 0x400016, "Ctrl" },
	{ 0x400018, "Alt" },
	{ 0x400019, "CapsLock" },
	{ 0x40001A, "NumLock" },
	{ 0x40001B, "ScrollLock" },
	{ 0x40001C, "F1" },
	{ 0x40001D, "F2" },
	{ 0x40001E, "F3" },
	{ 0x40001F, "F4" },
	{ 0x400020, "F5" },
	{ 0x400021, "F6" },
	{ 0x400022, "F7" },
	{ 0x400023, "F8" },
	{ 0x400024, "F9" },
	{ 0x400025, "F10" },
	{ 0x400026, "F11" },
	{ 0x400027, "F12" },
	{ 0x400028, "F13" },
	{ 0x400029, "F14" },
	{ 0x40002A, "F15" },
	{ 0x40002B, "F16" },
	{ 0x40002C, "F17" },
	{ 0x40002D, "F18" },
	{ 0x40002E, "F19" },
	{ 0x40002F, "F20" },
	{ 0x400030, "F21" },
	{ 0x400031, "F22" },
	{ 0x400032, "F23" },
	{ 0x400033, "F24" },
	{ 0x400034, "F25" },
	{ 0x400035, "F26" },
	{ 0x400036, "F27" },
	{ 0x400037, "F28" },
	{ 0x400038, "F29" },
	{ 0x400039, "F30" },
	{ 0x40003A, "F31" },
	{ 0x40003B, "F32" },
	{ 0x40003C, "F33" },
	{ 0x40003D, "F34" },
	{ 0x40003E, "F35" },
	{ 0x400081, "Kp Multiply" },
	{ 0x400082, "Kp Divide" },
	{ 0x400083, "Kp Subtract" },
	{ 0x400084, "Kp Period" },
	{ 0x400085, "Kp Add" },
	{ 0x400086, "Kp 0" },
	{ 0x400087, "Kp 1" },
	{ 0x400088, "Kp 2" },
	{ 0x400089, "Kp 3" },
	{ 0x40008A, "Kp 4" },
	{ 0x40008B, "Kp 5" },
	{ 0x40008C, "Kp 6" },
	{ 0x40008D, "Kp 7" },
	{ 0x40008E, "Kp 8" },
	{ 0x40008F, "Kp 9" },
	{ 0x400042, "Menu" },
	{ 0x400043, "Hyper" },
	{ 0x400045, "Help" },
	{ 0x400048, "Back" },
	{ 0x400049, "Forward" },
	{ 0x40004A, "Stop" },
	{ 0x40004B, "Refresh" },
	{ 0x40004C, "VolumeDown" },
	{ 0x40004D, "VolumeMute" },
	{ 0x40004E, "VolumeUp" },
	{ 0x400054, "MediaPlay" },
	{ 0x400055, "MediaStop" },
	{ 0x400056, "MediaPrevious" },
	{ 0x400057, "MediaNext" },
	{ 0x400058, "MediaRecord" },
	{ 0x400059, "HomePage" },
	{ 0x40005A, "Favorites" },
	{ 0x40005B, "Search" },
	{ 0x40005C, "StandBy" },
	{ 0x40005D, "OpenURL" },
	{ 0x40005E, "LaunchMail" },
	{ 0x40005F, "LaunchMedia" },
	{ 0x400060, "Launch0" },
	{ 0x400061, "Launch1" },
	{ 0x400062, "Launch2" },
	{ 0x400063, "Launch3" },
	{ 0x400064, "Launch4" },
	{ 0x400065, "Launch5" },
	{ 0x400066, "Launch6" },
	{ 0x400067, "Launch7" },
	{ 0x400068, "Launch8" },
	{ 0x400069, "Launch9" },
	{ 0x40006A, "LaunchA" },
	{ 0x40006B, "LaunchB" },
	{ 0x40006C, "LaunchC" },
	{ 0x40006D, "LaunchD" },
	{ 0x40006E, "LaunchE" },
	{ 0x40006F, "LaunchF" },
	{ 0x400070, "Globe" },
	{ 0x400071, "On-screen keyboard" },
	{ 0x400072, "JIS Eisu" },
	{ 0x400073, "JIS Kana" },
	{ 0x7FFFFF, "Unknown" },
	{ 0x20, "Space" },
	{ 0x21, "Exclam" },
	{ 0x22, "QuoteDbl" },
	{ 0x23, "NumberSign" },
	{ 0x24, "Dollar" },
	{ 0x25, "Percent" },
	{ 0x26, "Ampersand" },
	{ 0x27, "Apostrophe" },
	{ 0x28, "ParenLeft" },
	{ 0x29, "ParenRight" },
	{ 0x2A, "Asterisk" },
	{ 0x2B, "Plus" },
	{ 0x2C, "Comma" },
	{ 0x2D, "Minus" },
	{ 0x2E, "Period" },
	{ 0x2F, "Slash" },
	{ 0x30, "0" },
	{ 0x31, "1" },
	{ 0x32, "2" },
	{ 0x33, "3" },
	{ 0x34, "4" },
	{ 0x35, "5" },
	{ 0x36, "6" },
	{ 0x37, "7" },
	{ 0x38, "8" },
	{ 0x39, "9" },
	{ 0x3A, "Colon" },
	{ 0x3B, "Semicolon" },
	{ 0x3C, "Less" },
	{ 0x3D, "Equal" },
	{ 0x3E, "Greater" },
	{ 0x3F, "Question" },
	{ 0x40, "At" },
	{ 0x41, "A" },
	{ 0x42, "B" },
	{ 0x43, "C" },
	{ 0x44, "D" },
	{ 0x45, "E" },
	{ 0x46, "F" },
	{ 0x47, "G" },
	{ 0x48, "H" },
	{ 0x49, "I" },
	{ 0x4A, "J" },
	{ 0x4B, "K" },
	{ 0x4C, "L" },
	{ 0x4D, "M" },
	{ 0x4E, "N" },
	{ 0x4F, "O" },
	{ 0x50, "P" },
	{ 0x51, "Q" },
	{ 0x52, "R" },
	{ 0x53, "S" },
	{ 0x54, "T" },
	{ 0x55, "U" },
	{ 0x56, "V" },
	{ 0x57, "W" },
	{ 0x58, "X" },
	{ 0x59, "Y" },
	{ 0x5A, "Z" },
	{ 0x5B, "BracketLeft" },
	{ 0x5C, "BackSlash" },
	{ 0x5D, "BracketRight" },
	{ 0x5E, "AsciiCircum" },
	{ 0x5F, "UnderScore" },
	{ 0x60, "QuoteLeft" },
	{ 0x7B, "BraceLeft" },
	{ 0x7C, "Bar" },
	{ 0x7D, "BraceRight" },
	{ 0x7E, "AsciiTilde" },
	{ 0xA5, "Yen" },
	{ 0xA7, "Section" },
	{ 0, nullptr },
};

constexpr int32_t KEY_NAME_COUNT = int32_t(sizeof(key_name_table) / sizeof(key_name_table[0])) - 1;
static_assert(KEY_NAME_COUNT == 192);

const KeyNameEntry *find_entry(uint32_t p_code) {
	for (const KeyNameEntry *entry = key_name_table; entry->name != nullptr; entry++) {
		if (uint32_t(entry->code) == p_code) {
			return entry;
		}
	}
	return nullptr;
}

// Whether the text equals the Latin-1 name, ignoring case; the text ends at its first zero unit, as
// the case-insensitive comparison of texts does.
bool equals_ignoring_case(const String &p_text, const char *p_name) {
	const char32_t *unit = p_text.get_data();
	for (; *p_name != 0; unit++, p_name++) {
		if (*unit == 0 || upper_case_of(*unit) != upper_case_of(char32_t(uint8_t(*p_name)))) {
			return false;
		}
	}
	return *unit == 0;
}

uint32_t modifier_from_name(const String &p_name) {
	if (equals_ignoring_case(p_name, "Shift")) {
		return KEY_MASK_SHIFT;
	}
	if (equals_ignoring_case(p_name, "Ctrl")) {
		return KEY_MASK_CTRL;
	}
	if (equals_ignoring_case(p_name, "Windows")) {
		return KEY_MASK_META;
	}
	if (equals_ignoring_case(p_name, "Alt")) {
		return KEY_MASK_ALT;
	}
	return 0;
}

} // namespace

String get_keycode_string(uint32_t p_key) {
	Vector<String> parts;
	if ((p_key & KEY_MASK_CMD_OR_CTRL) && !OS::command_is_meta()) {
		parts.push_back("Ctrl");
	}
	if (p_key & KEY_MASK_CTRL) {
		parts.push_back("Ctrl");
	}
	if (p_key & KEY_MASK_ALT) {
		parts.push_back("Alt");
	}
	if (p_key & KEY_MASK_SHIFT) {
		parts.push_back("Shift");
	}
	if ((p_key & KEY_MASK_CMD_OR_CTRL) && OS::command_is_meta()) {
		parts.push_back("Windows");
	}
	if (p_key & KEY_MASK_META) {
		parts.push_back("Windows");
	}
	const uint32_t code = p_key & KEY_CODE_MASK;
	if (code != 0) {
		const KeyNameEntry *entry = find_entry(code);
		parts.push_back(entry != nullptr ? String(entry->name) : String::chr(char32_t(code)));
	}
	return String("+").join(parts);
}

String get_key_name(uint32_t p_code) {
	const KeyNameEntry *entry = find_entry(p_code);
	return entry != nullptr ? String(entry->name) : String();
}

uint32_t find_keycode_from_string(const String &p_text) {
	const Vector<String> parts = p_text.split("+");
	if (parts.is_empty()) {
		return 0;
	}
	const String &key_name = parts[parts.size() - 1];
	uint32_t code = 0;
	for (const KeyNameEntry *entry = key_name_table; entry->name != nullptr; entry++) {
		if (equals_ignoring_case(key_name, entry->name)) {
			code = uint32_t(entry->code);
			break;
		}
	}
	for (int64_t i = 0; i < parts.size() - 1; i++) {
		code |= modifier_from_name(parts[i]);
	}
	return code;
}

bool is_keycode_unicode(uint32_t p_code) {
	if ((p_code >= 0x400001 && p_code <= 0x40003E) || p_code == 0x400042 || p_code == 0x400043 ||
			p_code == 0x400045 || (p_code >= 0x400048 && p_code <= 0x40004E) ||
			(p_code >= 0x400054 && p_code <= 0x400073)) {
		return false;
	}
	return true;
}

int32_t get_key_name_count() {
	return KEY_NAME_COUNT;
}

int32_t get_key_code_at(int32_t p_index) {
	return key_name_table[p_index].code;
}

const char *get_key_name_at(int32_t p_index) {
	return key_name_table[p_index].name;
}

uint32_t keycode_from_character(char32_t p_char, uint32_t p_keycode) {
	if (p_char >= 32 && p_char <= 126) {
		return upper_case_of(p_char);
	}
	return p_keycode;
}

uint32_t key_label_from_character(char32_t p_char, uint32_t p_keycode) {
	if (p_char < 32 || p_char == 127) {
		return p_keycode;
	}
	return upper_case_of(p_char);
}

char32_t printable_or_zero(char32_t p_char) {
	return (p_char < 32 || p_char == 127) ? 0 : p_char;
}
