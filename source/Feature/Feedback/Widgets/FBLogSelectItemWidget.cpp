/*
 * Builds a row with a centred date text above a thin line and turns mouse events into colour
 * changes and a signal. The caller fills it through the setters, and a mouse release then emits
 * the stored index, so the index has to be set before the row can be told apart from others. Enter
 * and leave restyle the inner widget alone; the text and the line keep the sheet set once in the
 * constructor.
 */
#include "Feature/Feedback/Widgets/FBLogSelectItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

// Set on m_mainWidget itself, where a widget's own sheet wins over the one inherited from its
// parent, so it replaces the background from kStyle. The selector has to match the object name
// given in the constructor.
const char *const FBLogSelectItemWidget::k_logSIMainWidHover
    = "#logSIMainWid{background-color: rgba(144, 135, 246, 1);}";
const char *const FBLogSelectItemWidget::k_logSIMainWidNormal
    = "#logSIMainWid{background-color: rgba(26, 27, 31, 1);}";

namespace {

const char kStyle[] = R"(
#logSIMainWid { background-color: rgba(26, 27, 31, 1); }
#logDateLabel { font-weight: 400; font-size: 13px; line-height: 18px; color: #FFFFFF; }
#logSIWBottomLine { color: rgba(52, 55, 64, 1); background-color: rgba(52, 55, 64, 1); }
)";

} // namespace

FBLogSelectItemWidget::FBLogSelectItemWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(493, 357);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("logSIMainWid"));
    outer->addWidget(m_mainWidget);

    auto *column = new QVBoxLayout(m_mainWidget);
    column->setContentsMargins(0, 0, 0, 0);
    // This spacer and the equal one below the frame share the free height, which keeps the date in
    // the middle.
    column->addItem(new QSpacerItem(20, 160, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *frame = new QFrame(m_mainWidget);
    frame->setObjectName(QStringLiteral("logSIMainWidFrame01"));
    auto *row = new QHBoxLayout(frame);
    row->addItem(new QSpacerItem(126, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Placeholder text, shown until setLogDate replaces it.
    m_dateLabel = new QLabel(QStringLiteral("2022.8.2-13:12 至 2022.8.3-00:45"), frame);
    m_dateLabel->setObjectName(QStringLiteral("logDateLabel"));
    m_dateLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_dateLabel);
    row->addItem(new QSpacerItem(125, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(frame);

    column->addItem(new QSpacerItem(20, 160, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_bottomLine = new QFrame(m_mainWidget);
    m_bottomLine->setObjectName(QStringLiteral("logSIWBottomLine"));
    m_bottomLine->setFrameShape(QFrame::HLine);
    m_bottomLine->setFrameShadow(QFrame::Plain);
    m_bottomLine->setLineWidth(1);
    m_bottomLine->setFixedHeight(1);
    column->addWidget(m_bottomLine);

    setStyleSheet(QLatin1String(kStyle));
}

void FBLogSelectItemWidget::setLogDate(const QString &date)
{
    m_dateLabel->setText(date);
    m_dateLabel->adjustSize();
}

void FBLogSelectItemWidget::setIndex(int index)
{
    m_index = index;
}

void FBLogSelectItemWidget::setShowBottomLine(bool show)
{
    // A hidden line gives up its 1 px in the layout as well.
    m_bottomLine->setVisible(show);
}

void FBLogSelectItemWidget::enterEvent(QEnterEvent *event)
{
    QStyleHelper::setStyleSheet(m_mainWidget, QLatin1String(k_logSIMainWidHover));
    QWidget::enterEvent(event);
}

void FBLogSelectItemWidget::leaveEvent(QEvent *event)
{
    QStyleHelper::setStyleSheet(m_mainWidget, QLatin1String(k_logSIMainWidNormal));
    QWidget::leaveEvent(event);
}

void FBLogSelectItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    emit itemSelected(m_index);
    event->accept();
}
