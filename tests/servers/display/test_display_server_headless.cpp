// The headless display server: its fixed answers, its input path and its native menu.

#include "servers/display/display_server_headless.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/callable_method_pointer.h"
#include "servers/display/native_menu.h"
#include "servers/display/texture_2d.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"

#include "tests/servers/display/display_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Ref<InputEvent>> headless_received_events;
int headless_window_zero_calls = 0;

void headless_record_event(const Ref<InputEvent> &p_event) {
	headless_received_events.push_back(p_event);
}

void headless_record_window_zero(const Ref<InputEvent> &p_event) {
	headless_window_zero_calls++;
}

class DisplayServerHeadlessTest : public testing::Test {
protected:
	DisplayServer *display = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		headless_received_events.clear();
		headless_window_zero_calls = 0;
		Error error = FAILED;
		display = DisplayServerHeadless::create_func("dummy", DisplayServerEnums::WINDOW_MODE_WINDOWED,
				DisplayServerEnums::VSYNC_ENABLED, 0, nullptr, Vector2i(640, 480), 0, 2, 0, error);
		ASSERT_EQ(error, OK);
		ASSERT_NE(display, nullptr);
	}
	void TearDown() override { memdelete(display); }
};

TEST_F(DisplayServerHeadlessTest, AnswersAsOneMinimisedWindowOnNoScreen) {
	ErrorCapture capture;
	EXPECT_EQ(DisplayServer::get_singleton(), display);
	EXPECT_EQ(display->get_name(), "headless");
	for (int32_t feature = 0; feature <= DisplayServerEnums::FEATURE_PIP_MODE; feature++) {
		EXPECT_FALSE(display->has_feature(DisplayServerEnums::Feature(feature))) << feature;
	}
	EXPECT_TRUE(display->get_window_list().is_empty());
	EXPECT_EQ(display->get_screen_count(), 0);
	EXPECT_EQ(display->window_get_size(), Vector2i());
	EXPECT_EQ(display->screen_get_size(), Vector2i());
	EXPECT_EQ(display->screen_get_usable_rect(), Rect2i());
	EXPECT_EQ(display->screen_get_dpi(), 96);
	EXPECT_EQ(display->screen_get_scale(), 1.0f);
	EXPECT_EQ(display->screen_get_max_scale(), 1.0f);
	EXPECT_EQ(display->screen_get_refresh_rate(), -1.0f);
	EXPECT_EQ(display->window_get_current_screen(), DisplayServerEnums::INVALID_SCREEN);
	EXPECT_EQ(display->window_get_vsync_mode(), DisplayServerEnums::VSYNC_ENABLED);
	for (const int32_t window : { 0, 5, -1, 1000 }) {
		EXPECT_EQ(display->window_get_mode(window), DisplayServerEnums::WINDOW_MODE_MINIMIZED) << window;
		EXPECT_TRUE(display->window_is_focused(window)) << window;
	}
	EXPECT_FALSE(display->window_can_draw());
	EXPECT_FALSE(display->is_any_window_drawable());
	const DisplayServer::WindowID sub = display->create_sub_window(DisplayServerEnums::WINDOW_MODE_WINDOWED,
			DisplayServerEnums::VSYNC_ENABLED, 0);
	EXPECT_EQ(sub, DisplayServerEnums::MAIN_WINDOW_ID);
	display->show_window(sub);
	display->delete_sub_window(sub);
	EXPECT_EQ(display->create_status_indicator(Ref<Texture2D>(), "tip", Callable()),
			DisplayServerEnums::INVALID_INDICATOR_ID);
	const TypedArray<Dictionary> voices = display->tts_get_voices();
	EXPECT_EQ(voices.size(), 0);
	EXPECT_EQ(voices.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	display->mouse_set_mode(DisplayServerEnums::MOUSE_MODE_CAPTURED);
	display->clipboard_set("text");
	EXPECT_TRUE(capture.empty()) << "nothing here reports";
}

TEST_F(DisplayServerHeadlessTest, TheRendererBuiltAfterCreationIsTheDummy) {
	RendererCompositor *renderer = RendererCompositor::create();
	EXPECT_NE(dynamic_cast<RasterizerDummy *>(renderer), nullptr);
	EXPECT_FALSE(RendererCompositor::is_low_end());
	memdelete(renderer);
}

TEST_F(DisplayServerHeadlessTest, DialogsAreUnavailableAndNeverCallBack) {
	const Callable callback = callable_mp_static(&headless_record_event);
	EXPECT_EQ(display->dialog_show("t", "d", Vector<String>(), callback), ERR_UNAVAILABLE);
	EXPECT_EQ(display->dialog_input_text("t", "d", "p", callback), ERR_UNAVAILABLE);
	EXPECT_EQ(display->file_dialog_show("t", "/", "f", false, DisplayServerEnums::FILE_DIALOG_MODE_OPEN_FILE,
					  Vector<String>(), callback),
			ERR_UNAVAILABLE);
	EXPECT_EQ(display->file_dialog_with_options_show("t", "/", "/", "f", false,
					  DisplayServerEnums::FILE_DIALOG_MODE_SAVE_FILE, Vector<String>(), TypedArray<Dictionary>(),
					  callback),
			ERR_UNAVAILABLE);
	EXPECT_TRUE(headless_received_events.empty());
}

TEST_F(DisplayServerHeadlessTest, ParsedEventsReachTheCallbackAtTheNextPump) {
	Input *input = memnew(Input);
	// Input made after the server: the dispatch function goes in as a newly made server installs it.
	memdelete(display);
	display = memnew(DisplayServerHeadless);

	Ref<InputEventKey> key;
	key.instantiate();
	const Ref<InputEvent> event = key;
	input->parse_input_event(event); // No callback yet: dropped silently at the flush.
	display->process_events();

	display->window_set_input_event_callback(callable_mp_static(&headless_record_window_zero));
	display->window_set_input_event_callback(callable_mp_static(&headless_record_event), 5);
	input->parse_input_event(event);
	EXPECT_TRUE(headless_received_events.empty()) << "not before the pump";
	display->process_events();
	ASSERT_EQ(headless_received_events.size(), 1u);
	EXPECT_EQ(headless_received_events[0], event);
	EXPECT_EQ(headless_window_zero_calls, 0) << "the callback for window 5 replaced window 0's";
	headless_received_events.clear();

	memdelete(display);
	display = nullptr;
	input->parse_input_event(event);
	input->flush_buffered_events(); // The server is gone: the dispatch function drops the event.
	EXPECT_TRUE(headless_received_events.empty());
	display = memnew(DisplayServerHeadless);
	memdelete(input);
}

TEST_F(DisplayServerHeadlessTest, OwnsAPlainNativeMenuForItsLifetime) {
	NativeMenu *menu = NativeMenu::get_singleton();
	ASSERT_NE(menu, nullptr);
	EXPECT_FALSE(menu->has_feature(NativeMenu::FEATURE_GLOBAL_MENU));
	ErrorCapture capture;
	EXPECT_EQ(display->global_menu_add_item("_main", "x"), -1);
	EXPECT_TRUE(capture.has_error("Global menus are not supported on this platform.", "add_item"));
	memdelete(display);
	display = nullptr;
	EXPECT_EQ(NativeMenu::get_singleton(), nullptr);
	EXPECT_EQ(DisplayServer::get_singleton(), nullptr);
	display = memnew(DisplayServerHeadless);
}

} // namespace
