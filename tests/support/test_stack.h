#pragma once

// Deep-nesting tests run where the engine's threads run: on a 1 MiB stack, the target platform's
// default. ThreadSanitizer's frames are several times larger than the engine's own, so under it the
// stack grows by the same factor and the tests still show that a depth limit bounds the recursion.

#include <pthread.h>

#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#define ORVEL_TEST_STACK_FACTOR 4
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEL_TEST_STACK_FACTOR 4
#endif
#endif
#ifndef ORVEL_TEST_STACK_FACTOR
#define ORVEL_TEST_STACK_FACTOR 1
#endif

inline constexpr size_t TEST_THREAD_STACK_BYTES = size_t(1024) * 1024 * ORVEL_TEST_STACK_FACTOR;

// Runs p_body(p_data) on a new thread with that stack and waits for it; false when no thread started.
inline bool run_with_test_stack(void *(*p_body)(void *), void *p_data) {
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setstacksize(&attributes, TEST_THREAD_STACK_BYTES);
	pthread_t thread;
	const bool started = pthread_create(&thread, &attributes, p_body, p_data) == 0;
	if (started) {
		pthread_join(thread, nullptr);
	}
	pthread_attr_destroy(&attributes);
	return started;
}
