#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/narrow_string.h"
#include "core/string/print_string.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QueueProbe : public Object {
	OVCLASS(QueueProbe, Object);

public:
	std::vector<int64_t> values;
	int argument_count = 0;
	CallQueue *queue = nullptr;
	Error nested_flush = OK;
	int notified = -1;

	void record(int64_t p_value) { values.push_back(p_value); }
	void push_more(int64_t p_value) {
		values.push_back(p_value);
		const Variant next = p_value + 100;
		const Variant *args[] = { &next };
		queue->push_callp(this, "record", args, 1);
		nested_flush = queue->flush();
	}
	void clear_queue(int64_t p_value) {
		values.push_back(p_value);
		queue->clear();
	}
	Variant count_args(const Variant **, int p_argcount, Callable::CallError &r_error) {
		argument_count = p_argcount;
		r_error.error = Callable::CallError::CALL_OK;
		return Variant();
	}
	void set_hooked(int64_t p_value) { values.push_back(p_value); }
	int64_t get_hooked() const { return 0; }

protected:
	void _notification(int p_what) {
		if (p_what == 77) {
			notified = p_what;
		}
	}
	static void _bind_methods() {
		ClassDB::bind_method("record", &QueueProbe::record);
		ClassDB::bind_method("push_more", &QueueProbe::push_more);
		ClassDB::bind_method("clear_queue", &QueueProbe::clear_queue);
		ClassDB::bind_method("set_hooked", &QueueProbe::set_hooked);
		ClassDB::bind_method("get_hooked", &QueueProbe::get_hooked);
		ClassDB::add_property("QueueProbe", PropertyInfo(Variant::INT, "hooked"), "set_hooked", "get_hooked");
		ClassDB::Lock lock(ClassDB::Lock::WRITE);
		ClassDB::_bind_vararg_method(create_vararg_method_bind(&QueueProbe::count_args, MethodInfo("count_args")),
				"count_args", Vector<Variant>(), false);
	}
};

// Collects printed lines, standard output and errors apart.
struct PrintCapture {
	std::vector<std::string> out;
	std::vector<std::string> err;
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool) {
		PrintCapture *self = static_cast<PrintCapture *>(p_user_data);
		(p_error ? self->err : self->out).push_back(std::string(p_string.to_ascii_bytes(true).get_data()));
	}
	PrintCapture() {
		record.callback = &handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintCapture() { remove_print_handler(&record); }
};

class MessageQueueTest : public testing::Test {
protected:
	QueueProbe *probe = nullptr;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<QueueProbe>();
		}
	}
	void SetUp() override { probe = memnew(QueueProbe); }
	void TearDown() override { memdelete(probe); }

	Error push_value(CallQueue &p_queue, int64_t p_value, const char *p_method = "record") {
		const Variant value = p_value;
		const Variant *args[] = { &value };
		return p_queue.push_callp(probe, p_method, args, 1);
	}
	Error push_arguments(CallQueue &p_queue, int p_count) {
		std::vector<Variant> values(size_t(p_count), Variant(1));
		std::vector<const Variant *> pointers;
		for (Variant &value : values) {
			pointers.push_back(&value);
		}
		return p_queue.push_callp(probe, "count_args", pointers.data(), p_count);
	}
};

TEST_F(MessageQueueTest, AMessageHoldsAtMost169Arguments) {
	CallQueue queue;
	EXPECT_EQ(push_arguments(queue, 169), OK);
	ErrorCapture errors;
	EXPECT_EQ(push_arguments(queue, 170), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error(
			"Condition \"room_needed > uint32_t(PAGE_SIZE_BYTES)\" is true. Returning: ERR_INVALID_PARAMETER", "push_callablep"));
	EXPECT_EQ(errors.last().message, "Message is too large to fit on a page (4096 bytes), consider passing less arguments.");
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(probe->argument_count, 169);
}

TEST_F(MessageQueueTest, PushesDuringAFlushRunInItAndNestedFlushesAreBusy) {
	CallQueue queue;
	probe->queue = &queue;
	push_value(queue, 1, "push_more");
	push_value(queue, 2);
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(probe->values, (std::vector<int64_t>{ 1, 2, 101 }));
	EXPECT_EQ(probe->nested_flush, ERR_BUSY);
	EXPECT_FALSE(queue.has_messages());
	EXPECT_EQ(queue.get_allocated_bytes(), 4096u);
}

TEST_F(MessageQueueTest, MessagesSpillToNewPagesInOrder) {
	CallQueue queue;
	for (int i = 0; i < 400; i++) {
		push_value(queue, i);
	}
	EXPECT_GT(queue.get_allocated_bytes(), 4096u);
	queue.flush();
	ASSERT_EQ(probe->values.size(), 400u);
	EXPECT_EQ(probe->values[399], 399);
	EXPECT_EQ(probe->values[170], 170);
}

