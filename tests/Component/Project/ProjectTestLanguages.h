#pragma once

class QJsonObject;

// Loads small language plans into the process-wide rule objects (once): consonants
// k t s n r l m sh d, vowels a i u e o (and ang in Chinese, aa iy in English), and the
// spellings la ma ni shang (Chinese) and ka ra sa ta kat (Japanese).
void installTestLanguagePlans();

// The Chinese plan installTestLanguagePlans() loads, for a test that changes it and puts it
// back.
QJsonObject testChineseLanguagePlan();
