#include "PianoRollDemo.h"

PianoRollDemo::PianoRollDemo() = default;
