#pragma once

#include <cstdint>

class String;

// A key value holds a key code in its low 23 bits and modifier flags in bits 24 to 30. Codes of
// printable characters equal the character's code point; keys that produce no character have bit
// 22 set.
enum Key : uint32_t {
	KEY_NONE = 0,
	KEY_SPECIAL = 0x400000,
	KEY_ESCAPE = KEY_SPECIAL + 1,
	KEY_TAB = KEY_SPECIAL + 2,
	KEY_BACKTAB = KEY_SPECIAL + 3,
	KEY_BACKSPACE = KEY_SPECIAL + 4,
	KEY_ENTER = KEY_SPECIAL + 5,
	KEY_KP_ENTER = KEY_SPECIAL + 6,
	KEY_INSERT = KEY_SPECIAL + 7,
	KEY_DELETE = KEY_SPECIAL + 8,
	KEY_PAUSE = KEY_SPECIAL + 9,
	KEY_PRINT = KEY_SPECIAL + 10,
	KEY_SYSREQ = KEY_SPECIAL + 11,
	KEY_CLEAR = KEY_SPECIAL + 12,
	KEY_HOME = KEY_SPECIAL + 13,
	KEY_END = KEY_SPECIAL + 14,
	KEY_LEFT = KEY_SPECIAL + 15,
	KEY_UP = KEY_SPECIAL + 16,
	KEY_RIGHT = KEY_SPECIAL + 17,
	KEY_DOWN = KEY_SPECIAL + 18,
	KEY_PAGEUP = KEY_SPECIAL + 19,
	KEY_PAGEDOWN = KEY_SPECIAL + 20,
	KEY_SHIFT = KEY_SPECIAL + 21,
	KEY_CTRL = KEY_SPECIAL + 22,
	KEY_META = KEY_SPECIAL + 23,
	KEY_ALT = KEY_SPECIAL + 24,
	KEY_CAPSLOCK = KEY_SPECIAL + 25,
	KEY_NUMLOCK = KEY_SPECIAL + 26,
	KEY_SCROLLLOCK = KEY_SPECIAL + 27,
	KEY_F1 = KEY_SPECIAL + 28,
	KEY_F2 = KEY_SPECIAL + 29,
	KEY_F3 = KEY_SPECIAL + 30,
	KEY_F4 = KEY_SPECIAL + 31,
	KEY_F5 = KEY_SPECIAL + 32,
	KEY_F6 = KEY_SPECIAL + 33,
	KEY_F7 = KEY_SPECIAL + 34,
	KEY_F8 = KEY_SPECIAL + 35,
	KEY_F9 = KEY_SPECIAL + 36,
	KEY_F10 = KEY_SPECIAL + 37,
	KEY_F11 = KEY_SPECIAL + 38,
	KEY_F12 = KEY_SPECIAL + 39,
	KEY_F13 = KEY_SPECIAL + 40,
	KEY_F14 = KEY_SPECIAL + 41,
	KEY_F15 = KEY_SPECIAL + 42,
	KEY_F16 = KEY_SPECIAL + 43,
	KEY_F17 = KEY_SPECIAL + 44,
	KEY_F18 = KEY_SPECIAL + 45,
	KEY_F19 = KEY_SPECIAL + 46,
	KEY_F20 = KEY_SPECIAL + 47,
	KEY_F21 = KEY_SPECIAL + 48,
	KEY_F22 = KEY_SPECIAL + 49,
	KEY_F23 = KEY_SPECIAL + 50,
	KEY_F24 = KEY_SPECIAL + 51,
	KEY_F25 = KEY_SPECIAL + 52,
	KEY_F26 = KEY_SPECIAL + 53,
	KEY_F27 = KEY_SPECIAL + 54,
	KEY_F28 = KEY_SPECIAL + 55,
	KEY_F29 = KEY_SPECIAL + 56,
	KEY_F30 = KEY_SPECIAL + 57,
	KEY_F31 = KEY_SPECIAL + 58,
	KEY_F32 = KEY_SPECIAL + 59,
	KEY_F33 = KEY_SPECIAL + 60,
	KEY_F34 = KEY_SPECIAL + 61,
	KEY_F35 = KEY_SPECIAL + 62,
	KEY_KP_MULTIPLY = KEY_SPECIAL + 129,
	KEY_KP_DIVIDE = KEY_SPECIAL + 130,
	KEY_KP_SUBTRACT = KEY_SPECIAL + 131,
	KEY_KP_PERIOD = KEY_SPECIAL + 132,
	KEY_KP_ADD = KEY_SPECIAL + 133,
	KEY_KP_0 = KEY_SPECIAL + 134,
	KEY_KP_1 = KEY_SPECIAL + 135,
	KEY_KP_2 = KEY_SPECIAL + 136,
	KEY_KP_3 = KEY_SPECIAL + 137,
	KEY_KP_4 = KEY_SPECIAL + 138,
	KEY_KP_5 = KEY_SPECIAL + 139,
	KEY_KP_6 = KEY_SPECIAL + 140,
	KEY_KP_7 = KEY_SPECIAL + 141,
	KEY_KP_8 = KEY_SPECIAL + 142,
	KEY_KP_9 = KEY_SPECIAL + 143,
	KEY_MENU = KEY_SPECIAL + 66,
	KEY_HYPER = KEY_SPECIAL + 67,
	KEY_HELP = KEY_SPECIAL + 69,
	KEY_BACK = KEY_SPECIAL + 72,
	KEY_FORWARD = KEY_SPECIAL + 73,
	KEY_STOP = KEY_SPECIAL + 74,
	KEY_REFRESH = KEY_SPECIAL + 75,
	KEY_VOLUMEDOWN = KEY_SPECIAL + 76,
	KEY_VOLUMEMUTE = KEY_SPECIAL + 77,
	KEY_VOLUMEUP = KEY_SPECIAL + 78,
	KEY_MEDIAPLAY = KEY_SPECIAL + 84,
	KEY_MEDIASTOP = KEY_SPECIAL + 85,
	KEY_MEDIAPREVIOUS = KEY_SPECIAL + 86,
	KEY_MEDIANEXT = KEY_SPECIAL + 87,
	KEY_MEDIARECORD = KEY_SPECIAL + 88,
	KEY_HOMEPAGE = KEY_SPECIAL + 89,
	KEY_FAVORITES = KEY_SPECIAL + 90,
	KEY_SEARCH = KEY_SPECIAL + 91,
	KEY_STANDBY = KEY_SPECIAL + 92,
	KEY_OPENURL = KEY_SPECIAL + 93,
	KEY_LAUNCHMAIL = KEY_SPECIAL + 94,
	KEY_LAUNCHMEDIA = KEY_SPECIAL + 95,
	KEY_LAUNCH0 = KEY_SPECIAL + 96,
	KEY_LAUNCH1 = KEY_SPECIAL + 97,
	KEY_LAUNCH2 = KEY_SPECIAL + 98,
	KEY_LAUNCH3 = KEY_SPECIAL + 99,
	KEY_LAUNCH4 = KEY_SPECIAL + 100,
	KEY_LAUNCH5 = KEY_SPECIAL + 101,
	KEY_LAUNCH6 = KEY_SPECIAL + 102,
	KEY_LAUNCH7 = KEY_SPECIAL + 103,
	KEY_LAUNCH8 = KEY_SPECIAL + 104,
	KEY_LAUNCH9 = KEY_SPECIAL + 105,
	KEY_LAUNCHA = KEY_SPECIAL + 106,
	KEY_LAUNCHB = KEY_SPECIAL + 107,
	KEY_LAUNCHC = KEY_SPECIAL + 108,
	KEY_LAUNCHD = KEY_SPECIAL + 109,
	KEY_LAUNCHE = KEY_SPECIAL + 110,
	KEY_LAUNCHF = KEY_SPECIAL + 111,
	KEY_GLOBE = KEY_SPECIAL + 112,
	KEY_KEYBOARD = KEY_SPECIAL + 113,
	KEY_JIS_EISU = KEY_SPECIAL + 114,
	KEY_JIS_KANA = KEY_SPECIAL + 115,
	KEY_UNKNOWN = 0x7FFFFF,
	KEY_SPACE = 32,
	KEY_EXCLAM = 33,
	KEY_QUOTEDBL = 34,
	KEY_NUMBERSIGN = 35,
	KEY_DOLLAR = 36,
	KEY_PERCENT = 37,
	KEY_AMPERSAND = 38,
	KEY_APOSTROPHE = 39,
	KEY_PARENLEFT = 40,
	KEY_PARENRIGHT = 41,
	KEY_ASTERISK = 42,
	KEY_PLUS = 43,
	KEY_COMMA = 44,
	KEY_MINUS = 45,
	KEY_PERIOD = 46,
	KEY_SLASH = 47,
	KEY_0 = 48,
	KEY_1 = 49,
	KEY_2 = 50,
	KEY_3 = 51,
	KEY_4 = 52,
	KEY_5 = 53,
	KEY_6 = 54,
	KEY_7 = 55,
	KEY_8 = 56,
	KEY_9 = 57,
	KEY_COLON = 58,
	KEY_SEMICOLON = 59,
	KEY_LESS = 60,
	KEY_EQUAL = 61,
	KEY_GREATER = 62,
	KEY_QUESTION = 63,
	KEY_AT = 64,
	KEY_A = 65,
	KEY_B = 66,
	KEY_C = 67,
	KEY_D = 68,
	KEY_E = 69,
	KEY_F = 70,
	KEY_G = 71,
	KEY_H = 72,
	KEY_I = 73,
	KEY_J = 74,
	KEY_K = 75,
	KEY_L = 76,
	KEY_M = 77,
	KEY_N = 78,
	KEY_O = 79,
	KEY_P = 80,
	KEY_Q = 81,
	KEY_R = 82,
	KEY_S = 83,
	KEY_T = 84,
	KEY_U = 85,
	KEY_V = 86,
	KEY_W = 87,
	KEY_X = 88,
	KEY_Y = 89,
	KEY_Z = 90,
	KEY_BRACKETLEFT = 91,
	KEY_BACKSLASH = 92,
	KEY_BRACKETRIGHT = 93,
	KEY_ASCIICIRCUM = 94,
	KEY_UNDERSCORE = 95,
	KEY_QUOTELEFT = 96,
	KEY_BRACELEFT = 123,
	KEY_BAR = 124,
	KEY_BRACERIGHT = 125,
	KEY_ASCIITILDE = 126,
	KEY_YEN = 165,
	KEY_SECTION = 167,
};

