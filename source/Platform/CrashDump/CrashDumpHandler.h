#pragma once

#include <QHash>
#include <QString>

#include <functional>

// Our crash kit: a handler of fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that
// writes "<folder>/<id>.dmp", a text holding the crash context (signal, faulting address,
// thread, backtrace and the annotations), and a crash note telling the next launch about
// it; then the signal is raised again with its default action, so the process still dies
// of it. A dump is always a new file: an entry already at its name (a file, a link) makes
// the dump fail rather than be written through. The handler does only async-signal-safe
// work: every path and text it writes is prepared beforehand. Reporting (analytics,
// remembered paths) is left to the next launch, which gets the note through the callback
// of setDumpPath.
// There is one handler per process and it is never uninstalled.
class CrashDumpHandler
{
public:
    // succeeded: whether the dump was written. dumpPath: the dump's path without extension.
    // annotations: those set in the crashed launch.
    using Callback = std::function<void(
        bool succeeded, const QString &dumpPath, const QHash<QString, QString> &annotations)>;

    // Makes the folder's missing parents and, when they exist, installs the handler with
    // its dumps going to the folder and its crash note to notePath. The handler makes the
    // folder itself when it writes a dump, so a launch without a crash leaves none. Then,
    // when notePath holds the note of an earlier launch that crashed, removes the note and
    // calls the callback with it (on this thread, before returning). True when the handler
    // is installed. GUI thread only, at start-up; a later call moves where dumps and notes go.
    static bool setDumpPath(const QString &folder, const QString &notePath, Callback callback);

    // Text the dump and the note carry for key (replacing an earlier value; an empty value
    // removes the key). Keys are short words. Any thread.
    static void setAnnotation(const QString &key, const QString &value);

    // Gives the calling thread an alternate signal stack (freed when the thread ends) unless
    // it has one, so that a stack overflow there still writes its dump; the installing
    // thread gets one from setDumpPath. Any thread, first thing in the threads the program
    // starts. Threads that libraries start (the engine's, Qt's own) offer no hook for it: a
    // crash there still writes its dump, but a stack overflow ends the process without one.
    static void prepareThisThread();

    // The file the next crash of this process writes, without extension; empty before the
    // handler is installed. Any thread.
    static QString dumpPathWithoutExtension();

    // Writes a dump of the calling thread now, as a new file beside the crash dumps, and
    // returns: the program goes on, no crash note is left and the next crash still gets its
    // own dump. Returns the file's path; empty, with nothing left behind, when the handler
    // is not installed or the file could not be written. Any thread.
    static QString writeDumpNow();
};
