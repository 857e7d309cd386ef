#include "host/plugin_abi_win32.h"
