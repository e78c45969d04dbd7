#include "servers/text/register_text_types.h"

#include "core/object/class_db.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_dummy.h"
#include "servers/text/text_server_extension.h"
#include "servers/text/text_server_manager.h"

void register_text_types() {
	ClassDB::register_class<TextServerManager>();
	ClassDB::register_abstract_class<TextServer>();
	ClassDB::register_class<TextServerExtension>();
	ClassDB::register_class<TextServerDummy>();

	ClassDB::register_native_struct("Glyph",
			"int start = -1;int end = -1;uint8_t count = 0;uint8_t repeat = 1;uint16_t flags = 0;float x_off = "
			"0.f;float "
			"y_off = 0.f;float advance = 0.f;RID font_rid;int font_size = 0;int32_t index = 0",
			sizeof(Glyph));
	ClassDB::register_native_struct("CaretInfo",
			"Rect2 leading_caret;Rect2 trailing_caret;TextServer::Direction leading_direction;TextServer::Direction "
			"trailing_direction",
			sizeof(CaretInfo));
}