TEST_F(MessageQueueTest, FreedTargetsAreSkippedAndStaticCallablesRun) {
	CallQueue queue;
	QueueProbe *doomed = memnew(QueueProbe);
	const Variant value = 3;
	const Variant *args[] = { &value };
	queue.push_callp(doomed, "record", args, 1, true);
	queue.push_notification(doomed, 77);
	queue.push_set(doomed, "hooked", 4);
	memdelete(doomed);
	queue.push_notification(probe, 77);
	queue.push_set(probe, "hooked", 5);
	ErrorCapture errors;
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(errors.count(), 0);
	EXPECT_EQ(probe->notified, 77);
	EXPECT_EQ(probe->values, std::vector<int64_t>{ 5 });
}

TEST_F(MessageQueueTest, NotificationNumbersMustFitTheRecord) {
	CallQueue queue;
	ErrorCapture errors;
	EXPECT_EQ(queue.push_notification(probe, -1), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(errors.has_error("Condition \"p_notification < 0\" is true. Returning: ERR_INVALID_PARAMETER", "push_notification"));
	EXPECT_EQ(queue.push_notification(probe, 32768), ERR_INVALID_PARAMETER);
	EXPECT_EQ(queue.push_notification(probe, 32767), OK);
	EXPECT_FALSE(queue.has_messages() == false);
}

TEST_F(MessageQueueTest, AFullQueueRefusesAndKeepsWhatItHas) {
	CallQueue queue(nullptr, 1, "Raise the limit.");
	int pushed = 0;
	while (push_value(queue, pushed) == OK && pushed < 1000) {
		pushed++;
	}
	ASSERT_EQ(pushed, 85); // 4096 / 48
	PrintCapture prints;
	EXPECT_EQ(push_value(queue, 9999), ERR_OUT_OF_MEMORY);
	ASSERT_EQ(prints.err.size(), 1u);
	EXPECT_EQ(prints.err[0].rfind("Failed method: ", 0), 0u);
	EXPECT_NE(prints.err[0].find(". Message queue out of memory. Raise the limit."), std::string::npos);
	ASSERT_GE(prints.out.size(), 3u);
	EXPECT_EQ(prints.out[0], "TOTAL PAGES: 1 (4096 bytes).");
	EXPECT_EQ(prints.out[1], "NULL count: 0.");
	EXPECT_EQ(prints.out[2].rfind("CALL ", 0), 0u);
	EXPECT_NE(prints.out[2].find(": 85."), std::string::npos);

	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(probe->values.size(), 85u);
	probe->values.clear();
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_TRUE(probe->values.empty());
}

TEST_F(MessageQueueTest, ClearInsideAFlushDropsOnlyWhatHasNotRun) {
	CallQueue queue;
	probe->queue = &queue;
	push_value(queue, 1);
	push_value(queue, 2, "clear_queue");
	push_value(queue, 3);
	EXPECT_EQ(queue.flush(), OK);
	EXPECT_EQ(probe->values, (std::vector<int64_t>{ 1, 2 }));
	EXPECT_FALSE(queue.has_messages());
}

TEST_F(MessageQueueTest, ThreadOverrideAndTheMainQueue) {
	MessageQueue main_queue;
	EXPECT_EQ(MessageQueue::get_singleton(), &main_queue);
	EXPECT_EQ(MessageQueue::get_main_queue(), &main_queue);
	{
		ErrorCapture errors;
		MessageQueue second;
		EXPECT_TRUE(errors.has_error("Condition \"main_singleton != nullptr\" is true.", "MessageQueue"));
		EXPECT_EQ(errors.last().message, "A MessageQueue singleton already exists.");
	}
	EXPECT_EQ(MessageQueue::get_main_queue(), &main_queue);
	CallQueue own;
	MessageQueue::set_thread_queue_override(&own);
	EXPECT_EQ(MessageQueue::get_singleton(), &own);
	probe->set_deferred("hooked", 6);
	EXPECT_TRUE(own.has_messages());
	EXPECT_FALSE(main_queue.has_messages());
	MessageQueue::set_thread_queue_override(nullptr);
	EXPECT_EQ(MessageQueue::get_singleton(), &main_queue);
	own.flush();
	EXPECT_EQ(probe->values, std::vector<int64_t>{ 6 });
	// The main queue's limit is the setting (32 MiB by default) in pages.
	int pushed_ok = 0;
	for (int i = 0; i < 3; i++) {
		pushed_ok += push_value(main_queue, i) == OK ? 1 : 0;
	}
	EXPECT_EQ(pushed_ok, 3);
	main_queue.clear();
}

TEST_F(MessageQueueTest, FailedDeferredCallsAreReportedWhenAsked) {
	CallQueue queue;
	queue.push_callp(probe, "missing", nullptr, 0, true);
	queue.push_callp(probe, "missing", nullptr, 0, false);
	ErrorCapture errors;
	queue.flush();
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().error.rfind("Error calling deferred method: ", 0), 0u);
}

} // namespace
