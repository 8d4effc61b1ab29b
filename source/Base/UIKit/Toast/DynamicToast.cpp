/*
 * Shows a short message box that deletes itself when its time is up. toast creates one on the heap
 * as a child of the parent and runs showAnimation; postToast does the same from the event loop.
 * showMessage is the plain way, without the drop. Both ways fill the label and colour through
 * applyContent, then fit the size to the text before showing.
 */
#include "Base/UIKit/Toast/DynamicToast.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Toast/ToastHelper.h"

namespace {

constexpr int kMinimumDurationMs = 1000;
constexpr int kDefaultDurationMs = 1500;
constexpr int kDropInMs = 600;
constexpr int kRestY = 46;
constexpr int kStartY = -45;

QString colorOfStyle(DynamicToast::Style style)
{
    return style == DynamicToast::Info ? QStringLiteral("rgb(32, 34, 38)")
                                       : QStringLiteral("rgb(235, 87, 87)");
}

} // namespace

DynamicToast::DynamicToast(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    // Matches slots to children by object name, so setupUi must have named them first.
    QMetaObject::connectSlotsByName(this);
    ToastHelper::decorate(this, m_widget);
}

DynamicToast::~DynamicToast() = default;

void DynamicToast::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DynamicToast"));
    resize(336, 72);
    // The #widget rule finds m_widget through its object name; the leading dot limits .QFrame to
    // that exact class, leaving out subclasses such as QLabel.
    setStyleSheet(QStringLiteral("\n.QFrame{\nborder:none;\n}\n\n#widget{\nbackground-color: "
                                 "rgb(235, 87, 87);\nborder: 1px solid #343740;\nborder-radius:"
                                 "4px;\n}"));

    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(18, 18, 18, 18);

    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_widget->setMinimumSize(QSize(0, 36));
    // Equal minimum and maximum heights fix the box at 36, and 18 of margin above and below make
    // up the 72 of the initial size.
    m_widget->setMaximumSize(QSize(16777215, 36));

    m_horizontalLayout2 = new QHBoxLayout(m_widget);
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout2->setSpacing(0);
    m_horizontalLayout2->setContentsMargins(0, 0, 0, 0);

    m_frame2 = new QFrame(m_widget);
    m_frame2->setObjectName(QStringLiteral("frame_2"));
    m_frame2->setFrameShape(QFrame::StyledPanel);
    m_frame2->setFrameShadow(QFrame::Raised);

    m_horizontalLayout3 = new QHBoxLayout(m_frame2);
    m_horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_horizontalLayout3->setSpacing(0);
    m_horizontalLayout3->setContentsMargins(10, 10, 10, 10);

    m_label = new QLabel(m_frame2);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("QLabel#label{\nfont-weight: 400;\nfont-size: 13px;\n"
                                          "line-height: 16px;\ncolor: #FFFFFF;\nborder:none;\n}"));
    m_label->setLineWidth(0);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QStringLiteral("TextLabel"));

    m_horizontalLayout3->addWidget(m_label);
    m_horizontalLayout2->addWidget(m_frame2);
    m_horizontalLayout->addWidget(m_widget);
}

void DynamicToast::toast(const QString &text, int durationMs, Style style, QWidget *parent)
{
    A_ASSERT(parent);
    if (!parent || text.isEmpty())
        return;
    QOV_LOG_INFO << text;
    // 1000 or less, including 0 and negative values, becomes 1500; 1001 is kept.
    if (durationMs <= kMinimumDurationMs)
        durationMs = kDefaultDurationMs;
    // The parent owns the toast, and the timer set in showAnimation normally deletes it sooner.
    auto *toast = new DynamicToast(parent);
    toast->showAnimation(text, durationMs, style, parent);
}

void DynamicToast::postToast(const QString &text, int durationMs, Style style, QWidget *parent)
{
    // A null parent falls back to the application object as context, and the null is then left to
    // toast's own check.
    QObject *context = parent ? static_cast<QObject *>(parent) : QCoreApplication::instance();
    // The parent is the context: a post whose parent went first never runs.
    QTimer::singleShot(
        0, context, [text, durationMs, style, parent] { toast(text, durationMs, style, parent); });
}

void DynamicToast::applyContent(const QString &text, Style style)
{
    m_label->setText(text);
    // The widget's own sheet outranks the toast's, so this replaces only the background and keeps
    // the border and radius.
    m_widget->setStyleSheet(
        QStringLiteral("#widget{background-color:%1;}").arg(colorOfStyle(style)));
    QStyleHelper::updateStyle(this, m_widget);
}

void DynamicToast::showAnimation(const QString &text, int durationMs, Style style, QWidget *parent)
{
    if (!parent)
        return;
    applyContent(text, style);
    // Must follow applyContent, since the size hint depends on the text.
    adjustSize();
    // The drop time is taken off the timer below: a duration of 1500 leaves 900 ms until deletion.
    ToastHelper::dropIn(this, parent, kStartY, kRestY, kDropInMs);

    // A negative single shot would never fire and the toast would stay for good.
    QTimer::singleShot(std::max(0, durationMs - kDropInMs), this, [this] { deleteLater(); });
}

void DynamicToast::showMessage(const QString &text, int durationMs, Style style)
{
    applyContent(text, style);
    adjustSize();
    show();
    raise();
    // Bound to this toast, so it is dropped if the toast goes first; the toast must live on the
    // heap, as deleteLater frees it.
    QTimer::singleShot(std::max(0, durationMs), this, [this] { deleteLater(); });
}
