#include "core/object/message_queue.h"

#include "core/config/project_settings.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/templates/hash_map.h"
#include "core/variant/call_argument_pointers.h"
#include "core/variant/variant.h"

#include <algorithm>
#include <new>

namespace {

thread_local CallQueue *thread_queue_override = nullptr;

constexpr uint32_t MESSAGE_HEAD_BYTES = 24;
constexpr uint32_t VALUE_BYTES = uint32_t(sizeof(Variant));

// The main queue's limit in pages, from the project setting in megabytes. The value comes from the
// project file: it is kept within what the page count can hold.
uint32_t message_queue_max_pages() {
	const PropertyInfo info(
			Variant::INT, "memory/limits/message_queue/max_size_mb", PROPERTY_HINT_RANGE, "1,512,1,or_greater");
	const int64_t max_size_mb = define_global_setting_with_info(info, 32, true, false, false, false);
	constexpr int64_t PAGES_PER_MB = 1024 * 1024 / CallQueue::PAGE_SIZE_BYTES;
	constexpr int64_t LARGEST_MB = int64_t(UINT32_MAX) / PAGES_PER_MB;
	return uint32_t(std::clamp<int64_t>(max_size_mb, 1, LARGEST_MB) * PAGES_PER_MB);
}

const StringName &notification_method_name() {
	static const StringName name("notification");
	return name;
}

} // namespace

static_assert(sizeof(Variant) == 24, "Queued values take 24 bytes each");

CallQueue::CallQueue(Allocator *p_custom_allocator, uint32_t p_max_pages, const String &p_error_text) :
		max_pages(p_max_pages), error_text(p_error_text) {
	if (p_custom_allocator != nullptr) {
		page_allocator = p_custom_allocator;
		page_allocator_shared = true;
	} else {
		page_allocator = memnew(Allocator(PAGES_PER_BLOCK));
	}
}

CallQueue::~CallQueue() {
	clear();
	for (Page *page : pages) {
		page_allocator->free(page);
	}
	if (!page_allocator_shared) {
		memdelete(page_allocator);
	}
}

uint32_t CallQueue::_message_length(const Message *p_message) {
	const uint16_t kind = p_message->type & KIND_MASK;
	if (kind == TYPE_NOTIFICATION) {
		return MESSAGE_HEAD_BYTES;
	}
	return MESSAGE_HEAD_BYTES + VALUE_BYTES * uint32_t(p_message->args);
}

void CallQueue::_add_page() {
	if (pages_used == pages.size()) {
		pages.push_back(page_allocator->alloc());
		page_used_bytes.push_back(0);
	}
	page_used_bytes[pages_used] = 0;
	pages_used++;
}

CallQueue::Message *CallQueue::_reserve(uint32_t p_room, const String &p_failure_line) {
	if (pages.size() == 0) {
		_add_page();
	} else if (pages_used == 0) {
		page_used_bytes[0] = 0;
		pages_used = 1;
	}
	if (page_used_bytes[pages_used - 1] + p_room > PAGE_SIZE_BYTES) {
		if (pages_used == max_pages) {
			print_error_text(p_failure_line);
			print_statistics();
			return nullptr;
		}
		_add_page();
	}
	const uint32_t page = pages_used - 1;
	Message *message = reinterpret_cast<Message *>(pages[page]->data + page_used_bytes[page]);
	page_used_bytes[page] += p_room;
	return message;
}

