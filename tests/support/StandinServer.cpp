#include "support/StandinServer.h"
