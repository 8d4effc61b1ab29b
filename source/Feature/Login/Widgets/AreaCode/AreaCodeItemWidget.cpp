/*
 * Lays out one menu row in fixed columns, so that rows stacked above each other line up. The menu
 * fills in the code and the country, gives the rows a common width and marks the current one. A
 * press sends out the code the row shows, and the pointer entering or leaving swaps the background
 * colour.
 */
#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Each of the two rules replaces the frame's whole style sheet, so a property added to one must
// also be in the other or it vanishes on hover.
constexpr const char *kHovered = "#aciwMainWid{ background-color: #9087F6; }";
constexpr const char *kPlain = "#aciwMainWid{ background-color: #1A1B1F; }";

// Set as a font rather than a style rule: the menu measures its width with it before the
// rows are polished.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

// The object name doubles as the style selector, so it must be valid after "#". The given
// alignment is horizontal only; vertical centring is added here.
QLabel *makeLabel(const char *name, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(labelFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(
        QStringLiteral("#%1{color: #FFFFFF;background: transparent;line-height: 16px;}")
            .arg(label->objectName()));
    return label;
}

} // namespace

AreaCodeItemWidget::AreaCodeItemWidget(QWidget *parent)
    : QWidget(parent)
{
    // Creates the check mark that setSelected() hides, so it has to run first.
    setUpForm();
    setSelected(false);
}

void AreaCodeItemWidget::setUpForm()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kRowHeight);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("aciwMainWid"));
    m_frame->setStyleSheet(QString::fromLatin1(kPlain));
    outer->addWidget(m_frame);

    auto *layout = new QHBoxLayout(m_frame);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);

    m_indicatorLabel = new QLabel(m_frame);
    m_indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    m_indicatorLabel->setFixedSize(12, 12);
    m_indicatorLabel->setStyleSheet(
        QStringLiteral("#indicatorLabel{image: url(:/res/Base/UIKit/Menu/menu_check_indicator.svg);"
                       "background: transparent;}"));
    // Unmarked rows keep their columns in line with the marked one.
    QSizePolicy keep = m_indicatorLabel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_indicatorLabel->setSizePolicy(keep);
    layout->addWidget(m_indicatorLabel);
    layout->addSpacing(4);

    QLabel *plusLabel = makeLabel("plusLabel", Qt::AlignRight, m_frame);
    plusLabel->setText(QStringLiteral("+"));
    layout->addWidget(plusLabel);

    m_codeLabel = makeLabel("codeLabel", Qt::AlignRight, m_frame);
    m_codeLabel->setText(QStringLiteral("00"));
    // Room for four digits in the label's own font. With "1" and "886" the plus signs still stand
    // in one column and the codes end at the same edge, because the text is aligned right. The
    // font must be set before this measurement, which makeLabel() does.
    m_codeLabel->setFixedWidth(
        QFontMetrics(m_codeLabel->font()).horizontalAdvance(QStringLiteral("8888")));
    layout->addWidget(m_codeLabel);
    layout->addSpacing(4);

    m_countryLabel = makeLabel("countryLabel", Qt::AlignLeft, m_frame);
    layout->addWidget(m_countryLabel);
    // Takes up spare width, so the columns stay on the left.
    layout->addStretch(1);
}

void AreaCodeItemWidget::setCodeLabel(const QString &code)
{
    m_codeLabel->setText(code);
}

QString AreaCodeItemWidget::getCode() const
{
    // The label is the only store of the code, so whatever text is set is what mousePressed()
    // reports and what the menu compares.
    return m_codeLabel->text();
}

void AreaCodeItemWidget::setCountryLabel(const QString &country)
{
    m_countryLabel->setText(country);
}

void AreaCodeItemWidget::setCountryLabelWidth(int width)
{
    m_countryLabel->setFixedWidth(width);
}

void AreaCodeItemWidget::setSelected(bool selected)
{
    m_indicatorLabel->setVisible(selected);
}

QFont AreaCodeItemWidget::getLabelFont() const
{
    // The menu measures its sample name with this font; a different font on the country label
    // would make that width wrong.
    return m_countryLabel->font();
}

void AreaCodeItemWidget::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button counts. The base handler then ignores the event, so the press also travels
    // on to the parent widgets.
    emit mousePressed(m_codeLabel->text());
    QWidget::mousePressEvent(event);
}

void AreaCodeItemWidget::enterEvent(QEnterEvent *event)
{
    m_frame->setStyleSheet(QString::fromLatin1(kHovered));
    QWidget::enterEvent(event);
}

void AreaCodeItemWidget::leaveEvent(QEvent *event)
{
    // Goes back to the plain colour whether or not the row is the marked one, since selection
    // shows only in the check mark.
    m_frame->setStyleSheet(QString::fromLatin1(kPlain));
    QWidget::leaveEvent(event);
}
