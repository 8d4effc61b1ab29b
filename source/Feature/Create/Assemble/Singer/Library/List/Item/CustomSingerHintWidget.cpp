/*
 * Shows a wrapped hint with a text button below it and opens a web page on a click. The click
 * starts a fetch, and the fetcher's fetchFinished signal passes the result on to
 * SingerWebPageOpener::open. The height follows the wrapped label, so the label is measured in the
 * constructor before sizeHint is asked.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerHintWidget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "Component/Plugin/Singer/SingerWebPageFetcher.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerWebPageOpener.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerPicturedPushButton.h"

namespace {

constexpr int kLabelWidth = 192;

} // namespace

CustomSingerHintWidget::CustomSingerHintWidget(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_button(new SingerPicturedPushButton(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_label->setWordWrap(true);
    m_label->setFixedWidth(kLabelWidth);
    m_label->setText(tr("上传歌声数据，定制自己的AI歌手"));
    m_label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 76);font-size: 11px;"));
    // Applies the style sheet's font first; adjustSize would otherwise measure the wrapped text in
    // another font.
    m_label->ensurePolished();
    m_label->adjustSize();

    m_button->setText(tr("立即定制"));
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton {color: rgb(202, 255, 89);font-size: 11px;background-color: rgba(0, 0, 0, 0);}"
        "QPushButton:pressed {color: rgba(202, 255, 89, 76);font-size: 11px;"
        "background-color: rgba(0, 0, 0, 0);}"));
    m_button->ensurePolished();
    connect(m_button, &QPushButton::clicked, this, &CustomSingerHintWidget::onButtonClicked);
}

QSize CustomSingerHintWidget::sizeHint() const
{
    // The 57 is 18 above the label, 8 between, 13 for the button and 18 below. A label 28 high
    // gives 85, with the button at 85 - 31 = 54.
    return QSize(200, m_label->height() + 57);
}

void CustomSingerHintWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->move(10, 18);
    const int textWidth = QFontMetrics(m_button->font()).horizontalAdvance(m_button->text());
    m_button->setGeometry(10, height() - 31, textWidth, 13);
}

void CustomSingerHintWidget::onButtonClicked()
{
    // Later clicks reuse the fetcher, so the connection is made once and a result opens one page.
    if (!m_fetcher) {
        m_fetcher = new SingerWebPageFetcher(this);
        m_fetcher->setMode(SingerWebPageFetcher::TrainHome);
        connect(m_fetcher, &SingerWebPageFetcher::fetchFinished, this, &SingerWebPageOpener::open);
    }
    m_fetcher->fetch();
}