enum KeyModifierMask : uint32_t {
	KEY_CODE_MASK = 0x7FFFFF,
	KEY_MODIFIER_MASK = 0x7F000000, // Bit 23 belongs to neither mask.
	KEY_MASK_CMD_OR_CTRL = 1 << 24, // The platform's command key: Ctrl here.
	KEY_MASK_SHIFT = 1 << 25,
	KEY_MASK_ALT = 1 << 26,
	KEY_MASK_META = 1 << 27, // The Windows key.
	KEY_MASK_CTRL = 1 << 28,
	KEY_MASK_KPAD = 1 << 29, // A key on the numeric keypad.
	KEY_MASK_GROUP_SWITCH = 1 << 30,
};

// A key code with modifier flags, as shortcuts and key tables write them (KEY_MASK_CTRL | KEY_S).
constexpr Key operator|(KeyModifierMask p_mask, Key p_key) {
	return Key(uint32_t(p_mask) | uint32_t(p_key));
}
constexpr Key operator|(Key p_key, KeyModifierMask p_mask) {
	return Key(uint32_t(p_key) | uint32_t(p_mask));
}

// Which of two twin keys (left or right Shift, for instance) was pressed.
enum KeyLocation : int32_t {
	KEY_LOCATION_UNSPECIFIED = 0,
	KEY_LOCATION_LEFT = 1,
	KEY_LOCATION_RIGHT = 2,
};

// The modifiers' names then the key's, joined with "+" (Ctrl+Shift+A). A code without a name is
// written as its character; 0 gives the empty text.
String get_keycode_string(uint32_t p_key);
// The name of the first table entry with the code, or the empty text.
String get_key_name(uint32_t p_code);
// Reads a text like get_keycode_string writes, ignoring case. The code part is 0 when the key name is
// unknown; the modifiers are kept even then.
uint32_t find_keycode_from_string(const String &p_text);
// False for the named keys that produce no character, true for every other value.
bool is_keycode_unicode(uint32_t p_code);

// The key-name table, entry by entry. The caller keeps the index below the count.
int32_t get_key_name_count();
int32_t get_key_code_at(int32_t p_index);
const char *get_key_name_at(int32_t p_index);

// The key code a typed character stands for: printable ASCII gives its upper-case form, anything else
// keeps `p_keycode`.
uint32_t keycode_from_character(char32_t p_char, uint32_t p_keycode);
// The key label of a typed character: control characters keep `p_keycode`, every other character
// gives its upper-case form.
uint32_t key_label_from_character(char32_t p_char, uint32_t p_keycode);
// 0 for control characters, else the character.
char32_t printable_or_zero(char32_t p_char);
