#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

using namespace win32;

TEST(Win32Modules, SystemModulesAnyCaseFindLayerFunctions) {
	sim::reset();
	for (const char16_t *name : { u"kernel32.dll", u"KERNEL32.DLL", u"Kernel32" }) {
		HMODULE module = LoadLibraryW(name);
		ASSERT_NE(module, nullptr);
		EXPECT_EQ(GetProcAddress(module, "Sleep"), reinterpret_cast<FARPROC>(&Sleep));
		EXPECT_TRUE(FreeLibrary(module));
	}
	EXPECT_NE(LoadLibraryW(u"ntdll.dll"), nullptr);
}
