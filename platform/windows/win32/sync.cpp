#include "platform/windows/win32/kernel32.h"

#include <mutex>

namespace win32 {

void InitializeCriticalSection(CRITICAL_SECTION *r_section) {
	r_section->lock = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION *p_section) {
	static_cast<std::recursive_mutex *>(p_section->lock)->lock();
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION *p_section) {
	return static_cast<std::recursive_mutex *>(p_section->lock)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION *p_section) {
	static_cast<std::recursive_mutex *>(p_section->lock)->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION *p_section) {
	delete static_cast<std::recursive_mutex *>(p_section->lock);
	p_section->lock = nullptr;
}

} // namespace win32
