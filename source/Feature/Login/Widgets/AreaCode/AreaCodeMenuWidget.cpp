/*
 * Shows a scrolling list of dialling codes in a popup window. The constructor builds an empty
 * frame, initMenuContent() fills it from a JSON list and fixes the width, and setCurrentItem()
 * then marks rows, so it has an effect only after the filling. A press on a row leaves as
 * areaCodeSelected. The real scroll bar keeps the position, while an overlay that is repainted
 * with it and placed on each resize draws the handle.
 */
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuWidget.h"

#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuVScrollBar.h"

namespace {

// Height of the blank strips above and below the list; the overlay also starts this far down.
constexpr int kBarHeight = 10;
constexpr int kScrollBarWidth = 8;
constexpr int kScrollBarRightInset = 10;
constexpr int kScrollBarBottomInset = 11;
// Room beside the country column: check mark, "+", code and gaps.
constexpr int kWidthBesideCountry = 90;

// The longest names of each language, so no row elides.
const char *const kChineseSample = "波（斯尼亚和黑塞哥维那";
const char *const kOtherSample = "Democr(atic Republic of the Congooo";

QWidget *makeBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setFixedHeight(kBarHeight);
    return bar;
}

} // namespace

AreaCodeMenuWidget::AreaCodeMenuWidget(QWidget *parent)
    : QWidget(parent)
{
    // Has to come first, because the overlay below is built on the scroll area's bar.
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    // The window deletes itself once closed, so an owner must not use a plain pointer to it after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);

    m_scrollBar = new AreaCodeMenuVScrollBar(m_scrollArea->verticalScrollBar());
    // Makes the overlay a child of the menu, so its geometry counts from the menu's corner.
    // Changing the parent hides a widget, hence the show() after it.
    m_scrollBar->setParent(this);
    m_scrollBar->show();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // The overlay gets no paint event of its own when the list scrolls or its length changes, so
    // both signals ask for one.
    connect(bar, &QScrollBar::valueChanged, m_scrollBar, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, m_scrollBar, qOverload<>(&QWidget::update));

    // A move to a screen with another pixel ratio needs a cursor made for that ratio.
    connect(WidgetDprChangeDetector::get(this), &WidgetDprChangeDetector::devicePixelRatioChanged,
        this, [this] {
            setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
        });
}

