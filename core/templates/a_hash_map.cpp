#include "core/templates/a_hash_map.h"

#include "core/string/ustring.h"

// The shared instances; other units link against these instead of instantiating their own.
template class AHashMap<int32_t, int32_t>;
template class AHashMap<String, int32_t>;
