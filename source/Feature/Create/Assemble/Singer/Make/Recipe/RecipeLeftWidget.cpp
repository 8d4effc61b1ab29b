/*
 * Paints the editor's left column, an avatar above three caption boxes joined by lines, and turns
 * clicks, keys and a context menu into copy and paste signals. The boxes are measured once in the
 * constructor, and the same rectangles serve painting and hit testing. At most one box is
 * selected, and that selection decides which part copyRecipe reports. Three flags, m_enabled,
 * m_avatarEnabled and m_blankMix, govern what is drawn and what is allowed; setEnabled(false)
 * resets the other two, so it has to be called before them. The widget touches no recipe itself:
 * its owner acts on the signals.
 */
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"

namespace {

// Used to centre the boxes, while painting places the trunk at half of the widget's real width;
// the two line up when the widget is this wide.
constexpr int kColumnWidth = 79;
// Leaves 1 px free on either side of the column for a long translated caption.
constexpr int kVoiceMixMaxWidth = 77;
// The trunk starts at the avatar's lower edge (20 + 44) and ends at the top of the style box, so
// these values must move together with the geometry set in the constructor.
constexpr int kTrunkTop = 64;
constexpr int kTrunkBottom = 250;

// One format for each RecipeLeft part; finding any of them on the clipboard is enough to allow a
// paste.
const char *const kRecipeFormats[] = {
    RecipeSeedMimeData::kLeftVoiceMixFormat,
    RecipeSeedMimeData::kLeftTimbreFormat,
    RecipeSeedMimeData::kLeftStyleFormat,
};

QColor colour(const char *name)
{
    return QColor(QString::fromLatin1(name));
}

// The caption's bounding box grown by 8 x 4, centred in the column, its top at y.
QRect boxFor(const QFontMetrics &metrics, const QString &text, int y, int maxWidth)
{
    // A caption measuring 44 x 11 at y 82 gives a box 52 wide and 15 high at x = (79 - 52) / 2 =
    // 13. One 75 wide would need 83, is held to 77 and starts at x = 1.
    const QRect bounds = metrics.boundingRect(text);
    const int width = std::min(bounds.width() + 8, maxWidth);
    return QRect((kColumnWidth - width) / 2, y, width, bounds.height() + 4);
}

} // namespace

RecipeLeftWidget::RecipeLeftWidget(QWidget *parent)
    : QWidget(parent)
    , m_avatar(new MSThumbnailWidget(this))
    , m_voiceMixText(tr("混合声线"))
    , m_timbreText(tr("音色"))
    , m_styleText(tr("唱法"))
{
    setObjectName(QStringLiteral("RecipeLeftWidget"));
    // Lets a click give the column keyboard focus, which the copy and paste keys depend on.
    setFocusPolicy(Qt::StrongFocus);
    // Set before the boxes are measured below; the paint uses the same font, so the captions fit
    // them.
    m_font.setPixelSize(11);
    m_font.setWeight(QFont::Medium);

    m_avatar->setGeometry(18, 20, 44, 44);
    m_avatar->setAvatarAcceptDrops(true);
    // The avatar stays disabled until setEnabled(true) or setButAvatarEnabled(true).
    m_avatar->setEnabled(false);
    // The editor loads the picture once the pick has become an undo step.
    m_avatar->setNeedLoadAvatar(false);
    connect(m_avatar, &MSThumbnailWidget::avatarSelected, this, &RecipeLeftWidget::avatarSelected);

    const QFontMetrics metrics(m_font);
    m_voiceMixRect = boxFor(metrics, m_voiceMixText, 82, kVoiceMixMaxWidth);
    m_timbreRect = boxFor(metrics, m_timbreText, 130, INT_MAX);
    m_styleRect = boxFor(metrics, m_styleText, 250, INT_MAX);
}

RecipeLeftWidget::~RecipeLeftWidget() = default;

void RecipeLeftWidget::setEnabled(bool enabled)
{
    // Kept in a flag of its own instead of QWidget's enabled state, so mouse and key events still
    // arrive while it is false and the handlers decide what to do with them.
    m_enabled = enabled;
    if (enabled) {
        m_avatar->setEnabled(true);
    } else {
        // Both exceptions to the disabled state are dropped, so a caller that wants the avatar
        // usable or the mix marked blank must set that after this call. The selection goes too,
        // leaving no hidden choice for a later copy.
        m_avatarEnabled = false;
        m_blankMix = false;
        m_avatar->setEnabled(false);
        clearSelectedBtns();
    }
    update();
}

void RecipeLeftWidget::setButAvatarEnabled(bool enabled)
{
    if (m_avatarEnabled == enabled)
        return;
    m_avatarEnabled = enabled;
    // Passing false does not disable the avatar widget; setEnabled(false) does that. Here it just
    // makes the veil cover the full height again.
    if (enabled)
        m_avatar->setEnabled(true);
    update();
}

