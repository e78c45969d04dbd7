#pragma once

#include "platform/windows/win32/windef.h"

// ole32.dll of our Win32 layer: the COM base. Apartments are per thread; CoCreateInstance creates
// the classes the layer itself provides (an unknown class is REGDB_E_CLASSNOTREG).
namespace win32 {

// The root interface. An object starts with one reference, held by whoever created it; every
// pointer handed out through QueryInterface carries its own reference, released with Release.
struct IUnknown {
	virtual HRESULT QueryInterface(REFIID p_iid, void **r_object) = 0;
	virtual ULONG AddRef() = 0;
	virtual ULONG Release() = 0;

protected:
	~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_ALL = 0x17;

// S_OK for the thread's first call, S_FALSE for a further one of the same model (each to be paired
// with CoUninitialize), RPC_E_CHANGED_MODE for the other model.
HRESULT CoInitializeEx(void *p_reserved, DWORD p_co_init);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID p_clsid, IUnknown *p_outer, DWORD p_context, REFIID p_iid, void **r_object);
void *CoTaskMemAlloc(SIZE_T p_size);
void CoTaskMemFree(void *p_memory);

} // namespace win32
