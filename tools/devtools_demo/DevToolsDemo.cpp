#include "DevToolsDemo.h"