Error CallQueue::push_callablep(const Callable &p_callable, const Variant **p_args, int p_argcount, bool p_show_error) {
	FAIL_COND_V(p_argcount < 0, ERR_INVALID_PARAMETER);
	const uint32_t room_needed = MESSAGE_HEAD_BYTES + VALUE_BYTES * uint32_t(p_argcount);
	FAIL_COND_V_MSG(room_needed > uint32_t(PAGE_SIZE_BYTES), ERR_INVALID_PARAMETER,
			"Message is too large to fit on a page (" + String::num_int64(PAGE_SIZE_BYTES) + " bytes), consider passing less arguments.");

	MutexGuard guard(mutex);
	Message *message = _reserve(room_needed,
			vformat("Failed method: %s. Message queue out of memory. %s", String(p_callable), error_text));
	if (message == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	new (message) Message{ p_callable, TYPE_CALL, int16_t(p_argcount) };
	if (p_show_error) {
		message->type |= FLAG_SHOW_ERROR;
	}
	if (p_callable.get_object_id().is_null() && p_callable.is_valid()) {
		message->type |= FLAG_NULL_TARGET_OK;
	}
	Variant *values = reinterpret_cast<Variant *>(message + 1);
	for (int i = 0; i < p_argcount; i++) {
		new (&values[i]) Variant(*p_args[i]);
	}
	return OK;
}

Error CallQueue::push_callp(ObjectID p_id, const StringName &p_method, const Variant **p_args, int p_argcount,
		bool p_show_error) {
	return push_callablep(Callable(p_id, p_method), p_args, p_argcount, p_show_error);
}

Error CallQueue::push_callp(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount,
		bool p_show_error) {
	return push_callp(p_object->get_instance_id(), p_method, p_args, p_argcount, p_show_error);
}

Error CallQueue::push_notification(ObjectID p_id, int p_notification) {
	FAIL_COND_V(p_notification < 0, ERR_INVALID_PARAMETER);
	// The record keeps the number in 16 bits.
	FAIL_COND_V(p_notification > INT16_MAX, ERR_INVALID_PARAMETER);

	MutexGuard guard(mutex);
	Message *message = _reserve(MESSAGE_HEAD_BYTES,
			vformat("Failed notification: %d target ID: %s. Message queue out of memory. %s", int64_t(p_notification),
					String::num_uint64(uint64_t(p_id)), error_text));
	if (message == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	new (message) Message{ Callable(p_id, notification_method_name()), TYPE_NOTIFICATION, int16_t(p_notification) };
	return OK;
}

Error CallQueue::push_notification(Object *p_object, int p_notification) {
	return push_notification(p_object->get_instance_id(), p_notification);
}

Error CallQueue::push_set(ObjectID p_id, const StringName &p_property, const Variant &p_value) {
	MutexGuard guard(mutex);
	String failure_line;
	if (page_used_bytes.size() != 0 && pages_used == max_pages &&
			page_used_bytes[pages_used - 1] + MESSAGE_HEAD_BYTES + VALUE_BYTES > PAGE_SIZE_BYTES) {
		const Object *target = ObjectDB::get_instance(p_id);
		failure_line = vformat("Failed set: %s: %s target ID: %s. Message queue out of memory. %s",
				target != nullptr ? String(target->get_class_name()) : String(), String(p_property),
				String::num_uint64(uint64_t(p_id)), error_text);
	}
	Message *message = _reserve(MESSAGE_HEAD_BYTES + VALUE_BYTES, failure_line);
	if (message == nullptr) {
		return ERR_OUT_OF_MEMORY;
	}
	new (message) Message{ Callable(p_id, p_property), TYPE_SET, 1 };
	new (reinterpret_cast<Variant *>(message + 1)) Variant(p_value);
	return OK;
}

Error CallQueue::push_set(Object *p_object, const StringName &p_property, const Variant &p_value) {
	return push_set(p_object->get_instance_id(), p_property, p_value);
}

void CallQueue::_call_function(const Callable &p_callable, const Variant *p_args, int p_argcount, bool p_show_error) {
	CallArgumentPointers pointers(p_argcount);
	for (int i = 0; i < p_argcount; i++) {
		pointers[i] = &p_args[i];
	}
	Variant ret;
	Callable::CallError error;
	p_callable.callp(pointers.ptr(), p_argcount, ret, error);
	if (p_show_error && error.error != Callable::CallError::CALL_OK) {
		REPORT_ERROR("Error calling deferred method: " +
				Variant::describe_callable_error(p_callable, pointers.ptr(), p_argcount, error) + ".");
	}
}

Error CallQueue::flush() {
	MutexGuard guard(mutex);
	if (pages.size() == 0) {
		return OK;
	}
	if (flushing) {
		return ERR_BUSY;
	}
	flushing = true;
	cleared_during_flush = false;

	uint32_t page = 0;
	uint32_t offset = 0;
	while (page < pages_used && offset < page_used_bytes[page]) {
		Message *message = reinterpret_cast<Message *>(pages[page]->data + offset);
		const uint32_t length = _message_length(message);
		Object *target = message->callable.get_object();
		flush_page = page;
		flush_offset = offset;

		mutex.unlock();
		const uint16_t kind = message->type & KIND_MASK;
		Variant *values = reinterpret_cast<Variant *>(message + 1);
		switch (kind) {
			case TYPE_CALL:
				if (target != nullptr || (message->type & FLAG_NULL_TARGET_OK) != 0) {
					_call_function(message->callable, values, message->args, (message->type & FLAG_SHOW_ERROR) != 0);
				}
				break;
			case TYPE_NOTIFICATION:
				if (target != nullptr) {
					target->notification(message->args);
				}
				break;
			case TYPE_SET:
				if (target != nullptr) {
					target->set(message->callable.get_method(), values[0]);
				}
				break;
		}
		if (kind != TYPE_NOTIFICATION) {
			for (int i = 0; i < message->args; i++) {
				values[i].~Variant();
			}
		}
		message->callable.~Callable();
		mutex.lock();

		if (cleared_during_flush) {
			// Everything after this message is gone; what was pushed since the clear starts at the top.
			cleared_during_flush = false;
			page = 0;
			offset = 0;
			continue;
		}
		if (offset + length == page_used_bytes[page]) {
			page++;
			offset = 0;
		} else {
			offset += length;
		}
	}
	page_used_bytes[0] = 0;
	pages_used = 1;
	flushing = false;
	return OK;
}

void CallQueue::_destroy_messages_from(uint32_t p_page, uint32_t p_offset) {
	uint32_t page = p_page;
	uint32_t offset = p_offset;
	while (page < pages_used) {
		if (offset >= page_used_bytes[page]) {
			page++;
			offset = 0;
			continue;
		}
		Message *message = reinterpret_cast<Message *>(pages[page]->data + offset);
		const uint32_t length = _message_length(message);
		if ((message->type & KIND_MASK) != TYPE_NOTIFICATION) {
			Variant *values = reinterpret_cast<Variant *>(message + 1);
			for (int i = 0; i < message->args; i++) {
				values[i].~Variant();
			}
		}
		message->callable.~Callable();
		offset += length;
	}
}

void CallQueue::clear() {
	MutexGuard guard(mutex);
	if (pages.size() == 0) {
		return;
	}
	if (flushing) {
		// The running message is destroyed by its flush, and those before it already were.
		const Message *running = reinterpret_cast<const Message *>(pages[flush_page]->data + flush_offset);
		_destroy_messages_from(flush_page, flush_offset + _message_length(running));
		cleared_during_flush = true;
	} else {
		_destroy_messages_from(0, 0);
	}
	pages_used = 1;
	page_used_bytes[0] = 0;
}

void CallQueue::print_statistics() {
	MutexGuard guard(mutex);
	HashMap<StringName, int> set_count;
	HashMap<int, int> notify_count;
	HashMap<Callable, int> call_count;
	int null_count = 0;

	for (uint32_t page = 0; page < pages_used; page++) {
		uint32_t offset = 0;
		while (offset < page_used_bytes[page]) {
			const Message *message = reinterpret_cast<const Message *>(pages[page]->data + offset);
			const uint16_t kind = message->type & KIND_MASK;
			const bool live = message->callable.get_object() != nullptr;
			if (kind == TYPE_SET && live) {
				set_count[message->callable.get_method()]++;
			} else if (kind == TYPE_NOTIFICATION && live) {
				notify_count[message->args]++;
			} else if (kind == TYPE_CALL && (live || (message->type & FLAG_NULL_TARGET_OK) != 0)) {
				call_count[message->callable]++;
			} else {
				print_text_line("Object was deleted while awaiting a callback.");
				null_count++;
			}
			offset += _message_length(message);
		}
	}

	print_text_line(vformat("TOTAL PAGES: %d (%d bytes).", int64_t(pages_used), int64_t(pages_used) * PAGE_SIZE_BYTES));
	print_text_line(vformat("NULL count: %d.", int64_t(null_count)));
	for (const KeyValue<StringName, int> &entry : set_count) {
		print_text_line(vformat("SET %s: %d.", String(entry.key), int64_t(entry.value)));
	}
	for (const KeyValue<Callable, int> &entry : call_count) {
		print_text_line(vformat("CALL %s: %d.", String(entry.key), int64_t(entry.value)));
	}
	for (const KeyValue<int, int> &entry : notify_count) {
		print_text_line(vformat("NOTIFY %d: %d.", int64_t(entry.key), int64_t(entry.value)));
	}
}

bool CallQueue::has_messages() {
	MutexGuard guard(mutex);
	if (pages_used == 0) {
		return false;
	}
	return !(pages_used == 1 && page_used_bytes[0] == 0);
}

uint64_t CallQueue::get_allocated_bytes() {
	MutexGuard guard(mutex);
	return uint64_t(pages.size()) * PAGE_SIZE_BYTES;
}

bool CallQueue::is_flushing() {
	MutexGuard guard(mutex);
	return flushing;
}

CallQueue *MessageQueue::get_singleton() {
	return thread_queue_override != nullptr ? thread_queue_override : main_singleton;
}

void MessageQueue::set_thread_queue_override(CallQueue *p_queue) {
	thread_queue_override = p_queue;
}

MessageQueue::MessageQueue() :
		CallQueue(nullptr, message_queue_max_pages(),
				"Message queue out of memory. Try increasing 'memory/limits/message_queue/max_size_mb' in project settings.") {
	FAIL_COND_MSG(main_singleton != nullptr, "A MessageQueue singleton already exists.");
	main_singleton = this;
}

MessageQueue::~MessageQueue() {
	if (main_singleton == this) {
		main_singleton = nullptr;
	}
}
