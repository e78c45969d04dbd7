#include "servers/display/accessibility_server_dummy.h"

#include "core/os/memory.h"

AccessibilityServer *AccessibilityServerDummy::create_func(Error &r_error) {
	r_error = OK;
	// The allocator runs the post-initialisation; the constructor made it the singleton.
	return memnew(AccessibilityServerDummy);
}
