#pragma once

#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cstdint>

struct MethodInfo;

// The type record of one class derived from Object: its name, its parent's record, the names from
// the class up to "Object", and the integer constants, enums and signals the class declares. The
// inherited maps are copied from the parent when the record is initialised, so a class answers for
// its ancestors without walking up.
class OVType {
public:
	enum class InitState : uint32_t {
		UNINITIALIZED = 0, // Constructed; nothing bound yet.
		MUTABLE = 1, // The class's _bind_methods may add constants and signals.
		IMMUTABLE = 2, // A child was initialised from this record; it takes nothing more.
	};

	// An enum of a class: its constants and whether they are bit flags.
	struct EnumInfo {
		StringName name; // Without any class prefix.
		AHashMap<StringName, int64_t> values;
		bool is_bitfield = false;
	};

private:
	OVType *super_type = nullptr;
	InitState init_state = InitState::UNINITIALIZED;
	StringName name;
	Vector<StringName> name_hierarchy; // This class first, "Object" last.

	AHashMap<StringName, int64_t> constant_map; // Inherited ones too.
	AHashMap<StringName, int64_t> self_constant_map;
	AHashMap<StringName, EnumInfo *> enum_map; // Inherited ones too; owns nothing.
	AHashMap<StringName, EnumInfo *> self_enum_map; // Owns its records.
	AHashMap<StringName, MethodInfo *> signal_map; // Inherited ones too; owns nothing.
	AHashMap<StringName, MethodInfo *> self_signal_map; // Owns its records.

public:
	OVType(OVType *p_super_type, StringName p_name);
	~OVType();
	OVType(const OVType &) = delete;
	OVType &operator=(const OVType &) = delete;

	// Makes the record MUTABLE, freezes the parent and copies the parent's inherited maps.
	void initialize();

	// Main thread only, while MUTABLE. `p_enum_name` may be "Class.Enum"; the enum is filed under the
	// part after the first dot.
	void bind_integer_constant(const StringName &p_enum_name, const StringName &p_name, int64_t p_constant,
			bool p_is_bitfield = false);
	// Main thread only, while MUTABLE. Refused when this class or an ancestor has the name; the
	// description is then left untouched.
	void add_signal(MethodInfo &&p_signal);

	// The enum holding the constant, or null.
	const EnumInfo *get_integer_constant_enum(const StringName &p_name, bool p_no_inheritance = false) const;
	const AHashMap<StringName, MethodInfo *> &get_signal_map(bool p_no_inheritance = false) const {
		return p_no_inheritance ? self_signal_map : signal_map;
	}
	const AHashMap<StringName, int64_t> &get_constant_map(bool p_no_inheritance = false) const {
		return p_no_inheritance ? self_constant_map : constant_map;
	}
	const AHashMap<StringName, EnumInfo *> &get_enum_map(bool p_no_inheritance = false) const {
		return p_no_inheritance ? self_enum_map : enum_map;
	}

	const StringName &get_name() const { return name; }
	// Empty for "Object".
	StringName get_super_type_name() const;
	const OVType *get_super_type() const { return super_type; }
	const Vector<StringName> &get_name_hierarchy() const { return name_hierarchy; }
	InitState get_init_state() const { return init_state; }
	// Whether the class or an ancestor is called `p_name`; names compare by identity.
	bool is_class(const StringName &p_name) const;
};

// Queues a class's record pointer for release when the class database is torn down.
void autorelease_type_record(OVType **p_record);
// Destroys every queued record and empties the queue; a pointer found already null is reported.
void release_autoreleased_type_records();

// The static state the class macro keeps for one class. Constant-initialised, so that it is usable
// from the first static initialiser on.
struct OVClassState {
	OVType *type = nullptr;
	std::atomic<uint8_t> type_created{ 0 }; // Set once `type` is stored.
	NonRecursiveMutex type_lock; // Held while the record is created.
	std::atomic<uint8_t> initialized{ 0 }; // Set once the class is initialised.
	NonRecursiveMutex init_lock; // Held while the class is initialised.
};

class Object;
class String;

// The out-of-line halves of what OVCLASS generates; the macro passes each class's pieces in.
namespace ovclass {

typedef OVType *(*TypeGetter)();
typedef void (*StaticFunc)();

// Creates the record of a class under its lock, its parent's first.
OVType *create_type(OVClassState &p_state, TypeGetter p_parent_getter, const char *p_name);
// Initialises a class once: parent first, then the class table, the record and the bindings.
// `p_bind_methods` and `p_bind_compatibility_methods` are null when the class declares none.
void initialize_class(OVClassState &p_state, StaticFunc p_parent_initialize, TypeGetter p_type_getter,
		TypeGetter p_parent_type_getter, StaticFunc p_bind_methods, StaticFunc p_bind_compatibility_methods);
// The class's name as text, from its record.
String class_name(TypeGetter p_type_getter);

} // namespace ovclass
