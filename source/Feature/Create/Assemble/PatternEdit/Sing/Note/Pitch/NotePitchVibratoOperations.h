#pragma once

// The vibrato tool's edit operations: add, start, amplitude, frequency, phase, envelope
// points and the rubber-band selection.
