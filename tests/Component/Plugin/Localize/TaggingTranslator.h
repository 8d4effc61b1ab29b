#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// While alive, answers every lookup with "<context>|<source>", so a test reads from a shown
// text both that it was translated and in which context. Installed first, so it wins over
// the translators the test process already has. GUI thread.
class TaggingTranslator : public QTranslator
{
public:
    TaggingTranslator() { QCoreApplication::installTranslator(this); }
    ~TaggingTranslator() override { QCoreApplication::removeTranslator(this); }
    TaggingTranslator(const TaggingTranslator &) = delete;
    TaggingTranslator &operator=(const TaggingTranslator &) = delete;

    static QString tagged(const char *context, const char *source)
    {
        return QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source);
    }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return tagged(context, source);
    }
};
