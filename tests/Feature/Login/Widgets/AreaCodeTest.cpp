// Area codes: the default from the locale's territory, the two tables, the control and the
// popup list with its rows.
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeControl.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeProjector.h"
#include "support/LogCapture.h"

namespace {

using Language = InterfaceLanguageNS::InterfaceLanguage;

QJsonDocument readResource(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll());
}

QList<AreaCodeItemWidget *> rowsOf(const AreaCodeMenuWidget &menu)
{
    return menu.findChildren<AreaCodeItemWidget *>();
}

QString labelText(const QWidget *widget, const char *name)
{
    const auto *label = widget->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

bool isMarked(const AreaCodeItemWidget *row)
{
    return !row->findChild<QLabel *>(QStringLiteral("indicatorLabel"))->isHidden();
}

class InterfaceLanguageScope
{
public:
    explicit InterfaceLanguageScope(Language language)
        : m_saved(SettingsPlugin::instance()->general()->interfaceLanguage())
    {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(language);
    }
    ~InterfaceLanguageScope()
    {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(m_saved);
    }

private:
    Language m_saved;
};

TEST(AreaCodeProjectorTest, TerritoryGivesItsCode)
{
    const struct
    {
        QLocale::Territory territory;
        QString code;
    } cases[] = {
        {QLocale::UnitedKingdom, "44"},
        {QLocale::Sweden, "46"},
        {QLocale::China, "86"},
        {QLocale::UnitedStates, "1"},
        {QLocale::Bahamas, "1242"},
        {QLocale::Taiwan, "886"},
        {QLocale::Czechia, "420"},
        // Not in the table.
        {QLocale::Antarctica, "86"},
        {QLocale::NorthKorea, "86"},
        // The table's "0" is no code.
        {QLocale::AnyTerritory, "86"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AreaCodeProjector::areaCodeOfTerritory(c.territory), c.code) << int(c.territory);
}

TEST(AreaCodeProjectorTest, LocaleGivesTheCodeOfItsTerritory)
{
    const struct
    {
        QLocale locale;
        QString code;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "44"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "46"},
        {QLocale(QLocale::Spanish, QLocale::CanaryIslands), "34"},
        // The C and POSIX locales have no territory.
        {QLocale::c(), "86"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AreaCodeProjector::areaCodeOfLocale(c.locale), c.code)
            << c.locale.name().toStdString();
}

TEST(AreaCodeProjectorTest, UnreadableTableGivesTheFallback)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath("broken.json");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"UnitedKingdom\": \"44\"");
    file.close();
    const QString wrongType = dir.filePath("wrong.json");
    QFile other(wrongType);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("{\"UnitedKingdom\": \"+44\", \"Sweden\": 46}");
    other.close();

    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    LogCapture capture;
    EXPECT_EQ(AreaCodeProjector::areaCodeOfLocale(uk, broken), "86");
    EXPECT_TRUE(capture.contains("System Local Area Code Json Parse Error!"));
    EXPECT_EQ(AreaCodeProjector::areaCodeOfLocale(uk, dir.filePath("missing.json")), "86");
    EXPECT_EQ(AreaCodeProjector::areaCodeOfLocale(uk, wrongType), "86");
    EXPECT_EQ(
        AreaCodeProjector::areaCodeOfLocale(QLocale(QLocale::Swedish, QLocale::Sweden), wrongType),
        "86");
    // The system locale goes the same way as any other.
    EXPECT_EQ(AreaCodeProjector().areaCodeOfSystemLocale(),
        AreaCodeProjector::areaCodeOfLocale(QLocale::system()));
}

TEST(AreaCodeTablesTest, LocaleTableIsKeyedByTerritoryEnumerators)
{
    const QJsonObject table = readResource(AreaCodeProjector::kLocaleTablePath).object();
    EXPECT_EQ(table.size(), 221);
    const QMetaEnum countries = QMetaEnum::fromType<QLocale::Country>();
    for (auto it = table.begin(); it != table.end(); ++it) {
        bool known = false;
        const int value = countries.keyToValue(it.key().toLatin1().constData(), &known);
        EXPECT_TRUE(known) << it.key().toStdString();
        // The key the projector looks up: aliases would never be found.
        EXPECT_EQ(QString::fromLatin1(countries.valueToKey(value)), it.key());
        EXPECT_TRUE(it.value().isString()) << it.key().toStdString();
    }
    EXPECT_EQ(table.value("AnyTerritory").toString(), "0");
}

TEST(AreaCodeTablesTest, MenuListIsInNumericOrderWithThreeNames)
{
    const QJsonArray rows = readResource(AreaCodeMenuWidget::kAreaCodeListPath).array();
    ASSERT_EQ(rows.size(), 214);
    qlonglong previous = 0;
    QStringList sharedCodeOrder;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        EXPECT_EQ(row.keys(), QStringList({"cn", "code", "en"}));
        bool digits = false;
        const qlonglong code = row.value("code").toString().toLongLong(&digits);
        EXPECT_TRUE(digits) << row.value("en").toString().toStdString();
        EXPECT_GE(code, previous);
        previous = code;
        if (code == 1 || code == 7 || code == 269)
            sharedCodeOrder << row.value("en").toString();
    }
    EXPECT_EQ(sharedCodeOrder,
        QStringList({"United States", "Canada", "Russia", "Kazakhstan", "Comoros", "Mayotte"}));
}

