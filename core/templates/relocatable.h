#pragma once

#include <type_traits>

// Whether a T may be moved to another address by copying its bytes, leaving the old bytes
// abandoned without running a destructor. Containers that grow or shift their elements with a
// memory move rely on it; for other types they move element by element.
//
// Trivially copyable types always qualify. Engine types that only hold pointers to their own
// heap data (and no pointer into themselves) opt in with DECLARE_RELOCATABLE right after the class.
// Standard-library types such as std::string keep pointers into themselves and must not opt in.
template <class T>
inline constexpr bool is_relocatable_v = std::is_trivially_copyable_v<T>;

// Marks a (non-template) type as safe to move bytewise. Use at global scope, after the class.
// Class templates write the partial specialisation themselves:
//     template <class T> inline constexpr bool is_relocatable_v<MyTemplate<T>> = true;
#define DECLARE_RELOCATABLE(m_type) \
	template <>                     \
	inline constexpr bool is_relocatable_v<m_type> = true
