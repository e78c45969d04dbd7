// What the display server's base class does for every back end: text-to-speech callbacks, the screen
// queries it computes, clipboard tests, cursor images, additional outputs, the early clear colour and
// the pointer hooks it installs into Input.

#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/message_queue.h"
#include "servers/display/texture_2d.h"

#include "tests/servers/display/display_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<int64_t>> display_server_utterance_calls;

void display_server_record_boundary(int64_t p_position, int64_t p_utterance_id) {
	display_server_utterance_calls.push_back({ p_position, p_utterance_id });
}

void display_server_record_utterance(int64_t p_utterance_id) {
	display_server_utterance_calls.push_back({ p_utterance_id });
}

Dictionary display_server_voice(const char *p_id, const char *p_language) {
	Dictionary voice;
	voice["id"] = p_id;
	if (p_language != nullptr) {
		voice["language"] = p_language;
	}
	return voice;
}

class DisplayServerTest : public testing::Test {
protected:
	MessageQueue queue;
	ScreenTestDisplayServer *display = nullptr;

	void SetUp() override {
		ensure_object_model_ready();
		display_server_utterance_calls.clear();
		display = memnew(ScreenTestDisplayServer);
	}
	void TearDown() override { memdelete(display); }
};

TEST_F(DisplayServerTest, UtteranceCallbacksRunAtTheNextFlushWithTheirArguments) {
	display->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_BOUNDARY,
			callable_mp_static(&display_server_record_boundary));
	display->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_ENDED,
			callable_mp_static(&display_server_record_utterance));

	display->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_BOUNDARY, 7, 12);
	EXPECT_TRUE(display_server_utterance_calls.empty()) << "never inside the post";
	queue.flush();
	ASSERT_EQ(display_server_utterance_calls.size(), 1u);
	EXPECT_EQ(display_server_utterance_calls[0], (std::vector<int64_t>{ 12, 7 }));

	display->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_ENDED, 7, 12);
	queue.flush();
	ASSERT_EQ(display_server_utterance_calls.size(), 2u);
	EXPECT_EQ(display_server_utterance_calls[1], (std::vector<int64_t>{ 7 }));

	// No callback for STARTED: dropped silently.
	ErrorCapture capture;
	display->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_STARTED, 7, 0);
	EXPECT_FALSE(queue.has_messages());
	EXPECT_TRUE(capture.empty());
}

TEST_F(DisplayServerTest, AnEmptyCallableRemovesTheCallback) {
	display->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_ENDED,
			callable_mp_static(&display_server_record_utterance));
	display->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_ENDED, Callable());
	display->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_ENDED, 3, 0);
	queue.flush();
	EXPECT_TRUE(display_server_utterance_calls.empty());
}

TEST_F(DisplayServerTest, UtteranceEventsOutsideTheFourAreRefused) {
	display->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_ENDED,
			callable_mp_static(&display_server_record_utterance));
	for (const int32_t event : { 4, -1 }) {
		ErrorCapture capture;
		display->tts_post_utterance_event(DisplayServerEnums::TTSUtteranceEvent(event), 7, 12);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().function, "tts_post_utterance_event");
		EXPECT_EQ(capture.last().error, "Index p_event = " + std::to_string(event) +
						" is out of bounds (DisplayServerEnums::TTS_UTTERANCE_MAX = 4).");
		display->tts_set_utterance_callback(DisplayServerEnums::TTSUtteranceEvent(event), Callable());
		EXPECT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.last().function, "tts_set_utterance_callback");
	}
	EXPECT_FALSE(queue.has_messages());
}

TEST_F(DisplayServerTest, VoicesForALanguageMatchTheStartOfTheirLanguage) {
	display->voices.push_back(display_server_voice("a", "en"));
	display->voices.push_back(display_server_voice("b", "en_US"));
	display->voices.push_back(display_server_voice("c", "fr_FR"));
	display->voices.push_back(display_server_voice("d", nullptr));
	display->voices.push_back(display_server_voice("e", "EN_GB"));
	Dictionary no_id;
	no_id["language"] = "en";
	display->voices.push_back(no_id);

	const Vector<String> english = display->tts_get_voices_for_language("en");
	ASSERT_EQ(english.size(), 2);
	EXPECT_EQ(english[0], "a");
	EXPECT_EQ(english[1], "b");
	EXPECT_EQ(display->tts_get_voices_for_language("").size(), 4) << "an empty prefix matches every language";
	EXPECT_EQ(display->tts_get_voices_for_language("de").size(), 0);
}

