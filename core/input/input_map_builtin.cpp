// The engine's default ui_ actions: the table the GUI controls test events against, its resolution
// for the running platform's features, and the labels shown for its entries.

#include "core/input/input_map.h"

#include "core/input/input_event.h"
#include "core/os/os.h"
#include "core/templates/hash_set.h"

namespace {

enum class InputMapBuiltinKind : uint8_t {
	NONE,
	KEY,
	JOY_BUTTON,
	JOY_AXIS,
};

// One default event: a key code with modifier masks, a joypad button, or a joypad axis at full tilt.
struct InputMapBuiltinEvent {
	InputMapBuiltinKind kind = InputMapBuiltinKind::NONE;
	uint32_t code = 0;
	float axis_value = 0.0f;
};

#define INPUT_MAP_BUILTIN_KEY(m_code) InputMapBuiltinEvent{ InputMapBuiltinKind::KEY, uint32_t(m_code), 0.0f }
#define INPUT_MAP_BUILTIN_BUTTON(m_button) \
	InputMapBuiltinEvent { InputMapBuiltinKind::JOY_BUTTON, uint32_t(JoyButton::m_button), 0.0f }
#define INPUT_MAP_BUILTIN_AXIS(m_axis, m_value) \
	InputMapBuiltinEvent { InputMapBuiltinKind::JOY_AXIS, uint32_t(JoyAxis::m_axis), m_value }

constexpr int INPUT_MAP_BUILTIN_MAX_EVENTS = 4;

struct InputMapBuiltinRow {
	const char *name;
	InputMapBuiltinEvent events[INPUT_MAP_BUILTIN_MAX_EVENTS];
};

// In table order; every entry with a feature suffix directly follows its plain entry.
constexpr InputMapBuiltinRow INPUT_MAP_BUILTIN_ROWS[] = {
	{ "ui_accept", { INPUT_MAP_BUILTIN_KEY(KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_KP_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_SPACE) } },
	{ "ui_select", { INPUT_MAP_BUILTIN_BUTTON(Y), INPUT_MAP_BUILTIN_KEY(KEY_SPACE) } },
	{ "ui_cancel", { INPUT_MAP_BUILTIN_KEY(KEY_ESCAPE) } },
	{ "ui_close_dialog", { INPUT_MAP_BUILTIN_KEY(KEY_ESCAPE) } },
	{ "ui_close_dialog.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_META | KEY_W), INPUT_MAP_BUILTIN_KEY(KEY_ESCAPE) } },
	{ "ui_focus_next", { INPUT_MAP_BUILTIN_KEY(KEY_TAB) } },
	{ "ui_focus_prev", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_TAB) } },
	{ "ui_left", { INPUT_MAP_BUILTIN_KEY(KEY_LEFT), INPUT_MAP_BUILTIN_BUTTON(DPAD_LEFT), INPUT_MAP_BUILTIN_AXIS(LEFT_X, -1.0f) } },
	{ "ui_right", { INPUT_MAP_BUILTIN_KEY(KEY_RIGHT), INPUT_MAP_BUILTIN_BUTTON(DPAD_RIGHT), INPUT_MAP_BUILTIN_AXIS(LEFT_X, 1.0f) } },
	{ "ui_up", { INPUT_MAP_BUILTIN_KEY(KEY_UP), INPUT_MAP_BUILTIN_BUTTON(DPAD_UP), INPUT_MAP_BUILTIN_AXIS(LEFT_Y, -1.0f) } },
	{ "ui_down", { INPUT_MAP_BUILTIN_KEY(KEY_DOWN), INPUT_MAP_BUILTIN_BUTTON(DPAD_DOWN), INPUT_MAP_BUILTIN_AXIS(LEFT_Y, 1.0f) } },
	{ "ui_page_up", { INPUT_MAP_BUILTIN_KEY(KEY_PAGEUP) } },
	{ "ui_page_down", { INPUT_MAP_BUILTIN_KEY(KEY_PAGEDOWN) } },
	{ "ui_home", { INPUT_MAP_BUILTIN_KEY(KEY_HOME) } },
	{ "ui_end", { INPUT_MAP_BUILTIN_KEY(KEY_END) } },
	{ "ui_accessibility_drag_and_drop", {} },
	{ "ui_cut", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_X), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_DELETE) } },
	{ "ui_copy", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_C), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_INSERT) } },
	{ "ui_focus_mode", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_M) } },
	{ "ui_paste", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_V), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_INSERT) } },
	{ "ui_undo", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_Z) } },
	{ "ui_redo", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_Z), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_Y) } },
	{ "ui_text_completion_query", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_SPACE) } },
	{ "ui_text_completion_accept", { INPUT_MAP_BUILTIN_KEY(KEY_TAB), INPUT_MAP_BUILTIN_KEY(KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_KP_ENTER) } },
	{ "ui_text_completion_replace", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_TAB), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_KP_ENTER) } },
	{ "ui_text_newline", { INPUT_MAP_BUILTIN_KEY(KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_KP_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_KP_ENTER) } },
	{ "ui_text_newline_blank", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_KP_ENTER) } },
	{ "ui_text_newline_above", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_KP_ENTER) } },
	{ "ui_text_indent", { INPUT_MAP_BUILTIN_KEY(KEY_TAB) } },
	{ "ui_text_dedent", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_TAB) } },
	{ "ui_text_backspace", { INPUT_MAP_BUILTIN_KEY(KEY_BACKSPACE), INPUT_MAP_BUILTIN_KEY(KEY_MASK_SHIFT | KEY_BACKSPACE) } },
	{ "ui_text_backspace_word", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_BACKSPACE) } },
	{ "ui_text_backspace_word.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_BACKSPACE) } },
	{ "ui_text_backspace_all_to_left", {} },
	{ "ui_text_backspace_all_to_left.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_BACKSPACE) } },
	{ "ui_text_delete", { INPUT_MAP_BUILTIN_KEY(KEY_DELETE) } },
	{ "ui_text_delete_word", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_DELETE) } },
	{ "ui_text_delete_word.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_DELETE) } },
	{ "ui_text_delete_all_to_right", {} },
	{ "ui_text_delete_all_to_right.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_DELETE) } },
	{ "ui_text_caret_left", { INPUT_MAP_BUILTIN_KEY(KEY_LEFT) } },
	{ "ui_text_caret_word_left", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_LEFT) } },
	{ "ui_text_caret_word_left.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_LEFT) } },
	{ "ui_text_caret_right", { INPUT_MAP_BUILTIN_KEY(KEY_RIGHT) } },
	{ "ui_text_caret_word_right", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_RIGHT) } },
	{ "ui_text_caret_word_right.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_RIGHT) } },
	{ "ui_text_caret_up", { INPUT_MAP_BUILTIN_KEY(KEY_UP) } },
	{ "ui_text_caret_down", { INPUT_MAP_BUILTIN_KEY(KEY_DOWN) } },
	{ "ui_text_caret_line_start", { INPUT_MAP_BUILTIN_KEY(KEY_HOME) } },
	{ "ui_text_caret_line_start.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_A), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_LEFT), INPUT_MAP_BUILTIN_KEY(KEY_HOME) } },
	{ "ui_text_caret_line_end", { INPUT_MAP_BUILTIN_KEY(KEY_END) } },
	{ "ui_text_caret_line_end.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_E), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_RIGHT), INPUT_MAP_BUILTIN_KEY(KEY_END) } },
	{ "ui_text_caret_page_up", { INPUT_MAP_BUILTIN_KEY(KEY_PAGEUP) } },
	{ "ui_text_caret_page_down", { INPUT_MAP_BUILTIN_KEY(KEY_PAGEDOWN) } },
	{ "ui_text_caret_document_start", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_HOME) } },
	{ "ui_text_caret_document_start.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_UP), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_HOME) } },
	{ "ui_text_caret_document_end", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_END) } },
	{ "ui_text_caret_document_end.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_DOWN), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_END) } },
	{ "ui_text_caret_add_below", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_DOWN) } },
	{ "ui_text_caret_add_below.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_L) } },
	{ "ui_text_caret_add_above", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_UP) } },
	{ "ui_text_caret_add_above.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_O) } },
	{ "ui_text_scroll_up", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_UP) } },
	{ "ui_text_scroll_up.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT | KEY_UP) } },
	{ "ui_text_scroll_down", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_DOWN) } },
	{ "ui_text_scroll_down.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT | KEY_DOWN) } },
	{ "ui_text_select_all", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_A) } },
	{ "ui_text_select_word_under_caret", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_G) } },
	{ "ui_text_select_word_under_caret.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_MASK_META | KEY_G) } },
	{ "ui_text_add_selection_for_next_occurrence", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_D) } },
	{ "ui_text_skip_selection_for_next_occurrence", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT | KEY_D) } },
	{ "ui_text_clear_carets_and_selection", { INPUT_MAP_BUILTIN_KEY(KEY_ESCAPE) } },
	{ "ui_text_toggle_insert_mode", { INPUT_MAP_BUILTIN_KEY(KEY_INSERT) } },
	{ "ui_menu", { INPUT_MAP_BUILTIN_KEY(KEY_MENU) } },
	{ "ui_text_submit", { INPUT_MAP_BUILTIN_KEY(KEY_ENTER), INPUT_MAP_BUILTIN_KEY(KEY_KP_ENTER) } },
	{ "ui_unicode_start", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CTRL | KEY_MASK_SHIFT | KEY_U) } },
	{ "ui_graph_duplicate", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_D) } },
	{ "ui_graph_delete", { INPUT_MAP_BUILTIN_KEY(KEY_DELETE) } },
	{ "ui_graph_follow_left", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_LEFT) } },
	{ "ui_graph_follow_left.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_LEFT) } },
	{ "ui_graph_follow_right", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_RIGHT) } },
	{ "ui_graph_follow_right.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_ALT | KEY_RIGHT) } },
	{ "ui_filedialog_delete", { INPUT_MAP_BUILTIN_KEY(KEY_DELETE) } },
	{ "ui_filedialog_up_one_level", { INPUT_MAP_BUILTIN_KEY(KEY_BACKSPACE) } },
	{ "ui_filedialog_refresh", { INPUT_MAP_BUILTIN_KEY(KEY_F5) } },
	{ "ui_filedialog_show_hidden", { INPUT_MAP_BUILTIN_KEY(KEY_H) } },
	{ "ui_filedialog_find", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_F) } },
	{ "ui_filedialog_focus_path", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_L) } },
	{ "ui_filedialog_focus_path.macos", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_G), INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_L) } },
	{ "ui_swap_input_direction", { INPUT_MAP_BUILTIN_KEY(KEY_MASK_CMD_OR_CTRL | KEY_QUOTELEFT) } },
	{ "ui_colorpicker_delete_preset", { INPUT_MAP_BUILTIN_BUTTON(X), INPUT_MAP_BUILTIN_KEY(KEY_DELETE) } },
};

