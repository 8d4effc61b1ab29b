#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The languages the user interface speaks. Any thread.
namespace InterfaceLanguageNS {
Q_NAMESPACE

// Stored as its integer; the meta-object's keys tell whether a stored integer is one.
enum class InterfaceLanguage : int {
    Chinese = 0,
    English = 1,
    Japanese = 2,
};
Q_ENUM_NS(InterfaceLanguage)

// The "lan" request header: "CHN", "ENG", "JPN", or "OTHER" for any other value.
QString getServerHeadStringForInterfaceLanguage(InterfaceLanguage language);

// By case-sensitive prefix, in this order: "zh" Chinese, "ja" Japanese, "en" English;
// nothing for any other tag.
std::optional<InterfaceLanguage> getInterfaceLanguageFromBcp47(const QString &tag);

} // namespace InterfaceLanguageNS