TEST_F(DisplayServerTest, TheScreenOfARectangleIsTheOneWithTheLargestOverlap) {
	EXPECT_EQ(display->get_screen_from_rect(Rect2(0, 0, 10, 10)), -1) << "no screens";

	display->screens = { { Rect2i(0, 0, 100, 100) }, { Rect2i(100, 0, 100, 100) } };
	struct Case {
		const char *name;
		Rect2 rect;
		int32_t screen;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const Case cases[] = {
		{ "touching the common edge only", Rect2(100, 10, 0, 50), -1 },
		{ "touching the outer edge only", Rect2(-20, 0, 20, 50), -1 },
		{ "split evenly", Rect2(50, 0, 100, 100), 0 },
		{ "mostly on the second", Rect2(90, 0, 30, 30), 1 },
		{ "partly outside every screen", Rect2(150, -50, 100, 100), 1 },
		{ "outside every screen", Rect2(500, 500, 10, 10), -1 },
		{ "fractions truncated toward zero, then a tie", Rect2(99.9f, 0, 2.9f, 1), 0 },
		{ "not a number", Rect2(nan, nan, nan, nan), -1 },
		{ "far away", Rect2(3e9f, 3e9f, 1e9f, 1e9f), -1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(display->get_screen_from_rect(c.rect), c.screen) << c.name;
	}
}

TEST_F(DisplayServerTest, TheMaximumScaleIsNeverBelowOneAndSkipsNaN) {
	EXPECT_EQ(display->screen_get_max_scale(), 1.0f) << "no screens";
	display->screens = { { Rect2i(), 0.5f }, { Rect2i(), 0.75f } };
	EXPECT_EQ(display->screen_get_max_scale(), 1.0f);
	display->screens = { { Rect2i(), std::numeric_limits<float>::quiet_NaN() }, { Rect2i(), 1.5f },
		{ Rect2i(), std::numeric_limits<float>::quiet_NaN() } };
	EXPECT_EQ(display->screen_get_max_scale(), 1.5f);
}

TEST_F(DisplayServerTest, WithoutAClipboardTheTestsReportTheGetterAndAnswerFalse) {
	ErrorCapture capture;
	EXPECT_FALSE(display->clipboard_has());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "clipboard_get");
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: String()");
	EXPECT_EQ(capture.last().message, "Clipboard is not supported by this display server.");

	EXPECT_FALSE(display->clipboard_has_image());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.last().function, "clipboard_get_image");
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: Ref<Image>()");
}

TEST_F(DisplayServerTest, UnsupportedOperationsReportTheirTextsAndChangeNothing) {
	ErrorCapture capture;
	EXPECT_EQ(display->mouse_get_button_state(), int64_t(0));
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: MouseButtonMask::NONE");
	EXPECT_EQ(display->ime_get_selection(), Vector2i());
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: Point2i()");
	EXPECT_EQ(capture.last().message, "IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.");
	EXPECT_EQ(display->keyboard_get_keycode_from_physical(KEY_ESCAPE), KEY_ESCAPE);
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: p_keycode");
	EXPECT_EQ(capture.last().message, "Not supported by this display server.");
	EXPECT_EQ(display->DisplayServer::create_sub_window(DisplayServerEnums::WINDOW_MODE_WINDOWED,
					  DisplayServerEnums::VSYNC_ENABLED, 0),
			DisplayServerEnums::INVALID_WINDOW_ID);
	EXPECT_EQ(capture.last().error, "Method/function failed. Returning: DisplayServerEnums::INVALID_WINDOW_ID");
	EXPECT_EQ(capture.last().message, "Sub-windows not supported by this display server.");
	EXPECT_EQ(display->DisplayServer::window_get_vsync_mode(), DisplayServerEnums::VSYNC_ENABLED);
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.last().function, "window_get_vsync_mode");
	EXPECT_EQ(capture.last().error, "Changing the V-Sync mode is not supported by this display server.");
	EXPECT_EQ(display->keyboard_get_layout_name(0), "Not supported");
	EXPECT_EQ(display->tablet_get_driver_name(3), "default");
	EXPECT_EQ(display->screen_get_pixel(Vector2i()), Color(0, 0, 0, 1));
	EXPECT_EQ(display->window_get_hdr_output_reference_luminance(), -1.0f);
	EXPECT_EQ(display->accessibility_screen_reader_active(), -1);
	EXPECT_FALSE(display->is_touchscreen_available());
}

