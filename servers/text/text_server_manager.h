#pragma once

// The process-wide registry of text servers. Servers are added as interfaces; one of them is the
// primary interface, which everything that measures, shapes or draws text asks for. Start-up creates
// the manager and adds the dummy server; scripts reach it as the "TextServerManager" singleton to add
// their own servers, list them and switch the primary one.

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"
#include "servers/text/text_server.h"

class TextServerManager : public Object {
	OVCLASS(TextServerManager, Object);

	static inline TextServerManager *singleton = nullptr;

	Ref<TextServer> primary_interface; // Empty when none is set.
	Vector<Ref<TextServer>> interfaces; // In the order they were added; each object at most once.

protected:
	static void _bind_methods();

public:
	// Null before the manager is made and after it is destroyed.
	static TextServerManager *get_singleton() { return singleton; }

	// Appends the server and emits "interface_added"; a server already listed is refused.
	void add_interface(const Ref<TextServer> &p_interface);
	int64_t get_interface_count() const;
	// Emits "interface_removed" while the server is still listed, then drops it. The primary one is
	// refused: clear the primary interface first.
	void remove_interface(const Ref<TextServer> &p_interface);
	Ref<TextServer> get_interface(int64_t p_index) const;
	// One dictionary per server, in order: "id" (its index) and "name".
	TypedArray<Dictionary> get_interfaces() const;
	// The first listed server of that name.
	Ref<TextServer> find_interface(const String &p_name) const;

	// Any server may be primary, listed or not. Every non-empty call tells the main loop that the text
	// server changed, even when the server already was the primary one.
	void set_primary_interface(const Ref<TextServer> &p_primary_interface);

	Ref<TextServer> get_primary_interface() const { return primary_interface; }

	TextServerManager();
	~TextServerManager() override;
};
