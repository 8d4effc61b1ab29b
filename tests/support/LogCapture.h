#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// Collects every Qt log message while it lives (any thread), then restores the previous
// handler. One capture at a time.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString message;
        QString file;
        int line = 0;
        QString function;
        QString category;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    QStringList messages() const;
    QStringList messages(QtMsgType type) const;
    // Number of messages of the type.
    int count(QtMsgType type) const;
    // Whether some message contains the text.
    bool contains(const QString &text) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};
