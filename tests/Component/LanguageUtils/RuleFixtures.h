#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "Component/Project/Syllable.h"

// Small plans, pinyin table, variant map and kana table for the rule objects, and a
// fixture that starts and leaves every rule table empty, as a fresh process has them
// (only the kana character set cannot shrink).
namespace rulefixtures {

QJsonObject json(const char *text);
// One character of any plane as a string.
QString ch(char32_t codePoint);
Syllable syllable(
    const QList<QString> &head, const QString &vowel, const QList<QString> &tail = {});

// Chinese: vowels a i u en v o, aliases lue -> lv and nve -> lue (an alias of an alias),
// "ai" holds two vowels, "ong" a vowel and two tail phones.
QJsonObject chinesePlan();
// 啦 la, 人 ren, U+8C48 qi, 一 yi, 々 xx, ⺮ zhu (none for its standard character).
QByteArray pinyinTable();
// Radicals U+2F08 -> 人, stroke U+31D0 -> 一, ⺮ -> U+25AD7; compatibility U+F900 -> U+8C48.
QByteArray variantMap();

// Japanese: vowels a i u e o, alias shi -> si, keys ka si ra kya and the upper-case KO.
QJsonObject japanesePlan();
// か ka, ら ra, し shi, きゃ kya.
QJsonObject kanaTable();

void loadChinese(); // plan, pinyin table and variant map
void loadJapanese(); // plan and kana table
// Empty plans, unvoiced sets, pinyin table, variant map and kana words.
void resetRuleTables();

} // namespace rulefixtures

class RuleTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { rulefixtures::resetRuleTables(); }
    void TearDown() override { rulefixtures::resetRuleTables(); }
};
