#pragma once

#include "core/reporting/error_macros.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstring>

// A ring of bytes with one reader and one writer: 2^k bytes of storage holding at most 2^k - 1 bytes,
// since one position always stays free to tell a full ring from an empty one. Streams and packet
// peers queue received bytes in it; the power-of-two size lets positions wrap by masking. Positions
// are 32-bit signed, so the storage stays at or below 2^30 bytes.
class RingBuffer {
	Vector<uint8_t> data;
	int32_t read_pos = 0;
	int32_t write_pos = 0;
	int32_t size_mask = 0;

	int32_t capacity() const { return size_mask + 1; }

public:
	// The largest power the storage may have.
	static constexpr int MAX_POWER = 30;

	// Bytes that a write takes now.
	int32_t space_left() const { return (read_pos - write_pos - 1) & size_mask; }
	// Bytes held.
	int32_t data_left() const { return size_mask - space_left(); }
	// The storage size in bytes (one more than the most the ring holds).
	int32_t size() const { return capacity(); }

	// Copies up to p_count held bytes, starting p_offset bytes after the oldest, without removing
	// them; returns the count copied.
	int32_t copy(uint8_t *r_dst, int32_t p_offset, int32_t p_count) const {
		const int32_t held = data_left();
		if (p_offset < 0 || p_count <= 0 || p_offset >= held) {
			return 0;
		}
		const int32_t count = p_count < held - p_offset ? p_count : held - p_offset;
		const int32_t start = (read_pos + p_offset) & size_mask;
		const int32_t first = count < capacity() - start ? count : capacity() - start;
		const uint8_t *src = data.ptr();
		memcpy(r_dst, src + start, size_t(first));
		memcpy(r_dst + first, src, size_t(count - first));
		return count;
	}

	// Removes up to p_count of the oldest bytes into r_dst; returns the count read.
	int32_t read(uint8_t *r_dst, int32_t p_count) {
		const int32_t count = copy(r_dst, 0, p_count);
		read_pos = (read_pos + count) & size_mask;
		return count;
	}

	// Drops up to p_count of the oldest bytes; returns the count dropped.
	int32_t advance_read(int32_t p_count) {
		const int32_t held = data_left();
		const int32_t count = p_count < 0 ? 0 : (p_count < held ? p_count : held);
		read_pos = (read_pos + count) & size_mask;
		return count;
	}

	// Appends as many of the bytes as fit; returns the count written.
	int32_t write(const uint8_t *p_src, int32_t p_count) {
		const int32_t free_space = space_left();
		const int32_t count = p_count < 0 ? 0 : (p_count < free_space ? p_count : free_space);
		if (count == 0) {
			return 0;
		}
		const int32_t first = count < capacity() - write_pos ? count : capacity() - write_pos;
		uint8_t *dst = data.ptrw();
		memcpy(dst + write_pos, p_src, size_t(first));
		memcpy(dst, p_src + first, size_t(count - first));
		write_pos = (write_pos + count) & size_mask;
		return count;
	}

	// Empties the ring; the size stays.
	void clear() {
		read_pos = 0;
		write_pos = 0;
	}

	// Makes the storage 2^p_power bytes, keeping the held bytes that still fit (the oldest first).
	void resize(int p_power) {
		FAIL_COND(p_power < 0 || p_power > MAX_POWER);
		const int32_t new_size = int32_t(1) << p_power;
		Vector<uint8_t> kept;
		int32_t kept_count = data_left() < new_size - 1 ? data_left() : new_size - 1;
		if (kept_count > 0) {
			FAIL_COND(kept.resize(kept_count) != OK);
			copy(kept.ptrw(), 0, kept_count);
		}
		Vector<uint8_t> storage;
		FAIL_COND(storage.resize(new_size) != OK);
		data = storage;
		size_mask = new_size - 1;
		read_pos = 0;
		write_pos = 0;
		if (kept_count > 0) {
			write(kept.ptr(), kept_count);
		}
	}

	RingBuffer() { resize(0); }
	explicit RingBuffer(int p_power) { resize(p_power); }
};
