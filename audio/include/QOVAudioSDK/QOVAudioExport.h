#pragma once

// Any thread. Marks what libQOVAudioSDK.so exports; everything else in the engine stays
// hidden (the engine is compiled with hidden default visibility).
#if defined(_WIN32)
#define QOV_AUDIO_API
#else
#define QOV_AUDIO_API __attribute__((visibility("default")))
#endif
