#pragma once

#include <QString>

// Which INI files may be handed to QSettings at all, and how one is written so that it stays
// the user's own. QSettings turns "@Variant(...)" and "@DateTime(...)" values into any
// streamable Qt type, and parses every value of a file before it writes to it: a file that
// fails the check is neither read nor written. Any thread.
class SettingsFileGuard
{
public:
    // Whether a streamed value's text (as QSettings unescapes it, "@" prefix included) is one
    // whose stream the caller has checked and lets through.
    using StreamedValueCheck = bool (*)(const QString &text);

    // True for a missing file and for a file of this user, in a real folder of this user,
    // that holds no streamed value but those accepted; otherwise false, with a warning once
    // per file and launch.
    static bool isUsableFile(const QString &path, StreamedValueCheck accepted = nullptr);
    // Whether some value of the file, cut and unescaped as QSettings does it, would be
    // streamed in and is not accepted. False for a file that cannot be read.
    static bool holdsSerializedValue(const QString &path, StreamedValueCheck accepted = nullptr);

    // Before a write through QSettings, which gives a new file the umask's permissions:
    // creates the file empty and owner-only (folders too) when missing. *created tells
    // whether this call made it; false when it could not be made.
    static bool makeOwnerOnlyFileIfMissing(const QString &path, bool *created);
    // After that write: a written file is owner-only; one made only for a write that failed
    // goes again.
    static void finishWrite(const QString &path, bool written, bool created);
};
