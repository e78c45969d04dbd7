#pragma once

#include "core/string/string_name.h"
#include "core/templates/relocatable.h"

#include <cstdint>

template <class T>
class Vector;

// A path to a node of the scene tree and, optionally, to a property inside it: node names separated
// by "/", optionally after a leading "/" (absolute), then property subnames each introduced by ":"
// ("/root/Level/Player:position:x"). The text is parsed once into interned names, so paths compare,
// hash and slice without reading characters again.
//
// A path is one pointer to a shared, reference-counted record, or null for the empty path. Copies
// share the record. The hash is cached in it atomically and may be read from any thread; the joined
// names are cached on first use without a lock, so a path used by several threads at once should
// have its text computed before it is shared.
class NodePath {
	struct Data;

	Data *data = nullptr;

	void _init(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute);
	void _unref();
	// Gives this path a record of its own before it changes in place, so that its copies (a key in a
	// hash map, say) keep their value.
	void _make_unique();
	void _invalidate_names_cache();

public:
	NodePath() = default;
	// Parses "names:subnames"; a misplaced ":" is reported and gives the empty path.
	NodePath(const String &p_path);
	NodePath(const Vector<StringName> &p_path, bool p_absolute);
	NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute);
	NodePath(const NodePath &p_path);
	NodePath(NodePath &&p_path) :
			data(p_path.data) { p_path.data = nullptr; }
	NodePath &operator=(const NodePath &p_path);
	NodePath &operator=(NodePath &&p_path);
	~NodePath() { _unref(); }

	bool is_empty() const { return data == nullptr; }
	bool is_absolute() const;

	int get_name_count() const;
	int get_subname_count() const;
	int get_total_name_count() const { return get_name_count() + get_subname_count(); }
	StringName get_name(int p_idx) const;
	StringName get_subname(int p_idx) const;
	Vector<StringName> get_names() const;
	Vector<StringName> get_subnames() const;
	// The names joined with "/" (never with a leading "/"), cached in the record.
	StringName get_concatenated_names() const;
	// The subnames joined with ":", cached in the record.
	StringName get_concatenated_subnames() const;

	// The text form; parsing it gives an equal path.
	explicit operator String() const;

	// 0 for the empty path. An absolute path and the relative path with the same names and subnames
	// hash to bitwise complements.
	uint32_t hash() const;
	bool operator==(const NodePath &p_path) const;

	// Names and subnames counted as one sequence; negative bounds count from the end. The result is
	// absolute only when this path is and the slice starts at 0.
	NodePath slice(int p_begin, int p_end) const;
	// All names joined into one leading subname: "a/b:c" gives ":a/b:c".
	NodePath get_as_property_path() const;
	// The relative path from this node to `p_np`; both must be absolute.
	NodePath rel_path_to(const NodePath &p_np) const;

	// Removes "." names and folds "name/.." pairs, in place.
	void simplify();
	// A simplified copy; this path and its sharers are unchanged.
	NodePath simplified() const;
	// Puts "." before the first name unless it is one already, in place.
	void prepend_period();
};

DECLARE_RELOCATABLE(NodePath);
