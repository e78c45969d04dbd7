#include "platform/windows/win32/dwrite.h"
#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/ole32.h"

#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {

// The calling thread's apartment: how many CoInitializeEx calls are open, and their model.
struct ComApartment {
	int initializations = 0;
	DWORD model = COINIT_MULTITHREADED;
};
thread_local ComApartment com_apartment;

} // namespace

HRESULT CoInitializeEx(void *p_reserved, DWORD p_co_init) {
	const DWORD model = p_co_init & COINIT_APARTMENTTHREADED;
	if (com_apartment.initializations > 0) {
		if (com_apartment.model != model) {
			return RPC_E_CHANGED_MODE;
		}
		com_apartment.initializations++;
		return S_FALSE;
	}
	com_apartment.initializations = 1;
	com_apartment.model = model;
	return S_OK;
}

void CoUninitialize() {
	if (com_apartment.initializations > 0) {
		com_apartment.initializations--;
	}
}

HRESULT CoCreateInstance(REFCLSID p_clsid, IUnknown *p_outer, DWORD p_context, REFIID p_iid, void **r_object) {
	if (r_object == nullptr) {
		return E_POINTER;
	}
	*r_object = nullptr;
	if (com_apartment.initializations == 0) {
		return CO_E_NOTINITIALIZED;
	}
	if (p_outer != nullptr) {
		return CLASS_E_NOAGGREGATION;
	}
	const sim::ClassFactory factory = layer::find_com_class(p_clsid);
	if (factory == nullptr) {
		return REGDB_E_CLASSNOTREG;
	}
	IUnknown *object = factory();
	if (object == nullptr) {
		return E_OUTOFMEMORY;
	}
	const HRESULT result = object->QueryInterface(p_iid, r_object);
	object->Release();
	return result;
}

void *CoTaskMemAlloc(SIZE_T p_size) {
	return malloc(p_size == 0 ? 1 : p_size);
}

void CoTaskMemFree(void *p_memory) {
	free(p_memory);
}

// Stand-in: system fonts come with their own issue; until then no factory can be made and the OS
// layer runs without system font support.
HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE p_type, REFIID p_iid, IUnknown **r_factory) {
	if (r_factory != nullptr) {
		*r_factory = nullptr;
	}
	return E_NOTIMPL;
}

namespace layer {

std::pair<uint64_t, uint64_t> com_class_key(REFCLSID p_clsid) {
	std::pair<uint64_t, uint64_t> key;
	memcpy(&key.first, &p_clsid, 8);
	memcpy(&key.second, reinterpret_cast<const uint8_t *>(&p_clsid) + 8, 8);
	return key;
}

sim::ClassFactory find_com_class(REFCLSID p_clsid) {
	SimState &state = sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	auto found = state.com_classes.find(com_class_key(p_clsid));
	return found != state.com_classes.end() ? found->second : nullptr;
}

} // namespace layer

} // namespace win32
