#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Registers the interface fonts with the application font database so that style sheets
// and the localisation can name the families "Sarasa UI SC", "Sarasa UI J", "Sarasa AUI SC"
// and "Sarasa AUI J". On this platform the Noto Sans CJK collections of the system stand
// in: each family is made a substitute name of the matching Noto family (SC or JP).
// GUI thread only, after the application object exists.
class FontPlugin : public QObject
{
    Q_OBJECT

public:
    static FontPlugin *instance();

    explicit FontPlugin(QObject *parent = nullptr);

    // True only when all eight font variants were registered from fontFolderPath().
    bool loadFontResource();
    // The same from another folder; a missing or unreadable file costs only its variants.
    bool loadFontResource(const QString &fontFolder);

    // The system's Noto CJK folder (package fonts-noto-cjk).
    static QString fontFolderPath();

private:
    // Application font ids by file path: a file is registered once per process.
    QHash<QString, int> m_fontIds;
};
