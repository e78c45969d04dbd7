#pragma once

#include "core/string/string_name.h"
#include "core/variant/variant.h"

class Script;

// What a container accepts as elements (or, for a Dictionary, as keys or values). A new container's
// record accepts everything.
struct ContainerTypeValidate {
	// The element type; NIL accepts every value unchanged.
	Variant::Type type = Variant::NIL;
	// With type OBJECT: the native class every non-null element object must be or inherit from;
	// empty accepts any object.
	StringName class_name;
	// With a class name: the script every non-null element object's script must be or inherit from.
	// Stand-in: a plain pointer, always null, until scripts and their counted references exist; the
	// copy must then take a reference.
	Script *script = nullptr;
	// How messages name the container. Points at a static text that is never freed.
	const char *place_name = "container";
};
