#pragma once

#include <cstdint>

class String;

// A key value holds a key code in its low 23 bits and modifier flags in bits 24 to 30. Codes of
// printable characters equal the character's code point; keys that produce no character have bit
// 22 set.
enum Key : uint32_t {
	KEY_NONE = 0,
	KEY_SPECIAL = 0x400000,
	KEY_UNKNOWN = 0x7FFFFF,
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