#undef INPUT_MAP_BUILTIN_KEY
#undef INPUT_MAP_BUILTIN_BUTTON
#undef INPUT_MAP_BUILTIN_AXIS

struct InputMapBuiltinLabel {
	const char *action;
	const char *label;
};

constexpr InputMapBuiltinLabel INPUT_MAP_BUILTIN_LABELS[] = {
	{ "ui_accept", "Accept" },
	{ "ui_select", "Select" },
	{ "ui_cancel", "Cancel" },
	{ "ui_close_dialog", "Close Dialog" },
	{ "ui_focus_next", "Focus Next" },
	{ "ui_focus_prev", "Focus Prev" },
	{ "ui_left", "Left" },
	{ "ui_right", "Right" },
	{ "ui_up", "Up" },
	{ "ui_down", "Down" },
	{ "ui_page_up", "Page Up" },
	{ "ui_page_down", "Page Down" },
	{ "ui_home", "Home" },
	{ "ui_end", "End" },
	{ "ui_cut", "Cut" },
	{ "ui_copy", "Copy" },
	{ "ui_paste", "Paste" },
	{ "ui_focus_mode", "Toggle Tab Focus Mode" },
	{ "ui_undo", "Undo" },
	{ "ui_redo", "Redo" },
	{ "ui_text_completion_query", "Completion Query" },
	{ "ui_text_newline", "New Line" },
	{ "ui_text_newline_blank", "New Blank Line" },
	{ "ui_text_newline_above", "New Line Above" },
	{ "ui_text_indent", "Indent" },
	{ "ui_text_dedent", "Dedent" },
	{ "ui_text_backspace", "Backspace" },
	{ "ui_text_backspace_word", "Backspace Word" },
	{ "ui_text_backspace_all_to_left", "Backspace all to Left" },
	{ "ui_text_delete", "Delete" },
	{ "ui_text_delete_word", "Delete Word" },
	{ "ui_text_delete_all_to_right", "Delete all to Right" },
	{ "ui_text_caret_left", "Caret Left" },
	{ "ui_text_caret_word_left", "Caret Word Left" },
	{ "ui_text_caret_right", "Caret Right" },
	{ "ui_text_caret_word_right", "Caret Word Right" },
	{ "ui_text_caret_up", "Caret Up" },
	{ "ui_text_caret_down", "Caret Down" },
	{ "ui_text_caret_line_start", "Caret Line Start" },
	{ "ui_text_caret_line_end", "Caret Line End" },
	{ "ui_text_caret_page_up", "Caret Page Up" },
	{ "ui_text_caret_page_down", "Caret Page Down" },
	{ "ui_text_caret_document_start", "Caret Document Start" },
	{ "ui_text_caret_document_end", "Caret Document End" },
	{ "ui_text_caret_add_below", "Caret Add Below" },
	{ "ui_text_caret_add_above", "Caret Add Above" },
	{ "ui_text_scroll_up", "Scroll Up" },
	{ "ui_text_scroll_down", "Scroll Down" },
	{ "ui_text_select_all", "Select All" },
	{ "ui_text_select_word_under_caret", "Select Word Under Caret" },
	{ "ui_text_add_selection_for_next_occurrence", "Add Selection for Next Occurrence" },
	{ "ui_text_skip_selection_for_next_occurrence", "Skip Selection for Next Occurrence" },
	{ "ui_text_clear_carets_and_selection", "Clear Carets and Selection" },
	{ "ui_text_toggle_insert_mode", "Toggle Insert Mode" },
	{ "ui_text_submit", "Submit Text" },
	{ "ui_graph_duplicate", "Duplicate Nodes" },
	{ "ui_graph_delete", "Delete Nodes" },
	{ "ui_graph_follow_left", "Follow Input Port Connection" },
	{ "ui_graph_follow_right", "Follow Output Port Connection" },
	{ "ui_filedialog_delete", "Delete" },
	{ "ui_filedialog_up_one_level", "Go Up One Level" },
	{ "ui_filedialog_refresh", "Refresh" },
	{ "ui_filedialog_show_hidden", "Show Hidden" },
	{ "ui_filedialog_find", "Find" },
	{ "ui_filedialog_focus_path", "Focus Path" },
	{ "ui_swap_input_direction", "Swap Input Direction" },
	{ "ui_unicode_start", "Start Unicode Character Input" },
	{ "ui_colorpicker_delete_preset", "ColorPicker: Delete Preset" },
	{ "ui_accessibility_drag_and_drop", "Accessibility: Keyboard Drag and Drop" },
};

