#pragma once

#include "core/object/script.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

// What a container accepts as elements (or, for a Dictionary, as keys or values). A new container's
// record accepts everything.
struct ContainerTypeValidate {
	// The element type; NIL accepts every value unchanged.
	Variant::Type type = Variant::NIL;
	// With type OBJECT: the native class every non-null element object must be or inherit from;
	// empty accepts any object.
	StringName class_name;
	// With a class name: the script every non-null element object's script must be or inherit from.
	Ref<Script> script;
	// How messages name the container. Points at a static text that is never freed.
	const char *place_name = "container";

	// Accepts the value unchanged, converts it in place to the element type, or reports and rejects
	// it. p_operation is the verb the messages use.
	bool validate(Variant &r_variant, const char *p_operation = "use") const;
	// The class and script part of validate, for a value of type OBJECT (or Nil).
	bool _internal_validate_object(const Variant &p_variant, const char *p_operation) const;

	// Same type, class name and script object; the place name plays no part.
	bool operator==(const ContainerTypeValidate &p_other) const;
	bool operator!=(const ContainerTypeValidate &p_other) const { return !(*this == p_other); }
	// Whether every value p_other admits unchanged is admitted unchanged here too.
	bool covers(const ContainerTypeValidate &p_other) const;

private:
	bool _internal_validate(Variant &r_variant, const char *p_operation) const;
};

// The script a typing argument names: the value's object when it is a script, otherwise none.
struct ContainerTypeScript {
	Ref<Script> script;

	explicit ContainerTypeScript(const Variant &p_script) :
			script(p_script) {}
	bool is_valid() const { return script.is_valid(); }
};
