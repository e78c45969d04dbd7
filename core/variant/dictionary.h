#pragma once

#include "core/templates/local_vector.h"
#include "core/variant/deep_duplicate_mode.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

class Array;
class StringName;
class Variant;
struct ContainerElementType;
struct ContainerTypeValidate;
struct DictionarySharedData;

// A map from values to values behind a handle: copies of the handle share one reference-counted
// record, so a change made through one is seen through all of them. An independent copy is made only
// on request. Entries keep the order in which their keys were first inserted.
class Dictionary {
	friend struct DictionaryTestAccess;
	friend struct DictionaryTypingTestAccess;

	DictionarySharedData *_p = nullptr; // Never null while the handle is in use.

	// Drops this handle's reference, freeing the record on the last; the handle is left without one.
	void _unref();

public:
	// A position in entry order; the null position is the end.
	class ConstIterator {
		friend class Dictionary;
		const void *_element = nullptr;

	public:
		const Variant &key() const;
		const Variant &value() const;
		ConstIterator &operator++();
		bool operator==(const ConstIterator &p_other) const { return _element == p_other._element; }
		bool operator!=(const ConstIterator &p_other) const { return _element != p_other._element; }
	};

	// An empty, writable, untyped dictionary of its own.
	Dictionary();
	Dictionary(const Dictionary &p_from);
	// Each pair in order is assigned through operator[], so a repeated key keeps its first place.
	Dictionary(std::initializer_list<std::pair<Variant, Variant>> p_pairs);
	// A new dictionary typed as given, filled from the base by assign (converting its entries); a
	// refused typing leaves it untyped.
	Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name,
			const Variant &p_key_script, uint32_t p_value_type, const StringName &p_value_class_name,
			const Variant &p_value_script);
	Dictionary &operator=(const Dictionary &p_from);
	~Dictionary();

	int32_t size() const;
	bool is_empty() const;
	bool is_read_only() const;

	// Identity of the shared record: equal exactly for handles that share it.
	const void *data_identity() const;
	bool shares_data_with(const Dictionary &p_other) const;

	// The stored value; a missing key is inserted with the value type's default. On a read-only
	// dictionary, a copy that is never written back.
	Variant &operator[](const Variant &p_key);
	// The stored value; a missing key is reported and answered with a shared Nil.
	const Variant &operator[](const Variant &p_key) const;
	// The stored value, or null for a missing or rejected key.
	const Variant *getptr(const Variant &p_key) const;
	Variant *getptr(const Variant &p_key);
	Variant get_valid(const Variant &p_key) const;
	Variant get(const Variant &p_key, const Variant &p_default) const;
	Variant get_or_add(const Variant &p_key, const Variant &p_default);
	// Inserts or replaces; false when refused.
	bool set(const Variant &p_key, const Variant &p_value);
	bool has(const Variant &p_key) const;
	bool has_all(const Array &p_keys) const;
	// The first key in entry order whose value equals p_value; Nil when none does.
	Variant find_key(const Variant &p_value) const;
	bool erase(const Variant &p_key);
	void clear();
	void reserve(int64_t p_new_capacity);

	Array keys() const;
	Array values() const;
	// Copies of the keys in entry order, in a vector of the caller's own.
	LocalVector<Variant> keys_in_order() const;
	// The key or value p_position entries from the first; Nil outside the entries.
	Variant key_at_position(int32_t p_position) const;
	Variant value_at_position(int32_t p_position) const;
	// The key after p_key in entry order (the first for null); null at the end or for a missing key.
	const Variant *next(const Variant *p_key = nullptr) const;

	// Replaces the entries with the other's, converted to this dictionary's key and value types; on
	// any refusal nothing changes. Ignores the read-only state.
	void assign(const Dictionary &p_dictionary);

	// Only once, while the dictionary is writable, empty and held by one handle. A class name only with
	// OBJECT, a script only with a class name.
	void set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	void set_typed(const ContainerElementType &p_key_type, const ContainerElementType &p_value_type);
	// Whether the keys or the values (or both) are restricted.
	bool is_typed() const;
	bool is_typed_key() const;
	bool is_typed_value() const;
	bool is_same_typed(const Dictionary &p_other) const;
	bool is_same_typed_key(const Dictionary &p_other) const;
	bool is_same_typed_value(const Dictionary &p_other) const;
	uint32_t get_typed_key_builtin() const;
	uint32_t get_typed_value_builtin() const;
	StringName get_typed_key_class_name() const;
	StringName get_typed_value_class_name() const;
	// An Object value holding the script, or a null object.
	Variant get_typed_key_script() const;
	Variant get_typed_value_script() const;
	ContainerElementType get_typed_key_type() const;
	ContainerElementType get_typed_value_type() const;
	// The restrictions themselves.
	const ContainerTypeValidate &get_key_validator() const;
	const ContainerTypeValidate &get_value_validator() const;

	// Makes the dictionary read-only for good.
	void make_read_only();

	// Adds the other's entries in its order; keys already here keep their place, and their value
	// unless p_overwrite. A refused key or value ends the merge there.
	void merge(const Dictionary &p_dictionary, bool p_overwrite = false);
	Dictionary merged(const Dictionary &p_dictionary, bool p_overwrite = false) const;
	// Orders the entries by key with the less-than operator, stably; keys it cannot compare stay put
	// relative to each other.
	void sort();

	bool operator==(const Dictionary &p_other) const;
	bool operator!=(const Dictionary &p_other) const { return !(*this == p_other); }
	// Content equality, whatever the entry order; depth guards against dictionaries that contain
	// themselves.
	bool recursive_equal(const Dictionary &p_other, int p_recursion_count) const;
	uint32_t hash() const;
	// Independent of entry order, as equality is.
	uint32_t recursive_hash(int p_recursion_count) const;

	// New, writable dictionaries typed like this one.
	Dictionary duplicate(bool p_deep = false) const;
	Dictionary duplicate_deep(DeepDuplicateMode p_mode) const;
	Dictionary recursive_duplicate(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const;

	ConstIterator begin() const;
	ConstIterator end() const;
};
