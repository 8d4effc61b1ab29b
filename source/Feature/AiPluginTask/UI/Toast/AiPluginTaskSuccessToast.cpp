/*
 * Shows a small card with an icon and a text and removes it by timer. The static toast() picks a
 * parent, creates the card and starts showAnimation, which sets the text, lets ToastHelper drop
 * the card in and arms the deletion. showMessage is the way without a slide, and both end in
 * scheduleDeletion.
 */
#include "Feature/AiPluginTask/UI/Toast/AiPluginTaskSuccessToast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Toast/ToastHelper.h"
#include "Feature/Create/CreateManager.h"

AiPluginTaskSuccessToast::AiPluginTaskSuccessToast(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AiPluginTaskFinishToast"));
    // The parts add up: 18 px outer margins leave a card of 198 x 36, and its 10 px inner margins
    // leave 16 px of height, just the icon's size.
    resize(234, 72);

    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setContentsMargins(18, 18, 18, 18);

    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_widget->setStyleSheet(QStringLiteral("#widget{\nbackground-color: rgb(32, 34, 38);\n"
                                           "border-radius: 5px;\nborder: 1px solid #343740;\n}"));
    outer->addWidget(m_widget);

    auto *inner = new QHBoxLayout(m_widget);
    inner->setObjectName(QStringLiteral("horizontalLayout_2"));
    inner->setSpacing(10);
    inner->setContentsMargins(10, 10, 10, 10);

    m_imageLbl = new QLabel(m_widget);
    m_imageLbl->setObjectName(QStringLiteral("imageLbl"));
    m_imageLbl->setFixedSize(16, 16);
    m_imageLbl->setText(QString());
    m_imageLbl->setStyleSheet(
        QStringLiteral("#imageLbl{image: url(://res/Feature/AiPluginTask/finish.svg);}"));
    inner->addWidget(m_imageLbl, 0, Qt::AlignVCenter);

    m_label = new QLabel(m_widget);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("font-style: normal;\nfont-weight: 400;\n"
                                          "font-size: 13px;\nline-height: 16px;\ncolor: #FFFFFF;"));
    m_label->setText(tr("[音乐分离] 1个任务完成！"));
    inner->addWidget(m_label, 0, Qt::AlignVCenter);

    ToastHelper::decorate(this, m_widget);
}

AiPluginTaskSuccessToast::~AiPluginTaskSuccessToast() = default;

// The toast belongs to its parent and also deletes itself, so the returned pointer goes stale;
// hold it in a QPointer if it is kept.
AiPluginTaskSuccessToast *AiPluginTaskSuccessToast::toast(
    const QString &text, int durationMs, QWidget *parent)
{
    if (text.isEmpty())
        return nullptr;
    QOV_LOG_INFO << text;
    if (!parent) {
        CreateManager *create = CreateManager::instance();
        parent = create ? create->getMainStudioWidget() : nullptr;
    }
    // The test below is still needed wherever the assertion lets execution go on.
    A_ASSERT(parent);
    if (!parent)
        return nullptr;
    auto *toast = new AiPluginTaskSuccessToast(parent);
    // Shorter would delete the toast before its slide has ended.
    toast->showAnimation(text, std::max(durationMs, kMinDurationMs), parent);
    return toast;
}

void AiPluginTaskSuccessToast::showAnimation(const QString &text, int durationMs, QWidget *parent)
{
    if (!parent)
        return;
    m_label->setText(text);
    // Comes before the drop, so that the card already has the size of its new text when it is
    // placed.
    adjustSize();
    ToastHelper::dropIn(this, parent, kStartY, kRestY, kSlideMs);

    scheduleDeletion(durationMs - kSlideMs);
}

void AiPluginTaskSuccessToast::showMessage(const QString &text, int durationMs, QWidget *parent)
{
    Q_UNUSED(parent)
    m_label->setText(text);
    adjustSize();
    // A child created after its parent was shown stays hidden until show(), and raise() puts it
    // above its siblings. The minimum duration is not applied on this path.
    show();
    raise();
    scheduleDeletion(durationMs);
}

void AiPluginTaskSuccessToast::scheduleDeletion(int afterMs)
{
    // Every call adds a timer and stops none, so after two calls the earliest timeout deletes the
    // toast. The clamp matters for direct calls of showAnimation: 500 ms less the 600 ms slide
    // gives -100, which becomes 0.
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("deletionTimer"));
    timer->setSingleShot(true);
    // A negative interval would never fire and the toast would stay for good.
    timer->setInterval(std::max(0, afterMs));
    connect(timer, &QTimer::timeout, this, &QObject::deleteLater);
    timer->start();
}
