#pragma once

#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include "Component/Project/Language.h"

// The text forms of the lyric languages: the code of files and server replies ("CHN",
// "JPN", "ENG"), the one-character indicator and the full name of the interface. The
// tables are built once, at the first call, with the interface translation then in force
// (context "Language"); a later change of interface language does not reach them.
// Any thread.

// The code of a language; empty for any other value (INVALID also logs a warning).
QString getLanguageStr(LanguageNS::Language language);
// The language of a code, compared upper-cased and otherwise exactly (no trimming);
// INVALID for any other text, with a warning unless the text is empty.
LanguageNS::Language parseLanguageStr(const QString &text);
// The translated one-character indicator ("中", "日", "英"); empty for any other value.
QString getLanguageIndicatorStr(LanguageNS::Language language);
// The translated full name ("汉语", "日语", "英语"); empty for any other value.
QString getLanguageFullName(LanguageNS::Language language);
// The language whose translated full name is exactly the text, else INVALID (no log).
LanguageNS::Language parseLanguageFromFullName(const QString &name);
// Chinese, Japanese and English.
const QSet<LanguageNS::Language> &getAllLanguages();
// CHN, ENG, JPN: the order of menus and filters.
const QList<LanguageNS::Language> &getAllLanguageList();
// The texts of a JSON value (a string: one; an array: its elements as texts; anything else
// that is no list of texts: none), each through parseLanguageStr, in order, INVALID and
// duplicates kept.
QList<LanguageNS::Language> getLanguageFromJson(const QJsonValue &value);
