/*
 * Shows a word with a small triangle and opens a modal list to replace it. A mouse release flips
 * m_menuOpen and, on opening, runs showMenu, which blocks in the menu's event loop; the pick is
 * handled within that loop and ends in confChanged. The flag also decides the panel's colour:
 * enter and leave change it just while the list is closed. When the menu hides, flag and colour go
 * back to normal.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenuItem.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/Menu/CommonMenuScrollActionItem.h"
#include "Base/UIKit/Menu/CommonMenuScrollActionWidget.h"

namespace {

// setPanelStyle swaps the panel's whole style sheet, so these strings each need the selector, and
// it must match the object name set in setUpForm.
const QString kPanelNormal =
    QStringLiteral("#PMSTWMainWid{background-color: rgba(41, 44, 50, 1);}");
const QString kPanelHovered =
    QStringLiteral("#PMSTWMainWid{background-color: rgba(32, 34, 38, 0.5);}");
const QString kPanelOpen = QStringLiteral("#PMSTWMainWid{background-color: rgba(32, 34, 38, 1);}");
// Limits getElidedTextForWordLabel alone; the label itself gets the full text.
constexpr int kWordLabelWidth = 62;

} // namespace

PianoToolMoreMenuItem::PianoToolMoreMenuItem(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    setUpForm();
}

PianoToolMoreMenuItem::~PianoToolMoreMenuItem()
{
    delete m_ui;
}

void PianoToolMoreMenuItem::setUpForm()
{
    setStyleSheet(QStringLiteral(
        "#wordLabel{\nfont-weight: 700;\nfont-size: 11px;\nline-height: 15px;\ncolor: #FFFFFF;\n}"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_ui->mainWidget = new QWidget(this);
    m_ui->mainWidget->setObjectName(QStringLiteral("PMSTWMainWid"));
    m_ui->mainWidget->setAttribute(Qt::WA_StyledBackground);
    m_ui->mainWidget->setStyleSheet(
        QStringLiteral("#PMSTWMainWid{\nbackground-color: rgba(41, 44, 50, 1);\n}"));
    root->addWidget(m_ui->mainWidget);

    auto *column = new QVBoxLayout(m_ui->mainWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_ui->frame01 = new QFrame(m_ui->mainWidget);
    m_ui->frame01->setObjectName(QStringLiteral("PMSTWFrame01"));
    m_ui->frame01->setFrameShape(QFrame::NoFrame);
    m_ui->frame01->setFixedHeight(38);
    column->addWidget(m_ui->frame01);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *row = new QHBoxLayout(m_ui->frame01);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->wordLabel = new QLabel(tr("F#"), m_ui->frame01);
    m_ui->wordLabel->setObjectName(QStringLiteral("wordLabel"));
    m_ui->wordLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_ui->wordLabel);
    m_ui->frame02 = new QFrame(m_ui->frame01);
    m_ui->frame02->setObjectName(QStringLiteral("PMSTWFrame02"));
    m_ui->frame02->setFrameShape(QFrame::NoFrame);
    row->addWidget(m_ui->frame02);
    auto *tri = new QHBoxLayout(m_ui->frame02);
    tri->setContentsMargins(0, 0, 0, 0);
    tri->setSpacing(0);
    tri->addSpacing(2);
    m_ui->littleTriLabel = new QLabel(m_ui->frame02);
    m_ui->littleTriLabel->setObjectName(QStringLiteral("littleTriLabel"));
    m_ui->littleTriLabel->setFixedSize(8, 8);
    m_ui->littleTriLabel->setAlignment(Qt::AlignCenter);
    m_ui->littleTriLabel->setScaledContents(true);
    m_ui->littleTriLabel->setPixmap(
        QPixmap(QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/little_tri_gray.svg")));
    tri->addWidget(m_ui->littleTriLabel);
    tri->addItem(new QSpacerItem(6, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

// Of the extra 24 px, 2 + 8 + 6 = 16 go to the triangle with its gaps and 8 are spare beside the
// word. A text 30 px wide gives 54 x 38.
QSize PianoToolMoreMenuItem::sizeHint() const
{
    const QFontMetrics fm(m_ui->wordLabel->font());
    return QSize(fm.boundingRect(m_ui->wordLabel->text()).width() + 24, 38);
}

void PianoToolMoreMenuItem::setTextLabel(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_ui->wordLabel->setText(m_text);
}

QString PianoToolMoreMenuItem::getElidedTextForWordLabel() const
{
    return QFontMetrics(m_ui->wordLabel->font())
        .elidedText(m_text, Qt::ElideRight, kWordLabelWidth);
}

void PianoToolMoreMenuItem::setPanelStyle(const QString &styleSheet)
{
    m_ui->mainWidget->setStyleSheet(styleSheet);
}

// The empty override matters: QWidget's own version ignores the press and lets it pass to the
// parent, and then the release would not arrive here.
void PianoToolMoreMenuItem::mousePressEvent(QMouseEvent *)
{
    // The release opens or closes the list.
}

void PianoToolMoreMenuItem::mouseReleaseEvent(QMouseEvent *)
{
    m_menuOpen = !m_menuOpen;
    setPanelStyle(m_menuOpen ? kPanelOpen : kPanelNormal);
    if (m_menuOpen)
        showMenu();
}

void PianoToolMoreMenuItem::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // While the list is open the open colour must stay, wherever the pointer goes.
    if (!m_menuOpen)
        setPanelStyle(kPanelHovered);
}

void PianoToolMoreMenuItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_menuOpen)
        setPanelStyle(kPanelNormal);
}

void PianoToolMoreMenuItem::showMenu()
{
    if (m_items.isEmpty())
        return;
    auto *menu = new CommonMenu;
    menu->setNoReplayForWidget(this);
    auto *list = new CommonMenuScrollActionWidget;
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(list);
    menu->addAction(action);

    for (int i = 0; i < m_items.size(); ++i) {
        // A line goes before each row but the first, so three items get two lines.
        if (i > 0)
            list->addLine();
        CommonMenuScrollActionItem *row = list->addItem(m_items.at(i), m_items.at(i) == m_text);
        row->setItemData(QVariant(m_items.at(i)));
    }

    // Slots run in the order they were connected, so the pick is stored and reported before the
    // action triggers.
    connect(list, &CommonMenuScrollActionWidget::clickAction, this,
        &PianoToolMoreMenuItem::handleMenuActionTriggered);
    connect(list, &CommonMenuScrollActionWidget::clickAction, action, &QAction::trigger);
    // aboutToHide comes however the menu is closed, with or without a pick. Without the reset the
    // next release would turn the flag from true to false and open nothing.
    connect(menu, &QMenu::aboutToHide, this, [this]() {
        setPanelStyle(kPanelNormal);
        m_menuOpen = false;
    });

    // The popup is 12 px taller than its list: a 100 x 200 hint gives 100 x 212. The position is
    // computed from this same size, so the two must stay in step.
    const QSize size = list->sizeHint() + QSize(0, 12);
    menu->setFixedSize(size);
    menu->exec(CommonMenu::popupPosBelowOrAbove(this, size));
}

// Ignores an invalid or empty value without a signal. Picking the current entry again changes
// nothing here yet still emits. The text is stored before confChanged because PianoToolMoreMenu
// reads it back with getTextLabel in its slot.
void PianoToolMoreMenuItem::handleMenuActionTriggered(QVariant value)
{
    if (!value.isValid())
        return;
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    if (text != m_text) {
        m_text = text;
        m_ui->wordLabel->setText(m_text);
    }
    emit confChanged();
}