void AreaCodeMenuWidget::setUpForm()
{
    // The width is provisional, and initMenuContent() replaces it once a row has been measured.
    resize(240, kMenuHeight);
    // The real bar only keeps the scroll range; the overlay draws the handle the user sees.
    setStyleSheet(QStringLiteral(
        "#acmwMainWid{background-color: #1A1B1F;border-radius: 2px;}"
        "#acmwContents{background-color: #1A1B1F;}"
        "#acmwScrollArea QScrollBar:vertical{width: 10px;border: none;background: transparent;}"
        "#acmwScrollArea QScrollBar::handle:vertical{background: #202226;border-radius: 4px;}"
        "#acmwScrollArea QScrollBar::add-line:vertical, #acmwScrollArea "
        "QScrollBar::sub-line:vertical{height: 0px;}"
        "#acmwScrollArea QScrollBar::add-page:vertical, #acmwScrollArea "
        "QScrollBar::sub-page:vertical{background: transparent;}"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("acmwMainWid"));
    outer->addWidget(frame);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeBar(frame));

    m_scrollArea = new AnimationScrollArea(frame);
    m_scrollArea->setObjectName(QStringLiteral("acmwScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The contents widget follows the width of the view instead of keeping its own size.
    m_scrollArea->setWidgetResizable(true);
    layout->addWidget(m_scrollArea);

    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("acmwContents"));
    m_contentsLayout = new QVBoxLayout(contents);
    m_contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_contentsLayout->setSpacing(0);
    // The scroll area takes ownership of the contents, which is why the widget was made without a
    // parent.
    m_scrollArea->setWidget(contents);

    layout->addWidget(makeBar(frame));
}

void AreaCodeMenuWidget::setNoReplayForWidget(QWidget *widget)
{
    m_noReplayWidget = widget;
}

// Expects an array of objects with the keys "code", "cn" and "en", all strings; a missing key
// gives an empty label. A file that cannot be opened leaves the menu as it was, and a parse error
// does the same with a warning.
void AreaCodeMenuWidget::initMenuContent(const QString &listPath)
{
    if (!m_contentsLayout)
        return;
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        QOV_LOG_WARN << "telCode json error!" << error.errorString();
        return;
    }

    // Read when the rows are made, so rows already built keep their names if the language changes
    // later.
    const bool chinese = SettingsPlugin::instance()->general()->interfaceLanguage()
        == InterfaceLanguageNS::InterfaceLanguage::Chinese;
    const QString nameKey = chinese ? QStringLiteral("cn") : QStringLiteral("en");
    const QString sample = QString::fromUtf8(chinese ? kChineseSample : kOtherSample);

    int countryWidth = 0;
    // Valid JSON that is not an array gives an empty list here, so no row is added.
    const QJsonArray rows = document.array();
    for (const QJsonValue &value : rows) {
        const QJsonObject entry = value.toObject();
        auto *row = new AreaCodeItemWidget();
        row->setCodeLabel(entry.value(QLatin1String("code")).toString());
        row->setCountryLabel(entry.value(nameKey).toString());
        // The width is measured from the first row and shared by the rows after it, which spares a
        // measurement per row. If the sample is 160 pixels wide, a row is 160 + 90 = 250.
        if (m_itemWidth == 0) {
            countryWidth = QFontMetrics(row->getLabelFont()).horizontalAdvance(sample);
            m_itemWidth = countryWidth + kWidthBesideCountry;
        }
        row->setCountryLabelWidth(countryWidth);
        row->setFixedWidth(m_itemWidth);
        // Signal to signal: the code the row reports goes out unchanged.
        connect(
            row, &AreaCodeItemWidget::mousePressed, this, &AreaCodeMenuWidget::areaCodeSelected);
        // The layout hands the row to the contents widget, which then owns it.
        m_contentsLayout->addWidget(row, 1);
    }
    // Skipped while nothing has been measured, because a width of 0 would make the menu vanish.
    if (m_itemWidth > 0)
        setFixedSize(m_itemWidth, kMenuHeight);
}

void AreaCodeMenuWidget::setCurrentItem(const QString &code)
{
    // Goes through the whole list, so the old mark is cleared in the same pass. Countries that
    // share a code are all marked, and a code not in the list leaves no mark.
    for (int i = 0; i < m_contentsLayout->count(); ++i) {
        if (auto *row = qobject_cast<AreaCodeItemWidget *>(m_contentsLayout->itemAt(i)->widget()))
            row->setSelected(row->getCode() == code);
    }
}

void AreaCodeMenuWidget::mousePressEvent(QMouseEvent *event)
{
    // A popup also receives presses outside itself, and Qt can replay the press that closes it to
    // the widget underneath. If that widget is the one that opened the menu, the replay would
    // toggle it again, so replay is switched off for presses in its area. Both sides of the test
    // use global coordinates, as the widget lies outside this window.
    if (m_noReplayWidget) {
        const QRect area(m_noReplayWidget->mapToGlobal(QPoint(0, 0)), m_noReplayWidget->size());
        if (area.contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    // Comes last because the base handler closes the popup on an outside press, and the attribute
    // must be set by then.
    QWidget::mousePressEvent(event);
}

void AreaCodeMenuWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the constructor has made the overlay.
    if (!m_scrollBar)
        return;
    // In a menu 250 wide and 300 high the overlay starts at x 240, y 10 and is 8 wide and 279
    // high. That leaves 2 pixels on its right and 11 below.
    m_scrollBar->setGeometry(width() - kScrollBarRightInset, kBarHeight, kScrollBarWidth,
        height() - kScrollBarBottomInset - kBarHeight);
    // Keeps the overlay above the frame, which fills the whole window.
    m_scrollBar->raise();
}