Ref<InputEvent> input_map_builtin_make_event(const InputMapBuiltinEvent &p_event) {
	switch (p_event.kind) {
		case InputMapBuiltinKind::KEY:
			return InputEventKey::create_reference(Key(p_event.code));
		case InputMapBuiltinKind::JOY_BUTTON:
			return InputEventJoypadButton::create_reference(JoyButton(p_event.code), InputEvent::DEVICE_ID_EMULATION);
		case InputMapBuiltinKind::JOY_AXIS:
			return InputEventJoypadMotion::create_reference(JoyAxis(p_event.code), p_event.axis_value,
					InputEvent::DEVICE_ID_EMULATION);
		case InputMapBuiltinKind::NONE:
			break;
	}
	return Ref<InputEvent>();
}

// The piece of an entry name before its first dot.
String input_map_builtin_base_name(const String &p_name) {
	const int64_t dot = p_name.find_char('.');
	return dot < 0 ? p_name : p_name.substr(0, dot);
}

// The piece between the first and the second dot, or empty without a dot.
String input_map_builtin_feature(const String &p_name) {
	const int64_t dot = p_name.find_char('.');
	if (dot < 0) {
		return String();
	}
	const int64_t second = p_name.find_char('.', dot + 1);
	return second < 0 ? p_name.substr(dot + 1) : p_name.substr(dot + 1, second - dot - 1);
}

