#pragma once

#include "core/reporting/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/relocatable.h"

#include <cstdint>

// 8-bit text in a copy-on-write buffer that always ends in a zero byte: what the UTF-8 and
// ASCII/Latin-1 encoders give, and what narrow system calls and file writers take. Without a
// buffer, or with one holding only the terminator, it is empty.
class NarrowString {
	CowData<char> _cowdata;

public:
	// Read-only bytes, null without a buffer. Never copies.
	const char *ptr() const { return _cowdata.ptr(); }
	// Writable bytes, after making the buffer private.
	char *ptrw() { return _cowdata.ptrw(); }
	// Never null: the bytes followed by their terminator, or a shared empty text.
	const char *get_data() const {
		return size() > 0 ? _cowdata.ptr() : "";
	}
	// Bytes in the buffer, the terminator included; 0 without a buffer.
	int64_t size() const { return _cowdata.size(); }
	// Bytes before the terminator.
	int64_t length() const {
		const int64_t s = size();
		return s ? s - 1 : 0;
	}
	bool is_empty() const { return length() == 0; }
	// Sets the buffer size. Existing bytes stay; new ones are left unwritten, and the caller writes
	// them and the terminator.
	Error resize(int64_t p_size) { return _cowdata.resize<false>(p_size); }

	// Byte `p_index` of the buffer; a bad index stops the process.
	const char &operator[](int64_t p_index) const { return _cowdata.get(p_index); }
};

DECLARE_RELOCATABLE(NarrowString);
