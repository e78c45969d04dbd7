#include "servers/display/register_display_types.h"

#include "core/object/class_db.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/display/native_menu.h"

void register_display_types() {
	ClassDB::register_abstract_class<AccessibilityServer>();
	ClassDB::register_abstract_class<DisplayServer>();
	ClassDB::register_class<NativeMenu>();
}
