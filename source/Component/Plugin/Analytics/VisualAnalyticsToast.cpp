#include "Component/Plugin/Analytics/VisualAnalyticsToast.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Component/Plugin/Analytics/internal/AnalyticsVariantText.h"

VisualAnalyticsToast::VisualAnalyticsToast(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 18, 18, 18);

    auto *inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("visualAnalyticsToastInner"));
    inner->setAttribute(Qt::WA_StyledBackground);
    inner->setStyleSheet(QStringLiteral("#visualAnalyticsToastInner { background: #1A1B1F; "
                                        "border: 1px solid #343740; border-radius: 4px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(inner);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(14);
    inner->setGraphicsEffect(shadow);
    outer->addWidget(inner);

    auto *content = new QVBoxLayout(inner);
    content->setContentsMargins(1, 0, 1, 1);
    content->setSpacing(0);
    auto *hint = new QLabel(tr("鼠标悬停以暂停"), inner);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: white;"));
    content->addWidget(hint);

    m_table = new QTableWidget(inner);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: white; "
                                          "border: none; border-top: 1px solid #343740; }"));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    content->addWidget(m_table);
}

VisualAnalyticsToast *VisualAnalyticsToast::toast(
    const QString &name, const QHash<QString, QVariant> &properties, int durationMs)
{
    if (name.isEmpty())
        return nullptr;
    auto *toast = new VisualAnalyticsToast();
    toast->showAnimation(
        name, properties, durationMs <= kShortestAskedMs ? kShortestShownMs : durationMs);
    return toast;
}

void VisualAnalyticsToast::showAnimation(
    const QString &name, const QHash<QString, QVariant> &properties, int durationMs)
{
    QStringList keys = properties.keys();
    keys.sort();
    m_table->setColumnCount(2);
    m_table->setRowCount(keys.size() + 1);
    m_table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Event Name")));
    m_table->setItem(0, 1, new QTableWidgetItem(name));
    for (int i = 0; i < keys.size(); ++i) {
        m_table->setItem(i + 1, 0, new QTableWidgetItem(keys[i]));
        m_table->setItem(i + 1, 1,
            new QTableWidgetItem(AnalyticsVariantText::toText(properties.value(keys[i]))));
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();

    // From the screen's own right edge, so a screen that does not start at x = 0 works.
    QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = target ? target->availableGeometry() : QRect();
    const int x = available.x() + available.width() - width() - 10;
    const int y = available.top() + 46;
    move(x, y);
    show();
    raise();
    auto *drop = new QPropertyAnimation(this, "pos", this);
    drop->setDuration(kDropInMs);
    drop->setStartValue(QPoint(x, -45));
    drop->setEndValue(QPoint(x, y));
    drop->setEasingCurve(QEasingCurve::OutElastic);
    drop->start(QAbstractAnimation::DeleteWhenStopped);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(durationMs - kDropInMs);
    connect(m_hideTimer, &QTimer::timeout, this, [this] {
        m_hideTimer->deleteLater();
        m_hideTimer = nullptr;
        deleteLater();
    });
    m_hideTimer->start();
}

void VisualAnalyticsToast::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_hideTimer || !m_hideTimer->isActive())
        return;
    m_remainingMs = m_hideTimer->remainingTime();
    m_hideTimer->stop();
    m_paused = true;
}

void VisualAnalyticsToast::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_hideTimer || !m_paused)
        return;
    m_paused = false;
    // A toast paused at the very end still goes.
    m_hideTimer->start(qMax(m_remainingMs, 0));
}
