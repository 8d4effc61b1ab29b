/*
 * Shows a queue level and a job's estimated time as a small painted badge holding one label. The
 * constructor builds the label with a waiting text, and setConfig later stores the level, works
 * out the total and replaces that text. Painting is split: the label draws the words, while
 * paintEvent draws the frame and the dot from the stored level. A new level therefore needs both a
 * new text and a repaint.
 */
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertBusyIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"

namespace {

// Beyond this no estimate means anything, and the minute count must fit its integer.
constexpr double kLongestEstimateSec = 1e12;

QColor dotColour(int level)
{
    // Levels 1 to 3 match the cases in setConfig; any other value, including the initial -1, gets
    // the neutral grey.
    switch (level) {
    case 1:
        return QColor(0x99, 0xF0, 0x7B);
    case 2:
        return QColor(0xF1, 0xC9, 0x70);
    case 3:
        return QColor(0xEB, 0x57, 0x57);
    default:
        return QColor(0x29, 0x2C, 0x32);
    }
}

} // namespace

AcapellaConvertBusyIndicator::AcapellaConvertBusyIndicator(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 5, 9, 5);
    // The dot is painted over the margin and this spacing.
    layout->addSpacing(20);
    m_label = new QLabel(tr("确认服务器队列状态中……"), this);
    m_label->setStyleSheet(QStringLiteral("font-size: 13px; color: white;"));
    layout->addWidget(m_label);
}

AcapellaConvertBusyIndicator::~AcapellaConvertBusyIndicator() = default;

QString AcapellaConvertBusyIndicator::text() const
{
    return m_label->text();
}

QString AcapellaConvertBusyIndicator::formatEstimate(double totalSec)
{
    // This test must come before the casts, since converting NaN, a negative or an oversized
    // double to an unsigned integer is undefined.
    if (!std::isfinite(totalSec) || totalSec < 0.0 || totalSec > kLongestEstimateSec)
        return QStringLiteral("--");
    std::uint64_t minutes = static_cast<std::uint64_t>(std::floor(totalSec / 60.0));
    std::uint64_t seconds
        = static_cast<std::uint64_t>(std::round(totalSec - 60.0 * double(minutes)));
    // Rounding can fill up the minute: 119.6 gives 1 minute and 59.6 seconds, which rounds to 60
    // and is carried to "2min".
    if (seconds == 60) {
        minutes += 1;
        seconds = 0;
    }
    // A total such as 0.2 rounds to nothing and would leave the text empty, so it is shown as
    // "1s".
    if (minutes == 0 && seconds == 0)
        seconds = 1;
    QString text;
    if (minutes != 0)
        text += tr("%1min").arg(minutes);
    if (seconds != 0)
        text += tr("%1s").arg(seconds);
    return text;
}

void AcapellaConvertBusyIndicator::setConfig(const AcapellaConvertConfig &config, double clipSec)
{
    m_level = config.level;
    // Without a positive rate the service gave no usable speed: no estimate.
    const double total = config.rate > 0.0 ? config.processTime(clipSec) + config.time
                                           : std::numeric_limits<double>::quiet_NaN();
    QString levelText;
    switch (m_level) {
    case 1:
        levelText = tr("队列畅通，预计耗时 %1");
        break;
    case 2:
        levelText = tr("队列缓慢，预计耗时 %1");
        break;
    case 3:
        levelText = tr("队列拥挤，预计耗时 %1");
        break;
    default:
        levelText = tr("预计耗时 %1");
        break;
    }
    // A NaN total passes through formatEstimate and comes out as "--".
    m_label->setText(levelText.arg(formatEstimate(total)));
    if (QLayout *l = layout()) {
        l->invalidate();
        l->update();
    }
    // Changing the label's text does not repaint the dot, which belongs to this widget.
    update();
}

void AcapellaConvertBusyIndicator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x34, 0x37, 0x40), 1));
    painter.setBrush(QColor(0x20, 0x22, 0x26));
    // The inset of 1 keeps the outline inside the widget, where its outer half would otherwise be
    // clipped.
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 4, 4, Qt::AbsoluteSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour(m_level));
    // Both corners are inclusive, so the dot is 12 by 12 pixels and ends at x = 19, left of the
    // label, which starts after 9 + 20 = 29.
    painter.drawEllipse(QRect(QPoint(8, 7), QPoint(19, 18)));
}
