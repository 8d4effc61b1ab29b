#include "Base/UIKit/ComboBox/WrappedComboBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "Base/UIKit/ComboBox/WrappedComboBoxDropdown.h"

WrappedComboBox::WrappedComboBox(QWidget *parent)
    : ComboBoxBase(parent, "style")
{
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    textLabel()->setText(QString());
}

void WrappedComboBox::setUpForm()
{
    resize(370, 58);
    setStyleSheet(QStringLiteral("QFrame{\nborder:none;\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *comboWidget = new QWidget(this);
    comboWidget->setObjectName(QStringLiteral("wcbComboWidget"));
    comboWidget->setStyleSheet(QStringLiteral(
        "#wcbComboWidget{border-radius: 2px;border: 1px solid #343740;background: #292C32;}"));
    verticalLayout->addWidget(comboWidget);

    auto *row = new QHBoxLayout(comboWidget);
    row->setSpacing(14);
    row->setContentsMargins(14, 0, 0, 0);

    m_titleLbl = new QLabel(QStringLiteral("title"), comboWidget);
    m_titleLbl->setObjectName(QStringLiteral("wcbTitleLbl"));
    m_titleLbl->setMinimumWidth(60);
    m_titleLbl->setStyleSheet(QStringLiteral(
        "#wcbTitleLbl{color: #696B6F;text-align: center;font-size: 13px;font-style: normal;"
        "font-weight: 400;line-height: normal;}"));
    row->addWidget(m_titleLbl, 0, Qt::AlignVCenter);

    m_comboFrame = new QFrame(comboWidget);
    m_comboFrame->setObjectName(QStringLiteral("wcbComboFrame"));
    m_comboFrame->setFrameShape(QFrame::StyledPanel);
    m_comboFrame->setFrameShadow(QFrame::Raised);
    row->addWidget(m_comboFrame);

    // The style's spacing and right margin, no other margins.
    auto *frameRow = new QHBoxLayout(m_comboFrame);
    frameRow->setContentsMargins(
        0, 0, m_comboFrame->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);

    auto *textLbl = new QLabel(QStringLiteral("TextLabel"), m_comboFrame);
    textLbl->setObjectName(QStringLiteral("wcbTextLbl"));
    textLbl->setStyleSheet(QStringLiteral(
        "#wcbTextLbl{color: #FFFFFF;font-weight: 400;font-size: 13px;line-height: 16px;}"));
    frameRow->addWidget(textLbl, 0, Qt::AlignVCenter);

    frameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QLabel *arrowLbl = makeArrowLabel(m_comboFrame, QStringLiteral("wcbArrowLbl"));
    arrowLbl->setStyleSheet(QStringLiteral(
        "#wcbArrowLbl{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_gray.svg);}"
        "#wcbArrowLbl[style=\"active\"]{border: none;background: transparent;"
        "image: url(:/res/Base/UIKit/Common/Combobox/common_combobox_downarrow_white.svg);}"));
    frameRow->addWidget(arrowLbl, 0, Qt::AlignVCenter);
    setLabels(textLbl, arrowLbl);
}

void WrappedComboBox::setCurrentIndex(int index)
{
    setCurrentIndexImpl(index, true);
}

void WrappedComboBox::setCurrentText(const QString &text)
{
    selectText(text, true);
}

void WrappedComboBox::setTitle(const QString &title)
{
    m_title = title;
    m_titleLbl->setText(title);
    m_titleLbl->resize(m_titleLbl->sizeHint());
    m_comboFrame->resize(m_comboFrame->sizeHint());
    emit titleChanged();
}

void WrappedComboBox::showCurrentText()
{
    textLabel()->setText(currentText());
    textLabel()->resize(textLabel()->sizeHint());
    m_comboFrame->resize(m_comboFrame->sizeHint());
}

ComboBoxDropdownBase *WrappedComboBox::createDropdown()
{
    return new WrappedComboBoxDropdown(nullptr);
}

void WrappedComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showDropdown();
    QWidget::mousePressEvent(event);
}
