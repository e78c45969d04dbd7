#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/user32.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <unordered_map>

namespace win32 {

namespace {

// Message boxes may be shown before the run-time library is set up (the process entry), so their
// text goes out through the system call itself from a buffer on the stack.
long messages_raw_write(int p_fd, const void *p_bytes, size_t p_count) {
	long result;
	__asm__ volatile("syscall"
			: "=a"(result)
			: "a"(1L), "D"(long(p_fd)), "S"(p_bytes), "d"(p_count)
			: "rcx", "r11", "memory");
	return result;
}

struct MessagesOutput {
	char bytes[512];
	size_t used = 0;

	void flush() {
		size_t done = 0;
		while (done < used) {
			const long written = messages_raw_write(2, bytes + done, used - done);
			if (written <= 0) {
				break;
			}
			done += size_t(written);
		}
		used = 0;
	}
	void put(char p_byte) {
		if (used == sizeof(bytes)) {
			flush();
		}
		bytes[used++] = p_byte;
	}
	void put_text(const WCHAR *p_text) {
		for (size_t i = 0; p_text != nullptr && p_text[i] != 0; i++) {
			uint32_t c = p_text[i];
			if (c >= 0xD800 && c < 0xDC00 && p_text[i + 1] >= 0xDC00 && p_text[i + 1] < 0xE000) {
				c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(p_text[i + 1]) - 0xDC00);
				i++;
			} else if (c >= 0xD800 && c < 0xE000) {
				c = 0xFFFD;
			}
			if (c < 0x80) {
				put(char(c));
			} else if (c < 0x800) {
				put(char(0xC0 | (c >> 6)));
				put(char(0x80 | (c & 0x3F)));
			} else if (c < 0x10000) {
				put(char(0xE0 | (c >> 12)));
				put(char(0x80 | ((c >> 6) & 0x3F)));
				put(char(0x80 | (c & 0x3F)));
			} else {
				put(char(0xF0 | (c >> 18)));
				put(char(0x80 | ((c >> 12) & 0x3F)));
				put(char(0x80 | ((c >> 6) & 0x3F)));
				put(char(0x80 | (c & 0x3F)));
			}
		}
	}
};

struct MessageQueue {
	std::mutex mutex;
	std::condition_variable arrived;
	std::deque<MSG> messages;
};

struct MessageQueues {
	std::mutex mutex;
	std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> by_thread;
};

MessageQueues &message_queues() {
	static MessageQueues queues;
	return queues;
}

std::atomic<DWORD> messages_next_thread_id{ 1 };

// A thread's identity and its queue, which goes when the thread ends.
struct MessagesThreadRecord {
	DWORD id = 0;
	std::shared_ptr<MessageQueue> queue;

	~MessagesThreadRecord() {
		if (id != 0) {
			MessageQueues &queues = message_queues();
			std::lock_guard<std::mutex> guard(queues.mutex);
			queues.by_thread.erase(id);
		}
	}
};
thread_local MessagesThreadRecord messages_thread;

MessageQueue &messages_own_queue() {
	GetCurrentThreadId();
	return *messages_thread.queue;
}

} // namespace

DWORD GetCurrentThreadId() {
	if (messages_thread.id == 0) {
		messages_thread.id = messages_next_thread_id.fetch_add(1);
		messages_thread.queue = std::make_shared<MessageQueue>();
		MessageQueues &queues = message_queues();
		std::lock_guard<std::mutex> guard(queues.mutex);
		queues.by_thread[messages_thread.id] = messages_thread.queue;
	}
	return messages_thread.id;
}

int32_t MessageBoxW(HWND p_owner, LPCWSTR p_text, LPCWSTR p_caption, UINT p_type) {
	MessagesOutput output;
	output.put_text(p_caption);
	output.put(':');
	output.put(' ');
	output.put_text(p_text);
	output.put('\n');
	output.flush();
	if (layer::early_facts.record_message_boxes) {
		sim::MessageBoxRecord record;
		record.text = p_text != nullptr ? p_text : u"";
		record.caption = p_caption != nullptr ? p_caption : u"";
		record.style = p_type;
		layer::SimState &state = layer::sim_state();
		std::lock_guard<std::mutex> guard(state.mutex);
		state.message_boxes.push_back(record);
	}
	return IDOK;
}

BOOL PostThreadMessageW(DWORD p_thread_id, UINT p_message, WPARAM p_wparam, LPARAM p_lparam) {
	std::shared_ptr<MessageQueue> queue;
	{
		MessageQueues &queues = message_queues();
		std::lock_guard<std::mutex> guard(queues.mutex);
		auto found = queues.by_thread.find(p_thread_id);
		if (found != queues.by_thread.end()) {
			queue = found->second;
		}
	}
	if (queue == nullptr) {
		SetLastError(ERROR_INVALID_THREAD_ID);
		return FALSE;
	}
	MSG message = {};
	message.message = p_message;
	message.wParam = p_wparam;
	message.lParam = p_lparam;
	{
		std::lock_guard<std::mutex> guard(queue->mutex);
		queue->messages.push_back(message);
	}
	queue->arrived.notify_all();
	return TRUE;
}

BOOL PeekMessageW(MSG *r_message, HWND p_window, UINT p_filter_min, UINT p_filter_max, UINT p_remove) {
	MessageQueue &queue = messages_own_queue();
	std::lock_guard<std::mutex> guard(queue.mutex);
	const bool filtered = p_filter_min != 0 || p_filter_max != 0;
	for (auto message = queue.messages.begin(); message != queue.messages.end(); ++message) {
		if (p_window != nullptr && message->hwnd != p_window) {
			continue;
		}
		if (filtered && (message->message < p_filter_min || message->message > p_filter_max)) {
			continue;
		}
		if (r_message != nullptr) {
			*r_message = *message;
		}
		if (p_remove & PM_REMOVE) {
			queue.messages.erase(message);
		}
		return TRUE;
	}
	return FALSE;
}

DWORD MsgWaitForMultipleObjects(DWORD p_count, const HANDLE *p_handles, BOOL p_wait_all, DWORD p_milliseconds,
		DWORD p_wake_mask) {
	if (p_count != 0) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return WAIT_FAILED;
	}
	MessageQueue &queue = messages_own_queue();
	if (layer::fake_clock_on()) {
		{
			std::lock_guard<std::mutex> guard(queue.mutex);
			if (!queue.messages.empty()) {
				return WAIT_OBJECT_0;
			}
		}
		{
			layer::SimState &state = layer::sim_state();
			std::lock_guard<std::mutex> guard(state.mutex);
			state.message_waits.push_back(p_milliseconds);
		}
		layer::fake_clock_pass_ms(p_milliseconds == INFINITE ? 0 : p_milliseconds);
		return WAIT_TIMEOUT;
	}
	std::unique_lock<std::mutex> lock(queue.mutex);
	const auto has_message = [&queue] { return !queue.messages.empty(); };
	if (p_milliseconds == INFINITE) {
		queue.arrived.wait(lock, has_message);
		return WAIT_OBJECT_0;
	}
	if (queue.arrived.wait_for(lock, std::chrono::milliseconds(p_milliseconds), has_message)) {
		return WAIT_OBJECT_0;
	}
	return WAIT_TIMEOUT;
}

} // namespace win32
