#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace win32;

namespace {

constexpr CLSID COM_TEST_CLSID = { 0x12345678, 0x1234, 0x5678, { 1, 2, 3, 4, 5, 6, 7, 8 } };
constexpr IID COM_TEST_IID = { 0x87654321, 0x4321, 0x8765, { 8, 7, 6, 5, 4, 3, 2, 1 } };
constexpr IID COM_OTHER_IID = { 0x0badf00d, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 1 } };

int com_live_objects = 0;

struct ComCounter : IUnknown {
	ULONG references = 1;

	ComCounter() { com_live_objects++; }
	virtual ~ComCounter() { com_live_objects--; }

	HRESULT QueryInterface(REFIID p_iid, void **r_object) override {
		if (p_iid == IID_IUnknown || p_iid == COM_TEST_IID) {
			AddRef();
			*r_object = this;
			return S_OK;
		}
		*r_object = nullptr;
		return E_NOINTERFACE;
	}
	ULONG AddRef() override { return ++references; }
	ULONG Release() override {
		const ULONG left = --references;
		if (left == 0) {
			delete this;
		}
		return left;
	}
};

IUnknown *com_make_counter() {
	return new ComCounter;
}

} // namespace

class Win32Com : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(Win32Com, ApartmentsArePerThreadAndKeepTheirModel) {
	EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
	EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
	EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
	HRESULT elsewhere = E_FAIL;
	std::thread([&elsewhere] {
		elsewhere = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
		CoUninitialize();
	}).join();
	EXPECT_EQ(elsewhere, S_OK);
	CoUninitialize();
	CoUninitialize();
	// Every initialisation was paired: the next one starts afresh, with any model.
	EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
	CoUninitialize();
}

TEST_F(Win32Com, CreateInstanceNeedsAnApartmentAndARegisteredClass) {
	void *object = &object;
	EXPECT_EQ(CoCreateInstance(COM_TEST_CLSID, nullptr, CLSCTX_ALL, COM_TEST_IID, &object), CO_E_NOTINITIALIZED);
	EXPECT_EQ(object, nullptr);
	ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
	EXPECT_EQ(CoCreateInstance(COM_TEST_CLSID, nullptr, CLSCTX_ALL, COM_TEST_IID, &object), REGDB_E_CLASSNOTREG);

	sim::register_com_class(COM_TEST_CLSID, com_make_counter);
	EXPECT_EQ(CoCreateInstance(COM_TEST_CLSID, nullptr, CLSCTX_ALL, COM_OTHER_IID, &object), E_NOINTERFACE);
	EXPECT_EQ(com_live_objects, 0); // The refused object was released.

	ASSERT_EQ(CoCreateInstance(COM_TEST_CLSID, nullptr, CLSCTX_ALL, COM_TEST_IID, &object), S_OK);
	IUnknown *counter = static_cast<IUnknown *>(object);
	EXPECT_EQ(com_live_objects, 1);
	// The caller holds the one reference: another pointer adds one, and the last release frees it.
	void *again = nullptr;
	ASSERT_EQ(counter->QueryInterface(IID_IUnknown, &again), S_OK);
	EXPECT_EQ(counter->Release(), 1u);
	EXPECT_EQ(static_cast<IUnknown *>(again)->Release(), 0u);
	EXPECT_EQ(com_live_objects, 0);
	CoUninitialize();
}

TEST_F(Win32Com, TaskMemoryComesAndGoes) {
	void *memory = CoTaskMemAlloc(64);
	ASSERT_NE(memory, nullptr);
	memset(memory, 0xAB, 64);
	CoTaskMemFree(memory);
	CoTaskMemFree(nullptr);
}
