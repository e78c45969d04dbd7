#pragma once

#include "core/reporting/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/relocatable.h"

#include <cstdint>

// UTF-16 text in a copy-on-write buffer that always ends in a zero unit: what the UTF-16 encoder
// gives, for wide system calls. Without a buffer, or with one holding only the terminator, it is
// empty.
class Utf16String {
	CowData<char16_t> _cowdata;

public:
	// Read-only units, null without a buffer. Never copies.
	const char16_t *ptr() const { return _cowdata.ptr(); }
	// Writable units, after making the buffer private.
	char16_t *ptrw() { return _cowdata.ptrw(); }
	// Never null: the units followed by their terminator, or a shared empty text.
	const char16_t *get_data() const {
		return size() > 0 ? _cowdata.ptr() : u"";
	}
	// Units in the buffer, the terminator included; 0 without a buffer.
	int64_t size() const { return _cowdata.size(); }
	// Units before the terminator.
	int64_t length() const {
		const int64_t s = size();
		return s ? s - 1 : 0;
	}
	bool is_empty() const { return length() == 0; }
	// Sets the buffer size. Existing units stay; new ones are left unwritten, and the caller writes
	// them and the terminator.
	Error resize(int64_t p_size) { return _cowdata.resize<false>(p_size); }

	// Unit `p_index` of the buffer; a bad index stops the process.
	const char16_t &operator[](int64_t p_index) const { return _cowdata.get(p_index); }
};

DECLARE_RELOCATABLE(Utf16String);
