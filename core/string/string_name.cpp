#include "core/string/string_name.h"

#include "core/os/mutex.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/templates/paged_allocator.h"
#include "core/templates/vector.h"

namespace {

// The low 16 bits of a hash pick the chain.
constexpr uint32_t STRING_TABLE_BITS = 16;
constexpr uint32_t STRING_TABLE_LEN = 1 << STRING_TABLE_BITS;
constexpr uint32_t STRING_TABLE_MASK = STRING_TABLE_LEN - 1;
constexpr uint32_t ENTRIES_PER_PAGE = 4096;

// Constant-initialised, so that no static constructor order can reach it before it is ready; the
// chains are cleared by StringName::setup.
constinit StringName::_Data *string_table[STRING_TABLE_LEN] = {};
// Guards the table, every chain and the entry allocator.
constinit NonRecursiveMutex string_table_lock;

// Entries come from here. The function-local static is constructed by setup, before any name has an
// entry, so it is destroyed after every static StringName: names held by statics never outlive the
// pages they point into. Its destructor reports entries still in use at exit.
PagedAllocator<StringName::_Data> &string_name_allocator() {
	static PagedAllocator<StringName::_Data> allocator(ENTRIES_PER_PAGE);
	return allocator;
}

// Takes a reference unless the count is 0 (the entry is being released) or would become 0.
bool ref_entry(StringName::_Data *p_data) {
	int32_t count = p_data->refcount.get();
	while (count != 0 && count != -1) {
		if (p_data->refcount.compare_exchange(count, int32_t(uint32_t(count) + 1))) {
			return true;
		}
		count = p_data->refcount.get();
	}
	return false;
}

// Finds a live entry for the text and references it, under the table lock. Null when there is none
// or when the matching entry is being released (then a fresh entry must be made).
template <class Text>
StringName::_Data *find_and_ref(const Text &p_name, uint32_t p_hash, bool p_static) {
	for (StringName::_Data *data = string_table[p_hash & STRING_TABLE_MASK]; data != nullptr; data = data->next) {
		if (data->hash != p_hash || !(data->name == p_name)) {
			continue;
		}
		if (!ref_entry(data)) {
			return nullptr;
		}
		if (p_static) {
			data->static_count.increment();
		}
		return data;
	}
	return nullptr;
}

// Makes a new entry the head of its chain, under the table lock.
StringName::_Data *insert_entry(const String &p_name, uint32_t p_hash, bool p_static) {
	StringName::_Data *data = string_name_allocator().alloc();
	data->name = p_name;
	data->refcount.set(1);
	data->static_count.set(p_static ? 1 : 0);
	data->hash = p_hash;
	StringName::_Data *&head = string_table[p_hash & STRING_TABLE_MASK];
	data->prev = nullptr;
	data->next = head;
	if (head != nullptr) {
		head->prev = data;
	}
	head = data;
	return data;
}

template <class Text>
StringName::_Data *intern(const Text &p_name, uint32_t p_hash, bool p_static) {
	MutexGuard guard(string_table_lock);
	StringName::_Data *data = find_and_ref(p_name, p_hash, p_static);
	if (data == nullptr) {
		data = insert_entry(String(p_name), p_hash, p_static);
	}
	return data;
}

} // namespace

void StringName::setup() {
	FAIL_COND(configured);
	string_name_allocator();
	MutexGuard guard(string_table_lock);
	for (uint32_t i = 0; i < STRING_TABLE_LEN; i++) {
		string_table[i] = nullptr;
	}
	configured = true;
}

void StringName::teardown() {
	_teardown(is_verbose_output_enabled());
}

void StringName::_teardown(bool p_print_orphans) {
	// Printed after the lock is released: a print handler may itself make names.
	Vector<String> orphan_lines;
	int32_t orphan_count = 0;
	{
		MutexGuard guard(string_table_lock);
		for (uint32_t i = 0; i < STRING_TABLE_LEN; i++) {
			while (string_table[i] != nullptr) {
				_Data *data = string_table[i];
				const int32_t static_count = data->static_count.get();
				const int32_t refcount = data->refcount.get();
				if (static_count != refcount) {
					orphan_count++;
					if (p_print_orphans) {
						orphan_lines.push_back(vformat("Orphan StringName: %s (static: %d, total: %d)", data->name, static_count, refcount));
					}
				}
				string_table[i] = data->next;
				string_name_allocator().free(data);
			}
		}
		configured = false;
	}
	if (p_print_orphans && orphan_count > 0) {
		for (int64_t i = 0; i < orphan_lines.size(); i++) {
			print_text_line(orphan_lines[i]);
		}
		print_text_line(vformat("StringName: %d unclaimed string names at exit.", orphan_count));
	}
}

StringName::StringName(const char *p_name, bool p_static) {
	FAIL_COND(!configured);
	if (p_name == nullptr || p_name[0] == 0) {
		return;
	}
	_data = intern(p_name, text_hash(p_name), p_static);
}

StringName::StringName(const String &p_name, bool p_static) {
	FAIL_COND(!configured);
	if (p_name.is_empty()) {
		return;
	}
	_data = intern(p_name, p_name.hash(), p_static);
}

void StringName::_ref(_Data *p_data) {
	// After teardown every entry is gone, so a name still pointing at one is copied as empty.
	if (p_data != nullptr && configured && ref_entry(p_data)) {
		_data = p_data;
	}
}

StringName::StringName(const StringName &p_name) {
	_ref(p_name._data);
}

StringName &StringName::operator=(const StringName &p_name) {
	if (_data == p_name._data) {
		return *this;
	}
	unref();
	// Past teardown unref leaves the value as it was; the old entry is dropped all the same.
	_data = nullptr;
	_ref(p_name._data);
	return *this;
}

StringName &StringName::operator=(StringName &&p_name) {
	if (this == &p_name) {
		return *this;
	}
	if (_data == p_name._data) {
		// Both hold a reference to the same entry: the moved-from one gives its reference up.
		p_name.unref();
		return *this;
	}
	unref();
	_data = p_name._data;
	p_name._data = nullptr;
	return *this;
}

void StringName::unref() {
	FAIL_COND(!configured);
	if (_data != nullptr && _data->refcount.decrement() == 0) {
		// The count reached zero: no other reference can be taken any more (ref_entry refuses 0), so
		// reading the entry outside the lock is safe until it is unlinked below.
		if (_data->static_count.get() != 0) {
			report_error("unref", __FILE__, __LINE__, String("BUG: Unreferenced static string to 0: ") + _data->name);
		}
		MutexGuard guard(string_table_lock);
		if (_data->prev != nullptr) {
			_data->prev->next = _data->next;
		} else {
			string_table[_data->hash & STRING_TABLE_MASK] = _data->next;
		}
		if (_data->next != nullptr) {
			_data->next->prev = _data->prev;
		}
		string_name_allocator().free(_data);
	}
	_data = nullptr;
}

const char32_t &StringName::operator[](int64_t p_index) const {
	if (_data == nullptr) {
		report_index_error("operator[]", __FILE__, __LINE__, p_index, 0, "p_index", "0", "", false, true);
		fatal_stop();
	}
	return _data->name[p_index];
}

bool StringName::operator==(const String &p_name) const {
	if (_data == nullptr) {
		return p_name.is_empty();
	}
	return _data->name == p_name;
}

bool StringName::operator==(const char *p_name) const {
	if (_data == nullptr) {
		return p_name == nullptr || p_name[0] == 0;
	}
	return _data->name == p_name;
}
