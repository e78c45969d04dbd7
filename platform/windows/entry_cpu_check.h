#pragma once

#include <cstdint>

// The process entry: the address in the executable header, run before the run-time library is set
// up. It makes sure the processor has SSE4.2 (CPUID or the system's answer, either suffices), then
// jumps to the run-time library's start with the stack and registers as the system left them.
// Without SSE4.2 it shows one message box and the process ends with exit status 255 (-1 in 8 bits).
extern "C" void entry_cpu_check();

// The decision of the entry with leaf 1's ECX already read: true to start, false once the box was
// shown. Uses no allocator, no static object and no engine code.
extern "C" bool entry_cpu_check_passes(uint32_t p_cpuid_leaf1_ecx);

// Read from the executable image by the switchable-graphics drivers, which then run the process on
// the high-performance GPU; exported, and never changed.
extern "C" uint32_t NvOptimusEnablement;
extern "C" uint32_t AmdPowerXpressRequestHighPerformance;
// Only its presence in the export table matters.
extern "C" void NoHotPatch();
