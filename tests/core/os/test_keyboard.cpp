#include "core/os/keyboard.h"

#include "core/os/main_hooks.h"
#include "core/string/ustring.h"

#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardTest, KeycodeStringNamesModifiersInOrder) {
	const struct {
		uint32_t key;
		const char32_t *text;
	} cases[] = {
		{ KEY_MASK_CTRL | KEY_MASK_SHIFT | 0x41, U"Ctrl+Shift+A" },
		{ KEY_MASK_CMD_OR_CTRL | KEY_MASK_CTRL | KEY_MASK_SHIFT | 0x41, U"Ctrl+Ctrl+Shift+A" },
		{ KEY_MASK_META | KEY_MASK_SHIFT | KEY_MASK_ALT | KEY_MASK_CTRL | 0x400005, U"Ctrl+Alt+Shift+Windows+Enter" },
		{ KEY_MASK_CTRL | KEY_MASK_SHIFT, U"Ctrl+Shift" },
		{ KEY_MASK_KPAD | 0x400086, U"Kp 0" },
		{ 0x400017, U"Windows" },
		{ 0x400016, U"Ctrl" },
		{ 0x3A, U"Colon" },
		{ 0x20AC, U"\u20AC" },
		{ 0x7FFFFF, U"Unknown" },
		{ 0, U"" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(get_keycode_string(c.key), String(c.text)) << c.key;
	}
}

TEST(KeyboardTest, KeyNames) {
	EXPECT_EQ(get_key_name(0x400016), String("Ctrl"));
	EXPECT_EQ(get_key_name(0x400071), String("On-screen keyboard"));
	EXPECT_EQ(get_key_name(0x12345), String());
	ASSERT_EQ(get_key_name_count(), 192);
	EXPECT_EQ(get_key_code_at(0), 0x400001);
	EXPECT_STREQ(get_key_name_at(0), "Escape");
	EXPECT_EQ(get_key_code_at(23), 0x400016); // The second Ctrl entry.
	EXPECT_STREQ(get_key_name_at(23), "Ctrl");
	EXPECT_EQ(get_key_code_at(191), 0xA7);
	EXPECT_STREQ(get_key_name_at(191), "Section");
}

TEST(KeyboardTest, FindKeycodeFromString) {
	const struct {
		const char32_t *text;
		uint32_t key;
	} cases[] = {
		{ U"ctrl+shift+kp enter", KEY_MASK_CTRL | KEY_MASK_SHIFT | 0x400006 },
		{ U"Hyper+A", 0x41 },
		{ U"Foo", 0 },
		{ U"Alt+Foo", KEY_MASK_ALT },
		{ U"WINDOWS+alt+f35", KEY_MASK_META | KEY_MASK_ALT | 0x40003E },
		{ U"Shift+", KEY_MASK_SHIFT },
		{ U"+", 0 },
		{ U"", 0 },
		{ U"on-screen KEYBOARD", 0x400071 },
		{ U"Ctrl", 0x400016 },
		{ U"Shift+Shift", KEY_MASK_SHIFT | 0x400015 },
		{ U"Section", 0xA7 },
		{ U"Sectio", 0 },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(find_keycode_from_string(String(c.text)), c.key) << String(c.text).to_utf8_bytes().get_data();
	}
}

TEST(KeyboardTest, KeycodeStringsReadBack) {
	for (int32_t i = 0; i < get_key_name_count(); i++) {
		const uint32_t key = uint32_t(get_key_code_at(i)) | KEY_MASK_ALT | KEY_MASK_SHIFT;
		EXPECT_EQ(find_keycode_from_string(get_keycode_string(key)), key) << get_key_name_at(i);
	}
}

TEST(KeyboardTest, IsKeycodeUnicode) {
	const struct {
		uint32_t code;
		bool unicode;
	} cases[] = {
		{ 0x400001, false }, { 0x40003E, false }, { 0x40003F, true }, { 0x400042, false }, { 0x400043, false },
		{ 0x400044, true }, { 0x400045, false }, { 0x400048, false }, { 0x40004E, false }, { 0x400054, false },
		{ 0x400073, false }, { 0x400074, true }, { 0x400081, true }, { 0x40008F, true }, { 0x7FFFFF, true },
		{ 0x41, true }, { KEY_MASK_SHIFT | 0x400001, true },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(is_keycode_unicode(c.code), c.unicode) << std::hex << c.code;
	}
}

TEST(KeyboardTest, CharacterHelpers) {
	EXPECT_EQ(keycode_from_character(U'a', 0x1234), 0x41u);
	EXPECT_EQ(keycode_from_character(U'~', 0x1234), 0x7Eu);
	EXPECT_EQ(keycode_from_character(U'\u00E9', 0x1234), 0x1234u);
	EXPECT_EQ(keycode_from_character(U'\n', 0x1234), 0x1234u);
	EXPECT_EQ(key_label_from_character(U'\u00E9', 0x1234), 0xC9u);
	EXPECT_EQ(key_label_from_character(U'\x7F', 0x1234), 0x1234u);
	EXPECT_EQ(key_label_from_character(U'\x1F', 0x1234), 0x1234u);
	EXPECT_EQ(printable_or_zero(U'\t'), U'\0');
	EXPECT_EQ(printable_or_zero(U'\x7F'), U'\0');
	EXPECT_EQ(printable_or_zero(U'\u00E9'), U'\u00E9');
	main_start_hook();
	main_end_hook();
}

} // namespace
