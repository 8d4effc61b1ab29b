#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

// The area code (international calling code, digits without "+") a user who never signed in
// starts with, from the territory of the system locale. Made for one call and dropped.
// GUI thread only.
class AreaCodeProjector : public QObject
{
    Q_OBJECT

public:
    static inline const QString kFallbackAreaCode = QStringLiteral("86");
    static inline const QString kLocaleTablePath
        = QStringLiteral("://res/Feature/Login/system_locale_area_code.json");

    explicit AreaCodeProjector(QObject *parent = nullptr);

    // "86" when the territory has no code in the table.
    QString areaCodeOfSystemLocale() const;

    // The same for any locale and table (a JSON object keyed by QLocale::Country keys).
    static QString areaCodeOfLocale(
        const QLocale &locale, const QString &tablePath = kLocaleTablePath);
    // Qt builds no locale for some territories (Antarctica, say); they are asked here.
    static QString areaCodeOfTerritory(
        QLocale::Territory territory, const QString &tablePath = kLocaleTablePath);
};