TEST(AreaCodeControlTest, ShowsTheCodeWithAPlusAndReadsItBack)
{
    AreaCodeControl control;
    EXPECT_EQ(control.code(), "86");
    EXPECT_EQ(labelText(&control, "areaCodeLbl"), "+86");

    QSignalSpy changed(&control, &AreaCodeControl::codeChanged);
    control.setCode("852");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(labelText(&control, "areaCodeLbl"), "+852");
    EXPECT_EQ(control.code(), "852");

    control.findChild<QLabel *>("areaCodeLbl")->clear();
    EXPECT_EQ(control.code(), "86");
}

TEST(AreaCodeControlTest, PressTogglesCheckedThenReportsAClick)
{
    AreaCodeControl control;
    control.resize(70, 44);
    QStringList order;
    QObject::connect(&control, &AreaCodeControl::checkedChanged,
        [&] { order << QStringLiteral("checked=%1").arg(control.checked()); });
    QObject::connect(&control, &AreaCodeControl::clicked, [&] { order << "clicked"; });

    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(order, QStringList({"checked=1", "clicked", "checked=0", "clicked"}));

    auto *arrow = control.findChild<QLabel *>("areaCodeTag");
    EXPECT_TRUE(arrow->styleSheet().contains("downarrow_gray"));
    control.setChecked(true);
    EXPECT_TRUE(arrow->styleSheet().contains("downarrow_white"));
    EXPECT_EQ(arrow->size(), QSize(8, 8));
}

class AreaCodeMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(AreaCodeMenuTest, RowsNameTheCountriesInTheInterfaceLanguage)
{
    const struct
    {
        Language language;
        QString china;
        QString hongKong;
        const char *sample;
    } cases[] = {
        {Language::Chinese, "中国", "中国香港", "波（斯尼亚和黑塞哥维那"},
        {Language::English, "China", "Hong Kong", "Democr(atic Republic of the Congooo"},
        {Language::Japanese, "China", "Hong Kong", "Democr(atic Republic of the Congooo"},
    };
    for (const auto &c : cases) {
        InterfaceLanguageScope scope(c.language);
        AreaCodeMenuWidget menu;
        menu.initMenuContent();
        const QList<AreaCodeItemWidget *> rows = rowsOf(menu);
        ASSERT_EQ(rows.size(), 214);
        QHash<QString, QString> nameOfCode;
        for (const AreaCodeItemWidget *row : rows)
            nameOfCode.insert(row->getCode(), labelText(row, "countryLabel"));
        EXPECT_EQ(nameOfCode.value("86"), c.china) << int(c.language);
        EXPECT_EQ(nameOfCode.value("852"), c.hongKong) << int(c.language);

        // The country column is as wide as the language's longest-name sample.
        const int sampleWidth = QFontMetrics(rows.first()->getLabelFont())
                                    .horizontalAdvance(QString::fromUtf8(c.sample));
        EXPECT_EQ(menu.size(), QSize(sampleWidth + 90, 292)) << int(c.language);
        EXPECT_EQ(rows.last()->width(), sampleWidth + 90);
        EXPECT_EQ(rows.last()->findChild<QLabel *>("countryLabel")->width(), sampleWidth);
        EXPECT_EQ(rows.first()->height(), 34);
    }
}

TEST_F(AreaCodeMenuTest, CodeOneMarksTwoRowsAndAPressReportsTheRowsCode)
{
    AreaCodeMenuWidget menu;
    menu.initMenuContent();
    menu.setCurrentItem("1");
    QStringList marked;
    for (const AreaCodeItemWidget *row : rowsOf(menu)) {
        if (isMarked(row))
            marked << row->getCode();
    }
    EXPECT_EQ(marked, QStringList({"1", "1"}));

    menu.setCurrentItem("44");
    int markedNow = 0;
    AreaCodeItemWidget *uk = nullptr;
    for (AreaCodeItemWidget *row : rowsOf(menu)) {
        markedNow += isMarked(row) ? 1 : 0;
        if (row->getCode() == "44")
            uk = row;
    }
    EXPECT_EQ(markedNow, 1);
    ASSERT_NE(uk, nullptr);

    QSignalSpy selected(&menu, &AreaCodeMenuWidget::areaCodeSelected);
    QTest::mousePress(uk, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), "44");
}

TEST_F(AreaCodeMenuTest, HoverLightsTheRow)
{
    AreaCodeItemWidget row;
    auto *frame = row.findChild<QWidget *>("aciwMainWid");
    ASSERT_NE(frame, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&row, &enter);
    EXPECT_EQ(frame->styleSheet(), "#aciwMainWid{ background-color: #9087F6; }");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(frame->styleSheet(), "#aciwMainWid{ background-color: #1A1B1F; }");
}

TEST_F(AreaCodeMenuTest, ListThatDoesNotReadLeavesTheMenuEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("codes.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[{\"cn\": \"中国\", \"code\": \"86\"");
    file.close();

    AreaCodeMenuWidget broken;
    const QSize designSize = broken.size();
    LogCapture capture;
    broken.initMenuContent(file.fileName());
    EXPECT_TRUE(rowsOf(broken).isEmpty());
    EXPECT_TRUE(capture.contains("telCode json error!"));
    EXPECT_EQ(broken.size(), designSize);

    AreaCodeMenuWidget missing;
    missing.initMenuContent(dir.filePath("none.json"));
    EXPECT_TRUE(rowsOf(missing).isEmpty());
    missing.setCurrentItem("86");
}

} // namespace
