#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every entry point shares, under libFuzzer and under the replay driver alike. The
// process set-up (LLVMFuzzerInitialize, defined with these) gives it a private home and
// temporary folder, the program's kind of application object (offscreen), and a message
// handler that drops the readers' log lines but ends the process on a failed assertion, so
// that an assertion counts as a finding like a crash. One thread.

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace qovfuzz {

// The input as an array of its own: readers may keep what they are given.
QByteArray bytes(const uint8_t *data, size_t size);

// The readers of replies and records build nested models by type name, so the program's
// model types must be registered first, as at start-up; the first call does it.
void registerModelTypes();

// The input's top-level JSON object, as the reply readers receive it: empty when the bytes
// are no JSON document or hold no object.
QJsonObject jsonObject(const QByteArray &bytes);

// The private temporary folder of this process, and a file in it holding the bytes
// (replaced on every call with the same name).
QString tempFolder();
QString writeTempFile(const QString &name, const QByteArray &bytes);

// Writes a settings or hand-over file where the program reads it, in a private folder (with a
// private parent) as the program leaves them, with a new modification time every call:
// settings files are cached by size and time, so every run reads anew.
void writeSettingsFile(const QString &path, const QByteArray &bytes);

// Ends the process with the reason: a reader broke a promise of its header.
[[noreturn]] void fail(const char *what, const char *file, int line);

} // namespace qovfuzz

#define QOV_FUZZ_CHECK(cond)                                                                       \
    ((cond) ? static_cast<void>(0) : qovfuzz::fail(#cond, __FILE__, __LINE__))