void RecipeLeftWidget::setBlankMix(bool blank)
{
    if (m_blankMix == blank)
        return;
    m_blankMix = blank;
    update();
}

void RecipeLeftWidget::setSingerMixAvatar(const std::function<QImage(const QSize &)> &provider)
{
    m_avatar->loadAvatar(provider);
}

void RecipeLeftWidget::setSingerDragForAvatar(bool dragging)
{
    m_avatar->setSingerDragForAvatar(dragging);
}

QSize RecipeLeftWidget::getAvatarSize() const
{
    // In device pixels, so the picture stays sharp on scaled screens: 44 at a ratio of 1.5 gives
    // 66. Rounding avoids losing a pixel to truncation.
    const double ratio = devicePixelRatioF();
    return QSize(
        int(std::lround(m_avatar->width() * ratio)), int(std::lround(m_avatar->height() * ratio)));
}

// The order of the search does not matter, since selectOnly clears all three flags before it sets
// one.
std::optional<RecipeLeft> RecipeLeftWidget::selectedPart() const
{
    for (RecipeLeft part : {RecipeLeft::VoiceMix, RecipeLeft::Timbre, RecipeLeft::Style}) {
        if (isSelected(part))
            return part;
    }
    return std::nullopt;
}

QRect RecipeLeftWidget::boxRect(RecipeLeft part) const
{
    switch (part) {
    case RecipeLeft::VoiceMix:
        return m_voiceMixRect;
    case RecipeLeft::Timbre:
        return m_timbreRect;
    case RecipeLeft::Style:
        return m_styleRect;
    }
    return {};
}

CommonMenu *RecipeLeftWidget::contextMenu() const
{
    return m_menu.data();
}

bool &RecipeLeftWidget::selectedFlag(RecipeLeft part)
{
    switch (part) {
    case RecipeLeft::Timbre:
        return m_timbreSelected;
    case RecipeLeft::Style:
        return m_styleSelected;
    case RecipeLeft::VoiceMix:
        // Falls out to the return below, so every path yields a reference to a real member.
        break;
    }
    return m_voiceMixSelected;
}

bool RecipeLeftWidget::isSelected(RecipeLeft part) const
{
    // Dropping const is harmless here, as the flag is read and never written; it saves a second
    // copy of the switch.
    return const_cast<RecipeLeftWidget *>(this)->selectedFlag(part);
}

void RecipeLeftWidget::selectOnly(RecipeLeft part)
{
    clearSelectedBtns();
    selectedFlag(part) = true;
}

std::optional<RecipeLeft> RecipeLeftWidget::boxAt(const QPoint &pos) const
{
    for (RecipeLeft part : {RecipeLeft::VoiceMix, RecipeLeft::Timbre, RecipeLeft::Style}) {
        if (boxRect(part).contains(pos))
            return part;
    }
    return std::nullopt;
}

bool RecipeLeftWidget::clipboardHasRecipe()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The clipboard can return a null pointer, which counts as holding no recipe.
    if (!data)
        return false;
    for (const char *format : kRecipeFormats) {
        if (data->hasFormat(QString::fromLatin1(format)))
            return true;
    }
    return false;
}

void RecipeLeftWidget::clearSelectedBtns()
{
    m_voiceMixSelected = false;
    m_timbreSelected = false;
    m_styleSelected = false;
}

void RecipeLeftWidget::copyRecipe()
{
    // Without a selected box nothing is emitted.
    if (const std::optional<RecipeLeft> part = selectedPart())
        emit recipeCopied(*part);
}

void RecipeLeftWidget::pasteRecipe()
{
    emit recipePasted();
}

void RecipeLeftWidget::mousePressEvent(QMouseEvent *event)
{
    if (!isActive()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::optional<RecipeLeft> hit = boxAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (hit) {
            // A left click toggles: on a selected box it clears the selection, on another it moves
            // it there, and beside the boxes it clears everything.
            const bool on = !isSelected(*hit);
            if (on)
                selectOnly(*hit);
            else
                selectedFlag(*hit) = false;
        } else {
            clearSelectedBtns();
        }
    } else if (event->button() == Qt::RightButton) {
        // The menu that follows acts on the box under the cursor.
        if (hit && !isSelected(*hit))
            selectOnly(*hit);
    }
    update();
    // QWidget's handler ignores the press, so it also travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void RecipeLeftWidget::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isActive())
        return;
    auto *menu = new CommonMenu();
    QAction *copy = menu->addAction(tr("复制"));
    QAction *paste = menu->addAction(tr("粘贴"));
    // While enabled, copying needs a selected box; while disabled, it needs a mix that is not
    // blank. The right press that precedes the menu has already selected the box under the cursor.
    copy->setEnabled(!((m_enabled && !selectedPart()) || (m_blankMix && !m_enabled)));
    paste->setEnabled(clipboardHasRecipe());
    connect(copy, &QAction::triggered, this, &RecipeLeftWidget::copyRecipe);
    connect(paste, &QAction::triggered, this, &RecipeLeftWidget::recipePasted);
    // popup() returns at once, so the menu is remembered here for contextMenu().
    m_menu = menu;
    menu->popup(event->globalPos());
}

