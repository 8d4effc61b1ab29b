/*
 * Builds the card of one seed and turns what the user does on it into pairs of a from-record and a
 * to-record. The two field labels hold the shown percentages, and the weight getters read them
 * back from there. Edits from the link button, the fields and the slider releases all end in
 * request(), which reports a pair only if it differs. Slider moves change the labels at once, so a
 * release takes its from-weights out of the pre-values instead. A plain left press on the card
 * arms a drag, and a later move far enough from it runs startDrag().
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedImageWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedSliderWidget.h"
#include "Platform/FramelessHelper/WindowComposition.h"

namespace {

// Room for the name in pixels: the 66 px card less 1 px border margin and 2 px label margin on
// both sides.
constexpr int kNameWidth = 60;

// The rules find their widgets by object name, so a name set in buildForm() must change together
// with its selector here.
const char kStyleSheet[] = "#bgWid{border-top-right-radius: 4px;border-bottom-right-radius: 4px;"
                           "background: #202226;}\n"
                           "#rswMainWid{border-radius: 4px;border: 1px solid #343740;"
                           "background: #292C32;}\n"
                           "#linkButton{border: none;background: transparent;image: url("
                           ":/res/Feature/Create/Assemble/TrackConfig/"
                           "recipe_seed_link_btn_gray.svg);}\n"
                           "#linkButton:checked{image: url("
                           ":/res/Feature/Create/Assemble/TrackConfig/"
                           "recipe_seed_link_btn_white.svg);}\n"
                           "#labelFrame{border: none;border-bottom: 1px solid #343740;}\n"
                           "#seedNameLabel{font-weight: 400;font-size: 11px;line-height: 13px;"
                           "color: #FFFFFF;}";
const char kValueEditStyle[]
    = "background-color: black;border: 1px solid white;color: white;selection-color: black;"
      "selection-background-color: white;font-weight: 700;font-size: 11px;line-height: 13px;";
// Ends with a semicolon because one of the colour rules below is appended to it directly.
const char kValueLabelStyle[] = "font-style: normal;font-weight: 700;font-size: 11px; "
                                "line-height: 13px;";
const char kTimbreColor[] = "color:#9087F6;";
const char kStyleColor[] = "color:#F1C970;";
// The style colour with alpha 0x80 in front, so a linked value looks about half as strong.
const char kLinkedStyleColor[] = "color:#80F1C970;";

// One executor serves all widgets of the process. While it is empty, startDrag() uses QDrag::exec.
std::function<Qt::DropAction(QDrag *)> &dragExecutor()
{
    static std::function<Qt::DropAction(QDrag *)> executor;
    return executor;
}

// Text that is no integer, the empty text included, counts as 0.
int textValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Comparing doubles exactly works here because request() gets weights made by dividing whole
// percentages by 100.0: equal percentages give equal doubles.
bool sameRecord(const SingerCompositionInfo &a, const SingerCompositionInfo &b)
{
    return a.code == b.code && a.timbre == b.timbre && a.style == b.style && a.lock == b.lock;
}

// The object name ties the widget to its style sheet rule, and the attribute makes it paint the
// background from that rule.
QWidget *namedWidget(const char *name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

} // namespace

RecipeSeedWidget::RecipeSeedWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecipeSeedWidget"));
    setFixedSize(74, 290);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAcceptDrops(true);
    m_timbreLabelStyle = QString::fromLatin1(kValueLabelStyle) + QString::fromLatin1(kTimbreColor);
    m_styleLabelStyle = QString::fromLatin1(kValueLabelStyle) + QString::fromLatin1(kStyleColor);
    // Must come before the connections: the controls are null until the form is built.
    buildForm();
    connect(m_linkButton, &QPushButton::clicked, this, &RecipeSeedWidget::onLinkClicked);
    connect(m_timbreField, &RecipeClickToEditWidget::textEdited, this,
        &RecipeSeedWidget::onTimbreEdited);
    connect(
        m_styleField, &RecipeClickToEditWidget::textEdited, this, &RecipeSeedWidget::onStyleEdited);
    connect(m_timbreSlider, &RecipeSeedSliderWidget::sliderValueChanged, this,
        &RecipeSeedWidget::onTimbreSliderMoved);
    connect(m_styleSlider, &RecipeSeedSliderWidget::sliderValueChanged, this,
        &RecipeSeedWidget::onStyleSliderMoved);
    connect(m_timbreSlider, &RecipeSeedSliderWidget::sliderStopped, this,
        &RecipeSeedWidget::onTimbreSliderStopped);
    connect(m_styleSlider, &RecipeSeedSliderWidget::sliderStopped, this,
        &RecipeSeedWidget::onStyleSliderStopped);
}

RecipeSeedWidget::~RecipeSeedWidget() = default;

void RecipeSeedWidget::buildForm()
{
    // Before any child: a style sheet set later styles every child again.
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QWidget *background = namedWidget("bgWid", this);
    outer->addWidget(background);
    auto *backgroundLayout = new QHBoxLayout(background);
    // The 8 px strip and the 66 px card make up the 74 px width. mousePressEvent() treats a press
    // on the strip as one beside the card.
    backgroundLayout->setContentsMargins(8, 0, 0, 0);
    backgroundLayout->setSpacing(0);

    m_card = namedWidget("rswMainWid", background);
    m_card->setFixedSize(66, 290);
    backgroundLayout->addWidget(m_card);
    auto *cardLayout = new QVBoxLayout(m_card);
    // Keeps the children off the 1 px border, which leaves 64 px for the picture.
    cardLayout->setContentsMargins(1, 1, 1, 0);
    cardLayout->setSpacing(0);

    m_image = new RecipeSeedImageWidget(m_card);
    m_image->setObjectName(QStringLiteral("seedImg"));
    m_image->setFixedSize(64, 58);
    cardLayout->addWidget(m_image);

    QWidget *labelFrame = namedWidget("labelFrame", m_card);
    labelFrame->setFixedHeight(26);
    auto *labelLayout = new QHBoxLayout(labelFrame);
    labelLayout->setContentsMargins(2, 0, 2, 0);
    m_nameLabel = new QLabel(labelFrame);
    m_nameLabel->setObjectName(QStringLiteral("seedNameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    labelLayout->addWidget(m_nameLabel, 0, Qt::AlignCenter);
    cardLayout->addWidget(labelFrame);

    cardLayout->addItem(new QSpacerItem(20, 199, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QWidget *bottom = namedWidget("rsBtmFrame", m_card);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setSpacing(4);
    bottomLayout->setContentsMargins(0, 0, 0, 14);
    bottomLayout->addItem(new QSpacerItem(8, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    cardLayout->addWidget(bottom);

    // Lets through up to three digits, so 250 can be typed; the edit handlers cap it at 100. Both
    // fields share this one validator.
    m_validator
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,3}")), this);

    m_timbreSlider = new RecipeSeedSliderWidget(bottom);
    m_timbreSlider->setObjectName(QStringLiteral("timbreSliderWid"));
    m_timbreSlider->setFixedSize(14, 64);
    m_timbreSlider->setRectColor(QColor(0x90, 0x87, 0xF6));
    m_timbreSlider->setIsUp(true);
    m_timbreField = new RecipeClickToEditWidget(bottom);
    m_timbreField->setObjectName(QStringLiteral("timbreValueWid"));
    m_linkButton = new QPushButton(bottom);
    m_linkButton->setObjectName(QStringLiteral("linkButton"));
    m_linkButton->setCheckable(true);
    m_linkButton->setFixedSize(14, 14);
    m_styleField = new RecipeClickToEditWidget(bottom);
    m_styleField->setObjectName(QStringLiteral("styleValueWid"));
    m_styleSlider = new RecipeSeedSliderWidget(bottom);
    m_styleSlider->setObjectName(QStringLiteral("styleSliderWid"));
    m_styleSlider->setFixedSize(14, 64);
    m_styleSlider->setRectColor(QColor(0xF1, 0xC9, 0x70));
    // The style bar hangs down from below while the timbre bar grows up, so the two mirror each
    // other around the link button.
    m_styleSlider->setIsUp(false);
    // The order of this list is the order from top to bottom. The casts give the elements the one
    // common type that the braced list needs.
    for (QWidget *control : {static_cast<QWidget *>(m_timbreSlider),
             static_cast<QWidget *>(m_timbreField), static_cast<QWidget *>(m_linkButton),
             static_cast<QWidget *>(m_styleField), static_cast<QWidget *>(m_styleSlider)})
        bottomLayout->addWidget(control, 0, Qt::AlignHCenter);

    setUpValueField(m_timbreField, m_timbreLabelStyle);
    setUpValueField(m_styleField, m_styleLabelStyle);
    // The fields start at "1": the bars show the same.
    m_timbreSlider->setValue(1);
    m_styleSlider->setValue(1);
}

// Configures a field and fixes its size to the widest value, "100", so the column keeps its place
// when the number of digits changes. The label style has to be set before the measuring, since it
// decides the font.
void RecipeSeedWidget::setUpValueField(RecipeClickToEditWidget *field, const QString &labelStyle)
{
    field->setLineEditStyle(QString::fromLatin1(kValueEditStyle));
    field->setLineEditMaxLength(3);
    field->setValidator(m_validator);
    field->setTextLabelAlignment(Qt::AlignCenter);
    field->setIntOnly(true);
    // The shown value changes only when the mix comes back through the area.
    field->setNeedSetText(false);
    field->setLabelStyle(labelStyle);
    // The label's font comes from its style sheet, which applies on polish.
    field->ensurePolished();
    const QRect bounds
        = QFontMetrics(field->getTextLabelFont()).boundingRect(QStringLiteral("100"));
    field->setFixedSize(bounds.width() + 4, bounds.height() + 1);
    field->setLabelText(QStringLiteral("1"));
}

int RecipeSeedWidget::percentOf(double weight)
{
    // Written as a negated comparison so that NaN ends here too, along with zero and negative
    // weights.
    if (!(weight > 0))
        return 0;
    // Six significant digits first, so that 0.29 x 100 = 28.999999999999996 shows 29.
    const double rounded = QString::number(weight * 100.0, 'g', 6).toDouble();
    // Cuts the fraction off and does not round: 0.125 gives 12.5 and shows 12. A weight of 1.7
    // gives 170 and is capped at 100.
    return int(std::min(std::trunc(rounded), 100.0));
}

void RecipeSeedWidget::setSeedImg(const QImage &image)
{
    m_image->setSeedImg(image);
    // The drag cursor is drawn from picture and name, so both setters rebuild it.
    generateCursorCache();
}

const QImage &RecipeSeedWidget::getSeedImg() const
{
    return m_image->getSeedImg();
}

void RecipeSeedWidget::setSeedName(const QString &name)
{
    // The full name is kept for getSeedName() and the cursor; only the label gets the shortened
    // one.
    m_name = name;
    // The label's font comes from the style sheet, so it must be applied before the text is
    // measured.
    m_nameLabel->ensurePolished();
    m_nameLabel->setText(
        QFontMetrics(m_nameLabel->font()).elidedText(name, Qt::ElideMiddle, kNameWidth));
    generateCursorCache();
}

QString RecipeSeedWidget::shownSeedName() const
{
    return m_nameLabel->text();
}

void RecipeSeedWidget::generateCursorCache()
{
    // Remembers the ratio the cursor was drawn for, by which startDrag() notices that it no longer
    // fits the screen.
    m_dragCursorRatio = devicePixelRatioF();
    m_dragCursor = PaintUtils::generateSingerItemCursor(getSeedImg(), m_name, m_dragCursorRatio);
}

void RecipeSeedWidget::setTimbreValue(int value)
{
    // Compares with the label only, so label and bar have to be set together wherever either
    // changes.
    if (value == getTimbreValue())
        return;
    m_timbreField->setLabelText(QString::number(value));
    m_timbreSlider->setValue(value);
    // Runs after the label is set, because the style copies the timbre's label text. With the link
    // on and 40 in both, setting 70 makes the style 70 as well.
    if (isLinkOn())
        handleLinkButtonClicked(true);
}

int RecipeSeedWidget::getTimbreValue() const
{
    return textValue(m_timbreField->getLabelText());
}

// Sets the style alone, whatever the link says; the timbre never follows it.
void RecipeSeedWidget::setStyleValue(int value)
{
    if (value == getStyleValue())
        return;
    m_styleField->setLabelText(QString::number(value));
    m_styleSlider->setValue(value);
}

int RecipeSeedWidget::getStyleValue() const
{
    return textValue(m_styleField->getLabelText());
}

// The pre-value is the weight before a slider drag. The release handlers compare with it and use
// it as the from-weight, since the label has already moved by then.
void RecipeSeedWidget::setTimbrePreValue(int value)
{
    m_timbreSlider->setPreValue(value);
}

void RecipeSeedWidget::setStylePreValue(int value)
{
    m_styleSlider->setPreValue(value);
}

double RecipeSeedWidget::getTimbrePreVDouble() const
{
    return m_timbreSlider->getPreValue() / 100.0;
}

double RecipeSeedWidget::getStylePreVDouble() const
{
    return m_styleSlider->getPreValue() / 100.0;
}

void RecipeSeedWidget::setLinkOn(bool on)
{
    // setChecked() does not raise clicked(), so showing the mix's lock requests nothing.
    m_linkButton->setChecked(on);
    handleLinkButtonClicked(m_linkButton->isChecked());
}

bool RecipeSeedWidget::isLinkOn() const
{
    return m_linkButton->isChecked();
}

// Brings the style controls in line with the link. Switching it on greys them and copies the
// timbre over the style; switching it off frees them and leaves the value as it is.
void RecipeSeedWidget::handleLinkButtonClicked(bool on)
{
    m_styleSlider->setEnabled(!on);
    m_styleField->setEnabled(!on);
    m_styleField->setLabelStyle(QString::fromLatin1(kValueLabelStyle)
        + QString::fromLatin1(on ? kLinkedStyleColor : kStyleColor));
    const QString timbreText = m_timbreField->getLabelText();
    if (on && m_styleField->getLabelText() != timbreText) {
        m_styleField->setLabelText(timbreText);
        m_styleSlider->setValue(textValue(timbreText));
    }
}

void RecipeSeedWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // This sheet sets the border only; background and corner radius still come from the widget's
    // own sheet.
    m_card->setStyleSheet(
        QStringLiteral("#rswMainWid{border: 1px solid %1;}")
            .arg(selected ? QStringLiteral("#FFFFFF") : QStringLiteral("#343740")));
}

void RecipeSeedWidget::setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor)
{
    dragExecutor() = std::move(executor);
}

void RecipeSeedWidget::request(const SingerCompositionInfo &from, const SingerCompositionInfo &to)
{
    // An edit that changes nothing would still be an undo step of its own.
    if (sameRecord(from, to))
        return;
    Q_EMIT recipeSeedCompChanged(from, to);
}

void RecipeSeedWidget::onLinkClicked(bool checked)
{
    // The button toggled itself; it shows the mix's lock again until the mix comes back.
    m_linkButton->setChecked(!checked);
    const double t = getTimbreVDouble();
    const double s = getStyleVDouble();
    // The argument is the state after the click, so the old lock is its opposite. Linking a seed
    // at 40 and 70 asks for 40 and 40; unlinking keeps both weights.
    request({m_seedCode, t, s, !checked}, {m_seedCode, t, checked ? t : s, checked});
}

void RecipeSeedWidget::onTimbreEdited(const QString &text)
{
    const double t = getTimbreVDouble();
    const double s = getStyleVDouble();
    const bool link = isLinkOn();
    // The labels still show the old weights here, so they serve as the from-record. A typed 250
    // becomes 1.0, and empty text becomes 0.
    const double edited = std::min(textValue(text), 100) / 100.0;
    // With the link on, one request carries both weights, so that timbre and style change in the
    // same step.
    request({m_seedCode, t, s, link}, {m_seedCode, edited, link ? edited : s, link});
}

void RecipeSeedWidget::onStyleEdited(const QString &text)
{
    const double t = getTimbreVDouble();
    const bool link = isLinkOn();
    const double edited = std::min(textValue(text), 100) / 100.0;
    request({m_seedCode, t, getStyleVDouble(), link}, {m_seedCode, t, edited, link});
}

// Runs for each move of the timbre bar and changes the display only; the request waits for the
// release.
void RecipeSeedWidget::onTimbreSliderMoved(int value)
{
    m_timbreField->setLabelText(QString::number(value));
    if (isLinkOn()) {
        m_styleField->setLabelText(QString::number(value));
        m_styleSlider->setValue(value);
    }
    // Set before the signal, because the receiver asks isSyncingStyle() while handling it.
    m_syncingStyle = false;
    Q_EMIT syncSliderValue(value);
}

void RecipeSeedWidget::onStyleSliderMoved(int value)
{
    m_styleField->setLabelText(QString::number(value));
    m_syncingStyle = true;
    Q_EMIT syncSliderValue(value);
}

void RecipeSeedWidget::onTimbreSliderStopped(int value)
{
    // A release where the drag began asks for nothing.
    if (value == m_timbreSlider->getPreValue())
        return;
    const bool link = isLinkOn();
    const double edited = value / 100.0;
    // Both from-weights are pre-values, as a linked move has changed the style label too. A linked
    // seed dragged from 40 to 55 asks for 0.40 to become 0.55 in both.
    request({m_seedCode, getTimbrePreVDouble(), getStylePreVDouble(), link},
        {m_seedCode, edited, link ? edited : getStyleVDouble(), link});
}

void RecipeSeedWidget::onStyleSliderStopped(int value)
{
    // A linked style slider reports its release too; the style then is the timbre's.
    if (!m_styleSlider->isSliderEnabled() || value == m_styleSlider->getPreValue())
        return;
    // Dragging the style bar leaves the timbre label alone, so the timbre can be read from there.
    const double t = getTimbreVDouble();
    const bool link = isLinkOn();
    request({m_seedCode, t, getStylePreVDouble(), link}, {m_seedCode, t, value / 100.0, link});
}

void RecipeSeedWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        // The press settles the selection first; the menu follows on the release.
        Q_EMIT mousePressed(Qt::RightButton, Qt::NoModifier);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The card is not a direct child, so its corner is mapped into the coordinates of the event.
    const QRect cardRect(m_card->mapTo(this, QPoint(0, 0)), m_card->size());
    if (!cardRect.contains(event->position().toPoint())) {
        // The strip beside the card belongs to the area: the press clears its selection.
        m_dragArmed = false;
        event->ignore();
        return;
    }
    // Shift is tested first, so Shift and Control together count as Shift. Neither of them arms a
    // drag.
    if (event->modifiers() & Qt::ShiftModifier) {
        m_dragArmed = false;
        Q_EMIT mousePressed(Qt::LeftButton, Qt::ShiftModifier);
    } else if (event->modifiers() & Qt::ControlModifier) {
        m_dragArmed = false;
        Q_EMIT mousePressed(Qt::LeftButton, Qt::ControlModifier);
    } else {
        // Cleared by the next plain press and not at the end of startDrag(), so one press starts
        // at most one drag.
        m_dragging = false;
        m_dragArmed = true;
        m_pressPos = event->position().toPoint();
        Q_EMIT mousePressed(Qt::LeftButton, Qt::NoModifier);
    }
}

void RecipeSeedWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !m_dragArmed || m_dragging)
        return;
    // Not on the press: a drag run there would eat the double click.
    const QPoint pos = event->position().toPoint();
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    startDrag(pos);
}

void RecipeSeedWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Passes the global position, which the menu needs to open at the pointer.
    if (event->button() == Qt::RightButton)
        Q_EMIT mouseReleased(event->globalPosition().toPoint());
}

void RecipeSeedWidget::focusInEvent(QFocusEvent *event)
{
    ActionFocus::instance()->grabFocus(ActionFocus::None);
    QWidget::focusInEvent(event);
}

void RecipeSeedWidget::startDrag(const QPoint &hotSpot)
{
    // Set before the drag runs, so that moves arriving meanwhile do not start a second one.
    m_dragging = true;
    Q_EMIT seedDragging(true);

    auto *mime = new QMimeData;
    // The data holds the seed's code alone, without its weights.
    mime->setData(QString::fromLatin1(RecipeSeedMimeData::kRecipeSeedFormat),
        RecipeSeedMimeData::writeRecipeSeed(m_seedCode));
    const double ratio = devicePixelRatioF();
    // The ratio differs once the window has moved to a screen with another scale.
    if (ratio != m_dragCursorRatio)
        generateCursorCache();

    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    FramelessHelper::WindowComposition::setInvisibleDragImage(drag, size(), ratio, hotSpot);
    // This cursor shows where the move is accepted; the forbidden one below shows where it would
    // be ignored.
    drag->setDragCursor(m_dragCursor, Qt::MoveAction);
    const QCursor forbidden
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Forbidden, this);
    drag->setDragCursor(
        QPixmapHelper::croppedPixmap(forbidden.pixmap(), QPointF(forbidden.hotSpot())),
        Qt::IgnoreAction);

    if (dragExecutor())
        dragExecutor()(drag);
    else
        drag->exec(Qt::MoveAction);
    // Has to stand before the last signal: the drag is a child of this widget and would go with
    // it.
    drag->deleteLater();
    // The area may request the move while handling this and so destroy this widget.
    Q_EMIT seedDragging(false);
}
