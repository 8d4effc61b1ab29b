#pragma once

#include <QString>

// Pure text operations on "/"-separated paths; nothing here touches the file system.
// Any thread.
class PathHelper
{
public:
    // Drops every trailing "/".
    static QString standardlizePath(const QString &path);
    // Drops every trailing, then every leading "/".
    static QString standardlizeComponent(const QString &component);
    // Drops every trailing, then every leading ".".
    static QString standardlizeExtention(const QString &extension);

    static QString lastComponent(const QString &path);
    static QString deleteLastComponent(const QString &path);
    static QString appendComponent(const QString &path, const QString &component);
    static QString appendExtension(const QString &path, const QString &extension);
    static QString pathExtension(const QString &path);
    static QString deleteExtension(const QString &path);
    static QString baseName(const QString &path);
    // The file name every log line carries: backslashes become "/", then baseName.
    static QString logBaseName(const QString &sourceFilePath);
    static QString sanitizeFileName(const QString &name, const QString &replacement);
};
