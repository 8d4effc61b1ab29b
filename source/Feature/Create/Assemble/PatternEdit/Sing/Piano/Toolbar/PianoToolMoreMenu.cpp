/*
 * Lays out a bar of two choosers and a fold button and turns their user actions into two signals.
 * The choosers hold the current texts; the bar keeps no copy and reads both whenever one reports a
 * pick. Texts set through setConf go the quiet way, since setTextLabel emits nothing. Both routes
 * resize the bar a little later, once the layout has taken in the new text widths.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenuItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

constexpr int kAdjustDelayMs = 30;

// The name is what gives the line its colour: setUpForm's style sheet matches the two separators
// by object name.
QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedSize(1, 30);
    return line;
}

} // namespace

// Filling the lists selects nothing, so getTextLabel stays empty on both choosers until setConf
// runs or the user picks. Call setConf before the bar is used, or the first pick would report an
// empty partner.
PianoToolMoreMenu::PianoToolMoreMenu(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    m_ui->keyMenuItem->setItems(SingPatternEditUtils::signList());
    m_ui->scaleMenuItem->setItems(SingPatternEditUtils::scaleConfList());
    connect(m_ui->keyMenuItem, &PianoToolMoreMenuItem::confChanged, this,
        [this]() { onChooserChanged(m_ui->keyMenuItem); });
    connect(m_ui->scaleMenuItem, &PianoToolMoreMenuItem::confChanged, this,
        [this]() { onChooserChanged(m_ui->scaleMenuItem); });
    connect(m_ui->foldBtn, &QPushButton::clicked, this, &PianoToolMoreMenu::toggleScaleFold);
}

PianoToolMoreMenu::~PianoToolMoreMenu()
{
    delete m_ui;
}

void PianoToolMoreMenu::setUpForm()
{
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral(
        "#PMSCWMainWid{\nborder-top-right-radius: 8px;\nborder-bottom-right-radius: 8px;\n"
        "background-color: #3E414B;\n}\n"
        "#PMSCWMainWid2{\nborder-top-right-radius: 8px;\nborder-bottom-right-radius: 8px;\n"
        "background-color: #292C32;\n}\n"
        "#PMSCWLine1, #PMSCWLine2{\nbackground-color: #343740;\n}\n"
        "#foldBtn{\nborder: none;\nbackground-color: rgba(41, 44, 50, 1);\nfont-weight: 700;\n"
        "font-size: 11px;\nline-height: 15px;\ncolor: rgba(255, 255, 255, 0.5);\n"
        "border-top-right-radius: 8px;\nborder-bottom-right-radius: 8px;\n}\n"
        "#foldBtn:hover{\nbackground-color: rgba(144, 135, 246, 0.5);\n}\n"
        "#foldBtn:checked{\nbackground-color: rgba(144, 135, 246, 1.0);\n"
        "color: rgba(255, 255, 255, 1.0);\n}"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_ui->mainWidget = new QWidget(this);
    m_ui->mainWidget->setObjectName(QStringLiteral("PMSCWMainWid"));
    m_ui->mainWidget->setAttribute(Qt::WA_StyledBackground);
    root->addWidget(m_ui->mainWidget);
    auto *outer = new QVBoxLayout(m_ui->mainWidget);
    // No margin on the left: the outer panel shows as a one-pixel border at the top, right and
    // bottom, which leaves 40 - 2 = 38 px for the fold button.
    outer->setContentsMargins(0, 1, 1, 1);
    outer->setSpacing(0);
    m_ui->mainWidget2 = new QWidget(m_ui->mainWidget);
    m_ui->mainWidget2->setObjectName(QStringLiteral("PMSCWMainWid2"));
    m_ui->mainWidget2->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_ui->mainWidget2);

    auto *row = new QHBoxLayout(m_ui->mainWidget2);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(3);
    m_ui->keyMenuItem = new PianoToolMoreKeyMenuItem(m_ui->mainWidget2);
    m_ui->keyMenuItem->setObjectName(QStringLiteral("keyMenuItem"));
    row->addWidget(m_ui->keyMenuItem);
    m_ui->line2 = separator(m_ui->mainWidget2, QStringLiteral("PMSCWLine2"));
    row->addWidget(m_ui->line2);
    m_ui->scaleMenuItem = new PianoToolMoreScaleMenuItem(m_ui->mainWidget2);
    m_ui->scaleMenuItem->setObjectName(QStringLiteral("scaleMeunItem"));
    row->addWidget(m_ui->scaleMenuItem);
    m_ui->line1 = separator(m_ui->mainWidget2, QStringLiteral("PMSCWLine1"));
    row->addWidget(m_ui->line1);
    m_ui->foldBtn = new QPushButton(tr("折叠"), m_ui->mainWidget2);
    m_ui->foldBtn->setObjectName(QStringLiteral("foldBtn"));
    m_ui->foldBtn->setCheckable(true);
    m_ui->foldBtn->setFocusPolicy(Qt::NoFocus);
    m_ui->foldBtn->setFixedSize(62, 38);
    m_ui->foldBtn->setIconSize(QSize(10, 10));
    // Qt draws the On file while the checkable button is checked and the Off file otherwise, so no
    // slot has to swap the icon.
    QIcon foldIcon;
    foldIcon.addFile(QStringLiteral(
        ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_scale_fold_gray.svg"),
        QSize(), QIcon::Normal, QIcon::Off);
    foldIcon.addFile(QStringLiteral(
        ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_scale_fold_white.svg"),
        QSize(), QIcon::Normal, QIcon::On);
    m_ui->foldBtn->setIcon(foldIcon);
    row->addWidget(m_ui->foldBtn);
}

// The timer has the bar as its context, so it is dropped if the bar is destroyed first. Calls in
// quick succession queue one pass each, which just repeats the resizing.
void PianoToolMoreMenu::setConf(const QString &tone, const QString &scale)
{
    m_ui->keyMenuItem->setTextLabel(tone);
    m_ui->scaleMenuItem->setTextLabel(scale);
    // The labels' new widths settle only after the layout ran.
    QTimer::singleShot(kAdjustDelayMs, this, [this]() {
        adjustSize();
        m_ui->keyMenuItem->adjustSize();
        m_ui->scaleMenuItem->adjustSize();
    });
}

// The chooser stores its text before it emits, so both texts read here are current: with C and
// Major shown, picking D sends (D, Major). The signal goes out at once, ahead of the delayed
// resize.
void PianoToolMoreMenu::onChooserChanged(QWidget *chooser)
{
    // The chooser belongs to the bar, the timer's context: it cannot go first.
    QTimer::singleShot(kAdjustDelayMs, this, [this, chooser]() {
        adjustSize();
        chooser->adjustSize();
    });
    emit confChanged(m_ui->keyMenuItem->getTextLabel(), m_ui->scaleMenuItem->getTextLabel());
}

bool PianoToolMoreMenu::isFoldBtnChecked() const
{
    return m_ui->foldBtn->isChecked();
}

// setChecked raises toggled, not the clicked that toggleScaleFold listens to, so the caller has to
// apply the fold itself.
void PianoToolMoreMenu::setFoldBtnChecked(bool checked)
{
    m_ui->foldBtn->setChecked(checked);
}

bool PianoToolMoreMenu::isFoldBtnEnabled() const
{
    return m_ui->foldBtn->isEnabled();
}

// Disabling keeps the checked state; uncheck the button separately if the fold is to end.
void PianoToolMoreMenu::setFoldBtnEnabled(bool enabled)
{
    m_ui->foldBtn->setEnabled(enabled);
}

void PianoToolMoreMenu::toggleScaleFold(bool checked)
{
    emit musicalScaleFoldChanged(checked);
}