void RecipeLeftWidget::keyPressEvent(QKeyEvent *event)
{
    // Keys stop here so that the studio's shortcuts do not also act on them.
    event->accept();
    // Copying by key needs m_enabled, which is stricter than the menu's condition; the paste below
    // goes by isActive() and the clipboard's contents.
    if (m_enabled && event->matches(QKeySequence::Copy)) {
        copyRecipe();
        return;
    }
    if (isActive() && event->matches(QKeySequence::Paste) && clipboardHasRecipe())
        emit recipePasted();
}

void RecipeLeftWidget::focusInEvent(QFocusEvent *event)
{
    ActionFocus::instance()->grabFocus(ActionFocus::None);
    QWidget::focusInEvent(event);
}

void RecipeLeftWidget::focusOutEvent(QFocusEvent *event)
{
    // The selection survives while the focus stays here or moves to a direct child. It is cleared
    // when focus goes elsewhere or to no widget of this application.
    const QWidget *to = QApplication::focusWidget();
    // The avatar's popup takes the focus without ending the box choice.
    if (to != this && (!to || to->parentWidget() != this)) {
        clearSelectedBtns();
        update();
    }
    QWidget::focusOutEvent(event);
}

void RecipeLeftWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();

    // Fades from opaque at the left to about half transparent at the right edge.
    QLinearGradient ground(0, 0, w - 1, 0);
    QColor faded = colour("#202226");
    faded.setAlpha(128);
    ground.setColorAt(0, colour("#202226"));
    ground.setColorAt(1, faded);
    painter.fillRect(rect(), ground);

    const QColor line = colour("#343740");
    painter.setPen(QPen(line, 1));
    // Drawn before the boxes, so the voice mix and timbre boxes cover the stretches of trunk
    // behind them.
    painter.drawLine(w / 2, kTrunkTop, w / 2, kTrunkBottom);
    // A disabled blank mix gets neither the right border nor the two branches to it.
    if (m_enabled || !m_blankMix) {
        painter.drawLine(w - 1, 0, w - 1, h);
        const auto branch = [&painter, w](const QRect &box, const char *name) {
            // A box with top 130 and height 15 has its bottom at 144, so its branch runs at y =
            // 137. It stops at w - 2, just short of the border at w - 1.
            const int y = (box.top() + box.bottom()) / 2;
            painter.setPen(QPen(colour(name), 1));
            painter.drawLine(box.right(), y, w - 2, y);
        };
        branch(m_timbreRect, "#9087F6");
        branch(m_styleRect, "#F1C970");
    }

    painter.setPen(QPen(line, 1));
    painter.setBrush(m_voiceMixSelected ? colour("#FFFFFF") : colour("#292C32"));
    painter.drawRect(m_voiceMixRect);
    const auto colourBox = [&painter, &line](const QRect &box, bool selected, const char *fill) {
        painter.setPen(selected ? QPen(line, 1) : QPen(Qt::NoPen));
        painter.setBrush(selected ? colour("#FFFFFF") : colour(fill));
        painter.drawRect(box);
    };
    colourBox(m_timbreRect, m_timbreSelected, "#9087F6");
    colourBox(m_styleRect, m_styleSelected, "#F1C970");

    painter.setFont(m_font);
    // The voice mix caption turns dark on the white selected fill; the other two captions are dark
    // in both states, since their fills are light either way.
    painter.setPen(m_voiceMixSelected ? colour("#292C32") : colour("#FFFFFF"));
    painter.drawText(m_voiceMixRect, Qt::AlignCenter, m_voiceMixText);
    painter.setPen(colour("#202226"));
    painter.drawText(m_timbreRect, Qt::AlignCenter, m_timbreText);
    painter.drawText(m_styleRect, Qt::AlignCenter, m_styleText);

    if (!m_enabled) {
        // The veil is painted last to dim everything drawn so far. With the avatar usable it
        // starts at 20 + 44 = 64, leaving the area around the picture at full strength; otherwise
        // it starts at 0.
        const int top = m_avatarEnabled ? m_avatar->geometry().y() + m_avatar->height() : 0;
        painter.setPen(Qt::NoPen);
        painter.setOpacity(0.5);
        painter.fillRect(QRect(QPoint(0, top), QPoint(w - 1, h - 1)), colour("#202226"));
    }
}