TEST_F(DisplayServerTest, HdrOutputWarnsOnlyWhenRequested) {
	ErrorCapture capture;
	display->window_request_hdr_output(false);
	EXPECT_TRUE(capture.empty());
	display->window_request_hdr_output(true);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.last().function, "window_request_hdr_output");
	EXPECT_EQ(capture.last().error, "HDR output requested, but it is not supported by this display server.");
}

TEST_F(DisplayServerTest, AdditionalOutputsAreKeptOnceEach) {
	Object first;
	Object second;
	EXPECT_FALSE(display->has_additional_outputs());
	display->register_additional_output(&first);
	display->register_additional_output(&first);
	display->register_additional_output(&second);
	display->unregister_additional_output(&first);
	EXPECT_TRUE(display->has_additional_outputs()) << "one registration of first, removed once";
	Object stranger;
	display->unregister_additional_output(&stranger);
	EXPECT_TRUE(display->has_additional_outputs());
	display->unregister_additional_output(&second);
	EXPECT_FALSE(display->has_additional_outputs());
}

TEST_F(DisplayServerTest, TheClearOverrideIsAnsweredOnlyWhileEnabled) {
	Color color(0.1f, 0.2f, 0.3f, 0.4f);
	EXPECT_FALSE(DisplayServer::get_window_clear_override(color)) << "no override, no rendering server";
	EXPECT_EQ(color, Color(0.1f, 0.2f, 0.3f, 0.4f));

	DisplayServer::set_window_clear_override(true, Color(1, 0, 0, 1));
	EXPECT_TRUE(DisplayServer::get_window_clear_override(color));
	EXPECT_EQ(color, Color(1, 0, 0, 1));
	DisplayServer::set_window_clear_override(false, Color(0, 1, 0, 1));
	Color untouched(0.5f, 0.5f, 0.5f, 0.5f);
	EXPECT_FALSE(DisplayServer::get_window_clear_override(untouched));
	EXPECT_EQ(untouched, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

// Cursor images come from image resources (and textures, which give none yet).
class DisplayServerCursorTest : public testing::Test {
protected:
	void SetUp() override { ensure_object_model_ready(); }

	static Ref<Image> image(int32_t p_width, int32_t p_height) {
		return Image::create_empty(p_width, p_height, false, Image::FORMAT_RGBA8);
	}
};

TEST_F(DisplayServerCursorTest, ChecksComeInOrderAndNameTheirConditions) {
	struct Case {
		const char *name;
		Ref<Resource> cursor;
		Vector2 hotspot;
		const char *error;
		const char *message;
	};
	const Ref<Resource> stranger = memnew(Resource);
	const Ref<Resource> texture = memnew(Texture2D);
	const Case cases[] = {
		{ "negative hotspot before the resource is looked at", Ref<Resource>(), Vector2(-1, 0),
				"Condition \"p_hotspot.x < 0 || p_hotspot.y < 0\" is true. Returning: image",
				"Hotspot outside cursor image." },
		{ "null resource", Ref<Resource>(), Vector2(), "Condition \"image.is_null()\" is true. Returning: image", "" },
		{ "neither a texture nor an image", stranger, Vector2(),
				"Condition \"image.is_null()\" is true. Returning: image", "" },
		{ "a texture without an image", texture, Vector2(),
				"Condition \"image.is_null()\" is true. Returning: image", "" },
		{ "hotspot beyond the image", image(16, 16), Vector2(17, 0),
				"Condition \"p_hotspot.x > image_size.width || p_hotspot.y > image_size.height\" is true. Returning: image",
				"Hotspot outside cursor image." },
		{ "too wide", image(257, 1), Vector2(),
				"Condition \"image_size.width > 256 || image_size.height > 256\" is true. Returning: image",
				"Cursor image too big. Max supported size is 256x256." },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		EXPECT_TRUE(DisplayServer::_get_cursor_image_from_resource(c.cursor, c.hotspot).is_null()) << c.name;
		ASSERT_EQ(capture.count(), 1u) << c.name;
		EXPECT_EQ(capture.last().function, "_get_cursor_image_from_resource") << c.name;
		EXPECT_EQ(capture.last().error, c.error) << c.name;
		EXPECT_EQ(capture.last().message, c.message) << c.name;
	}
}

TEST_F(DisplayServerCursorTest, TheLargestImageWithItsFarCornerAsHotspotPasses) {
	const Ref<Image> cursor = image(256, 256);
	ErrorCapture capture;
	EXPECT_EQ(DisplayServer::_get_cursor_image_from_resource(cursor, Vector2(256, 256)), cursor);
	EXPECT_TRUE(capture.empty());
}

void display_server_cursor_decoder(Image *p_image) {
	p_image->initialize_data(p_image->get_width(), p_image->get_height(), false, Image::FORMAT_RGBA8);
}

TEST_F(DisplayServerCursorTest, ACompressedImageComesBackAsADecompressedCopy) {
	const Image::ImageDecompressFunc previous = Image::_image_decompress_bc_func;
	const Ref<Image> source = Image::create(8, 8, false, Image::FORMAT_DXT1);
	ASSERT_TRUE(source->is_compressed());

	Image::_image_decompress_bc_func = display_server_cursor_decoder;
	const Ref<Image> cursor = DisplayServer::_get_cursor_image_from_resource(source, Vector2(8, 8));
	ASSERT_TRUE(cursor.is_valid());
	EXPECT_NE(cursor, source);
	EXPECT_EQ(cursor->get_format(), Image::FORMAT_RGBA8);
	EXPECT_EQ(cursor->get_width(), 8);
	EXPECT_TRUE(source->is_compressed()) << "the caller's image is never changed";

	Image::_image_decompress_bc_func = nullptr;
	ErrorCapture capture;
	EXPECT_TRUE(DisplayServer::_get_cursor_image_from_resource(source, Vector2()).is_null());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"err != OK\" is true. Returning: Ref<Image>()");
	EXPECT_EQ(capture.last().message, "Couldn't decompress VRAM-compressed custom mouse cursor image. Switch to a "
									  "lossless compression mode in the Import dock.");
	EXPECT_TRUE(source->is_compressed());
	Image::_image_decompress_bc_func = previous;
}

// The hooks Input calls, installed by every display server and left behind by it.
class DisplayServerHookTest : public testing::Test {
protected:
	void SetUp() override { ensure_object_model_ready(); }
};

// Records what the pointer hooks deliver.
class PointerTestDisplayServer : public DisplayServerHeadless {
public:
	std::vector<Vector2i> warps;
	MouseMode mode = DisplayServerEnums::MOUSE_MODE_CAPTURED;
	void warp_mouse(const Vector2i &p_position) override { warps.push_back(p_position); }
	void mouse_set_mode(MouseMode p_mode) override { mode = p_mode; }
	MouseMode mouse_get_mode() const override { return mode; }
	CursorShape cursor_get_shape() const override { return DisplayServerEnums::CURSOR_HELP; }
};

TEST_F(DisplayServerHookTest, TheHooksReachTheCurrentServerAndAnswerNeutrallyWithoutOne) {
	{
		PointerTestDisplayServer *display = memnew(PointerTestDisplayServer);
		ASSERT_NE(Input::mouse_warper, nullptr);
		Input::mouse_warper(Vector2(10.7f, -3.9f));
		Input::mouse_warper(Vector2(std::numeric_limits<float>::quiet_NaN(), 1e20f));
		ASSERT_EQ(display->warps.size(), 2u);
		EXPECT_EQ(display->warps[0], Vector2i(10, -3));
		EXPECT_EQ(display->warps[1], Vector2i(INT32_MIN, INT32_MIN));
		EXPECT_EQ(Input::mouse_mode_getter(), Input::MOUSE_MODE_CAPTURED);
		Input::mouse_mode_setter(Input::MOUSE_MODE_CONFINED_HIDDEN);
		EXPECT_EQ(display->mode, DisplayServerEnums::MOUSE_MODE_CONFINED_HIDDEN);
		EXPECT_EQ(Input::cursor_shape_getter(), Input::CURSOR_HELP);
		memdelete(display);
	}
	ASSERT_EQ(DisplayServer::get_singleton(), nullptr);
	ErrorCapture capture;
	Input::mouse_mode_setter(Input::MOUSE_MODE_HIDDEN);
	Input::mouse_override_setter(Input::MOUSE_MODE_HIDDEN);
	Input::mouse_override_enabled_setter(true);
	Input::mouse_warper(Vector2(1, 1));
	Input::custom_cursor_setter(Ref<Resource>(), Input::CURSOR_ARROW, Vector2());
	EXPECT_EQ(Input::mouse_mode_getter(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(Input::mouse_override_getter(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_FALSE(Input::mouse_override_enabled_getter());
	EXPECT_EQ(Input::cursor_shape_getter(), Input::CURSOR_ARROW);
	EXPECT_TRUE(capture.empty());
}

} // namespace
