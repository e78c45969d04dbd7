#pragma once

#include "core/io/logger.h"

// Stand-in: the console logger of the Windows layer, which colours reports through the console's
// virtual-terminal mode. Until it lands it writes as the plain terminal logger does.
class WindowsTerminalLogger : public StdLogger {};
