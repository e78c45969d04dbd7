#pragma once

#include "core/string/ustring.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// Collects text pieces and joins them into one String in a single pass with one allocation; the
// shader back-ends assemble their sources with it. Byte-string pieces are not copied: the caller
// keeps each one alive until as_string has run. Joining does not clear the builder.
class StringBuilder {
	// Total characters appended so far.
	int32_t string_length = 0;
	// The String pieces, in append order.
	LocalVector<String> strings;
	// The byte-string pieces, in append order; not owned.
	LocalVector<const char *> byte_strings;
	// One entry per piece in append order: -1 for a String piece, else the byte string's length.
	LocalVector<int32_t> appended_strings;

	bool _grow_length(int64_t p_count);

public:
	// An empty String is ignored.
	StringBuilder &append(const String &p_string);
	// Bytes are widened one to one (code points 0 to 255); an empty byte string is still recorded.
	StringBuilder &append(const char *p_cstring);

	// Characters appended so far; the length of the joined text.
	int32_t get_string_length() const { return string_length; }

	String as_string() const;
};
