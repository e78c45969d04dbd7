#pragma once

#include "core/object/object_id.h"
#include "core/os/mutex.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"
#include "core/variant/callable.h"

#include <cstdint>

class Object;
class StringName;
class Variant;

// Work to run later on a known thread: deferred calls of any callable, notifications and property
// sets. Any thread may push; the owner runs everything queued so far with flush. Messages are written
// in place into fixed pages that are kept for the queue's life, so a steady state allocates nothing.
class CallQueue {
public:
	static constexpr uint32_t PAGE_SIZE_BYTES = 4096;
	// The limit of every queue other than the main one.
	static constexpr uint32_t DEFAULT_MAX_PAGES = 8192;
	// Pages a queue's own pool takes at a time.
	static constexpr uint32_t PAGES_PER_BLOCK = 16;

	struct Page {
		alignas(8) uint8_t data[PAGE_SIZE_BYTES];
	};
	typedef PagedAllocator<Page, true, PAGES_PER_BLOCK> Allocator;

private:
	enum MessageKind : uint16_t {
		TYPE_CALL = 0,
		TYPE_NOTIFICATION = 1,
		TYPE_SET = 2,
	};
	static constexpr uint16_t KIND_MASK = 0x1FFF;
	static constexpr uint16_t FLAG_NULL_TARGET_OK = 1 << 13;
	static constexpr uint16_t FLAG_SHOW_ERROR = 1 << 14;

	// The head of every message; the values follow it in the page.
	struct Message {
		Callable callable;
		uint16_t type;
		int16_t args; // Or, for a notification, its number.
	};
	static_assert(sizeof(Message) == 24, "A message head is 24 bytes");

	Mutex mutex;
	Allocator *page_allocator = nullptr;
	bool page_allocator_shared = false;
	LocalVector<Page *> pages;
	LocalVector<uint32_t> page_used_bytes;
	uint32_t max_pages = 0;
	uint32_t pages_used = 0;
	bool flushing = false;
	// Where the running flush stands, so that a clear from inside it drops only what has not run.
	uint32_t flush_page = 0;
	uint32_t flush_offset = 0;
	bool cleared_during_flush = false;
	String error_text;

	static uint32_t _message_length(const Message *p_message);
	// The room for the message; false (after the failure line and the statistics) when the queue is full.
	// The caller holds the mutex.
	Message *_reserve(uint32_t p_room, const String &p_failure_line);
	void _add_page();
	// Destroys the values and the callable of every message from the position on.
	void _destroy_messages_from(uint32_t p_page, uint32_t p_offset);
	static void _call_function(const Callable &p_callable, const Variant *p_args, int p_argcount, bool p_show_error);

public:
	// Without an allocator the queue makes its own; a given one is shared and stays the creator's.
	explicit CallQueue(Allocator *p_custom_allocator = nullptr, uint32_t p_max_pages = DEFAULT_MAX_PAGES,
			const String &p_error_text = String());
	virtual ~CallQueue();
	CallQueue(const CallQueue &) = delete;
	CallQueue &operator=(const CallQueue &) = delete;

	// Copies the values; at most 169 fit a page.
	Error push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error = false);
	Error push_callp(ObjectID p_id, const StringName &p_method, const Variant **p_args, int p_argcount,
			bool p_show_error = false);
	Error push_callp(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount,
			bool p_show_error = false);
	// Numbers from 0 to 32767.
	Error push_notification(ObjectID p_id, int p_notification);
	Error push_notification(Object *p_object, int p_notification);
	Error push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value);
	Error push_set(Object *p_object, const StringName &p_property, const Variant &p_value);

	// Runs every queued message in order, also those pushed meanwhile; ERR_BUSY inside a flush of
	// this queue. Messages whose object is gone are skipped.
	Error flush();
	// Drops every queued message without running it.
	void clear();
	// Counts the queued messages by property, callable and notification and prints the summary.
	void print_statistics();

	bool has_messages();
	// The peak size: every page taken so far.
	uint64_t get_allocated_bytes();
	bool is_flushing();
};

// The process's main queue, flushed by the frame loop, and the per-thread override that lets a
// thread collect its own deferred work.
class MessageQueue : public CallQueue {
	static inline CallQueue *main_singleton = nullptr;

public:
	// The calling thread's override, else the main queue.
	static CallQueue *get_singleton();
	static CallQueue *get_main_queue() { return main_singleton; }
	// None clears the calling thread's override.
	static void set_thread_queue_override(CallQueue *p_queue);

	MessageQueue();
	~MessageQueue() override;
};