bool input_map_builtin_has_feature(const String &p_feature) {
	OS *os = OS::get_singleton();
	return os != nullptr && os->has_feature(p_feature);
}

} // namespace

const HashMap<String, List<Ref<InputEvent>>> &InputMap::get_builtin_actions() {
	if (!builtin_actions.is_empty()) {
		return builtin_actions;
	}
	for (const InputMapBuiltinRow &row : INPUT_MAP_BUILTIN_ROWS) {
		List<Ref<InputEvent>> events;
		for (const InputMapBuiltinEvent &event : row.events) {
			if (event.kind != InputMapBuiltinKind::NONE) {
				events.push_back(input_map_builtin_make_event(event));
			}
		}
		builtin_actions.insert(String(row.name), events);
	}
	return builtin_actions;
}

const HashMap<String, List<Ref<InputEvent>>> &InputMap::get_builtin_actions_for_platform() {
	if (!builtin_actions_for_platform.is_empty()) {
		return builtin_actions_for_platform;
	}
	const HashMap<String, List<Ref<InputEvent>>> &builtins = get_builtin_actions();

	// A supported suffixed entry overrides its plain one wherever the two stand in the table.
	HashSet<String> overridden;
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : builtins) {
		const String feature = input_map_builtin_feature(E.key);
		if (!feature.is_empty() && input_map_builtin_has_feature(feature)) {
			overridden.insert(input_map_builtin_base_name(E.key));
		}
	}

	for (const KeyValue<String, List<Ref<InputEvent>>> &E : builtins) {
		const String base = input_map_builtin_base_name(E.key);
		const String feature = input_map_builtin_feature(E.key);
		if (feature.is_empty() ? overridden.has(base) : !input_map_builtin_has_feature(feature)) {
			continue;
		}
		List<Ref<InputEvent>> *existing = builtin_actions_for_platform.getptr(base);
		if (existing != nullptr) {
			*existing = E.value;
		} else {
			builtin_actions_for_platform.insert(base, E.value);
		}
	}
	return builtin_actions_for_platform;
}

void InputMap::load_builtin_actions() {
	const HashMap<String, List<Ref<InputEvent>>> builtins = get_builtin_actions_for_platform();
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : builtins) {
		const StringName name = E.key;
		add_action(name, DEFAULT_DEADZONE);
		for (const List<Ref<InputEvent>>::Element *I = E.value.front(); I; I = I->next()) {
			const Ref<InputEventKey> key = I->get();
			if (key.is_valid()) {
				action_add_event(name, key);
			}
		}
	}
}

String InputMap::get_builtin_action_label(const String &p_name) const {
	const String key = input_map_builtin_base_name(p_name);
	for (const InputMapBuiltinLabel &entry : INPUT_MAP_BUILTIN_LABELS) {
		if (key == entry.action) {
			return String(entry.label);
		}
	}
	return p_name;
}
